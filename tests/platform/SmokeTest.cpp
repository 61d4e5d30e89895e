/*
 * Checks the harness: a Qt application exists, runs on the offscreen platform, and has
 * XDG_CONFIG_HOME inside the test root.
 */
#include <QApplication>
#include <QMainWindow>
#include <gtest/gtest.h>

#include "common/TestEnvironment.h"

TEST(TestHarness, RunsHeadlessInsideItsOwnFolder)
{
    ASSERT_NE(qApp, nullptr);
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    EXPECT_FALSE(test::TestEnvironment::Root().isEmpty());
    EXPECT_TRUE(qEnvironmentVariable("XDG_CONFIG_HOME").startsWith(test::TestEnvironment::Root()));
}

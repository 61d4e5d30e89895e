// Shared main of every test executable: a headless application with its own
// settings file and data folder, so no test touches the user's files.
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include <cstdlib>

#include "common/TestEnvironment.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("TZ", "UTC", 0);
    tzset();
    // The embedded browser of the browser tests: no sandbox (tests may run
    // as root) and a drawing context shared with the widgets.
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QTemporaryDir home;
    test::TestEnvironment::Install(home.path());
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    int rc = RUN_ALL_TESTS();
    test::TestEnvironment::Uninstall();
    return rc;
}

#include "common/TestEnvironment.h"

#include <QDir>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/Cursor.h"
#include "platform/Time.h"
#include "platform/UiScript.h"

namespace test {

namespace {

QString g_root;

// Every test starts with empty seam queues, the real clock and the arrow.
class SeamReset : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        plat::script::Reset();
        plat::ClearNowOverride();
        plat::SetCursorKind(plat::CursorKind::Arrow);
    }
};

} // namespace

void TestEnvironment::Install(const QString& root)
{
    g_root = root;
    QDir().mkpath(root + "/config");
    QDir().mkpath(root + "/data");
    // XDG locations keep QSettings and QStandardPaths inside the temporary folder.
    setenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(root + "/data").constData(), 1);
    setenv("HOME", QFile::encodeName(root).constData(), 1);

    ScriptUi(true);
    static bool listening = false;
    if (!listening) {
        ::testing::UnitTest::GetInstance()->listeners().Append(new SeamReset);
        listening = true;
    }
}

void TestEnvironment::ScriptUi(bool on)
{
    // No dialog ever waits for a person: a prompt the test did not script
    // fails the running test and gets a harmless answer at once.
    if (on)
        plat::script::Enable([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    else
        plat::script::Disable();
}

void TestEnvironment::Uninstall()
{
    plat::script::Disable();
    g_root.clear();
}

QString TestEnvironment::Root()
{
    return g_root;
}

} // namespace test

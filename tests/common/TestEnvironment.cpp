#include "common/TestEnvironment.h"

#include <QDir>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/CJovSettings.h"
#include "platform/Cursor.h"
#include "platform/Profile.h"
#include "platform/Time.h"
#include "platform/UiScript.h"
#include "res/CommandIds.h"

namespace test {

namespace {

QString g_root;

// Every test starts as if it ran alone in a fresh process: no settings file,
// an empty data folder, the globals' static values, empty seam queues, the
// real clock and the arrow.
class SeamReset : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        plat::SetProfileFile(QString());
        for (const QString& folder : {g_root + QStringLiteral("/config"), g_root + QStringLiteral("/data")}) {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
        }
#define SETTING_GLOBAL_BOOL(global, ...) global = false;
#define SETTING_GLOBAL_INT(global, ...) global = 0;
#include "platform/SettingsTable.inc"
        g_bClosing = false;
        g_bBusy = false;
        g_bClockDlgOpen = false;
        g_bReady = false;
        g_nClockSyncSource = ID_SETUP_CLOCK_SOURCE_PC;
        g_nTraceSequence = 0;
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

/*
 * Each test points the profile at a file in its own new temporary directory, so it starts with
 * nothing stored. The tests then either write profile rows and call LoadSettings, checking the
 * atomic globals it fills, or set the globals, call SaveSettings and read the raw profile entries
 * back. Rows read where they are used are checked through their own Read, with no LoadSettings at
 * all. The table-driven tests load once per case and print the key and stored value of a failing
 * case.
 */
#include <gtest/gtest.h>

#include "common/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <climits>

#include "platform/Profile.h"
#include "platform/CJovSettings.h"

namespace {

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QTemporaryDir can fail to create its directory, and without it the profile file below
        // would have nowhere to live.
        ASSERT_TRUE(m_dir.isValid());
        // The profile file lives inside m_dir, so it goes away with the fixture and no stored
        // value carries over to the next test.
        plat::SetProfileFile(m_dir.filePath("Corvane.conf"));
    }
    // The profile is pointed away from the temporary directory before m_dir removes it.
    void TearDown() override { plat::SetProfileFile(QString()); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SettingsTest, FirstStartRunsOfflineWithDefaults)
{
    // Each global is first set opposite to its expected default, so the checks prove that
    // LoadSettings wrote it rather than left it alone.
    g_bWorkOffline = false;
    g_bFilterStatsOnHighlight = false;
    g_bAllowChanges = true;
    g_bThermostatPollingEnable = true;
    // The profile file is still empty here, so every row falls back to its default.
    CJovSettings::LoadSettings();
    EXPECT_TRUE(g_bWorkOffline);
    EXPECT_FALSE(g_bAllowChanges);
    EXPECT_TRUE(g_bFilterStatsOnHighlight);
    EXPECT_FALSE(g_bControllerPollingEnable);
    EXPECT_FALSE(g_bRelayPollingEnable);
    EXPECT_FALSE(g_bThermostatPollingEnable);
    EXPECT_EQ(g_nControllerPollingInterval, 60);
    EXPECT_EQ(g_nRelayPollingInterval, 60);
    EXPECT_EQ(g_nThermostatPollingInterval, 60);
    EXPECT_EQ(g_nRetryInterval, 200);
    EXPECT_EQ(g_nRetryCount, 3);
    EXPECT_EQ(g_nRetryCountDownload, 6);
    EXPECT_EQ(g_nResponseDelay, 5000);
}

TEST_F(SettingsTest, StoredValuesOutsideTheirRangeLoadAsDefaults)
{
    // Worked bounds from the rows below: the controller interval loads 30 and 59 as 60 but keeps
    // 61 and 7200, and 7201 becomes 60. Relay and thermostat intervals keep 10, while 9, 0, -30
    // and 7201 become 60.
    struct Case { const plat::IntSetting& row; int stored; int loaded; const std::atomic<int>* global; };
    const Case cases[] = {
        {settings::ControllerPollingInterval, 30, 60, &g_nControllerPollingInterval},
        {settings::ControllerPollingInterval, 59, 60, &g_nControllerPollingInterval},
        {settings::ControllerPollingInterval, 61, 61, &g_nControllerPollingInterval},
        {settings::ControllerPollingInterval, 7200, 7200, &g_nControllerPollingInterval},
        {settings::ControllerPollingInterval, 7201, 60, &g_nControllerPollingInterval},
        {settings::RelayPollingInterval, 30, 30, &g_nRelayPollingInterval},
        {settings::RelayPollingInterval, 10, 10, &g_nRelayPollingInterval},
        {settings::RelayPollingInterval, 9, 60, &g_nRelayPollingInterval},
        {settings::RelayPollingInterval, 7201, 60, &g_nRelayPollingInterval},
        {settings::ThermostatPollingInterval, 9, 60, &g_nThermostatPollingInterval},
        {settings::ThermostatPollingInterval, 10, 10, &g_nThermostatPollingInterval},
        {settings::ThermostatPollingInterval, 7200, 7200, &g_nThermostatPollingInterval},
        {settings::ThermostatPollingInterval, 7201, 60, &g_nThermostatPollingInterval},
        {settings::ThermostatPollingInterval, 0, 60, &g_nThermostatPollingInterval},
        {settings::ThermostatPollingInterval, -30, 60, &g_nThermostatPollingInterval},
        // Retries and time-outs: 0 and large values are taken as stored (the
        // line controller gives 0 its own meaning); below zero is the default.
        {settings::RetryInterval, 0, 0, &g_nRetryInterval},
        {settings::RetryInterval, -1, 200, &g_nRetryInterval},
        {settings::RetryCount, 0, 0, &g_nRetryCount},
        {settings::RetryCount, -1, 3, &g_nRetryCount},
        {settings::RetryCount, INT_MIN, 3, &g_nRetryCount},
        {settings::RetryCountDownload, 100000, 100000, &g_nRetryCountDownload},
        {settings::RetryCountDownload, -6, 6, &g_nRetryCountDownload},
        {settings::ResponseDelay, 0, 0, &g_nResponseDelay},
        {settings::ResponseDelay, -5000, 5000, &g_nResponseDelay},
        {settings::ResponseDelay, INT_MAX, INT_MAX, &g_nResponseDelay},
    };
    // Rows written by earlier cases stay in the file. Each case reloads every setting and checks
    // only its own global.
    for (const auto& c : cases) {
        // A failed write would leave the previous value in place and make the check below
        // meaningless, so the loop stops here.
        ASSERT_TRUE(c.row.Write(c.stored));
        CJovSettings::LoadSettings();
        EXPECT_EQ(c.global->load(), c.loaded) << QString::fromUtf16(c.row.pszKey).toStdString() << " " << c.stored;
    }
}

TEST_F(SettingsTest, BooleansAreAnyNonZeroWholeNumber)
{
    // The value is written as a raw profile int rather than through the row's own Write, so values
    // such as -1, 2 and 7 reach the loader.
    struct Case { const plat::BoolSetting& row; int stored; const std::atomic<bool>* flag; bool want; };
    const Case flags[] = {
        {settings::WorkOffline, 0, &g_bWorkOffline, false},
        {settings::WorkOffline, -1, &g_bWorkOffline, true},
        {settings::AllowChanges, 2, &g_bAllowChanges, true},
        {settings::FilterStatsOnHighlight, 0, &g_bFilterStatsOnHighlight, false},
        {settings::ControllerPollingEnable, 7, &g_bControllerPollingEnable, true},
        {settings::RelayPollingEnable, 1, &g_bRelayPollingEnable, true},
        {settings::ThermostatPollingEnable, 1, &g_bThermostatPollingEnable, true},
    };
    for (const auto& c : flags) {
        ASSERT_TRUE(plat::WriteProfileInt(c.row.pszSection, c.row.pszKey, c.stored));
        CJovSettings::LoadSettings();
        EXPECT_EQ(c.flag->load(), c.want) << QString::fromUtf16(c.row.pszKey).toStdString() << " " << c.stored;
    }
}

// Rows read where they are used: an unusable value is the default at once.
TEST_F(SettingsTest, RowsReadWhereUsedTakeTheirDefaults)
{
    // A null stored value means the key is removed, which tests the absent case.
    struct Case { const plat::IntSetting& row; const char* stored; int want; };
    // Zero is treated differently by each row: WebRelayTimeout turns "0" into 5, but
    // SchedulerPause keeps 0 and turns only "-20" into 1000. Text that is not a number, such as
    // "x", also gives the default.
    const Case cases[] = {
        {settings::WebRelayTimeout, nullptr, 5}, {settings::WebRelayTimeout, "0", 5},
        {settings::WebRelayTimeout, "30", 30},  {settings::ModemInitTimeout, "-1", 4000},
        {settings::ModemDialTimeout, "x", 60000}, {settings::SchedulerPause, "0", 0},
        {settings::SchedulerPause, "-20", 1000}, {settings::WindowShowState, nullptr, -1},
        // Every other time-out and wait below zero is its default too.
        {settings::WebRelayTimeout, "-5", 5}, {settings::ModemDialTimeout, "-1", 60000},
        {settings::TimeServerTimeout, "-2000", 2000}, {settings::FirmwareRebootWait, "-1", 10000},
        {settings::FirmwareRetryWait, "-5000", 5000}, {settings::FirmwareBinWait, "-1", 1000},
    };
    for (const auto& c : cases) {
        if (c.stored)
            ASSERT_TRUE(plat::WriteProfileString(c.row.pszSection, c.row.pszKey, QString::fromLatin1(c.stored)));
        else
            ASSERT_TRUE(c.row.Remove());
        // Read is called straight after the write, with no LoadSettings, so the check is made at
        // the moment the value is read.
        EXPECT_EQ(c.row.Read(), c.want) << QString::fromUtf16(c.row.pszKey).toStdString() << " " << (c.stored ? c.stored : "absent");
    }

    // A string row returns "admin" while its key is absent, and removing the key brings that
    // default back.
    EXPECT_EQ(settings::WebRelayUserName.Read(), "admin");
    ASSERT_TRUE(settings::WebRelayUserName.Write(QStringLiteral("tech")));
    EXPECT_EQ(settings::WebRelayUserName.Read(), "tech");
    ASSERT_TRUE(settings::WebRelayUserName.Remove());
    EXPECT_EQ(settings::WebRelayUserName.Read(), "admin");

    // The port row is indexed by number. Writing port 3 stores the value under the Serial section
    // as COM3, which the raw read below confirms.
    EXPECT_EQ(settings::ComPortDevice.Read(3), QString());
    ASSERT_TRUE(settings::ComPortDevice.Write(3, QStringLiteral("/dev/ttyUSB0")));
    EXPECT_EQ(plat::GetProfileString(u"Serial", u"COM3"), "/dev/ttyUSB0");
    EXPECT_EQ(settings::ComPortDevice.Read(3), "/dev/ttyUSB0");
    ASSERT_TRUE(settings::ComPortDevice.RemoveAll());
    EXPECT_EQ(settings::ComPortDevice.Read(3), QString());
}

TEST_F(SettingsTest, SaveWritesEveryValueBack)
{
    // Every value is set away from its default, so a saved default cannot pass for a saved value.
    g_bWorkOffline = false;
    g_bAllowChanges = true;
    g_bFilterStatsOnHighlight = false;
    g_bControllerPollingEnable = true;
    g_bRelayPollingEnable = false;
    g_bThermostatPollingEnable = true;
    g_nControllerPollingInterval = 120;
    g_nRelayPollingInterval = 15;
    g_nThermostatPollingInterval = 20;
    g_nRetryInterval = 50;
    g_nRetryCount = 2;
    g_nRetryCountDownload = 9;
    g_nResponseDelay = 700;
    ASSERT_TRUE(CJovSettings::SaveSettings());

    // The raw reads fall back to -12345, so a missing entry fails instead of matching by chance.
    struct Case { const char16_t* section; const char16_t* entry; int want; };
    const Case cases[] = {
        {u"General", u"WorkOffline", 0},           {u"General", u"AllowChanges", 1},
        {u"General", u"FilterStatsOnHighlight", 0}, {u"Intervals", u"ControllerPollingEnable", 1},
        {u"Intervals", u"RelayPollingEnable", 0},  {u"Intervals", u"ThermostatPollingEnable", 1},
        {u"Intervals", u"ControllerPollingInterval", 120}, {u"Intervals", u"RelayPollingInterval", 15},
        {u"Intervals", u"ThermostatPollingInterval", 20},  {u"Intervals", u"RetryInterval", 50},
        {u"Intervals", u"RetryCount", 2},          {u"Intervals", u"RetryCountDownload", 9},
        {u"Intervals", u"ResponseDelay", 700},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::GetProfileInt(c.section, c.entry, -12345), c.want) << QString::fromUtf16(c.entry).toStdString();
    // The exact counts show that SaveSettings writes no extra keys into these two sections.
    EXPECT_EQ(plat::GetProfileEntries(u"General").size(), 3);
    EXPECT_EQ(plat::GetProfileEntries(u"Intervals").size(), 10);

    // The globals are changed after the save and then reloaded, so 2 and true can only come back
    // through the file.
    g_nRetryCount = 0;
    g_bAllowChanges = false;
    CJovSettings::LoadSettings();
    EXPECT_EQ(g_nRetryCount, 2);
    EXPECT_TRUE(g_bAllowChanges);
}

TEST_F(SettingsTest, AFailedSaveIsReported)
{
    // A plain file named blocker is created, and the profile path is then put beneath it as though
    // it were a directory. The profile file cannot be created there, so SaveSettings must report
    // failure.
    QFile blocker(m_dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    plat::SetProfileFile(m_dir.filePath("blocker/Corvane.conf"));
    EXPECT_FALSE(CJovSettings::SaveSettings());
}

#include <gtest/gtest.h>

#include "common/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include "platform/Profile.h"
#include "platform/CJovSettings.h"

namespace {

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        plat::SetProfileFile(m_dir.filePath("Corvane.conf"));
    }
    void TearDown() override { plat::SetProfileFile(QString()); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SettingsTest, FirstStartRunsOfflineWithDefaults)
{
    g_bWorkOffline = false;
    g_bFilterStatsOnHighlight = false;
    g_bAllowChanges = true;
    g_bThermostatPollingEnable = true;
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

TEST_F(SettingsTest, PollingIntervalsAreClampedToTheirRanges)
{
    struct Case { const char16_t* entry; int stored; int loaded; const std::atomic<int>* global; };
    const Case cases[] = {
        {u"ControllerPollingInterval", 30, 60, &g_nControllerPollingInterval},
        {u"ControllerPollingInterval", 59, 60, &g_nControllerPollingInterval},
        {u"ControllerPollingInterval", 61, 61, &g_nControllerPollingInterval},
        {u"ControllerPollingInterval", 7200, 7200, &g_nControllerPollingInterval},
        {u"ControllerPollingInterval", 7201, 60, &g_nControllerPollingInterval},
        {u"RelayPollingInterval", 30, 30, &g_nRelayPollingInterval},
        {u"RelayPollingInterval", 10, 10, &g_nRelayPollingInterval},
        {u"RelayPollingInterval", 9, 60, &g_nRelayPollingInterval},
        {u"RelayPollingInterval", 7201, 60, &g_nRelayPollingInterval},
        {u"ThermostatPollingInterval", 9, 60, &g_nThermostatPollingInterval},
        {u"ThermostatPollingInterval", 10, 10, &g_nThermostatPollingInterval},
        {u"ThermostatPollingInterval", 7200, 7200, &g_nThermostatPollingInterval},
        {u"ThermostatPollingInterval", 7201, 60, &g_nThermostatPollingInterval},
        {u"ThermostatPollingInterval", 0, 60, &g_nThermostatPollingInterval},
        {u"ThermostatPollingInterval", -30, 60, &g_nThermostatPollingInterval},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(plat::WriteProfileInt(u"Intervals", c.entry, c.stored));
        CJovSettings::LoadSettings();
        EXPECT_EQ(c.global->load(), c.loaded) << QString::fromUtf16(c.entry).toStdString() << " " << c.stored;
    }
}

TEST_F(SettingsTest, BooleansAreAnyNonZeroAndRetriesAreTakenAsStored)
{
    struct Case { const char16_t* section; const char16_t* entry; int stored; const std::atomic<bool>* flag; bool want; };
    const Case flags[] = {
        {u"General", u"WorkOffline", 0, &g_bWorkOffline, false},
        {u"General", u"WorkOffline", -1, &g_bWorkOffline, true},
        {u"General", u"AllowChanges", 2, &g_bAllowChanges, true},
        {u"General", u"FilterStatsOnHighlight", 0, &g_bFilterStatsOnHighlight, false},
        {u"Intervals", u"ControllerPollingEnable", 7, &g_bControllerPollingEnable, true},
        {u"Intervals", u"RelayPollingEnable", 1, &g_bRelayPollingEnable, true},
        {u"Intervals", u"ThermostatPollingEnable", 1, &g_bThermostatPollingEnable, true},
    };
    for (const auto& c : flags) {
        ASSERT_TRUE(plat::WriteProfileInt(c.section, c.entry, c.stored));
        CJovSettings::LoadSettings();
        EXPECT_EQ(c.flag->load(), c.want) << QString::fromUtf16(c.entry).toStdString() << " " << c.stored;
    }

    plat::WriteProfileInt(u"Intervals", u"RetryInterval", 0);
    plat::WriteProfileInt(u"Intervals", u"RetryCount", -1);
    plat::WriteProfileInt(u"Intervals", u"RetryCountDownload", 100000);
    plat::WriteProfileInt(u"Intervals", u"ResponseDelay", 0);
    CJovSettings::LoadSettings();
    EXPECT_EQ(g_nRetryInterval, 0);
    EXPECT_EQ(g_nRetryCount, -1);
    EXPECT_EQ(g_nRetryCountDownload, 100000);
    EXPECT_EQ(g_nResponseDelay, 0);
}

TEST_F(SettingsTest, SaveWritesEveryValueBack)
{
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
    EXPECT_EQ(plat::GetProfileEntries(u"General").size(), 3);
    EXPECT_EQ(plat::GetProfileEntries(u"Intervals").size(), 10);

    g_nRetryCount = 0;
    g_bAllowChanges = false;
    CJovSettings::LoadSettings();
    EXPECT_EQ(g_nRetryCount, 2);
    EXPECT_TRUE(g_bAllowChanges);
}

TEST_F(SettingsTest, AFailedSaveIsReported)
{
    QFile blocker(m_dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    plat::SetProfileFile(m_dir.filePath("blocker/Corvane.conf"));
    EXPECT_FALSE(CJovSettings::SaveSettings());
}

#include "platform/CJovSettings.h"

#include "platform/Profile.h"

#include <QtGlobal>

std::atomic<bool> g_bWorkOffline{false};
std::atomic<bool> g_bAllowChanges{false};
std::atomic<bool> g_bFilterStatsOnHighlight{false};
std::atomic<bool> g_bControllerPollingEnable{false};
std::atomic<bool> g_bRelayPollingEnable{false};
std::atomic<bool> g_bThermostatPollingEnable{false};
std::atomic<int> g_nControllerPollingInterval{0};
std::atomic<int> g_nRelayPollingInterval{0};
std::atomic<int> g_nThermostatPollingInterval{0};
std::atomic<int> g_nRetryInterval{0};
std::atomic<int> g_nRetryCount{0};
std::atomic<int> g_nRetryCountDownload{0};
std::atomic<int> g_nResponseDelay{0};

std::atomic<bool> g_bClosing{false};
std::atomic<bool> g_bBusy{false};
std::atomic<bool> g_bReady{false};
std::atomic<int> g_nClockSyncSource{38281};
int g_nTraceSequence = 0;

namespace {

const char16_t kGeneral[] = u"General";
const char16_t kIntervals[] = u"Intervals";

int Clamped(int value, int low, int high)
{
    return value < low || value > high ? 60 : value;
}

} // namespace

void CJovSettings::LoadSettings()
{
    using plat::GetProfileInt;
    g_bWorkOffline = GetProfileInt(kGeneral, u"WorkOffline", 1) != 0;
    g_bAllowChanges = GetProfileInt(kGeneral, u"AllowChanges", 0) != 0;
    g_bFilterStatsOnHighlight = GetProfileInt(kGeneral, u"FilterStatsOnHighlight", 1) != 0;
    g_bControllerPollingEnable = GetProfileInt(kIntervals, u"ControllerPollingEnable", 0) != 0;
    g_bRelayPollingEnable = GetProfileInt(kIntervals, u"RelayPollingEnable", 0) != 0;
    g_bThermostatPollingEnable = GetProfileInt(kIntervals, u"ThermostatPollingEnable", 0) != 0;
    g_nControllerPollingInterval = Clamped(GetProfileInt(kIntervals, u"ControllerPollingInterval", 60), 60, 7200);
    g_nRelayPollingInterval = Clamped(GetProfileInt(kIntervals, u"RelayPollingInterval", 60), 10, 7200);
    g_nThermostatPollingInterval = Clamped(GetProfileInt(kIntervals, u"ThermostatPollingInterval", 60), 10, 7200);
    g_nRetryInterval = GetProfileInt(kIntervals, u"RetryInterval", 200);
    g_nRetryCount = GetProfileInt(kIntervals, u"RetryCount", 3);
    g_nRetryCountDownload = GetProfileInt(kIntervals, u"RetryCountDownload", 6);
    g_nResponseDelay = GetProfileInt(kIntervals, u"ResponseDelay", 5000);
}

bool CJovSettings::SaveSettings()
{
    using plat::WriteProfileInt;
    bool ok = true;
    ok &= WriteProfileInt(kGeneral, u"WorkOffline", g_bWorkOffline ? 1 : 0);
    ok &= WriteProfileInt(kGeneral, u"AllowChanges", g_bAllowChanges ? 1 : 0);
    ok &= WriteProfileInt(kGeneral, u"FilterStatsOnHighlight", g_bFilterStatsOnHighlight ? 1 : 0);
    ok &= WriteProfileInt(kIntervals, u"ControllerPollingEnable", g_bControllerPollingEnable ? 1 : 0);
    ok &= WriteProfileInt(kIntervals, u"RelayPollingEnable", g_bRelayPollingEnable ? 1 : 0);
    ok &= WriteProfileInt(kIntervals, u"ThermostatPollingEnable", g_bThermostatPollingEnable ? 1 : 0);
    ok &= WriteProfileInt(kIntervals, u"ControllerPollingInterval", g_nControllerPollingInterval);
    ok &= WriteProfileInt(kIntervals, u"RelayPollingInterval", g_nRelayPollingInterval);
    ok &= WriteProfileInt(kIntervals, u"ThermostatPollingInterval", g_nThermostatPollingInterval);
    ok &= WriteProfileInt(kIntervals, u"RetryInterval", g_nRetryInterval);
    ok &= WriteProfileInt(kIntervals, u"RetryCount", g_nRetryCount);
    ok &= WriteProfileInt(kIntervals, u"RetryCountDownload", g_nRetryCountDownload);
    ok &= WriteProfileInt(kIntervals, u"ResponseDelay", g_nResponseDelay);
    if (!ok)
        qWarning("Settings could not be saved to %s", qUtf8Printable(plat::GetProfileFile()));
    return ok;
}

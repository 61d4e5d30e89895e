#pragma once
#include <atomic>

// The user settings and run-time flags that every subsystem reads. Written on
// the user-interface thread; controller threads read them without locks, so
// each is atomic. They hold the static defaults (flags false, numbers 0) until
// CJovSettings::LoadSettings runs at start-up.

// "General"
extern std::atomic<bool> g_bWorkOffline;
extern std::atomic<bool> g_bAllowChanges;
extern std::atomic<bool> g_bFilterStatsOnHighlight;
// "Intervals"; polling intervals in seconds, the rest in milliseconds or counts
extern std::atomic<bool> g_bControllerPollingEnable;
extern std::atomic<bool> g_bRelayPollingEnable;
extern std::atomic<bool> g_bThermostatPollingEnable;
extern std::atomic<int> g_nControllerPollingInterval;
extern std::atomic<int> g_nRelayPollingInterval;
extern std::atomic<int> g_nThermostatPollingInterval;
extern std::atomic<int> g_nRetryInterval;
extern std::atomic<int> g_nRetryCount;
extern std::atomic<int> g_nRetryCountDownload;
extern std::atomic<int> g_nResponseDelay;

// Run-time flags, never stored.
extern std::atomic<bool> g_bClosing;   // the main window is closing
extern std::atomic<bool> g_bBusy;      // a bulk operation owns the lines; polling pauses
extern std::atomic<bool> g_bReady;     // start-up has finished
extern std::atomic<int> g_nClockSyncSource; // 38281 the PC clock, 38282 an NTP server
extern int g_nTraceSequence;           // next trace event's number; user-interface thread only

// Loading and saving of the settings above, for the application object.
class CJovSettings
{
public:
    // Reads every setting with its default; polling intervals outside their
    // range become 60 seconds.
    static void LoadSettings();
    // Writes every setting back; false when the profile could not be written.
    static bool SaveSettings();
};

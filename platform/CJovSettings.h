#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <atomic>
#include <climits>
#include <map>
#include <utility>
#include <vector>

// The user settings and run-time flags that every subsystem reads. Every
// stored value is one row of platform/SettingsTable.inc; nothing else reads or
// writes the profile.

namespace plat {

// Where one value of the profile is stored.
struct SettingKey
{
    const char16_t* pszSection;
    const char16_t* pszKey;

    bool Remove() const;
};

// One value and what it reads as when it is absent or unusable. Writes store
// the value as given and are false when the profile could not be written.
struct BoolSetting : SettingKey
{
    bool bDefault;

    bool Read() const;
    bool Write(bool bValue) const; // as 0 or 1
};

struct IntSetting : SettingKey
{
    int nDefault;
    int nLow;
    int nHigh;

    // The default for a value outside nLow..nHigh.
    constexpr int Accepted(int n) const { return n < nLow || n > nHigh ? nDefault : n; }
    int Read() const;
    bool Write(int nValue) const;
};

struct StringSetting : SettingKey
{
    const char16_t* pszDefault;

    QString Read() const;
    bool Write(const QString& strValue) const;
};

struct BinarySetting : SettingKey
{

    QByteArray Read() const; // empty when absent or not binary
    bool Write(const QByteArray& value) const;
};

// Texts whose keys carry a number ("COM%d"); empty when absent.
struct NumberedSetting
{
    const char16_t* pszSection;
    const char16_t* pszKeyFormat;

    QString Read(int n) const;
    bool Write(int n, const QString& strValue) const;
    // Every key of the family's section.
    bool RemoveAll() const;
};

// A section whose keys are made at run time, as a table's column layout.
class SettingsSection
{
public:
    explicit SettingsSection(QString strName) : m_strName(std::move(strName)) {}

    QStringList Keys() const;
    // The values that read as whole numbers, by key, in one read.
    std::map<QString, int> ReadInts() const;
    int ReadInt(QStringView key, int nDefault) const;
    // Several values in one write.
    bool WriteInts(const std::vector<std::pair<QString, int>>& values) const;
    bool WriteInt(QStringView key, int nValue) const;
    bool Remove() const;

private:
    QString m_strName;
};

// Settings written while one lives reach the file together, when the
// outermost ends, rather than each rewriting the whole file (closing saves
// many). Reads in the meantime see them.
class SettingsBatch
{
public:
    SettingsBatch();
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;
    // Ends it now; false when the file could not be written.
    bool End();

private:
    bool m_bEnded = false;
    bool m_bOk = true;
};

} // namespace plat

namespace settings {
#define SETTING_GLOBAL_BOOL(global, name, section, key, def) \
    inline constexpr plat::BoolSetting name{{u"" section, u"" key}, def};
#define SETTING_GLOBAL_INT(global, name, section, key, def, low, high) \
    inline constexpr plat::IntSetting name{{u"" section, u"" key}, def, low, high};
#define SETTING_BOOL(name, section, key, def) inline constexpr plat::BoolSetting name{{u"" section, u"" key}, def};
#define SETTING_INT(name, section, key, def, low, high) \
    inline constexpr plat::IntSetting name{{u"" section, u"" key}, def, low, high};
#define SETTING_STRING(name, section, key, def) \
    inline constexpr plat::StringSetting name{{u"" section, u"" key}, u"" def};
#define SETTING_BINARY(name, section, key) inline constexpr plat::BinarySetting name{{u"" section, u"" key}};
#define SETTING_NUMBERED(name, section, key) inline constexpr plat::NumberedSetting name{u"" section, u"" key};
#include "platform/SettingsTable.inc"
} // namespace settings

// Globals written on the user-interface thread and read without locks by
// controller threads, hence atomic. They hold the static defaults (flags
// false, numbers 0) until CJovSettings::LoadSettings runs at start-up.
#define SETTING_GLOBAL_BOOL(global, ...) extern std::atomic<bool> global;
#define SETTING_GLOBAL_INT(global, ...) extern std::atomic<int> global;
#include "platform/SettingsTable.inc"

// Run-time flags, never stored.
extern std::atomic<bool> g_bClosing;   // the main window is closing
extern std::atomic<bool> g_bBusy;      // a bulk operation owns the lines; polling pauses
// Bulk operations hold the busy flag by count: it stays set until the last
// holder lets go, so one ending never resumes polling under another.
// User-interface thread only.
void HoldBusy();
void ReleaseBusy();
extern std::atomic<bool> g_bClockDlgOpen; // a clock synchronisation dialog is open
extern std::atomic<bool> g_bReady;     // start-up has finished
extern std::atomic<int> g_nClockSyncSource; // ID_SETUP_CLOCK_SOURCE_PC or ID_SETUP_CLOCK_SOURCE_NTP
extern int g_nTraceSequence;           // next trace event's number; user-interface thread only

// Loading and saving of the globals above, for the application object.
class CJovSettings
{
public:
    // Reads every global's row.
    static void LoadSettings();
    // Writes every global back; false when the profile could not be written.
    static bool SaveSettings();
};

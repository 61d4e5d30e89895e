/*
 * Defines the stored settings' globals and the run-time flags, and implements each setting type as
 * one profile call on its own section and key. LoadSettings and SaveSettings expand the same table
 * again, so every global row is read into, or written from, its atomic. SaveSettings puts all its
 * writes in one batch, so the file is written once.
 */
#include "platform/CJovSettings.h"

#include "platform/Format.h"
#include "platform/Profile.h"
#include "res/CommandIds.h"

#include <QtGlobal>

// Here each global row becomes the atomic's definition, which holds false or 0 until LoadSettings
// runs.
#define SETTING_GLOBAL_BOOL(global, ...) std::atomic<bool> global{false};
#define SETTING_GLOBAL_INT(global, ...) std::atomic<int> global{0};
#include "platform/SettingsTable.inc"

std::atomic<bool> g_bClosing{false};
std::atomic<bool> g_bBusy{false};
std::atomic<bool> g_bClockDlgOpen{false};
std::atomic<bool> g_bReady{false};
std::atomic<int> g_nClockSyncSource{ID_SETUP_CLOCK_SOURCE_PC};
int g_nTraceSequence = 0;

namespace {
// Counts the bulk operations that hold the busy flag; it is touched only on the user-interface
// thread, so it is not atomic.
int g_nBusyHolders = 0;
}

void HoldBusy()
{
    g_bBusy = ++g_nBusyHolders > 0;
}

void ReleaseBusy()
{
    // A release with no holder leaves the count at 0 rather than negative, so a later HoldBusy
    // still sets the flag.
    if (g_nBusyHolders > 0)
        --g_nBusyHolders;
    g_bBusy = g_nBusyHolders > 0;
}

namespace plat {

bool SettingKey::Remove() const
{
    return RemoveProfileEntry(pszSection, pszKey);
}

bool BoolSetting::Read() const
{
    // Any non-zero stored number reads as true, so a stored 2 counts as on.
    return GetProfileInt(pszSection, pszKey, bDefault ? 1 : 0) != 0;
}

bool BoolSetting::Write(bool bValue) const
{
    return WriteProfileInt(pszSection, pszKey, bValue ? 1 : 0);
}

int IntSetting::Read() const
{
    // Values out of range read as the default: with default 5 and range 1..10, a stored 42 reads
    // as 5.
    return Accepted(GetProfileInt(pszSection, pszKey, nDefault));
}

bool IntSetting::Write(int nValue) const
{
    return WriteProfileInt(pszSection, pszKey, nValue);
}

QString StringSetting::Read() const
{
    return GetProfileString(pszSection, pszKey, QString::fromUtf16(pszDefault));
}

bool StringSetting::Write(const QString& strValue) const
{
    return WriteProfileString(pszSection, pszKey, strValue);
}

QByteArray BinarySetting::Read() const
{
    return GetProfileBinary(pszSection, pszKey);
}

bool BinarySetting::Write(const QByteArray& value) const
{
    return WriteProfileBinary(pszSection, pszKey, value);
}

QString NumberedSetting::Read(int n) const
{
    // The key is the format filled in with n, so "COM%d" and 3 read the key COM3.
    return GetProfileString(pszSection, Format(pszKeyFormat, n));
}

bool NumberedSetting::Write(int n, const QString& strValue) const
{
    return WriteProfileString(pszSection, Format(pszKeyFormat, n), strValue);
}

bool NumberedSetting::RemoveAll() const
{
    // Removes the whole section, including any key in it that the format did not make.
    return RemoveProfileSection(pszSection);
}

QStringList SettingsSection::Keys() const
{
    return GetProfileEntries(m_strName);
}

std::map<QString, int> SettingsSection::ReadInts() const
{
    return GetProfileSectionInts(m_strName);
}

int SettingsSection::ReadInt(QStringView key, int nDefault) const
{
    return GetProfileInt(m_strName, key, nDefault);
}

bool SettingsSection::WriteInts(const std::vector<std::pair<QString, int>>& values) const
{
    return WriteProfileInts(m_strName, values);
}

bool SettingsSection::WriteInt(QStringView key, int nValue) const
{
    return WriteProfileInt(m_strName, key, nValue);
}

bool SettingsSection::Remove() const
{
    return RemoveProfileSection(m_strName);
}

} // namespace plat

void CJovSettings::LoadSettings()
{
#define SETTING_GLOBAL_BOOL(global, name, ...) global = settings::name.Read();
#define SETTING_GLOBAL_INT(global, name, ...) global = settings::name.Read();
#include "platform/SettingsTable.inc"
}

bool CJovSettings::SaveSettings()
{
    plat::SettingsBatch batch;
    bool ok = true;
// With &= every row is still written after one fails, and any single failure makes the result
// false.
#define SETTING_GLOBAL_BOOL(global, name, ...) ok &= settings::name.Write(global);
#define SETTING_GLOBAL_INT(global, name, ...) ok &= settings::name.Write(global);
#include "platform/SettingsTable.inc"
    // The batch is ended here rather than in the destructor, so a failed file write counts in the
    // result and the warning.
    ok &= batch.End();
    if (!ok)
        qWarning("Settings could not be saved to %s", qUtf8Printable(plat::GetProfileFile()));
    return ok;
}

namespace plat {

SettingsBatch::SettingsBatch()
{
    BeginProfileBatch();
}

SettingsBatch::~SettingsBatch()
{
    End();
}

bool SettingsBatch::End()
{
    // Only the first call ends the profile batch; later calls, the destructor's included, return
    // that first result.
    if (!m_bEnded) {
        m_bEnded = true;
        m_bOk = EndProfileBatch();
    }
    return m_bOk;
}

} // namespace plat

#pragma once
// The temperature alarms of wired thermostats as the alarm pop-up and the
// alarm history show them: the history file's records, its lines and its
// text export, and the pop-up's reminder choices.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// One 5-byte record of an alarm history file, little-endian: the time and
// the reading that raised the alarm (signed whole degrees).
struct SAlarmHistoryRecord
{
    static constexpr int kSize = 5;

    uint32_t dwTime = 0;             // seconds since 1970
    int8_t nTemperature = 0;

    static SAlarmHistoryRecord FromBytes(const char* p);
    QByteArray ToBytes() const;
};

// "%s%s.%x%s.dat": data folder, project title, element id in lower-case
// hexadecimal, "i" indoor or "o" outdoor.
QString AlarmHistoryFileName(const QString& strFolder, const QString& strProjectTitle, uint32_t dwID,
                             bool bIndoor);

// "Indoor" or "Outdoor".
QString AlarmSensorWord(bool bIndoor);

// The list lines of a history file, "%s\t\t%d degrees" per whole record in
// file order; a short tail adds none. False (logged with the caller's name)
// when the file cannot be opened; the list is then empty.
bool ReadAlarmHistory(const QString& strPath, QStringList& lines, const char* pszCaller);

// The proposed export name, cleaned of characters a file name cannot hold.
QString AlarmHistoryExportName(const QString& strStatName, bool bIndoor);
// The export's text: its heading, a blank line and the lines, each ending in CR LF.
QByteArray AlarmHistoryExportText(const QString& strStatName, bool bIndoor, const QStringList& lines);
// Writes the export; false (logged with the caller's name and the system's
// reason) when the file could not be written.
bool ExportAlarmHistory(const QString& strPath, const QString& strStatName, bool bIndoor, const QStringList& lines,
                        const char* pszCaller);

// The pop-up's "Alert me again" choices, in list order.
struct SAlarmSnoozeChoice
{
    const char16_t* pszText;
    int nMinutes;
};
inline constexpr SAlarmSnoozeChoice kAlarmSnoozeChoices[] = {
    {.pszText = u"never", .nMinutes = 0},
    {.pszText = u"in 5 minutes", .nMinutes = 5},
    {.pszText = u"in 10 minutes", .nMinutes = 10},
    {.pszText = u"in 30 minutes", .nMinutes = 30},
    {.pszText = u"in 60 minutes", .nMinutes = 60},
};

// The pop-up's three text lines.
QString AlarmPopupControllerLine(const QString& strControllerName);
QString AlarmPopupTimeLine(int64_t tAlarm);
QString AlarmPopupReadingLine(const QString& strStatName, bool bIndoor, int nTemperature);

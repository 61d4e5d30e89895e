/*
 * Converts five-byte alarm records (a 32-bit little-endian time and a signed byte for the
 * temperature) to and from bytes, and turns a history file into display lines. It exports those
 * lines as CRLF text in Windows-1252 through a QSaveFile, and builds the history file names and
 * the popup lines.
 */
#include "dialogs/TemperatureAlarms.h"

#include <QFile>
#include <QSaveFile>

#include "model/TimeTexts.h"
#include "model/Utilities.h"
#include "platform/Cp1252.h"
#include "platform/Format.h"
#include "platform/TraceLog.h"

SAlarmHistoryRecord SAlarmHistoryRecord::FromBytes(const char* p)
{
    // Each byte is widened through uint8_t so a high bit does not spread; bytes 01 02 00 00 give
    // 0x0201, which is 513.
    const auto u = [p](int i) { return uint32_t(uint8_t(p[i])); };
    SAlarmHistoryRecord r;
    r.dwTime = u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
    // A stored byte of 0xF6 reads as -10 degrees.
    r.nTemperature = int8_t(p[4]);
    return r;
}

QByteArray SAlarmHistoryRecord::ToBytes() const
{
    // The buffer starts as kSize zero bytes, and the time is written low byte first to match
    // FromBytes.
    QByteArray bytes(kSize, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((dwTime >> (8 * i)) & 0xFF);
    bytes[4] = char(nTemperature);
    return bytes;
}

QString AlarmHistoryFileName(const QString& strFolder, const QString& strProjectTitle, uint32_t dwID, bool bIndoor)
{
    // The id is written in hex and no separator is added, so the folder must end with one. For
    // example, "data/", "Proj", 0x1A and indoor give "data/Proj.1ai.dat".
    return plat::Format(u"%s%s.%x%s.dat", strFolder, strProjectTitle, dwID, bIndoor ? u"i" : u"o");
}

QString AlarmSensorWord(bool bIndoor)
{
    return bIndoor ? QStringLiteral("Indoor") : QStringLiteral("Outdoor");
}

bool ReadAlarmHistory(const QString& strPath, QStringList& lines, const char* pszCaller)
{
    // The list is cleared first, so a failed open leaves it empty.
    lines.clear();
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        TraceLog(4, u"%S()  Unable to open file %s for reading because \"%s\"", pszCaller, strPath,
                 file.errorString());
        return false;
    }
    // One alarm per reading that left its band: small files, read whole.
    const QByteArray bytes = file.readAll();
    // A trailing partial record is ignored; an empty file gives no lines and returns true.
    for (qsizetype nPos = 0; nPos + SAlarmHistoryRecord::kSize <= bytes.size(); nPos += SAlarmHistoryRecord::kSize) {
        const SAlarmHistoryRecord record = SAlarmHistoryRecord::FromBytes(bytes.constData() + nPos);
        lines << plat::Format(u"%s\t\t%d degrees", FormatLocaleDateTime(int64_t(record.dwTime)),
                              int(record.nTemperature));
    }
    return true;
}

QString AlarmHistoryExportName(const QString& strStatName, bool bIndoor)
{
    // The thermostat name is user text, so the whole name is sanitised before it is used as a file
    // name.
    return SanitiseFileName(plat::Format(u"%s %s Alarm History.txt", strStatName, AlarmSensorWord(bIndoor)));
}

QByteArray AlarmHistoryExportText(const QString& strStatName, bool bIndoor, const QStringList& lines)
{
    QString strText = plat::Format(u"%s Alarm History for thermostat \"%s\" \n\n", AlarmSensorWord(bIndoor),
                                   strStatName);
    for (const QString& strLine : lines)
        strText += strLine + u'\n';
    // The newlines are converted after the text is put together, so every line, including the
    // header's blank line, ends in CRLF.
    strText.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return plat::ToCp1252(strText);
}

bool ExportAlarmHistory(const QString& strPath, const QString& strStatName, bool bIndoor, const QStringList& lines,
                        const char* pszCaller)
{
    QSaveFile file(strPath);
    // QSaveFile replaces strPath only on commit. A failed open and a failed commit both log the
    // same message and return false.
    if (file.open(QIODevice::WriteOnly)) {
        file.write(AlarmHistoryExportText(strStatName, bIndoor, lines));
        if (file.commit())
            return true;
    }
    TraceLog(4, u"%S()  Unable to open file %s for writing because \"%s\"", pszCaller, strPath, file.errorString());
    return false;
}

QString AlarmPopupControllerLine(const QString& strControllerName)
{
    // Gives "At <controller>", the first of the popup's lines.
    return plat::Format(u"At %s", strControllerName);
}

QString AlarmPopupTimeLine(int64_t tAlarm)
{
    return plat::Format(u"on %s", FormatLocaleDateTime(tAlarm));
}

QString AlarmPopupReadingLine(const QString& strStatName, bool bIndoor, int nTemperature)
{
    return plat::Format(u"%s %s Temperature is %d degrees", strStatName, AlarmSensorWord(bIndoor), nTemperature);
}

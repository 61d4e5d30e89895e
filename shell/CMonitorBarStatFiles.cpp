// The files the wired-thermostat table keeps for the project in the data
// folder: the monthly trend file, the alarm history of each thermostat and
// sensor, and the monthly override log. All are only ever appended to.
#include "shell/CMonitorBarStat.h"

#include <QFile>

#include "dialogs/TemperatureAlarms.h"
#include "model/CJovDoc.h"
#include "model/SThermostatData.h"
#include "model/Utilities.h"
#include "platform/Cp1252.h"
#include "platform/Format.h"
#include "platform/Time.h"
#include "platform/TraceLog.h"
#include "views/TrendFile.h"

using Elements::SThermostatData;

namespace {

// The data folder and the project title; empty while the project has no file.
QString ProjectBase()
{
    const CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc || pDoc->GetPathName().isEmpty())
        return {};
    return GetDataFolder() + pDoc->GetProjectTitle();
}

bool LocalMonth(int64_t t, int& nYear, int& nMonth)
{
    plat::SYSTEMTIME st;
    if (!plat::LocalTimeFromSeconds(t, st))
        return false;
    nYear = st.wYear;
    nMonth = st.wMonth;
    return true;
}

// Appends the bytes at the file's end. A write that fails part way is taken
// back, so the records after it still start at whole records.
bool AppendToFile(const QString& strPath, const QByteArray& bytes, const char* pszCaller)
{
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        TraceLog(4, u"%S()  Unable to open file %s for writing because \"%s\"", pszCaller, strPath,
                 file.errorString());
        return false;
    }
    // The size is noted before the write, so that a failed write can be cut back to it.
    const qint64 nSize = file.size();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // The reason is read before resize, because the resize can replace the error text.
        const QString strReason = file.errorString();
        file.resize(nSize);
        TraceLog(4, u"%S()  Unable to write file %s because \"%s\"", pszCaller, strPath, strReason);
        return false;
    }
    return true;
}

STrendRecord TrendRecord(uint32_t dwID, const Elements::SThermostatStatus& s)
{
    STrendRecord r;
    // Only the low 16 bits of the ID are kept: 0x12345 is stored as 0x2345. The temperatures and
    // set points below are narrowed to 8 bits.
    r.wElementID = static_cast<uint16_t>(dwID & 0xFFFF);
    r.dwTime = static_cast<uint32_t>(s.tLastQuery);
    r.nIndoor = static_cast<int8_t>(s.nIndoorTemp);
    r.nOutdoor = static_cast<int8_t>(s.nOutdoorTemp);
    // The mode, fan and day/night strings are packed into one byte by the document.
    r.bMode = CJovDoc::ConvertDeviceModeStrToChar(s.strMode, s.strFan, s.strDayNight);
    r.nCoolDay = static_cast<int8_t>(s.nCoolDay);
    r.nCoolNight = static_cast<int8_t>(s.nCoolNight);
    r.nHeatDay = static_cast<int8_t>(s.nHeatDay);
    r.nHeatNight = static_cast<int8_t>(s.nHeatNight);
    r.bStage = CJovDoc::ConvertStageStatusToChar(s.strCall, static_cast<unsigned char>(s.nStagesOn));
    return r;
}

} // namespace

QString CMonitorBarStat::GetTrendFilePath(int64_t tTime)
{
    const QString strBase = ProjectBase();
    int nYear = 0, nMonth = 0;
    // Records are filed under the local month of the last query, not of the moment of writing. A
    // time that fails to convert gives an empty path.
    if (strBase.isEmpty() || !LocalMonth(tTime, nYear, nMonth))
        return {};
    return TrendFileName(strBase, nYear, nMonth);
}

QString CMonitorBarStat::GetAlarmFilePath(uint32_t dwID, bool bIndoor)
{
    const CJovDoc* pDoc = CJovDoc::GetDoc();
    // The check proves the document exists and has a file, so pDoc is non-null below.
    if (ProjectBase().isEmpty())
        return {};
    return AlarmHistoryFileName(GetDataFolder(), pDoc->GetProjectTitle(), dwID, bIndoor);
}

QString CMonitorBarStat::GetOverrideFilePath(int64_t tTime)
{
    const QString strBase = ProjectBase();
    int nYear = 0, nMonth = 0;
    if (strBase.isEmpty() || !LocalMonth(tTime, nYear, nMonth))
        return {};
    // The name is the data folder and title plus the year and zero-padded month, such as ".2-03
    // override.csv" for March of year 2.
    return plat::Format(u"%s.%d-%02d override.csv", strBase, nYear, nMonth);
}

void CMonitorBarStat::StoreTrendToDisk(uint32_t dwID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const SThermostatData* pStat = pDoc ? pDoc->GetThermostatData(dwID) : nullptr;
    if (!pStat)
        return;
    const QString strPath = GetTrendFilePath(pStat->status.tLastQuery);
    if (strPath.isEmpty())
        return;
    QByteArray bytes;
    // The first record of a session is preceded by a marker, so a reader can
    // tell a gap in the readings from a steady line.
    const bool bMarker = pDoc->IsLoaded();
    if (bMarker) {
        STrendRecord marker;
        marker.dwTime = static_cast<uint32_t>(plat::Now());
        bytes += marker.ToBytes();
    }
    bytes += TrendRecord(dwID, pStat->status).ToBytes();
    // The flag is cleared only after a successful append, so if the write fails, the next record
    // writes the marker again.
    if (AppendToFile(strPath, bytes, "CMonitorBarStat::StoreTrendToDisk") && bMarker)
        pDoc->ClearLoaded();
}

void CMonitorBarStat::StoreAlarmToDisk(uint32_t dwID, bool bIndoor)
{
    const CJovDoc* pDoc = CJovDoc::GetDoc();
    const SThermostatData* pStat = pDoc ? pDoc->GetThermostatData(dwID) : nullptr;
    const QString strPath = GetAlarmFilePath(dwID, bIndoor);
    // Both the data and a path are needed. Without a project file there is no path, and nothing is
    // written.
    if (!pStat || strPath.isEmpty())
        return;
    SAlarmHistoryRecord record;
    record.dwTime = static_cast<uint32_t>(pStat->status.tLastQuery);
    // The record holds the indoor or the outdoor reading, chosen by the side whose alarm is being
    // stored.
    record.nTemperature = static_cast<int8_t>(bIndoor ? pStat->status.nIndoorTemp : pStat->status.nOutdoorTemp);
    AppendToFile(strPath, record.ToBytes(), "CMonitorBarStat::StoreAlarmToDisk");
}

void CMonitorBarStat::StoreOverrideToDisk(uint32_t dwID)
{
    const CJovDoc* pDoc = CJovDoc::GetDoc();
    const SThermostatData* pStat = pDoc ? pDoc->GetThermostatData(dwID) : nullptr;
    if (!pStat)
        return;
    const QString strPath = GetOverrideFilePath(pStat->status.tLastQuery);
    if (strPath.isEmpty())
        return;
    // The controller column is left empty unless the parent ID has controller data.
    const QString strController =
        pDoc->GetControllerKazData(pStat->dwParentID) ? pDoc->GetElementName(pStat->dwParentID) : QString();
    const Elements::SThermostatStatus& s = pStat->status;
    // The row is: current time in seconds, controller, thermostat name, override minutes, call,
    // override cool and override heat. Its file month still comes from the last query time. The
    // text fields are quoted by CsvField.
    const QString strLine = plat::Format(u"%llu,%s,%s,%d,%s,%d,%d\n", static_cast<unsigned long long>(plat::Now()),
                                         CsvField(strController), CsvField(pStat->strName), s.nOverrideMinutes,
                                         CsvField(s.strCall), s.nOverrideCool, s.nOverrideHeat);
    // The line is written in code page 1252 rather than as UTF-16.
    AppendToFile(strPath, plat::ToCp1252(strLine), "CMonitorBarStat::StoreOverrideToDisk");
}

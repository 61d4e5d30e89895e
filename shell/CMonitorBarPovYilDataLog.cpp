// The per-thermostat data log: one CSV file per location, thermostat and
// month in the folder "datalogging" beside the project file, one line per
// status reply.
#include "shell/CMonitorBarPovYil.h"

#include <QFileInfo>
#include <charconv>

#include "model/CJovDoc.h"
#include "model/PovYilCodes.h"
#include "model/SLocationData.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilData.h"
#include "model/SPovYilRemoteData.h"
#include "model/Utilities.h"
#include "platform/Cp1252.h"
#include "platform/Format.h"
#include "platform/Time.h"

using Elements::SPovYilData;

namespace {

// A CSV line built field by field, each field quoted as it needs; one string
// grows instead of a list of fields joined at the end.
class CsvLine
{
public:
    // Reserving 160 characters lets a typical line grow without repeated reallocation; it is only
    // a capacity hint, and longer lines still grow as needed.
    CsvLine() { m_strLine.reserve(160); }
    // Each text field goes through CsvField for its quoting, and the line is returned so calls
    // chain, as Header and Line do.
    CsvLine& Field(const QString& strField)
    {
        Comma();
        m_strLine += CsvField(strField);
        return *this;
    }
    // Numbers are written as bare digits, never quoted; 16 chars hold any int32_t, whose longest
    // form "-2147483648" has 11, so to_chars always fits.
    CsvLine& Number(int32_t nValue)
    {
        Comma();
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof digits, nValue);
        m_strLine += QLatin1StringView(digits, result.ptr - digits);
        return *this;
    }
    // Adds the closing newline and moves the string out, so the CsvLine must not be used after
    // Take.
    QString Take()
    {
        m_strLine += u'\n';
        return std::move(m_strLine);
    }

private:
    // Puts a comma before every field but the first: fields a, b and c give "a,b,c".
    void Comma()
    {
        if (m_bAny)
            m_strLine += u',';
        m_bAny = true;
    }

    QString m_strLine;
    bool m_bAny = false;
};

// The pages a data-log line reads.
struct Pages
{
    // Both stay null when the thermostat lacks that page; Header and Line then fall back to
    // default names and empty or "NA" fields.
    const SPovYilLedNames* pLedNames = nullptr;
    const Elements::SPovYilRemoteData* pRemote = nullptr;
};

// A missing reading becomes a single space, so the column keeps its place instead of the row
// shifting left.
void Temperature(CsvLine& line, int32_t nValue)
{
    if (nValue == SPovYilStatus::NO_READING)
        line.Field(QStringLiteral(" "));
    else
        line.Number(nValue);
}

// Must list the same columns in the same order as Line: twelve fixed names, two LED columns, and
// for model code 2 seven remote columns, 21 in all.
QString Header(const Pages& pages, const SPovYilData& stat)
{
    CsvLine line;
    for (const char16_t* pszName : {u"date", u"time", u"indoor", u"outdoor", u"mode", u"fan", u"override",
                                    u"recovery", u"cool", u"heat", u"stage", u"stages"})
        line.Field(QString::fromUtf16(pszName));
    // The LED columns take the first names from the configuration page when it is there.
    if (const SPovYilLedNames* pNames = pages.pLedNames)
        line.Field(pNames->strGreen1).Field(pNames->strYellow1);
    else
        line.Field(u"led1"_qs).Field(u"led2"_qs);
    if (stat.nModelCode == 2) {
        const auto* pRemote = pages.pRemote;
        if (pRemote && pRemote->pNames) {
            const SPovYilRemoteNames& n = *pRemote->pNames;
            line.Field(n.strIndoor).Field(n.strOutdoor).Field(n.strHumidity).Field(n.strAux1).Field(n.strAux2)
                .Field(n.strAux3).Field(u"occupancy"_qs);
        } else {
            for (const char16_t* pszName : {u"remote indoor", u"remote outdoor", u"humidity", u"aux1 temp",
                                            u"aux2 temp", u"aux3 temp", u"occupancy"})
                line.Field(QString::fromUtf16(pszName));
        }
    }
    return line.Take();
}

// Filled only when that LED's second name is "OFF" in any case and its line has been read;
// otherwise the field is empty. The caller checks pLedStates is non-null before calling.
QString LedState(const SPovYilData& stat, const SPovYilLedNames& names, bool bGreen)
{
    const QString& strSecond = bGreen ? names.strGreen2 : names.strYellow2;
    if (strSecond.compare(u"OFF", Qt::CaseInsensitive) != 0
        || !stat.pLedStates->IsLineRead(bGreen ? SPovYilLedStates::LINE_GREEN : SPovYilLedStates::LINE_YELLOW))
        return {};
    return (bGreen ? stat.pLedStates->bGreen : stat.pLedStates->bYellow) ? u"On"_qs : u"Off"_qs;
}

QString Line(const Pages& pages, const SPovYilData& stat, const SPovYilStatus& st, const plat::SYSTEMTIME& time)
{
    CsvLine line;
    line.Field(plat::FormatSystemTime(u"%m/%d/%Y", time)).Field(plat::FormatSystemTime(u"%H:%M:%S", time));
    Temperature(line, st.nIndoorTemp);
    Temperature(line, st.nOutdoorTemp);
    line.Field(ModeToText(st.nMode))
        .Field(FanModeToText(st.nFan))
        .Field(st.bOverride ? u"true"_qs : u"false"_qs)
        .Field(st.bRecovery ? u"true"_qs : u"false"_qs)
        .Number(st.nCoolSetpoint)
        .Number(st.nHeatSetpoint)
        .Field(ChangeoverToText(st.nChangeover))
        .Number(st.nStage);
    const SPovYilLedNames* pNames = pages.pLedNames;
    if (stat.pLedStates && pNames)
        line.Field(LedState(stat, *pNames, true)).Field(LedState(stat, *pNames, false));
    else
        line.Field(QString()).Field(QString());
    // Model code 2 adds the seven remote columns that Header also names for it.
    if (stat.nModelCode == 2) {
        const auto* pRemote = pages.pRemote;
        // The first six readings are copied as text; the seventh maps "0" to OCC, "1" to UNOCC,
        // anything else to an empty field.
        if (pRemote && pRemote->pReadings) {
            const auto& r = pRemote->pReadings->strReadings;
            for (size_t i = 0; i < 6; ++i)
                line.Field(r[i]);
            line.Field(r[6] == u"0" ? u"OCC"_qs : r[6] == u"1" ? u"UNOCC"_qs : QString());
        } else {
            for (int i = 0; i < 7; ++i)
                line.Field(u"NA"_qs);
        }
    }
    return line.Take();
}

// What the path of a thermostat's data log for a local time is made of; false
// when it logs nothing: never a folder at the root of the file system, so an
// unsaved project logs nothing.
bool GetDataLogName(uint32_t dwID, const plat::SYSTEMTIME& time, CMonitorBarPovYil::SDataLogName& name)
{
    // Fails without a document, an unknown thermostat, an unsaved project or a thermostat whose
    // parent is no location.
    const CJovDoc* pDoc = CJovDoc::GetDoc();
    const SPovYilData* pStat = pDoc ? pDoc->GetPovYilData(dwID) : nullptr;
    if (!pStat || pDoc->GetPathName().isEmpty())
        return false;
    const Elements::SLocationData* pLocation = pDoc->GetLocationData(pStat->dwParentID);
    if (!pLocation)
        return false;
    name.strProject = pDoc->GetPathName();
    name.strLocation = pLocation->strName;
    name.strStat = pStat->strName;
    name.nYear = time.wYear;
    name.nMonth = time.wMonth;
    return true;
}

// The files sit in "datalogging" beside the project; %02d pads month 3 to "03", so a thermostat's
// files sort by name in month order.
QString DataLogPath(const CMonitorBarPovYil::SDataLogName& name)
{
    const QString strFolder = QFileInfo(name.strProject).absolutePath() + QStringLiteral("/datalogging");
    return plat::Format(u"%s/%s.%s.%d-%02d.csv", strFolder, SanitiseFileName(name.strLocation),
                        SanitiseFileName(name.strStat), name.nYear, name.nMonth);
}

} // namespace

// The time is turned into local time first, so the file chosen follows the local month; an empty
// string means no log.
QString CMonitorBarPovYil::GetDataLogPath(uint32_t dwID, int64_t tTime)
{
    plat::SYSTEMTIME time;
    SDataLogName name;
    if (!plat::LocalTimeFromSeconds(tTime, time) || !GetDataLogName(dwID, time, name))
        return {};
    return DataLogPath(name);
}

// Only the newest status is logged, and nothing is written while the thermostat has no status.
void CMonitorBarPovYil::WriteDataLog(uint32_t dwID)
{
    const CJovDoc* pDoc = CJovDoc::GetDoc();
    const SPovYilData* pStat = pDoc ? pDoc->GetPovYilData(dwID) : nullptr;
    if (!pStat || pStat->lstStatus.empty())
        return;
    const SPovYilStatus& status = *pStat->GetCurrentStatus();
    plat::SYSTEMTIME time;
    SDataLogName name;
    if (!plat::LocalTimeFromSeconds(status.tTime, time) || !GetDataLogName(dwID, time, name))
        return;
    // The path is made again only when what it is made of changed.
    SDataLogPath& path = m_dataLogPaths[dwID];
    // operator[] makes an empty entry on first use, and its empty path forces the path to be
    // built.
    if (path.strPath.isEmpty() || !(path.name == name))
        path = {name, DataLogPath(name)};
    Pages pages;
    // FindPage gives 0 for a missing page; whatever the document returns then decides whether the
    // Pages pointers are set.
    if (const auto* pBasic = pDoc->GetPovYilConfigBasicData(FindPage(dwID, ET_POVYIL_CONFIG_BASIC)))
        pages.pLedNames = pBasic->pLedNames.get();
    pages.pRemote = pDoc->GetPovYilRemoteData(FindPage(dwID, ET_POVYIL_REMOTE));
    // The header is passed as a callable, so it is built only if Append calls it; the data line is
    // always built, and both are converted by plat::ToCp1252.
    m_dataLogs.Append(
        dwID, path.strPath, [&] { return plat::ToCp1252(Header(pages, *pStat)); },
        plat::ToCp1252(Line(pages, *pStat, status, time))); // a file that cannot be opened is skipped without a message
}

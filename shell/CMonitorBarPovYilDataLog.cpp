// The per-thermostat data log: one CSV file per location, thermostat and
// month in the folder "datalogging" beside the project file, one line per
// status reply.
#include "shell/CMonitorBarPovYil.h"

#include <QFileInfo>
#include <QStringList>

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

QString Join(const QStringList& fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields)
        quoted << CsvField(field);
    return quoted.join(u',');
}

// The pages a data-log line reads.
struct Pages
{
    const SPovYilLedNames* pLedNames = nullptr;
    const Elements::SPovYilRemoteData* pRemote = nullptr;
};

QString Temperature(int32_t nValue)
{
    return nValue == SPovYilStatus::NO_READING ? QStringLiteral(" ") : QString::number(nValue);
}

QString Header(const Pages& pages, const SPovYilData& stat)
{
    QStringList fields{u"date"_qs,     u"time"_qs, u"indoor"_qs, u"outdoor"_qs, u"mode"_qs,  u"fan"_qs,
                       u"override"_qs, u"recovery"_qs, u"cool"_qs, u"heat"_qs,    u"stage"_qs, u"stages"_qs};
    if (const SPovYilLedNames* pNames = pages.pLedNames)
        fields << pNames->strGreen1 << pNames->strYellow1;
    else
        fields << u"led1"_qs << u"led2"_qs;
    if (stat.nModelCode == 2) {
        const auto* pRemote = pages.pRemote;
        if (pRemote && pRemote->pNames) {
            const SPovYilRemoteNames& n = *pRemote->pNames;
            fields << n.strIndoor << n.strOutdoor << n.strHumidity << n.strAux1 << n.strAux2 << n.strAux3
                   << u"occupancy"_qs;
        } else {
            fields << u"remote indoor"_qs << u"remote outdoor"_qs << u"humidity"_qs << u"aux1 temp"_qs
                   << u"aux2 temp"_qs << u"aux3 temp"_qs << u"occupancy"_qs;
        }
    }
    return Join(fields) + u'\n';
}

QString LedState(const SPovYilData& stat, const SPovYilLedNames& names, bool bGreen)
{
    const QString& strSecond = bGreen ? names.strGreen2 : names.strYellow2;
    if (strSecond.compare(u"OFF", Qt::CaseInsensitive) != 0)
        return {};
    return (bGreen ? stat.pLedStates->bGreen : stat.pLedStates->bYellow) ? u"On"_qs : u"Off"_qs;
}

QString Line(const Pages& pages, const SPovYilData& stat, const SPovYilStatus& st)
{
    QStringList fields{plat::FormatLocalTime(u"%m/%d/%Y", st.tTime),
                       plat::FormatLocalTime(u"%H:%M:%S", st.tTime),
                       Temperature(st.nIndoorTemp),
                       Temperature(st.nOutdoorTemp),
                       ModeToText(st.nMode),
                       FanModeToText(st.nFan),
                       st.bOverride ? u"true"_qs : u"false"_qs,
                       st.bRecovery ? u"true"_qs : u"false"_qs,
                       QString::number(st.nCoolSetpoint),
                       QString::number(st.nHeatSetpoint),
                       ChangeoverToText(st.nChangeover),
                       QString::number(st.nStage)};
    const SPovYilLedNames* pNames = pages.pLedNames;
    if (stat.pLedStates && pNames)
        fields << LedState(stat, *pNames, true) << LedState(stat, *pNames, false);
    else
        fields << QString() << QString();
    if (stat.nModelCode == 2) {
        const auto* pRemote = pages.pRemote;
        if (pRemote && pRemote->pReadings) {
            const auto& r = pRemote->pReadings->strReadings;
            fields << r[0] << r[1] << r[2] << r[3] << r[4] << r[5];
            fields << (r[6] == u"0" ? u"OCC"_qs : r[6] == u"1" ? u"UNOCC"_qs : QString());
        } else {
            for (int i = 0; i < 7; ++i)
                fields << u"NA"_qs;
        }
    }
    return Join(fields) + u'\n';
}

} // namespace

QString CMonitorBarPovYil::GetDataLogPath(uint32_t dwID, int64_t tTime)
{
    const CJovDoc* pDoc = CJovDoc::GetDoc();
    const SPovYilData* pStat = pDoc ? pDoc->GetPovYilData(dwID) : nullptr;
    // Never a folder at the root of the file system: an unsaved project logs nothing.
    if (!pStat || pDoc->GetPathName().isEmpty())
        return {};
    const Elements::SLocationData* pLocation = pDoc->GetLocationData(pStat->dwParentID);
    if (!pLocation)
        return {};
    plat::SYSTEMTIME st;
    if (!plat::LocalTimeFromSeconds(tTime, st))
        return {};
    const QString strFolder = QFileInfo(pDoc->GetPathName()).absolutePath() + QStringLiteral("/datalogging");
    return plat::Format(u"%s/%s.%s.%d-%02d.csv", strFolder, SanitiseFileName(pLocation->strName),
                        SanitiseFileName(pStat->strName), int(st.wYear), int(st.wMonth));
}

void CMonitorBarPovYil::WriteDataLog(uint32_t dwID)
{
    const CJovDoc* pDoc = CJovDoc::GetDoc();
    const SPovYilData* pStat = pDoc ? pDoc->GetPovYilData(dwID) : nullptr;
    if (!pStat || pStat->lstStatus.empty())
        return;
    const SPovYilStatus& status = *pStat->GetCurrentStatus();
    const QString strPath = GetDataLogPath(dwID, status.tTime);
    if (strPath.isEmpty())
        return;
    Pages pages;
    if (const auto* pBasic = pDoc->GetPovYilConfigBasicData(FindPage(dwID, ET_POVYIL_CONFIG_BASIC)))
        pages.pLedNames = pBasic->pLedNames.get();
    pages.pRemote = pDoc->GetPovYilRemoteData(FindPage(dwID, ET_POVYIL_REMOTE));
    m_dataLogs.Append(
        dwID, strPath, [&] { return plat::ToCp1252(Header(pages, *pStat)); },
        plat::ToCp1252(Line(pages, *pStat, status))); // a file that cannot be opened is skipped without a message
}

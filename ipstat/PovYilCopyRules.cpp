/*
 * Holds the table of settings a page copy moves from a source thermostat to its targets, plus the
 * small function templates each row points at. Each rule pairs a read command and a write command
 * with a gate and three function pointers: one sends the read, one builds a fresh value record
 * from the filed source page, and one sends the write to a target. The macros turn each row into
 * typed template instances, so callers can walk PovYilCopyRules() or look a rule up by its read
 * command without knowing any record type. HasControlText screens value records before they are
 * written out.
 */
#include "ipstat/PovYilCopyRules.h"

#include <algorithm>

#include "comm/PovYilCommand.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/CPovYilCopyEngine.h"
#include "model/CJovDoc.h"
#include "model/DeviceText.h"
#include "model/ElementTypes.h"
#include "model/SPovYilAlertDelaysData.h"
#include "model/SPovYilAlertsData.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilData.h"
#include "model/SPovYilDateTimeData.h"
#include "model/SPovYilDipSwitchesData.h"
#include "model/SPovYilEmailData.h"
#include "model/SPovYilEventData.h"
#include "model/SPovYilRelayData.h"
#include "model/SPovYilRemoteData.h"
#include "model/SPovYilScheduleData.h"
#include "model/SPovYilVacationData.h"

using namespace Elements;
using plat::DWORD;

bool IsCopyGateOpen(PovYilCopyGate gate, const SPovYilData& stat)
{
    // A None gate is always open. The model gates test fields already filed on the thermostat
    // element.
    switch (gate) {
    case PovYilCopyGate::None: return true;
    case PovYilCopyGate::NewFirmware: return IsNewPovYilFirmware(stat);
    // Looks up the thermostat's DIP-switch child page. The gate is closed when that page or its
    // switch array has not been read, and open only when the first switch is 1.
    case PovYilCopyGate::HeatPump: {
        const CJovDoc* pDoc = CJovDoc::GetDoc();
        const SPovYilDipSwitchesData* pDip = pDoc->GetPovYilDipSwitchesData(pDoc->GetChild(stat.dwID, ET_POVYIL_DIP_SWITCHES));
        return pDip && pDip->pSwitches && pDip->pSwitches->bSwitches[0] == 1;
    }
    case PovYilCopyGate::Model2: return stat.nModelCode == 2;
    case PovYilCopyGate::Model2OrHumidity: return stat.nModelCode == 2 || stat.bHumidity;
    }
    // Reached only for a value outside the enum, which stays closed.
    return false;
}

bool HasControlText(const SPovYilValue& value)
{
    // A record counts as holding control text when any one of the listed texts is classed Control
    // by CheckDeviceText; other fault classes are ignored.
    auto any = [](std::initializer_list<const QString*> texts) {
        return std::any_of(texts.begin(), texts.end(), [](const QString* p) {
            return CheckDeviceText(*p, false) == DeviceTextFault::Control;
        });
    };
    // The tests run in order on the dynamic type. Any type not listed here returns false, so a new
    // text-carrying record type has to be added to be screened at all.
    if (auto* p = dynamic_cast<const SPovYilText*>(&value))
        return any({&p->strText});
    if (auto* p = dynamic_cast<const SPovYilLedNames*>(&value))
        return any({&p->strGreen1, &p->strYellow1, &p->strGreen2, &p->strYellow2});
    if (auto* p = dynamic_cast<const SPovYilSiteInfo*>(&value))
        return any({&p->strSiteName, &p->strAddress, &p->strCity, &p->strState, &p->strZip, &p->strCountry,
                    &p->strContact});
    if (auto* p = dynamic_cast<const SPovYilSmtp*>(&value))
        return any({&p->strUser, &p->strPassword, &p->strServer});
    if (auto* p = dynamic_cast<const SPovYilUserContact*>(&value))
        return any({&p->strEmail, &p->strTextAddress});
    if (auto* p = dynamic_cast<const SPovYilContractorContact*>(&value))
        return any({&p->strCompany, &p->strPhone, &p->strEmail, &p->strTextAddress});
    if (auto* p = dynamic_cast<const SPovYilTimeServer*>(&value))
        return any({&p->strServer});
    if (auto* p = dynamic_cast<const SPovYilRemoteNames*>(&value))
        return any({&p->strIndoor, &p->strOutdoor, &p->strHumidity, &p->strAux1, &p->strAux2, &p->strAux3});
    if (auto* p = dynamic_cast<const SPovYilEventData::CalendarEvent*>(&value))
        return any({&p->strName});
    if (auto* p = dynamic_cast<const SPovYilEventData::SpecialEvent*>(&value))
        return any({&p->strName});
    if (auto* p = dynamic_cast<const SPovYilRelayEvent*>(&value))
        return any({&p->strDay, &p->strAction});
    if (auto* p = dynamic_cast<const SPovYilSchedulePeriod*>(&value))
        return any({&p->strDay});
    return false;
}

namespace {

template <int R>
int SendRead(CPovYilAgent& agent, DWORD dwID)
{
    // Returns the sequence number the agent gives the request.
    return agent.Read<R>(dwID);
}

template <int W>
int SendWrite(CPovYilAgent& agent, DWORD dwID, std::unique_ptr<SPovYilValue>& pValue)
{
    using Record = typename PovYilCommand<W>::Record;
    // The cast is unchecked, so the value must already be of the write command's own record type.
    // Ownership moves into a typed pointer only for the call.
    std::unique_ptr<Record> pRecord(static_cast<Record*>(pValue.release()));
    const int nSeq = agent.Write<W>(dwID, pRecord);
    // Whatever Write left in pRecord, either the record or null, goes back into pValue. The caller
    // can then see whether the record was taken, and keeps ownership when it was not.
    pValue.reset(pRecord.release());
    return nSeq;
}

template <class Record>
std::unique_ptr<SPovYilValue> CopyOf(const std::unique_ptr<Record>& pSlot)
{
    // A slot the source page never filled gives no value, so that setting is not written.
    if (!pSlot)
        return nullptr;
    // The record is copied, so the source page keeps its own and each target gets a separate one.
    return std::make_unique<Record>(*pSlot);
}

template <class Page, auto Slot>
std::unique_ptr<SPovYilValue> SlotValue(const SDataHeader& page)
{
    // A page of another kind gives none instead of reading through a wrong cast.
    const auto* p = dynamic_cast<const Page*>(&page);
    return p ? CopyOf(p->*Slot) : nullptr;
}

template <class Page, auto Slots, int K>
std::unique_ptr<SPovYilValue> ArrayValue(const SDataHeader& page)
{
    const auto* p = dynamic_cast<const Page*>(&page);
    // K is fixed by the row; for example, 0 to 7 pick the eight sensor alerts.
    return p ? CopyOf((p->*Slots)[K]) : nullptr;
}

template <class Page, auto Field>
std::unique_ptr<SPovYilValue> IntValue(const SDataHeader& page)
{
    const auto* p = dynamic_cast<const Page*>(&page);
    if (!p)
        return nullptr;
    // Plain integer fields are wrapped in an SPovYilInt, so every builder returns the same record
    // base.
    auto pValue = std::make_unique<SPovYilInt>();
    pValue->nValue = p->*Field;
    return pValue;
}

// The copy is limited, the source keeps what its thermostat reported.
std::unique_ptr<SPovYilValue> BalanceValue(const SDataHeader& page)
{
    // Balance points the source never read give no value.
    const auto* p = dynamic_cast<const SPovYilConfigBasicData*>(&page);
    if (!p || !p->pBalancePoints)
        return nullptr;
    auto pValue = std::make_unique<SPovYilBalancePoints>(*p->pBalancePoints);
    // A source high balance above MAX_HIGH_BALANCE is written as MAX_HIGH_BALANCE; smaller values
    // pass unchanged. Only the copy changes, and the source record stays untouched.
    pValue->nHighBalance = std::min(pValue->nHighBalance, int32_t(CPovYilCopyEngine::MAX_HIGH_BALANCE));
    return pValue;
}

// Each macro builds one SPovYilCopyRule in field order: page type, read, write and gate, then the
// read sender, the value builder and the write sender instantiated for those commands.
#define COPY_SLOT(type, read, write, gate, Page, slot) \
    {type, read, write, PovYilCopyGate::gate, &SendRead<read>, &SlotValue<Page, &Page::slot>, &SendWrite<write>}
// The member pointer and index become template arguments, so every row gets its own argument-free
// builder that fits the rule's function pointer.
#define COPY_ARRAY(type, read, write, gate, Page, slots, k) \
    {type, read, write, PovYilCopyGate::gate, &SendRead<read>, &ArrayValue<Page, &Page::slots, k>, &SendWrite<write>}
#define COPY_INT(type, read, write, gate, Page, field) \
    {type, read, write, PovYilCopyGate::gate, &SendRead<read>, &IntValue<Page, &Page::field>, &SendWrite<write>}
// For settings that need a builder of their own, such as the limited balance points.
#define COPY_VALUE(type, read, write, gate, fn) \
    {type, read, write, PovYilCopyGate::gate, &SendRead<read>, &fn, &SendWrite<write>}

// In read order within each page.
const SPovYilCopyRule kRules[] = {
    COPY_SLOT(ET_POVYIL_CONFIG_BASIC, CMD_RMTG, CMD_WMTG, None, SPovYilConfigBasicData, pLedNames),
    COPY_SLOT(ET_POVYIL_CONFIG_BASIC, CMD_RRT, CMD_WRT, None, SPovYilConfigBasicData, pRecircFanTimer),
    COPY_SLOT(ET_POVYIL_CONFIG_BASIC, CMD_ROP, CMD_WOP, None, SPovYilConfigBasicData, pOverrideTimer),
    COPY_INT(ET_POVYIL_CONFIG_BASIC, CMD_RTS, CMD_WTS, None, SPovYilConfigBasicData, nScale),
    COPY_SLOT(ET_POVYIL_CONFIG_BASIC, CMD_RCL, CMD_WCL, None, SPovYilConfigBasicData, pSetpointRanges),
    COPY_SLOT(ET_POVYIL_CONFIG_BASIC, CMD_RMTST, CMD_WMTST, None, SPovYilConfigBasicData, pSiteInfo),
    COPY_SLOT(ET_POVYIL_CONFIG_BASIC, CMD_ROU, CMD_WOU, NewFirmware, SPovYilConfigBasicData, pHoldOverride),
    COPY_VALUE(ET_POVYIL_CONFIG_BASIC, CMD_RBL, CMD_WBL, HeatPump, BalanceValue),

    COPY_SLOT(ET_POVYIL_VACATION, CMD_RMVE, CMD_WMVE, None, SPovYilVacationData, pEvent),
    COPY_SLOT(ET_POVYIL_VACATION, CMD_RMVS, CMD_WMVS, None, SPovYilVacationData, pState),
    COPY_SLOT(ET_POVYIL_VACATION, CMD_RMVP, CMD_WMVP, None, SPovYilVacationData, pSettings),

    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RAHI, CMD_WAHI, None, SPovYilAlertsData, pTempAlerts, 0),
    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RALI, CMD_WALI, None, SPovYilAlertsData, pTempAlerts, 1),
    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RAIE, CMD_WAIE, None, SPovYilAlertsData, pTempAlerts, 2),
    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RACF, CMD_WACF, None, SPovYilAlertsData, pTempAlerts, 3),
    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RAHO, CMD_WAHO, None, SPovYilAlertsData, pTempAlerts, 4),
    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RALO, CMD_WALO, None, SPovYilAlertsData, pTempAlerts, 5),
    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RAHH, CMD_WAHH, Model2OrHumidity, SPovYilAlertsData, pSensorAlerts, 0),
    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RALH, CMD_WALH, Model2OrHumidity, SPovYilAlertsData, pSensorAlerts, 1),
    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RAHS, CMD_WAHS, Model2, SPovYilAlertsData, pSensorAlerts, 2),
    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RALS, CMD_WALS, Model2, SPovYilAlertsData, pSensorAlerts, 3),
    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RAHR, CMD_WAHR, Model2, SPovYilAlertsData, pSensorAlerts, 4),
    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RALR, CMD_WALR, Model2, SPovYilAlertsData, pSensorAlerts, 5),
    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RAHT, CMD_WAHT, Model2, SPovYilAlertsData, pSensorAlerts, 6),
    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RALT, CMD_WALT, Model2, SPovYilAlertsData, pSensorAlerts, 7),
    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RAL1I, CMD_WAL1I, Model2, SPovYilAlertsData, pLedAlerts, 0),
    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RAL2I, CMD_WAL2I, Model2, SPovYilAlertsData, pLedAlerts, 1),
    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RAHP, CMD_WAHP, Model2, SPovYilAlertsData, pMaintenanceAlerts, 0),
    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RAUL, CMD_WAUL, Model2, SPovYilAlertsData, pMaintenanceAlerts, 1),
    COPY_ARRAY(ET_POVYIL_ALERTS, CMD_RAFA, CMD_WAFA, Model2, SPovYilAlertsData, pMaintenanceAlerts, 2),

    COPY_ARRAY(ET_POVYIL_ALERT_DELAYS, CMD_RAHID, CMD_WAHID, None, SPovYilAlertDelaysData, pDelays, 0),
    COPY_ARRAY(ET_POVYIL_ALERT_DELAYS, CMD_RALID, CMD_WALID, None, SPovYilAlertDelaysData, pDelays, 1),
    COPY_ARRAY(ET_POVYIL_ALERT_DELAYS, CMD_RAHOD, CMD_WAHOD, None, SPovYilAlertDelaysData, pDelays, 2),
    COPY_ARRAY(ET_POVYIL_ALERT_DELAYS, CMD_RALOD, CMD_WALOD, None, SPovYilAlertDelaysData, pDelays, 3),
    COPY_ARRAY(ET_POVYIL_ALERT_DELAYS, CMD_RAHHD, CMD_WAHHD, Model2OrHumidity, SPovYilAlertDelaysData, pDelays, 4),
    COPY_ARRAY(ET_POVYIL_ALERT_DELAYS, CMD_RALHD, CMD_WALHD, Model2OrHumidity, SPovYilAlertDelaysData, pDelays, 5),
    COPY_ARRAY(ET_POVYIL_ALERT_DELAYS, CMD_RAHSD, CMD_WAHSD, Model2, SPovYilAlertDelaysData, pDelays, 6),
    COPY_ARRAY(ET_POVYIL_ALERT_DELAYS, CMD_RALSD, CMD_WALSD, Model2, SPovYilAlertDelaysData, pDelays, 7),
    COPY_ARRAY(ET_POVYIL_ALERT_DELAYS, CMD_RAHRD, CMD_WAHRD, Model2, SPovYilAlertDelaysData, pDelays, 8),
    COPY_ARRAY(ET_POVYIL_ALERT_DELAYS, CMD_RALRD, CMD_WALRD, Model2, SPovYilAlertDelaysData, pDelays, 9),
    COPY_ARRAY(ET_POVYIL_ALERT_DELAYS, CMD_RAHTD, CMD_WAHTD, Model2, SPovYilAlertDelaysData, pDelays, 10),
    COPY_ARRAY(ET_POVYIL_ALERT_DELAYS, CMD_RALTD, CMD_WALTD, Model2, SPovYilAlertDelaysData, pDelays, 11),
    COPY_ARRAY(ET_POVYIL_ALERT_DELAYS, CMD_RAL1ID, CMD_WAL1ID, Model2, SPovYilAlertDelaysData, pDelays, 12),
    COPY_ARRAY(ET_POVYIL_ALERT_DELAYS, CMD_RAL2ID, CMD_WAL2ID, Model2, SPovYilAlertDelaysData, pDelays, 13),

    COPY_SLOT(ET_POVYIL_EMAIL, CMD_RMES, CMD_WMES, None, SPovYilEmailData, pSmtp),
    COPY_SLOT(ET_POVYIL_EMAIL, CMD_RMUS, CMD_WMUS, None, SPovYilEmailData, pUserContact),
    COPY_SLOT(ET_POVYIL_EMAIL, CMD_RMCS, CMD_WMCS, None, SPovYilEmailData, pContractorContact),
    COPY_SLOT(ET_POVYIL_EMAIL, CMD_RMESD, CMD_WMESD, None, SPovYilEmailData, pProvider),

    COPY_SLOT(ET_POVYIL_DATE_TIME, CMD_RMTZ, CMD_WMTZ, None, SPovYilDateTimeData, pTimeZone),
    COPY_SLOT(ET_POVYIL_DATE_TIME, CMD_RMDT, CMD_WMDT, None, SPovYilDateTimeData, pDaylightSaving),
    COPY_SLOT(ET_POVYIL_DATE_TIME, CMD_RMTS, CMD_WMTS, None, SPovYilDateTimeData, pTimeServer),
    COPY_INT(ET_POVYIL_DATE_TIME, CMD_RMTD, CMD_WMTD, None, SPovYilDateTimeData, nTimeDisplay),

    COPY_SLOT(ET_POVYIL_REMOTE, CMD_RRIN, CMD_WRIN, None, SPovYilRemoteData, pNames),

    // Only the relay function is read at first; its reply decides which one
    // of the others follows.
    COPY_SLOT(ET_POVYIL_RELAY, CMD_RMRF, CMD_WMRF, None, SPovYilRelayData, pFunction),
    COPY_SLOT(ET_POVYIL_RELAY, CMD_RMRLS, CMD_WMRLS, None, SPovYilRelayData, pManualRelay),
    COPY_SLOT(ET_POVYIL_RELAY, CMD_RMDS, CMD_WMDS, None, SPovYilRelayData, pDamper),
    COPY_SLOT(ET_POVYIL_RELAY, CMD_RMDHS, CMD_WMDHS, None, SPovYilRelayData, pDehumidify),
    COPY_SLOT(ET_POVYIL_RELAY, CMD_RMHS, CMD_WMHS, None, SPovYilRelayData, pHumidify),
};

#undef COPY_SLOT
#undef COPY_ARRAY
#undef COPY_INT
#undef COPY_VALUE

} // namespace

std::span<const SPovYilCopyRule> PovYilCopyRules()
{
    // The span covers the whole static table and stays valid for the life of the program.
    return kRules;
}

const SPovYilCopyRule* FindPovYilCopyRule(int nRead)
{
    // A linear search in table order; the first row with that read command is returned.
    const auto it = std::find_if(std::begin(kRules), std::end(kRules),
                                 [nRead](const SPovYilCopyRule& rule) { return rule.nRead == nRead; });
    // Null when no row uses that read, so a reply to any other command is not treated as part of a
    // copy.
    return it != std::end(kRules) ? &*it : nullptr;
}

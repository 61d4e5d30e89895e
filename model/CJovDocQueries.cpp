// The document's questions about the project: lookups, tree relations, lists
// and line addresses.
#include "model/CJovDoc.h"

#include <algorithm>

#include "model/CJovDocHost.h"
#include "model/Elements.h"

using namespace Elements;

// Matches by dynamic_cast, so the result is null for an unknown id and for a record whose class
// does not derive from T. A base type such as SControllerData or STarget therefore matches records
// of every class derived from it.
template <class T>
T* CJovDoc::Find(uint32_t dwID) const
{
    return dynamic_cast<T*>(GetElement(dwID));
}

bool CJovDoc::ElementExists(uint32_t dwID) const
{
    return GetElement(dwID) != nullptr;
}

SDataHeader* CJovDoc::GetElement(uint32_t dwID) const
{
    // Id 0 is answered without a lookup because the store never holds it. Parent id 0 means the
    // top level, so GetParentName of a top-level element gives the empty text.
    if (dwID == 0)
        return nullptr;
    return m_index.Find(dwID);
}

uint32_t CJovDoc::GetElementType(uint32_t dwID) const
{
    const SDataHeader* pRecord = GetElement(dwID);
    return pRecord ? pRecord->GetType() : 0;
}

QString CJovDoc::GetElementName(uint32_t dwID) const
{
    const SDataHeader* pRecord = GetElement(dwID);
    return pRecord ? pRecord->strName : QString();
}

QString CJovDoc::GetParentName(uint32_t dwID) const
{
    return GetElementName(GetParentID(dwID));
}

QString CJovDoc::GetPageName(uint32_t dwType)
{
    switch (dwType) {
    case ET_POVYIL: return QStringLiteral("thermostat");
    case ET_POVYIL_SCHEDULE: return QStringLiteral("weekly schedule");
    case ET_POVYIL_VACATION: return QStringLiteral("vacation schedule");
    case ET_POVYIL_EVENT: return QStringLiteral("events");
    case ET_POVYIL_WEATHER: return QStringLiteral("weather");
    case ET_POVYIL_ALERTS: return QStringLiteral("alerts");
    case ET_POVYIL_ALERT_DELAYS: return QStringLiteral("alert delays");
    case ET_POVYIL_CONFIG_BASIC: return QStringLiteral("basic config");
    case ET_POVYIL_DATE_TIME: return QStringLiteral("date-time");
    case ET_POVYIL_EMAIL: return QStringLiteral("email settings");
    case ET_POVYIL_NETWORK: return QStringLiteral("network settings");
    case ET_POVYIL_DIP_SWITCHES: return QStringLiteral("switches");
    case ET_POVYIL_GRAPH: return QStringLiteral("graph");
    case ET_POVYIL_REMOTE: return QStringLiteral("remote sensors");
    case ET_POVYIL_RELAY: return QStringLiteral("humidity");
    case ET_CUSTOM_URL: return QStringLiteral("custom URL");
    default: return QString();
    }
}

SControllerData* CJovDoc::GetControllerData(uint32_t dwID) const { return Find<SControllerData>(dwID); }
SControllerKazData* CJovDoc::GetControllerKazData(uint32_t dwID) const { return Find<SControllerKazData>(dwID); }
SControllerDaxData* CJovDoc::GetControllerDaxData(uint32_t dwID) const { return Find<SControllerDaxData>(dwID); }
SControllerRelayData* CJovDoc::GetControllerRelayData(uint32_t dwID) const { return Find<SControllerRelayData>(dwID); }
SWebRelayData* CJovDoc::GetWebRelayData(uint32_t dwID) const { return Find<SWebRelayData>(dwID); }
SThermostatData* CJovDoc::GetThermostatData(uint32_t dwID) const { return Find<SThermostatData>(dwID); }
SScheduleData* CJovDoc::GetScheduleData(uint32_t dwID) const { return Find<SScheduleData>(dwID); }
SScheduleWebRelayData* CJovDoc::GetScheduleWebRelayData(uint32_t dwID) const { return Find<SScheduleWebRelayData>(dwID); }
SLocationData* CJovDoc::GetLocationData(uint32_t dwID) const { return Find<SLocationData>(dwID); }
SCustomUrlData* CJovDoc::GetCustomUrlData(uint32_t dwID) const { return Find<SCustomUrlData>(dwID); }
SPovYilData* CJovDoc::GetPovYilData(uint32_t dwID) const { return Find<SPovYilData>(dwID); }
SPovYilScheduleData* CJovDoc::GetPovYilScheduleData(uint32_t dwID) const { return Find<SPovYilScheduleData>(dwID); }
SPovYilVacationData* CJovDoc::GetPovYilVacationData(uint32_t dwID) const { return Find<SPovYilVacationData>(dwID); }
SPovYilEventData* CJovDoc::GetPovYilEventData(uint32_t dwID) const { return Find<SPovYilEventData>(dwID); }
SPovYilWeatherData* CJovDoc::GetPovYilWeatherData(uint32_t dwID) const { return Find<SPovYilWeatherData>(dwID); }
SPovYilConfigBasicData* CJovDoc::GetPovYilConfigBasicData(uint32_t dwID) const { return Find<SPovYilConfigBasicData>(dwID); }
SPovYilDipSwitchesData* CJovDoc::GetPovYilDipSwitchesData(uint32_t dwID) const { return Find<SPovYilDipSwitchesData>(dwID); }
SPovYilAlertsData* CJovDoc::GetPovYilAlertsData(uint32_t dwID) const { return Find<SPovYilAlertsData>(dwID); }
SPovYilAlertDelaysData* CJovDoc::GetPovYilAlertDelaysData(uint32_t dwID) const { return Find<SPovYilAlertDelaysData>(dwID); }
SPovYilEmailData* CJovDoc::GetPovYilEmailData(uint32_t dwID) const { return Find<SPovYilEmailData>(dwID); }
SPovYilNetworkData* CJovDoc::GetPovYilNetworkData(uint32_t dwID) const { return Find<SPovYilNetworkData>(dwID); }
SPovYilDateTimeData* CJovDoc::GetPovYilDateTimeData(uint32_t dwID) const { return Find<SPovYilDateTimeData>(dwID); }
SPovYilGraphData* CJovDoc::GetPovYilGraphData(uint32_t) const { return nullptr; }
SPovYilRemoteData* CJovDoc::GetPovYilRemoteData(uint32_t dwID) const { return Find<SPovYilRemoteData>(dwID); }
SPovYilRelayData* CJovDoc::GetPovYilRelayData(uint32_t dwID) const { return Find<SPovYilRelayData>(dwID); }
STarget* CJovDoc::GetTarget(uint32_t dwID) const { return Find<STarget>(dwID); }

namespace {

// Only valid when the record really is a T: the caller's switch on GetType chooses T, and the
// static_cast does no check of its own.
template <class T>
uint32_t ParentOf(const SDataHeader& record)
{
    return static_cast<const T&>(record).dwParentID;
}

} // namespace

uint32_t CJovDoc::GetParentID(uint32_t dwID) const
{
    const SDataHeader* pRecord = GetElement(dwID);
    if (!pRecord)
        return 0;
    const SDataHeader& r = *pRecord;
    switch (r.GetType()) {
    // A KAZ controller's parent is its line owner, read from dwLineOwnerID instead of dwParentID.
    case ET_CONTROLLER_KAZ: return static_cast<const SControllerKazData&>(r).dwLineOwnerID;
    case ET_CONTROLLER_RELAY: return ParentOf<SControllerRelayData>(r);
    case ET_THERMOSTAT: return ParentOf<SThermostatData>(r);
    case ET_WEB_RELAY: return ParentOf<SWebRelayData>(r);
    case ET_SCHEDULE_WEB_RELAY: return ParentOf<SScheduleWebRelayData>(r);
    case ET_POVYIL: return ParentOf<SPovYilData>(r);
    case ET_POVYIL_SCHEDULE: return ParentOf<SPovYilScheduleData>(r);
    case ET_POVYIL_VACATION: return ParentOf<SPovYilVacationData>(r);
    case ET_POVYIL_EVENT: return ParentOf<SPovYilEventData>(r);
    case ET_POVYIL_WEATHER: return ParentOf<SPovYilWeatherData>(r);
    case ET_POVYIL_ALERTS: return ParentOf<SPovYilAlertsData>(r);
    case ET_POVYIL_ALERT_DELAYS: return ParentOf<SPovYilAlertDelaysData>(r);
    case ET_POVYIL_CONFIG_BASIC: return ParentOf<SPovYilConfigBasicData>(r);
    case ET_POVYIL_DATE_TIME: return ParentOf<SPovYilDateTimeData>(r);
    case ET_POVYIL_EMAIL: return ParentOf<SPovYilEmailData>(r);
    case ET_POVYIL_NETWORK: return ParentOf<SPovYilNetworkData>(r);
    case ET_POVYIL_DIP_SWITCHES: return ParentOf<SPovYilDipSwitchesData>(r);
    case ET_POVYIL_REMOTE: return ParentOf<SPovYilRemoteData>(r);
    case ET_POVYIL_RELAY: return ParentOf<SPovYilRelayData>(r);
    case ET_CUSTOM_URL: return ParentOf<SCustomUrlData>(r);
    // These types are always top-level. A 0 here is what stops GetRootID and makes VisitChildren
    // list them only under parent 0.
    default: return 0;   // DAX controllers, schedules, locations
    }
}

bool CJovDoc::IsParentOf(uint32_t dwParentID, uint32_t dwID) const
{
    // With parent 0 this is true both for any top-level element and for an unknown id, since
    // GetParentID answers 0 for each.
    return GetParentID(dwID) == dwParentID;
}

template <class F>
void CJovDoc::VisitChildren(uint32_t dwParentID, uint32_t dwMask, F f) const
{
    // A parent with no filed children has no entry at all, so nothing is visited.
    const auto it = m_children.find(dwParentID);
    if (it == m_children.end())
        return;
    // The parent is read again, so a record re-pointed in place and not yet
    // re-filed is at least not listed under its old parent.
    for (const SChild& child : it->second)
        if ((child.dwType & dwMask) && GetParentID(child.dwID) == dwParentID && !f(child.dwID))
            return;
}

bool CJovDoc::HasChildren(uint32_t dwID) const
{
    bool bAny = false;
    // The mask takes every type. The lambda records a hit and returns false, so the walk stops at
    // the first child that still names this parent.
    VisitChildren(dwID, 0xFFFFFFFF, [&](uint32_t) { return !(bAny = true); });
    return bAny;
}

int CJovDoc::GetChildren(uint32_t dwParentID, uint32_t dwMask, std::vector<uint32_t>& ids) const
{
    ids.clear();
    VisitChildren(dwParentID, dwMask, [&](uint32_t dwID) {
        ids.push_back(dwID);
        return true;
    });
    return int(ids.size());
}

uint32_t CJovDoc::GetChild(uint32_t dwParentID, uint32_t dwType) const
{
    // Parent 0 answers 0 at once, so nothing is ever looked up among the top-level elements.
    if (dwParentID == 0)
        return 0;
    uint32_t dwChild = 0;
    int nFound = 0;
    VisitChildren(dwParentID, dwType, [&](uint32_t dwID) {
        dwChild = dwID;
        // The walk stops at the second match. Example: a thermostat with two weather pages gives
        // nFound 2 and so 0, never the first page.
        return ++nFound < 2;
    });
    return nFound == 1 ? dwChild : 0;
}

uint32_t CJovDoc::GetRootID(uint32_t dwID) const
{
    // Bounded by the store's size, so a parent chain that loops still ends.
    uint32_t dwRoot = dwID;
    // At most size+1 steps are taken. In a loop such as A→B→A, the result is whichever element the
    // count ends on.
    for (size_t steps = 0; steps <= m_elements.size(); ++steps) {
        const uint32_t dwParent = GetParentID(dwRoot);
        if (dwParent == 0)
            break;
        dwRoot = dwParent;
    }
    return dwRoot;
}

uint32_t CJovDoc::GetConnectionRootID(uint32_t dwID) const
{
    // As the proxy finds where a request goes: the tree's top, else the last parent.
    const uint32_t dwTop = m_pHost ? m_pHost->GetRootItemID(dwID) : 0;
    return dwTop ? dwTop : GetRootID(dwID);
}

bool CJovDoc::IsRootEstablished(uint32_t dwID) const
{
    // Unlike GetConnectionRootID, with a host there is no fallback. An element without a tree item
    // gives 0, and GetTarget(0) is null, so the answer is false.
    const uint32_t dwTop = m_pHost ? m_pHost->GetRootItemID(dwID) : GetRootID(dwID);
    const STarget* pTarget = GetTarget(dwTop);
    return pTarget && pTarget->IsEstablished();
}

int CJovDoc::GetElementsByType(uint32_t dwMask, std::vector<uint32_t>& ids) const
{
    ids.clear();
    const std::vector<uint32_t>* pOnly = nullptr;
    // Counts the masked types that have at least one element. With one type, its per-type list
    // (already ascending) is copied. With several, the ordered map is scanned so the merged list
    // stays ascending. Example: ET_POVYIL|ET_WEB_RELAY with both present scans every record. With
    // none, the list stays empty.
    int nTypes = 0;
    for (const auto& [dwType, typed] : m_byType)
        if ((dwType & dwMask) && !typed.empty()) {
            pOnly = &typed;
            ++nTypes;
        }
    if (nTypes == 1) {
        ids = *pOnly;
    } else if (nTypes > 1) {
        for (const auto& [dwID, pRecord] : m_elements)
            if (pRecord->GetType() & dwMask)
                ids.push_back(dwID);
    }
    return int(ids.size());
}

int CJovDoc::GetControllerThermostats(uint32_t dwControllerID, std::vector<uint32_t>& ids) const
{
    // Any id that GetControllerData refuses (relay module, thermostat, unknown) returns 0 before
    // the list is touched.
    if (!GetControllerData(dwControllerID))
        return 0;
    std::vector<uint32_t> thermostats;
    GetChildren(dwControllerID, ET_THERMOSTAT, thermostats);
    // Appends rather than replaces, so the return value also counts entries the caller had already
    // put in the list.
    ids.insert(ids.end(), thermostats.begin(), thermostats.end());
    return int(ids.size());
}

uint32_t CJovDoc::GetNextThermostat(uint32_t dwControllerID, uint32_t dwCurrentID) const
{
    std::vector<uint32_t> ids;
    if (GetControllerThermostats(dwControllerID, ids) == 0)
        return 0;
    // A current id of 0 starts the round at the first thermostat.
    if (dwCurrentID == 0)
        return ids.front();
    // Sorted so the round follows ascending id whatever order the list came in. Example:
    // thermostats 5, 9, 12. Current 9 gives 12. Current 12 wraps to 5. Current 7, not wired here,
    // also restarts at 5.
    std::sort(ids.begin(), ids.end());
    auto it = std::find(ids.begin(), ids.end(), dwCurrentID);
    if (it == ids.end() || ++it == ids.end())
        return ids.front();
    return *it;
}

uint16_t CJovDoc::GetNetworkAddress(uint32_t dwID) const
{
    // KAZ controllers and relay modules carry their own address. A DAX controller always answers
    // 1, and anything else answers 0.
    if (const auto* pKaz = GetControllerKazData(dwID))
        return pKaz->wNetworkAddress;
    if (const auto* pModule = GetControllerRelayData(dwID))
        return pModule->wNetworkAddress;
    if (GetControllerDaxData(dwID))
        return 1;
    return 0;
}

uint16_t CJovDoc::GetParentNetworkAddress(uint32_t dwID) const
{
    // For a thermostat under a KAZ controller this is the controller's address. For a top-level
    // element the parent is 0 and so is the answer.
    return GetNetworkAddress(GetParentID(dwID));
}

int CJovDoc::GetLineAddresses(uint32_t dwID, std::vector<uint16_t>& addresses) const
{
    // The root comes from the parent chain, not from the tree item. Only the root's direct KAZ and
    // relay-module children are listed, and their addresses are appended without clearing the
    // caller's list.
    const uint32_t dwRoot = GetRootID(dwID);
    std::vector<uint32_t> ids;
    GetChildren(dwRoot, ET_CONTROLLER_KAZ | ET_CONTROLLER_RELAY, ids);
    for (uint32_t dwChild : ids)
        addresses.push_back(GetNetworkAddress(dwChild));
    return int(addresses.size());
}

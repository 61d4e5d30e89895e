// The controller schedule lists: attaching schedules to their owners, the
// changed marks, and the flattened lists for the schedule download and the
// vacation scheduler.
#include "model/CJovDoc.h"

#include "model/CJovDocHost.h"
#include "model/Elements.h"
#include "model/ScheduleListItem.h"
#include "platform/Time.h"
#include "res/StringIds.h"
#include "platform/TraceLog.h"

#include <algorithm>

using namespace Elements;

namespace {

// Kind number of a vacation schedule: AddScheduleEvents leaves such schedules out of the download
// lists, and BuildVacationLists gathers only these.
constexpr int SCHEDULE_KIND_VACATION = 5;

// The schedule list of a KAZ or DAX controller, a relay module or a wired
// thermostat; null for any other element.
std::vector<uint32_t>* ScheduleList(const CJovDoc& doc, uint32_t dwOwnerID)
{
    // Tried in order: controller, then relay module, then thermostat, and the first record found
    // decides. The pointer is into the record's own vector, so callers that push or erase change
    // the document itself.
    if (SControllerData* pController = doc.GetControllerData(dwOwnerID))
        return &pController->arrScheduleIDs;
    if (SControllerRelayData* pRelay = doc.GetControllerRelayData(dwOwnerID))
        return &pRelay->arrScheduleIDs;
    if (SThermostatData* pStat = doc.GetThermostatData(dwOwnerID))
        return &pStat->arrScheduleIDs;
    return nullptr;
}

// Kinds 1, 2, 3 and 6 carry four events a day and kind 4 eight; every other kind, the vacation
// kind 5 included, gives 0.
int EventsPerDay(int nKind)
{
    switch (nKind) {
    case 1: case 2: case 3: case 6: return 4;
    case 4: return 8;
    default: return 0;
    }
}

// An id with no SScheduleData record, such as a web relay schedule, is passed over rather than
// treated as an error.
int CountChanged(const CJovDoc& doc, const std::vector<uint32_t>& ids)
{
    int nCount = 0;
    for (uint32_t dwID : ids)
        if (const SScheduleData* pSchedule = doc.GetScheduleData(dwID))
            if (pSchedule->bChanged)
                ++nCount;
    return nCount;
}

// Appends the enabled events of one schedule; returns how many.
int AddScheduleEvents(const CJovDoc& doc, uint32_t dwScheduleID, uint16_t wAddress, uint16_t wOwnerKind, bool bRelay,
                      std::vector<ScheduleListItem>& list)
{
    const SScheduleData* pSchedule = doc.GetScheduleData(dwScheduleID);
    // A missing, disabled or vacation schedule adds nothing, and the caller's running total gets
    // 0.
    if (!pSchedule || !pSchedule->bEnabled || pSchedule->nKind == SCHEDULE_KIND_VACATION)
        return 0;
    const int nEventsPerDay = EventsPerDay(pSchedule->nKind);
    // For a relay module each schedule carries its own address in nTarget, which replaces the
    // wAddress the caller passed (0 from BuildScheduleLists).
    if (bRelay)
        wAddress = static_cast<uint16_t>(pSchedule->nTarget);
    int nAdded = 0;
    for (const SScheduleItem& item : pSchedule->items) {
        // Only items whose bEnabled is exactly 1 are listed; any other value is skipped.
        if (item.bEnabled != 1)
            continue;
        ScheduleListItem entry;
        entry.dtTime = item.dtTime;
        entry.wAddress = wAddress;
        entry.wOwnerKind = wOwnerKind;
        entry.nEventsPerDay = nEventsPerDay;
        entry.nDays = item.nDays;
        entry.nFlags = item.nFlags;
        // Setpoints go from the stored Kelvin to whole degrees in the document's current scale,
        // e.g. 295.4 K under Celsius gives 22.
        entry.nCool = doc.GetScaledTemperature(item.fCool);
        entry.nHeat = doc.GetScaledTemperature(item.fHeat);
        list.push_back(entry);
        ++nAdded;
    }
    return nAdded;
}

} // namespace

// False both when the owner has no schedule list and when the list lacks the id.
bool CJovDoc::IsScheduleAttached(uint32_t dwOwnerID, uint32_t dwScheduleID) const
{
    const std::vector<uint32_t>* pList = ScheduleList(*this, dwOwnerID);
    return pList && std::find(pList->begin(), pList->end(), dwScheduleID) != pList->end();
}

bool CJovDoc::AttachSchedule(uint32_t dwOwnerID, uint32_t dwScheduleID)
{
    // A schedule already on the list is refused before the document or any mark is touched.
    if (IsScheduleAttached(dwOwnerID, dwScheduleID))
        return false;
    // Either a controller schedule or a web relay schedule may be attached, and either gets its
    // changed mark; an id that is neither is refused.
    SetModifiedFlag();
    if (SScheduleData* pSchedule = GetScheduleData(dwScheduleID))
        pSchedule->bChanged = 1;
    else if (SScheduleWebRelayData* pRelaySchedule = GetScheduleWebRelayData(dwScheduleID))
        pRelaySchedule->bChanged = 1;
    else
        return false;
    // ScheduleList knows no web relay owner, so only controllers, relay modules and thermostats
    // take schedules here.
    std::vector<uint32_t>* pList = ScheduleList(*this, dwOwnerID);
    if (!pList)
        return false;
    pList->push_back(dwScheduleID);
    return true;
}

bool CJovDoc::DetachSchedule(uint32_t dwOwnerID, uint32_t dwScheduleID)
{
    // The document is marked modified before the lookup, whatever the outcome.
    SetModifiedFlag();
    std::vector<uint32_t>* pList = ScheduleList(*this, dwOwnerID);
    if (!pList)
        TraceLog(4, u"CJovDoc::DetachSchedule()  unable to get schedule list for dwParentID = %#x", dwOwnerID);
    // When there is no list the default iterator is never compared, because the test below checks
    // pList first.
    auto it = pList ? std::find(pList->begin(), pList->end(), dwScheduleID) : std::vector<uint32_t>::iterator();
    if (!pList || it == pList->end()) {
        TraceLog(4, u"CJovDoc::DetachSchedule()  schedule %#x not found in list for dwParentID = %#x", dwScheduleID,
                 dwOwnerID);
        return false;
    }
    // Only the first match is removed; AttachSchedule refuses duplicates, so there is normally
    // just one.
    pList->erase(it);
    return true;
}

// The whole list is copied over ids; on failure ids keeps what it held.
bool CJovDoc::GetSchedules(uint32_t dwOwnerID, std::vector<uint32_t>& ids) const
{
    const std::vector<uint32_t>* pList = ScheduleList(*this, dwOwnerID);
    if (!pList)
        return false;
    ids = *pList;
    return true;
}

// Only kinds 1 to 3 count as multi-event here; kinds 4 and 6, although EventsPerDay gives them
// events, do not.
bool CJovDoc::ElementHasMultiEventSchedule(uint32_t dwOwnerID) const
{
    const std::vector<uint32_t>* pList = ScheduleList(*this, dwOwnerID);
    if (!pList) {
        TraceLog(4, u"%S()  unable to get schedules of parent dwID = %#x", "CJovDoc::ElementHasMultiEventSchedule",
                 dwOwnerID);
        return false;
    }
    for (uint32_t dwID : *pList)
        if (const SScheduleData* pSchedule = GetScheduleData(dwID))
            if (pSchedule->nKind >= 1 && pSchedule->nKind <= 3)
                return true;
    return false;
}

// Scans every element but checks only ET_SCHEDULE records, so a web relay schedule's changed mark
// is not seen here.
bool CJovDoc::HasChangedSchedules() const
{
    for (const auto& [dwID, pRecord] : m_elements)
        if (pRecord->GetType() == ET_SCHEDULE && static_cast<const SScheduleData&>(*pRecord).bChanged)
            return true;
    return false;
}

// A web relay schedule counts as unsent by its queue of pending events, not by its changed mark.
bool CJovDoc::HasUnsentSchedules() const
{
    if (HasChangedSchedules())
        return true;
    for (const auto& [dwID, pRecord] : m_elements)
        if (pRecord->GetType() == ET_SCHEDULE_WEB_RELAY &&
            !static_cast<const SScheduleWebRelayData&>(*pRecord).unsentEvents.empty())
            return true;
    return false;
}

// Adds to both counts rather than setting them, so callers zero them first; an id that is not a
// controller leaves them as they were. Thermostats are the ones GetControllerThermostats reports
// for it.
void CJovDoc::CountChangedSchedules(uint32_t dwControllerID, int& nControllerCount, int& nThermostatCount) const
{
    const SControllerData* pController = GetControllerData(dwControllerID);
    if (!pController)
        return;
    nControllerCount += CountChanged(*this, pController->arrScheduleIDs);
    std::vector<uint32_t> stats;
    GetControllerThermostats(dwControllerID, stats);
    for (uint32_t dwStatID : stats)
        if (const SThermostatData* pStat = GetThermostatData(dwStatID))
            nThermostatCount += CountChanged(*this, pStat->arrScheduleIDs);
}

// Also adds to nCount; an id that is not a relay module adds nothing.
void CJovDoc::CountChangedRelaySchedules(uint32_t dwRelayID, int& nCount) const
{
    if (const SControllerRelayData* pRelay = GetControllerRelayData(dwRelayID))
        nCount += CountChanged(*this, pRelay->arrScheduleIDs);
}

// Each target's own schedules lose their changed mark, and so do those of its thermostats when the
// target is a controller. Example: a controller with two thermostats clears three lists. Web relay
// schedules are not touched.
void CJovDoc::ClearScheduleChangedFlags(const std::vector<uint32_t>& targets)
{
    for (uint32_t dwTarget : targets) {
        std::vector<uint32_t> owners{dwTarget};
        if (GetControllerData(dwTarget)) {
            std::vector<uint32_t> stats;
            GetControllerThermostats(dwTarget, stats);
            owners.insert(owners.end(), stats.begin(), stats.end());
        }
        for (uint32_t dwOwner : owners)
            if (const std::vector<uint32_t>* pList = ScheduleList(*this, dwOwner))
                for (uint32_t dwScheduleID : *pList)
                    if (SScheduleData* pSchedule = GetScheduleData(dwScheduleID))
                        pSchedule->bChanged = 0;
    }
    // Runs once after the loop, even for an empty target list; the host's tree is redrawn only
    // when a host is attached.
    SetModifiedFlag();
    if (m_pHost)
        m_pHost->RedrawTree();
}

// Every count is reset first. The result sums the attached schedules of controllers, thermostats
// and relay modules. nRelaysDown and nOtherSchedules stay 0, and web relays are counted without
// their schedules.
int CJovDoc::GetScheduleCounts(int& nControllers, int& nControllersDown, int& nRelays, int& nWebRelays,
                               int& nRelaysDown, int& nControllerSchedules, int& nThermostatSchedules,
                               int& nRelaySchedules, int& nOtherSchedules) const
{
    nControllers = nControllersDown = nRelays = nWebRelays = nRelaysDown = 0;
    nControllerSchedules = nThermostatSchedules = nRelaySchedules = nOtherSchedules = 0;
    for (const auto& [dwID, pRecord] : m_elements) {
        switch (pRecord->GetType()) {
        case ET_CONTROLLER_KAZ:
        case ET_CONTROLLER_DAX: {
            const auto& controller = static_cast<const SControllerData&>(*pRecord);
            ++nControllers;
            // A controller is down unless its connection status is exactly the established one.
            if (controller.status.nConnectionStatus != IDS_CONN_ESTABLISHED)
                ++nControllersDown;
            nControllerSchedules += static_cast<int>(controller.arrScheduleIDs.size());
            break;
        }
        case ET_CONTROLLER_RELAY:
            ++nRelays;
            nRelaySchedules += static_cast<int>(static_cast<const SControllerRelayData&>(*pRecord).arrScheduleIDs.size());
            break;
        case ET_THERMOSTAT:
            nThermostatSchedules += static_cast<int>(static_cast<const SThermostatData&>(*pRecord).arrScheduleIDs.size());
            break;
        case ET_WEB_RELAY:
            ++nWebRelays;
            break;
        default:
            break;
        }
    }
    return nControllerSchedules + nThermostatSchedules + nRelaySchedules;
}

// First pass: choose the owners that get a list. Second pass: fill each chosen list from the owner
// and its thermostats. nTotal is the sum of listed events; nSecond is only reset.
void CJovDoc::BuildScheduleLists(ScheduleLists& lists, bool bChangedOnly, int& nTotal, int& nSecond) const
{
    nTotal = 0;
    nSecond = 0;
    std::vector<uint32_t> owners;
    GetElementsByType(ET_CONTROLLER_KAZ | ET_CONTROLLER_RELAY | ET_CONTROLLER_DAX | ET_WEB_RELAY, owners);
    for (uint32_t dwID : owners) {
        const uint32_t dwType = GetElementType(dwID);
        // Web relays come back from the type query but never get a list here.
        if (dwType == ET_WEB_RELAY)
            continue;
        // Controllers need an established target; relay modules are taken without one.
        if (dwType != ET_CONTROLLER_RELAY) {
            const STarget* pTarget = GetTarget(dwID);
            if (!pTarget || !pTarget->IsEstablished())
                continue;
        }
        // When only changed schedules are wanted, an owner is kept if it or any of its thermostats
        // has a changed schedule. Its enabled events are then all listed, changed or not.
        if (bChangedOnly) {
            int nOwn = 0;
            int nStats = 0;
            if (dwType == ET_CONTROLLER_RELAY)
                CountChangedRelaySchedules(dwID, nOwn);
            else
                CountChangedSchedules(dwID, nOwn, nStats);
            if (nOwn == 0 && nStats == 0)
                continue;
        }
        // operator[] creates the owner's empty list; an owner that ends with no events keeps the
        // empty entry.
        lists[dwID];
    }

    for (const auto& [dwID, pRecord] : m_elements) {
        switch (pRecord->GetType()) {
        case ET_CONTROLLER_KAZ:
        case ET_CONTROLLER_DAX: {
            auto it = lists.find(dwID);
            if (it == lists.end())
                break;
            for (uint32_t dwScheduleID : static_cast<const SControllerData&>(*pRecord).arrScheduleIDs)
                nTotal += AddScheduleEvents(*this, dwScheduleID, 0, 1, false, it->second);
            break;
        }
        case ET_CONTROLLER_RELAY: {
            auto it = lists.find(dwID);
            if (it == lists.end())
                break;
            for (uint32_t dwScheduleID : static_cast<const SControllerRelayData&>(*pRecord).arrScheduleIDs)
                nTotal += AddScheduleEvents(*this, dwScheduleID, 0, 2, true, it->second);
            break;
        }
        case ET_THERMOSTAT: {
            const auto& stat = static_cast<const SThermostatData&>(*pRecord);
            // A thermostat's events join its parent controller's list under the thermostat's own
            // address. It is skipped when the parent got no list or is not a controller.
            auto it = lists.find(stat.dwParentID);
            if (it == lists.end() || !GetControllerData(stat.dwParentID))
                break;
            for (uint32_t dwScheduleID : stat.arrScheduleIDs)
                nTotal += AddScheduleEvents(*this, dwScheduleID, static_cast<uint16_t>(stat.nAddress), 1, false,
                                            it->second);
            break;
        }
        default:
            break;
        }
    }
}

int CJovDoc::BuildVacationLists(VacationLists& lists) const
{
    // One reading of the clock serves every schedule, so all are judged against the same moment.
    const double dNow = plat::NowAsOleDate();
    int nCount = 0;
    for (const auto& [dwID, pRecord] : m_elements) {
        const uint32_t dwType = pRecord->GetType();
        // Only KAZ controllers and relay modules are scanned; DAX controllers and thermostats are
        // not.
        if (dwType != ET_CONTROLLER_KAZ && dwType != ET_CONTROLLER_RELAY)
            continue;
        const std::vector<uint32_t>& schedules = dwType == ET_CONTROLLER_KAZ
            ? static_cast<const SControllerKazData&>(*pRecord).arrScheduleIDs
            : static_cast<const SControllerRelayData&>(*pRecord).arrScheduleIDs;
        std::vector<ScheduleVacationItem> due;
        for (uint32_t dwScheduleID : schedules) {
            const SScheduleData* pSchedule = GetScheduleData(dwScheduleID);
            // A vacation schedule is looked at only when it is enabled and holds exactly two
            // items.
            if (!pSchedule || pSchedule->nKind != SCHEDULE_KIND_VACATION || !pSchedule->bEnabled
                || pSchedule->items.size() != 2)
                continue;
            for (const SScheduleItem& item : pSchedule->items) {
                // An event whose time was never set is not due.
                if (item.bEnabled != 1 || item.bFired != 0 || item.dtTime.GetStatus() != plat::COleDateTime::valid
                    || item.dtTime.m_dt > dNow)
                    continue;
                // Each entry is an enabled, not yet fired event whose valid time is at or before
                // now.
                ScheduleVacationItem entry;
                entry.dwScheduleID = dwScheduleID;
                entry.dtTime = item.dtTime;
                entry.nEvent = item.nEvent;
                entry.nFlags = item.nFlags;
                entry.nHeat = GetScaledTemperature(item.fHeat);
                entry.nCool = GetScaledTemperature(item.fCool);
                due.push_back(entry);
            }
        }
        // Owners with nothing due get no entry, and an owner's earlier entry is replaced. The
        // result is the number of due items over all owners.
        if (!due.empty()) {
            nCount += static_cast<int>(due.size());
            lists[dwID] = std::move(due);
        }
    }
    return nCount;
}

// A DAX allows 32 thermostats. A KAZ allows 32 for model 2 or 32, 16 for model 16 and 0 for any
// other model. An id that is neither is logged and gives 0.
int CJovDoc::GetControllerMaxStatCount(uint32_t dwControllerID) const
{
    if (GetControllerDaxData(dwControllerID))
        return 32;
    if (const SControllerKazData* pKaz = GetControllerKazData(dwControllerID)) {
        switch (pKaz->nModel) {
        case 2: case 32: return 32;
        case 16: return 16;
        default: return 0;
        }
    }
    TraceLog(4, u"CJovDoc::GetControllerMaxStatCount()  unable to get ControllerKAZ object for dwID = %#x",
             dwControllerID);
    return 0;
}

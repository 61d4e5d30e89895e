// The interactive creations of the element factory: a wizard or dialog
// collects the data, then the records go in through the add functions.
#include "model/CElementFactory.h"

#include "model/CElementDialogs.h"
#include "model/ConnectionKinds.h"
#include "model/CJovDoc.h"
#include "model/CJovDocHost.h"
#include "model/Elements.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/TraceLog.h"

namespace {

// The document's host, or a function-local default host when there is no document or it has none,
// so callers can always call through the result; every such call then reaches that one shared
// default object.
CJovDocHost& Host()
{
    static CJovDocHost none;
    CJovDoc* pDoc = CJovDoc::GetDoc();
    return pDoc && pDoc->GetHost() ? *pDoc->GetHost() : none;
}

// A blank page record for a thermostat: a fresh document id and the given parent, with nothing
// else set.
template <class T>
std::unique_ptr<T> NewPage(CJovDoc& doc, uint32_t dwParentID)
{
    auto pPage = std::make_unique<T>(doc.NewElementID());
    pPage->dwParentID = dwParentID;
    return pPage;
}

// The wizard's controller record under a new id; that id once the document
// took it, else 0.
template <class T>
uint32_t AddWizardController(CJovDoc& doc, T& record, bool (*pfnAdd)(const T&), const char* pszKind)
{
    // The function pointer lets this one body serve both controller record types. The id is taken
    // only here, after the wizard finished, so a cancelled wizard uses no id.
    record.dwID = doc.NewElementID();
    if (pfnAdd(record)) {
        TraceLog(2, u"%S()  adding new %S element for dwID = %#x", "CElementFactory::SetupNewController", pszKind,
                 record.dwID);
        Host().ShowInTree(record.dwID);
        return record.dwID;
    }
    TraceLog(4, u"%S()  unable to add new %S element at dwID = %#x", "CElementFactory::SetupNewController", pszKind,
             record.dwID);
    return 0;
}

} // namespace

uint32_t CElementFactory::SetupNewLocation()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return 0;
    QString strName;
    QString strImagePath;
    if (GetDialogs().RunNewLocationDlg(strName, strImagePath) != CElementDialogs::IDOK)
        return 0;
    // The name is checked after the dialog and before an id is taken, without regard to case: with
    // a location "Office" present, "office" is refused with a message and 0 is returned.
    std::vector<uint32_t> locations;
    pDoc->GetElementsByType(ET_LOCATION, locations);
    for (uint32_t dwID : locations) {
        if (pDoc->GetElementName(dwID).compare(strName, Qt::CaseInsensitive) == 0) {
            plat::AfxMessageBox(QStringLiteral("Location name is already used."));
            return 0;
        }
    }
    auto pLocation = std::make_unique<Elements::SLocationData>(pDoc->NewElementID());
    // The id is kept before the record is moved into AddLocation, because pLocation is empty
    // afterwards.
    const uint32_t dwID = pLocation->dwID;
    pLocation->strName = strName;
    pLocation->strImagePath = strImagePath;
    return AddLocation(std::move(pLocation)) ? dwID : 0;
}

uint32_t CElementFactory::SetupNewPovYil(uint32_t dwLocationID)
{
    Elements::SPovYilData povyil;
    if (GetDialogs().RunNewPovYilDlg(povyil) != CElementDialogs::IDOK)
        return 0;
    return CreatePovYil(povyil, dwLocationID);
}

uint32_t CElementFactory::CreatePovYil(const Elements::SPovYilData& record, uint32_t dwLocationID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return 0;
    // The caller's record is copied, so its own id stays as it was; only the copy gets the new id
    // and the location as parent.
    auto pPovYil = std::make_unique<Elements::SPovYilData>(record);
    pPovYil->dwID = pDoc->NewElementID();
    pPovYil->dwParentID = dwLocationID;
    const uint32_t dwID = pPovYil->dwID;
    if (!AddPovYil(std::move(pPovYil)))
        return 0;
    // Sorting and the nine pages follow only once the thermostat itself was accepted. Each page's
    // own add result is not checked, so the thermostat's id is returned even if a page was
    // refused.
    Host().SortPovYilTable();
    AddPovYilSchedule(NewPage<Elements::SPovYilScheduleData>(*pDoc, dwID));
    AddPovYilWeather(NewPage<Elements::SPovYilWeatherData>(*pDoc, dwID));
    AddPovYilConfigBasic(NewPage<Elements::SPovYilConfigBasicData>(*pDoc, dwID));
    AddPovYilDipSwitches(NewPage<Elements::SPovYilDipSwitchesData>(*pDoc, dwID));
    AddPovYilAlerts(NewPage<Elements::SPovYilAlertsData>(*pDoc, dwID));
    AddPovYilAlertDelays(NewPage<Elements::SPovYilAlertDelaysData>(*pDoc, dwID));
    AddPovYilEmail(NewPage<Elements::SPovYilEmailData>(*pDoc, dwID));
    AddPovYilNetwork(NewPage<Elements::SPovYilNetworkData>(*pDoc, dwID));
    AddPovYilDateTime(NewPage<Elements::SPovYilDateTimeData>(*pDoc, dwID));
    return dwID;
}

uint32_t CElementFactory::SetupNewRelay(uint32_t dwLocationID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return 0;
    Elements::SWebRelayData relay;
    if (GetDialogs().RunWebRelayWizard(relay) != CElementDialogs::ID_WIZFINISH)
        return 0;
    relay.dwID = pDoc->NewElementID();
    relay.dwParentID = dwLocationID;
    if (AddWebRelay(relay)) {
        TraceLog(2, u"%S()  adding new WebRelay element for dwID = %#x", "CElementFactory::SetupNewRelay", relay.dwID);
        // Each new web relay gets a default schedule named "Schedule" under it, marked changed. It
        // is added before the relay is shown in the tree.
        Elements::SScheduleWebRelayData schedule(pDoc->NewElementID());
        schedule.strName = QStringLiteral("Schedule");
        schedule.dwParentID = relay.dwID;
        schedule.bChanged = 1;
        AddScheduleWebRelay(schedule, relay.dwID);
        Host().ShowInTree(relay.dwID);
    } else {
        TraceLog(4, u"%S()  unable to add new WebRelay element for dwID = %#x", "CElementFactory::SetupNewRelay",
                 relay.dwID);
    }
    return relay.dwID;
}

uint32_t CElementFactory::SetupNewController(uint32_t dwLineOwnerID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return 0;
    SCtrlWizardData wizard;
    // A nonzero line owner presets the wizard as secondary on that owner's line, with no
    // connection kind and model 2; the wizard may still change these values.
    if (dwLineOwnerID != 0) {
        wizard.kaz.dwLineOwnerID = dwLineOwnerID;
        wizard.kaz.wConnectionKind = CONN_KIND_NONE;
        wizard.kaz.nModel = 2;
        wizard.bSecondary = true;
    }
    if (GetDialogs().RunCtrlWizard(wizard) != CElementDialogs::ID_WIZFINISH)
        return 0;
    // Type 1 goes through the KAZ record and type 16 through the DAX record; any other type the
    // wizard returns yields 0 and adds nothing.
    if (wizard.nControllerType == 1)
        return AddWizardController(*pDoc, wizard.kaz, &CElementFactory::AddControllerKaz, "KAZ");
    if (wizard.nControllerType == 16)
        return AddWizardController(*pDoc, wizard.dax, &CElementFactory::AddControllerDax, "DAX");
    return 0;
}

uint32_t CElementFactory::SetupNewThermostat(uint32_t dwControllerID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return 0;
    SStatWizardData wizard;
    // The wizard gets the controller's thermostat limit and the addresses its thermostats already
    // use.
    wizard.nMaxStatCount = pDoc->GetControllerMaxStatCount(dwControllerID);
    std::vector<uint32_t> stats;
    pDoc->GetControllerThermostats(dwControllerID, stats);
    for (uint32_t dwStatID : stats)
        if (const Elements::SThermostatData* pStat = pDoc->GetThermostatData(dwStatID))
            wizard.arrUsedAddresses.push_back(static_cast<uint16_t>(pStat->nAddress));
    if (GetDialogs().RunStatWizard(wizard) != CElementDialogs::ID_WIZFINISH)
        return 0;
    // A single address keeps the wizard's name and is shown in the tree. A range appends a
    // two-digit number to each name and shows none of them: first 3, last 5 and name "Stat" give
    // "Stat 03", "Stat 04" and "Stat 05". When last is below first, the loop adds nothing.
    const bool bRange = wizard.nLastAddress != wizard.nFirstAddress;
    for (int nAddress = wizard.nFirstAddress; nAddress <= wizard.nLastAddress; ++nAddress) {
        Elements::SThermostatData stat(wizard.stat);
        stat.dwParentID = dwControllerID;
        stat.nAddress = nAddress;
        if (bRange)
            stat.strName += plat::Format(u" %02d", nAddress);
        // Each thermostat takes its own id. A refused address is traced, and the loop goes on with
        // the next one.
        stat.dwID = pDoc->NewElementID();
        if (AddThermostat(stat)) {
            TraceLog(2, u"%S()  adding new Thermostat element for dwID = %#x", "CElementFactory::SetupNewThermostat",
                     stat.dwID);
            if (!bRange)
                Host().ShowInTree(stat.dwID);
        } else {
            TraceLog(4, u"%S()  unable to add new Thermostat element for dwID = %#x",
                     "CElementFactory::SetupNewThermostat", stat.dwID);
        }
    }
    return 0;
}

uint32_t CElementFactory::SetupNewSchedule(uint32_t dwOwnerID, bool bVacation)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return 0;
    if (!pDoc->ElementExists(dwOwnerID)) {
        TraceLog(4, u"%S()  unable to get parent dwID = %#x", "CElementFactory::SetupNewSchedule", dwOwnerID);
        return 0;
    }
    const QString strOwner = pDoc->GetElementName(dwOwnerID);
    const uint32_t dwOwnerType = pDoc->GetElementType(dwOwnerID);
    CElementDialogs& dialogs = GetDialogs();

    // There are three paths by owner. A controller relay runs the relay wizard, an owner whose
    // root is a DAX controller gets a fixed record with no dialog, and any other owner runs a
    // schedule dialog.
    if (dwOwnerType == ET_CONTROLLER_RELAY) {
        Elements::SScheduleData schedule;
        if (dialogs.RunScheduleWizardRelay(plat::Format(u"You are adding a new schedule to \"%s\"", strOwner), dwOwnerID,
                                           schedule) != CElementDialogs::ID_WIZFINISH)
            return 0;
        schedule.dwID = pDoc->NewElementID();
        schedule.bEnabled = 1;
        if (AddSchedule(schedule, dwOwnerID)) {
            TraceLog(2, u"%S()  adding new Relay Schedule element for dwID = %#x", "CElementFactory::SetupNewSchedule",
                     schedule.dwID);
            Host().ShowInTree(schedule.dwID);
        } else {
            TraceLog(4, u"%S()  unable to add new Relay Schedule element for dwID = %#x",
                     "CElementFactory::SetupNewSchedule", schedule.dwID);
        }
        return schedule.dwID;
    }

    if (pDoc->GetElementType(pDoc->GetRootID(dwOwnerID)) == ET_CONTROLLER_DAX) {
        // The DAX path asks the user nothing: the schedule is named "Schedule", enabled, marked
        // changed and given kind 2.
        Elements::SScheduleData schedule(pDoc->NewElementID());
        schedule.strName = QStringLiteral("Schedule");
        schedule.bEnabled = 1;
        schedule.bChanged = 1;
        schedule.nKind = 2;
        AddSchedule(schedule, dwOwnerID);
        return schedule.dwID;
    }

    const bool bHasMultiEvent = pDoc->ElementHasMultiEventSchedule(dwOwnerID);
    Elements::SScheduleData schedule;
    int nResult;
    // Vacation takes precedence over multi-event. Both open the name-only dialog and set kind 5 or
    // 4 before the result is checked. The full dialog leaves the kind to what it writes, and its
    // flag is true for any owner other than a thermostat.
    if (bVacation) {
        nResult = dialogs.RunScheduleWizardNameOnlyDlg(
            plat::Format(u"You are adding a new vacation schedule to \"%s\"", strOwner), schedule);
        schedule.nKind = 5;
    } else if (bHasMultiEvent) {
        nResult = dialogs.RunScheduleWizardNameOnlyDlg(plat::Format(u"You are adding a new schedule to \"%s\"", strOwner),
                                                       schedule);
        schedule.nKind = 4;
    } else {
        nResult = dialogs.RunScheduleWizardDlg(plat::Format(u"You are adding a new schedule to \"%s\"", strOwner),
                                               dwOwnerType != ET_THERMOSTAT, schedule);
    }
    if (nResult != CElementDialogs::IDOK)
        return 0;
    schedule.dwID = pDoc->NewElementID();
    // Schedules from these dialogs start disabled but marked changed, whereas the relay path
    // enables them.
    schedule.bEnabled = 0;
    schedule.bChanged = 1;
    if (!AddSchedule(schedule, dwOwnerID)) {
        TraceLog(4, u"%S()  unable to add new Schedule element for dwID = %#x", "CElementFactory::SetupNewSchedule",
                 schedule.dwID);
        return 0;
    }
    TraceLog(2, u"%S()  adding new Schedule element for dwID = %#x", "CElementFactory::SetupNewSchedule", schedule.dwID);
    Host().ShowInTree(schedule.dwID);
    return schedule.dwID;
}

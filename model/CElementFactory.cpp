/*
 * Creates and removes the document's elements and keeps the host's tree, tables and device
 * connections in step with them. Each Add stores the record in the document first. Only when that
 * succeeds does it insert the tree item, the table row and, for devices, the connection, so a
 * refused record leaves the views untouched. Removals undo the same steps and take children out
 * before their parent. The document, its host and the dialogs are looked up on every call; a
 * neutral host and cancelling dialogs stand in when none is installed, and with no document the
 * calls do nothing or answer false.
 */
#include "model/CElementFactory.h"

#include <arpa/inet.h>

#include "model/CElementDialogs.h"
#include "model/ConnectionKinds.h"
#include "model/CJovDoc.h"
#include "model/CJovDocHost.h"
#include "model/Elements.h"
#include "platform/MessageBox.h"
#include "platform/CJovSettings.h"
#include "platform/TraceLog.h"
#include "res/StringIds.h"

namespace {

// Set by SetDialogs and not owned here. While it is null, GetDialogs hands out the cancelling
// default.
CElementDialogs* g_pDialogs = nullptr;

CJovDoc* Doc()
{
    // Looked up on each call, so the factory always works on whichever document is current at that
    // moment.
    return CJovDoc::GetDoc();
}

// The document's host; a neutral one stands in while there is none.
CJovDocHost& Host()
{
    // Built once, so callers always get a reference and never test for null.
    static CJovDocHost none;
    CJovDoc* pDoc = Doc();
    return pDoc && pDoc->GetHost() ? *pDoc->GetHost() : none;
}

QString Dotted(const sockaddr_in& addr)
{
    // Only the address is formatted; callers pass the port separately.
    return QString::fromLatin1(inet_ntoa(addr.sin_addr));
}

// A controller goes from its table, its tree and the targets; its thread
// goes first when it has one of its own.
void RemoveController(CJovDoc& doc, uint32_t dwID, bool bOwnThread)
{
    CJovDocHost& host = Host();
    // Only a controller with its own thread frees one. A secondary controller shares its line
    // owner's thread, which must stay.
    if (bOwnThread)
        host.FreeController(dwID);
    host.RemoveTableRow(CJovDocHost::Table::Controller, dwID);
    host.DeleteTreeItem(dwID, 0);
    // Controllers leave the document through RemoveTarget, as IP thermostats do in RemovePovYil.
    doc.RemoveTarget(dwID);
}

// An element with a table row and no children of its own.
void RemoveTableLeaf(CJovDocHost::Table table, uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc)
        return;
    CJovDocHost& host = Host();
    host.RemoveTableRow(table, dwID);
    host.DeleteTreeItem(dwID, 0);
    pDoc->RemoveElement(dwID);
}

bool RefusedOffline(const char* pszFunction, uint32_t dwID)
{
    // With offline work on, every Build...Connection returns false before any connection is tried,
    // and the refusal is logged with the caller's name.
    if (!g_bWorkOffline)
        return false;
    TraceLog(1, u"%S()  will not create connection for element %#x because working offline", pszFunction, dwID);
    return true;
}

// Hands a heap record to the document and puts its item under its parent.
template <class T>
bool AddWithTreeItem(std::unique_ptr<T> pRecord)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc || !pRecord)
        return false;
    // The ids are read before the move, since pRecord is empty once AddElement has taken it.
    const uint32_t dwID = pRecord->dwID;
    const uint32_t dwParentID = pRecord->dwParentID;
    if (!pDoc->AddElement(std::move(pRecord)))
        return false;
    Host().InsertTreeItem(dwID, dwParentID);
    return true;
}

} // namespace

void CElementFactory::SetDialogs(CElementDialogs* pDialogs)
{
    g_pDialogs = pDialogs;
}

CElementDialogs& CElementFactory::GetDialogs()
{
    static CElementDialogs cancelling;
    return g_pDialogs ? *g_pDialogs : cancelling;
}

// ---------------------------------------------------------------- adding

bool CElementFactory::AddLocation(std::unique_ptr<Elements::SLocationData> pRecord)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc || !pRecord)
        return false;
    const uint32_t dwID = pRecord->dwID;
    if (!pDoc->AddElement(std::move(pRecord)))
        return false;
    CJovDocHost& host = Host();
    // A location is a root item (parent 0) and is selected and expanded at once.
    host.InsertTreeItem(dwID, 0);
    host.SelectItemByID(dwID);
    host.ExpandItemByID(dwID);
    return true;
}

bool CElementFactory::AddPovYil(std::unique_ptr<Elements::SPovYilData> pRecord)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc || !pRecord)
        return false;
    const uint32_t dwID = pRecord->dwID;
    const uint32_t dwParentID = pRecord->dwParentID;
    if (!pDoc->AddElement(std::move(pRecord)))
        return false;
    CJovDocHost& host = Host();
    host.InsertTreeItem(dwID, dwParentID);
    host.AddTableRow(CJovDocHost::Table::PovYil, dwID);
    // The connection is built from the stored record, fetched again by id because pRecord was
    // moved into the document.
    if (const Elements::SPovYilData* pStored = pDoc->GetPovYilData(dwID))
        BuildPovYilConnection(*pStored);
    return true;
}

bool CElementFactory::AddCustomUrl(std::unique_ptr<Elements::SCustomUrlData> pRecord)
{
    return AddWithTreeItem(std::move(pRecord));
}

bool CElementFactory::AddPovYilSchedule(std::unique_ptr<Elements::SPovYilScheduleData> pRecord)
{
    return AddWithTreeItem(std::move(pRecord));
}

bool CElementFactory::AddPovYilVacation(std::unique_ptr<Elements::SPovYilVacationData> pRecord)
{
    return AddWithTreeItem(std::move(pRecord));
}

bool CElementFactory::AddPovYilEvent(std::unique_ptr<Elements::SPovYilEventData> pRecord)
{
    return AddWithTreeItem(std::move(pRecord));
}

bool CElementFactory::AddPovYilWeather(std::unique_ptr<Elements::SPovYilWeatherData> pRecord)
{
    return AddWithTreeItem(std::move(pRecord));
}

bool CElementFactory::AddPovYilConfigBasic(std::unique_ptr<Elements::SPovYilConfigBasicData> pRecord)
{
    return AddWithTreeItem(std::move(pRecord));
}

bool CElementFactory::AddPovYilDipSwitches(std::unique_ptr<Elements::SPovYilDipSwitchesData> pRecord)
{
    return AddWithTreeItem(std::move(pRecord));
}

bool CElementFactory::AddPovYilAlerts(std::unique_ptr<Elements::SPovYilAlertsData> pRecord)
{
    return AddWithTreeItem(std::move(pRecord));
}

bool CElementFactory::AddPovYilAlertDelays(std::unique_ptr<Elements::SPovYilAlertDelaysData> pRecord)
{
    return AddWithTreeItem(std::move(pRecord));
}

bool CElementFactory::AddPovYilEmail(std::unique_ptr<Elements::SPovYilEmailData> pRecord)
{
    return AddWithTreeItem(std::move(pRecord));
}

bool CElementFactory::AddPovYilNetwork(std::unique_ptr<Elements::SPovYilNetworkData> pRecord)
{
    return AddWithTreeItem(std::move(pRecord));
}

bool CElementFactory::AddPovYilDateTime(std::unique_ptr<Elements::SPovYilDateTimeData> pRecord)
{
    return AddWithTreeItem(std::move(pRecord));
}

bool CElementFactory::AddPovYilRemote(std::unique_ptr<Elements::SPovYilRemoteData> pRecord, bool bWithoutTree)
{
    if (!bWithoutTree)
        return AddWithTreeItem(std::move(pRecord));
    CJovDoc* pDoc = Doc();
    // Without a tree item the record is only stored. The short-circuit keeps AddElement from
    // running without a document or a record.
    return pDoc && pRecord && pDoc->AddElement(std::move(pRecord));
}

bool CElementFactory::AddPovYilRelay(std::unique_ptr<Elements::SPovYilRelayData> pRecord)
{
    return AddWithTreeItem(std::move(pRecord));
}

bool CElementFactory::AddWebRelay(const Elements::SWebRelayData& record)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc || !pDoc->AddWebRelay(record))
        return false;
    CJovDocHost& host = Host();
    host.InsertTreeItem(record.dwID, record.dwParentID);
    host.AddTableRow(CJovDocHost::Table::Relay, record.dwID);
    // As for the thermostat, the connection is built from the record the document stored, fetched
    // back by id.
    if (const Elements::SWebRelayData* pStored = pDoc->GetWebRelayData(record.dwID))
        BuildWebRelayConnection(*pStored);
    return true;
}

bool CElementFactory::AddScheduleWebRelay(const Elements::SScheduleWebRelayData& record, uint32_t dwWebRelayID)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc || !pDoc->AddScheduleWebRelay(record))
        return false;
    CJovDocHost& host = Host();
    // The tree parent comes from dwWebRelayID, and the new schedule is selected.
    host.InsertTreeItem(record.dwID, dwWebRelayID);
    host.SelectItemByID(record.dwID);
    return true;
}

bool CElementFactory::AddControllerDax(const Elements::SControllerDaxData& record)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc || !pDoc->AddControllerDax(record))
        return false;
    CJovDocHost& host = Host();
    // DAX controllers always sit at the tree root.
    host.InsertTreeItem(record.dwID, 0);
    host.SelectItemByID(record.dwID);
    host.AddTableRow(CJovDocHost::Table::Controller, record.dwID);
    if (const Elements::SControllerDaxData* pStored = pDoc->GetControllerDaxData(record.dwID))
        BuildControllerConnection(*pStored);
    return true;
}

bool CElementFactory::AddControllerKaz(const Elements::SControllerKazData& record)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc || !pDoc->AddControllerKaz(record))
        return false;
    CJovDocHost& host = Host();
    // A KAZ controller sits under its line owner, or at the root when dwLineOwnerID is 0.
    host.InsertTreeItem(record.dwID, record.dwLineOwnerID);
    host.SelectItemByID(record.dwID);
    host.AddTableRow(CJovDocHost::Table::Controller, record.dwID);
    // A controller at any network address but 1 is sent verbose mode and the document's
    // temperature scale right away. Address 1 is the one that gets a connection of its own in
    // BuildControllerConnection.
    if (record.wNetworkAddress != 1) {
        host.SendVerboseMode(record.dwID);
        host.SendTemperatureScale(record.dwID, pDoc->GetTemperatureScale());
    }
    if (const Elements::SControllerKazData* pStored = pDoc->GetControllerKazData(record.dwID))
        BuildControllerConnection(*pStored);
    return true;
}

bool CElementFactory::AddThermostat(const Elements::SThermostatData& record)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc || !pDoc->AddThermostat(record))
        return false;
    CJovDocHost& host = Host();
    host.InsertTreeItem(record.dwID, record.dwParentID);
    host.SelectItemByID(record.dwID);
    // With filtering on highlight, a thermostat outside the selected root gets no table row;
    // otherwise it always gets one.
    if (!(g_bFilterStatsOnHighlight && !host.IsSameRootAsSelection(record.dwID)))
        host.AddTableRow(CJovDocHost::Table::Thermostat, record.dwID);
    return true;
}

bool CElementFactory::AddSchedule(const Elements::SScheduleData& record, uint32_t dwOwnerID)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc || !pDoc->AddSchedule(record))
        return false;
    // The schedule is stored even when the owner refuses it; only the tree
    // item is left out then.
    if (dwOwnerID != 0 && !pDoc->AttachSchedule(dwOwnerID, record.dwID))
        return true;
    CJovDocHost& host = Host();
    host.InsertTreeItem(record.dwID, dwOwnerID);
    host.SelectItemByID(record.dwID);
    return true;
}

// ---------------------------------------------------------------- removing

void CElementFactory::RemoveControllerKaz(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc)
        return;
    // A secondary controller rides on its line owner's thread.
    const Elements::SControllerKazData* pKaz = pDoc->GetControllerKazData(dwID);
    // It has its own thread only with no line owner and a non-zero connection kind. A missing
    // record counts as no thread, yet its row, tree item and target are still removed.
    RemoveController(*pDoc, dwID, pKaz && pKaz->dwLineOwnerID == 0 && pKaz->wConnectionKind != 0);
}

void CElementFactory::RemoveControllerDax(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc)
        return;
    const Elements::SControllerDaxData* pDax = pDoc->GetControllerDaxData(dwID);
    // A DAX controller frees a thread only when its connection kind is non-zero.
    RemoveController(*pDoc, dwID, pDax && pDax->wConnectionKind != 0);
}

void CElementFactory::RemoveControllerRelay(uint32_t dwID)
{
    RemoveTableLeaf(CJovDocHost::Table::Relay, dwID);
}

void CElementFactory::RemoveThermostat(uint32_t dwID)
{
    RemoveTableLeaf(CJovDocHost::Table::Thermostat, dwID);
}

void CElementFactory::RemoveWebRelay(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc)
        return;
    CJovDocHost& host = Host();
    // The relay's connection is freed whatever its kind, before its row and tree item go.
    host.FreeController(dwID);
    host.RemoveTableRow(CJovDocHost::Table::Relay, dwID);
    host.DeleteTreeItem(dwID, 0);
    // Its schedule goes with it: an orphan would never be written or shown.
    std::vector<uint32_t> schedules;
    pDoc->GetChildren(dwID, ET_SCHEDULE_WEB_RELAY, schedules);
    for (uint32_t dwScheduleID : schedules)
        pDoc->RemoveElement(dwScheduleID);
    pDoc->RemoveElement(dwID);
}

void CElementFactory::RemovePovYil(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc)
        return;
    std::vector<uint32_t> children;
    pDoc->GetChildren(dwID, 0xFFFFFFFF, children);
    // Every child record collected is removed before the thermostat's connection, row and tree
    // item go.
    for (uint32_t dwChildID : children)
        pDoc->RemoveElement(dwChildID);
    CJovDocHost& host = Host();
    host.FreeController(dwID);
    host.RemoveTableRow(CJovDocHost::Table::PovYil, dwID);
    host.DeleteTreeItem(dwID, 0);
    pDoc->RemoveTarget(dwID);
}

void CElementFactory::RemoveLocation(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc)
        return;
    std::vector<uint32_t> ids;
    pDoc->GetChildren(dwID, ET_POVYIL, ids);
    // IP thermostats and web relays go through their own removals, so each loses its connection,
    // table row and children too.
    for (uint32_t dwChildID : ids)
        RemovePovYil(dwChildID);
    // Web relays and custom web pages go as well, so none keeps a connection
    // or a table row under a location that no longer exists.
    pDoc->GetChildren(dwID, ET_WEB_RELAY, ids);
    for (uint32_t dwChildID : ids)
        RemoveWebRelay(dwChildID);
    pDoc->GetChildren(dwID, ET_CUSTOM_URL, ids);
    for (uint32_t dwChildID : ids)
        RemoveElement(dwChildID);
    // The location itself has only a tree item and a record, with no table row or connection.
    Host().DeleteTreeItem(dwID, 0);
    pDoc->RemoveElement(dwID);
}

void CElementFactory::RemoveSchedule(uint32_t dwScheduleID, uint32_t dwOwnerID)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc)
        return;
    // The tree item is deleted under the given owner for both kinds of schedule.
    Host().DeleteTreeItem(dwScheduleID, dwOwnerID);
    // A web relay's schedule belongs to that relay alone: removing it removes
    // the record, or the next save would write it again.
    if (pDoc->GetElementType(dwScheduleID) == ET_SCHEDULE_WEB_RELAY) {
        pDoc->RemoveElement(dwScheduleID);
        return;
    }
    // Any other schedule is only detached from this owner; its record stays in the document.
    pDoc->DetachSchedule(dwOwnerID, dwScheduleID);
}

void CElementFactory::RemoveElement(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc)
        return;
    Host().DeleteTreeItem(dwID, 0);
    pDoc->RemoveElement(dwID);
}

// ---------------------------------------------------------------- connections

bool CElementFactory::BuildConnection(uint32_t dwID, uint16_t wKind, const QString& strTarget, int nNumber)
{
    // Every connection is built with mode 1. nNumber is the port or COM port number, or 0 when the
    // kind needs neither.
    return Host().BuildNewController(dwID, 1, wKind, strTarget, nNumber);
}

bool CElementFactory::BuildPovYilConnection(const Elements::SPovYilData& record)
{
    if (RefusedOffline("CElementFactory::BuildPovYilConnection", record.dwID))
        return false;
    // The port is passed as it sits in sin_port, with no byte-order conversion.
    return BuildConnection(record.dwID, CONN_KIND_RAW_TCP, Dotted(record.addr), record.addr.sin_port);
}

bool CElementFactory::BuildWebRelayConnection(const Elements::SWebRelayData& record)
{
    if (RefusedOffline("CElementFactory::BuildWebRelayConnection", record.dwID))
        return false;
    // Only an HTTP relay gets an address and port; any other kind gets an empty target and 0.
    if (record.wConnectionKind == CONN_KIND_HTTP)
        return BuildConnection(record.dwID, record.wConnectionKind, Dotted(record.addr), record.addr.sin_port);
    return BuildConnection(record.dwID, record.wConnectionKind, QString(), 0);
}

bool CElementFactory::BuildControllerConnection(const Elements::SControllerDaxData& record)
{
    if (RefusedOffline("CElementFactory::BuildControllerConnection", record.dwID))
        return false;
    // Serial takes the COM port with no target, raw TCP the dotted address and port, and any other
    // kind neither.
    switch (record.wConnectionKind) {
    case CONN_KIND_SERIAL:
        return BuildConnection(record.dwID, record.wConnectionKind, QString(), record.nComPort);
    case CONN_KIND_RAW_TCP:
        return BuildConnection(record.dwID, record.wConnectionKind, Dotted(record.addr), record.addr.sin_port);
    default:
        return BuildConnection(record.dwID, record.wConnectionKind, QString(), 0);
    }
}

bool CElementFactory::BuildControllerConnection(const Elements::SControllerKazData& record)
{
    if (RefusedOffline("CElementFactory::BuildControllerConnection", record.dwID))
        return false;
    // Only a controller at network address 1 gets a connection of its own, chosen by kind. A modem
    // dials the string from BuildDialString on its COM port.
    if (record.wNetworkAddress == 1) {
        switch (record.wConnectionKind) {
        case CONN_KIND_SERIAL:
            return BuildConnection(record.dwID, record.wConnectionKind, QString(), record.nComPort);
        case CONN_KIND_MODEM:
            return BuildConnection(record.dwID, record.wConnectionKind, BuildDialString(record), record.nComPort);
        case CONN_KIND_TELNET:
            return BuildConnection(record.dwID, record.wConnectionKind, Dotted(record.addr), record.addr.sin_port);
        default:
            return BuildConnection(record.dwID, record.wConnectionKind, QString(), 0);
        }
    }
    // Otherwise a controller with a line owner succeeds without building anything; the host only
    // shows the IDS_CONN_RS485 status.
    if (record.dwLineOwnerID != 0) {
        // Reached through its line owner's thread: no thread of its own.
        Host().SetConnectionStatus(record.dwID, IDS_CONN_RS485);
        return true;
    }
    // With neither address 1 nor a line owner, nothing is built and the failure is logged.
    TraceLog(3, u"%S()  element %#x has no connection type or parent address", "CElementFactory::BuildControllerConnection",
             record.dwID);
    return false;
}

void CElementFactory::DestroyConnection(uint32_t dwID)
{
    TraceLog(2, u"%S()  destroying connection for dwID = %#x", "CElementFactory::DestroyConnection", dwID);
    Host().FreeController(dwID);
}

QString CElementFactory::BuildDialString(const Elements::SControllerKazData& record)
{
    const Elements::SModemData& modem = record.modem;
    // A volume below 1 gives M0; otherwise M1L plus the volume follows, then DT for tone or DP for
    // pulse. Volume 2, tone dialling, outside line "9" and number "123" give "M1L2DT9123".
    QString strDial = modem.nSpeakerVolume < 1 ? QStringLiteral("M0")
                                                : QStringLiteral("M1L%1").arg(static_cast<unsigned>(modem.nSpeakerVolume));
    strDial += modem.bToneDialling ? QStringLiteral("DT") : QStringLiteral("DP");
    // The optional parts follow in a fixed order: the call-waiting code, the outside-line prefix,
    // the number, then the scanner text.
    if (modem.bCallWaiting)
        strDial += modem.strCallWaitingCode;
    if (modem.bOutsideLine)
        strDial += modem.strOutsideLinePrefix;
    strDial += modem.strPhone;
    if (modem.bAppendScanner)
        strDial += modem.strScanner;
    return strDial;
}

/*
 * Runs one pass over the vacation schedules on each timer tick. The document groups the due
 * vacation events by the controller they belong to, each group is checked, and its events go out
 * as commands through the host. Replies are matched by sequence number and undo the fired mark of
 * an event a controller did not take. The timer stays off for the whole pass, since a pass can
 * wait in prompts of up to a minute each, and EndCheck turns it back on. Three things are kept
 * across ticks: the disable-all answer, the targets waiting for their one automatic retry, and the
 * sends still awaiting replies.
 */
#include "comm/CVacationManager.h"

#include "comm/KazRecords.h"
#include "comm/SCommandRequest.h"
#include "model/ElementTypes.h"
#include "model/SScheduleData.h"
#include "model/TimeTexts.h"
#include "platform/DialogIds.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"
#include "platform/CJovSettings.h"
#include "platform/TraceLog.h"

#include <algorithm>
#include <cmath>

namespace {

// Command ids handed to SendCommand: every event sends CMD_WCS_ID first, then a thermostat gets
// CMD_WAS_ID and a relay gets CMD_WDM_ID.
constexpr int CMD_WDM_ID = 40005;
constexpr int CMD_WAS_ID = 40008;
constexpr int CMD_WCS_ID = 40016;
constexpr int kPromptTimeoutMs = 60000;
// An event this many whole minutes late is not sent without asking.
constexpr long long kMissedMinutes = 5;

// Shows a two-button prompt; the callers compare the result with IDCUSTOM1 for strFirst and
// IDCUSTOM2 for strSecond. Any other answer leaves each caller on its default path: the offline
// prompt lets the pass go on, a missed event is sent, and a schedule whose controller is not
// online stays enabled.
int Ask(const QString& strText, const QString& strFirst, const QString& strSecond)
{
    plat::MessageBoxParams p;
    p.strText = strText;
    p.strCaption = QStringLiteral("Vacation Schedule");
    p.customButtons = {strFirst, strSecond};
    p.nTimeoutMs = kPromptTimeoutMs;
    return plat::ShowMessageBox(p);
}

} // namespace

CVacationManager::CVacationManager(CVacationHost* pHost) : m_pHost(pHost) {}

CVacationManager::~CVacationManager() = default;

// Fills m_lists from the document; without a document nothing is due. An entry with target 0 is
// logged and kept, an empty group is erased so that EndCheck's count leaves it out, and every
// other group is checked in full. The offline prompt appears only when something is due. EndCheck
// runs on every path, so the timer is re-enabled even when nothing was due.
void CVacationManager::CheckVacationSchedules()
{
    // Off first, so the timer stays quiet while this pass waits in prompts that can each outlast
    // several ticks.
    m_pHost->EnableVacationTimer(false);
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const int nCount = pDoc ? pDoc->BuildVacationLists(m_lists) : 0;

    if (nCount != 0 && !ConfirmOfflineSend()) {
        TraceLog(1, u"%S()  going to send %d vacation schedules to all controllers",
                 "CVacationManager::CheckVacationSchedules", nCount);
        for (auto it = m_lists.begin(); it != m_lists.end();) {
            if (it->first == 0) {
                TraceLog(4, u"%S()  invalid dwTargetID == 0, ignoring", "CVacationManager::CheckVacationSchedules");
                ++it;
            } else if (it->second.empty()) {
                TraceLog(3, u"%S()  no schedules for dwID = %x, ignoring", "CVacationManager::CheckVacationSchedules",
                         it->first);
                it = m_lists.erase(it);
            } else {
                CheckControllerSchedules(it->first, it->second);
                ++it;
            }
        }
    }
    EndCheck();
}

// Returns true only when the pass must stop for this tick. When not working offline it returns
// false at once. "Disable" also returns false but sets m_bDisableAll, so the pass goes on and
// CheckControllerSchedules disables every schedule it reaches instead of sending.
bool CVacationManager::ConfirmOfflineSend()
{
    if (!g_bWorkOffline.load())
        return false;
    const int nAnswer = Ask(QStringLiteral("There are vacation schedules that need to be sent\nbut you are currently "
                                           "working offline.\n\nDo you want to return online and send the "
                                           "schedules,\nor disable the vacation schedules ?"),
                            QStringLiteral("Go Online"), QStringLiteral("Disable"));
    if (nAnswer == plat::IDCUSTOM1) {
        // The connections are only being built: nothing can be sent this tick.
        m_pHost->SetWorkOffline(false);
        return true;
    }
    if (nAnswer == plat::IDCUSTOM2)
        m_bDisableAll = true;
    return false;
}

// Checks each due event of one controller in order. A schedule that is not found is skipped, and
// with m_bDisableAll set every found one is disabled. Otherwise only an enabled schedule with
// exactly two items (leave first, return second) is considered. A vacation that lies wholly in the
// past is disabled with a notice. The rest are sent when the controller's root is established, or
// else wait for one automatic retry.
void CVacationManager::CheckControllerSchedules(std::uint32_t dwTargetID, const std::vector<ScheduleVacationItem>& items)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    for (const ScheduleVacationItem& item : items) {
        Elements::SScheduleData* pSchedule = pDoc->GetScheduleData(item.dwScheduleID);
        if (!pSchedule)
            continue;
        if (m_bDisableAll) {
            DisableSchedule(pSchedule);
            continue;
        }
        if (!pSchedule->bEnabled || pSchedule->items.size() != 2)
            continue;
        const Elements::SScheduleItem& leave = pSchedule->items[0];
        const Elements::SScheduleItem& back = pSchedule->items[1];
        // Read once per event, so every comparison for this event uses the same moment.
        const double dNow = plat::NowAsOleDate();

        // A time never set is not in the past.
        auto isPast = [dNow](const plat::COleDateTime& t) {
            return t.GetStatus() == plat::COleDateTime::valid && dNow > t.m_dt;
        };
        // Example: leave and return both set and both earlier than now, with leave never fired;
        // the whole vacation went by unseen, so nothing is sent.
        if (!leave.bFired && isPast(leave.dtTime) && isPast(back.dtTime)) {
            TraceLog(3, u"%S()  vacation schedule %#x completely missed", "CVacationManager::CheckControllerSchedules",
                     item.dwScheduleID);
            DisableSchedule(pSchedule);
            plat::MessageBox(nullptr,
                             plat::Format(u"The vacation schedule \"%s\" occurs completely in the past.\nIt will be "
                                          u"disabled.",
                                          pSchedule->strName),
                             QStringLiteral("Schedule Missed"), plat::MB_OK | plat::MB_ICONINFORMATION);
            continue;
        }
        // nEvent 0 is the leave and any other value is the return, as the prompt text below reads
        // it. A return whose leave never fired is not sent, and the schedule is switched off.
        if (item.nEvent != 0 && !leave.bFired) {
            TraceLog(3, u"%S()  not going to try sending return vacation schedule to %#x because leave never fired",
                     "CVacationManager::CheckControllerSchedules", dwTargetID);
            pSchedule->bEnabled = 0;
            continue;
        }

        if (pDoc->IsRootEstablished(dwTargetID)) {
            // Lateness in whole seconds from day fractions, at 86400 seconds a day. Example: 6
            // minutes 30 seconds late is 390 s, and 390 / 60 = 6 > 5, so the user is asked; 5
            // minutes 59 seconds gives 359 / 60 = 5 and is sent without asking. An event not yet
            // due gives a negative value and is never asked about.
            const long long nSecondsLate = std::llround((dNow - item.dtTime.m_dt) * 86400.0);
            if (nSecondsLate / 60 > kMissedMinutes) {
                const QString strWhen = FormatOleDateTime(item.dtTime.m_dt);
                TraceLog(3, u"%S()  missed schedule at %#x for %s", "CVacationManager::CheckControllerSchedules",
                         dwTargetID, strWhen);
                const int nAnswer = Ask(plat::Format(u"The %s event for vacation schedule \"%s\" was missed.\nIt was "
                                                     u"scheduled to run at %s.\nWould you like to send it now ?",
                                                     item.nEvent == 0 ? u"leave" : u"return", pSchedule->strName,
                                                     strWhen),
                                        QStringLiteral("Send Now"), QStringLiteral("Disable"));
                // Only Disable skips the send; Send Now or any other answer falls through to the
                // send below.
                if (nAnswer == plat::IDCUSTOM2) {
                    DisableSchedule(pSchedule);
                    continue;
                }
            }
            // Only an event whose commands all went out counts as fired;
            // otherwise the next tick tries again.
            if (SendVacationSchedule(dwTargetID, item))
                MarkFired(pSchedule, item);
            else
                TraceLog(3, u"%S()  vacation event of schedule %#x column %d was not sent; trying again at next timer",
                         "CVacationManager::CheckControllerSchedules", item.dwScheduleID, item.nEvent);
        } else if (IsRetryPending(dwTargetID)) {
            // Second check in a row without the root. The retry mark is spent (one occurrence
            // erased, so a later failure starts a new automatic retry) and the user is asked. Try
            // Again or no answer leaves the schedule enabled for the next tick.
            m_retry.erase(std::find(m_retry.begin(), m_retry.end(), dwTargetID));
            TraceLog(3, u"%S()  root element of %#x not ready", "CVacationManager::CheckControllerSchedules",
                     dwTargetID);
            const int nAnswer = Ask(plat::Format(u"The vacation schedule \"%s\" cannot be sent because the "
                                                 u"controller\nit is attached to is not online.\n\nDo you want to "
                                                 u"disable this schedule or try sending again ?",
                                                 pSchedule->strName),
                                    QStringLiteral("Disable"), QStringLiteral("Try Again"));
            if (nAnswer == plat::IDCUSTOM1)
                DisableSchedule(pSchedule);
        } else {
            // First time the root is missing there is no prompt; the target is remembered so that
            // the next failure asks instead.
            m_retry.push_back(dwTargetID);
            TraceLog(3, u"%S()  root element of %#x not ready; automatically will retry once at next timer",
                     "CVacationManager::CheckControllerSchedules", dwTargetID);
        }
    }
}

// Sends the scheduler flag command first, then the type's own command: a KAZ controller gets a
// thermostat write, a relay gets a mode write, and any other type gets only the flag. The sequence
// numbers go into m_pending only when the proxy accepted every command. If one was refused, none
// is recorded, so OnSendResult ignores replies to the accepted ones and the next tick sends the
// whole event again.
bool CVacationManager::SendVacationSchedule(std::uint32_t dwTargetID, const ScheduleVacationItem& item)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const QString strWhen = FormatOleDateTime(item.dtTime.m_dt);
    std::vector<int> sent;
    bool bAccepted = true;
    auto send = [&](int nCommand, std::unique_ptr<SPovYilValue> pData) {
        const int nSequence = m_pHost->SendCommand(nCommand, dwTargetID, std::move(pData));
        if (nSequence == 0)
            bAccepted = false;
        else
            sent.push_back(nSequence);
    };

    // The controller's own scheduler stays off while the vacation lasts.
    auto pScheduler = std::make_unique<SKazFlag>();
    // The leave event (0) sends 0 and a return sends 1.
    pScheduler->bFlag = item.nEvent != 0 ? 1 : 0;
    send(CMD_WCS_ID, std::move(pScheduler));

    switch (pDoc->GetElementType(dwTargetID)) {
    case ET_CONTROLLER_KAZ: {
        TraceLog(2, u"%S()  sending thermostat vacation schedule to dwTargetID = %#x for time %s",
                 "CVacationManager::SendVacationSchedule", dwTargetID, strWhen);
        auto pWrite = std::make_unique<SKazStatWrite>();
        pWrite->nStat = 0;
        // Each field takes only its masked bits of nFlags, unshifted: with nFlags 0x35, nDayNight
        // is 4, nMode is 0x30 and nFan is 1.
        pWrite->nDayNight = item.nFlags & 0x4;
        pWrite->nCool = item.nCool;
        pWrite->nHeat = item.nHeat;
        pWrite->nMode = item.nFlags & 0xF0;
        pWrite->nFan = item.nFlags & 0x1;
        send(CMD_WAS_ID, std::move(pWrite));
        break;
    }
    case ET_CONTROLLER_RELAY: {
        TraceLog(2, u"%S()  sending relay vacation schedule to dwTargetID = %#x for time %s",
                 "CVacationManager::SendVacationSchedule", dwTargetID, strWhen);
        auto pMode = std::make_unique<SKazRelayMode>();
        pMode->nRelay = 0;
        // Only the low four bits are kept: nFlags 0x35 gives mode 5.
        pMode->nMode = item.nFlags & 0xF;
        send(CMD_WDM_ID, std::move(pMode));
        break;
    }
    default:
        break;
    }
    if (bAccepted)
        for (int nSequence : sent)
            m_pending[nSequence] = {item.dwScheduleID, item.nEvent};
    return bAccepted;
}

// Marks the first item whose nEvent matches and flags the document modified; when nothing matches,
// it only logs.
void CVacationManager::MarkFired(Elements::SScheduleData* pSchedule, const ScheduleVacationItem& item)
{
    for (Elements::SScheduleItem& scheduled : pSchedule->items) {
        if (scheduled.nEvent == item.nEvent) {
            scheduled.bFired = 1;
            CJovDoc::GetDoc()->SetModifiedFlag();
            TraceLog(1, u"%S()  marking schedule %#x column %d as fired", "CVacationManager::MarkFired",
                     pSchedule->dwID, item.nEvent);
            return;
        }
    }
    TraceLog(3, u"%S()  could not find schedule %#x column %d as to mark as fired", "CVacationManager::MarkFired",
             pSchedule->dwID, item.nEvent);
}

// Clears bEnabled, refreshes the views with the schedule's id as hint, and marks the document
// modified.
void CVacationManager::DisableSchedule(Elements::SScheduleData* pSchedule)
{
    pSchedule->bEnabled = 0;
    m_pHost->UpdateAllViews(pSchedule->dwID);
    CJovDoc::GetDoc()->SetModifiedFlag();
}

// Re-enables the timer, returns the number of groups this pass kept, and empties m_lists for the
// next pass.
int CVacationManager::EndCheck()
{
    m_pHost->EnableVacationTimer(true);
    const int nCount = int(m_lists.size());
    m_lists.clear();
    return nCount;
}

bool CVacationManager::IsRetryPending(std::uint32_t dwID) const
{
    return std::find(m_retry.begin(), m_retry.end(), dwID) != m_retry.end();
}

// Each sequence is consumed by its first reply; unknown ones (never recorded, or dropped by
// ForgetSends) are ignored. Result 1 counts as taken. Any other result clears bFired on every item
// of that event, so a later tick finds it due again. All sequences of one event map to the same
// pair, so a second failure of that event finds bFired already cleared and changes nothing.
void CVacationManager::OnSendResult(int nSequence, int nResult)
{
    const auto it = m_pending.find(nSequence);
    if (it == m_pending.end())
        return;
    const auto [dwScheduleID, nEvent] = it->second;
    m_pending.erase(it);
    if (nResult == 1)
        return;
    CJovDoc* pDoc = CJovDoc::GetDoc();
    Elements::SScheduleData* pSchedule = pDoc ? pDoc->GetScheduleData(dwScheduleID) : nullptr;
    if (!pSchedule)
        return;
    for (Elements::SScheduleItem& scheduled : pSchedule->items) {
        if (scheduled.nEvent == nEvent && scheduled.bFired) {
            scheduled.bFired = 0;
            pDoc->SetModifiedFlag();
            TraceLog(3, u"%S()  controller did not take schedule %#x column %d (result %d); it is due again",
                     "CVacationManager::OnSendResult", dwScheduleID, nEvent, nResult);
        }
    }
}

void CVacationManager::ForgetSends()
{
    m_pending.clear();
    m_retry.clear();
}

// pRequest is freed when it goes out of scope here; a null request is ignored.
void CVacationManager::OnCmd_WAS(std::unique_ptr<SCommandRequest> pRequest)
{
    if (pRequest)
        OnSendResult(pRequest->nSequence, pRequest->nResult);
}

void CVacationManager::OnCmd_WDM(std::unique_ptr<SCommandRequest> pRequest)
{
    if (pRequest)
        OnSendResult(pRequest->nSequence, pRequest->nResult);
}

void CVacationManager::OnCmd_WCS(std::unique_ptr<SCommandRequest> pRequest)
{
    if (pRequest)
        OnSendResult(pRequest->nSequence, pRequest->nResult);
}

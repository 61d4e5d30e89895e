// The Tasks commands of the frame that work on several elements at once: the
// bulk tasks over the IP thermostats of chosen locations, and the clock,
// setpoint, schedule and clock-scheduler tasks of the devices chosen.
#include "shell/CMainFrame.h"

#include <functional>
#include <vector>

#include "dialogs/CChooseTargetDlg.h"
#include "dialogs/CClockSyncDlg.h"
#include "dialogs/CSendAllThermostatsDlg.h"
#include "dialogs/CSendSchedulesDlg.h"
#include "dialogs/CTasksPovYilSetClocks.h"
#include "dialogs/CTasksPovYilSetStats.h"
#include "dialogs/CTasksPovYilSetVacation.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SControllerData.h"
#include "platform/CJovSettings.h"
#include "platform/CmdUI.h"
#include "platform/MessageBox.h"
#include "shell/CMonitorBarController.h"
#include "shell/CMonitorBarPovYil.h"

// Appends the chosen ids to ids without clearing it, and returns true only if at least one was
// appended. A single candidate is taken without a dialog, and an empty list returns false with no
// message.
bool CMainFrame::ChooseTargets(const std::vector<uint32_t>& candidates, const QString& strPrompt,
                               std::vector<uint32_t>& ids)
{
    if (candidates.empty())
        return false;
    if (candidates.size() == 1) {
        ids.push_back(candidates.front());
        return true;
    }
    CChooseTargetDlg dlg(this);
    dlg.SetPrompt(strPrompt);
    for (uint32_t dwID : candidates)
        dlg.AddItem(dwID, m_pDoc->GetElementName(dwID));
    if (dlg.DoModal() != plat::IDOK)
        return false;
    std::vector<uint32_t> chosen;
    dlg.GetSelectedIds(chosen);
    // The dialog ran its own event loop: an element may be gone by now.
    const size_t nBefore = ids.size();
    for (uint32_t dwID : chosen)
        if (m_pDoc && m_pDoc->ElementExists(dwID))
            ids.push_back(dwID);
    // For example, ids holding 2 entries with 3 chosen, of which 1 was removed meanwhile, ends
    // with 4 entries and returns true.
    return ids.size() > nBefore;
}

// Unlike ChooseTargets, this gives a message when the project has no locations.
bool CMainFrame::SelectLocations(std::vector<uint32_t>& ids)
{
    std::vector<uint32_t> locations;
    if (m_pDoc)
        m_pDoc->GetElementsByType(ET_LOCATION, locations);
    if (locations.empty()) {
        plat::AfxMessageBox(QStringLiteral("No locations are defined"));
        return false;
    }
    return ChooseTargets(locations, QStringLiteral("Please choose which locations you want to update"), ids);
}

// The dialog type must take the thermostat bar and a parent and must expose m_locations, into
// which the chosen locations are moved. Nothing opens without a thermostat bar.
template <class Dlg> void CMainFrame::RunLocationTask()
{
    std::vector<uint32_t> locations;
    if (!SelectLocations(locations) || !m_pPovYilBar)
        return;
    Dlg dlg(*m_pPovYilBar, this);
    dlg.m_locations = std::move(locations);
    dlg.DoModal();
}

void CMainFrame::OnTasksSetPovYilClocks()
{
    RunLocationTask<CTasksPovYilSetClocks>();
}

void CMainFrame::OnTasksSetDemandResponse()
{
    RunLocationTask<CTasksPovYilSetStats>();
}

void CMainFrame::OnTasksSetPovYilVacation()
{
    RunLocationTask<CTasksPovYilSetVacation>();
}

// The update handlers call this, so it runs on every menu pass that covers the thermostat tasks.
bool CMainFrame::CanRunPovYilTasks() const
{
    std::vector<uint32_t> stats;
    if (m_pDoc)
        m_pDoc->GetElementsByType(ET_POVYIL, stats);
    return !g_bWorkOffline && !stats.empty();
}

// ---------------------------------------------------------------- devices

std::vector<uint32_t> CMainFrame::ClockTargets(uint32_t dwTypeMask) const
{
    std::vector<uint32_t> ids;
    if (m_pDoc)
        m_pDoc->GetElementsByType(dwTypeMask, ids);
    // Of the KAZ controllers, only those that own their line (network address 1).
    std::erase_if(ids, [this](uint32_t dwID) {
        // Elements for which no KAZ data is found are kept. For example, a KAZ controller at
        // address 3 is dropped and one at address 1 is kept.
        const Elements::SControllerKazData* pKaz = m_pDoc->GetControllerKazData(dwID);
        return pKaz && pKaz->wNetworkAddress != 1;
    });
    return ids;
}

// The choice is made first; the task then runs once per chosen id, in order. A cancelled or empty
// choice runs nothing.
void CMainFrame::ForEachChosen(const std::vector<uint32_t>& candidates, const QString& strPrompt,
                               const std::function<void(uint32_t)>& fnTask)
{
    std::vector<uint32_t> chosen;
    if (!ChooseTargets(candidates, strPrompt, chosen))
        return;
    for (uint32_t dwID : chosen) {
        // A task before may have run its own event loop: the element may be gone.
        if (m_pDoc->ElementExists(dwID))
            fnTask(dwID);
    }
}

void CMainFrame::RunClockSync(uint32_t dwTypeMask, const QString& strPrompt)
{
    // One modal clock dialog opens per chosen device, each after the previous one closes.
    ForEachChosen(ClockTargets(dwTypeMask), strPrompt, [this](uint32_t dwID) {
        CClockSyncDlg dlg(this);
        dlg.m_dwID = dwID;
        dlg.DoModal();
    });
}

void CMainFrame::OnTasksSetRelayClock()
{
    RunClockSync(ET_WEB_RELAY, QStringLiteral("Please choose which relays you want to use"));
}

void CMainFrame::OnUpdateTasksSetRelayClock(plat::CCmdUI& cmdUI)
{
    // Uses the same filter as the command, so the entry is enabled only when the command would
    // have a target.
    cmdUI.Enable(!g_bWorkOffline && !ClockTargets(ET_WEB_RELAY).empty());
}

void CMainFrame::OnTasksSetControllerClock()
{
    // Web relays are offered here too, alongside the line-owning KAZ controllers.
    RunClockSync(ET_CONTROLLER_KAZ | ET_WEB_RELAY, QStringLiteral("Please choose which devices you want to use"));
}

void CMainFrame::OnUpdateTasksSetControllerClock(plat::CCmdUI& cmdUI)
{
    cmdUI.Enable(!g_bWorkOffline && !ClockTargets(ET_CONTROLLER_KAZ | ET_WEB_RELAY).empty());
}

void CMainFrame::OnTasksSetAllThermostats()
{
    // Only KAZ controllers at network address 1 are offered.
    ForEachChosen(ClockTargets(ET_CONTROLLER_KAZ), QStringLiteral("Please choose which controllers you want to use"),
                  [this](uint32_t dwID) {
                      CSendAllThermostatsDlg dlg(this);
                      dlg.m_dwControllerID = dwID;
                      dlg.DoModal();
                  });
}

void CMainFrame::OnTasksSendSchedules()
{
    CSendSchedulesDlg dlg(this);
    dlg.DoModal();
}

void CMainFrame::SetClockScheduler(bool bOn)
{
    std::vector<uint32_t> candidates;
    // These candidates bypass ClockTargets, so every KAZ and relay controller is offered. The
    // controller bar must exist when a task runs.
    if (m_pDoc)
        m_pDoc->GetElementsByType(ET_CONTROLLER_KAZ | ET_CONTROLLER_RELAY, candidates);
    ForEachChosen(candidates, QStringLiteral("Please choose which controllers and relays you want to use"),
                  [this, bOn](uint32_t dwID) { m_pControllerBar->SendClockScheduler(dwID, bOn); });
}

void CMainFrame::OnTasksStartClockScheduler()
{
    SetClockScheduler(true);
}

void CMainFrame::OnTasksStopClockScheduler()
{
    SetClockScheduler(false);
}

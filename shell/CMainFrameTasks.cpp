// The Tasks commands of the frame that set many IP thermostats at once, in
// the locations the user chooses.
#include "shell/CMainFrame.h"

#include <vector>

#include "dialogs/CChooseTargetDlg.h"
#include "dialogs/CTasksPovYilSetClocks.h"
#include "dialogs/CTasksPovYilSetStats.h"
#include "dialogs/CTasksPovYilSetVacation.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "platform/CJovSettings.h"
#include "platform/MessageBox.h"
#include "shell/CMonitorBarPovYil.h"

bool CMainFrame::SelectLocations(std::vector<uint32_t>& ids)
{
    std::vector<uint32_t> locations;
    if (m_pDoc)
        m_pDoc->GetElementsByType(ET_LOCATION, locations);
    if (locations.empty()) {
        plat::AfxMessageBox(QStringLiteral("No locations are defined"));
        return false;
    }
    if (locations.size() == 1) {
        ids.push_back(locations.front());
        return true;
    }
    CChooseTargetDlg dlg(this);
    dlg.SetPrompt(QStringLiteral("Please choose which locations you want to update"));
    for (uint32_t dwID : locations)
        dlg.AddItem(dwID, m_pDoc->GetElementName(dwID));
    if (dlg.DoModal() != plat::IDOK)
        return false;
    std::vector<uint32_t> chosen;
    dlg.GetSelectedIds(chosen);
    // The dialog ran its own event loop: a location may be gone by now.
    for (uint32_t dwID : chosen)
        if (m_pDoc && m_pDoc->ElementExists(dwID))
            ids.push_back(dwID);
    return !ids.empty();
}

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

bool CMainFrame::CanRunPovYilTasks() const
{
    std::vector<uint32_t> stats;
    if (m_pDoc)
        m_pDoc->GetElementsByType(ET_POVYIL, stats);
    return !g_bWorkOffline && !stats.empty();
}

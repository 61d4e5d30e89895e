/*
 * Gives views, pages and dialogs the main frame's window, its four monitor bars, its tree and its
 * refresh and polling calls. Each method reads the frame's current part at the time of the call. A
 * missing tree gives 0, and a missing controller bar makes RequestClock do nothing.
 */
#include "shell/CShellFrameHost.h"

#include "shell/CLeftView.h"
#include "shell/CMainFrame.h"
#include "shell/CMonitorBarController.h"
#include "shell/CMonitorBarPovYil.h"
#include "shell/CMonitorBarRelay.h"
#include "shell/CMonitorBarStat.h"

CShellFrameHost::CShellFrameHost(CMainFrame* pFrame) : m_pFrame(pFrame) {}

QWidget* CShellFrameHost::GetWindow()
{
    return m_pFrame;
}

IPovYilTable* CShellFrameHost::GetPovYilTable()
{
    return m_pFrame->GetPovYilBar();
}

plat::HWND CShellFrameHost::GetTableWindow(Table table)
{
    const CMonitorBar* pBar = nullptr;
    switch (table) {
    case Table::Controller: pBar = m_pFrame->GetControllerBar(); break;
    case Table::Relay: pBar = m_pFrame->GetRelayBar(); break;
    case Table::Thermostat: pBar = m_pFrame->GetStatBar(); break;
    case Table::PovYil: pBar = m_pFrame->GetPovYilBar(); break;
    }
    // A table value outside the four cases leaves pBar null, and the answer is a 0 handle.
    return pBar ? pBar->GetSafeHwnd() : 0;
}

uint32_t CShellFrameHost::GetTreeParentID(uint32_t dwID)
{
    const CLeftView* pTree = m_pFrame->GetLeftView();
    // The answer is 0 when there is no tree, and the same holds for CountTreeChildren below.
    return pTree ? pTree->GetParentID(dwID) : 0;
}

int CShellFrameHost::CountTreeChildren(uint32_t dwID, uint32_t dwTypeMask)
{
    const CLeftView* pTree = m_pFrame->GetLeftView();
    return pTree ? pTree->CountChildrenOfType(dwID, dwTypeMask) : 0;
}

void CShellFrameHost::ShowInTree(uint32_t dwID)
{
    if (CLeftView* pTree = m_pFrame->GetLeftView())
        pTree->ShowInTree(dwID);
}

void CShellFrameHost::RefreshAll()
{
    m_pFrame->RefreshAll();
}

void CShellFrameHost::RequestClock(uint32_t dwController, bool bAsk)
{
    if (CMonitorBarController* pBar = m_pFrame->GetControllerBar())
        pBar->RequestClock(dwController, bAsk);
}

void CShellFrameHost::ApplyPollingSettings()
{
    // The frame applies the polling settings itself. This host only forwards the call.
    m_pFrame->ApplyPollingSettings();
}

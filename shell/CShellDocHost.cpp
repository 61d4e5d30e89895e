/*
 * Carries out the document's requests on the main frame's parts: the left tree view, the four
 * monitor bars, the right-hand views in the splitter and the application's recent-file list. The
 * tree calls do nothing, or answer 0 or false, while the frame has no tree. The table calls use
 * the frame's bars without a null check. Command replies go to every splitter view that claims
 * them, and the shown view is refreshed only when it was among those told.
 */
#include "shell/CShellDocHost.h"

#include "platform/Message.h"
#include "platform/UserEdits.h"
#include "shell/CJovApp.h"
#include "shell/CLeftView.h"
#include "shell/CMainFrame.h"
#include "shell/CMonitorBarController.h"
#include "shell/CMonitorBarListCtrl.h"
#include "shell/CMonitorBarPovYil.h"
#include "shell/CMonitorBarRelay.h"
#include "shell/CMonitorBarStat.h"
#include "shell/CMultiViewSplitterWnd.h"
#include "uicore/WindowMessages.h"
#include "views/CRightView.h"

#include <memory>
#include <optional>

CShellDocHost::CShellDocHost(CMainFrame* pFrame)
    : m_pFrame(pFrame)
{
}

// ---------------------------------------------------------------- tree

uint32_t CShellDocHost::GetRootItemID(uint32_t dwID)
{
    CLeftView* pTree = m_pFrame->GetLeftView();
    // The answer is 0 when the frame has no tree yet.
    return pTree ? pTree->GetRootItemID(dwID) : 0;
}

void CShellDocHost::InsertTreeItem(uint32_t dwID, uint32_t dwParentID)
{
    if (CLeftView* pTree = m_pFrame->GetLeftView())
        pTree->InsertItem(dwID, dwParentID);
}

void CShellDocHost::DeleteTreeItem(uint32_t dwID, uint32_t dwParentID)
{
    CLeftView* pTree = m_pFrame->GetLeftView();
    if (!pTree)
        return;
    // A nonzero parent removes the item as a schedule under that parent. A parent of 0 deletes the
    // item itself.
    if (dwParentID != 0)
        pTree->DeleteSchedule(dwID, dwParentID);
    else
        pTree->DeleteItem(dwID);
}

void CShellDocHost::SelectItemByID(uint32_t dwID)
{
    if (CLeftView* pTree = m_pFrame->GetLeftView())
        pTree->SelectItemByID(dwID);
}

void CShellDocHost::ShowInTree(uint32_t dwID)
{
    if (CLeftView* pTree = m_pFrame->GetLeftView())
        pTree->ShowInTree(dwID);
}

void CShellDocHost::ExpandItemByID(uint32_t dwID)
{
    if (CLeftView* pTree = m_pFrame->GetLeftView())
        pTree->ExpandItemByID(dwID);
}

void CShellDocHost::SortChildren(uint32_t dwID)
{
    if (CLeftView* pTree = m_pFrame->GetLeftView())
        pTree->SortChildren(dwID);
}

void CShellDocHost::CollapseItemByID(uint32_t dwID)
{
    if (CLeftView* pTree = m_pFrame->GetLeftView())
        pTree->CollapseItemByID(dwID);
}

bool CShellDocHost::IsItemExpanded(uint32_t dwID)
{
    CLeftView* pTree = m_pFrame->GetLeftView();
    // False when there is no tree, as in IsSameRootAsSelection below.
    return pTree && pTree->IsItemExpanded(dwID);
}

bool CShellDocHost::IsSameRootAsSelection(uint32_t dwID)
{
    CLeftView* pTree = m_pFrame->GetLeftView();
    return pTree && pTree->IsSameRootAsSelection(dwID);
}

void CShellDocHost::AddCustomImage(const QString& strPath)
{
    if (CLeftView* pTree = m_pFrame->GetLeftView())
        pTree->AddCustomImage(strPath);
}

void CShellDocHost::CreateMissingPovYilPages(uint32_t dwID)
{
    if (CLeftView* pTree = m_pFrame->GetLeftView())
        pTree->CreateMissingPovYilPages(dwID);
}

void CShellDocHost::CreateMissingWebRelaySchedule(uint32_t dwID)
{
    if (CLeftView* pTree = m_pFrame->GetLeftView())
        pTree->CreateMissingWebRelaySchedule(dwID);
}

void CShellDocHost::EmptyTree()
{
    if (CLeftView* pTree = m_pFrame->GetLeftView())
        pTree->DeleteAllTreeItems();
}

void CShellDocHost::RedrawTree()
{
    // Only repaints the tree's viewport. No item is rebuilt.
    if (CLeftView* pTree = m_pFrame->GetLeftView())
        pTree->viewport()->update();
}

// ---------------------------------------------------------------- tables

void CShellDocHost::AddTableRow(Table table, uint32_t dwID)
{
    // The PovYil table is filled through its bar's AddStat, like the thermostat table. A value
    // outside the four cases adds nothing.
    switch (table) {
    case Table::Controller: m_pFrame->GetControllerBar()->AddController(dwID); break;
    case Table::Relay: m_pFrame->GetRelayBar()->AddRelay(dwID); break;
    case Table::Thermostat: m_pFrame->GetStatBar()->AddStat(dwID); break;
    case Table::PovYil: m_pFrame->GetPovYilBar()->AddStat(dwID); break;
    }
}

void CShellDocHost::SendVerboseMode(uint32_t dwID)
{
    // Goes to the controller bar, which holds the per-controller settings.
    m_pFrame->GetControllerBar()->SendVerboseMode(dwID);
}

void CShellDocHost::SendTemperatureScale(uint32_t dwID, int nScale)
{
    m_pFrame->GetControllerBar()->SendTemperatureScale(dwID, nScale);
}

void CShellDocHost::RemoveTableRow(Table table, uint32_t dwID)
{
    switch (table) {
    case Table::Controller: m_pFrame->GetControllerBar()->RemoveController(dwID); break;
    case Table::Relay: m_pFrame->GetRelayBar()->RemoveRelay(dwID); break;
    case Table::Thermostat: m_pFrame->GetStatBar()->RemoveStat(dwID); break;
    // Mirrors AddTableRow case by case, so a row is removed from the same bar it was added to.
    case Table::PovYil: m_pFrame->GetPovYilBar()->RemoveStat(dwID); break;
    }
}

void CShellDocHost::SortPovYilTable()
{
    // Resorts the bar's list control as it stands. No row is added or removed.
    m_pFrame->GetPovYilBar()->GetList()->Resort();
}

void CShellDocHost::SetConnectionStatus(uint32_t dwID, int nStatus)
{
    m_pFrame->GetControllerBar()->OnConnectionStatusChange(dwID, nStatus);
}

// ---------------------------------------------------------------- frame and views

void CShellDocHost::PostOpenDocument(const QString& strPath)
{
    // The path goes in a heap copy that the message takes over, so the caller's string need not
    // outlive the call.
    plat::PostMessage(m_pFrame->GetSafeHwnd(), WMU_OPEN_DOCUMENT, std::make_unique<QString>(strPath));
}

void CShellDocHost::AddToRecentFiles(const QString& strPath)
{
    // When there is no application object, the path is not recorded.
    if (CJovApp* pApp = CJovApp::GetApp())
        pApp->AddToRecentFileList(strPath);
}

void CShellDocHost::ClearContent()
{
    // Sent, unlike PostOpenDocument's post.
    plat::SendMessage(m_pFrame->GetSafeHwnd(), WMU_CLEAR_CONTENT);
}

void CShellDocHost::UpdateActiveViewStructures()
{
    CMultiViewSplitterWnd* pSplitter = m_pFrame->GetSplitter();
    // Pane (0, 1) is the right view shown now. When that pane is not a CRightView, the cast gives
    // null and nothing is updated.
    if (auto* pView = pSplitter ? dynamic_cast<CRightView*>(pSplitter->GetPane(0, 1)) : nullptr)
        pView->UpdateStructures();
}

void CShellDocHost::OnCommandComplete(uint32_t dwID, const SCommandResult* pResult)
{
    // Of a thousand thermostats' replies a view is told only those that can
    // concern it.
    CMultiViewSplitterWnd* pSplitter = m_pFrame->GetSplitter();
    // Taken before the loop, to tell at the end whether the shown view was one of the views told.
    CRightView* pActive = m_pFrame->GetActiveRightView();
    bool bActiveTold = false;
    // Every view in the splitter is asked, not only the shown one. Without a splitter the loop
    // does not run, and the shown view is not updated either.
    for (int i = 0; pSplitter && i < pSplitter->GetViewCount(); ++i) {
        CRightView* pView = pSplitter->GetView(i);
        if (!pView->IsCommandForView(dwID, pResult))
            continue;
        {
            // What a reply shows does not take the place of what the user is editing.
            std::optional<plat::ui::RefillScope> refill;
            // The scope exists only for views that keep user edits. It lasts only through the
            // OnCommandComplete call: the inner braces end it before the busy cursor is updated.
            if (pView->KeepsUserEdits())
                refill.emplace();
            pView->OnCommandComplete(dwID, pResult);
        }
        pView->UpdateBusyCursor();
        // This is a pointer comparison, so a shown view that is not among the splitter's views is
        // never counted as told.
        bActiveTold |= pView == pActive;
    }
    // A reply may change what the shown view's controls allow.
    if (pActive && bActiveTold)
        pActive->UpdateDialogControls();
}

void CShellDocHost::OnCommandResult(uint32_t dwID, const SCommandResult* pResult)
{
    // Raw command results go only to the PovYil bar.
    m_pFrame->GetPovYilBar()->OnCommandResult(dwID, pResult);
}

void CShellDocHost::RefreshAll()
{
    m_pFrame->RefreshAll();
}

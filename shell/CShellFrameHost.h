#pragma once
// What views, pages and dialogs reach of the main window: its tree, its
// device tables and its refreshes.
#include "uicore/CFrameHost.h"

class CMainFrame;

class CShellFrameHost : public CFrameHost
{
public:
    explicit CShellFrameHost(CMainFrame* pFrame);

    QWidget* GetWindow() override;
    IPovYilTable* GetPovYilTable() override;
    plat::HWND GetTableWindow(Table table) override;
    uint32_t GetTreeParentID(uint32_t dwID) override;
    int CountTreeChildren(uint32_t dwID, uint32_t dwTypeMask) override;
    void ShowInTree(uint32_t dwID) override;
    void RefreshAll() override;
    void RequestClock(uint32_t dwController, bool bAsk) override;
    void ApplyPollingSettings() override;

private:
    CMainFrame* m_pFrame;
};

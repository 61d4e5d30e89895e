/*
 * Carries the shared behaviour of the dockable element tables. The bar wraps one list control,
 * which OnCreate docks as its content, and it forwards row lookups and repaints to that list by
 * element id. SetPolling sets or kills a poll timer. A record of unanswered poll requests per
 * element is cleared when a connection root comes up. Right-clicking a row leads through
 * ShowElementMenu to OnElementCommand, which either shows the element in the tree or sends the
 * main window a console or command-injection message.
 */
#include "shell/CMonitorBar.h"

#include <QMenu>

#include "comm/CProxy.h"
#include "model/CJovDoc.h"
#include "platform/CJovSettings.h"
#include "platform/DlgItem.h"
#include "platform/Message.h"
#include "platform/ModalDialog.h"
#include "platform/PopupMenu.h"
#include "platform/TraceLog.h"
#include "shell/CInjectCommandDlg.h"
#include "shell/CLeftView.h"
#include "shell/CMainFrame.h"
#include "shell/CMonitorBarListCtrl.h"
#include "uicore/WindowMessages.h"

CMonitorBar::CMonitorBar(CMonitorBarListCtrl* pList, const QString& strTitle, int nBarID, QWidget* pParent)
    : QDockWidget(strTitle, pParent)
    , m_pList(pList)
{
    plat::SetDlgCtrlID(this, nBarID);
    // The bar may dock only at the top or bottom edge, but the user can close, move or float it.
    setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
}

CMonitorBar::~CMonitorBar() = default;

void CMonitorBar::OnCreate(int nListID, const QString& strSection, int nNameKey)
{
    // The list gets its control id and becomes the bar's content before Initialize reads the saved
    // layout from strSection.
    plat::SetDlgCtrlID(m_pList, nListID);
    setWidget(m_pList);
    m_pList->Initialize(strSection);
    m_pList->SortByColumn(nNameKey);
}

void CMonitorBar::SetPolling(bool bEnable, int nSeconds)
{
    // The interval is stored even when polling is turned off, so GetPollingInterval keeps
    // reporting the last value; 30 seconds gives a 30000 ms timer.
    m_nPollingInterval = nSeconds;
    if (bEnable)
        SetTimer(TIMER_POLL, static_cast<plat::UINT>(nSeconds) * 1000u);
    else
        KillTimer(TIMER_POLL);
}

int CMonitorBar::FindRow(uint32_t dwID) const
{
    return m_pList->FindItemByData(dwID);
}

int CMonitorBar::RedrawRow(uint32_t dwID)
{
    // Only that one row is repainted. An element with no row gives -1 and nothing is drawn, and
    // UpdateCell then ignores that -1.
    const int nRow = FindRow(dwID);
    if (nRow < 0)
        return -1;
    m_pList->RedrawItems(nRow, nRow);
    return nRow;
}

void CMonitorBar::UpdateCell(int nRow, int nKey)
{
    if (nRow == -1)
        return;
    m_pList->InvalidateCell(nRow, nKey);
}

void CMonitorBar::OnRootConnected(uint32_t dwRoot)
{
    const CJovDoc* pDoc = CJovDoc::GetDoc();
    // Drops the waiting poll entries of the root itself and of every element whose connection root
    // is dwRoot, so later timer ticks may poll them again. With no document, only the root's own
    // entries go.
    m_pollRounds.ClearWhere(
        [&](uint32_t dwID) { return dwID == dwRoot || (pDoc && pDoc->GetConnectionRootID(dwID) == dwRoot); });
}

void CMonitorBar::DeleteAllRows()
{
    m_pList->DeleteAllItems();
}

void CMonitorBar::Invalidate()
{
    // The rows only: the bar's frame, title and the table's header and scroll
    // bars show nothing of the elements.
    m_pList->viewport()->update();
}

void CMonitorBar::ShowElementMenu(const QPoint& ptViewport, uint32_t dwID, const QString& strName, bool bConsole,
                                  const char* pszCaller)
{
    // Stored before the menu runs, so GetMenuTarget names this element both while the menu is open
    // and after it closes.
    m_dwMenuTarget = dwID;
    QMenu menu(this);
    auto add = [&menu](int nID, const QString& strText, bool bEnabled) {
        QAction* pAction = menu.addAction(strText);
        pAction->setData(nID);
        pAction->setEnabled(bEnabled);
    };
    // The name heads the menu as a disabled item, so it labels the menu but can't be chosen.
    add(ID_MENU_NAME, strName, false);
    menu.addSeparator();
    add(ID_SHOW_IN_TREE, QStringLiteral("Show In Tree"), true);
    if (bConsole) {
        add(ID_SHOW_CONSOLE, QStringLiteral("Show Console"), !g_bWorkOffline);
        add(ID_INJECT_COMMAND, QStringLiteral("Inject Command"), !g_bWorkOffline);
    }
    // Each action carries its command id as data. A result of zero means nothing was chosen, and
    // then no command runs.
    const int nID = plat::TrackPopupMenu(menu, m_pList->viewport()->mapToGlobal(ptViewport));
    if (nID)
        OnElementCommand(nID, dwID, pszCaller);
}

void CMonitorBar::OnElementCommand(int nID, uint32_t dwID, const char* pszCaller)
{
    CMainFrame* pFrame = CMainFrame::GetMainFrame();
    // Without a main frame, the proxy's main window receives the console and inject messages
    // instead.
    const plat::HWND hMainWnd = pFrame ? pFrame->GetSafeHwnd() : CProxy::Get().GetMainWnd();
    switch (nID) {
    case ID_SHOW_IN_TREE:
        if (CLeftView* pTree = pFrame ? pFrame->GetLeftView() : nullptr)
            pTree->ShowInTree(dwID);
        break;
    case ID_SHOW_CONSOLE:
        plat::SendMessage(hMainWnd, WMU_SHOW_CONSOLE, plat::WPARAM(dwID), plat::LPARAM(5));
        break;
    case ID_INJECT_COMMAND: {
        CInjectCommandDlg dlg(this);
        CJovDoc* pDoc = CJovDoc::GetDoc();
        dlg.SetControllerName(pDoc ? pDoc->GetElementName(dwID) : QString());
        // A cancelled dialog or an empty command sends nothing.
        if (plat::RunModal(dlg) != plat::IDOK || dlg.GetCommand().isEmpty())
            break;
        // The console is opened first, through this same handler, so it is showing before the
        // command goes out.
        if (dlg.GetOpenConsole())
            OnElementCommand(ID_SHOW_CONSOLE, dwID, pszCaller);
        // The command text travels in wParam as an owned QString payload, with the element id in
        // lParam.
        plat::SendMessage(hMainWnd, WMU_INJECT_COMMAND,
                          plat::Payload(std::make_unique<QString>(dlg.GetCommand())), plat::LPARAM(dwID));
        break;
    }
    default:
        TraceLog(4, u"%S()  context menu selection is invalid; nCmd = %d", pszCaller, nID);
        break;
    }
}

#pragma once
// A device table at the bottom of the main window: a dockable bar that owns
// one list of elements, polls its devices on a timer and repaints rows as
// replies arrive.
#include <QDockWidget>
#include <cstdint>

#include "ipstat/CReadRound.h"
#include "platform/MessageTarget.h"

class CMonitorBarListCtrl;

class CMonitorBar : public QDockWidget, public plat::MessageTarget
{
public:
    static constexpr plat::UINT_PTR TIMER_POLL = 10238;
    // Commands of a row's context menu.
    static constexpr int ID_MENU_NAME = 245;
    static constexpr int ID_SHOW_IN_TREE = 246;
    static constexpr int ID_SHOW_CONSOLE = 247;
    static constexpr int ID_INJECT_COMMAND = 248;

    // The derived bar holds the list and passes its address.
    CMonitorBar(CMonitorBarListCtrl* pList, const QString& strTitle, int nBarID, QWidget* pParent = nullptr);
    ~CMonitorBar() override;

    void SetPolling(bool bEnable, int nSeconds);
    int GetPollingInterval() const { return m_nPollingInterval; }
    bool IsPolling() const { return IsTimerSet(TIMER_POLL); }

    int FindRow(uint32_t dwID) const;
    // -1 when the element has no row.
    int RedrawRow(uint32_t dwID);
    void UpdateCell(int nRow, int nKey);
    void DeleteAllRows();
    void Invalidate();

    // The poll round of each element: a tick whose element still waits for
    // it sends nothing for that element.
    bool IsPollWaiting(uint32_t dwID) const { return m_pollRounds.IsWaiting(dwID); }
    // A connection root came up: what its last connection left unanswered
    // holds none of its elements back.
    void OnRootConnected(uint32_t dwRoot);
    // Every connection is going (project closed, working offline).
    void ForgetPollRounds() { m_pollRounds.Clear(); }

    CMonitorBarListCtrl* GetList() const { return m_pList; }
    int GetRoundRobin() const { return m_nRoundRobin; }
    // The element whose row menu was opened last.
    uint32_t GetMenuTarget() const { return m_dwMenuTarget; }

protected:
    // A row's menu: the element's name (greyed), "Show In Tree" and, for the
    // root of a connection, "Show Console" and "Inject Command", greyed while
    // working offline. The chosen command is carried out; one this menu does
    // not know is logged as an error with the caller's name.
    void ShowElementMenu(const QPoint& ptViewport, uint32_t dwID, const QString& strName, bool bConsole,
                         const char* pszCaller);
    void OnElementCommand(int nID, uint32_t dwID, const char* pszCaller);

    // The list becomes the bar's content with its control id; then its
    // columns, saved layout and sort by the Name column.
    void OnCreate(int nListID, const QString& strSection, int nNameKey);

    int m_nRoundRobin = 0;
    CReadRounds m_pollRounds;
    int m_nPollingInterval = 0;

private:
    CMonitorBarListCtrl* m_pList;
    uint32_t m_dwMenuTarget = 0;
};

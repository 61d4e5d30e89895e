#pragma once
// A device table at the bottom of the main window: a dockable bar that owns
// one list of elements, polls its devices on a timer and repaints rows as
// replies arrive.
#include <QDockWidget>
#include <cstdint>

#include "platform/MessageTarget.h"

class CMonitorBarListCtrl;

class CMonitorBar : public QDockWidget, public plat::MessageTarget
{
public:
    static constexpr plat::UINT_PTR TIMER_POLL = 10238;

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

    CMonitorBarListCtrl* GetList() const { return m_pList; }
    int GetRoundRobin() const { return m_nRoundRobin; }

protected:
    // The list becomes the bar's content with its control id; then its
    // columns, saved layout and sort by the Name column.
    void OnCreate(int nListID, const QString& strSection, int nNameKey);

    int m_nRoundRobin = 0;
    int m_nPollingInterval = 0;

private:
    CMonitorBarListCtrl* m_pList;
};

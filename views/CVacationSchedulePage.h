#pragma once
// What the vacation pages of thermostat and relay schedules share: the
// "Active" box that is the schedule's enabled flag, and the status line and
// fired lines, renewed by a timer while the page is shown.
#include "views/CSchedulePage.h"

class CRightView;

namespace plat::ui {
class Node;
}

class CVacationSchedulePage : public CSchedulePage
{
public:
    enum : int { IDC_ACTIVE = 1184, IDC_STATUS = 1589, IDC_LEAVE_FIRED = 1633, IDC_RETURN_FIRED = 1634 };

    // The status now, then every five seconds until StopRefresh.
    void StartRefresh() override;
    void StopRefresh() override;
    void RefreshStatus();
    bool IsActive() const;

    // "Active" and the status line.
    static plat::ui::Node StatusRow();
    // The fired line of the leave or return group, as it reads before the first refresh.
    static plat::ui::Node FiredLine(bool bReturn);

protected:
    CVacationSchedulePage(CRightView* pView, plat::UINT_PTR nStatusTimer, QWidget* pParent);
    void OnTimer(plat::UINT_PTR nIDEvent) override;

    CRightView* m_pView;

private:
    plat::UINT_PTR m_nStatusTimer;
};

#pragma once
// What the vacation pages of thermostat and relay schedules share beyond a
// dated page: the leave (event 0) and return (event 1), and the status line
// and fired lines, renewed by a timer while the page is shown.
#include "views/CDatedSchedulePage.h"

namespace plat::ui {
class Node;
}

class CVacationSchedulePage : public CDatedSchedulePage
{
public:
    enum : int { IDC_STATUS = 1589, IDC_LEAVE_FIRED = 1633, IDC_RETURN_FIRED = 1634 };

    // The status now, then every five seconds until StopRefresh.
    void StartRefresh() override;
    void StopRefresh() override;
    void RefreshStatus();

    // "Active" and the status line.
    static plat::ui::Node StatusRow();
    // The fired line of the leave or return group, as it reads before the first refresh.
    static plat::ui::Node FiredLine(bool bReturn);

protected:
    CVacationSchedulePage(CRightView* pView, const char* pszClass, plat::UINT_PTR nStatusTimer, QWidget* pParent);
    void OnTimer(plat::UINT_PTR nIDEvent) override;

private:
    plat::UINT_PTR m_nStatusTimer;
};

/*
 * Adds a status refresh to the dated schedule page. StartRefresh fills the status and fired lines
 * at once and arms the timer id the subclass passes in, OnTimer renews them on each tick of that
 * id, and StopRefresh kills it. The texts come from RefreshVacationStatus for the view's element.
 */
#include "views/CVacationSchedulePage.h"

#include "platform/UiLayout.h"
#include "views/CRightView.h"
#include "views/VacationStatus.h"

namespace {

constexpr plat::UINT kStatusPeriodMs = 5000;

} // namespace

CVacationSchedulePage::CVacationSchedulePage(CRightView* pView, const char* pszClass, plat::UINT_PTR nStatusTimer,
                                             QWidget* pParent)
    : CDatedSchedulePage(pView, pszClass, 2, pParent), m_nStatusTimer(nStatusTimer)
{
}

plat::ui::Node CVacationSchedulePage::StatusRow()
{
    using namespace plat::ui;
    return Row{Check(IDC_ACTIVE, QStringLiteral("Active")), Spacing(20), Label(IDC_STATUS, QString()).Factor(1)};
}

plat::ui::Node CVacationSchedulePage::FiredLine(bool bReturn)
{
    return plat::ui::Label(bReturn ? IDC_RETURN_FIRED : IDC_LEAVE_FIRED,
                           bReturn ? QStringLiteral("Event Has Fired: (refreshing)")
                                   : QStringLiteral("Event Been Fired: (refreshing)"));
}

void CVacationSchedulePage::StartRefresh()
{
    // Refreshing before arming the timer keeps the "(refreshing)" text from showing for the first
    // five seconds.
    RefreshStatus();
    SetTimer(m_nStatusTimer, kStatusPeriodMs);
}

void CVacationSchedulePage::StopRefresh()
{
    KillTimer(m_nStatusTimer);
}

void CVacationSchedulePage::OnTimer(plat::UINT_PTR nIDEvent)
{
    if (nIDEvent == m_nStatusTimer)
        RefreshStatus();
    // Every timer event, this page's own included, is passed on to the dated page.
    CDatedSchedulePage::OnTimer(nIDEvent);
}

void CVacationSchedulePage::RefreshStatus()
{
    RefreshVacationStatus(*this, m_pView->dwID, IDC_STATUS, IDC_LEAVE_FIRED, IDC_RETURN_FIRED);
}

/*
 * Holds an IP thermostat's seven-day schedule on a CPlanWeek, whose tabs are
 * CRightViewPOVYILScheduleDay pages. StartRefresh asks for the schedule, and OnDataValid reloads
 * the active day from the document. OnApply checks the active day's setpoints against the
 * thermostat's limits and then lets the week write. Command results go to the week first and then
 * to the base page.
 */
#include "ippages/plans/CRightViewPOVYILSchedule.h"

#include "comm/PovYilCommand.h"
#include "ippages/plans/CRightViewPOVYILScheduleDay.h"
#include "ippages/plans/PlanRules.h"
#include "ipstat/CPovYilAgent.h"
#include "platform/CJovSettings.h"
#include "platform/MessageBox.h"
#include "platform/UiLayout.h"
#include "uicore/PageHelp.h"
#include "views/CRightViewScheduleTabCtrl.h"

using namespace plat::ui;

// The page passes itself as both arguments of the week.
CRightViewPOVYILSchedule::CRightViewPOVYILSchedule(QWidget* pParent) : CRightViewPOVYIL(IDD, pParent), m_week(*this, *this)
{
    BuildPage(Column{m_week.Tabs().Height(270), m_week.CopyBand(), m_week.Buttons()});
    SetBandColor(CPlanWeek::IDC_COPY_BAND, PovYilPalette::Group);
    SetLabelColors(CPlanWeek::IDC_COPY_CAPTION, PovYilPalette::Title, PovYilPalette::Page);
    // Each day page is created here, which keeps the static_cast in ActiveDay valid.
    m_week.AddDays([](CPlanWeek& week, QWidget* pParent) { return new CRightViewPOVYILScheduleDay(week, pParent); });
    Controls()
        .OnClicked(CPlanWeek::IDC_APPLY, [this] { OnApply(); })
        .OnClicked(CPlanWeek::IDC_UNDO, [this] { OnUndo(); });
}

const SHelpPage* CRightViewPOVYILSchedule::GetHelpPage() const
{
    return &kHelpSchedule;
}

CRightViewPOVYILScheduleDay* CRightViewPOVYILSchedule::ActiveDay() const
{
    return static_cast<CRightViewPOVYILScheduleDay*>(m_week.ActiveDay());
}

void CRightViewPOVYILSchedule::ClearView()
{
    m_week.ClearView();
}

void CRightViewPOVYILSchedule::SetAllowChanges(bool bAllow)
{
    m_week.SetAllowChanges(bAllow);
}

void CRightViewPOVYILSchedule::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    // The week handles the result before the base page does.
    m_week.OnCommandComplete(dwElementID, pResult);
    CRightViewPOVYIL::OnCommandComplete(dwElementID, pResult);
}

void CRightViewPOVYILSchedule::StartRefresh()
{
    if (CPovYilAgent* pAgent = GetAgent(); pAgent && IsLoggedIn())
        pAgent->Read<CMD_RDS>(dwID);
}

void CRightViewPOVYILSchedule::OnDataValid(uint32_t)
{
    m_week.ReloadActiveDay();
}

void CRightViewPOVYILSchedule::OnApply()
{
    CRightViewPOVYILScheduleDay* pDay = ActiveDay();
    // Nothing is written while working offline or when no day tab is active.
    if (g_bWorkOffline || !pDay)
        return;
    // Any period out of limits shows the limits message, and no day is written.
    if (!pDay->CheckSetpointLimits()) {
        plat::AfxMessageBox(plan::SetpointLimitsMessage());
        return;
    }
    m_week.WriteDays();
}

void CRightViewPOVYILSchedule::OnUndo()
{
    m_week.UndoActiveDay();
}

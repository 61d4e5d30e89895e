/*
 * Lays out the relay schedule panel as a CPlanWeek's day tabs, copy band and buttons, and hands
 * reload, access changes, clearing and command results straight to that week object. Each tab page
 * comes from the factory given to AddDays. Apply writes the days through the week, and Undo
 * restores the active day.
 */
#include "ippages/plans/CRightViewPOVYILRelaySchedule.h"

#include "ippages/plans/CRightViewPOVYILRelayScheduleDay.h"
#include "ippages/settings/CRightViewPOVYIL.h"
#include "platform/UiLayout.h"
#include "views/CRightViewScheduleTabCtrl.h"

using namespace plat::ui;

CRightViewPOVYILRelaySchedule::CRightViewPOVYILRelaySchedule(CRightViewPOVYIL& page, QWidget* pParent)
    : CPovYilRelayPanel(page, pParent)
    , m_week(page, *this)
{
    BuildForm(Column{m_week.Tabs().Height(215), m_week.CopyBand(), m_week.Buttons()});
    PovYilLook::SetBandColor(GetDlgItem(CPlanWeek::IDC_COPY_BAND), PovYilPalette::Group);
    PovYilLook::SetLabelColors(GetDlgItem(CPlanWeek::IDC_COPY_CAPTION), PovYilPalette::Title, PovYilPalette::Page);
    // Every day page is made here, which is what makes the static_cast in ActiveDay valid.
    m_week.AddDays([](CPlanWeek& week, QWidget* pParent) { return new CRightViewPOVYILRelayScheduleDay(week, pParent); });
    Controls()
        .OnClicked(CPlanWeek::IDC_APPLY, [this] { m_week.WriteDays(); })
        .OnClicked(CPlanWeek::IDC_UNDO, [this] { m_week.UndoActiveDay(); });
}

CRightViewPOVYILRelayScheduleDay* CRightViewPOVYILRelaySchedule::ActiveDay() const
{
    // Valid only because each tab holds a CRightViewPOVYILRelayScheduleDay made by the factory in
    // the constructor.
    return static_cast<CRightViewPOVYILRelayScheduleDay*>(m_week.ActiveDay());
}

void CRightViewPOVYILRelaySchedule::Reload()
{
    m_week.ReloadActiveDay();
}

void CRightViewPOVYILRelaySchedule::SetAllowChanges(bool bAllow)
{
    m_week.SetAllowChanges(bAllow);
}

void CRightViewPOVYILRelaySchedule::ClearView()
{
    m_week.ClearView();
}

void CRightViewPOVYILRelaySchedule::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    m_week.OnCommandComplete(dwElementID, pResult);
}

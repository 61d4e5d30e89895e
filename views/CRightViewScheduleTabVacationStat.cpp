#include "views/CRightViewScheduleTabVacationStat.h"

#include "platform/UiLayout.h"
#include "views/CRightView.h"
#include "views/ScheduleDays.h"

using Elements::SScheduleItem;

CRightViewScheduleTabVacationStat::CRightViewScheduleTabVacationStat(CRightView* pView, QWidget* pParent)
    : CVacationSchedulePage(pView, TIMER_VACATION_STAT_STATUS, pParent)
    , m_leave(*this, 0, IDC_LEAVE_CALENDAR)
    , m_return(*this, 1, IDC_RETURN_CALENDAR)
{
    using namespace plat::ui;
    setObjectName(QString::number(IDD));
    BuildForm(Column{
        StatusRow(),
        Row{Box(QStringLiteral("Leave"),
                Column{Calendar(IDC_LEAVE_CALENDAR), CStatScheduleEvent::Layout(0),
                       FiredLine(false)}),
            Box(QStringLiteral("Return"),
                Column{Calendar(IDC_RETURN_CALENDAR), CStatScheduleEvent::Layout(1),
                       FiredLine(true)}),
            Stretch()},
        Stretch(),
    });
    std::vector<int> controls = m_leave.ControlIds();
    for (int nID : m_return.ControlIds())
        controls.push_back(nID);
    Controls()
        .OnUpdateUI(IdSet(controls), [this](plat::CCmdUI& ui) { ui.Enable(IsActive()); })
        .OnKillFocus(m_leave.Ids().idCool, [this] { m_leave.KeepGap(true); })
        .OnKillFocus(m_leave.Ids().idHeat, [this] { m_leave.KeepGap(false); })
        .OnKillFocus(m_return.Ids().idCool, [this] { m_return.KeepGap(true); })
        .OnKillFocus(m_return.Ids().idHeat, [this] { m_return.KeepGap(false); });
}

void CRightViewScheduleTabVacationStat::InitializeControls()
{
    for (CStatScheduleEvent* pEvent : {&m_leave, &m_return}) {
        pEvent->SetSpinRanges();
        pEvent->Initialize();
    }
}

void CRightViewScheduleTabVacationStat::UpdateView()
{
    const Elements::SScheduleData* pSchedule = FindSchedule(m_pView->dwID, "CRightViewScheduleTabVacationStat::UpdateView");
    if (!pSchedule)
        return;
    for (const SScheduleItem& item : pSchedule->items) {
        if (item.nEvent == 0)
            m_leave.Load(item);
        else if (item.nEvent == 1)
            m_return.Load(item);
    }
    CheckDlgButton(IDC_ACTIVE, pSchedule->bEnabled ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    UpdateDialogControls();
}

bool CRightViewScheduleTabVacationStat::IsViewDirty()
{
    const Elements::SScheduleData* pSchedule = FindSchedule(m_pView->dwID, "CRightViewScheduleTabVacationStat::RefreshDay");
    if (!pSchedule)
        return false;
    for (const SScheduleItem& item : pSchedule->items) {
        if ((item.nEvent == 0 && m_leave.Differs(item)) || (item.nEvent == 1 && m_return.Differs(item)))
            return true;
    }
    return IsActive() != (pSchedule->bEnabled != 0);
}

void CRightViewScheduleTabVacationStat::SetDefaults()
{
    CheckDlgButton(IDC_ACTIVE, plat::BST_UNCHECKED);
    m_leave.SetDefaults(8, 0);
    m_return.SetDefaults(18, 0);
    UpdateDialogControls();
}

void CRightViewScheduleTabVacationStat::GetItems(std::vector<SScheduleItem>& items)
{
    int nEvent = 0;
    for (CStatScheduleEvent* pEvent : {&m_leave, &m_return}) {
        SScheduleItem item;
        item.nEvent = nEvent++;
        item.bEnabled = 1;
        item.nDays = DAYBITS_ALL;
        pEvent->Read(item);
        items.push_back(item);
    }
}


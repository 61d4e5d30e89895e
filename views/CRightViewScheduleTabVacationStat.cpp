#include "views/CRightViewScheduleTabVacationStat.h"

#include "model/CJovDoc.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "views/CRightView.h"
#include "views/ScheduleDays.h"
#include "views/VacationStatus.h"

using Elements::SScheduleItem;

CRightViewScheduleTabVacationStat::CRightViewScheduleTabVacationStat(CRightView* pView, QWidget* pParent)
    : CSchedulePage(pParent)
    , m_pView(pView)
    , m_leave(*this, 0, IDC_LEAVE_CALENDAR)
    , m_return(*this, 1, IDC_RETURN_CALENDAR)
{
    using namespace plat::ui;
    setObjectName(QString::number(IDD));
    BuildForm(Column{
        Row{Check(IDC_ACTIVE, QStringLiteral("Active")), Spacing(20), Label(IDC_STATUS, QString()).Factor(1)},
        Row{Box(QStringLiteral("Leave"),
                Column{Calendar(IDC_LEAVE_CALENDAR), CStatScheduleEvent::Layout(0),
                       Label(IDC_LEAVE_FIRED, QStringLiteral("Event Been Fired: (refreshing)"))}),
            Box(QStringLiteral("Return"),
                Column{Calendar(IDC_RETURN_CALENDAR), CStatScheduleEvent::Layout(1),
                       Label(IDC_RETURN_FIRED, QStringLiteral("Event Has Fired: (refreshing)"))}),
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
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SScheduleData* pSchedule = pDoc ? pDoc->GetScheduleData(m_pView->dwID) : nullptr;
    if (!pSchedule) {
        TraceLog(4, u"CRightViewScheduleTabVacationStat::UpdateView()  unable to find element at dwID = %#x",
                 m_pView->dwID);
        return;
    }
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
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SScheduleData* pSchedule = pDoc ? pDoc->GetScheduleData(m_pView->dwID) : nullptr;
    if (!pSchedule) {
        TraceLog(4, u"CRightViewScheduleTabVacationStat::RefreshDay()  unable to find element at dwID = %#x",
                 m_pView->dwID);
        return false;
    }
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

void CRightViewScheduleTabVacationStat::StartRefresh()
{
    RefreshStatus();
    SetTimer(TIMER_VACATION_STAT_STATUS, 5000);
}

void CRightViewScheduleTabVacationStat::StopRefresh()
{
    KillTimer(TIMER_VACATION_STAT_STATUS);
}

void CRightViewScheduleTabVacationStat::OnTimer(plat::UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_VACATION_STAT_STATUS)
        RefreshStatus();
    CSchedulePage::OnTimer(nIDEvent);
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

bool CRightViewScheduleTabVacationStat::IsActive() const
{
    return IsDlgButtonChecked(IDC_ACTIVE) == plat::BST_CHECKED;
}

void CRightViewScheduleTabVacationStat::RefreshStatus()
{
    RefreshVacationStatus(*this, m_pView->dwID, IDC_STATUS, IDC_LEAVE_FIRED, IDC_RETURN_FIRED);
}

/*
 * Builds a vacation page with a leave and a return event, each shown as a calendar, a
 * CStatScheduleEvent block and a fired line. The base page's per-item load, compare and read calls
 * go to one of the two events by the item's nEvent. Every event control is enabled only while
 * IsActive() holds. Leaving an event's cool control calls KeepGap(true) on that event, and leaving
 * its heat control calls KeepGap(false).
 */
#include "views/CRightViewScheduleTabVacationStat.h"

#include "platform/UiLayout.h"

using Elements::SScheduleItem;

CRightViewScheduleTabVacationStat::CRightViewScheduleTabVacationStat(CRightView* pView, QWidget* pParent)
    : CVacationSchedulePage(pView, "CRightViewScheduleTabVacationStat", TIMER_VACATION_STAT_STATUS, pParent)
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
    // The two events' control ids are merged into one list so that a single update handler governs
    // the enabling of both.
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
    // Spin ranges are set before Initialize on each event, leave first and then return.
    for (CStatScheduleEvent* pEvent : {&m_leave, &m_return}) {
        pEvent->SetSpinRanges();
        pEvent->Initialize();
    }
}

void CRightViewScheduleTabVacationStat::LoadEvent(const SScheduleItem& item)
{
    // nEvent 0 selects the leave event, and any other value selects return, both here and in
    // EventDiffers and ReadEvent.
    Event(item.nEvent).Load(item);
}

bool CRightViewScheduleTabVacationStat::EventDiffers(const SScheduleItem& item) const
{
    return Event(item.nEvent).Differs(item);
}

void CRightViewScheduleTabVacationStat::ReadEvent(SScheduleItem& item) const
{
    Event(item.nEvent).Read(item);
}

void CRightViewScheduleTabVacationStat::SetDefaults()
{
    // The schedule starts unchecked, so the defaults describe an inactive vacation.
    CheckDlgButton(IDC_ACTIVE, plat::BST_UNCHECKED);
    m_leave.SetDefaults(8, 0);
    m_return.SetDefaults(18, 0);
    // Reruns the update handlers so that the enabled state follows the unchecked active box.
    UpdateDialogControls();
}

/*
 * Runs a thermostat's run-once page: an Active check and a calendar beside a single event slot 0.
 * The overrides hand the whole schedule item to that slot to load, compare and read. PrepareLoad
 * resets the up-down ranges before each load.
 */
#include "views/CRightViewScheduleTabRunOnceStat.h"

#include "platform/UiLayout.h"

using Elements::SScheduleItem;

CRightViewScheduleTabRunOnceStat::CRightViewScheduleTabRunOnceStat(CRightView* pView, QWidget* pParent)
    : CDatedSchedulePage(pView, "CRightViewScheduleTabRunOnceStat", 1, pParent), m_event(*this, 0, IDC_CALENDAR)
{
    using namespace plat::ui;
    setObjectName(QString::number(IDD));
    BuildForm(Column{
        Check(IDC_ACTIVE, QStringLiteral("Active")),
        Row{Box(QStringLiteral("Date"), Calendar(IDC_CALENDAR)), Box(QStringLiteral("Event"), CStatScheduleEvent::Layout(0)),
            Stretch()},
        Stretch(),
    });
    // The event's controls work only while the schedule is active. Leaving the cool field calls
    // KeepGap(true), and leaving the heat field calls KeepGap(false).
    Controls()
        .OnUpdateUI(IdSet(m_event.ControlIds()),
                    [this](plat::CCmdUI& ui) { ui.Enable(IsActive()); })
        .OnKillFocus(m_event.Ids().idCool, [this] { m_event.KeepGap(true); })
        .OnKillFocus(m_event.Ids().idHeat, [this] { m_event.KeepGap(false); });
}

void CRightViewScheduleTabRunOnceStat::InitializeControls()
{
    m_event.Initialize();
}

bool CRightViewScheduleTabRunOnceStat::PrepareLoad(const Elements::SScheduleData&)
{
    m_event.SetSpinRanges();
    // The load is always allowed to go on.
    return true;
}

void CRightViewScheduleTabRunOnceStat::LoadEvent(const SScheduleItem& item)
{
    m_event.Load(item);
}

bool CRightViewScheduleTabRunOnceStat::EventDiffers(const SScheduleItem& item) const
{
    return m_event.Differs(item);
}

void CRightViewScheduleTabRunOnceStat::ReadEvent(SScheduleItem& item) const
{
    m_event.Read(item);
}

void CRightViewScheduleTabRunOnceStat::SetDefaults()
{
    CheckDlgButton(IDC_ACTIVE, plat::BST_CHECKED);
    // The defaults are active at 8:00.
    m_event.SetDefaults(8, 0);
    UpdateDialogControls();
}

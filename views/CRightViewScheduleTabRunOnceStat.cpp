#include "views/CRightViewScheduleTabRunOnceStat.h"

#include "platform/UiLayout.h"
#include "views/CRightView.h"
#include "views/ScheduleDays.h"

using Elements::SScheduleItem;

CRightViewScheduleTabRunOnceStat::CRightViewScheduleTabRunOnceStat(CRightView* pView, QWidget* pParent)
    : CSchedulePage(pParent), m_pView(pView), m_event(*this, 0, IDC_CALENDAR)
{
    using namespace plat::ui;
    setObjectName(QString::number(IDD));
    BuildForm(Column{
        Check(IDC_ACTIVE, QStringLiteral("Active")),
        Row{Box(QStringLiteral("Date"), Calendar(IDC_CALENDAR)), Box(QStringLiteral("Event"), CStatScheduleEvent::Layout(0)),
            Stretch()},
        Stretch(),
    });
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

void CRightViewScheduleTabRunOnceStat::UpdateView()
{
    const Elements::SScheduleData* pSchedule = FindSchedule(m_pView->dwID, "CRightViewScheduleTabRunOnceStat::UpdateView");
    if (!pSchedule)
        return;
    for (const SScheduleItem& item : pSchedule->items)
        if (item.nEvent == 0)
            m_event.Load(item);
    CheckDlgButton(IDC_ACTIVE, pSchedule->bEnabled ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    m_event.SetSpinRanges();
    UpdateDialogControls();
}

bool CRightViewScheduleTabRunOnceStat::IsViewDirty()
{
    const Elements::SScheduleData* pSchedule = FindSchedule(m_pView->dwID, "CRightViewScheduleTabRunOnceStat::RefreshDay");
    if (!pSchedule)
        return false;
    for (const SScheduleItem& item : pSchedule->items)
        if (item.nEvent == 0 && m_event.Differs(item))
            return true;
    return IsActive() != (pSchedule->bEnabled != 0);
}

void CRightViewScheduleTabRunOnceStat::SetDefaults()
{
    CheckDlgButton(IDC_ACTIVE, plat::BST_CHECKED);
    m_event.SetDefaults(8, 0);
    UpdateDialogControls();
}

void CRightViewScheduleTabRunOnceStat::GetItems(std::vector<SScheduleItem>& items)
{
    SScheduleItem item;
    item.nEvent = 0;
    item.bEnabled = 1;
    item.nDays = DAYBITS_ALL;
    m_event.Read(item);
    items.push_back(item);
}

bool CRightViewScheduleTabRunOnceStat::IsActive() const
{
    return IsDlgButtonChecked(IDC_ACTIVE) == plat::BST_CHECKED;
}

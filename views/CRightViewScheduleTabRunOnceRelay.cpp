/*
 * Builds a relay module's run-once page: the Active check, a date calendar, a run time and a
 * two-state relay choice. The overrides load, compare and read the event's time and the relay's
 * state, which is kept in nFlags. PrepareLoad first shows the names and pictures of the relay the
 * schedule targets.
 */
#include "views/CRightViewScheduleTabRunOnceRelay.h"

#include <QMouseEvent>

#include "platform/UiLayout.h"
#include "views/CRightView.h"

using Elements::SScheduleItem;
using Page = CRightViewScheduleTabRunOnceRelay;

namespace {

// One id set serves both the form's layout and m_state, so both work on the same controls.
constexpr SRelayStateIds kState{Page::IDC_RELAY_BOX, Page::IDC_FIRST_STATE, Page::IDC_SECOND_STATE,
                                Page::IDC_FIRST_PICTURE, Page::IDC_SECOND_PICTURE};

} // namespace

CRightViewScheduleTabRunOnceRelay::CRightViewScheduleTabRunOnceRelay(CRightView* pView, QWidget* pParent)
    : CDatedSchedulePage(pView, "CRightViewScheduleTabRunOnceRelay", 1, pParent)
    , m_time(*this, IDC_TIME, IDC_CALENDAR)
    , m_state(*this, kState)
{
    using namespace plat::ui;
    setObjectName(QString::number(IDD));
    BuildForm(Column{
        Check(IDC_ACTIVE, QStringLiteral("Active")),
        Row{Box(QStringLiteral("Date"), Calendar(IDC_CALENDAR)),
            Column{Row{Label(QStringLiteral("Run Time")), Time(IDC_TIME).Format(QStringLiteral("hh:mm AP")), Stretch()},
                   CRelayStateChoice::Layout(kState, QStringLiteral("Relay")), Stretch()},
            Stretch()},
        Stretch(),
    });
    // The time, date and state buttons work only while the schedule is active; the pictures are
    // not in this list.
    Controls().OnUpdateUI({IDC_CALENDAR, IDC_TIME, IDC_FIRST_STATE, IDC_SECOND_STATE},
                          [this](plat::CCmdUI& ui) { ui.Enable(IsActive()); });
}

void CRightViewScheduleTabRunOnceRelay::InitializeControls()
{
    m_time.Initialize();
}

bool CRightViewScheduleTabRunOnceRelay::PrepareLoad(const Elements::SScheduleData& schedule)
{
    // Without the relay module the load is refused. If the captions of relay schedule.nTarget
    // cannot be found, the previous captions stay shown.
    const Elements::SControllerRelayData* pModule =
        FindScheduleRelayModule(m_pView->dwID, "CRightViewScheduleTabRunOnceRelay::UpdateView");
    if (!pModule)
        return false;
    SRelayCaptions captions;
    if (GetRelayCaptions(*pModule, schedule.nTarget, captions))
        m_state.ShowCaptions(captions);
    return true;
}

void CRightViewScheduleTabRunOnceRelay::LoadEvent(const SScheduleItem& item)
{
    m_time.Load(item.dtTime);
    m_state.Load(item.nFlags);
}

bool CRightViewScheduleTabRunOnceRelay::EventDiffers(const SScheduleItem& item) const
{
    return m_time.Differs(item.dtTime) || m_state.Differs(item.nFlags);
}

void CRightViewScheduleTabRunOnceRelay::ReadEvent(SScheduleItem& item) const
{
    item.dtTime = m_time.Read();
    item.nFlags = m_state.Read();
    // Both setpoints get the same relay value.
    item.fHeat = item.fCool = RelayEventSetpoint();
}

void CRightViewScheduleTabRunOnceRelay::SetDefaults()
{
    // The defaults are an active schedule that switches to the first state (0) at 8:00.
    m_time.SetDefault(8, 0);
    m_state.Load(0);
    CheckDlgButton(IDC_ACTIVE, plat::BST_CHECKED);
    UpdateDialogControls();
}

void CRightViewScheduleTabRunOnceRelay::mouseReleaseEvent(QMouseEvent* pEvent)
{
    // A left-button release on a relay picture chooses that picture's state. The event still goes
    // on to the base page.
    if (pEvent->button() == Qt::LeftButton)
        m_state.ChooseAtPicture(this, pEvent->position().toPoint());
    CDatedSchedulePage::mouseReleaseEvent(pEvent);
}

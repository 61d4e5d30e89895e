/*
 * Runs a relay module's vacation page: a leave group and a return group, each with a date, a time
 * and a two-state choice for every relay. Each relay's states are kept as one bit per relay in the
 * item's nFlags. Event 0 is the leave and event 1 the return. The buttons are titled with the
 * module's relay names and state captions at initialization and before each load.
 */
#include "views/CRightViewScheduleTabVacationRelay.h"

#include "model/SControllerRelayData.h"
#include "platform/Format.h"
#include "platform/UiLayout.h"
#include "views/CRightView.h"

using Elements::SScheduleItem;
using Page = CRightViewScheduleTabVacationRelay;

namespace {

// Relay boxes are paired two to a row, so the four relays make a 2 by 2 grid. In each box the
// first radio button starts a new group, which keeps each relay's pair apart.
plat::ui::Node EventGroup(bool bReturn)
{
    using namespace plat::ui;
    Grid relays;
    std::vector<Node> row;
    for (int r = 1; r <= Page::RELAYS; ++r) {
        const int idFirst = Page::FirstStateID(bReturn, r);
        row.push_back(Box(plat::Format(u"Relay %d", r),
                          Column{Radio(idFirst, QString()).Group(), Radio(idFirst + 1, QString())}));
        if (row.size() == 2) {
            relays.Row(row);
            row.clear();
        }
    }
    const int idCalendar = bReturn ? Page::IDC_RETURN_CALENDAR : Page::IDC_LEAVE_CALENDAR;
    const int idTime = bReturn ? Page::IDC_RETURN_TIME : Page::IDC_LEAVE_TIME;
    return Box(bReturn ? QStringLiteral("Return") : QStringLiteral("Leave"),
               Column{Calendar(idCalendar),
                      Row{Label(bReturn ? QStringLiteral("End Time") : QStringLiteral("Begin Time")),
                          Time(idTime).Format(QStringLiteral("hh:mm AP")), Stretch()},
                      relays,
                      Page::FiredLine(bReturn)});
}

} // namespace

int CRightViewScheduleTabVacationRelay::FirstStateID(bool bReturn, int nRelay)
{
    // The leave and return ids interleave. For example, leave relay 1 uses 1554 and 1555, return
    // relay 1 uses 1556 and 1557, and leave relay 3 uses 1554 + 8, which is 1562 and 1563.
    return (bReturn ? IDC_RETURN_FIRST : IDC_LEAVE_FIRST) + 4 * (nRelay - 1);
}

CRightViewScheduleTabVacationRelay::CRightViewScheduleTabVacationRelay(CRightView* pView, QWidget* pParent)
    : CVacationSchedulePage(pView, "CRightViewScheduleTabVacationRelay", TIMER_VACATION_RELAY_STATUS, pParent)
    , m_leave(*this, IDC_LEAVE_TIME, IDC_LEAVE_CALENDAR)
    , m_return(*this, IDC_RETURN_TIME, IDC_RETURN_CALENDAR)
{
    using namespace plat::ui;
    setObjectName(QString::number(IDD));
    BuildForm(Column{
        StatusRow(),
        Row{EventGroup(false), EventGroup(true), Stretch()},
        Stretch(),
    });
    // All four date and time controls and all 16 state buttons work only while the vacation is
    // active.
    std::vector<int> controls{IDC_LEAVE_CALENDAR, IDC_LEAVE_TIME, IDC_RETURN_CALENDAR, IDC_RETURN_TIME};
    for (bool bReturn : {false, true})
        for (int r = 1; r <= RELAYS; ++r)
            controls.insert(controls.end(), {FirstStateID(bReturn, r), FirstStateID(bReturn, r) + 1});
    Controls().OnUpdateUI(IdSet(controls), [this](plat::CCmdUI& ui) { ui.Enable(IsActive()); });
}

void CRightViewScheduleTabVacationRelay::InitializeControls()
{
    m_leave.Initialize();
    m_return.Initialize();
    ShowStateNames("CRightViewScheduleTabVacationRelay::InitializeControls");
}

void CRightViewScheduleTabVacationRelay::ShowStateNames(const char* pszCaller)
{
    // Without the module the buttons keep their text. The first button reads "<name> <on caption>"
    // and the second reads "<name> <off caption>". If no captions are found, the defaults of
    // SRelayCaptions are shown.
    const Elements::SControllerRelayData* pModule = FindScheduleRelayModule(m_pView->dwID, pszCaller);
    if (!pModule)
        return;
    for (int r = 1; r <= RELAYS; ++r) {
        SRelayCaptions captions;
        GetRelayCaptions(*pModule, r, captions);
        for (bool bReturn : {false, true}) {
            SetDlgItemText(FirstStateID(bReturn, r), plat::Format(u"%s %s", captions.strName, captions.strOn));
            SetDlgItemText(FirstStateID(bReturn, r) + 1, plat::Format(u"%s %s", captions.strName, captions.strOff));
        }
    }
}

void CRightViewScheduleTabVacationRelay::ShowRelayBits(bool bReturn, int nFlags)
{
    for (int r = 1; r <= RELAYS; ++r) {
        const int idFirst = FirstStateID(bReturn, r);
        // A set bit r - 1 checks the relay's second button, and a clear bit checks the first. For
        // example, nFlags 5 puts relays 1 and 3 in their second state.
        CheckRadioButton(idFirst, idFirst + 1, (nFlags & (1 << (r - 1))) ? idFirst + 1 : idFirst);
    }
}

int CRightViewScheduleTabVacationRelay::GetRelayBits(bool bReturn) const
{
    // This is the inverse of ShowRelayBits. For example, relays 2 and 4 in their second state give
    // 2 + 8, which is 10.
    int nBits = 0;
    for (int r = 1; r <= RELAYS; ++r)
        if (IsDlgButtonChecked(FirstStateID(bReturn, r) + 1) == plat::BST_CHECKED)
            nBits |= 1 << (r - 1);
    return nBits;
}

bool CRightViewScheduleTabVacationRelay::PrepareLoad(const Elements::SScheduleData&)
{
    // The load always goes on, even when no names could be shown.
    ShowStateNames("CRightViewScheduleTabVacationRelay::UpdateView");
    return true;
}

void CRightViewScheduleTabVacationRelay::LoadEvent(const SScheduleItem& item)
{
    (item.nEvent == 0 ? m_leave : m_return).Load(item.dtTime);
    ShowRelayBits(item.nEvent == 1, item.nFlags);
}

bool CRightViewScheduleTabVacationRelay::EventDiffers(const SScheduleItem& item) const
{
    return Time(item.nEvent).Differs(item.dtTime) || GetRelayBits(item.nEvent == 1) != item.nFlags;
}

void CRightViewScheduleTabVacationRelay::ReadEvent(SScheduleItem& item) const
{
    // item.nEvent must already be set, because it chooses which group is read.
    item.dtTime = Time(item.nEvent).Read();
    item.nFlags = GetRelayBits(item.nEvent == 1);
    item.fHeat = item.fCool = RelayEventSetpoint();
}

void CRightViewScheduleTabVacationRelay::SetDefaults()
{
    // The defaults are an inactive vacation that leaves at 8:00 and returns at 18:00, with every
    // relay in its first state.
    CheckDlgButton(IDC_ACTIVE, plat::BST_UNCHECKED);
    m_leave.SetDefault(8, 0);
    m_return.SetDefault(18, 0);
    ShowRelayBits(false, 0);
    ShowRelayBits(true, 0);
    UpdateDialogControls();
}

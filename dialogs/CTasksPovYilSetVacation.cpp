/*
 * Switches vacation on or off for every IP thermostat of the chosen locations. Mode, fan and
 * setpoints come from the frame's shared controls, and the start and end date and time are handled
 * through the kStart and kEnd id tables. The start fields are enabled only when Start Later is
 * chosen. Enable All checks both times before any write, then sends each target four writes and
 * tracks all but the first. Disable All sends only the off write, untracked, and both buttons are
 * disabled while the frame reports pending work.
 */
#include "dialogs/CTasksPovYilSetVacation.h"

#include <QDate>
#include <QFont>

#include "comm/PovYilCommand.h"
#include "ipstat/CPovYilAgent.h"
#include "model/ElementTypes.h"
#include "model/PovYilPlanValues.h"
#include "platform/CmdUI.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"

using namespace plat::ui;
using D = CTasksPovYilSetVacation;

namespace {

// Each table lists this dialog's controls for one date and time in the frame's SDateTimeIds order.
// The two zero entries are slots with no control here.
const CTasksPovYilFrame::SDateTimeIds kStart{
    D::IDC_START_MONTH,       D::IDC_START_DAY,  D::IDC_START_DAY_SPIN,    D::IDC_START_YEAR, D::IDC_START_YEAR_SPIN,
    D::IDC_START_HOUR,        D::IDC_START_HOUR_SPIN, D::IDC_START_MINUTE, D::IDC_START_MINUTE_SPIN,
    0,                        0,                 D::IDC_START_AM,          D::IDC_START_PM,   D::IDC_START_24};
const CTasksPovYilFrame::SDateTimeIds kEnd{
    D::IDC_END_MONTH,       D::IDC_END_DAY,  D::IDC_END_DAY_SPIN,    D::IDC_END_YEAR, D::IDC_END_YEAR_SPIN,
    D::IDC_END_HOUR,        D::IDC_END_HOUR_SPIN, D::IDC_END_MINUTE, D::IDC_END_MINUTE_SPIN,
    0,                      0,               D::IDC_END_AM,          D::IDC_END_PM,   D::IDC_END_24};

} // namespace

CTasksPovYilSetVacation::CTasksPovYilSetVacation(IPovYilTable& table, QWidget* pParent)
    : CTasksPovYilFrame(IDD, ET_POVYIL_VACATION, true, table, pParent)
{
    setWindowTitle(QStringLiteral("Set Vacation"));
    const Node settings =
        plat::ui::Box(IDC_SETTINGS_AREA, QStringLiteral("Vacation Settings"),
            Row{plat::ui::Box(QStringLiteral("Mode"), ModeList()), plat::ui::Box(QStringLiteral("Setpoints"), Column{CoolField(), HeatField()}),
                plat::ui::Box(QStringLiteral("Fan"), FanList())});
    const Node start = plat::ui::Box(IDC_START_AREA, QString(),
                           Column{Label(IDC_START_LABEL, QStringLiteral("Start Vacation Event")),
                                  DateTimeFields(kStart, QStringLiteral("MTH"), QStringLiteral("DAY"),
                                                 QStringLiteral("YEAR"))});
    const Node end = plat::ui::Box(IDC_END_AREA, QString(),
                         Column{Row{Label(IDC_END_LABEL, QStringLiteral("End Vacation Event")),
                                    Label(QStringLiteral("(Return to Normal Schedules)")), Stretch()},
                                DateTimeFields(kEnd, QStringLiteral("MTH"), QStringLiteral("DAY"),
                                               QStringLiteral("YEAR"))});
    BuildForm(Column{TitleNodes(QStringLiteral("Thermostat Vacation Settings")),
                     Row{Radio(IDC_START_NOW, QStringLiteral("Start Vacation Now")).Group(),
                         Radio(IDC_START_LATER, QStringLiteral("Start Vacation Later")), Stretch()},
                     settings, start, end,
                     Row{Button(IDC_ENABLE_ALL, QStringLiteral("Enable Vacation on ALL Thermostats")),
                         Button(IDC_DISABLE_ALL, QStringLiteral("Disable Vacation on ALL Thermostats")), Stretch(),
                         Button(plat::IDCANCEL, QStringLiteral("Close"))}});
    // Only the two event captions are made bold. The font is copied from each label first, so its
    // family and size stay.
    for (int nID : {IDC_START_LABEL, IDC_END_LABEL}) {
        QFont font = GetDlgItem(nID)->font();
        font.setBold(true);
        GetDlgItem(nID)->setFont(font);
    }
    // The settings and end areas are always styled as active. Only the start area follows the
    // Start Now / Start Later choice, through OnStartModeChanged.
    StyleModeArea(GetDlgItem(IDC_SETTINGS_AREA), true);
    StyleModeArea(GetDlgItem(IDC_END_AREA), true);
    InitDateTime(kStart, 10);
    InitDateTime(kEnd, 10);

    Controls()
        .OnClicked(IDC_ENABLE_ALL, [this] { OnEnableAll(); })
        .OnClicked(IDC_DISABLE_ALL, [this] { OnDisableAll(); })
        .OnClicked({IDC_START_NOW, IDC_START_LATER}, [this] { OnStartModeChanged(); })
        .OnUpdateUI({IDC_ENABLE_ALL, IDC_DISABLE_ALL}, [this](plat::CCmdUI& ui) { ui.Enable(!IsPending()); })
        .OnUpdateUI(IdSet(DateTimeControlIds(kStart)), [this](plat::CCmdUI& ui) { ui.Enable(IsStartLater()); });
}

bool CTasksPovYilSetVacation::OnInitDialog()
{
    CTasksPovYilFrame::OnInitDialog();
    InitSetpoints();
    // The proposed vacation: from now until the same time two days later.
    plat::SYSTEMTIME start;
    plat::GetLocalTime(start);
    // The end date goes through QDate so that month and year roll over; for example, a start on
    // the last day of a month ends on the second day of the next. The hour and minute are copied
    // unchanged from the start.
    const QDate endDate = QDate(start.wYear, start.wMonth, start.wDay).addDays(2);
    plat::SYSTEMTIME end = start;
    end.wYear = uint16_t(endDate.year());
    end.wMonth = uint16_t(endDate.month());
    end.wDay = uint16_t(endDate.day());
    ShowDateTime(kStart, start);
    ShowDateTime(kEnd, end);
    CheckRadioButton(IDC_START_NOW, IDC_START_LATER, IDC_START_NOW);
    OnStartModeChanged();
    return true;
}

bool CTasksPovYilSetVacation::IsStartLater() const
{
    return IsDlgButtonChecked(IDC_START_LATER) == plat::BST_CHECKED;
}

void CTasksPovYilSetVacation::OnStartModeChanged()
{
    StyleModeArea(GetDlgItem(IDC_START_AREA), IsStartLater());
    UpdateDialogControls();
}

void CTasksPovYilSetVacation::OnEnableAll()
{
    // The dates are checked once, before any thermostat is touched.
    plat::COleDateTime dtStart(0.0, plat::COleDateTime::null);
    if (IsStartLater()) {
        const std::optional<double> start = ReadDateTime(kStart);
        if (!start) {
            plat::AfxMessageBox(QStringLiteral("Start time is invalid"));
            return;
        }
        dtStart = plat::COleDateTime(*start);
    }
    const std::optional<double> end = ReadDateTime(kEnd);
    if (!end) {
        plat::AfxMessageBox(QStringLiteral("End time is invalid"));
        return;
    }
    // For each target the writes are, in order: the vacation flag with a default SPovYilFlag
    // (untracked), the event, the flag with bFlag set to 1, and then mode, fan and setpoints. The
    // dates were read once above, but the settings are read from the dialog again for every
    // target.
    for (const STarget& target : Targets()) {
        auto pOff = std::make_unique<SPovYilFlag>();
        Agent().Write<CMD_WMVS>(target.dwAddressed, pOff);
        auto pEvent = std::make_unique<SPovYilVacationEvent>();
        pEvent->dtStart = dtStart;
        pEvent->dtEnd = plat::COleDateTime(*end);
        Track(Agent().Write<CMD_WMVE>(target.dwAddressed, pEvent), target);
        auto pOn = std::make_unique<SPovYilFlag>();
        pOn->bFlag = 1;
        Track(Agent().Write<CMD_WMVS>(target.dwAddressed, pOn), target);
        auto pSettings = std::make_unique<SPovYilVacationSettings>();
        pSettings->nMode = GetModeCode();
        pSettings->nFan = GetFanCode();
        pSettings->nCoolSetpoint = GetDlgItemInt(IDC_COOL);
        pSettings->nHeatSetpoint = GetDlgItemInt(IDC_HEAT);
        Track(Agent().Write<CMD_WMVP>(target.dwAddressed, pSettings), target);
    }
    EndPress();
}

void CTasksPovYilSetVacation::OnDisableAll()
{
    // Not followed: switching off reports nothing.
    for (const STarget& target : Targets()) {
        auto pOff = std::make_unique<SPovYilFlag>();
        Agent().Write<CMD_WMVS>(target.dwAddressed, pOff);
    }
}

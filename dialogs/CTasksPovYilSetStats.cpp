/*
 * Sends one temporary override to the IP thermostats of the chosen locations. The frame's shared
 * mode, fan and setpoint controls give the settings. Two radios choose between each thermostat's
 * own override time and one global time set here in hours and minutes. Apply writes to every
 * target of the frame and tracks each write for the frame's summary, and Apply stays disabled from
 * the press until that summary is shown. The hour and minute fields are enabled only in the global
 * mode.
 */
#include "dialogs/CTasksPovYilSetStats.h"

#include "comm/PovYilCommand.h"
#include "ipstat/CPovYilAgent.h"
#include "model/PovYilThermostatValues.h"
#include "platform/CmdUI.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"

using namespace plat::ui;

CTasksPovYilSetStats::CTasksPovYilSetStats(IPovYilTable& table, QWidget* pParent)
    : CTasksPovYilFrame(IDD, 0, true, table, pParent)
{
    setWindowTitle(QStringLiteral("Set Demand Response"));
    const Node settings =
        plat::ui::Box(IDC_SETTINGS_AREA, QString(),
            Row{plat::ui::Box(QStringLiteral("Mode"), ModeList()), plat::ui::Box(QStringLiteral("Fan"), FanList()),
                plat::ui::Box(QStringLiteral("Setpoints"), Column{CoolField(), HeatField()})});
    const Node overrideTime =
        plat::ui::Box(IDC_OVERRIDE_AREA, QString(),
            Column{Radio(IDC_INDIVIDUAL, QStringLiteral("Use Individual Thermostat Override Times")),
                   Radio(IDC_GLOBAL, QStringLiteral("Use Global Override Time")),
                   plat::ui::Box(QStringLiteral("Override Time"),
                       Row{Column{Row{Edit(IDC_HOURS).Number().Chars(3).ReadOnly(), Spin(IDC_HOURS_SPIN).Buddy(IDC_HOURS)},
                                  Label(QStringLiteral("HR")).Align(Qt::AlignHCenter)},
                           Column{Row{Edit(IDC_MINUTES).Number().Chars(3).ReadOnly(),
                                      Spin(IDC_MINUTES_SPIN).Buddy(IDC_MINUTES).LeadingZero()},
                                  Label(QStringLiteral("MIN")).Align(Qt::AlignHCenter)},
                           Stretch()})});
    BuildForm(Column{TitleNodes(QStringLiteral("Temporary Override Settings")), settings, overrideTime,
                     Row{Stretch(), Button(IDC_APPLY, QStringLiteral("Apply")).Default(),
                         Button(plat::IDCANCEL, QStringLiteral("Close"))}});
    StyleArea(GetDlgItem(IDC_SETTINGS_AREA));
    // Hours and minutes take part only in the global mode. The update pass reruns this test each
    // time OnOverrideModeChanged calls UpdateDialogControls.
    Controls()
        .OnClicked({IDC_INDIVIDUAL, IDC_GLOBAL}, [this] { OnOverrideModeChanged(); })
        .OnChanged({IDC_HOURS, IDC_MINUTES}, [this] { OnOverrideChanged(); })
        .OnUpdateUI({IDC_HOURS, IDC_HOURS_SPIN, IDC_MINUTES, IDC_MINUTES_SPIN},
                    [this](plat::CCmdUI& ui) { ui.Enable(IsGlobal()); });
}

bool CTasksPovYilSetStats::OnInitDialog()
{
    CTasksPovYilFrame::OnInitDialog();
    InitSetpoints();
    auto* pHours = static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(IDC_HOURS_SPIN));
    auto* pMinutes = static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(IDC_MINUTES_SPIN));
    // Hours run up to 23 and minutes up to 50 in steps of ten, so the longest global override is
    // 23 h 50 min. The starting value of 1 h 0 min gives 60 minutes.
    pHours->SetRange(0, 23);
    pMinutes->SetRange(0, 50);
    pMinutes->SetStep(10);
    pHours->SetPos(1);
    pMinutes->SetPos(0);
    CheckRadioButton(IDC_INDIVIDUAL, IDC_GLOBAL, IDC_INDIVIDUAL);
    OnOverrideModeChanged();
    return true;
}

bool CTasksPovYilSetStats::IsGlobal() const
{
    return IsDlgButtonChecked(IDC_GLOBAL) == plat::BST_CHECKED;
}

void CTasksPovYilSetStats::OnOverrideModeChanged()
{
    StyleModeArea(GetDlgItem(IDC_OVERRIDE_AREA), IsGlobal());
    UpdateDialogControls();
}

void CTasksPovYilSetStats::OnOverrideChanged()
{
    // The minutes spin is moved only when the helper returns a different minute count for this
    // hour and minute pair; an equal value is left as it is.
    const int nMinutes = povyiltasks::OverrideMinutes(GetDlgItemInt(IDC_HOURS), GetDlgItemInt(IDC_MINUTES));
    if (nMinutes != GetDlgItemInt(IDC_MINUTES))
        static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(IDC_MINUTES_SPIN))->SetPos(nMinutes);
}

void CTasksPovYilSetStats::OnApply()
{
    // Apply stays disabled until OnSummaryShown, so a second press can't send another batch before
    // the first batch's summary appears.
    EnableDlgItem(IDC_APPLY, false);
    for (const STarget& target : Targets()) {
        auto pControl = std::make_unique<SPovYilThermostatControl>();
        pControl->nCoolSetpoint = GetDlgItemInt(IDC_COOL);
        pControl->nHeatSetpoint = GetDlgItemInt(IDC_HEAT);
        pControl->nMode = GetModeCode();
        pControl->nFan = GetFanCode();
        // Individual mode sends the settings alone with CMD_WAS. Global mode sends them with
        // CMD_WOS and then the total minutes with CMD_WOR; for example, 2 h and 30 min gives 150.
        if (!IsGlobal()) {
            Track(Agent().Write<CMD_WAS>(target.dwAddressed, pControl), target);
            continue;
        }
        Track(Agent().Write<CMD_WOS>(target.dwAddressed, pControl), target);
        auto pTime = std::make_unique<SPovYilInt>();
        pTime->nValue = GetDlgItemInt(IDC_HOURS) * 60 + GetDlgItemInt(IDC_MINUTES);
        Track(Agent().Write<CMD_WOR>(target.dwAddressed, pTime), target);
    }
    EndPress();
}

void CTasksPovYilSetStats::OnSummaryShown()
{
    EnableDlgItem(IDC_APPLY, true);
}

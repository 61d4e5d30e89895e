/*
 * Edits the relay and thermostat polling intervals and their Disable switches. Each SRow in kRows
 * ties a row's controls to an atomic global and a stored setting. OnInitDialog loads the globals,
 * fixes out-of-range values and shows each interval in minutes when it divides evenly by 60. OnOK
 * checks both rows before it stores either, then asks the frame host to apply the new settings.
 */
#include "dialogs/CSetupPollingIntervalsDlg.h"

#include <QLabel>
#include <QLineEdit>

#include "dialogs/CSetupOptionsDlg.h"
#include "dialogs/FieldWarning.h"
#include "platform/CJovSettings.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"
#include "platform/Format.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "res/Bitmaps.h"
#include "uicore/CFrameHost.h"

// One row's control ids, the global values it edits, the settings those values are saved to, and
// its log text for a bad interval.
struct CSetupPollingIntervalsDlg::SRow
{
    const char16_t* pszCaption;
    int nInterval, nSpin, nUnit, nDisable;
    std::atomic<bool>* pEnable;
    std::atomic<int>* pInterval;
    const plat::BoolSetting* pEnableSetting;
    const plat::IntSetting* pIntervalSetting;
    const char16_t* pszOutOfRange; // the log line of a stored interval outside the range
};

// Relay first: the order in which OnInitDialog and OnOK look at them.
const CSetupPollingIntervalsDlg::SRow CSetupPollingIntervalsDlg::kRows[2] = {
    {.pszCaption = u"Relay Polling Interval", .nInterval = IDC_RELAY_INTERVAL, .nSpin = IDC_RELAY_SPIN,
     .nUnit = IDC_RELAY_UNIT, .nDisable = IDC_RELAY_DISABLE,
     .pEnable = &g_bRelayPollingEnable, .pInterval = &g_nRelayPollingInterval,
     .pEnableSetting = &settings::RelayPollingEnable, .pIntervalSetting = &settings::RelayPollingInterval,
     .pszOutOfRange = u"%S()  relay polling interval = %d out of range; set to default"},
    {.pszCaption = u"Thermostat Polling Interval", .nInterval = IDC_STAT_INTERVAL, .nSpin = IDC_STAT_SPIN,
     .nUnit = IDC_STAT_UNIT, .nDisable = IDC_STAT_DISABLE,
     .pEnable = &g_bThermostatPollingEnable, .pInterval = &g_nThermostatPollingInterval,
     .pEnableSetting = &settings::ThermostatPollingEnable, .pIntervalSetting = &settings::ThermostatPollingInterval,
     .pszOutOfRange = u"%S()  thermostat polling interval = %d out of range; set to default"},
};

CSetupPollingIntervalsDlg::CSetupPollingIntervalsDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Polling Intervals"));
    auto* pIcon = new QLabel(this);
    pIcon->setPixmap(res::LoadBitmap(IDI_POLLING));
    Grid grid;
    // The thermostat row shows above the relay row.
    for (const SRow* pRow : {&kRows[1], &kRows[0]})
        grid.Row({Label(QString::fromUtf16(pRow->pszCaption)), Edit(pRow->nInterval).Number().Limit(4).Chars(5),
                  Spin(pRow->nSpin).Buddy(pRow->nInterval).Range(MIN_INTERVAL, MAX_INTERVAL),
                  Combo(pRow->nUnit).Items({{QStringLiteral("seconds"), UNIT_SECONDS}, {QStringLiteral("minutes"), UNIT_MINUTES}}),
                  Check(pRow->nDisable, QStringLiteral("Disable"))});
    BuildForm(Column{
        Row{Place(pIcon), Label(IDC_HEADING, QStringLiteral("Setup Polling Intervals")).Factor(1)},
        Label(QStringLiteral("Thermostats and Relay Modules are polled at regular intervals to make sure the "
                             "connection to each device is not broken."))
            .Wrap()
            .MinWidth(420),
        Label(QStringLiteral("The polling collects the operating status of each device.  Frequent polling intervals "
                             "cause increased LAN traffic."))
            .Wrap(),
        Label(QStringLiteral("Note:  Polling is NOT required.")),
        grid,
        Row{Stretch(), Button(plat::IDOK, QStringLiteral("OK")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
    // The handlers capture a reference to a row of the static kRows, so the reference stays valid
    // for the dialog's lifetime.
    for (const SRow& row : kRows) {
        Controls()
            .OnSelChange(row.nUnit, [this, &row] { ApplyUnit(row); })
            .OnClicked(row.nDisable, [this, &row] { ApplyDisable(row); });
    }
}

bool CSetupPollingIntervalsDlg::OnInitDialog()
{
    for (const SRow& row : kRows) {
        int nSeconds = row.pInterval->load();
        // An out-of-range stored interval is logged and replaced with DEFAULT_INTERVAL, both in
        // the global and in the saved setting.
        if (nSeconds < MIN_INTERVAL || nSeconds > MAX_INTERVAL) {
            TraceLog(3, row.pszOutOfRange, "CSetupPollingIntervalsDlg::OnInitDialog", nSeconds);
            nSeconds = DEFAULT_INTERVAL;
            row.pInterval->store(nSeconds);
            row.pIntervalSetting->Write(nSeconds);
        }
        // 300 seconds shows as 5 minutes, while 90 shows as 90 seconds.
        const bool bMinutes = nSeconds % 60 == 0;
        SetDlgItemInt(row.nInterval, bMinutes ? nSeconds / 60 : nSeconds);
        plat::SetCurSel(GetDlgItem(row.nUnit), bMinutes ? UNIT_MINUTES : UNIT_SECONDS);
    }
    GetDlgItem(IDC_HEADING)->setFont(SetupHeadingFont());
    for (const SRow& row : kRows) {
        // The Disable box is the inverse of the enable flag.
        CheckDlgButton(row.nDisable, row.pEnable->load() ? plat::BST_UNCHECKED : plat::BST_CHECKED);
        // Runs after the unit is selected so that the spin range and the enabled state match the
        // loaded values.
        ApplyUnit(row);
        ApplyDisable(row);
    }
    return true;
}

void CSetupPollingIntervalsDlg::ApplyUnit(const SRow& row)
{
    // The number stays as typed: only the steps change.
    auto* pSpin = static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(row.nSpin));
    // In minutes the spin runs from 1 to MAX_INTERVAL/60; in seconds it runs from MIN_INTERVAL to
    // MAX_INTERVAL.
    if (plat::GetCurSel(GetDlgItem(row.nUnit)) == UNIT_MINUTES)
        pSpin->SetRange(1, MAX_INTERVAL / 60);
    else
        pSpin->SetRange(MIN_INTERVAL, MAX_INTERVAL);
}

void CSetupPollingIntervalsDlg::ApplyDisable(const SRow& row)
{
    const bool bEnable = IsDlgButtonChecked(row.nDisable) != plat::BST_CHECKED;
    for (int nID : {row.nInterval, row.nSpin, row.nUnit})
        EnableDlgItem(nID, bEnable);
}

int CSetupPollingIntervalsDlg::ReadSeconds(const SRow& row) const
{
    const int nNumber = GetDlgItemInt(row.nInterval);
    // In minutes the number is converted to seconds: 5 minutes gives 300.
    return plat::GetCurSel(GetDlgItem(row.nUnit)) == UNIT_MINUTES ? nNumber * 60 : nNumber;
}

void CSetupPollingIntervalsDlg::OnOK()
{
    int seconds[2];
    for (int i = 0; i < 2; ++i) {
        const SRow& row = kRows[i];
        seconds[i] = ReadSeconds(row);
        const bool bDisabled = IsDlgButtonChecked(row.nDisable) == plat::BST_CHECKED;
        // A disabled row skips the minimum check but must still not exceed the maximum; the first
        // bad row gets a warning and nothing is saved.
        if ((!bDisabled && seconds[i] < MIN_INTERVAL) || seconds[i] > MAX_INTERVAL) {
            WarnAtField(GetDlgItem(row.nInterval), QStringLiteral("Invalid Interval"),
                        plat::Format(u"The specified interval is unreasonable.\nPlease enter a number between %d "
                                     u"seconds and %d minutes.",
                                     MIN_INTERVAL, MAX_INTERVAL / 60),
                        plat::BalloonIcon::Warning);
            return;
        }
    }
    // Writes only after both rows have passed, so a rejected row leaves both rows' globals and
    // settings unchanged.
    for (int i = 0; i < 2; ++i) {
        const SRow& row = kRows[i];
        const bool bEnable = IsDlgButtonChecked(row.nDisable) != plat::BST_CHECKED;
        row.pEnable->store(bEnable);
        row.pEnableSetting->Write(bEnable);
        row.pInterval->store(seconds[i]);
        row.pIntervalSetting->Write(seconds[i]);
    }
    // The frame host is told only after the globals hold the new values.
    FrameHost().ApplyPollingSettings();
    plat::CDialog::OnOK();
}

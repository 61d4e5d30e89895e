/*
 * Sends one set of cool and heat setpoints, day or night, mode and fan to each thermostat of
 * controller m_dwControllerID that is not known to be offline. OnInitDialog fills in the defaults
 * and spin ranges and builds m_pending. OnSendUpdates checks the setpoints, locks the inputs and
 * calls SendNext, which pops one thermostat, builds an SKazStatWrite from the form and sends
 * CMD_WAS. Each reply reaches OnCmd_WAS, which counts it as a success or a failure, steps the
 * progress bar and calls SendNext again, so only one write is out at a time. When m_pending is
 * empty, SendNext reports the counts and closes.
 */
#include "dialogs/CSendAllThermostatsDlg.h"

#include <QProgressBar>

#include "comm/CProxy.h"
#include "comm/KazRecords.h"
#include "dialogs/FieldWarning.h"
#include "model/CJovDoc.h"
#include "model/SControllerData.h"
#include "model/SThermostatData.h"
#include "platform/CJovSettings.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/MessageMap.h"
#include "platform/TraceLog.h"
#include "res/Bitmaps.h"
#include "res/StringIds.h"
#include "uicore/StatTabRules.h"

namespace {

// A mode's position in this array is its EStatModeRadio value: SendNext turns the index of the
// checked radio into EStatModeRadio(i).
constexpr int kModeIDs[MODE_RADIO_COUNT] = {CSendAllThermostatsDlg::IDC_MODE_AUTO, CSendAllThermostatsDlg::IDC_MODE_OFF,
                                            CSendAllThermostatsDlg::IDC_MODE_COOL, CSendAllThermostatsDlg::IDC_MODE_HEAT,
                                            CSendAllThermostatsDlg::IDC_MODE_EHEAT};

// Everything the user sets; all of it locks while the updates go out.
constexpr int kInputIDs[] = {
    CSendAllThermostatsDlg::IDC_SEND,       CSendAllThermostatsDlg::IDC_COOL,      CSendAllThermostatsDlg::IDC_HEAT,
    CSendAllThermostatsDlg::IDC_COOL_SPIN,  CSendAllThermostatsDlg::IDC_HEAT_SPIN, CSendAllThermostatsDlg::IDC_DAY,
    CSendAllThermostatsDlg::IDC_NIGHT,      CSendAllThermostatsDlg::IDC_MODE_AUTO, CSendAllThermostatsDlg::IDC_MODE_OFF,
    CSendAllThermostatsDlg::IDC_MODE_COOL,  CSendAllThermostatsDlg::IDC_MODE_HEAT, CSendAllThermostatsDlg::IDC_MODE_EHEAT,
    CSendAllThermostatsDlg::IDC_FAN_AUTO,   CSendAllThermostatsDlg::IDC_FAN_ON,
};

// Gives the suffix for a count: 1 gives an empty string, while 0 or 2 give "s", as in "2
// thermostats".
QString Plural(int n)
{
    return n == 1 ? QString() : QStringLiteral("s");
}

} // namespace

CSendAllThermostatsDlg::CSendAllThermostatsDlg(QWidget* pParent)
    : CDeviceDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Send Update To All Thermostats"));
    // Each setpoint is a numeric edit of at most three digits, four characters wide, with a spin
    // button as its buddy that steps the edit's value.
    const auto setpoint = [](int idEdit, int idSpin) {
        return Row{Edit(idEdit).Number().Limit(3).Chars(4), Spin(idSpin).Buddy(idEdit), Stretch()};
    };
    BuildForm(Column{
        Row{Box(QStringLiteral("Setpoints"),
                Column{Grid{{Label(QStringLiteral("Cool")), setpoint(IDC_COOL, IDC_COOL_SPIN)},
                            {Label(QStringLiteral("Heat")), setpoint(IDC_HEAT, IDC_HEAT_SPIN)}},
                       Stretch()}),
            Box(QStringLiteral("Day / Night"), Column{Radio(IDC_DAY, QStringLiteral("Day")).Group(),
                                                      Radio(IDC_NIGHT, QStringLiteral("Night")), Stretch()}),
            Box(QStringLiteral("Mode"),
                Column{Radio(IDC_MODE_AUTO, QStringLiteral("Auto")).Group(), Radio(IDC_MODE_OFF, QStringLiteral("Off")),
                       Radio(IDC_MODE_COOL, QStringLiteral("Cool")), Radio(IDC_MODE_HEAT, QStringLiteral("Heat")),
                       Radio(IDC_MODE_EHEAT, QStringLiteral("E Heat"))}),
            Box(QStringLiteral("Fan"), Column{Radio(IDC_FAN_AUTO, QStringLiteral("Auto")).Group(),
                                              Radio(IDC_FAN_ON, QStringLiteral("On")), Stretch()})},
        Label(IDC_STATUS, QString()).Wrap(),
        ProgressBar(IDC_PROGRESS),
        Row{Picture(IDC_ICON, IDB_UNTIL_NEXT_EVENT), Label(QStringLiteral("Updates Are Valid Until the Next Schedule Occurs")),
            Stretch(), Button(IDC_SEND, QStringLiteral("Send Updates")).Default(),
            Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
    // Editing either setpoint passes that edit's id to PushDeadband, so the other setpoint can be
    // moved to keep the deadband.
    Controls()
        .OnChanged({IDC_COOL, IDC_HEAT}, [this](int nID) { PushDeadband(nID); })
        .OnClicked(IDC_SEND, [this] { OnSendUpdates(); });
}

// Routes the CMD_WAS reply for each write to OnCmd_WAS, which drives the next write.
PLAT_MESSAGE_MAP(CSendAllThermostatsDlg, CDeviceDialog,
    plat::On(CMD_WAS, &CSendAllThermostatsDlg::OnCmd_WAS))

bool CSendAllThermostatsDlg::OnInitDialog()
{
    // With no document there is nothing to read defaults or thermostats from, so the dialog closes
    // with Cancel.
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc) {
        EndDialogLater(plat::IDCANCEL);
        return true;
    }
    SetDlgItemInt(IDC_COOL, pDoc->GetDefaultCoolSetpoint());
    SetDlgItemInt(IDC_HEAT, pDoc->GetDefaultHeatSetpoint());
    // Sets the spin ranges from the document's limits; the typed value is checked against these
    // same limits in OnSendUpdates.
    static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(IDC_COOL_SPIN))
        ->SetRange(pDoc->GetCoolSetpointMin(), pDoc->GetCoolSetpointMax());
    static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(IDC_HEAT_SPIN))
        ->SetRange(pDoc->GetHeatSetpointMin(), pDoc->GetHeatSetpointMax());
    // The defaults are Auto mode, Auto fan and Day.
    CheckRadioButton(IDC_MODE_AUTO, IDC_MODE_EHEAT, IDC_MODE_AUTO);
    CheckRadioButton(IDC_FAN_AUTO, IDC_FAN_ON, IDC_FAN_AUTO);
    CheckRadioButton(IDC_DAY, IDC_NIGHT, IDC_DAY);

    // The offline check comes after the form is filled but before any thermostat is looked up.
    if (g_bWorkOffline) {
        plat::MessageBox(this, QStringLiteral("Cannot Set All Thermostats when working offline."),
                         QStringLiteral("Set Thermostats Unavailable"), plat::MB_ICONEXCLAMATION);
        EndDialogLater(plat::IDCANCEL);
        return true;
    }
    // The controller's record supplies the name used in the messages below; without it the dialog
    // logs and closes.
    const Elements::SControllerKazData* pKaz = pDoc->GetControllerKazData(m_dwControllerID);
    if (!pKaz) {
        TraceLog(4, u"CSendAllThermostatsDlg::OnInitDialog()  unable to get structure for dwID = %#x", m_dwControllerID);
        EndDialogLater(plat::IDCANCEL);
        return true;
    }
    std::vector<uint32_t> stats;
    pDoc->GetControllerThermostats(m_dwControllerID, stats);
    m_pending.clear();
    // A thermostat with no data, or with no valid online flag, stays in the list; only one whose
    // online flag is valid and reads 0 is dropped.
    for (uint32_t dwID : stats) {
        const Elements::SThermostatData* pStat = pDoc->GetThermostatData(dwID);
        // Only thermostats known not to answer are left out.
        if (pStat && (pStat->status.nValidMask & SThermostatStatus::VALID_ONLINE) && pStat->status.bOnline == 0)
            continue;
        // SendNext takes ids from the back, so the last thermostat listed here is the first one
        // sent.
        m_pending.push_back(dwID);
    }
    if (m_pending.empty()) {
        plat::MessageBox(this, plat::Format(u"There are no Online thermostats attached to the controller \"%s\"", pKaz->strName),
                         QStringLiteral("Nothing To Do"), plat::MB_ICONEXCLAMATION);
        EndDialogLater(plat::IDCANCEL);
        return true;
    }
    const int nCount = static_cast<int>(m_pending.size());
    // The wording depends on the count: 1 gives "the thermostat", 3 gives "the 3 thermostats".
    SetDlgItemText(IDC_STATUS,
                   nCount == 1
                       ? plat::Format(u"The setpoints specified here will be sent to the thermostat on controller \"%s\"",
                                      pKaz->strName)
                       : plat::Format(u"The setpoints specified here will be sent to the %d thermostats on controller \"%s\"",
                                      nCount, pKaz->strName));
    QProgressBar* pProgress = GetProgress(IDC_PROGRESS);
    // One step per reply, whether it succeeded or failed: with 3 thermostats the bar runs from 0
    // to 3.
    pProgress->setRange(0, nCount);
    pProgress->setValue(0);
    GetDlgItem(IDC_SEND)->setFocus();
    // Returns false because focus was just put on the Send button.
    return false;
}

// The edited setpoint keeps its value. When a push helper returns a value, it is written into the
// other setpoint. The deadband size depends on the document's temperature scale.
void CSendAllThermostatsDlg::PushDeadband(int nID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return;
    const int nCool = GetDlgItemInt(IDC_COOL);
    const int nHeat = GetDlgItemInt(IDC_HEAT);
    const int nDeadband = StatDeadband(pDoc->GetTemperatureScale());
    if (nID == IDC_COOL) {
        // Editing Cool may move Heat within the heat limits; editing Heat may move Cool within the
        // cool limits.
        if (const auto nPushed = PushHeatFromCool(nCool, nHeat, nDeadband, pDoc->GetHeatSetpointMin(),
                                                  pDoc->GetHeatSetpointMax()))
            SetDlgItemInt(IDC_HEAT, *nPushed);
    } else if (const auto nPushed = PushCoolFromHeat(nCool, nHeat, nDeadband, pDoc->GetCoolSetpointMin(),
                                                     pDoc->GetCoolSetpointMax())) {
        SetDlgItemInt(IDC_COOL, *nPushed);
    }
}

void CSendAllThermostatsDlg::OnSendUpdates()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return;
    // Sending needs the program to be online and the controller's root to be established; either
    // failure shows its own message and sends nothing.
    if (g_bWorkOffline || !pDoc->IsRootEstablished(m_dwControllerID)) {
        plat::MessageBox(this,
                         g_bWorkOffline ? QStringLiteral("Cannot send setpoints when working offline.")
                                        : QStringLiteral("Cannot send setpoints because controller is not online."),
                         QStringLiteral("Thermostat Update"), plat::MB_ICONEXCLAMATION);
        return;
    }
    const SStatLimits limits{pDoc->GetCoolSetpointMin(), pDoc->GetCoolSetpointMax(), pDoc->GetHeatSetpointMin(),
                             pDoc->GetHeatSetpointMax()};
    // CheckStatSetpoints returns a fault only for bad setpoints; its bCool picks which edit the
    // warning balloon points at.
    if (const auto fault = CheckStatSetpoints(GetDlgItemInt(IDC_COOL), GetDlgItemInt(IDC_HEAT), limits)) {
        WarnAtField(GetDlgItem(fault->bCool ? IDC_COOL : IDC_HEAT), QStringLiteral("Warning:  Bad setpoint"),
                    fault->strText, plat::BalloonIcon::Warning);
        return;
    }
    // The busy flag is held for the whole sequence and released in SendNext once m_pending is
    // empty.
    TakeBusyFlag();
    MoveFocusOff(IDC_SEND);
    // SendNext reads the edits and radios again for every thermostat, so the inputs are locked to
    // keep every write the same.
    for (int nID : kInputIDs)
        EnableDlgItem(nID, false);
    // Only the first write starts here; each later one is started by the reply to the one before.
    SendNext();
}

void CSendAllThermostatsDlg::SendNext()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // Reached when the list is used up, or when the document is gone, which also ends the
    // sequence.
    if (m_pending.empty() || !pDoc) {
        ReleaseBusyFlag();
        SetDlgItemText(IDC_STATUS, QString());
        // The counts pick the message: 2 successes and 1 failure give "Successfully set 2
        // thermostats, but failed to set 1 thermostat."
        if (m_nFailed == 0)
            plat::MessageBox(this,
                             QStringLiteral("Successfully finished setting all thermostats.\n\nUpdates will be valid "
                                            "until the next schedule occurs."),
                             QStringLiteral("Set All Thermostats Finished"), plat::MB_ICONINFORMATION);
        else
            plat::MessageBox(this,
                             plat::Format(u"Successfully set %d thermostat%s, but failed to set %d thermostat%s.",
                                          m_nSucceeded, Plural(m_nSucceeded), m_nFailed, Plural(m_nFailed)),
                             QStringLiteral("Set All Thermostats Finished"), plat::MB_ICONEXCLAMATION);
        EndDialog(plat::IDOK);
        return;
    }
    // Removes the id before sending, so a reply always moves on to the next thermostat.
    const uint32_t dwID = m_pending.back();
    m_pending.pop_back();
    const Elements::SThermostatData* pStat = pDoc->GetThermostatData(dwID);
    // Missing data for a listed thermostat ends the whole dialog with Cancel.
    if (!pStat) {
        plat::MessageBox(this, QStringLiteral("Internal Error reading thermostat data"), QString());
        EndDialog(plat::IDCANCEL);
        return;
    }
    SetDlgItemText(IDC_STATUS, plat::Format(u"Setting thermostat \"%s\"", pStat->strName));
    auto pWrite = std::make_unique<SKazStatWrite>();
    pWrite->nStat = pStat->nAddress;
    pWrite->nDayNight = IsDlgButtonChecked(IDC_NIGHT) ? 4 : 0;
    pWrite->nCool = GetDlgItemInt(IDC_COOL);
    pWrite->nHeat = GetDlgItemInt(IDC_HEAT);
    // If several mode radios were checked, the last one would win; with none checked the mode
    // stays Auto.
    EStatModeRadio mode = MODE_AUTO;
    for (int i = 0; i < MODE_RADIO_COUNT; ++i)
        if (IsDlgButtonChecked(kModeIDs[i]))
            mode = EStatModeRadio(i);
    pWrite->nMode = StatModeCode(mode);
    // The fan is On only when its radio is checked; otherwise it is sent as Auto.
    pWrite->nFan = IsDlgButtonChecked(IDC_FAN_ON) ? 1 : 0;
    // The controller carries the write to its thermostat; a refused send
    // stops the sequence and leaves Cancel.
    CProxy::Get().SendCommand(CMD_WAS, m_dwControllerID, GetSafeHwnd(), std::move(pWrite));
}

plat::LRESULT CSendAllThermostatsDlg::OnCmd_WAS(plat::WPARAM wParam)
{
    // TakeReply returns the request matching wParam; a null result is ignored and does not move
    // the sequence on.
    const std::unique_ptr<SCommandRequest> pRequest = TakeReply(wParam);
    if (!pRequest)
        return 0;
    // Any result other than CMD_RESULT_DONE counts as a failure, yet the sequence carries on with
    // the next thermostat.
    if (pRequest->nResult == CMD_RESULT_DONE)
        ++m_nSucceeded;
    else
        ++m_nFailed;
    QProgressBar* pProgress = GetProgress(IDC_PROGRESS);
    pProgress->setValue(pProgress->value() + 1);
    SendNext();
    return 0;
}

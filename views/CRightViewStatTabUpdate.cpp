/*
 * Builds two identical halves, day and night, from the kDay and kNight tables: cool and heat
 * setpoints with spins, mode and fan radios, and a send button. UpdateView sets the spin ranges
 * from StatLimits, then fills the setpoints, mode and fan from the thermostat's status. Send
 * checks that sending is allowed and the setpoints are valid, packs an SKazStatWrite and sends
 * CMD_WAS through CProxy. It disables both send buttons until the message map routes the reply to
 * OnCmdUpdateComplete, which reports the result, refreshes the thermostat and re-enables them.
 * m_bLoading keeps PushDeadband quiet while values are loaded or cleared.
 */
#include "views/CRightViewStatTabUpdate.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

#include "comm/CProxy.h"
#include "comm/KazRecords.h"
#include "comm/SCommandRequest.h"
#include "dialogs/FieldWarning.h"
#include "model/CJovDoc.h"
#include "model/SThermostatData.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/Message.h"
#include "platform/MessageBox.h"
#include "platform/MessageMap.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "res/StringIds.h"
#include "uicore/StatTabRules.h"
#include "views/CRightViewStat.h"

using Elements::SThermostatData;
using Elements::SThermostatStatus;

namespace {

const QString kCaption = QStringLiteral("Thermostat Update");

// Control ids come from the same SHalf tables that UpdateView and Send use, so the layout and the
// logic agree. The mode radios go Auto, Off, Cool, Heat, E Heat, and that index is used directly
// as an EStatModeRadio value.
plat::ui::Node Half(const QString& strTitle, int idCool, int idCoolSpin, int idHeat, int idHeatSpin,
                    const int (&idModes)[5], const int (&idFans)[2], int idSend)
{
    using namespace plat::ui;
    const auto setpoint = [](int idEdit, int idSpin) {
        // The edit is read-only and takes at most three digits, so a setpoint changes only through
        // its spin buddy or in code.
        return Row{Edit(idEdit).ReadOnly().Number().Limit(3).Chars(4), Spin(idSpin).Buddy(idEdit), Stretch()};
    };
    const auto info = [] {
        return Custom(0, [](QWidget* pParent) {
            auto* pIcon = new QLabel(pParent);
            pIcon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
            return pIcon;
        });
    };
    return Box(strTitle,
               Column{
                   Grid{{Label(QStringLiteral("Cool")), setpoint(idCool, idCoolSpin)},
                        {Label(QStringLiteral("Heat")), setpoint(idHeat, idHeatSpin)}},
                   Row{Box(QStringLiteral("Mode"),
                           Column{Radio(idModes[0], QStringLiteral("Auto")).Group(), Radio(idModes[1], QStringLiteral("Off")),
                                  Radio(idModes[2], QStringLiteral("Cool")), Radio(idModes[3], QStringLiteral("Heat")),
                                  Radio(idModes[4], QStringLiteral("E Heat"))}),
                       Box(QStringLiteral("Fan"),
                           Column{Radio(idFans[0], QStringLiteral("Auto")).Group(), Radio(idFans[1], QStringLiteral("On")),
                                  Stretch()})},
                   Button(idSend, QStringLiteral("Send Updates")),
                   Row{info(), Label(QStringLiteral("Updates Are Valid Until the Next Schedule Occurs"))},
               });
}

} // namespace

// nDayNight is written into the record unchanged, 0 for day and 4 for night. pszSender names the
// caller for StatSendAllowed.
const CRightViewStatTabUpdate::SHalf CRightViewStatTabUpdate::kDay = {
    IDC_DAY_COOL, IDC_DAY_COOL_SPIN, IDC_DAY_HEAT, IDC_DAY_HEAT_SPIN,
    {IDC_DAY_AUTO, IDC_DAY_OFF, IDC_DAY_COOL_MODE, IDC_DAY_HEAT_MODE, IDC_DAY_EHEAT},
    {IDC_DAY_FAN_AUTO, IDC_DAY_FAN_ON}, 0, "CRightViewStatTabUpdate::OnBtnClickedDaySend"};
const CRightViewStatTabUpdate::SHalf CRightViewStatTabUpdate::kNight = {
    IDC_NIGHT_COOL, IDC_NIGHT_COOL_SPIN, IDC_NIGHT_HEAT, IDC_NIGHT_HEAT_SPIN,
    {IDC_NIGHT_AUTO, IDC_NIGHT_OFF, IDC_NIGHT_COOL_MODE, IDC_NIGHT_HEAT_MODE, IDC_NIGHT_EHEAT},
    {IDC_NIGHT_FAN_AUTO, IDC_NIGHT_FAN_ON}, 4, "CRightViewStatTabUpdate::OnBtnClickedNightSend"};

PLAT_MESSAGE_MAP(CRightViewStatTabUpdate, plat::CTabPageSSL,
                 plat::On(CMD_WAS, &CRightViewStatTabUpdate::OnCmdUpdateComplete))

CRightViewStatTabUpdate::CRightViewStatTabUpdate(CRightViewStat* pView, QWidget* pParent)
    : plat::CTabPageSSL(pParent)
    , m_pView(pView)
{
    using namespace plat::ui;
    setObjectName(QString::number(IDD));
    BuildForm(Column{
        Row{Half(QStringLiteral("Day (Occupied)"), kDay.idCool, kDay.idCoolSpin, kDay.idHeat, kDay.idHeatSpin,
                 kDay.idModes, kDay.idFans, IDC_DAY_SEND),
            Label(IDC_OR, QStringLiteral("Or")).Align(Qt::AlignCenter),
            Half(QStringLiteral("Night (Unoccupied)"), kNight.idCool, kNight.idCoolSpin, kNight.idHeat,
                 kNight.idHeatSpin, kNight.idModes, kNight.idFans, IDC_NIGHT_SEND),
            Stretch()},
        Stretch(),
    });
    // All four setpoint edits share one handler, which gets the id of the edit that changed.
    Controls()
        .OnClicked(IDC_DAY_SEND, [this] { OnBtnClickedDaySend(); })
        .OnClicked(IDC_NIGHT_SEND, [this] { OnBtnClickedNightSend(); })
        .OnChanged({IDC_DAY_COOL, IDC_DAY_HEAT, IDC_NIGHT_COOL, IDC_NIGHT_HEAT}, [this](int nID) { PushDeadband(nID); });
}

void CRightViewStatTabUpdate::InitializeControls()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(16);
    font.setBold(true);
    GetDlgItem(IDC_OR)->setFont(font);
}

void CRightViewStatTabUpdate::ClearView()
{
    // The flag stops clearing the edits from triggering PushDeadband on the other setpoint of each
    // half.
    m_bLoading = true;
    for (int nID : {IDC_DAY_COOL, IDC_DAY_HEAT, IDC_NIGHT_COOL, IDC_NIGHT_HEAT})
        SetDlgItemText(nID, QString());
    m_bLoading = false;
}

void CRightViewStatTabUpdate::UpdateView()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const SThermostatData* pStat = pDoc ? pDoc->GetThermostatData(m_pView->dwID) : nullptr;
    if (!pStat) {
        TraceLog(4, u"CRightViewStatTabUpdate::UpdateView()  unable to find element at dwID = %#x", m_pView->dwID);
        return;
    }
    const SThermostatStatus& status = pStat->status;
    const SStatLimits limits = StatLimits(*pDoc, *pStat);
    // Both halves get the same limits, so day and night spins have identical cool and heat ranges.
    for (const SHalf* pHalf : {&kDay, &kNight}) {
        static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(pHalf->idCoolSpin))->SetRange(limits.nCoolMin, limits.nCoolMax);
        static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(pHalf->idHeatSpin))->SetRange(limits.nHeatMin, limits.nHeatMax);
    }

    // The thermostat's own values are shown as they are, not pushed apart.
    m_bLoading = true;
    const SStatSetpoints setpoints = StatUpdateSetpoints(*pDoc, status);
    SetDlgItemInt(IDC_DAY_COOL, setpoints.nCoolDay);
    SetDlgItemInt(IDC_DAY_HEAT, setpoints.nHeatDay);
    SetDlgItemInt(IDC_NIGHT_COOL, setpoints.nCoolNight);
    SetDlgItemInt(IDC_NIGHT_HEAT, setpoints.nHeatNight);
    m_bLoading = false;

    bool bUnknownMode = false;
    bool bUnknownFan = false;
    // Mode and fan are read only when their valid bit is set in nValidMask. An unmatched string
    // sets its flag for the log below but still yields a radio index.
    const EStatModeRadio mode = StatModeRadio(status.nValidMask & SThermostatStatus::VALID_MODE, status.strMode,
                                              bUnknownMode);
    const int nFan = StatFanRadio(status.nValidMask & SThermostatStatus::VALID_FAN, status.strFan, bUnknownFan);
    if (bUnknownMode)
        TraceLog(4, u"CRightViewStatTabUpdate::UpdateView()  mode string \"%s\" does not match any literal",
                 status.strMode);
    if (bUnknownFan)
        TraceLog(4, u"CRightViewStatTabUpdate::UpdateView()  fan string \"%s\" does not match any literal",
                 status.strFan);
    const bool bEmergencyHeat = StatHasEmergencyHeat(pStat->strModel);
    for (const SHalf* pHalf : {&kDay, &kNight}) {
        // This checks the radio at the mode index and clears the others between the first and last
        // ids of the half.
        CheckRadioButton(pHalf->idModes[0], pHalf->idModes[4], pHalf->idModes[mode]);
        CheckRadioButton(pHalf->idFans[0], pHalf->idFans[1], pHalf->idFans[nFan]);
        // The E Heat radio is shown in both halves only when the thermostat's model supports
        // emergency heat.
        GetDlgItem(pHalf->idModes[MODE_EHEAT])->setVisible(bEmergencyHeat);
    }
}

void CRightViewStatTabUpdate::OnBtnClickedDaySend()
{
    Send(kDay);
}

void CRightViewStatTabUpdate::OnBtnClickedNightSend()
{
    Send(kNight);
}

void CRightViewStatTabUpdate::Send(const SHalf& half)
{
    const uint32_t dwID = m_pView->dwID;
    // When sending is refused, the reason's message is chosen in this order: working offline,
    // thermostat not online, controller not online.
    if (!StatSendAllowed(this, dwID,
                         {u"Cannot send setpoints when working offline.",
                          u"Cannot send setpoints to a thermostat that is not online.",
                          u"Cannot send setpoints because controller is not online.", half.pszSender}))
        return;
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const SThermostatData* pStat = pDoc->GetThermostatData(dwID);
    const int nCool = GetDlgItemInt(half.idCool);
    const int nHeat = GetDlgItemInt(half.idHeat);
    // On a fault, the balloon points at the offending cool or heat edit and nothing is sent.
    if (const auto fault = CheckStatSetpoints(nCool, nHeat, StatLimits(*pDoc, *pStat))) {
        WarnAtField(GetDlgItem(fault->bCool ? half.idCool : half.idHeat), QStringLiteral("Warning:  Bad setpoint"),
                    fault->strText, plat::BalloonIcon::Warning);
        return;
    }

    auto pRecord = std::make_unique<SKazStatWrite>();
    pRecord->nStat = pStat->nAddress;
    pRecord->nDayNight = half.nDayNight;
    pRecord->nCool = nCool;
    pRecord->nHeat = nHeat;
    EStatModeRadio mode = MODE_AUTO;
    // The last checked radio wins, and Auto stays when none is checked.
    for (int i = 0; i < MODE_RADIO_COUNT; ++i)
        if (IsDlgButtonChecked(half.idModes[i]))
            mode = EStatModeRadio(i);
    pRecord->nMode = StatModeCode(mode);
    // Fan is 1 when On is checked and 0 otherwise, so an unchecked pair sends Auto.
    pRecord->nFan = IsDlgButtonChecked(half.idFans[1]) ? 1 : 0;
    // SendCommand takes the base payload type, so the derived record is converted before the call.
    std::unique_ptr<SPovYilValue> pValue = std::move(pRecord);
    // A refused command leaves nothing pending, so the buttons stay usable.
    if (CProxy::Get().SendCommand(CMD_WAS, dwID, GetSafeHwnd(), pValue) != 0)
        EnableSendButtons(false);
}

void CRightViewStatTabUpdate::OnCmdUpdateComplete(plat::WPARAM wParam)
{
    // A message without a payload is ignored.
    const std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    if (!pRequest)
        return;
    // Any result other than CMD_RESULT_DONE is reported as a failure to communicate.
    if (pRequest->nResult == CMD_RESULT_DONE)
        plat::MessageBox(this,
                         QStringLiteral("Temporary Thermostat Update Complete!\n\nUpdates are Valid Until the Next "
                                        "Schedule Occurs"),
                         kCaption, plat::MB_ICONINFORMATION);
    else
        plat::MessageBox(this, QStringLiteral("Cannot Communicate with Thermostat"), kCaption, plat::MB_ICONEXCLAMATION);
    // This refreshes the thermostat the request was for, taken from the reply, not from the view's
    // current id.
    CRightViewStat::RefreshStat(pRequest->dwID, false);
    // Send disabled both halves' buttons, so both are re-enabled whichever half was sent.
    EnableSendButtons(true);
}

void CRightViewStatTabUpdate::EnableSendButtons(bool bEnable)
{
    EnableDlgItem(IDC_DAY_SEND, bEnable);
    EnableDlgItem(IDC_NIGHT_SEND, bEnable);
}

void CRightViewStatTabUpdate::PushDeadband(int nID)
{
    if (m_bLoading)
        return;
    // Any id other than the day cool or heat edit is treated as belonging to the night half.
    const SHalf& half = (nID == kDay.idCool || nID == kDay.idHeat) ? kDay : kNight;
    // The last argument tells KeepSetpointGap whether the cool edit changed, so the other setpoint
    // is the one moved.
    KeepSetpointGap(*this, half.idCool, half.idHeat, nID == half.idCool);
}

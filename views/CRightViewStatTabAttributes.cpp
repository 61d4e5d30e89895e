/*
 * Edits the settings of one wired thermostat: description, address, model, setpoint ranges, remote
 * sensor fitting and labels, outdoor broadcast, and the two LED lamps. Plain fields follow the
 * UpdateView / IsViewDirty / UpdateStructures cycle against the record that the view's dwID names.
 * Setpoint ranges and the broadcast are instead sent to the device through CProxy commands. Their
 * answers come back as CMD_WMM and CMD_WOS messages, and the record changes only from those
 * answers. Label radio clicks and LED label edits are copied straight into the owning view's
 * controls, and OnUpdateUI rules enable the controls that depend on a fitted sensor, a checked
 * lamp or a connected controller.
 */
#include "views/CRightViewStatTabAttributes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "comm/CProxy.h"
#include "comm/KazRecords.h"
#include "comm/SCommandRequest.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SControllerData.h"
#include "model/SThermostatData.h"
#include "platform/CJovSettings.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"
#include "platform/Format.h"
#include "platform/Message.h"
#include "platform/MessageBox.h"
#include "platform/MessageMap.h"
#include "platform/StringTable.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "res/StringIds.h"
#include "uicore/StatTabRules.h"
#include "views/CRightViewStat.h"

using Elements::SControllerKazData;
using Elements::SThermostatData;

namespace {

// A three-state box that changes only when the program sets it: a click
// asks for a change, which the device's answer makes.
class CManualCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    // With an empty nextCheckState, a click does not toggle the box. The clicked signal still
    // fires, so the handler sees the state the program last set: confirmed, pending or off.
    void nextCheckState() override {}
};

// Maps Qt's tri-state to the plat button constants; pBox must be a QCheckBox.
int CheckState(QWidget* pBox)
{
    switch (static_cast<QCheckBox*>(pBox)->checkState()) {
    case Qt::Checked: return plat::BST_CHECKED;
    case Qt::PartiallyChecked: return plat::BST_INDETERMINATE;
    default: return plat::BST_UNCHECKED;
    }
}

// This is an unchecked cast, used only on the spin control ids.
plat::CSpinButtonCtrl* SpinOf(QWidget* pControl)
{
    return static_cast<plat::CSpinButtonCtrl*>(pControl);
}

} // namespace

// Commands are sent with this page's GetSafeHwnd, and their replies arrive here as CMD_WMM and
// CMD_WOS.
PLAT_MESSAGE_MAP(CRightViewStatTabAttributes, plat::CTabPageSSL,
                 plat::On(CMD_WMM, &CRightViewStatTabAttributes::OnCmd_WMM),
                 plat::On(CMD_WOS, &CRightViewStatTabAttributes::OnCmd_WOS))

CRightViewStatTabAttributes::CRightViewStatTabAttributes(CRightViewStat* pView, QWidget* pParent)
    : plat::CTabPageSSL(pParent)
    , m_pView(pView)
{
    using namespace plat::ui;
    setObjectName(QString::number(IDD));
    // The range edits are read-only numbers of up to 3 digits, so they change only through their
    // spins or from code (UpdateView, OnFactoryRanges).
    const auto range = [](int idEdit, int idSpin) {
        return Row{Edit(idEdit).ReadOnly().Number().Limit(3).Chars(4), Spin(idSpin).Buddy(idEdit), Stretch()};
    };
    // These string-table texts are both the radio captions and the label values stored in the
    // record, because UpdateStructures saves the checked radio's caption.
    const QString strRoom = plat::LoadString(IDS_STAT_LABEL_ROOM);
    const QString strReturn = plat::LoadString(IDS_STAT_LABEL_RETURN_AIR);
    const QString strOutdoor = plat::LoadString(IDS_STAT_LABEL_OUTDOOR);
    const QString strSupply = plat::LoadString(IDS_STAT_LABEL_SUPPLY_AIR);
    BuildForm(Row{
        Column{
            Grid{{Label(IDC_DESCRIPTION_LABEL, QStringLiteral("Description")), Edit(IDC_DESCRIPTION).Limit(64)},
                 {Label(IDC_ADDRESS_LABEL, QStringLiteral("Address")),
                  Row{Edit(IDC_ADDRESS).ReadOnly().Number().Limit(2).Chars(3), Spin(IDC_ADDRESS_SPIN).Buddy(IDC_ADDRESS),
                      Stretch()}},
                 {Label(IDC_MODEL_LABEL, QStringLiteral("Model")), Combo(IDC_MODEL).Items(StatModelNames())}},
            Box(QStringLiteral("Min/Max Setpoint Ranges"),
                Column{Row{Box(QStringLiteral("Cooling"),
                               Grid{{Label(QStringLiteral("Maximum Setpoint")), range(IDC_COOL_MAX, IDC_COOL_MAX_SPIN)},
                                    {Label(QStringLiteral("Minimum Setpoint")), range(IDC_COOL_MIN, IDC_COOL_MIN_SPIN)}}),
                           Box(QStringLiteral("Heating"),
                               Grid{{Label(QStringLiteral("Maximum Setpoint")), range(IDC_HEAT_MAX, IDC_HEAT_MAX_SPIN)},
                                    {Label(QStringLiteral("Minimum Setpoint")), range(IDC_HEAT_MIN, IDC_HEAT_MIN_SPIN)}})},
                       Row{Button(IDC_UPDATE_RANGES, QStringLiteral("Update Setpoint Ranges")),
                           Button(IDC_FACTORY, QStringLiteral("Factory Settings")), Stretch()}}),
            Stretch(),
        },
        Column{
            Box(IDC_LABELS_GROUP, QStringLiteral("Remote Input Labels"),
                Grid{{Check(IDC_INDOOR_FITTED, QStringLiteral("ULM-IDS")), Radio(IDC_ROOM, strRoom).Group(),
                      Radio(IDC_RETURN_AIR, strReturn)},
                     {Check(IDC_OUTDOOR_FITTED, QStringLiteral("ULM-ODT")), Radio(IDC_OUTDOOR, strOutdoor).Group(),
                      Radio(IDC_SUPPLY_AIR, strSupply)},
                     {Empty(), Custom(IDC_BROADCAST,
                                      [](QWidget* pParentForm) {
                                          // The broadcast box is a tri-state CManualCheckBox, so a
                                          // pending request can be shown as partially checked.
                                          auto* pBox = new CManualCheckBox(QStringLiteral("Broadcast Outdoor"),
                                                                           pParentForm);
                                          pBox->setTristate(true);
                                          return pBox;
                                      })
                                   .Span(2)},
                     {Check(IDC_LED1, QStringLiteral("LED1")), Edit(IDC_LED1_LABEL).Limit(10).Span(2)},
                     {Check(IDC_LED2, QStringLiteral("LED2")), Edit(IDC_LED2_LABEL).Limit(10).Span(2)}}),
            Stretch(),
        },
        Stretch(),
    });

    // Label radios and LED label edits write through to the view's matching controls at once,
    // without waiting for UpdateStructures.
    Controls()
        .OnClicked(IDC_UPDATE_RANGES, [this] { OnBtnClickedUpdateSetpointRanges(); })
        .OnClicked(IDC_FACTORY, [this] { OnFactoryRanges(); })
        .OnClicked(IDC_BROADCAST, [this] { OnBnClickedCheckBroadcastOutdoor(); })
        .OnClicked({IDC_ROOM, IDC_RETURN_AIR},
                   [this](int nID) { m_pView->SetDlgItemText(CRightViewStat::IDC_INDOOR_LABEL, GetDlgItemText(nID)); })
        .OnClicked({IDC_OUTDOOR, IDC_SUPPLY_AIR},
                   [this](int nID) { m_pView->SetDlgItemText(CRightViewStat::IDC_OUTDOOR_LABEL, GetDlgItemText(nID)); })
        .OnClicked(IDC_INDOOR_FITTED,
                   [this] {
                       // Unchecking the indoor sensor resets its label radio to Room.
                       if (!IsDlgButtonChecked(IDC_INDOOR_FITTED))
                           CheckRadioButton(IDC_ROOM, IDC_RETURN_AIR, IDC_ROOM);
                   })
        .OnClicked(IDC_OUTDOOR_FITTED, [this] { OnOutdoorFittedClicked(); })
        .OnClicked(IDC_LED1, [this] { OnLampClicked(1); })
        .OnClicked(IDC_LED2, [this] { OnLampClicked(2); })
        .OnChanged(IDC_LED1_LABEL,
                   [this] { m_pView->SetDlgItemText(CRightViewStat::IDC_LED1_LABEL, GetDlgItemText(IDC_LED1_LABEL)); })
        .OnChanged(IDC_LED2_LABEL,
                   [this] { m_pView->SetDlgItemText(CRightViewStat::IDC_LED2_LABEL, GetDlgItemText(IDC_LED2_LABEL)); })
        .OnUpdateUI({IDC_ROOM, IDC_RETURN_AIR},
                    [this](plat::CCmdUI& ui) { ui.Enable(IsDlgButtonChecked(IDC_INDOOR_FITTED)); })
        .OnUpdateUI({IDC_OUTDOOR, IDC_SUPPLY_AIR},
                    [this](plat::CCmdUI& ui) { ui.Enable(IsDlgButtonChecked(IDC_OUTDOOR_FITTED)); })
        .OnUpdateUI(IDC_BROADCAST,
                    [this](plat::CCmdUI& ui) {
                        // Broadcast is usable only while the record's parent controller reports
                        // IDS_CONN_ESTABLISHED and the outdoor sensor is checked.
                        CJovDoc* pDoc = CJovDoc::GetDoc();
                        const SThermostatData* pStat = pDoc ? pDoc->GetThermostatData(m_pView->dwID) : nullptr;
                        const Elements::SControllerData* pController =
                            pStat ? pDoc->GetControllerData(pStat->dwParentID) : nullptr;
                        ui.Enable(pController &&
                                  pController->status.nConnectionStatus == int32_t(IDS_CONN_ESTABLISHED) &&
                                  IsDlgButtonChecked(IDC_OUTDOOR_FITTED));
                    })
        .OnUpdateUI(IDC_LED1_LABEL, [this](plat::CCmdUI& ui) { ui.Enable(IsDlgButtonChecked(IDC_LED1)); })
        .OnUpdateUI(IDC_LED2_LABEL, [this](plat::CCmdUI& ui) { ui.Enable(IsDlgButtonChecked(IDC_LED2)); });
}

// Makes the description, address and model labels bold.
void CRightViewStatTabAttributes::InitializeControls()
{
    for (int nID : {IDC_DESCRIPTION_LABEL, IDC_ADDRESS_LABEL, IDC_MODEL_LABEL}) {
        QFont font = GetDlgItem(nID)->font();
        font.setBold(true);
        GetDlgItem(nID)->setFont(font);
    }
}

// Blanks the text fields only. The checkboxes, radios, model selection and broadcast box keep
// their state.
void CRightViewStatTabAttributes::ClearView()
{
    for (int nID : {IDC_DESCRIPTION, IDC_ADDRESS, IDC_COOL_MAX, IDC_COOL_MIN, IDC_HEAT_MAX, IDC_HEAT_MIN,
                    IDC_LED1_LABEL, IDC_LED2_LABEL})
        SetDlgItemText(nID, QString());
}

// Finds the controller through the view's tree parent id. IsParentEstablished instead uses the
// record's dwParentID.
SControllerKazData* CRightViewStatTabAttributes::GetTreeController() const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    return pDoc ? pDoc->GetControllerKazData(m_pView->GetTreeParentID()) : nullptr;
}

// Returns false when the record or its parent controller is missing.
bool CRightViewStatTabAttributes::IsParentEstablished() const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const SThermostatData* pStat = pDoc ? pDoc->GetThermostatData(m_pView->dwID) : nullptr;
    const Elements::SControllerData* pController = pStat ? pDoc->GetControllerData(pStat->dwParentID) : nullptr;
    return pController && pController->IsEstablished();
}

// Fills the page only for elements of type ET_THERMOSTAT; any other element leaves the controls as
// they were.
void CRightViewStatTabAttributes::UpdateView()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc || pDoc->GetElementType(m_pView->dwID) != ET_THERMOSTAT)
        return;
    SThermostatData* pStat = pDoc->GetThermostatData(m_pView->dwID);
    if (!pStat) {
        TraceLog(4, u"CRightViewStatTabAttributes::UpdateView()  unable to find element at dwID = %#x", m_pView->dwID);
        return;
    }
    SetDlgItemText(IDC_DESCRIPTION, pStat->strName);
    // The model combo is selected by the index that StatModelIndex gives for the stored model
    // text.
    plat::SetCurSel(GetDlgItem(IDC_MODEL), StatModelIndex(pStat->strModel));
    SetDlgItemInt(IDC_ADDRESS, pStat->nAddress);

    const uint32_t dwParentID = m_pView->GetTreeParentID();
    const SControllerKazData* pController = pDoc->GetControllerKazData(dwParentID);
    // Without the tree controller the method stops here, so the ranges, sensors and LEDs keep
    // their previous values.
    if (!pController) {
        TraceLog(4, u"CRightViewStatTabAttributes::UpdateView()  unable to find parent element at dwParentID = %#x",
                 dwParentID);
        return;
    }
    // The address spin runs from 1 to the maximum for the controller's model.
    SpinOf(GetDlgItem(IDC_ADDRESS_SPIN))->SetRange(1, StatAddressMax(pController->nModel));

    SetDlgItemInt(IDC_COOL_MIN, pDoc->GetScaledTemperature(pStat->fCoolMin));
    SetDlgItemInt(IDC_COOL_MAX, pDoc->GetScaledTemperature(pStat->fCoolMax));
    SetDlgItemInt(IDC_HEAT_MIN, pDoc->GetScaledTemperature(pStat->fHeatMin));
    SetDlgItemInt(IDC_HEAT_MAX, pDoc->GetScaledTemperature(pStat->fHeatMax));
    // The spin limits are the document's factory setpoint bounds, the same values OnFactoryRanges
    // loads.
    for (int nID : {IDC_COOL_MIN_SPIN, IDC_COOL_MAX_SPIN})
        SpinOf(GetDlgItem(nID))->SetRange(pDoc->GetCoolSetpointMin(), pDoc->GetCoolSetpointMax());
    for (int nID : {IDC_HEAT_MIN_SPIN, IDC_HEAT_MAX_SPIN})
        SpinOf(GetDlgItem(nID))->SetRange(pDoc->GetHeatSetpointMin(), pDoc->GetHeatSetpointMax());

    CheckDlgButton(IDC_INDOOR_FITTED, pStat->bRemoteIndoor ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    CheckDlgButton(IDC_OUTDOOR_FITTED, pStat->bRemoteOutdoor ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    bool bReplaced = false;
    // The result is added to the first radio's id, so 0 picks Room and 1 picks the next radio.
    // When bReplaced is set, the record's label is overwritten with the Room string.
    const int nIndoor = StatLabelRadio(pStat->strIndoorLabel, IDS_STAT_LABEL_ROOM, IDS_STAT_LABEL_RETURN_AIR, bReplaced);
    CheckRadioButton(IDC_ROOM, IDC_RETURN_AIR, IDC_ROOM + nIndoor);
    if (bReplaced)
        pStat->strIndoorLabel = plat::LoadString(IDS_STAT_LABEL_ROOM);
    const int nOutdoor = StatLabelRadio(pStat->strOutdoorLabel, IDS_STAT_LABEL_OUTDOOR, IDS_STAT_LABEL_SUPPLY_AIR,
                                        bReplaced);
    CheckRadioButton(IDC_OUTDOOR, IDC_SUPPLY_AIR, IDC_OUTDOOR + nOutdoor);
    if (bReplaced)
        pStat->strOutdoorLabel = plat::LoadString(IDS_STAT_LABEL_OUTDOOR);

    CheckDlgButton(IDC_LED1, pStat->bLed1 ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    CheckDlgButton(IDC_LED2, pStat->bLed2 ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    SetDlgItemText(IDC_LED1_LABEL, pStat->strLed1Label);
    SetDlgItemText(IDC_LED2_LABEL, pStat->strLed2Label);
    // This runs last so the broadcast box reflects the controller's current broadcaster.
    RefreshSensors();
}

// Checks the box when the controller's broadcasting address equals this thermostat's address, and
// unchecks it otherwise. Either way it replaces a pending partially-checked state.
void CRightViewStatTabAttributes::RefreshSensors()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const SControllerKazData* pController = GetTreeController();
    if (!pController) {
        TraceLog(4, u"%S()  unable to get parent controller", "CRightViewStatTabAttributes::RefreshSensors");
        return;
    }
    const SThermostatData* pStat = pDoc->GetThermostatData(m_pView->dwID);
    if (!pStat) {
        TraceLog(4, u"%S  unable to find element at dwID = %#x", "CRightViewStatTabAttributes::RefreshSensors",
                 m_pView->dwID);
        return;
    }
    SetBroadcastBox(pController->status.nOutdoorBroadcast == pStat->nAddress ? plat::BST_CHECKED
                                                                            : plat::BST_UNCHECKED);
}

// This is the only code path that changes the broadcast box, since clicks do not toggle it.
void CRightViewStatTabAttributes::SetBroadcastBox(int nState)
{
    static_cast<QCheckBox*>(GetDlgItem(IDC_BROADCAST))
        ->setCheckState(nState == plat::BST_CHECKED         ? Qt::Checked
                        : nState == plat::BST_INDETERMINATE ? Qt::PartiallyChecked
                                                            : Qt::Unchecked);
}

// Labels are compared without regard to case. No model selection (nModel < 0) counts as dirty.
// Setpoint ranges and broadcast are not compared because they reach the record only through device
// replies.
bool CRightViewStatTabAttributes::IsViewDirty()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const SThermostatData* pStat = pDoc ? pDoc->GetThermostatData(m_pView->dwID) : nullptr;
    if (!pStat) {
        TraceLog(4, u"CRightViewStatTabAttributes::IsViewDirty()  unable to find element at dwID = %#x",
                 m_pView->dwID);
        return false;
    }
    const int nModel = plat::GetCurSel(GetDlgItem(IDC_MODEL));
    const auto checked = [this](int nID) { return IsDlgButtonChecked(nID) == plat::BST_CHECKED; };
    // When the second radio is not checked, the first radio's caption is used, including when
    // neither is checked.
    const QString strIndoor = GetDlgItemText(checked(IDC_RETURN_AIR) ? IDC_RETURN_AIR : IDC_ROOM);
    const QString strOutdoor = GetDlgItemText(checked(IDC_SUPPLY_AIR) ? IDC_SUPPLY_AIR : IDC_OUTDOOR);
    return GetDlgItemText(IDC_DESCRIPTION) != pStat->strName ||
           GetDlgItemInt(IDC_ADDRESS) != pStat->nAddress || nModel < 0 ||
           GetDlgItemText(IDC_MODEL) != pStat->strModel || checked(IDC_INDOOR_FITTED) != (pStat->bRemoteIndoor != 0) ||
           checked(IDC_OUTDOOR_FITTED) != (pStat->bRemoteOutdoor != 0) ||
           strIndoor.compare(pStat->strIndoorLabel, Qt::CaseInsensitive) != 0 ||
           strOutdoor.compare(pStat->strOutdoorLabel, Qt::CaseInsensitive) != 0 ||
           checked(IDC_LED1) != (pStat->bLed1 != 0) || checked(IDC_LED2) != (pStat->bLed2 != 0) ||
           GetDlgItemText(IDC_LED1_LABEL) != pStat->strLed1Label || GetDlgItemText(IDC_LED2_LABEL) != pStat->strLed2Label;
}

// Saves the fields that IsViewDirty compares. The model is kept unchanged when nothing is selected
// in the combo.
void CRightViewStatTabAttributes::UpdateStructures()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    SThermostatData* pStat = pDoc ? pDoc->GetThermostatData(m_pView->dwID) : nullptr;
    if (!pStat) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewStatTabAttributes::UpdateStructures",
                 m_pView->dwID);
        return;
    }
    pStat->strName = GetDlgItemText(IDC_DESCRIPTION);
    pStat->nAddress = GetDlgItemInt(IDC_ADDRESS);
    if (plat::GetCurSel(GetDlgItem(IDC_MODEL)) >= 0)
        pStat->strModel = GetDlgItemText(IDC_MODEL);
    pStat->bRemoteIndoor = IsDlgButtonChecked(IDC_INDOOR_FITTED) == plat::BST_CHECKED;
    pStat->bRemoteOutdoor = IsDlgButtonChecked(IDC_OUTDOOR_FITTED) == plat::BST_CHECKED;
    pStat->strIndoorLabel = GetDlgItemText(IsDlgButtonChecked(IDC_RETURN_AIR) ? IDC_RETURN_AIR : IDC_ROOM);
    pStat->strOutdoorLabel = GetDlgItemText(IsDlgButtonChecked(IDC_SUPPLY_AIR) ? IDC_SUPPLY_AIR : IDC_OUTDOOR);
    pStat->bLed1 = IsDlgButtonChecked(IDC_LED1) == plat::BST_CHECKED;
    pStat->bLed2 = IsDlgButtonChecked(IDC_LED2) == plat::BST_CHECKED;
    pStat->strLed1Label = GetDlgItemText(IDC_LED1_LABEL);
    pStat->strLed2Label = GetDlgItemText(IDC_LED2_LABEL);
}

// StatSendAllowed gets the message for each blocked case and the caller's name for logging.
void CRightViewStatTabAttributes::OnBtnClickedUpdateSetpointRanges()
{
    const uint32_t dwID = m_pView->dwID;
    if (!StatSendAllowed(this, dwID,
                         {u"Cannot update setpoint ranges when working offline.",
                          u"Cannot send setpoints ranges to a thermostat that is not online.",
                          u"Cannot send setpoint ranges because controller is not online.",
                          "CRightViewStatTabAttributes::OnBtnClickedUpdateSetpointRanges"}))
        return;
    CJovDoc* pDoc = CJovDoc::GetDoc();
    auto pRecord = std::make_unique<SKazStatLimits>();
    // The target thermostat number comes from the address edit, not from the record.
    pRecord->nStat = GetDlgItemInt(IDC_ADDRESS);
    pRecord->nCoolLow = GetDlgItemInt(IDC_COOL_MIN);
    pRecord->nCoolHigh = GetDlgItemInt(IDC_COOL_MAX);
    pRecord->nHeatLow = GetDlgItemInt(IDC_HEAT_MIN);
    pRecord->nHeatHigh = GetDlgItemInt(IDC_HEAT_MAX);
    // Refuses limits the document finds outside the factory ranges before anything is sent.
    if (!pDoc->IsSetpointRangeValid(pRecord->nCoolLow, pRecord->nCoolHigh, pRecord->nHeatLow, pRecord->nHeatHigh)) {
        plat::MessageBox(this, QStringLiteral("Configured temperature limits are outside of factory allowable ranges."),
                         QStringLiteral("Bad Setpoints"), plat::MB_ICONSTOP);
        return;
    }
    std::unique_ptr<SPovYilValue> pValue = std::move(pRecord);
    // A refused command leaves nothing pending, so the button stays usable.
    if (CProxy::Get().SendCommand(CMD_WMM, dwID, GetSafeHwnd(), pValue) != 0)
        EnableDlgItem(IDC_UPDATE_RANGES, false);
}

// Takes ownership of the reply payload and re-enables the button before any check, so a missing or
// failed reply still frees it.
void CRightViewStatTabAttributes::OnCmd_WMM(plat::WPARAM wParam)
{
    const std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    EnableDlgItem(IDC_UPDATE_RANGES, true);
    if (!pRequest)
        return;
    // The reply's data must be SKazStatLimits; any other type is treated as a failure.
    const auto* pLimits = dynamic_cast<const SKazStatLimits*>(pRequest->pData.get());
    if (pRequest->nResult != CMD_RESULT_DONE || !pLimits) {
        // The thermostat keeps its old limits, and so does the record.
        plat::MessageBox(this, QStringLiteral("Unable to update the setpoint ranges of the thermostat."),
                         QStringLiteral("Failure"), plat::MB_ICONEXCLAMATION);
        return;
    }
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // The record is found by the reply's dwID, not the page's current one, so a late reply updates
    // the thermostat that was sent to.
    SThermostatData* pStat = pDoc ? pDoc->GetThermostatData(pRequest->dwID) : nullptr;
    if (!pStat) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewStatTabAttributes::OnCmd_WMM",
                 pRequest->dwID);
        return;
    }
    // What the thermostat took, whatever the edits show by now.
    pStat->fCoolMin = pDoc->GetInternalTemperature(pLimits->nCoolLow);
    pStat->fCoolMax = pDoc->GetInternalTemperature(pLimits->nCoolHigh);
    pStat->fHeatMin = pDoc->GetInternalTemperature(pLimits->nHeatLow);
    pStat->fHeatMax = pDoc->GetInternalTemperature(pLimits->nHeatHigh);
    plat::MessageBox(this, QStringLiteral("Setpoints updated successfully"), QStringLiteral("Success"),
                     plat::MB_ICONINFORMATION);
}

// Only fills the four edits with factory bounds. Nothing is sent and the record is unchanged.
void CRightViewStatTabAttributes::OnFactoryRanges()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return;
    SetDlgItemInt(IDC_COOL_MIN, pDoc->GetCoolSetpointMin());
    SetDlgItemInt(IDC_COOL_MAX, pDoc->GetCoolSetpointMax());
    SetDlgItemInt(IDC_HEAT_MIN, pDoc->GetHeatSetpointMin());
    SetDlgItemInt(IDC_HEAT_MAX, pDoc->GetHeatSetpointMax());
    plat::MessageBox(this,
                     QStringLiteral("Factory Min/Max Setpoint Ranges have been loaded\nbut have NOT been sent to the "
                                    "thermostat.  To send\nthese settings to the thermostat, click the\n[Update "
                                    "Setpoint Ranges] button."),
                     QStringLiteral("Notice"), plat::MB_ICONINFORMATION);
}

// Acts only when the outdoor sensor is unchecked: it resets the label radio to Outdoor, then may
// switch the broadcast off.
void CRightViewStatTabAttributes::OnOutdoorFittedClicked()
{
    if (IsDlgButtonChecked(IDC_OUTDOOR_FITTED))
        return;
    CheckRadioButton(IDC_OUTDOOR, IDC_SUPPLY_AIR, IDC_OUTDOOR);
    if (!IsParentEstablished())
        return;
    // Only this thermostat's own broadcast goes with its sensor; another
    // thermostat's broadcast is left alone.
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const SThermostatData* pStat = pDoc->GetThermostatData(m_pView->dwID);
    const SControllerKazData* pController = GetTreeController();
    // StatSensorRemovalStopsBroadcast decides from the controller's broadcaster and this
    // thermostat's address.
    if (!pStat || !pController || !StatSensorRemovalStopsBroadcast(pController->status.nOutdoorBroadcast, pStat->nAddress))
        return;
    // The box is unchecked first; SendOutdoorBroadcast may then set it partially checked while the
    // request is pending.
    SetBroadcastBox(plat::BST_UNCHECKED);
    SendOutdoorBroadcast(0);
}

// Unchecking a lamp resets its label to the default text, Filter for LED1 and Fault for LED2.
void CRightViewStatTabAttributes::OnLampClicked(int nLamp)
{
    const int idCheck = nLamp == 1 ? IDC_LED1 : IDC_LED2;
    const int idLabel = nLamp == 1 ? IDC_LED1_LABEL : IDC_LED2_LABEL;
    const bool bChecked = IsDlgButtonChecked(idCheck) == plat::BST_CHECKED;
    if (!bChecked)
        SetDlgItemText(idLabel, plat::LoadString(nLamp == 1 ? IDS_STAT_LABEL_FILTER : IDS_STAT_LABEL_FAULT));
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // The record's lamp flag is written at once, so IsViewDirty no longer sees the checkbox as a
    // difference.
    if (SThermostatData* pStat = pDoc ? pDoc->GetThermostatData(m_pView->dwID) : nullptr)
        (nLamp == 1 ? pStat->bLed1 : pStat->bLed2) = bChecked;
    // The view's lamp row is shown or hidden to match the checkbox.
    m_pView->ShowLampRow(nLamp, bChecked);
}

void CRightViewStatTabAttributes::OnBnClickedCheckBroadcastOutdoor()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const SControllerKazData* pController = GetTreeController();
    if (!pController) {
        TraceLog(4, u"%S()  unable to get parent controller", "CRightViewStatTabAttributes::OnBnClickedCheckBroadcastOutdoor");
        return;
    }
    const SThermostatData* pStat = pDoc->GetThermostatData(m_pView->dwID);
    if (!pStat) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x",
                 "CRightViewStatTabAttributes::OnBnClickedCheckBroadcastOutdoor", m_pView->dwID);
        return;
    }
    const int nBroadcaster = pController->status.nOutdoorBroadcast;
    // The state read here is the one last set by the program, because the box does not toggle on
    // click. StatBroadcastClick chooses the action from that state, the current broadcaster and
    // this thermostat's address.
    switch (StatBroadcastClick(CheckState(GetDlgItem(IDC_BROADCAST)), nBroadcaster, pStat->nAddress)) {
    case EBroadcastClick::SendOff: SendOutdoorBroadcast(0); break;
    case EBroadcastClick::SendOn: SendOutdoorBroadcast(pStat->nAddress); break;
    // Another thermostat already broadcasts, so the user must confirm before this one takes over.
    case EBroadcastClick::AskThenSendOn:
        if (plat::MessageBox(this,
                             plat::Format(u"Outdoor broadcast is already enabled on thermostat at address %d.\nIf you "
                                          u"enable Outdoor broadcast on this thermostat, the other will be disabled.\n"
                                          u"Are you sure?",
                                          nBroadcaster),
                             QStringLiteral("Conflict"), plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES)
            SendOutdoorBroadcast(pStat->nAddress);
        break;
    case EBroadcastClick::Nothing: break;
    }
}

// Callers pass 0 to stop broadcasting or this thermostat's address to start it. When SendCommand
// returns 0, the box shows partially checked until the reply arrives.
void CRightViewStatTabAttributes::SendOutdoorBroadcast(int nNumber)
{
    auto pRecord = std::make_unique<SKazOutdoor>();
    pRecord->nStat = nNumber;
    std::unique_ptr<SPovYilValue> pValue = std::move(pRecord);
    if (CProxy::Get().SendCommand(CMD_WOS, m_pView->dwID, GetSafeHwnd(), pValue) == 0)
        SetBroadcastBox(plat::BST_INDETERMINATE);
}

// Needs an SKazOutdoor payload; otherwise nothing is shown or changed.
void CRightViewStatTabAttributes::OnCmd_WOS(plat::WPARAM wParam)
{
    const std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    const auto* pOutdoor = pRequest ? dynamic_cast<const SKazOutdoor*>(pRequest->pData.get()) : nullptr;
    if (!pOutdoor)
        return;
    // StatBroadcastOutcome supplies the message, the box state and whether the result goes into
    // the controller record.
    const SBroadcastOutcome outcome = StatBroadcastOutcome(pRequest->nResult, pOutdoor->nStat, pOutdoor->bBroadcasting);
    plat::MessageBox(this, outcome.strText, outcome.strCaption, outcome.nIcon);
    SetBroadcastBox(outcome.nBoxState);
    if (!outcome.bRecord)
        return;
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // The controller is found through the tree parent of the reply's dwID.
    SControllerKazData* pController =
        pDoc ? pDoc->GetControllerKazData(m_pView->GetTreeParentID(pRequest->dwID)) : nullptr;
    if (!pController) {
        TraceLog(4, u"%S()  unable to get parent controller", "CRightViewStatTabAttributes::OnCmd_WOS");
        return;
    }
    // Stores the broadcasting address so RefreshSensors and later clicks see the new broadcaster.
    pController->status.nOutdoorBroadcast = pOutdoor->nStat;
}

/*
 * Runs the vacation page of one thermostat element (dwID). After the element's data turns valid,
 * it reads the vacation's state, parameters and event, and OnCommandComplete shows each answer as
 * it arrives. Enabling checks the form, then sends one chain of writes: state off, event, state
 * on, parameters. Each successful state write triggers a fresh read of all three. Whether the form
 * can be edited, and which bands are grey, depends only on the stored state, through
 * IsVacationEnabled. Update-UI handlers and ShowColours both read that state.
 */
#include "ippages/plans/CRightViewPOVYILVacation.h"

#include <QFont>
#include <cmath>
#include <span>

#include "comm/PovYilCommand.h"
#include "ippages/plans/PlanEventFields.h"
#include "ippages/plans/PlanRules.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/FirmwareVersion.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilData.h"
#include "model/SPovYilVacationData.h"
#include "platform/CJovSettings.h"
#include "platform/CmdUI.h"
#include "platform/ControlMap.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"
#include "platform/UiLayout.h"
#include "uicore/PageHelp.h"

using namespace plat::ui;
using V = CRightViewPOVYILVacation;

namespace {

// Shared by the offline refusal in OnEnableVacation and by both state writes, so the user sees the
// same text whether the write was never sent or was refused.
const QString kStateRefused = QStringLiteral("Unable to update vacation state.");

// Locked while the vacation is enabled. The same list marks the controls a refused parameters
// write points at in OnEnableVacation.
const int kSettingsControls[] = {plan::IDC_MODE, plan::IDC_FAN, plan::IDC_COOL, plan::IDC_HEAT, plan::IDC_COOL_SPIN,
                                 plan::IDC_HEAT_SPIN, V::IDC_START_NOW, V::IDC_START_LATER, V::IDC_ENABLE};
// The end's fields (not its spins, which stay enabled).
const int kEndControls[] = {plan::kEndFields.idMonth, plan::kEndFields.idDay, plan::kEndFields.idYear,
                            plan::kEndFields.idHour, plan::kEndFields.idMinute, plan::kEndFields.idAm,
                            plan::kEndFields.idPm};
// Editable only when the vacation is not enabled and "Start Vacation Later" is checked.
const int kStartControls[] = {plan::kStartFields.idMonth, plan::kStartFields.idDay, plan::kStartFields.idYear,
                              plan::kStartFields.idHour, plan::kStartFields.idMinute, plan::kStartFields.idAm,
                              plan::kStartFields.idPm};

// Flattens several id arrays into one IdSet, so one update-UI handler covers them all;
// {kSettingsControls, kEndControls} gives 9 + 7 = 16 ids.
IdSet Ids(std::initializer_list<std::span<const int>> lists)
{
    std::vector<int> ids;
    for (std::span<const int> l : lists)
        ids.insert(ids.end(), l.begin(), l.end());
    return IdSet(ids);
}

void Tell(const QString& strText)
{
    plat::AfxMessageBox(strText);
}

// The start of the day after the PC's today, as a date value.
double TomorrowMidnight()
{
    // floor drops the time of day and + 1.0 moves to the next day; e.g. 45000.75 becomes 45000 + 1
    // = 45001.
    return std::floor(plat::NowAsOleDate()) + 1.0;
}

} // namespace

// Lays out four bands: settings, start, end and status. The caption of each column is fixed at 150
// wide, so the fields of all bands line up.
CRightViewPOVYILVacation::CRightViewPOVYILVacation(QWidget* pParent) : CRightViewPOVYIL(IDD, pParent)
{
    const Node settings = plat::ui::Box(IDC_SETTINGS_AREA, QString(),
        Row{Label(IDC_SETTINGS_CAPTION, QStringLiteral("Vacation Settings")).Width(150), plan::ModeSettingsLayout(),
            Stretch()});
    const Node start = plat::ui::Box(IDC_START_AREA, QString(),
        Row{Column{Label(IDC_START_CAPTION, QStringLiteral("Start Vacation Event")),
                   Radio(IDC_START_NOW, QStringLiteral("Start Vacation Now")),
                   Radio(IDC_START_LATER, QStringLiteral("Start Vacation Later"))}
                .Width(150),
            plan::DateTimeLayout(plan::kStartFields)});
    const Node end = plat::ui::Box(IDC_END_AREA, QString(),
        Row{Column{Label(IDC_END_CAPTION, QStringLiteral("End Vacation Event")),
                   Label(IDC_END_NOTE, QStringLiteral("(Return to Normal Schedules)"))}
                .Width(150),
            plan::DateTimeLayout(plan::kEndFields)});
    const Node status = plat::ui::Box(IDC_STATUS_AREA, QString(),
        Row{Label(IDC_STATUS_CAPTION, QStringLiteral("Vacation Status")).Width(150),
            Label(IDC_STATUS, QStringLiteral("--")).Chars(10), Stretch(),
            Button(IDC_ENABLE, QStringLiteral("Enable Vacation")), Button(IDC_DISABLE, QStringLiteral("Disable Vacation"))});
    BuildPage(Column{settings, start, end, status});

    for (int nID : {IDC_SETTINGS_CAPTION, IDC_START_CAPTION, IDC_END_CAPTION, IDC_STATUS_CAPTION}) {
        QFont font = GetDlgItem(nID)->font();
        font.setBold(true);
        GetDlgItem(nID)->setFont(font);
        SetLabelColors(nID, PovYilPalette::Title, QColor());
    }
    for (int nID : {IDC_SETTINGS_AREA, IDC_START_AREA, IDC_END_AREA})
        SetBandFrame(nID, PovYilPalette::Frame, 2);
    SetBandColor(IDC_STATUS_AREA, PovYilPalette::Lavender);
    SetBandFrame(IDC_STATUS_AREA, PovYilPalette::Frame, 2);
    SetLabelColors(IDC_STATUS, PovYilPalette::Title, PovYilPalette::Lavender);

    // "Start Vacation Now" is checked by default, so the start fields begin disabled and their
    // band grey.
    plan::InitModeSettings(*this);
    plan::InitDateTime(*this, plan::kStartFields, 2011);
    plan::InitDateTime(*this, plan::kEndFields, 2011);
    CheckDlgButton(IDC_START_NOW, plat::BST_CHECKED);
    ShowColours();

    // Clicking either start radio recolours the bands at once. Enabling of the controls themselves
    // comes from the update-UI handlers, which ask IsVacationEnabled each time.
    Controls()
        .OnClicked(IDC_ENABLE, [this] { OnEnableVacation(); })
        .OnClicked(IDC_DISABLE, [this] { DisableVacation(); })
        .OnClicked({IDC_START_NOW, IDC_START_LATER}, [this] { ShowColours(); })
        .OnUpdateUI(Ids({kSettingsControls, kEndControls}), [this](plat::CCmdUI& ui) { ui.Enable(!IsVacationEnabled()); })
        .OnUpdateUI(Ids({kStartControls}),
                    [this](plat::CCmdUI& ui) { ui.Enable(!IsVacationEnabled() && IsStartLater()); })
        .OnUpdateUI(IDC_DISABLE, [this](plat::CCmdUI& ui) { ui.Enable(IsVacationEnabled()); });
}

const SHelpPage* CRightViewPOVYILVacation::GetHelpPage() const
{
    return &kHelpVacation;
}

bool CRightViewPOVYILVacation::IsStartLater() const
{
    return IsDlgButtonChecked(IDC_START_LATER) == plat::BST_CHECKED;
}

bool CRightViewPOVYILVacation::IsVacationEnabled() const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // A null document, a zero dwID, missing data or a state not yet read all count as enabled, so
    // every field stays locked until a state answer arrives.
    const Elements::SPovYilVacationData* pVacation = pDoc && dwID ? pDoc->GetPovYilVacationData(dwID) : nullptr;
    return !pVacation || !pVacation->pState || pVacation->pState->bFlag;
}

// The settings and end bands follow the enabled state only. The start band is also grey when
// "Start Vacation Now" is chosen, matching the kStartControls update rule.
void CRightViewPOVYILVacation::ShowColours()
{
    const bool bEditable = !IsVacationEnabled();
    const QColor& area = bEditable ? PovYilPalette::Group : PovYilPalette::Grey;
    const QColor& startArea = bEditable && IsStartLater() ? PovYilPalette::Group : PovYilPalette::Grey;
    SetBandColor(IDC_SETTINGS_AREA, area);
    SetBandColor(IDC_END_AREA, area);
    SetBandColor(IDC_START_AREA, startArea);
}

void CRightViewPOVYILVacation::ClearView()
{
    // Back to the default "start now" choice, so after ShowColours the start band is grey again.
    CheckRadioButton(IDC_START_NOW, IDC_START_LATER, IDC_START_NOW);
    plan::ClearModeSettings(*this);
    plan::ClearDateTime(*this, plan::kStartFields);
    plan::ClearDateTime(*this, plan::kEndFields);
    SetDlgItemText(IDC_STATUS, QStringLiteral("--"));
    ShowColours();
}

void CRightViewPOVYILVacation::UpdateView(bool bFull)
{
    // Setpoint ranges and the 12/24-hour display are applied even offline. Only the thermostat's
    // stored values are skipped then.
    CRightViewPOVYIL::UpdateView(bFull);
    ApplySetpointRanges();
    for (const plan::SDateTimeIds* pIds : {&plan::kStartFields, &plan::kEndFields})
        plan::ApplyTimeDisplay(*this, *pIds, GetTimeDisplayMode());
    if (g_bWorkOffline)
        return;
    ShowState();
    ShowSettings();
    ShowEvent();
}

void CRightViewPOVYILVacation::StartRefresh()
{
    // Asks only for the element's data. The vacation reads follow from OnDataValid once that data
    // is valid.
    if (CPovYilAgent* pAgent = GetAgent(); pAgent && IsLoggedIn())
        pAgent->Read<CMD_RDS>(dwID);
}

void CRightViewPOVYILVacation::OnDataValid(uint32_t)
{
    ReadVacation();
}

void CRightViewPOVYILVacation::ReadVacation()
{
    // All three reads are queued without waiting. Each answer is shown separately in
    // OnCommandComplete, so the page may briefly show a mix of old and new values.
    if (CPovYilAgent* pAgent = GetAgent()) {
        pAgent->Read<CMD_RMVS>(dwID);
        pAgent->Read<CMD_RMVP>(dwID);
        pAgent->Read<CMD_RMVE>(dwID);
    }
}

void CRightViewPOVYILVacation::ApplySetpointRanges()
{
    plan::ApplySetpointRanges(*this, GetSetpointRanges());
}

void CRightViewPOVYILVacation::ShowState()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilVacationData* pVacation = pDoc ? pDoc->GetPovYilVacationData(dwID) : nullptr;
    // Without a read state the status text and colours keep their last values.
    if (!pVacation || !pVacation->pState)
        return;
    SetDlgItemText(IDC_STATUS, pVacation->pState->bFlag ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
    // A change of state changes which controls are editable, so the colours and control enabling
    // are refreshed together.
    ShowColours();
    UpdateDialogControls();
}

void CRightViewPOVYILVacation::ShowSettings()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    Elements::SPovYilVacationData* pVacation = pDoc ? pDoc->GetPovYilVacationData(dwID) : nullptr;
    if (!pVacation || !pVacation->pSettings)
        return;
    SPovYilVacationSettings& s = *pVacation->pSettings;
    // The last argument is true only when the temperature scale is 1.
    plan::ShowModeSettings(*this, s.nMode, s.nFan, s.nCoolSetpoint, s.nHeatSetpoint, GetTemperatureScale() == 1);
}

void CRightViewPOVYILVacation::ShowEvent()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    Elements::SPovYilVacationData* pVacation = pDoc ? pDoc->GetPovYilVacationData(dwID) : nullptr;
    if (!pVacation || !pVacation->pEvent)
        return;
    SPovYilVacationEvent& e = *pVacation->pEvent;
    // Rounded before it is shown, so the date shown is the rounded one's.
    e.dtStart = plan::RoundToTenMinutes(e.dtStart);
    const int nDisplay = GetTimeDisplayMode();
    // An invalid date leaves its fields as they were instead of showing a meaningless time.
    if (e.dtStart.GetStatus() == plat::COleDateTime::valid)
        plan::ShowDateTime(*this, plan::kStartFields, e.dtStart, nDisplay);
    if (e.dtEnd.GetStatus() == plat::COleDateTime::valid)
        plan::ShowDateTime(*this, plan::kEndFields, e.dtEnd, nDisplay);
}

void CRightViewPOVYILVacation::OnEnableVacation()
{
    const Elements::SPovYilConfigBasicData* pBasic = GetConfigBasicData();
    // The setpoint check runs first; nothing is read from the date fields and nothing is sent if
    // it fails.
    if (!plan::ModeSetpointsWithinLimits(*this, pBasic ? pBasic->pSetpointRanges.get() : nullptr)) {
        Tell(plan::SetpointLimitsMessage());
        return;
    }
    const plan::SModeSettings mode = plan::ReadModeSettings(*this);
    auto pSettings = std::make_unique<SPovYilVacationSettings>();
    pSettings->nMode = mode.nMode;
    pSettings->nFan = mode.nFan;
    pSettings->nCoolSetpoint = mode.nCool;
    pSettings->nHeatSetpoint = mode.nHeat;
    auto pEvent = std::make_unique<SPovYilVacationEvent>();

    const bool bStartGiven = IsStartLater();
    if (bStartGiven) {
        // A false return ends the enable without any write.
        if (!plan::ReadEventTime(*this, plan::kStartFields, true, pEvent->dtStart))
            return;
    } else {
        // Start now is sent as an invalid start date.
        pEvent->dtStart.SetStatus(plat::COleDateTime::invalid);
    }
    if (!plan::ReadEventTime(*this, plan::kEndFields, false, pEvent->dtEnd))
        return;
    // Older firmware cannot end a vacation on the day it starts.
    if (const Elements::SPovYilData* pStat = GetThermostat()) {
        if (const auto version = ParseFirmwareVersion(pStat->strFirmware)) {
            // Wi-Fi thermostats count as old below major version 6, others below 2. When the
            // firmware string does not parse, no check is made.
            const bool bOld = pStat->bWifi ? version->nMajor < 6 : version->nMajor < 2;
            // Any end before the next midnight is refused; e.g. an end at 23:00 today has m_dt
            // below TomorrowMidnight and is rejected.
            if (bOld && pEvent->dtEnd.m_dt < TomorrowMidnight()) {
                Tell(QStringLiteral("Vacation end day cannot be the same as the start day"));
                return;
            }
        }
    }
    // Only checked when a start was given. With "start now" the end is checked only by the
    // firmware rule above.
    if (bStartGiven && pEvent->dtEnd.m_dt < pEvent->dtStart.m_dt) {
        Tell(QStringLiteral("Vacation end time must be later than the start time"));
        return;
    }

    // A chain cut short would leave the vacation disabled or half written:
    // nothing goes unless the thermostat can be reached now.
    CPovYilAgent* pAgent = GetAgent();
    const Elements::SPovYilData* pStat = GetThermostat();
    if (!pAgent || !pStat)
        return;
    if (g_bWorkOffline || !pStat->IsEstablished()) {
        Tell(kStateRefused);
        return;
    }
    auto pOff = std::make_unique<SPovYilFlag>();
    auto pOn = std::make_unique<SPovYilFlag>();
    // Only pOn sets the flag; pOff is sent as default-constructed.
    pOn->bFlag = 1;
    // The controls a refused event write points at. The two date-time field sets are appended to
    // "Start Vacation Now".
    std::vector<int> eventControls{IDC_START_NOW};
    std::vector<int> settingsControls(std::begin(kSettingsControls), std::end(kSettingsControls));
    for (const plan::SDateTimeIds* pIds : {&plan::kStartFields, &plan::kEndFields})
        eventControls.insert(eventControls.end(), {pIds->idMonth, pIds->idDay, pIds->idDaySpin, pIds->idYear,
                                                   pIds->idYearSpin, pIds->idHour, pIds->idHourSpin, pIds->idMinute,
                                                   pIds->idMinuteSpin, pIds->idAm});
    // The chain stops at the first write the proxy refuses.
    const CPovYilPageWrites::Press press(m_writes);
    // Order matters: the state goes off before the event changes and on again before the
    // parameters. && short-circuits, so the first Sent that returns false stops every later write.
    m_writes.Sent(pAgent->Write<CMD_WMVS>(dwID, pOff), kStateRefused)
        && m_writes.Sent(pAgent->Write<CMD_WMVE>(dwID, pEvent), GetFormRoot(), eventControls,
                         QStringLiteral("Unable to update vacation event."))
        && m_writes.Sent(pAgent->Write<CMD_WMVS>(dwID, pOn), kStateRefused)
        && m_writes.Sent(pAgent->Write<CMD_WMVP>(dwID, pSettings), GetFormRoot(), settingsControls,
                         QStringLiteral("Unable to update vacation parameters."));
}

void CRightViewPOVYILVacation::DisableVacation()
{
    auto pOff = std::make_unique<SPovYilFlag>();
    // Unlike enabling, this sends without checking for offline or an established connection. A
    // successful answer rereads the vacation through OnCommandComplete.
    if (CPovYilAgent* pAgent = GetAgent())
        m_writes.Sent(pAgent->Write<CMD_WMVS>(dwID, pOff), kStateRefused);
}

void CRightViewPOVYILVacation::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    // Only answers for this element count, and never for id 0. Answered sees every such result
    // before the switch, and the base class sees every result at the end.
    if (pResult && dwElementID != 0 && dwElementID == dwID) {
        const bool bDone = pResult->nResult == 1;
        m_writes.Answered(*pResult);
        switch (pResult->nCmd) {
        case CMD_RMVP:
            if (bDone)
                ShowSettings();
            break;
        case CMD_RMVS:
            if (bDone)
                ShowState();
            break;
        case CMD_RMVE:
            if (bDone)
                ShowEvent();
            break;
        case CMD_WMVS:
            if (bDone) {
                // A successful enable produces two state writes, so the vacation is read back
                // twice.
                ApplySetpointRanges();
                ReadVacation();
            }
            break;
        default: break;
        }
    }
    CRightViewPOVYIL::OnCommandComplete(dwElementID, pResult);
}

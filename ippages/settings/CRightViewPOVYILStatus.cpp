/*
 * Shows a thermostat's live status and lets the user send mode, fan and setpoints, end an
 * override, or open the vacation or events page. The constructor builds the status, LED,
 * remote-sensor and update areas. StartRefresh reads the data status and starts a 60-second
 * override-read timer. Each OnDataValid while the page is shown sends a round of reads for the
 * thermostat and its sibling pages; the round is tracked in m_dataValidReads so that no new round
 * starts before the last one is answered. OnCommandComplete routes each answer to the Show method
 * for the part it fills. Writes go through m_writes, and ShowWhetherCurrent dims the values once
 * the thermostat stops answering.
 */
#include "ippages/settings/CRightViewPOVYILStatus.h"

#include <QComboBox>
#include <QLabel>

#include "comm/PovYilCommand.h"
#include "ippages/settings/CLEDArt.h"
#include "ippages/settings/PovYilPageTimers.h"
#include "ippages/settings/SetpointDeadband.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/PovYilStatusRules.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilData.h"
#include "model/SPovYilEventData.h"
#include "model/SPovYilRelayData.h"
#include "model/SPovYilRemoteData.h"
#include "model/SPovYilVacationData.h"
#include "model/TimeTexts.h"
#include "platform/CJovSettings.h"
#include "platform/CmdUI.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/UiLayout.h"
#include "res/Bitmaps.h"
#include "res/StringIds.h"
#include "uicore/CFrameHost.h"
#include "uicore/CStatArt.h"
#include "uicore/PageHelp.h"

using namespace plat::ui;
using V = CRightViewPOVYILStatus;

namespace {

// One remote sensor's row: its name and reading fields.
struct SRemoteRow
{
    int idName, idValue;
    // A member pointer picking which name in SPovYilRemoteNames labels this row.
    QString SPovYilRemoteNames::*pName;
};
// Row i also shows reading i of the remote record, so this order must match the order of the
// readings.
const SRemoteRow kRemoteRows[] = {
    {.idName = V::IDC_REMOTE1_NAME, .idValue = V::IDC_REMOTE1, .pName = &SPovYilRemoteNames::strIndoor},
    {.idName = V::IDC_REMOTE2_NAME, .idValue = V::IDC_REMOTE2, .pName = &SPovYilRemoteNames::strOutdoor},
    {.idName = V::IDC_REMOTE3_NAME, .idValue = V::IDC_REMOTE3, .pName = &SPovYilRemoteNames::strHumidity},
    {.idName = V::IDC_REMOTE4_NAME, .idValue = V::IDC_REMOTE4, .pName = &SPovYilRemoteNames::strAux1},
    {.idName = V::IDC_REMOTE5_NAME, .idValue = V::IDC_REMOTE5, .pName = &SPovYilRemoteNames::strAux2},
    {.idName = V::IDC_REMOTE6_NAME, .idValue = V::IDC_REMOTE6, .pName = &SPovYilRemoteNames::strAux3},
};
// The reading of the humidity sensor, also shown beside the indoor temperature.
constexpr size_t kHumidityReading = 2;

// The frame colour of the inner areas.
const QColor kFrameBlue(175, 201, 212);

// The update area: what Update sends.
const std::vector<int> kUpdateArea = {V::IDC_MODE, V::IDC_FAN,      V::IDC_COOL,
                                      V::IDC_HEAT, V::IDC_COOL_SPIN, V::IDC_HEAT_SPIN};

// Texts the program keeps up to date, and "--" until it knows them.
const int kDashedFields[] = {V::IDC_INDOOR,       V::IDC_OUTDOOR,     V::IDC_SYSTEM,       V::IDC_PROGRAM,
                             V::IDC_CURRENT_MODE, V::IDC_CURRENT_FAN, V::IDC_CURRENT_COOL, V::IDC_CURRENT_HEAT};

// A value label starts at "--" and is at least 70 pixels wide.
Node Value(int nID)
{
    return Label(nID, QStringLiteral("--")).MinWidth(70);
}

CJovDoc* Doc()
{
    return CJovDoc::GetDoc();
}

} // namespace

CRightViewPOVYILStatus::CRightViewPOVYILStatus(QWidget* pParent) : CRightViewPOVYIL(IDD, pParent)
{
    // The picture is fixed at 150 by 200 pixels and is given the indoor value's ID and the stat
    // bitmap.
    const Node picture = Custom(IDC_PICTURE, [](QWidget* pParent) {
                             auto* pArt = new CStatArt(IDC_INDOOR, pParent);
                             pArt->SetBitmap(IDB_STAT_ART);
                             return pArt;
                         }).Width(150).Height(200);
    const Node temperatures = plat::ui::Box(IDC_TEMPERATURE_AREA, QString(),
                                  Grid{{Label(IDC_INDOOR_LABEL, QStringLiteral("Indoor")), Value(IDC_INDOOR),
                                        Label(IDC_INDOOR_HUMIDITY, QString())},
                                       {Label(IDC_OUTDOOR_LABEL, QStringLiteral("Outdoor")), Value(IDC_OUTDOOR),
                                        Label(IDC_OUTDOOR_HUMIDITY, QString())},
                                       {Label(IDC_SYSTEM_LABEL, QStringLiteral("System")), Value(IDC_SYSTEM).Span(2)},
                                       {Label(IDC_PROGRAM_LABEL, QStringLiteral("Schedule")), Value(IDC_PROGRAM).Span(2)}}
                                      .ColumnStretch(2, 1));
    const Node current = plat::ui::Box(IDC_CURRENT_AREA, QString(),
                             plat::ui::Box(IDC_CURRENT_BAND, QString(),
                                 Grid{{Label(QStringLiteral("Mode:")), Value(IDC_CURRENT_MODE), Empty()},
                                      {Label(QStringLiteral("Setpoints:")), Value(IDC_CURRENT_COOL), Value(IDC_CURRENT_HEAT)},
                                      {Label(QStringLiteral("Fan:")), Value(IDC_CURRENT_FAN), Empty()}}
                                     .ColumnStretch(2, 1)));
    // The red warning above the picture stays hidden until ShowWhetherCurrent has something to
    // say.
    const Node status = plat::ui::Box(IDC_STATUS_AREA, QStringLiteral("Current Status"),
                                      Column{Label(IDC_NOT_CURRENT, QString()).Wrap().Hidden(),
                                             Row{picture, Column{temperatures, current, Stretch()}.Factor(1)}});

    auto led = [](QWidget* pParent) { return new CLEDArt(pParent); };
    const Node leds = plat::ui::Box(IDC_LED_AREA, QStringLiteral("LED Status"),
                          Grid{{Custom(IDC_LED_GREEN, led), Label(IDC_LED_GREEN_NAME, QString())},
                               {Custom(IDC_LED_RED, led), Label(IDC_LED_RED_NAME, QString())},
                               {Custom(IDC_LED_YELLOW, led), Label(IDC_LED_YELLOW_NAME, QString())}}
                              .ColumnStretch(1, 1));

    // All six remote rows start hidden; ShowRemoteArea shows only the rows that have a reading.
    Grid remoteRows;
    for (const SRemoteRow& row : kRemoteRows)
        remoteRows.Row({Label(row.idName, QString()).Hidden(), Label(row.idValue, QString()).Hidden()});
    // The remote area shows only for the model family that has remote sensors.
    const Node remote = plat::ui::Box(IDC_REMOTE_AREA, QString(),
                                      Column{Label(IDC_REMOTE_CAPTION, QStringLiteral("Remote Sensors")).Hidden(),
                                             plat::ui::Box(IDC_REMOTE_BAND, QString(), remoteRows.ColumnStretch(1, 1))})
                            .Hidden();

    // The mode items carry the codes 1, 2, 3 and 5. The setpoint edits are read-only, so only the
    // spins change them, and their 0 to 0 range holds until ShowStatus sets real limits.
    const Node update = plat::ui::Box(
        IDC_UPDATE_AREA, QStringLiteral("Thermostat Update"),
        Column{plat::ui::Box(IDC_UPDATE_BAND, QString(),
                   Grid{{Label(IDC_MODE_LABEL, QStringLiteral("Mode")),
                         Combo(IDC_MODE).Items({{QStringLiteral("Auto"), 1}, {QStringLiteral("Cool"), 2},
                                                {QStringLiteral("Heat"), 3}, {QStringLiteral("Off"), 5}}),
                         Label(IDC_FAN_LABEL, QStringLiteral("Fan")),
                         Combo(IDC_FAN).Items({{QStringLiteral("Auto"), 1}, {QStringLiteral("On"), 2}})},
                        {Label(IDC_SETPOINTS_LABEL, QStringLiteral("Setpoints")),
                         Row{Label(QStringLiteral("Cool")), Edit(IDC_COOL).ReadOnly().Number().Chars(4),
                             Spin(IDC_COOL_SPIN).Buddy(IDC_COOL).Range(0, 0), Stretch()},
                         Empty(),
                         Row{Label(QStringLiteral("Heat")), Edit(IDC_HEAT).ReadOnly().Number().Chars(4),
                             Spin(IDC_HEAT_SPIN).Buddy(IDC_HEAT).Range(0, 0), Stretch()}}}),
               plat::ui::Box(IDC_BUTTON_AREA, QString(),
                   Row{Button(IDC_UPDATE, QStringLiteral("Update")), Button(IDC_UNDO, QStringLiteral("Undo")),
                       Button(IDC_RESUME, QStringLiteral("Resume")), Button(IDC_VACATION, QStringLiteral("Vacation")),
                       Stretch()})});

    // The status and update column takes three fifths of the width; the LEDs and sensors take two.
    BuildPage(Row{Column{status, update, Stretch()}.Factor(3), Column{leds, remote, Stretch()}.Factor(2)});

    // The page's colours: white areas framed in green or blue, the update
    // band green, the current settings lavender.
    for (int nID : {int(IDC_STATUS_AREA), int(IDC_LED_AREA), int(IDC_UPDATE_AREA)}) {
        SetBandColor(nID, PovYilPalette::White);
        SetBandFrame(nID, PovYilPalette::Frame, 2);
    }
    for (int nID : {int(IDC_TEMPERATURE_AREA), int(IDC_CURRENT_AREA), int(IDC_BUTTON_AREA), int(IDC_REMOTE_AREA)}) {
        SetBandColor(nID, PovYilPalette::White);
        SetBandFrame(nID, kFrameBlue, 2);
    }
    SetBandColor(IDC_UPDATE_BAND, PovYilPalette::Group);
    SetBandColor(IDC_CURRENT_BAND, PovYilPalette::Lavender);
    SetBandColor(IDC_REMOTE_BAND, PovYilPalette::Lavender);
    for (int nID : {int(IDC_INDOOR_LABEL), int(IDC_OUTDOOR_LABEL), int(IDC_SYSTEM_LABEL), int(IDC_MODE_LABEL),
                    int(IDC_FAN_LABEL), int(IDC_SETPOINTS_LABEL), int(IDC_PROGRAM_LABEL), int(IDC_REMOTE_CAPTION)})
        SetLabelColors(nID, PovYilPalette::Title, QColor());
    SetLabelColors(IDC_NOT_CURRENT, QColor(192, 0, 0), QColor());
    // The lamp names small, the values bold.
    for (int nID : {int(IDC_LED_GREEN_NAME), int(IDC_LED_RED_NAME), int(IDC_LED_YELLOW_NAME)}) {
        QFont font = GetDlgItem(nID)->font();
        font.setPointSize(6);
        GetDlgItem(nID)->setFont(font);
    }
    // The dashed values and the remote readings are bold. ShowWhetherCurrent builds the same list
    // to enable or disable them.
    std::vector<int> values(std::begin(kDashedFields), std::end(kDashedFields));
    for (const SRemoteRow& row : kRemoteRows)
        values.push_back(row.idValue);
    for (int nID : values) {
        QFont font = GetDlgItem(nID)->font();
        font.setBold(true);
        GetDlgItem(nID)->setFont(font);
    }

    Controls()
        .OnClicked(IDC_UPDATE, [this] { OnUpdate(); })
        .OnClicked(IDC_RESUME, [this] { OnResume(); })
        .OnClicked(IDC_UNDO, [this] { OnUndo(); })
        .OnClicked(IDC_VACATION, [this] { OnVacation(); })
        .OnChanged({IDC_COOL, IDC_HEAT}, [this](int nID) { OnSetpointChanged(nID); })
        // Nothing is sent before a status was read and the update area holds
        // a mode and a fan it can send.
        .OnUpdateUI(IDC_UPDATE,
                    [this](plat::CCmdUI& ui) {
                        const Elements::SPovYilData* pStat = GetThermostat();
                        // Update stays off while either setpoint reads as 0.
                        ui.Enable(pStat && pStat->GetCurrentStatus() && plat::GetCurSel(GetDlgItem(IDC_MODE)) >= 0
                                  && plat::GetCurSel(GetDlgItem(IDC_FAN)) >= 0 && GetDlgItemInt(IDC_COOL) != 0
                                  && GetDlgItemInt(IDC_HEAT) != 0);
                    })
        .OnUpdateUI({IDC_COOL_SPIN, IDC_HEAT_SPIN}, [](plat::CCmdUI& ui) { ui.Enable(true); });
}

const SHelpPage* CRightViewPOVYILStatus::GetHelpPage() const
{
    return &kHelpStatus;
}

// Gives the ID of the thermostat's child element of the given type. It returns 0 when there is no
// document, no thermostat or no such child, and every caller treats 0 as "no such page".
uint32_t CRightViewPOVYILStatus::Page(uint32_t dwType) const
{
    CJovDoc* pDoc = Doc();
    const uint32_t dwStat = GetThermostatId();
    return pDoc && dwStat ? pDoc->GetChild(dwStat, dwType) : 0;
}

// Resets every field: combos to no selection, values to "--", lamps white, remote rows and area
// hidden.
void CRightViewPOVYILStatus::ClearView()
{
    for (int nID : {int(IDC_MODE), int(IDC_FAN)})
        plat::SetCurSel(GetDlgItem(nID), -1);
    for (int nID : {int(IDC_COOL), int(IDC_HEAT), int(IDC_INDOOR_HUMIDITY), int(IDC_OUTDOOR_HUMIDITY),
                    int(IDC_LED_GREEN_NAME), int(IDC_LED_RED_NAME), int(IDC_LED_YELLOW_NAME)})
        SetDlgItemText(nID, QString());
    for (int nID : kDashedFields)
        SetDlgItemText(nID, QStringLiteral("--"));
    for (int nID : {int(IDC_LED_GREEN), int(IDC_LED_RED), int(IDC_LED_YELLOW)})
        static_cast<CLEDArt*>(GetDlgItem(nID))->SetColor(Qt::white);
    for (const SRemoteRow& row : kRemoteRows) {
        GetDlgItem(row.idName)->hide();
        GetDlgItem(row.idValue)->hide();
    }
    GetDlgItem(IDC_REMOTE_AREA)->hide();
    // With no reading shown, ShowWhetherCurrent hides the warning and re-enables the values.
    m_tShownReading = 0;
    ShowWhetherCurrent();
    GetForm()->update();
}

void CRightViewPOVYILStatus::UpdateView(bool bFull)
{
    CRightViewPOVYIL::UpdateView(bFull);
    if (g_bWorkOffline)
        return;
    // Shown afresh nothing is the user's yet; a refresh keeps their choices.
    ShowStatus(false);
    ShowProgramRow();
    ShowLedNames();
    ShowLedColours();
    ShowRemoteArea();
    ShowWhetherCurrent();
}

void CRightViewPOVYILStatus::StartRefresh()
{
    // Clearing the round first means reads left from an earlier showing cannot hold back the next
    // OnDataValid. The Vacation caption is set even when not logged in.
    m_dataValidReads.Clear();
    UpdateVacationCaption();
    CPovYilAgent* pAgent = GetAgent();
    if (!pAgent || !IsLoggedIn())
        return;
    pAgent->Read<CMD_RDS>(dwID);
    // Every 60 seconds OnTimer reads the override state.
    SetTimer(TIMER_POVYIL_OVERRIDE, 60000);
}

void CRightViewPOVYILStatus::StopRefresh()
{
    // Only the override timer stops here; reads already sent are still answered.
    KillTimer(TIMER_POVYIL_OVERRIDE);
}

void CRightViewPOVYILStatus::OnTimer(plat::UINT_PTR nIDEvent)
{
    // Any other timer goes to the base class.
    if (nIDEvent != TIMER_POVYIL_OVERRIDE)
        return CRightViewPOVYIL::OnTimer(nIDEvent);
    const Elements::SPovYilData* pStat = GetThermostat();
    CPovYilAgent* pAgent = GetAgent();
    // Reads only at login state 4 with valid data.
    if (pAgent && pStat && pStat->nLoginState == 4 && pStat->bDataValid)
        pAgent->Read<CMD_ROR>(dwID);
}

void CRightViewPOVYILStatus::OnDataValid(uint32_t)
{
    // Every poll of the thermostat table is a data-status read of this
    // page's element: while the page is shown each one brings its values up
    // to date (what the user is changing stays); while another page is
    // shown, none asks for them.
    const Elements::SPovYilData* pStat = GetThermostat();
    CPovYilAgent* pAgent = GetAgent();
    // Returns without reading while the page is hidden, without thermostat or agent, or at any
    // login state other than 4.
    if (!IsShown() || !pStat || !pAgent || pStat->nLoginState != 4)
        return;
    // On a thermostat slower than the polls, the reads of the last answer are
    // still on their way: they bring the page up to date.
    if (m_dataValidReads.IsWaiting())
        return;
    CReadRound& round = m_dataValidReads;
    const uint32_t dwStat = GetThermostatId();
    // Each sibling-page read is added only when that page exists. A Page result of 0 skips it, so
    // the round holds only reads that were sent.
    if (const uint32_t dwBasic = Page(ET_POVYIL_CONFIG_BASIC))
        round.Add(pAgent->Read<CMD_RMTG>(dwBasic));
    if (const uint32_t dwVacation = Page(ET_POVYIL_VACATION))
        round.Add(pAgent->Read<CMD_RVS>(dwVacation));
    round.Add(pAgent->Read<CMD_RCS>(dwStat));
    round.Add(pAgent->Read<CMD_ROR>(dwStat));
    // The RNS read is added only when HasNsFlag accepts the firmware text and the Wi-Fi flag.
    if (povyilstatus::HasNsFlag(pStat->strFirmware, pStat->bWifi == 1))
        round.Add(pAgent->Read<CMD_RNS>(dwStat));
    if (const uint32_t dwRelay = Page(ET_POVYIL_RELAY))
        round.Add(pAgent->Read<CMD_RMOH>(dwRelay));
    const uint32_t dwRemote = Page(ET_POVYIL_REMOTE);
    // Model code 2 reads the sensor names, plus the humidity source when it has a humidity sensor.
    // Model code 3 with humidity reads the readings instead.
    if (dwRemote && pStat->nModelCode == 2) {
        if (pStat->bHumidity)
            round.Add(pAgent->Read<CMD_RRHSS>(dwRemote));
        round.Add(pAgent->Read<CMD_RRIN>(dwRemote));
    } else if (dwRemote && pStat->nModelCode == 3 && pStat->bHumidity) {
        round.Add(pAgent->Read<CMD_RRA>(dwRemote));
    }
}

bool CRightViewPOVYILStatus::IsCommandForView(uint32_t dwElementID, const SCommandResult* pResult) const
{
    // A read of the round ends it also when the page it was sent for went
    // meanwhile, and so no longer belongs to this thermostat.
    return (pResult && m_dataValidReads.Holds(pResult->nSeq)) || CRightViewPOVYIL::IsCommandForView(dwElementID, pResult);
}

void CRightViewPOVYILStatus::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    // Every answer first leaves the round, so IsWaiting turns false once the last read of the
    // round is answered.
    if (pResult)
        m_dataValidReads.Answered(pResult->nSeq);
    // Partial answers are shown here, line by line; the switch below handles only whole ones.
    if (pResult && dwID != 0 && !g_bWorkOffline)
        ShowLinesRead(dwElementID, *pResult);
    // A mode-and-setpoint write for this element goes to OnUpdateAnswered. An override write only
    // settles m_writes here, and its whole answer is handled again in the switch.
    if (pResult && dwID != 0 && !g_bWorkOffline && (pResult->nCmd == CMD_WAS || pResult->nCmd == CMD_WNMS)
        && dwElementID == dwID)
        OnUpdateAnswered(*pResult);
    else if (pResult && dwID != 0 && pResult->nCmd == CMD_WOR && dwElementID == dwID)
        m_writes.Answered(*pResult);
    // Only whole answers update the page from here on.
    if (pResult && pResult->IsWhole() && dwID != 0 && !g_bWorkOffline) {
        const bool bOwn = dwElementID == dwID;
        CPovYilAgent* pAgent = GetAgent();
        switch (pResult->nCmd) {
        case CMD_RAS:
            if (bOwn)
                ShowStatus(m_nRefreshSeq != 0 && pResult->nSeq == m_nRefreshSeq);
            break;
        case CMD_REV:
            if (bOwn) {
                ShowRemoteArea();
                UpdateVacationCaption();
            }
            break;
        case CMD_RCS:
        case CMD_ROR:
            if (bOwn)
                ShowProgramRow();
            break;
        case CMD_WTS:
            // A basic-config write can change the scale or limits, so the status is re-read with
            // its sequence stored (forcing the update area), the program state is read too, and
            // model code 2 also re-reads its remote readings.
            if (dwElementID == Page(ET_POVYIL_CONFIG_BASIC) && pAgent && IsShown()) {
                m_nRefreshSeq = pAgent->Read<CMD_RAS>(dwID);
                pAgent->Read<CMD_RCS>(dwID);
                const Elements::SPovYilData* pStat = GetThermostat();
                if (pStat && pStat->nModelCode == 2)
                    if (const uint32_t dwRemote = Page(ET_POVYIL_REMOTE))
                        pAgent->Read<CMD_RRA>(dwRemote);
            }
            break;
        case CMD_WOR:
            if (bOwn) {
                // After an override write the status is re-read and the program row redrawn at
                // once.
                if (pAgent)
                    pAgent->Read<CMD_RAS>(dwID);
                ShowProgramRow();
            }
            break;
        case CMD_RLR:
            if (bOwn)
                ShowLedColours();
            break;
        case CMD_RMTG:
            if (dwElementID == Page(ET_POVYIL_CONFIG_BASIC))
                ShowLedNames();
            break;
        case CMD_RVS:
            if (dwElementID == Page(ET_POVYIL_VACATION))
                ShowProgramRow();
            break;
        case CMD_RRA:
        case CMD_RRHSS:
            if (dwElementID == Page(ET_POVYIL_REMOTE))
                ShowRemoteArea();
            break;
        case CMD_RMOH:
            if (dwElementID == Page(ET_POVYIL_RELAY))
                ShowOutdoorHumidity();
            break;
        case CMD_RMCA_E:
        case CMD_RMSP_E:
            // Brings back the event definitions that ShowProgramRow asked for, so the row can name
            // the running event.
            if (dwElementID == Page(ET_POVYIL_EVENT))
                ShowProgramRow();
            break;
        default:
            break;
        }
    }
    CRightViewPOVYIL::OnCommandComplete(dwElementID, pResult);
}

void CRightViewPOVYILStatus::ShowStatus(bool bForce)
{
    const Elements::SPovYilData* pStat = GetThermostat();
    if (!pStat)
        return;
    // Until the thermostat's own limits are read the spins keep to the
    // factory limits, so that a press never drops a setpoint to 0.
    const SPovYilSetpointRanges ranges = GetSetpointRanges();
    // All four limits being zero means they were not read, so the document's factory limits are
    // used; without a document the spins keep their previous range.
    const bool bRanges = ranges.nCoolLow || ranges.nCoolHigh || ranges.nHeatLow || ranges.nHeatHigh;
    CJovDoc* pDoc = Doc();
    auto* pCoolSpin = static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(IDC_COOL_SPIN));
    auto* pHeatSpin = static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(IDC_HEAT_SPIN));
    if (bRanges) {
        pCoolSpin->SetRange(ranges.nCoolLow, ranges.nCoolHigh);
        pHeatSpin->SetRange(ranges.nHeatLow, ranges.nHeatHigh);
    } else if (pDoc) {
        pCoolSpin->SetRange(pDoc->GetCoolSetpointMin(), pDoc->GetCoolSetpointMax());
        pHeatSpin->SetRange(pDoc->GetHeatSetpointMin(), pDoc->GetHeatSetpointMax());
    }
    pCoolSpin->update();
    pHeatSpin->update();

    const SPovYilStatus* pStatus = pStat->GetCurrentStatus();
    if (!pStatus)
        return;
    // Stored so that ShowWhetherCurrent can name the time of the last reading shown.
    m_tShownReading = pStatus->tTime;
    // Undo, a new scale or a refused update: the thermostat's own values
    // take the place of the user's choices. Otherwise what the user changed
    // stays, and the rest follows the thermostat.
    if (bForce)
        ForgetUserEdits(kUpdateArea);
    // The combos are selected by text, so the code-to-text mapping must produce the exact item
    // texts.
    plat::SelectString(GetDlgItem(IDC_MODE), ModeCodeToText(pStatus->nMode));
    plat::SelectString(GetDlgItem(IDC_FAN), FanCodeToText(pStatus->nFan));
    SetDlgItemInt(IDC_COOL, pStatus->nCoolSetpoint);
    SetDlgItemInt(IDC_HEAT, pStatus->nHeatSetpoint);
    SetDlgItemText(IDC_CURRENT_MODE, ModeCodeToText(pStatus->nMode).toUpper());
    SetDlgItemText(IDC_CURRENT_FAN, FanCodeToText(pStatus->nFan).toUpper());
    // For example, a cool setpoint of 75 shows as "COOL-75".
    SetDlgItemText(IDC_CURRENT_COOL, plat::Format(u"COOL-%d", pStatus->nCoolSetpoint));
    SetDlgItemText(IDC_CURRENT_HEAT, plat::Format(u"HEAT-%d", pStatus->nHeatSetpoint));
    SetDlgItemText(IDC_INDOOR, povyilstatus::TemperatureText(pStatus->nIndoorTemp));
    SetDlgItemText(IDC_OUTDOOR, povyilstatus::TemperatureText(pStatus->nOutdoorTemp));
    SetDlgItemText(IDC_SYSTEM, povyilstatus::SystemText(*pStatus));
    GetDlgItem(IDC_PICTURE)->update();
    GetForm()->update();
}

void CRightViewPOVYILStatus::ShowProgramRow()
{
    CJovDoc* pDoc = Doc();
    const Elements::SPovYilData* pStat = GetThermostat();
    if (!pDoc || !pStat)
        return;
    const uint32_t dwEvents = Page(ET_POVYIL_EVENT);
    // GetProgramRow decides the label, whether there is a value, and which event definition, if
    // any, must be read.
    const povyilstatus::SProgramRow row = povyilstatus::GetProgramRow(
        *pStat, pDoc->GetPovYilVacationData(Page(ET_POVYIL_VACATION)), pDoc->GetPovYilEventData(dwEvents));
    SetDlgItemText(IDC_PROGRAM_LABEL, row.strLabel);
    // With no value the previous text stays.
    if (row.bValue)
        SetDlgItemText(IDC_PROGRAM, row.strValue);

    // The running event's definition, once: not again while it is on its way.
    const Elements::SDataHeader* pEvents = pDoc->GetElement(dwEvents);
    // The last event read counts as asked while its sequence is still in the events element's
    // pending set; until then no second read is sent.
    const bool bAsked = m_nEventReadSeq != 0 && pEvents && pEvents->setPending.count(uint32_t(m_nEventReadSeq));
    CPovYilAgent* pAgent = GetAgent();
    if (row.read == povyilstatus::SProgramRow::Read::None || bAsked || !pAgent)
        return;
    // Calendar and special events use different reads, each for the entry numbered row.nEvent; the
    // sequence is kept for the check above.
    if (row.read == povyilstatus::SProgramRow::Read::Calendar) {
        auto pEntry = std::make_unique<Elements::SPovYilEventData::CalendarEvent>();
        pEntry->nEvent = row.nEvent;
        m_nEventReadSeq = pAgent->Read<CMD_RMCA_E>(dwEvents, pEntry);
    } else {
        auto pEntry = std::make_unique<Elements::SPovYilEventData::SpecialEvent>();
        pEntry->nEvent = row.nEvent;
        m_nEventReadSeq = pAgent->Read<CMD_RMSP_E>(dwEvents, pEntry);
    }
}

// Handles partial answers only for the element each read belongs to: nSkip marks the lines that
// failed, the others are shown, and ShowUnreadParts names the failed ones in line order.
void CRightViewPOVYILStatus::ShowLinesRead(uint32_t dwElementID, const SCommandResult& result)
{
    const uint32_t nSkip = result.nUnreadLines;
    switch (result.nCmd) {
    case CMD_RLR:
        if (dwElementID != dwID)
            return;
        // A whole answer has nSkip 0 and is shown by the switch in OnCommandComplete, so it is not
        // drawn twice.
        if (nSkip)
            ShowLedColours(nSkip);
        ShowUnreadParts(result, {u"Red LED", u"Yellow LED", u"Green LED"});
        break;
    case CMD_RMTG:
        if (dwElementID != Page(ET_POVYIL_CONFIG_BASIC))
            return;
        if (nSkip)
            ShowLedNames(nSkip);
        ShowUnreadParts(result, {u"Green LED name", u"Yellow LED name"});
        break;
    case CMD_RRIN:
        if (dwElementID == Page(ET_POVYIL_REMOTE))
            ShowUnreadParts(result, {u"Sensor 1 name", u"Sensor 2 name", u"Sensor 3 name", u"Sensor 4 name",
                                     u"Sensor 5 name", u"Sensor 6 name"});
        break;
    default: break;
    }
}

void CRightViewPOVYILStatus::ShowLedNames(uint32_t nSkip)
{
    const Elements::SPovYilConfigBasicData* pBasic = GetConfigBasicData();
    if (!pBasic || !pBasic->pLedNames)
        return;
    const SPovYilLedNames& names = *pBasic->pLedNames;
    if (ShowsLine(names, nSkip, 0))
        SetDlgItemText(IDC_LED_GREEN_NAME, names.strGreen1);
    // The red lamp always stands for emergency heat.
    SetDlgItemText(IDC_LED_RED_NAME, QStringLiteral("EHeat"));
    if (ShowsLine(names, nSkip, 1))
        SetDlgItemText(IDC_LED_YELLOW_NAME, names.strYellow1);
}

void CRightViewPOVYILStatus::ShowLedColours(uint32_t nSkip)
{
    const Elements::SPovYilData* pStat = GetThermostat();
    if (!pStat || !pStat->pLedStates)
        return;
    const SPovYilLedStates& leds = *pStat->pLedStates;
    // The lamps are listed in line order, red, yellow, green, matching the names passed to
    // ShowUnreadParts for CMD_RLR.
    const struct
    {
        int nID;
        uint8_t bOn;
        QColor on;
    } lamps[] = {{.nID = IDC_LED_RED, .bOn = leds.bRed, .on = QColor(226, 32, 32)},
                 {.nID = IDC_LED_YELLOW, .bOn = leds.bYellow, .on = QColor(240, 240, 0)},
                 {.nID = IDC_LED_GREEN, .bOn = leds.bGreen, .on = QColor(32, 226, 32)}};
    // A lamp on a skipped line keeps its colour; a lamp that was read is lit or white.
    for (int n = 0; n < SPovYilLedStates::LINES; ++n)
        if (ShowsLine(leds, nSkip, n))
            static_cast<CLEDArt*>(GetDlgItem(lamps[n].nID))->SetColor(lamps[n].bOn ? lamps[n].on : QColor(Qt::white));
}

void CRightViewPOVYILStatus::ShowRemoteArea()
{
    CJovDoc* pDoc = Doc();
    const Elements::SPovYilData* pStat = GetThermostat();
    if (!pDoc || !pStat)
        return;
    // Only the first family has remote sensors to list.
    GetDlgItem(IDC_REMOTE_CAPTION)->setVisible(pStat->nModelCode == 2);
    GetDlgItem(IDC_REMOTE_AREA)->setVisible(pStat->nModelCode == 2);
    const Elements::SPovYilRemoteData* pRemote = pDoc->GetPovYilRemoteData(Page(ET_POVYIL_REMOTE));
    if (!pRemote || !pRemote->pReadings)
        return;
    const auto& readings = pRemote->pReadings->strReadings;
    // The humidity reading is index 2 with the unit added; for example "45" becomes "45 %RH".
    const QString strHumidity = readings[kHumidityReading] + QStringLiteral(" %RH");
    // Model code 3 shows the humidity only beside the indoor temperature and lists no rows.
    if (pStat->nModelCode == 3 && pStat->bHumidity) {
        SetDlgItemText(IDC_INDOOR_HUMIDITY, strHumidity);
        return;
    }
    if (pStat->nModelCode != 2)
        return;
    for (size_t i = 0; i < std::size(kRemoteRows); ++i) {
        const SRemoteRow& row = kRemoteRows[i];
        // A reading of "NA" hides its row. When the thermostat has a humidity sensor, the humidity
        // row also needs a humidity source record whose flag is clear.
        bool bShow = readings[i] != u"NA";
        if (i == kHumidityReading && pStat->bHumidity)
            bShow = bShow && pRemote->pHumiditySource && !pRemote->pHumiditySource->bFlag;
        if (bShow) {
            // The name comes through the row's member pointer, or is empty when no names were
            // read.
            SetDlgItemText(row.idName, pRemote->pNames ? pRemote->pNames.get()->*row.pName : QString());
            SetDlgItemText(row.idValue, readings[i]);
        }
        GetDlgItem(row.idName)->setVisible(bShow);
        GetDlgItem(row.idValue)->setVisible(bShow);
    }
    // Model code 2 without a humidity sensor clears the indoor humidity text.
    SetDlgItemText(IDC_INDOOR_HUMIDITY, pStat->bHumidity ? strHumidity : QString());
    GetForm()->update();
}

void CRightViewPOVYILStatus::ShowOutdoorHumidity()
{
    CJovDoc* pDoc = Doc();
    const Elements::SPovYilRelayData* pRelay = pDoc ? pDoc->GetPovYilRelayData(Page(ET_POVYIL_RELAY)) : nullptr;
    // For example, a value of 40 shows as "40 %RH". Without a relay record the text stays as it
    // was.
    if (pRelay && pRelay->pOutdoorHumidity)
        SetDlgItemText(IDC_OUTDOOR_HUMIDITY, plat::Format(u"%d %%RH", pRelay->pOutdoorHumidity->nValue));
}

void CRightViewPOVYILStatus::UpdateVacationCaption()
{
    // The caption names the page that the button opens, with the vacation page taking precedence.
    // With neither page the caption is left as it was.
    if (Page(ET_POVYIL_VACATION))
        SetDlgItemText(IDC_VACATION, QStringLiteral("Vacation"));
    else if (Page(ET_POVYIL_EVENT))
        SetDlgItemText(IDC_VACATION, QStringLiteral("Events"));
}

void CRightViewPOVYILStatus::OnSetpointChanged(int nID)
{
    // Told which setpoint changed, so that KeepSetpointDeadband can move the other one.
    KeepSetpointDeadband(*this, IDC_COOL, IDC_HEAT, nID);
}

void CRightViewPOVYILStatus::OnUpdate()
{
    const Elements::SPovYilData* pStat = GetThermostat();
    CPovYilAgent* pAgent = GetAgent();
    if (!pStat || !pAgent)
        return;
    auto pControl = std::make_unique<SPovYilThermostatControl>();
    pControl->nCoolSetpoint = GetDlgItemInt(IDC_COOL);
    pControl->nHeatSetpoint = GetDlgItemInt(IDC_HEAT);
    // The combo texts are turned back into codes for the write.
    pControl->nMode = ModeTextToCode(GetDlgItemText(IDC_MODE));
    pControl->nFan = FanTextToCode(GetDlgItemText(IDC_FAN));
    // Newer firmware takes the settings as the next ones of its program.
    const int nSeq = pStat->bNS == 1 ? pAgent->Write<CMD_WNMS>(dwID, pControl) : pAgent->Write<CMD_WAS>(dwID, pControl);
    // The update area's controls and a refusal message go with the write's sequence.
    m_writes.Sent(nSeq, GetFormRoot(), kUpdateArea, QStringLiteral("Unable to update thermostat settings."));
}

void CRightViewPOVYILStatus::OnUpdateAnswered(const SCommandResult& result)
{
    // Called first, so that the write is settled even when the function returns early.
    const bool bMine = m_writes.Answered(result);
    CPovYilAgent* pAgent = GetAgent();
    if (!pAgent)
        return;
    // A write from elsewhere is followed only while the page shows it, and
    // only when it was taken.
    if (!bMine && (!IsShown() || result.nResult != 1))
        return;
    // A refusal was told as it was answered; the update area keeps what
    // the user chose, so that they can send it again.
    pAgent->Read<CMD_ROR>(dwID);
    // The status answer is not forced, so whatever the user chose in the update area stays.
    pAgent->Read<CMD_RAS>(dwID);
}

void CRightViewPOVYILStatus::OnResume()
{
    CPovYilAgent* pAgent = GetAgent();
    if (!pAgent || !GetThermostat())
        return;
    // An override time of zero ends the override.
    auto pValue = std::make_unique<SPovYilInt>();
    // This write covers no controls, only the refusal message.
    m_writes.Sent(pAgent->Write<CMD_WOR>(dwID, pValue), QStringLiteral("Unable to end override."));
}

void CRightViewPOVYILStatus::OnUndo()
{
    if (CPovYilAgent* pAgent = GetAgent(); pAgent && GetThermostat())
        m_nRefreshSeq = pAgent->Read<CMD_RAS>(dwID);
}

void CRightViewPOVYILStatus::OnVacation()
{
    // The vacation page is preferred, then the events page; with neither, nothing happens.
    const uint32_t dwPage = Page(ET_POVYIL_VACATION) ? Page(ET_POVYIL_VACATION) : Page(ET_POVYIL_EVENT);
    if (dwPage)
        FrameHost().ShowInTree(dwPage);
}

void CRightViewPOVYILStatus::ShowWhetherCurrent()
{
    // The fields keep what they show when a failed read empties the status list.
    const Elements::SPovYilData* pStat = dwID != 0 && !g_bWorkOffline ? GetThermostat() : nullptr;
    // Old means a reading has been shown and the thermostat is not answering. Offline or with no
    // element, the page is never old.
    const bool bOld = m_tShownReading != 0 && pStat && !pStat->IsAnswering();
    // The message gives the local date and time of the last reading shown.
    SetDlgItemText(IDC_NOT_CURRENT,
                   bOld ? plat::Format(u"Not current: no answer from the thermostat since %s.",
                                       FormatLocaleDateTime(m_tShownReading))
                        : QString());
    GetDlgItem(IDC_NOT_CURRENT)->setVisible(bOld);
    std::vector<int> values(std::begin(kDashedFields), std::end(kDashedFields));
    for (const SRemoteRow& row : kRemoteRows)
        values.push_back(row.idValue);
    // While old, the values stay on show but greyed.
    for (int nID : values)
        GetDlgItem(nID)->setEnabled(!bOld);
}

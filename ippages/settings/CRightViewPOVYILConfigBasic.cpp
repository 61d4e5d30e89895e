/*
 * Builds and runs the basic configuration page of an IP thermostat: name, LED names and functions,
 * recirculation and override timers, temperature scale, site, cloud account, plus setpoint limits
 * and heat pump balance points on the templates that have them. The constructor builds the
 * controls from a layout tree and ties each Apply button to a handler. StartRefresh and
 * OnDataValid queue reads through the agent. OnCommandComplete sends each reply for this element
 * to the Show method that copies document data into the controls. Each handler builds a payload,
 * sends it with the agent and records it in m_writes; some accepted replies start further reads or
 * the registration chain (account write, login, register). The template ID decides which optional
 * groups exist, and every use of their controls is guarded by HasSetpointLimits or
 * HasBalancePoints.
 */
#include "ippages/settings/CRightViewPOVYILConfigBasic.h"

#include <QComboBox>
#include <algorithm>
#include <utility>
#include <QLabel>
#include <QLineEdit>

#include "comm/PovYilCommand.h"
#include "ippages/settings/PovYilConfigRules.h"
#include "ippages/settings/PovYilTimeField.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilData.h"
#include "platform/CJovSettings.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "platform/UserEdits.h"
#include "uicore/CFrameHost.h"
#include "uicore/IPovYilTable.h"
#include "uicore/PageHelp.h"

using namespace plat::ui;
using V = CRightViewPOVYILConfigBasic;
namespace rules = povyilconfig;

namespace {

// The colour of the frame drawn around every white area in the constructor.
const QColor kFrameGreen(82, 212, 139);

// A white area with its caption around a green band.
Node Group(int idArea, const QString& strCaption, int idBand, const Node& content)
{
    // The outer box carries the caption and the inner box has none. The constructor colours the
    // outer IDs white and the inner band IDs with the group colour, so each area ID must be paired
    // with its own band ID here.
    return plat::ui::Box(idArea, strCaption, plat::ui::Box(idBand, QString(), content));
}

// One setpoint cell: a four-character edit with a spin buddied to it. The spin range starts at 0
// to 0, and SetScaleRanges gives it the bounds of the current scale once the scale has been read.
Node Limit(int idEdit, int idSpin)
{
    return Row{Edit(idEdit).Chars(4), Spin(idSpin).Buddy(idEdit).Range(0, 0), Stretch()};
}

// What the limit and balance-point writes carry.
const std::vector<int> kRangeControls = {V::IDC_COOL_MIN,      V::IDC_COOL_MAX,      V::IDC_HEAT_MIN,      V::IDC_HEAT_MAX,
                                         V::IDC_COOL_MIN_SPIN, V::IDC_COOL_MAX_SPIN, V::IDC_HEAT_MIN_SPIN, V::IDC_HEAT_MAX_SPIN};
// Edits and their spins are both listed, so each write covers the whole group, not only the typed
// fields.
const std::vector<int> kBalanceControls = {V::IDC_LOW_BALANCE, V::IDC_HIGH_BALANCE, V::IDC_LOW_BALANCE_SPIN,
                                           V::IDC_HIGH_BALANCE_SPIN};

// The scale write whose live status was asked for last: the four page
// objects all hear each such write, one after the other.
int g_nLastScaleWrite = 0;

} // namespace

// The plain page uses IDD, so it shows setpoint limits but no balance points.
CRightViewPOVYILConfigBasic::CRightViewPOVYILConfigBasic(QWidget* pParent) : CRightViewPOVYILConfigBasic(IDD, pParent)
{
}

// The template ID given here is what HasSetpointLimits and HasBalancePoints test. IDD_HEATPUMP
// gets both optional groups, IDD_HEATPUMP_LOCKED gets only balance points, and any other template
// gets neither.
CRightViewPOVYILConfigBasic::CRightViewPOVYILConfigBasic(unsigned nIDTemplate, QWidget* pParent)
    : CRightViewPOVYIL(nIDTemplate, pParent)
{
    // The combo lists countries in kCountries order, so a combo index is an index into kCountries.
    // ShowSite selects by FindCountry's index and OnApplySite turns the index back with
    // CountryCode, so both depend on this order.
    QStringList countries;
    for (const rules::SCountry& c : rules::kCountries)
        countries << QString::fromUtf16(c.pszName);

    // The edit accepts at most NAME_LENGTH characters and is sized two characters wider.
    const Node name = Group(IDC_NAME_AREA, QStringLiteral("Thermostat Name"), IDC_NAME_BAND,
                            Row{Edit(IDC_NAME).Limit(NAME_LENGTH).Chars(NAME_LENGTH + 2),
                                Label(QStringLiteral("15 chars max - no spaces")), Stretch(),
                                Button(IDC_NAME_APPLY, QStringLiteral("Apply"))});
    // The function combos start empty. FillLedFunctions fills them on a full update, because their
    // items depend on the thermostat's model code. In the last row the label spans two columns,
    // which puts Apply under the combos.
    const Node leds = Group(IDC_LED_AREA, QStringLiteral("LED Names"), IDC_LED_BAND,
                            Grid{{Label(QStringLiteral("GREEN")), Edit(IDC_LED_GREEN_NAME).Limit(LED_NAME_LENGTH).Chars(10),
                                  Combo(IDC_LED_GREEN_FUNCTION)},
                                 {Label(QStringLiteral("YELLOW")), Edit(IDC_LED_YELLOW_NAME).Limit(LED_NAME_LENGTH).Chars(10),
                                  Combo(IDC_LED_YELLOW_FUNCTION)},
                                 {Label(QStringLiteral("8 chars max no spaces")).Span(2),
                                  Button(IDC_LED_APPLY, QStringLiteral("Apply"))}});
    // The edit takes numbers only, two digits at most, and the spin moves in steps of 5 within 0
    // to 30.
    const Node recirc = Group(IDC_RECIRC_AREA, QStringLiteral("Recirc Fan Timer"), IDC_RECIRC_BAND,
                              Row{Edit(IDC_RECIRC).Number().Limit(2).Chars(3),
                                  Spin(IDC_RECIRC_SPIN).Buddy(IDC_RECIRC).Range(0, 30).Step(5),
                                  Label(QStringLiteral("Min/Hour")), Stretch(),
                                  Button(IDC_RECIRC_APPLY, QStringLiteral("Apply"))});
    // The spin has no buddy, so its integer is never written into the edit directly. The
    // OnDeltaPos handler writes formatted text instead. The 0 to 480 range holds until
    // ApplyFirmwareGates sets an upper bound from the firmware version.
    const Node override = Group(IDC_OVERRIDE_AREA, QStringLiteral("Override Timer"), IDC_OVERRIDE_BAND,
                                Column{Row{Edit(IDC_OVERRIDE).Chars(6),
                                           Spin(IDC_OVERRIDE_SPIN).NoBuddyInt().Range(0, 480).Step(10), Stretch(),
                                           Button(IDC_OVERRIDE_APPLY, QStringLiteral("Apply"))},
                                       Check(IDC_HOLD_OVERRIDE, QStringLiteral("Hold Override Until Unoccupied"))});
    const Node scale = Group(IDC_SCALE_AREA, QStringLiteral("Temp Scale"), IDC_SCALE_BAND,
                             Row{Radio(IDC_DEG_F, QStringLiteral("Deg F")), Radio(IDC_DEG_C, QStringLiteral("Deg C")),
                                 Stretch(), Button(IDC_SCALE_APPLY, QStringLiteral("Apply"))});
    // Four columns: State and Zip/Post share one row, the other fields span columns 1 to 3, and
    // column 3 takes the spare width.
    const Node site = Group(IDC_SITE_AREA, QStringLiteral("Site Information"), IDC_SITE_BAND,
                            Grid{{Label(QStringLiteral("Site Name")), Edit(IDC_SITE_NAME).Span(3)},
                                 {Label(QStringLiteral("Address")), Edit(IDC_SITE_ADDRESS).Span(3)},
                                 {Label(QStringLiteral("City")), Edit(IDC_CITY).Span(3)},
                                 {Label(QStringLiteral("State")), Combo(IDC_STATE).Items(rules::States()),
                                  Label(QStringLiteral("Zip/Post")), Edit(IDC_ZIP).Chars(10)},
                                 {Label(QStringLiteral("Country")), Combo(IDC_COUNTRY).Items(countries).Span(3)},
                                 {Label(QStringLiteral("Contact")), Edit(IDC_CONTACT).Span(3)},
                                 {Empty(), Empty(), Empty(), Button(IDC_SITE_APPLY, QStringLiteral("Apply"))}}
                                .ColumnStretch(3, 1));
    const Node cloud = Group(IDC_CLOUD_AREA, QStringLiteral("Cloud Account"), IDC_CLOUD_BAND,
                             Grid{{Label(QStringLiteral("Login Email")), Edit(IDC_LOGIN_EMAIL)},
                                  {Label(QStringLiteral("Password")), Edit(IDC_PASSWORD).Password()},
                                  {Label(QStringLiteral("Re-enter Password")), Edit(IDC_PASSWORD_AGAIN).Password()},
                                  {Empty(), Button(IDC_REGISTER, QStringLiteral("Register Thermostat"))}}
                                 .ColumnStretch(1, 1));

    // Rows run top to bottom. The optional groups are only built for their templates, which is why
    // later code checks HasSetpointLimits or HasBalancePoints before touching their controls.
    std::vector<Node> rows{Row{name, leds}, Row{recirc, override}};
    if (HasSetpointLimits()) {
        const Node limits = Group(IDC_RANGES_AREA, QStringLiteral("Min/Max Setpoints"), IDC_RANGES_BAND,
                                  Grid{{Empty(), Label(QStringLiteral("Min")), Label(QStringLiteral("Max"))},
                                       {Label(QStringLiteral("Cooling")), Limit(IDC_COOL_MIN, IDC_COOL_MIN_SPIN),
                                        Limit(IDC_COOL_MAX, IDC_COOL_MAX_SPIN)},
                                       {Label(QStringLiteral("Heating")), Limit(IDC_HEAT_MIN, IDC_HEAT_MIN_SPIN),
                                        Limit(IDC_HEAT_MAX, IDC_HEAT_MAX_SPIN)},
                                       {Empty(), Button(IDC_UPDATE_RANGES, QStringLiteral("Update Setpoint Ranges")),
                                        Button(IDC_RANGE_DEFAULTS, QStringLiteral("Restore Factory Defaults"))}});
        // Scale and limits share a row. Without limits a stretch takes the limits' place, so the
        // scale group keeps its width.
        rows.push_back(Row{scale, limits});
    } else {
        rows.push_back(Row{scale, Stretch()});
    }
    if (HasBalancePoints()) {
        // Like Limit, but five characters wide with an Outside Temp label. The range is set by
        // SetScaleRanges in the same way.
        auto point = [](int idEdit, int idSpin) {
            return Row{Edit(idEdit).Chars(5), Spin(idSpin).Buddy(idEdit).Range(0, 0),
                       Label(QStringLiteral("Outside Temp")), Stretch()};
        };
        rows.push_back(Group(IDC_BALANCE_AREA, QStringLiteral("Heat Pump Balance Points"), IDC_BALANCE_BAND,
                             Grid{{Label(QStringLiteral("Low BP (Comp Lockout)")), point(IDC_LOW_BALANCE, IDC_LOW_BALANCE_SPIN)},
                                  {Label(QStringLiteral("High BP (Aux Heat Lockout)")),
                                   point(IDC_HIGH_BALANCE, IDC_HIGH_BALANCE_SPIN)},
                                  {Button(IDC_UPDATE_BALANCE, QStringLiteral("Update Balance Points")),
                                   Button(IDC_BALANCE_DEFAULTS, QStringLiteral("Restore Factory Defaults"))}}));
    }
    rows.push_back(Row{site, cloud});
    // Everything below looks controls up by ID, so it has to follow this build.
    BuildPage(Column(rows));

    // Makes the override edit a time field. OnApplyOverride reads it back through EnteredDigits,
    // and text written with OverrideText is what it shows.
    povyiltime::SetupTimeField(qobject_cast<QLineEdit*>(GetDlgItem(IDC_OVERRIDE)), 2);
    // Outer areas are white with a green frame. The bands inside them get the group colour in the
    // next loop.
    for (int nID : {IDC_NAME_AREA, IDC_LED_AREA, IDC_RECIRC_AREA, IDC_OVERRIDE_AREA, IDC_SCALE_AREA, IDC_RANGES_AREA,
                    IDC_SITE_AREA, IDC_CLOUD_AREA, IDC_BALANCE_AREA}) {
        SetBandColor(nID, PovYilPalette::White);
        SetBandFrame(nID, kFrameGreen, 2);
    }
    for (int nID : {IDC_NAME_BAND, IDC_LED_BAND, IDC_RECIRC_BAND, IDC_OVERRIDE_BAND, IDC_SCALE_BAND, IDC_RANGES_BAND,
                    IDC_SITE_BAND, IDC_CLOUD_BAND, IDC_BALANCE_BAND})
        SetBandColor(nID, PovYilPalette::Group);

    Controls()
        .OnClicked(IDC_NAME_APPLY, [this] { OnApplyName(); })
        .OnClicked(IDC_LED_APPLY, [this] { OnApplyLeds(); })
        .OnClicked(IDC_RECIRC_APPLY, [this] { OnApplyRecirc(); })
        .OnClicked(IDC_OVERRIDE_APPLY, [this] { OnApplyOverride(); })
        .OnClicked(IDC_UPDATE_RANGES, [this] { OnUpdateRanges(); })
        .OnClicked(IDC_RANGE_DEFAULTS, [this] { OnRangeDefaults(); })
        .OnClicked(IDC_SCALE_APPLY, [this] { OnApplyScale(); })
        .OnClicked(IDC_SITE_APPLY, [this] { OnApplySite(); })
        .OnClicked(IDC_REGISTER, [this] { OnRegister(); })
        .OnClicked(IDC_UPDATE_BALANCE, [this] { OnUpdateBalance(); })
        .OnClicked(IDC_BALANCE_DEFAULTS, [this] { OnBalanceDefaults(); })
        // The field follows the arrows; the position stays within the range.
        .OnDeltaPos(IDC_OVERRIDE_SPIN, [this](int nID, int nPos, int nDelta) {
            // The handler reads the range afresh on each call because ApplyFirmwareGates may have
            // changed it, then clamps. Example: with range 0 to 480, position 475 and delta 10,
            // the sum is 485, clamped to 480, and OverrideText(480) is shown.
            int nLower = 0;
            int nUpper = 0;
            static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(nID))->GetRange(nLower, nUpper);
            SetDlgItemText(IDC_OVERRIDE, rules::OverrideText(std::clamp(nPos + nDelta, nLower, nUpper)));
            return false;
        });
    // The hold check box is listed with the buttons, so it follows write access too.
    EnableOnWriteAccess({IDC_NAME_APPLY, IDC_LED_APPLY, IDC_RECIRC_APPLY, IDC_OVERRIDE_APPLY, IDC_SCALE_APPLY,
                         IDC_SITE_APPLY, IDC_UPDATE_RANGES, IDC_RANGE_DEFAULTS, IDC_REGISTER, IDC_HOLD_OVERRIDE,
                         IDC_UPDATE_BALANCE, IDC_BALANCE_DEFAULTS});
}

const SHelpPage* CRightViewPOVYILConfigBasic::GetHelpPage() const
{
    return &kHelpConfigBasic;
}

bool CRightViewPOVYILConfigBasic::HasSetpointLimits() const
{
    // True for the plain template and the heat pump template.
    return GetTemplateID() == IDD || GetTemplateID() == IDD_HEATPUMP;
}

bool CRightViewPOVYILConfigBasic::HasBalancePoints() const
{
    // True for both heat pump templates, locked or not.
    return GetTemplateID() == IDD_HEATPUMP || GetTemplateID() == IDD_HEATPUMP_LOCKED;
}

void CRightViewPOVYILConfigBasic::ClearView()
{
    // Only text fields are emptied. The state, country and LED function combos keep their
    // selection, and the radios and hold box are unchecked below.
    std::vector<int> fields{IDC_NAME, IDC_LED_GREEN_NAME, IDC_LED_YELLOW_NAME, IDC_RECIRC, IDC_OVERRIDE,
                            IDC_SITE_NAME, IDC_SITE_ADDRESS, IDC_CITY, IDC_ZIP, IDC_CONTACT,
                            IDC_LOGIN_EMAIL, IDC_PASSWORD, IDC_PASSWORD_AGAIN};
    if (HasSetpointLimits())
        fields.insert(fields.end(), {IDC_COOL_MAX, IDC_COOL_MIN, IDC_HEAT_MAX, IDC_HEAT_MIN});
    if (HasBalancePoints())
        fields.insert(fields.end(), {IDC_LOW_BALANCE, IDC_HIGH_BALANCE});
    for (int nID : fields)
        SetDlgItemText(nID, QString());
    for (int nID : {IDC_DEG_F, IDC_DEG_C, IDC_HOLD_OVERRIDE})
        CheckDlgButton(nID, plat::BST_UNCHECKED);
}

// The base class updates first. On a full update the LED function lists are refilled before
// ShowLeds selects in them. Offline, or when the document has no basic config data for dwID, the
// controls are left as they are.
void CRightViewPOVYILConfigBasic::UpdateView(bool bFull)
{
    CRightViewPOVYIL::UpdateView(bFull);
    if (bFull)
        FillLedFunctions();
    if (g_bWorkOffline)
        return;
    if (!CJovDoc::GetDoc() || !CJovDoc::GetDoc()->GetPovYilConfigBasicData(dwID)) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewPOVYILConfigBasic::UpdateView", dwID);
        return;
    }
    // Each Show reads whatever the document holds now. ShowScale(false) leaves the radios alone
    // when no scale has been read.
    ShowName();
    ShowLeds();
    ShowRecirc();
    ShowOverride();
    ShowHoldOverride();
    ShowScale(false);
    ShowSetpointRanges();
    ShowBalancePoints();
    ShowSite();
    ShowCloudLogin();
}

// Without an agent or a login, nothing is read and the firmware gates are not applied. Replies to
// the first three reads reach ShowName, ShowSite and ShowCloudLogin through OnCommandComplete.
void CRightViewPOVYILConfigBasic::StartRefresh()
{
    CPovYilAgent* pAgent = GetAgent();
    if (!pAgent || !IsLoggedIn())
        return;
    pAgent->Read<CMD_RMTN>(dwID);
    pAgent->Read<CMD_RMTST>(dwID);
    pAgent->Read<CMD_RMTE>(dwID);
    pAgent->Read<CMD_RDS>(dwID);
    ApplyFirmwareGates();
}

// When there is no thermostat data or its firmware string does not parse, nothing changes. The
// override spin keeps its range and the hold box keeps its visibility.
void CRightViewPOVYILConfigBasic::ApplyFirmwareGates()
{
    const Elements::SPovYilData* pStat = GetThermostat();
    const auto version = pStat ? ParseFirmwareVersion(pStat->strFirmware) : std::nullopt;
    if (!version)
        return;
    auto* pSpin = static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(IDC_OVERRIDE_SPIN));
    // The upper bound depends on whether bWifi is 1 and on the version. The step stays 10 either
    // way.
    pSpin->SetRange(0, rules::OverrideRangeMax(pStat->bWifi == 1, *version));
    pSpin->SetStep(10);
    // The hidden state is what OnApplyOverride checks before sending the hold flag, and the hold
    // value is only read when the box is shown.
    const bool bHold = rules::SupportsHoldOverride(pStat->bWifi == 1, pStat->bEFlag == 1, *version);
    GetDlgItem(IDC_HOLD_OVERRIDE)->setVisible(bHold);
    if (bHold)
        if (CPovYilAgent* pAgent = GetAgent())
            pAgent->Read<CMD_ROU>(dwID);
}

// Queues the reads for everything StartRefresh did not ask for. Their replies arrive in
// OnCommandComplete.
void CRightViewPOVYILConfigBasic::OnDataValid(uint32_t)
{
    CPovYilAgent* pAgent = GetAgent();
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // A variant page that is not shown may still name this element: only the
    // shown one reads.
    if (!pAgent || !pDoc || !IsShown())
        return;
    // Dip switches live on a child element of the thermostat and are read only when that child
    // exists, meaning the ID is nonzero.
    if (const uint32_t dwDip = pDoc->GetChild(GetThermostatId(), ET_POVYIL_DIP_SWITCHES))
        pAgent->Read<CMD_RDC>(dwDip);
    pAgent->Read<CMD_RMTG>(dwID);
    pAgent->Read<CMD_RRT>(dwID);
    pAgent->Read<CMD_ROP>(dwID);
    pAgent->Read<CMD_RTS>(dwID);
    pAgent->Read<CMD_RCL>(dwID);
    // Balance points are read only on templates that show them.
    if (HasBalancePoints())
        pAgent->Read<CMD_RBL>(dwID);
}

// Every CMD_WTS reply is accepted, whatever its element, so each page object hears every scale
// write. That is what g_nLastScaleWrite sorts out.
bool CRightViewPOVYILConfigBasic::IsCommandForView(uint32_t dwElementID, const SCommandResult* pResult) const
{
    return (pResult && pResult->nCmd == CMD_WTS) || CRightViewPOVYIL::IsCommandForView(dwElementID, pResult);
}

void CRightViewPOVYILConfigBasic::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    // A reply without a result goes straight to the base class, so no case below sees a null.
    if (!pResult) {
        CRightViewPOVYIL::OnCommandComplete(dwElementID, pResult);
        return;
    }
    CPovYilAgent* pAgent = GetAgent();
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // After a scale change anywhere the thermostat's live status is read
    // again, in the new scale.
    if (pResult->nCmd == CMD_WTS && pResult->nSeq != g_nLastScaleWrite && pAgent && pDoc) {
        // The first page object to see a write's sequence number records it and reads once.
        // Example: for write 7, the first object stores 7 and reads CMD_RAS, and the next three
        // see 7 and skip. The read goes to the parent element only when that parent is a
        // thermostat.
        g_nLastScaleWrite = pResult->nSeq;
        const uint32_t dwStat = pDoc->GetParentID(dwElementID);
        if (pDoc->GetElementType(dwStat) == ET_POVYIL)
            pAgent->Read<CMD_RAS>(dwStat);
    }

    // Replies for other elements, or any reply while no element is bound (dwID 0), skip the
    // switch.
    const bool bOwn = dwElementID == dwID && dwID != 0;
    // A result of 1 counts as success. Any other value is failure.
    const bool bOk = pResult->nResult == 1;
    // Write replies: only the page object that sent the write follows it up
    // (its refusal is told as it is answered).
    const bool bMine = bOwn && m_writes.Answered(*pResult);
    // Read replies refresh their fields. Write replies act only when bMine, so a write sent by
    // another page object for the same element starts nothing here.
    if (bOwn) {
        switch (pResult->nCmd) {
        case CMD_RMTN: if (bOk) ShowName(); break;
        // On a failed read that still produced some lines, those lines are shown. The unread count
        // is passed on so ShowLeds skips the lines it covers, and ShowUnreadParts names the lines
        // that were not read.
        case CMD_RMTG:
            if (bOk || pResult->nUnreadLines)
                ShowLeds(pResult->nUnreadLines);
            ShowUnreadParts(*pResult, {u"Green LED", u"Yellow LED"});
            break;
        case CMD_RRT: if (bOk) ShowRecirc(); break;
        case CMD_ROP: if (bOk) ShowOverride(); break;
        case CMD_ROU: if (bOk) ShowHoldOverride(); break;
        // The unread parts are only reported on templates that have the limit fields.
        case CMD_RCL:
            if (bOk || pResult->nUnreadLines)
                ShowSetpointRanges(pResult->nUnreadLines);
            if (HasSetpointLimits())
                ShowUnreadParts(*pResult, {u"Cooling Min", u"Cooling Max", u"Heating Min", u"Heating Max"});
            break;
        case CMD_RBL:
            // Pages without balance points ignore this reply, including the read that a scale
            // write queues.
            if (!HasBalancePoints())
                break;
            if (bOk || pResult->nUnreadLines)
                ShowBalancePoints(pResult->nUnreadLines);
            ShowUnreadParts(*pResult, {u"Low BP", u"High BP", nullptr});
            break;
        case CMD_RMTST: if (bOk) ShowSite(); break;
        case CMD_RMTE: if (bOk) ShowCloudLogin(); break;
        case CMD_RTS:
            if (bOk) {
                // With bRead true a scale of 0 still selects a radio, and the spins then get the
                // bounds of that scale.
                ShowScale(true);
                SetScaleRanges();
            }
            break;
        case CMD_WMTN:
        case CMD_WMTST:
            // An accepted name or site write is followed by a new registration.
            if (bMine && bOk)
                Register();
            break;
        case CMD_WTS:
            // The limits and balance points are read again even when the scale write failed. Spin
            // bounds change only on success.
            if (bMine && pAgent) {
                if (bOk)
                    SetScaleRanges();
                // Limits and balance points are kept in the scale: read them in the new one.
                pAgent->Read<CMD_RCL>(dwID);
                pAgent->Read<CMD_RBL>(dwID);
            }
            break;
        case CMD_WMTE:
            if (bMine && bOk) {
                // The thermostat logs in to the cloud with the new account after
                // its own login; registering follows that login.
                if (IPovYilTable* pTable = FrameHost().GetPovYilTable())
                    m_nLoginSeq = pTable->SendLogin(GetThermostatId());
            }
            break;
        default: break;
        }
    }
    // The login reply is matched by sequence number and thermostat. m_nLoginSeq is cleared whether
    // or not the login worked, so a later login reply does not register again.
    if (pResult->nCmd == CMD_WML && m_nLoginSeq != 0 && pResult->nSeq == m_nLoginSeq && dwElementID == GetThermostatId()) {
        m_nLoginSeq = 0;
        if (bOk)
            Register();
    }
    // The base class sees every reply, own or not, after the page has handled it.
    CRightViewPOVYIL::OnCommandComplete(dwElementID, pResult);
}

// Sends the text REGISTER with CMD_WMTR. It runs after an accepted name or site write and after
// the login that follows an account write. No controls are listed, so only the failure message
// goes with it.
void CRightViewPOVYILConfigBasic::Register()
{
    CPovYilAgent* pAgent = GetAgent();
    if (!pAgent)
        return;
    auto pText = std::make_unique<SPovYilText>();
    pText->strText = QStringLiteral("REGISTER");
    m_writes.Sent(pAgent->Write<CMD_WMTR>(dwID, pText), QStringLiteral("Unable to register thermostat."));
}

void CRightViewPOVYILConfigBasic::FillLedFunctions()
{
    const Elements::SPovYilData* pStat = GetThermostat();
    // Without thermostat data the lists are built for model code 0.
    const int nModel = pStat ? pStat->nModelCode : 0;
    // The green and yellow combos get separate lists. Each is cleared before filling, so repeated
    // full updates do not duplicate items.
    for (auto [nID, bYellow] : {std::pair{IDC_LED_GREEN_FUNCTION, false}, std::pair{IDC_LED_YELLOW_FUNCTION, true}}) {
        auto* pCombo = qobject_cast<QComboBox*>(GetDlgItem(nID));
        pCombo->clear();
        pCombo->addItems(rules::LedFunctions(nModel, bYellow));
    }
}

// Each Show... changes nothing while its value has not been read.

void CRightViewPOVYILConfigBasic::ShowName()
{
    // The name comes from the thermostat data, not from the basic config data the other fields
    // use.
    const Elements::SPovYilData* pStat = GetThermostat();
    if (!pStat)
        return;
    // A thermostat still named after its address has no name of its own yet.
    SetDlgItemText(IDC_NAME, pStat->strName.contains(u" : ") ? QString() : pStat->strName);
}

void CRightViewPOVYILConfigBasic::ShowLeds(uint32_t nSkip)
{
    const Elements::SPovYilConfigBasicData* pBasic = GetConfigBasicData();
    const Elements::SPovYilData* pStat = GetThermostat();
    if (!pBasic || !pBasic->pLedNames || !pStat)
        return;
    const SPovYilLedNames& leds = *pBasic->pLedNames;
    if (ShowsLine(leds, nSkip, 0)) {
        SetDlgItemText(IDC_LED_GREEN_NAME, leds.strGreen1);
        plat::SelectString(GetDlgItem(IDC_LED_GREEN_FUNCTION),
                           rules::ShownLedFunction(leds.strGreen2, pStat->nModelCode, false));
    }
    if (ShowsLine(leds, nSkip, 1)) {
        SetDlgItemText(IDC_LED_YELLOW_NAME, leds.strYellow1);
        plat::SelectString(GetDlgItem(IDC_LED_YELLOW_FUNCTION),
                           rules::ShownLedFunction(leds.strYellow2, pStat->nModelCode, true));
    }
}

// The timer is shown as a plain integer in the two-digit field.
void CRightViewPOVYILConfigBasic::ShowRecirc()
{
    const Elements::SPovYilConfigBasicData* pBasic = GetConfigBasicData();
    if (pBasic && pBasic->pRecircFanTimer)
        SetDlgItemInt(IDC_RECIRC, pBasic->pRecircFanTimer->nValue);
}

void CRightViewPOVYILConfigBasic::ShowOverride()
{
    const Elements::SPovYilConfigBasicData* pBasic = GetConfigBasicData();
    if (!pBasic || !pBasic->pOverrideTimer)
        return;
    // The field and its arrows hold one value: both stay while the user's.
    if (!plat::ui::MayRefill(GetDlgItem(IDC_OVERRIDE)) || !plat::ui::MayRefill(GetDlgItem(IDC_OVERRIDE_SPIN)))
        return;
    // The text always shows the value, but the spin position moves only inside its current range.
    // Example: with range 0 to 480 and a value of 600, the field shows OverrideText(600) and the
    // spin keeps its old position.
    const int nMinutes = pBasic->pOverrideTimer->nValue;
    SetDlgItemText(IDC_OVERRIDE, rules::OverrideText(nMinutes));
    auto* pSpin = static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(IDC_OVERRIDE_SPIN));
    int nLower = 0;
    int nUpper = 0;
    pSpin->GetRange(nLower, nUpper);
    if (nMinutes >= nLower && nMinutes <= nUpper)
        pSpin->SetPos(nMinutes);
}

// This only ever checks the box. Unchecking it is left to ClearView.
void CRightViewPOVYILConfigBasic::ShowHoldOverride()
{
    const Elements::SPovYilConfigBasicData* pBasic = GetConfigBasicData();
    if (pBasic && pBasic->pHoldOverride && pBasic->pHoldOverride->bFlag)
        CheckDlgButton(IDC_HOLD_OVERRIDE, plat::BST_CHECKED);
}

void CRightViewPOVYILConfigBasic::ShowScale(bool bRead)
{
    // A scale the thermostat named in a word of its own counts as Celsius;
    // before any reply nothing is chosen.
    const int nScale = GetTemperatureScale();
    // Only a scale of 2 selects Deg F. Example: UpdateView with scale 0 returns here, while a
    // CMD_RTS reply with scale 0 selects Deg C.
    if (nScale == 0 && !bRead)
        return;
    CheckRadioButton(IDC_DEG_F, IDC_DEG_C, nScale == 2 ? IDC_DEG_F : IDC_DEG_C);
}

void CRightViewPOVYILConfigBasic::ShowSetpointRanges(uint32_t nSkip)
{
    const Elements::SPovYilConfigBasicData* pBasic = GetConfigBasicData();
    if (!HasSetpointLimits() || !pBasic || !pBasic->pSetpointRanges)
        return;
    const SPovYilSetpointRanges& r = *pBasic->pSetpointRanges;
    // Entries are in line order: cooling min, cooling max, heating min, heating max. This matches
    // the names given to ShowUnreadParts for CMD_RCL.
    const std::pair<int, int32_t> limits[] = {
        {IDC_COOL_MIN, r.nCoolLow}, {IDC_COOL_MAX, r.nCoolHigh}, {IDC_HEAT_MIN, r.nHeatLow}, {IDC_HEAT_MAX, r.nHeatHigh}};
    for (int n = 0; n < SPovYilSetpointRanges::LINES; ++n)
        if (ShowsLine(r, nSkip, n))
            SetDlgItemInt(limits[n].first, limits[n].second);
}

void CRightViewPOVYILConfigBasic::ShowBalancePoints(uint32_t nSkip)
{
    const Elements::SPovYilConfigBasicData* pBasic = GetConfigBasicData();
    if (!HasBalancePoints() || !pBasic || !pBasic->pBalancePoints)
        return;
    const SPovYilBalancePoints& points = *pBasic->pBalancePoints;
    if (ShowsLine(points, nSkip, 0))
        SetDlgItemInt(IDC_LOW_BALANCE, points.nLowBalance);
    if (ShowsLine(points, nSkip, 1))
        SetDlgItemInt(IDC_HIGH_BALANCE, points.nHighBalance);
}

void CRightViewPOVYILConfigBasic::ShowSite()
{
    const Elements::SPovYilConfigBasicData* pBasic = GetConfigBasicData();
    if (!pBasic || !pBasic->pSiteInfo)
        return;
    const SPovYilSiteInfo& site = *pBasic->pSiteInfo;
    SetDlgItemText(IDC_SITE_NAME, site.strSiteName);
    SetDlgItemText(IDC_SITE_ADDRESS, site.strAddress);
    SetDlgItemText(IDC_CITY, site.strCity);
    SetDlgItemText(IDC_ZIP, site.strZip);
    SetDlgItemText(IDC_CONTACT, site.strContact);
    auto* pState = qobject_cast<QComboBox*>(GetDlgItem(IDC_STATE));
    // The state is matched ignoring case. The country stays as it was when FindCountry finds no
    // match.
    plat::SetCurSel(pState, pState->findText(site.strState, Qt::MatchFixedString));
    if (const int nCountry = rules::FindCountry(site.strCountry); nCountry >= 0)
        plat::SetCurSel(GetDlgItem(IDC_COUNTRY), nCountry);
}

void CRightViewPOVYILConfigBasic::ShowCloudLogin()
{
    const Elements::SPovYilConfigBasicData* pBasic = GetConfigBasicData();
    if (!pBasic || !pBasic->pCloudLogin)
        return;
    SetDlgItemText(IDC_LOGIN_EMAIL, pBasic->pCloudLogin->strUser);
    // Password fields: shown hidden, never copied out.
    SetDlgItemText(IDC_PASSWORD, pBasic->pCloudLogin->strPassword);
    SetDlgItemText(IDC_PASSWORD_AGAIN, pBasic->pCloudLogin->strPassword);
}

void CRightViewPOVYILConfigBasic::SetScaleRanges()
{
    // When the scale has no ranges, such as before it is known, the spins keep their bounds.
    const auto ranges = rules::RangesForScale(GetTemperatureScale());
    if (!ranges)
        return;
    auto setRange = [this](int nID, const rules::SRange& r) {
        if (auto* pSpin = static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(nID)))
            pSpin->SetRange(r.nLower, r.nUpper);
    };
    // Both cooling spins share the cooling range and both heating spins the heating range. Each
    // balance point has a range of its own. A spin that is not found is skipped.
    if (HasSetpointLimits()) {
        setRange(IDC_COOL_MAX_SPIN, ranges->cool);
        setRange(IDC_COOL_MIN_SPIN, ranges->cool);
        setRange(IDC_HEAT_MAX_SPIN, ranges->heat);
        setRange(IDC_HEAT_MIN_SPIN, ranges->heat);
    }
    if (HasBalancePoints()) {
        setRange(IDC_LOW_BALANCE_SPIN, ranges->lowBalance);
        setRange(IDC_HIGH_BALANCE_SPIN, ranges->highBalance);
    }
}

// Stops at the first field AcceptDeviceText refuses, so the fields after it are not checked.
bool CRightViewPOVYILConfigBasic::AcceptTexts(std::initializer_list<int> ids)
{
    for (int nID : ids)
        if (!AcceptDeviceText(nID, false))
            return false;
    return true;
}

void CRightViewPOVYILConfigBasic::OnApplyName()
{
    CPovYilAgent* pAgent = GetAgent();
    if (!pAgent || !AcceptTexts({IDC_NAME}))
        return;
    auto pText = std::make_unique<SPovYilText>();
    // The name is passed through CleanName before it is sent. An accepted reply leads to Register.
    pText->strText = rules::CleanName(GetDlgItemText(IDC_NAME));
    m_writes.Sent(pAgent->Write<CMD_WMTN>(dwID, pText), GetFormRoot(), {IDC_NAME},
                  QStringLiteral("Unable to write thermostat name."));
}

void CRightViewPOVYILConfigBasic::OnApplyLeds()
{
    CPovYilAgent* pAgent = GetAgent();
    if (!pAgent || !AcceptTexts({IDC_LED_GREEN_NAME, IDC_LED_YELLOW_NAME}))
        return;
    auto pLeds = std::make_unique<SPovYilLedNames>();
    pLeds->strGreen1 = rules::CleanName(GetDlgItemText(IDC_LED_GREEN_NAME));
    pLeds->strYellow1 = rules::CleanName(GetDlgItemText(IDC_LED_YELLOW_NAME));
    // The chosen function text is turned by SentLedFunction into the form that is sent.
    pLeds->strGreen2 = rules::SentLedFunction(GetDlgItemText(IDC_LED_GREEN_FUNCTION));
    pLeds->strYellow2 = rules::SentLedFunction(GetDlgItemText(IDC_LED_YELLOW_FUNCTION));
    m_writes.Sent(pAgent->Write<CMD_WMTG>(dwID, pLeds), GetFormRoot(),
                  {IDC_LED_GREEN_NAME, IDC_LED_YELLOW_NAME, IDC_LED_GREEN_FUNCTION, IDC_LED_YELLOW_FUNCTION},
                  QStringLiteral("Unable to write LED names."));
}

void CRightViewPOVYILConfigBasic::OnApplyRecirc()
{
    if (CPovYilAgent* pAgent = GetAgent()) {
        auto pValue = std::make_unique<SPovYilInt>();
        // The value is not checked here. It is the edit's integer as typed.
        pValue->nValue = GetDlgItemInt(IDC_RECIRC);
        m_writes.Sent(pAgent->Write<CMD_WRT>(dwID, pValue), GetFormRoot(), {IDC_RECIRC, IDC_RECIRC_SPIN},
                      QStringLiteral("Unable to write recirculation timer."));
    }
}

void CRightViewPOVYILConfigBasic::OnApplyOverride()
{
    CPovYilAgent* pAgent = GetAgent();
    if (!pAgent)
        return;
    auto pValue = std::make_unique<SPovYilInt>();
    // The minutes come from the digits entered in the time field, not from the spin position.
    pValue->nValue = rules::OverrideMinutes(povyiltime::EnteredDigits(qobject_cast<QLineEdit*>(GetDlgItem(IDC_OVERRIDE))));
    // The Press object stays alive across both Sent calls below.
    const CPovYilPageWrites::Press press(m_writes);
    m_writes.Sent(pAgent->Write<CMD_WOP>(dwID, pValue), GetFormRoot(), {IDC_OVERRIDE, IDC_OVERRIDE_SPIN},
                  QStringLiteral("Unable to write override parameter."));
    // Firmware that cannot hold an override has no box for it.
    if (!GetDlgItem(IDC_HOLD_OVERRIDE)->isHidden()) {
        auto pFlag = std::make_unique<SPovYilFlag>();
        pFlag->bFlag = IsDlgButtonChecked(IDC_HOLD_OVERRIDE) == plat::BST_CHECKED ? 1 : 0;
        m_writes.Sent(pAgent->Write<CMD_WOU>(dwID, pFlag), GetFormRoot(), {IDC_HOLD_OVERRIDE},
                      QStringLiteral("Unable to write override until occupied parameter."));
    }
}

void CRightViewPOVYILConfigBasic::OnUpdateRanges()
{
    CPovYilAgent* pAgent = GetAgent();
    if (!pAgent || !HasSetpointLimits())
        return;
    // All four limits go out in one write, read as integers from the edits.
    auto pRanges = std::make_unique<SPovYilSetpointRanges>();
    pRanges->nCoolLow = GetDlgItemInt(IDC_COOL_MIN);
    pRanges->nCoolHigh = GetDlgItemInt(IDC_COOL_MAX);
    pRanges->nHeatLow = GetDlgItemInt(IDC_HEAT_MIN);
    pRanges->nHeatHigh = GetDlgItemInt(IDC_HEAT_MAX);
    m_writes.Sent(pAgent->Write<CMD_WCL>(dwID, pRanges), GetFormRoot(), kRangeControls,
                  QStringLiteral("Unable to write setpoint ranges."));
}

void CRightViewPOVYILConfigBasic::OnRangeDefaults()
{
    CPovYilAgent* pAgent = GetAgent();
    if (!pAgent || !HasSetpointLimits())
        return;
    // Factory values depend on the scale. With no scale, a message is shown and nothing is sent.
    const auto factory = rules::FactorySetpointRanges(GetTemperatureScale());
    if (!factory) {
        plat::AfxMessageBox(QStringLiteral("Temperature scale is not defined"));
        return;
    }
    auto pRanges = std::make_unique<SPovYilSetpointRanges>(*factory);
    m_writes.Sent(pAgent->Write<CMD_WCL>(dwID, pRanges), GetFormRoot(), kRangeControls,
                  QStringLiteral("Unable to write setpoint ranges."));
    // The read is queued right after the write, so the fields then show what the thermostat holds.
    pAgent->Read<CMD_RCL>(dwID);
}

void CRightViewPOVYILConfigBasic::OnApplyScale()
{
    CPovYilAgent* pAgent = GetAgent();
    // No scale is sent that nobody chose.
    if (!pAgent || (IsDlgButtonChecked(IDC_DEG_C) != plat::BST_CHECKED && IsDlgButtonChecked(IDC_DEG_F) != plat::BST_CHECKED))
        return;
    auto pValue = std::make_unique<SPovYilInt>();
    // Deg C is sent as 1 and Deg F as 2, the same 2 that ShowScale takes as Fahrenheit.
    pValue->nValue = IsDlgButtonChecked(IDC_DEG_C) == plat::BST_CHECKED ? 1 : 2;
    m_writes.Sent(pAgent->Write<CMD_WTS>(dwID, pValue), GetFormRoot(), {IDC_DEG_F, IDC_DEG_C},
                  QStringLiteral("Unable to write temperature scale."));
}

void CRightViewPOVYILConfigBasic::OnApplySite()
{
    CPovYilAgent* pAgent = GetAgent();
    if (!pAgent || !AcceptTexts({IDC_SITE_NAME, IDC_SITE_ADDRESS, IDC_CITY, IDC_ZIP, IDC_CONTACT}))
        return;
    // Commas would split the device's fields.
    auto text = [this](int nID) { return GetDlgItemText(nID).remove(u','); };
    // The state is sent as the combo's text, while the country is sent as the code for the
    // selected index. Only the edits are checked by AcceptTexts.
    auto pSite = std::make_unique<SPovYilSiteInfo>();
    pSite->strSiteName = text(IDC_SITE_NAME);
    pSite->strAddress = text(IDC_SITE_ADDRESS);
    pSite->strCity = text(IDC_CITY);
    pSite->strState = text(IDC_STATE);
    pSite->strZip = text(IDC_ZIP);
    pSite->strCountry = rules::CountryCode(plat::GetCurSel(GetDlgItem(IDC_COUNTRY)));
    pSite->strContact = text(IDC_CONTACT);
    m_writes.Sent(pAgent->Write<CMD_WMTST>(dwID, pSite), GetFormRoot(),
                  {IDC_SITE_NAME, IDC_SITE_ADDRESS, IDC_CITY, IDC_STATE, IDC_ZIP, IDC_COUNTRY, IDC_CONTACT},
                  QStringLiteral("Unable to write site information."));
}

void CRightViewPOVYILConfigBasic::OnRegister()
{
    CPovYilAgent* pAgent = GetAgent();
    const Elements::SPovYilData* pStat = GetThermostat();
    if (!pAgent || !pStat)
        return;
    // The checks run in order: the passwords must match, neither email nor password may contain a
    // comma, then both must pass AcceptTexts. Each refusal stops before anything is sent.
    const QString strEmail = GetDlgItemText(IDC_LOGIN_EMAIL);
    const QString strPassword = GetDlgItemText(IDC_PASSWORD);
    if (strPassword != GetDlgItemText(IDC_PASSWORD_AGAIN)) {
        plat::AfxMessageBox(QStringLiteral("Passwords do not match."));
        return;
    }
    if (strEmail.contains(u',') || strPassword.contains(u',')) {
        plat::AfxMessageBox(QStringLiteral("Username and password cannot contain comma character."));
        return;
    }
    if (!AcceptTexts({IDC_LOGIN_EMAIL, IDC_PASSWORD}))
        return;
    auto pLogin = std::make_unique<SPovYilCloudLogin>();
    pLogin->strUser = strEmail;
    pLogin->strPassword = strPassword;
    // The hashed flag is copied from the thermostat data. An accepted write starts a login, and
    // registration follows that login.
    pLogin->bHashed = pStat->bHashedLogin;
    m_writes.Sent(pAgent->Write<CMD_WMTE>(dwID, pLogin), GetFormRoot(), {IDC_LOGIN_EMAIL, IDC_PASSWORD, IDC_PASSWORD_AGAIN},
                  QStringLiteral("Unable to write email information."));
}

void CRightViewPOVYILConfigBasic::OnUpdateBalance()
{
    CPovYilAgent* pAgent = GetAgent();
    if (!pAgent || !HasBalancePoints())
        return;
    auto pPoints = std::make_unique<SPovYilBalancePoints>();
    // Both points are read as integers from the edits and sent in one write.
    pPoints->nLowBalance = GetDlgItemInt(IDC_LOW_BALANCE);
    pPoints->nHighBalance = GetDlgItemInt(IDC_HIGH_BALANCE);
    m_writes.Sent(pAgent->Write<CMD_WBL>(dwID, pPoints), GetFormRoot(), kBalanceControls,
                  QStringLiteral("Unable to write balance points."));
}

void CRightViewPOVYILConfigBasic::OnBalanceDefaults()
{
    CPovYilAgent* pAgent = GetAgent();
    if (!pAgent || !HasBalancePoints())
        return;
    // The factory points depend on the scale. With no scale a message is shown, and otherwise a
    // read is queued after the write so the fields show the result.
    const auto factory = rules::FactoryBalancePoints(GetTemperatureScale());
    if (!factory) {
        plat::AfxMessageBox(QStringLiteral("Temperature scale is not defined"));
        return;
    }
    auto pPoints = std::make_unique<SPovYilBalancePoints>();
    pPoints->nLowBalance = factory->nLow;
    pPoints->nHighBalance = factory->nHigh;
    m_writes.Sent(pAgent->Write<CMD_WBL>(dwID, pPoints), GetFormRoot(), kBalanceControls,
                  QStringLiteral("Unable to write balance points."));
    pAgent->Read<CMD_RBL>(dwID);
}

/*
 * Builds and fills a view-only page that draws a thermostat's eight switches as pairs of OFF and
 * ON halves, each with a text for what that position means. The constructor lays out one header
 * row and one row per switch, taking each row's control IDs from the header's OffHalf, OnHalf,
 * OffText and OnText helpers. StartRefresh reads the element's data status (CMD_RDS), and
 * OnDataValid asks for the switch record (CMD_RDC). A successful answer for this element calls
 * ShowSwitches, which paints every half from the document's record and swaps the texts of switches
 * 5 and 8. When working offline, UpdateView clears every half instead.
 */
#include "ippages/settings/CRightViewPOVYILDipSwitches.h"

#include <QFont>
#include <QFrame>

#include "comm/PovYilCommand.h"
#include "ippages/settings/CDipSwitchArt.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/SPovYilData.h"
#include "model/SPovYilDipSwitchesData.h"
#include "platform/CJovSettings.h"
#include "platform/UiLayout.h"
#include "uicore/PageHelp.h"

using namespace plat::ui;
using V = CRightViewPOVYILDipSwitches;

namespace {

// What each position of a switch means; switches 5 and 8 change their texts
// with switch 1 and the model.
struct SSwitchTexts
{
    const char16_t* pszOff;
    const char16_t* pszOn;
};
// Indexed by switch number minus one. Entries 4 and 7 are only the defaults for switches 5 and 8,
// which ShowSwitches may replace.
const SSwitchTexts kSwitchTexts[V::SWITCH_COUNT] = {
    {u"Gas/Electric ", u"Heat Pump"},
    {u"Adaptive Recovery ON", u"Adaptive Recovery OFF"},
    {u"4 Min. Minimum ON/OFF Time", u"2 Min. Minimum ON/OFF Time"},
    {u"Unlocked", u"Locked"},
    {u"Electric Heat", u"Gas Heat"},
    {u"1-Stage Control", u"2-Stage Control"},
    {u"+/- 3F Override Range", u"+/- 5F Override Range"},
    {u"OFF", u"Keep OFF"},
};
// Used for switch 5 when switch 1's value is exactly 1.
constexpr SSwitchTexts kHeatPumpSwitch5{u"HP Normal", u"HP Dual Fuel"};
// Used for switch 8 when the thermostat's model code is 2.
constexpr SSwitchTexts kRemoteSwitch8{u"Remote Sensors Only", u"Tstat & Remote Sensors"};

// One half of a switch, drawn by CDipSwitchArt. The ID decides whether it is an OFF or an ON half,
// so each row uses this twice.
Node Half(int nID)
{
    return Custom(nID, [](QWidget* pParent) { return new CDipSwitchArt(pParent); });
}

} // namespace

CRightViewPOVYILDipSwitches::CRightViewPOVYILDipSwitches(QWidget* pParent) : CRightViewPOVYIL(IDD, pParent)
{
    Grid block;
    block.Row({Empty(), Label(IDC_FACTORY_DEFAULT, QStringLiteral("(FACTORY DEFAULT)")).Align(Qt::AlignRight),
               Label(IDC_OFF_CAPTION, QStringLiteral("OFF")).Align(Qt::AlignHCenter),
               Label(IDC_ON_CAPTION, QStringLiteral("ON")).Align(Qt::AlignHCenter), Empty()});
    // Each switch's IDs come from the header helpers. For n = 3: number label 2511, OFF text 2525,
    // OFF half 2543, ON half 2544, ON text 2526.
    for (int n = 1; n <= SWITCH_COUNT; ++n) {
        const SSwitchTexts& texts = kSwitchTexts[n - 1];
        block.Row({Label(IDC_NUMBER_FIRST + n - 1, QString::number(n)),
                   Label(OffText(n), QString::fromUtf16(texts.pszOff)).Align(Qt::AlignRight | Qt::AlignVCenter),
                   Half(OffHalf(n)), Half(OnHalf(n)), Label(OnText(n), QString::fromUtf16(texts.pszOn))});
    }
    // The columns run number, OFF text, OFF half, ON half, ON text. Only the two text columns
    // stretch, so the halves stay together in the middle.
    block.ColumnStretch(1, 1).ColumnStretch(4, 1);
    BuildPage(Column{
        Label(IDC_CAPTION, QStringLiteral("Thermostat Switches (view only)")),
        plat::ui::Box(IDC_SWITCH_AREA, QString(), block),
        Row{Custom(IDC_LEGEND, [](QWidget* pParent) {
                // The legend key: a 14-pixel black square beside "= ACTIVE".
                auto* pBox = new QFrame(pParent);
                pBox->setFixedSize(14, 14);
                pBox->setStyleSheet(QStringLiteral("background: black; border: 1px solid rgb(192,192,192);"));
                return pBox;
            }),
            Label(IDC_LEGEND_TEXT, QStringLiteral("= ACTIVE")), Stretch()},
    });
    SetBandColor(IDC_SWITCH_AREA, PovYilPalette::Page);
    // This runs after BuildPage because GetDlgItem finds only the widgets that BuildPage has
    // created. The three captions and the eight number labels are made bold.
    std::vector<int> captions{IDC_CAPTION, IDC_OFF_CAPTION, IDC_ON_CAPTION};
    for (int n = 1; n <= SWITCH_COUNT; ++n)
        captions.push_back(IDC_NUMBER_FIRST + n - 1);
    for (int nID : captions) {
        QFont font = GetDlgItem(nID)->font();
        font.setBold(true);
        GetDlgItem(nID)->setFont(font);
    }
}

const SHelpPage* CRightViewPOVYILDipSwitches::GetHelpPage() const
{
    return &kHelpDipSwitches;
}

void CRightViewPOVYILDipSwitches::ClearView()
{
    // Only repaints the area. The states and texts of the halves stay as they were.
    GetDlgItem(IDC_SWITCH_AREA)->update();
}

void CRightViewPOVYILDipSwitches::UpdateView(bool bFull)
{
    CRightViewPOVYIL::UpdateView(bFull);
    // Offline, every half is cleared and ShowSwitches is skipped, so the texts of switches 5 and 8
    // keep whatever was last set.
    if (g_bWorkOffline) {
        for (int n = 1; n <= SWITCH_COUNT; ++n) {
            static_cast<CDipSwitchArt*>(GetDlgItem(OffHalf(n)))->SetState(CDipSwitchArt::Clear);
            static_cast<CDipSwitchArt*>(GetDlgItem(OnHalf(n)))->SetState(CDipSwitchArt::Clear);
        }
        return;
    }
    ShowSwitches();
}

void CRightViewPOVYILDipSwitches::StartRefresh()
{
    // Nothing is read without an agent or while not logged in.
    if (CPovYilAgent* pAgent = GetAgent(); pAgent && IsLoggedIn())
        pAgent->Read<CMD_RDS>(dwID);
}

void CRightViewPOVYILDipSwitches::OnDataValid(uint32_t)
{
    if (CPovYilAgent* pAgent = GetAgent())
        pAgent->Read<CMD_RDC>(dwID);
}

void CRightViewPOVYILDipSwitches::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    // Only a successful CMD_RDC answer for this page's own non-zero element repaints. The base
    // handler runs for every answer.
    if (pResult && pResult->nCmd == CMD_RDC && pResult->nResult == 1 && dwElementID == dwID && dwID != 0)
        ShowSwitches();
    CRightViewPOVYIL::OnCommandComplete(dwElementID, pResult);
}

void CRightViewPOVYILDipSwitches::ShowSwitches()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // A missing document, page record or switch block leaves pSwitches null, and every half is
    // then cleared.
    const Elements::SPovYilDipSwitchesData* pPage = pDoc ? pDoc->GetPovYilDipSwitchesData(dwID) : nullptr;
    const SPovYilDipSwitches* pSwitches = pPage ? pPage->pSwitches.get() : nullptr;
    for (int n = 1; n <= SWITCH_COUNT; ++n) {
        auto* pOff = static_cast<CDipSwitchArt*>(GetDlgItem(OffHalf(n)));
        auto* pOn = static_cast<CDipSwitchArt*>(GetDlgItem(OnHalf(n)));
        if (!pSwitches) {
            pOff->SetState(CDipSwitchArt::Clear);
            pOn->SetState(CDipSwitchArt::Clear);
            continue;
        }
        // Any non-zero byte counts as ON. ON marks the ON half Right and clears the OFF half; OFF
        // marks the OFF half Left and clears the ON half. So exactly one half of each switch is
        // marked.
        const bool bOn = pSwitches->bSwitches[n - 1] != 0;
        pOff->SetState(bOn ? CDipSwitchArt::Clear : CDipSwitchArt::Left);
        pOn->SetState(bOn ? CDipSwitchArt::Right : CDipSwitchArt::Clear);
    }
    if (pSwitches) {
        // Here switch 1 is compared with exactly 1, not with non-zero. Without a record the texts
        // keep what they last showed.
        const SSwitchTexts& five = pSwitches->bSwitches[0] == 1 ? kHeatPumpSwitch5 : kSwitchTexts[4];
        SetDlgItemText(OffText(5), QString::fromUtf16(five.pszOff));
        SetDlgItemText(OnText(5), QString::fromUtf16(five.pszOn));
    }
    // Switch 8's texts depend on the thermostat record, not on the switch record, so they are set
    // even when no switches were read.
    if (const Elements::SPovYilData* pStat = GetThermostat()) {
        const SSwitchTexts& eight = pStat->nModelCode == 2 ? kRemoteSwitch8 : kSwitchTexts[7];
        SetDlgItemText(OffText(8), QString::fromUtf16(eight.pszOff));
        SetDlgItemText(OnText(8), QString::fromUtf16(eight.pszOn));
    }
    GetDlgItem(IDC_SWITCH_AREA)->update();
}

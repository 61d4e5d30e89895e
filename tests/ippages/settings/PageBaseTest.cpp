// What every IP-thermostat page inherits: which page shows which element,
// the title, the elements a page answers for, the data-valid trigger that
// starts the reads needing valid device data, and Help's enabling.
#include "shell/ShellTestSupport.h"

#include "common/QtPrinters.h"

#include <QLabel>
#include <QScrollBar>

#include "comm/PovYilCommandIds.h"
#include "comm/SCommandRequest.h"
#include "common/UiActions.h"
#include "model/SPovYilGraphData.h"
#include "platform/CJovSettings.h"
#include "platform/CWebBrowser.h"
#include "platform/ModalDialog.h"
#include "platform/OpenUrl.h"
#include "dialogs/CAdvertisementDlg.h"
#include "ipstat/SCommandResult.h"
#include "ippages/settings/CRightViewPOVYIL.h"
#include "ippages/settings/PovYilPageVariant.h"
#include "model/ElementTypes.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilDateTimeData.h"
#include "model/SPovYilDipSwitchesData.h"
#include "platform/UiLayout.h"
#include "shell/CMultiViewSplitterWnd.h"
#include "uicore/WindowMessages.h"

namespace {

using Elements::SPovYilData;
using Elements::SPovYilDipSwitchesData;

// Each row passes GetPovYilViewIndex a thermostat record built from model, humidity and Wi-Fi
// flags, or none when bStat is false, plus an optional DIP-switch record. The expected index shows
// which of these inputs change the variant for each element type, and that a type outside the
// thermostat pages gives -1.
TEST(PovYilPageVariant, ChoosesThePageByTypeModelDipSwitchesAndNetwork)
{
    struct Case
    {
        uint32_t dwType;
        int nModel;
        bool bHumidity, bWifi, bStat;
        int nDip; // -1 no DIP page, -2 page without switches, else bit 0 switch 1, bit 3 switch 4
        int nIndex;
    };
    // Example from the rows: nDip 0x9 turns switches 1 and 4 on and gives
    // ConfigBasicHeatpumpLocked, but the same switches with bStat false give plain ConfigBasic.
    // The -1 and -2 rows also end at ConfigBasic.
    const Case cases[] = {
        {ET_POVYIL, 0, false, false, false, -1, PovYilView::Status},
        {ET_POVYIL_CONFIG_BASIC, 2, false, false, true, -1, PovYilView::ConfigBasic},
        {ET_POVYIL_CONFIG_BASIC, 2, false, false, true, -2, PovYilView::ConfigBasic},
        {ET_POVYIL_CONFIG_BASIC, 2, false, false, true, 0, PovYilView::ConfigBasic},
        {ET_POVYIL_CONFIG_BASIC, 2, false, false, true, 0x8, PovYilView::ConfigBasicLocked},
        {ET_POVYIL_CONFIG_BASIC, 2, false, false, true, 0x1, PovYilView::ConfigBasicHeatpump},
        {ET_POVYIL_CONFIG_BASIC, 2, false, false, true, 0x9, PovYilView::ConfigBasicHeatpumpLocked},
        {ET_POVYIL_CONFIG_BASIC, 2, false, false, false, 0x9, PovYilView::ConfigBasic},
        {ET_POVYIL_ALERTS, 3, true, false, true, -1, PovYilView::AlertsYilH},
        {ET_POVYIL_ALERTS, 3, false, false, true, -1, PovYilView::Alerts},
        {ET_POVYIL_ALERTS, 2, true, false, true, -1, PovYilView::AlertsPov},
        {ET_POVYIL_ALERTS, 1, false, false, true, -1, PovYilView::Alerts},
        {ET_POVYIL_ALERTS, 0, false, false, false, -1, PovYilView::Alerts},
        {ET_POVYIL_ALERT_DELAYS, 3, true, false, true, -1, PovYilView::AlertDelaysYilH},
        {ET_POVYIL_ALERT_DELAYS, 2, false, false, true, -1, PovYilView::AlertDelaysPov},
        {ET_POVYIL_ALERT_DELAYS, 3, false, false, true, -1, PovYilView::AlertDelays},
        {ET_POVYIL_NETWORK, 2, false, true, true, -1, PovYilView::NetworkWifi},
        {ET_POVYIL_NETWORK, 2, false, false, true, -1, PovYilView::Network},
        {ET_POVYIL_NETWORK, 0, false, true, false, -1, PovYilView::Network},
        {ET_POVYIL_DIP_SWITCHES, 2, false, false, true, -1, PovYilView::DipSwitches},
        {ET_POVYIL_DATE_TIME, 2, false, false, true, -1, PovYilView::DateTime},
        {ET_POVYIL_RELAY, 2, false, false, true, -1, PovYilView::Relay},
        {ET_LOCATION, 2, false, false, true, -1, -1},
    };
    for (const Case& c : cases) {
        SPovYilData stat;
        stat.nModelCode = c.nModel;
        stat.bHumidity = c.bHumidity;
        stat.bWifi = c.bWifi;
        SPovYilDipSwitchesData dip;
        // Only a non-negative nDip fills a switch array; -2 leaves the record without one, yet the
        // call still receives it, because only -1 becomes a null pointer.
        if (c.nDip >= 0) {
            dip.pSwitches = std::make_unique<SPovYilDipSwitches>();
            // Bit i sets switch i+1, so 0x8 turns on switch 4 alone; bits above the eighth are
            // never read.
            for (int i = 0; i < 8; ++i)
                dip.pSwitches->bSwitches[i] = (c.nDip >> i) & 1;
        }
        // The streamed type in hex, model and dip name the failing row, since EXPECT_EQ reports
        // each mismatch and the loop goes on.
        EXPECT_EQ(GetPovYilViewIndex(c.dwType, c.bStat ? &stat : nullptr, c.nDip == -1 ? nullptr : &dip), c.nIndex)
            << "type " << std::hex << c.dwType << std::dec << " model " << c.nModel << " dip " << c.nDip;
    }
}

// A page that records when the base calls it to read.
class ProbePage : public CRightViewPOVYIL
{
public:
    enum : int { IDC_APPLY = 1500 };
    explicit ProbePage(QWidget* pParent) : CRightViewPOVYIL(0, pParent)
    {
        // EnableOnWriteAccess ties the Apply button to the thermostat's write access, which only
        // takes effect when UpdateDialogControls runs.
        BuildPage(plat::ui::Button(IDC_APPLY, QStringLiteral("Apply")));
        EnableOnWriteAccess(IDC_APPLY);
    }
    // Each element id the base reports as valid is appended, so the trigger test can compare the
    // whole list after each case.
    void OnDataValid(uint32_t dwElementID) override { lstValid.push_back(dwElementID); }
    const SHelpPage* GetHelpPage() const override { return &kHelpDipSwitches; }
    std::vector<uint32_t> lstValid;
};

// The view factory lambda captures nothing, so the page it creates is reached through this global;
// Page() dereferences it and assumes the splitter has built the view.
ProbePage* g_pProbe = nullptr;

class PageBaseTest : public stest::ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Start must give a frame before the sample project is added and the probe view
        // registered.
        ASSERT_NE(Start(), nullptr);
        AddSampleProject();
        // AddView returns the view's index, which Show later sends as the WPARAM of
        // WMU_SHOW_RIGHT_VIEW.
        m_nProbe = Frame()->GetSplitter()->AddView([](QWidget* p) -> CRightView* { return g_pProbe = new ProbePage(p); });
        m_dwDip = Doc()->GetChild(m_dwLobby, ET_POVYIL_DIP_SWITCHES);
        // Every test relies on the lobby having a DIP-switches child, so a zero id stops here.
        ASSERT_NE(m_dwDip, 0u);
    }
    void Show(uint32_t dwID)
    {
        // SendMessage is synchronous, so the page has taken the element by the time Show returns;
        // an id of 0 leaves it with none.
        plat::SendMessage(Frame()->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, plat::WPARAM(m_nProbe), plat::LPARAM(dwID));
    }
    ProbePage& Page() { return *g_pProbe; }
    // The record is dereferenced without a check, so a missing lobby record would crash rather
    // than fail the test.
    SPovYilData& Lobby() { return *Doc()->GetPovYilData(m_dwLobby); }

    int m_nProbe = -1;
    uint32_t m_dwDip = 0;
};

} // namespace

TEST_F(PageBaseTest, TitleIsTheThermostatNameWithItsAmpersand)
{
    Lobby().strName = QStringLiteral("Sales & Marketing");
    Show(m_dwDip);
    EXPECT_EQ(Page().GetDlgItemText(CRightViewPOVYIL::IDC_TITLE), QStringLiteral("Sales & Marketing"));
    // Plain text format keeps the label from reading the name as rich text, so the ampersand shows
    // as typed.
    EXPECT_EQ(qobject_cast<QLabel*>(Page().GetDlgItem(CRightViewPOVYIL::IDC_TITLE))->textFormat(), Qt::PlainText);
    EXPECT_EQ(Page().GetThermostatId(), m_dwLobby);

    // A page element without a thermostat above it leaves the title alone.
    Show(m_dwRelay);
    // GetThermostatId drops to 0 for such an element, while the title keeps the earlier
    // thermostat's name.
    EXPECT_EQ(Page().GetThermostatId(), 0u);
    EXPECT_EQ(Page().GetDlgItemText(CRightViewPOVYIL::IDC_TITLE), QStringLiteral("Sales & Marketing"));
}

TEST_F(PageBaseTest, OwnElementsAreThePageAndItsThermostatsChildren)
{
    Show(m_dwDip);
    const uint32_t dwSibling = Doc()->GetChild(m_dwLobby, ET_POVYIL_ALERTS);
    const uint32_t dwOther = Doc()->GetChild(m_dwDock, ET_POVYIL_DIP_SWITCHES);
    EXPECT_TRUE(Page().IsOwnElement(m_dwDip));
    EXPECT_TRUE(Page().IsOwnElement(dwSibling));
    EXPECT_FALSE(Page().IsOwnElement(m_dwLobby)); // the thermostat is no child of itself
    EXPECT_FALSE(Page().IsOwnElement(dwOther));
    EXPECT_FALSE(Page().IsOwnElement(0));
    // Showing element 0 clears the page's element, so even the former page element no longer
    // counts as its own.
    Show(0);
    EXPECT_FALSE(Page().IsOwnElement(m_dwDip));
}

// Only CMD_RDS for the page's own element, with result 1 and bDataValid set, calls OnDataValid. A
// sibling, the thermostat itself, result 0, not connected, invalid data and CMD_RDC all stay
// silent.
TEST_F(PageBaseTest, DataValidTriggerFiresOnlyForItsOwnSuccessfulDataStatusWithValidData)
{
    Show(m_dwDip);
    const uint32_t dwSibling = Doc()->GetChild(m_dwLobby, ET_POVYIL_ALERTS);
    struct Case
    {
        int nCmd;
        uint32_t dwID;
        int nResult;
        uint8_t bValid;
        bool bFires;
    };
    const Case cases[] = {
        {CMD_RDS, m_dwDip, 1, 1, true},     {CMD_RDS, dwSibling, 1, 1, false}, {CMD_RDS, m_dwDip, 0, 1, false},
        {CMD_RDS, m_dwDip, CMD_RESULT_NOT_CONNECTED, 1, false}, {CMD_RDS, m_dwDip, 1, 0, false},
        {CMD_RDC, m_dwDip, 1, 1, false},
        {CMD_RDS, m_dwLobby, 1, 1, false},
    };
    for (const Case& c : cases) {
        // Cleared for each row so that one row's call cannot satisfy the next.
        Page().lstValid.clear();
        Lobby().bDataValid = c.bValid;
        const SCommandResult result{c.nCmd, c.nResult, 7};
        Page().OnCommandComplete(c.dwID, &result);
        // When it fires, the id reported is the page's element, not the thermostat's.
        EXPECT_EQ(Page().lstValid, c.bFires ? std::vector<uint32_t>{m_dwDip} : std::vector<uint32_t>{})
            << c.nCmd << " result " << c.nResult << " valid " << int(c.bValid);
    }
}

TEST_F(PageBaseTest, SharedSettingsComeFromTheThermostatsPages)
{
    Show(m_dwDip);
    // With nothing set on the thermostat's pages, the scale and cool-high limit read 0 and nModule
    // reads 1.
    EXPECT_EQ(Page().GetTemperatureScale(), 0);
    EXPECT_EQ(Page().GetSetpointRanges().nCoolHigh, 0);
    EXPECT_EQ(Page().GetSetpointRanges().nModule, 1);
    auto* pBasic = Doc()->GetPovYilConfigBasicData(Doc()->GetChild(m_dwLobby, ET_POVYIL_CONFIG_BASIC));
    ASSERT_NE(pBasic, nullptr);
    pBasic->nScale = 2;
    pBasic->pSetpointRanges = std::make_unique<SPovYilSetpointRanges>();
    pBasic->pSetpointRanges->nCoolLow = 62;
    pBasic->pSetpointRanges->nHeatHigh = 88;
    Doc()->GetPovYilDateTimeData(Doc()->GetChild(m_dwLobby, ET_POVYIL_DATE_TIME))->nTimeDisplay = 2;
    // The values written straight into the document records show at once without showing the page
    // again, so each getter reads its record on every call.
    EXPECT_EQ(Page().GetTemperatureScale(), 2);
    EXPECT_EQ(Page().GetTimeDisplayMode(), 2);
    EXPECT_EQ(Page().GetSetpointRanges().nCoolLow, 62);
    EXPECT_EQ(Page().GetSetpointRanges().nHeatHigh, 88);
}

TEST_F(PageBaseTest, HelpWaitsForTheModelAndApplyForWriteAccess)
{
    Lobby().nModelCode = 0;
    Lobby().bWriteAccess = 0;
    Show(m_dwDip);
    // Help and Apply only change state when UpdateDialogControls runs; model code 0 keeps Help
    // disabled and bWriteAccess 0 keeps Apply disabled.
    Page().UpdateDialogControls();
    EXPECT_FALSE(Page().GetDlgItem(CRightViewPOVYIL::IDC_HELP)->isEnabled());
    EXPECT_FALSE(Page().GetDlgItem(ProbePage::IDC_APPLY)->isEnabled());

    Lobby().nModelCode = 2;
    Lobby().bWriteAccess = 1;
    Page().UpdateDialogControls();
    EXPECT_TRUE(Page().GetDlgItem(CRightViewPOVYIL::IDC_HELP)->isEnabled());
    EXPECT_TRUE(Page().GetDlgItem(ProbePage::IDC_APPLY)->isEnabled());

    // Without a thermostat record nothing changes.
    Show(m_dwRelay);
    Page().UpdateDialogControls();
    // Apply stays enabled from the previous thermostat, since the relay element has no record to
    // reevaluate against.
    EXPECT_TRUE(Page().GetDlgItem(ProbePage::IDC_APPLY)->isEnabled());
}

// The title band and the content under it sit in the middle of a wide view;
// a view narrower than the band scrolls instead of pushing the band off
// its left edge.
TEST_F(PageBaseTest, ContentIsCentredUnderTheBandAndNeverLeftOfTheEdge)
{
    // The page is built with no parent, outside the frame, so only its own layout decides where
    // the band sits.
    ProbePage page(nullptr);
    QWidget* pBand = page.GetDlgItem(CRightViewPOVYIL::IDC_HEADER_BAND);
    ASSERT_NE(pBand, nullptr);
    ASSERT_NE(page.GetDlgItem(CRightViewPOVYIL::IDC_BANNER), nullptr);
    page.show();
    for (int nWidth : {1400, 1000, 420}) {
        page.resize(nWidth, 500);
        // Events are pumped after each resize so the layout has settled before the band is
        // measured.
        test::PumpFor(10);
        const int nLeft = pBand->mapTo(page.viewport(), QPoint(0, 0)).x();
        // The right margin is what the viewport's width leaves after the left margin and the band;
        // the comparison below expects the two margins within one pixel.
        const int nRight = page.viewport()->width() - nLeft - pBand->width();
        EXPECT_EQ(pBand->width(), CRightViewPOVYIL::BAND_WIDTH);
        EXPECT_GE(nLeft, 0) << nWidth;
        // Widths above BAND_WIDTH + 40 must centre the band; narrower ones must instead show the
        // horizontal scroll bar.
        if (nWidth > CRightViewPOVYIL::BAND_WIDTH + 40)
            EXPECT_LE(std::abs(nLeft - nRight), 1) << nWidth;
        else
            EXPECT_TRUE(page.horizontalScrollBar()->isVisible()) << nWidth;
    }
}

// Help opens the page's help file in the folder of the thermostat's model;
// the graph page, which has no help file, opens the help site's index in the
// desktop's browser and keeps Help enabled.
TEST_F(PageBaseTest, HelpOpensThePagesHelpForTheModel)
{
    // The help site setting is written here and reset to empty at the end, so later tests do not
    // see it.
    settings::HelpSiteUrl.Write(QStringLiteral("https://help.example.test/"));
    Lobby().nModelCode = 2;
    Lobby().bWifi = 0;
    // The real DipSwitches view index is sent rather than the probe view, so the page's own help
    // entry is used.
    plat::SendMessage(Frame()->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, PovYilView::DipSwitches, plat::LPARAM(m_dwDip));
    CRightView* pPage = Frame()->GetActiveRightView();
    pPage->UpdateDialogControls();
    // The queued IDCANCEL answers the help dialog the click opens, and the dialog is recorded with
    // its title.
    plat::script::PushModalResult(plat::IDCANCEL);
    ASSERT_TRUE(test::Click(pPage, CRightViewPOVYIL::IDC_HELP));
    ASSERT_EQ(plat::script::ModalDialogs().size(), 1);
    EXPECT_EQ(plat::script::ModalDialogs()[0].strTitle, u"DIP Switches Help");
    ASSERT_EQ(plat::script::BrowserNavigations().size(), 1);
    // The expected URL joins the site with the folder for model code 2 without Wi-Fi and the
    // page's help file.
    EXPECT_EQ(plat::script::BrowserNavigations()[0].strUrl, u"https://help.example.test/POV32-IP/dip_switches.htm");

    // The graph element is added on its own under a new id, with no thermostat above it.
    auto pGraph = std::make_unique<Elements::SPovYilGraphData>(Doc()->NewElementID());
    const uint32_t dwGraph = pGraph->dwID;
    ASSERT_TRUE(Doc()->AddElement(std::move(pGraph)));
    plat::SendMessage(Frame()->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, PovYilView::Graph, plat::LPARAM(dwGraph));
    pPage = Frame()->GetActiveRightView();
    pPage->UpdateDialogControls();
    ASSERT_TRUE(test::Click(pPage, CRightViewPOVYIL::IDC_HELP));
    EXPECT_EQ(plat::script::OpenedUrls(), QStringList{u"https://help.example.test/"_qs});
    // The graph's Help opens no dialog, so the count stays at the single DIP-switches dialog.
    EXPECT_EQ(plat::script::ModalDialogs().size(), 1);
    settings::HelpSiteUrl.Write(QString());
}

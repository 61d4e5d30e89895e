// The IP-thermostat pages in the running program against a simulated
// thermostat on loopback, through the agent, the proxy and the controller
// thread: what each page sends when it is shown, that nothing goes out
// before the login, the busy cursor while replies are awaited, writes and
// their failures.
#include "ippages/settings/PovYilPageFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <arpa/inet.h>

#include "comm/CProxy.h"
#include "ipstat/CPovYilAgent.h"
#include "ippages/plans/CRightViewPOVYILGraph.h"
#include "ippages/plans/CRightViewPOVYILRemote.h"
#include "ippages/settings/CDipSwitchArt.h"
#include "ippages/settings/CRightViewPOVYILDipSwitches.h"
#include "ippages/settings/CRightViewPOVYILStatus.h"
#include "ippages/settings/PovYilPageVariant.h"
#include "model/SPovYilGraphData.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "shell/CMonitorBarPovYil.h"
#include "shell/CMultiViewSplitterWnd.h"
#include "shell/RightViewTable.h"
#include "uicore/WindowMessages.h"
#include "sim/PovYilServer.h"

namespace {

using Elements::SPovYilData;
using sim::PovYilFault;
using sim::PovYilThermostat;
using Status = CRightViewPOVYILStatus;
using Remote = CRightViewPOVYILRemote;
using Dip = CRightViewPOVYILDipSwitches;

class PageCommandsTest : public ptest::PovYilPageFixture
{
};

} // namespace

TEST_F(PageCommandsTest, EachPageSendsItsReadsInOrder)
{
    GoOnline();
    ASSERT_NE(Page(ET_POVYIL_REMOTE), 0u);
    auto pGraph = std::make_unique<Elements::SPovYilGraphData>(Doc()->NewElementID());
    const uint32_t dwGraph = pGraph->dwID;
    ASSERT_TRUE(Doc()->AddElement(std::move(pGraph)));

    const QStringList names = {u"RRIN1"_qs, u"RRON1"_qs, u"RRHN1"_qs, u"RRSN1"_qs, u"RRRN1"_qs, u"RRXN1"_qs};
    struct Case
    {
        const char* pszPage;
        uint32_t dwID;
        int nView;
        QStringList lines;
    };
    const Case cases[] = {
        // The data status; once it is valid, the page's own reads, then the
        // table's status reads that every data status of the thermostat brings.
        {"CRightViewPOVYILStatus", m_dwStat, PovYilView::Status,
         QStringList{u"RDS1"_qs, u"RMTG1"_qs, u"RMTY1"_qs, u"RVS1"_qs, u"RCS1"_qs, u"ROR1"_qs, u"RNS1"_qs} + names
             + QStringList{u"RRA1"_qs, u"RLR1"_qs, u"RLY1"_qs, u"RLG1"_qs, u"RAS1"_qs}},
        {"CRightViewPOVYILDipSwitches", Page(ET_POVYIL_DIP_SWITCHES), PovYilView::DipSwitches, {u"RDS1"_qs, u"RDC1"_qs}},
        {"CRightViewPOVYILRemote", Page(ET_POVYIL_REMOTE), PovYilView::Remote, names},
        {"CRightViewPOVYILGraph", dwGraph, PovYilView::Graph, {}},
    };
    for (const Case& c : cases) {
        ClearLines();
        plat::SendMessage(Frame()->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, plat::WPARAM(c.nView), plat::LPARAM(c.dwID));
        ASSERT_EQ(View(), Frame()->GetSplitter()->GetView(c.nView));
        EXPECT_STREQ(g_rightViewClasses[c.nView].pszClassName, c.pszPage);
        Settle();
        EXPECT_EQ(SentSoFar(), c.lines) << c.pszPage;
    }
}

TEST_F(PageCommandsTest, APageShownBeforeTheLoginWaitsForValidData)
{
    Select(m_dwStat);
    ASSERT_NE(ViewAs<Status>(), nullptr);
    test::PumpFor(100);
    EXPECT_TRUE(Lines().isEmpty());
    for (int nID : {Status::IDC_INDOOR, Status::IDC_OUTDOOR, Status::IDC_SYSTEM, Status::IDC_PROGRAM, Status::IDC_CURRENT_MODE})
        EXPECT_EQ(Text(nID), u"--") << nID;
    EXPECT_EQ(Text(CRightViewPOVYIL::IDC_TITLE), u"Lobby");

    // The table logs in and reads what a page needs; then it shows the page
    // again, which now reads.
    GoOnline();
    const QStringList lines = Lines();
    const qsizetype nLogin = lines.indexOf(u"REV1"_qs);
    ASSERT_GE(nLogin, 1);
    qsizetype nAt = lines.indexOf(u"RDS1"_qs, lines.indexOf(u"RDS1"_qs) + 1);
    ASSERT_GT(nAt, nLogin) << lines.join(u' ').toStdString();
    for (const QString& read : {u"RMTG1"_qs, u"RVS1"_qs, u"RCS1"_qs, u"ROR1"_qs, u"RNS1"_qs, u"RRIN1"_qs}) {
        const qsizetype nNext = lines.indexOf(read, nAt + 1);
        EXPECT_GT(nNext, nAt) << read.toStdString() << " missing or out of order in " << lines.join(u' ').toStdString();
        nAt = std::max(nAt, nNext);
    }
    EXPECT_EQ(Text(Status::IDC_INDOOR), u"72\u00B0");
    EXPECT_EQ(Text(Status::IDC_SYSTEM), u"IDLE");
    EXPECT_EQ(Text(Status::IDC_PROGRAM_LABEL), u"Schedule");
    EXPECT_EQ(Text(Status::IDC_PROGRAM), u"Tue - Evening");
    EXPECT_EQ(Text(Status::IDC_CURRENT_COOL), u"COOL-76");
    EXPECT_EQ(Text(Status::IDC_LED_GREEN_NAME), u"Filter");
    EXPECT_EQ(Text(Status::IDC_LED_YELLOW_NAME), u"Service");
    EXPECT_EQ(Text(Status::IDC_REMOTE1_NAME), u"Remote Indoor");
    EXPECT_EQ(Text(Status::IDC_REMOTE1), u"71");
    EXPECT_TRUE(Item(Status::IDC_REMOTE2)->isVisibleTo(View()));
    EXPECT_FALSE(Item(Status::IDC_REMOTE4)->isVisibleTo(View())); // reads NA
    EXPECT_EQ(plat::GetDlgItemText(View(), Status::IDC_MODE), u"Auto");
}

TEST_F(PageCommandsTest, TheCursorIsBusyWhileThePageWaits)
{
    GoOnline();
    // Late enough to be seen waiting on a busy machine.
    server.With([](PovYilThermostat& t) {
        t.Inject("RCS", PovYilFault::MakeLate(2000));
        return 0;
    });
    Select(m_dwStat);
    // An edit sets a cursor of its own, which would show over it.
    QWidget* pEdit = Item(Status::IDC_COOL);
    ASSERT_TRUE(pEdit->testAttribute(Qt::WA_SetCursor));
    const Qt::CursorShape editCursor = pEdit->cursor().shape();
    ASSERT_TRUE(test::PumpUntil(
        [&] {
            m_pApp->OnIdle(0);
            return View()->IsBusy();
        }));
    m_pApp->OnIdle(0);
    EXPECT_EQ(View()->cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(pEdit->cursor().shape(), Qt::BusyCursor);
    Settle();
    m_pApp->OnIdle(0);
    EXPECT_FALSE(View()->IsBusy());
    EXPECT_EQ(View()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(pEdit->cursor().shape(), editCursor);
}

TEST_F(PageCommandsTest, UpdateSendsTheUsersChoiceAndPollsLeaveItAlone)
{
    GoOnline();
    Select(m_dwStat);
    Settle();
    Status* pPage = ViewAs<Status>();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(Text(Status::IDC_COOL), u"76");
    EXPECT_EQ(Text(Status::IDC_HEAT), u"68");

    // The user picks Cool and raises the cool setpoint; a poll of the live
    // status does not undo it.
    ASSERT_TRUE(test::Choose(pPage, Status::IDC_MODE, 1));
    ASSERT_TRUE(test::Step(pPage, Status::IDC_COOL_SPIN, +1));
    Frame()->GetPovYilBar()->GetAgent().Read<CMD_RAS>(m_dwStat);
    Settle();
    EXPECT_EQ(plat::GetDlgItemText(pPage, Status::IDC_MODE), u"Cool");
    EXPECT_EQ(Text(Status::IDC_COOL), u"77");
    EXPECT_EQ(Text(Status::IDC_CURRENT_MODE), u"AUTO");

    // Without the NS flag the settings go as the current ones; the write is
    // followed by the override and status reads.
    ClearLines();
    ASSERT_TRUE(test::Click(pPage, Status::IDC_UPDATE));
    Settle();
    EXPECT_EQ(Lines(), (QStringList{u"WMS1DC"_qs, u"WFM1DA"_qs, u"WOC1D77"_qs, u"WOH1D68"_qs, u"ROR1"_qs, u"RAS1"_qs}));
    EXPECT_EQ(Text(Status::IDC_CURRENT_MODE), u"COOL");
    EXPECT_EQ(Text(Status::IDC_CURRENT_COOL), u"COOL-77");

    // Firmware with the NS flag takes them as the next settings.
    server.With([](PovYilThermostat& t) {
        t.Set("ns", "ON");
        return 0;
    });
    Select(Page(ET_POVYIL_DIP_SWITCHES));
    Select(m_dwStat);
    Settle();
    ASSERT_EQ(Stat().bNS, 1);
    ASSERT_TRUE(test::Choose(pPage, Status::IDC_FAN, 1));
    ClearLines();
    ASSERT_TRUE(test::Click(pPage, Status::IDC_UPDATE));
    Settle();
    EXPECT_EQ(Lines(), (QStringList{u"WNMS1DC"_qs, u"WNFM1DO"_qs, u"WNCD1D77"_qs, u"WNHD1D68"_qs, u"ROR1"_qs, u"RAS1"_qs}));
}

TEST_F(PageCommandsTest, UndoReloadsTheUpdateAreaFromTheThermostat)
{
    GoOnline();
    Select(m_dwStat);
    Settle();
    Status* pPage = ViewAs<Status>();
    ASSERT_TRUE(test::Choose(pPage, Status::IDC_MODE, 2));
    ASSERT_TRUE(test::Step(pPage, Status::IDC_HEAT_SPIN, -1));
    EXPECT_EQ(Text(Status::IDC_HEAT), u"67");
    ClearLines();
    ASSERT_TRUE(test::Click(pPage, Status::IDC_UNDO));
    Settle();
    EXPECT_EQ(Lines(), QStringList{u"RAS1"_qs});
    EXPECT_EQ(plat::GetDlgItemText(pPage, Status::IDC_MODE), u"Auto");
    EXPECT_EQ(Text(Status::IDC_HEAT), u"68");

    // Resume ends an override: a zero override time, then a status read.
    ClearLines();
    ASSERT_TRUE(test::Click(pPage, Status::IDC_RESUME));
    Settle();
    EXPECT_EQ(Lines(), (QStringList{u"WOR1D00:00"_qs, u"RAS1"_qs}));
}

TEST_F(PageCommandsTest, DipSwitchesShowTheThermostatsSwitches)
{
    server.With([](PovYilThermostat& t) {
        t.Set("dip", "1,0,0,1,0,0,0,1");
        return 0;
    });
    GoOnline();
    Select(Page(ET_POVYIL_DIP_SWITCHES));
    Settle();
    ASSERT_NE(ViewAs<Dip>(), nullptr);
    auto half = [&](int nID) { return static_cast<CDipSwitchArt*>(Item(nID))->GetState(); };
    const bool on[] = {true, false, false, true, false, false, false, true};
    for (int n = 1; n <= Dip::SWITCH_COUNT; ++n) {
        EXPECT_EQ(half(Dip::OffHalf(n)), on[n - 1] ? CDipSwitchArt::Clear : CDipSwitchArt::Left) << n;
        EXPECT_EQ(half(Dip::OnHalf(n)), on[n - 1] ? CDipSwitchArt::Right : CDipSwitchArt::Clear) << n;
    }
    EXPECT_EQ(Text(Dip::OffText(5)), u"HP Normal");
    EXPECT_EQ(Text(Dip::OnText(5)), u"HP Dual Fuel");
    EXPECT_EQ(Text(Dip::OnText(8)), u"Tstat & Remote Sensors");
    // The switches chose the locked heat-pump variant of the configuration page.
    EXPECT_EQ(CLeftView::GetRightViewIndex(Page(ET_POVYIL_CONFIG_BASIC), m_dwStat), PovYilView::ConfigBasicHeatpumpLocked);
}

TEST_F(PageCommandsTest, RemoteNamesAreWrittenAsTypedAndFailuresReported)
{
    GoOnline();
    const uint32_t dwRemote = Page(ET_POVYIL_REMOTE);
    Select(dwRemote);
    Settle();
    Remote* pPage = ViewAs<Remote>();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(Text(Remote::IDC_INDOOR), u"Remote Ind"); // the edit holds ten characters
    EXPECT_EQ(Text(Remote::IDC_AUX3), u"Aux 3");
    ASSERT_TRUE(test::Type(pPage, Remote::IDC_OUTDOOR, u" Roof, N "_qs));
    ClearLines();
    ASSERT_TRUE(test::Click(pPage, Remote::IDC_UPDATE));
    Settle();
    EXPECT_EQ(Lines(), (QStringList{u"WRIN1DRemote Ind"_qs, u"WRON1D Roof, N "_qs, u"WRHN1DHumidity"_qs,
                                    u"WRSN1DAux 1"_qs, u"WRRN1DAux 2"_qs, u"WRXN1DAux 3"_qs}));
    EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());

    // A control character never reaches the thermostat.
    ASSERT_TRUE(test::Type(pPage, Remote::IDC_AUX1, u"Aux\tOne"_qs));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ClearLines();
    ASSERT_TRUE(test::Click(pPage, Remote::IDC_UPDATE));
    Settle();
    EXPECT_TRUE(SentSoFar().isEmpty());
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText, u"This field cannot contain control characters.");
    ASSERT_TRUE(test::Type(pPage, Remote::IDC_AUX1, u"Aux One"_qs));

    // The thermostat refuses a name: the page says so.
    server.With([](PovYilThermostat& t) {
        t.Inject("WRSN", PovYilFault::MakeWord("ERROR"), -1);
        return 0;
    });
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(pPage, Remote::IDC_UPDATE));
    Settle();
    ASSERT_EQ(plat::script::MessageBoxes().size(), 2);
    EXPECT_EQ(plat::script::MessageBoxes()[1].strText, u"Unable to write remote sensor names.");

    // A send the proxy refuses (no connection) is told as well.
    Frame()->GetProxy().DisconnectController(m_dwStat);
    ASSERT_TRUE(test::PumpUntil([&] { return !Stat().IsEstablished(); }));
    ClearLines();
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(pPage, Remote::IDC_UPDATE));
    EXPECT_TRUE(Lines().isEmpty());
    ASSERT_EQ(plat::script::MessageBoxes().size(), 3);
    EXPECT_EQ(plat::script::MessageBoxes()[2].strText, u"Unable to write remote sensor names.");
    EXPECT_TRUE(Doc()->GetElement(dwRemote)->setPending.empty());
}

TEST_F(PageCommandsTest, TheStatusPageReadsItsSetWithEveryPollWhileShownAndNothingWhileHidden)
{
    GoOnline();
    // What the thermostat table reads after each valid data status of the
    // thermostat, whichever page is shown.
    const QStringList poll{u"RDS1"_qs, u"RRA1"_qs, u"RLR1"_qs, u"RLY1"_qs, u"RLG1"_qs, u"RAS1"_qs};
    auto pollOnce = [&] {
        ClearLines();
        Agent().Read<CMD_RDS>(m_dwStat);
        Settle();
        return Lines();
    };
    // The status page's own reads: the schedule period and the vacation time
    // left among them, which change while the page is open.
    const QStringList all{u"RMTG1"_qs, u"RVS1"_qs, u"RCS1"_qs, u"ROR1"_qs};
    auto only = [](const QStringList& lines, const QStringList& these) {
        QStringList kept;
        for (const QString& line : lines)
            if (these.contains(line))
                kept << line;
        return kept;
    };
    auto pageReads = [&](const QStringList& lines) { return only(lines, all); };
    Select(m_dwStat);
    Settle();
    ASSERT_NE(ViewAs<Status>(), nullptr);
    // Shown: every poll brings its values up to date.
    for (int i = 0; i < 2; ++i) {
        const QStringList lines = pollOnce();
        EXPECT_EQ(only(lines, poll), poll);
        EXPECT_EQ(pageReads(lines), all) << lines.join(u' ').toStdString();
    }
    // Another page of the thermostat shown: the hidden status page reads nothing.
    Select(Page(ET_POVYIL_CONFIG_BASIC));
    Settle();
    EXPECT_EQ(pollOnce(), poll);
    EXPECT_EQ(pollOnce(), poll);
    // Shown again: its reads go with every poll once more.
    Select(m_dwStat);
    Settle();
    EXPECT_EQ(pageReads(pollOnce()), all);
}

TEST_F(PageCommandsTest, AnUpdateTheThermostatRefusesIsToldOnceAndTheUsersChoicesStay)
{
    GoOnline();
    Select(m_dwStat);
    Settle();
    Status* pPage = ViewAs<Status>();
    ASSERT_NE(pPage, nullptr);
    Sim([](PovYilThermostat& t) { t.Inject("WMS", PovYilFault::MakeWord("ERROR"), -1); });
    ASSERT_TRUE(test::Choose(pPage, Status::IDC_MODE, 2));
    ASSERT_TRUE(test::Step(pPage, Status::IDC_COOL_SPIN, +1));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ClearLines();
    ASSERT_TRUE(test::Click(pPage, Status::IDC_UPDATE));
    Settle();
    // The first line refused, the rest of the update is not sent; what the
    // thermostat holds is read, and what the user chose stays for another try.
    EXPECT_EQ(Lines(), (QStringList{u"WMS1DH"_qs, u"ROR1"_qs, u"RAS1"_qs}));
    EXPECT_EQ(test::MessageTexts(), QStringList{u"Unable to update thermostat settings."_qs});
    EXPECT_EQ(plat::GetDlgItemText(pPage, Status::IDC_MODE), u"Heat");
    EXPECT_EQ(Text(Status::IDC_COOL), u"77");
    EXPECT_EQ(Text(Status::IDC_CURRENT_MODE), u"AUTO");

    // A refused write of the thermostat sent from elsewhere is not this page's to tell.
    auto pControl = std::make_unique<SPovYilThermostatControl>();
    pControl->nMode = 3;
    ASSERT_NE(Agent().Write<CMD_WAS>(m_dwStat, pControl), 0);
    Settle();
    EXPECT_EQ(test::MessageTexts().size(), 1);
}

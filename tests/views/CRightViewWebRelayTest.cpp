// The web relay view through the whole program against the simulated relay
// on loopback: states as the relay table reads them, switching, refusals,
// the module's clock and editing through the wizard.
#include "shell/ShellTestSupport.h"

#include "comm/CProxy.h"
#include "comm/SCommandRequest.h"
#include "comm/WebRelayValues.h"
#include "common/CommandReplies.h"
#include "common/LineDrain.h"
#include "common/UiActions.h"
#include "dialogs/CWebRelayWizard.h"
#include "model/TimeTexts.h"
#include "model/ElementTypes.h"
#include "platform/CIPAddressCtrl.h"
#include "platform/DlgItem.h"
#include "platform/ModalDialog.h"
#include "platform/Time.h"
#include "res/Bitmaps.h"
#include "res/StringIds.h"
#include "shell/CMonitorBarRelay.h"
#include "shell/CMultiViewSplitterWnd.h"
#include "uicore/CTransparentStatic.h"
#include "uicore/WindowMessages.h"
#include "sim/WebRelaySim.h"
#include "views/CRightViewWebRelay.h"
#include "views/ViewTimers.h"
#include "views/WebRelayTestProject.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QWizard>
#include <arpa/inet.h>

namespace {

using V = CRightViewWebRelay;

constexpr std::int64_t kJuly2024 = 1720099800; // 2024-07-04 13:30 UTC; the tests run with TZ=UTC
const QString kEastern = QStringLiteral("(UTC-05:00) Eastern Time (US & Canada)");

// Next through the pages as they stand, then Finish.
int FinishWizard(CWebRelayWizard& w)
{
    // Clicks Next three times from whatever page is current and then Finish. Posted events are
    // flushed after each Next so the page change settles before the next click. The dialog's
    // result is returned so a scripted modal action can hand it back as the exec value.
    for (int i = 0; i < 3; ++i) {
        w.button(QWizard::NextButton)->click();
        QCoreApplication::sendPostedEvents();
    }
    w.button(QWizard::FinishButton)->click();
    return w.result();
}

// Runs the whole shell against one simulated web relay on loopback. Each test starts offline with
// the relay's view shown in splitter pane 6, and the clock is pinned to kJuly2024.
class WebRelayViewTest : public stest::ShellTest
{
protected:
    // The now-override is set before Start so that anything the program reads from the clock
    // during startup already sees the pinned time.
    void SetUp() override
    {
        stest::ShellTest::SetUp();
        plat::SetNowOverride(kJuly2024);
        settings::WebRelayTimeout.Write(2);
        ASSERT_TRUE(Start());
        // The shell must come up working offline. Until GoOnline runs, no poll reaches the
        // simulator, so the view shows the "unknown" states the first test checks.
        ASSERT_TRUE(g_bWorkOffline);
        // The record points at the simulator's port. Relay 1 is given custom names and icons, and
        // input 2 an ON icon out of range, so the tests can check the custom names, the default
        // names and the missing picture.
        m_dwRelay = test::AddSimulatedWebRelay(*Doc(), sim.Port(), [](Elements::SWebRelayData& relay) {
            relay.strName = QStringLiteral("Boiler Relay");
            relay.Timezone = kEastern;
            relay.Relay1Name = QStringLiteral("Burner");
            relay.Relay1OnStateName = QStringLiteral("Firing");
            relay.Relay1OffStateName = QStringLiteral("Idle");
            relay.Relay1OnIcon = 3;
            relay.Relay1OffIcon = 4;
            relay.Input2OnIcon = 13; // no such icon
        });
        ASSERT_NE(m_dwRelay, 0u);
        // Asks the frame to show pane 6 for this relay, the same way the program switches its
        // right-hand view.
        plat::SendMessage(Frame()->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, 6, m_dwRelay);
        ASSERT_EQ(&View(), Frame()->GetActiveRightView());
    }

    void TearDown() override
    {
        // The relay's controllers are freed through the proxy while the frame still exists, then
        // the time override is dropped before the base teardown.
        if (Frame())
            Frame()->GetProxy().FreeAllControllers();
        plat::ClearNowOverride();
        stest::ShellTest::TearDown();
    }

    // Pane 6 holds the web relay view. The cast relies on the SetUp assertion that this pane is
    // the active right view.
    V& View() { return *static_cast<V*>(Frame()->GetSplitter()->GetView(6)); }
    Elements::SWebRelayData& Rec() { return *Doc()->GetWebRelayData(m_dwRelay); }
    QString Text(int nID) { return View().GetDlgItemText(nID); }
    bool Enabled(int nID) { return View().GetDlgItem(nID)->isEnabled(); }
    CTransparentStatic& Picture(int nID) { return *static_cast<CTransparentStatic*>(View().GetDlgItem(nID)); }
    // A picture counts as greyed when its draw flags carry DRAW_DISABLED.
    bool Greyed(int nID) { return Picture(nID).GetDrawFlags() & CTransparentStatic::DRAW_DISABLED; }

    // Leaving offline mode starts polling. The wait ends once relay 1's state is no longer -1,
    // which these tests use as "unknown", so the first poll reply has been applied to the record.
    void GoOnline()
    {
        Frame()->SetWorkOffline(false);
        ASSERT_TRUE(test::PumpUntil([&] { return Rec().status.nRelay1State != -1; }));
    }

    // Declared in the fixture, so the simulator outlives every test body and the TearDown that
    // frees the controllers talking to it.
    sim::WebRelaySim sim;
    uint32_t m_dwRelay = 0;
};

TEST_F(WebRelayViewTest, StatesShowAsNamesIconsAndButtons)
{
    // Before the first poll reply every point is unknown.
    EXPECT_EQ(Text(V::IDC_TITLE), QStringLiteral("Boiler Relay"));
    // The address and port come from the record that AddSimulatedWebRelay built for the loopback
    // simulator.
    EXPECT_EQ(Text(V::IDC_ADDRESS), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Text(V::IDC_PORT), QString::number(sim.Port()));
    EXPECT_EQ(Text(V::IDC_TIMEZONE), kEastern);
    EXPECT_EQ(Text(V::IDC_RELAY1_BOX), QStringLiteral("Burner"));
    // Input 2 has no name in the record, so its box shows the default "Input 2". Relay 1's box
    // shows its custom name.
    EXPECT_EQ(Text(V::IDC_INPUT2_BOX), QStringLiteral("Input 2"));
    for (int nID : {V::IDC_RELAY1_STATUS, V::IDC_RELAY2_STATUS, V::IDC_INPUT1_STATUS, V::IDC_INPUT2_STATUS})
        EXPECT_EQ(Text(nID), QStringLiteral("Status: Unknown")) << nID;
    for (int nID : {V::IDC_RELAY1_TOGGLE, V::IDC_RELAY2_TOGGLE}) {
        EXPECT_EQ(Text(nID), QStringLiteral("Unknown"));
        EXPECT_FALSE(Enabled(nID));
    }
    // With the state unknown, relay 1 still shows its ON icon, but greyed. The expectations map
    // icon 3 to IDB_RELAY_ICON_FIRST + 2, so icon numbers count from one.
    EXPECT_EQ(Picture(V::IDC_RELAY1_PICTURE).GetBitmap(), IDB_RELAY_ICON_FIRST + 2); // its ON icon, greyed
    EXPECT_TRUE(Greyed(V::IDC_RELAY1_PICTURE));
    EXPECT_EQ(Text(V::IDC_CLOCK), QString());

    // The simulated relay reports relay 1 on, relay 2 off, input 1 off, input 2 on.
    GoOnline();
    // One row per point. A toggle ID of 0 marks an input, which has no button. A bitmap of 0 means
    // no picture is set.
    const struct
    {
        int idStatus, idPicture, idToggle;
        const char* pszStatus;
        unsigned nBitmap;
        const char* pszButton;
    } cases[] = {
        {V::IDC_RELAY1_STATUS, V::IDC_RELAY1_PICTURE, V::IDC_RELAY1_TOGGLE, "Status: Firing", IDB_RELAY_ICON_FIRST + 2, "Idle"},
        {V::IDC_RELAY2_STATUS, V::IDC_RELAY2_PICTURE, V::IDC_RELAY2_TOGGLE, "Status: Off", IDB_RELAY_ICON_FIRST + 1, "On"},
        {V::IDC_INPUT1_STATUS, V::IDC_INPUT1_PICTURE, 0, "Status: Off", IDB_RELAY_ICON_FIRST + 1, nullptr},
        {V::IDC_INPUT2_STATUS, V::IDC_INPUT2_PICTURE, 0, "Status: On", 0, nullptr}, // icon 13: no picture
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(c.idStatus), QString::fromLatin1(c.pszStatus));
        EXPECT_EQ(Picture(c.idPicture).GetBitmap(), c.nBitmap) << c.idPicture;
        EXPECT_FALSE(Greyed(c.idPicture)) << c.idPicture;
        // Only relays have a toggle. Its label names the state a click would switch to: relay 1 is
        // Firing, so its button reads "Idle".
        if (c.idToggle) {
            EXPECT_EQ(Text(c.idToggle), QString::fromLatin1(c.pszButton));
            EXPECT_TRUE(Enabled(c.idToggle));
        }
    }
}

TEST_F(WebRelayViewTest, ToggleAsksForTheOppositeAndRereadsTheState)
{
    GoOnline();
    // The label is checked first so the click below is known to ask for the opposite of a known
    // "on" state.
    ASSERT_EQ(Text(V::IDC_RELAY1_TOGGLE), QStringLiteral("Idle"));
    ASSERT_TRUE(test::Click(View().GetForm(), V::IDC_RELAY1_TOGGLE));
    // The button is disabled as soon as the switch is sent, and stays so until a reply arrives.
    EXPECT_FALSE(Enabled(V::IDC_RELAY1_TOGGLE));
    // Relay 1 was on: it is switched off, and the poll after the reply shows it.
    ASSERT_TRUE(test::PumpUntil([&] { return Text(V::IDC_RELAY1_STATUS) == QStringLiteral("Status: Idle"); }));
    // The simulator's own value confirms that the request reached the relay and was not only drawn
    // in the view.
    EXPECT_EQ(sim.Value("relay1state"), "0");
    EXPECT_EQ(Text(V::IDC_RELAY1_TOGGLE), QStringLiteral("Firing"));
    EXPECT_TRUE(Enabled(V::IDC_RELAY1_TOGGLE));
    // Relay 2 was off: it is switched on.
    ASSERT_TRUE(test::Click(View().GetForm(), V::IDC_RELAY2_TOGGLE));
    ASSERT_TRUE(test::PumpUntil([&] { return Text(V::IDC_RELAY2_STATUS) == QStringLiteral("Status: On"); }));
    EXPECT_EQ(sim.Value("relay2state"), "1");

    // A failed switch: the button comes back and the poll shows the real state.
    sim.SetFault(sim::WebRelaySim::Fault::ServerError);
    ASSERT_TRUE(test::Click(View().GetForm(), V::IDC_RELAY2_TOGGLE));
    ASSERT_TRUE(test::PumpUntil([&] { return Enabled(V::IDC_RELAY2_TOGGLE); }));
    EXPECT_EQ(sim.Value("relay2state"), "1");
}

TEST_F(WebRelayViewTest, RefusedSwitchKeepsTheButtonDisabledUntilAStateIsKnownAgain)
{
    GoOnline();
    // The connection is lost: the proxy refuses, nothing reaches the relay.
    Rec().status.nConnectionStatus = IDS_CONN_DISCONNECTED;
    const std::string before = sim.Value("relay1state");
    ASSERT_TRUE(test::Click(View().GetForm(), V::IDC_RELAY1_TOGGLE));
    // A fixed pump gives any wrongly sent request time to land before the simulator's value is
    // compared.
    test::PumpFor(200);
    EXPECT_FALSE(Enabled(V::IDC_RELAY1_TOGGLE));
    EXPECT_EQ(sim.Value("relay1state"), before);
    // A redraw that finds a known state enables it again.
    Rec().status.nConnectionStatus = IDS_CONN_ESTABLISHED;
    // A redraw that sees a connected relay with a known state enables the button again, without
    // any reply.
    Frame()->UpdateAllViews(m_dwRelay);
    EXPECT_TRUE(Enabled(V::IDC_RELAY1_TOGGLE));
}

TEST_F(WebRelayViewTest, ASwitchReplyActsOnTheRelayItSwitched)
{
    // A second simulator and relay let the test tell apart the relay a reply belongs to from the
    // relay being shown.
    sim::WebRelaySim other;
    const uint32_t dwOther = test::AddSimulatedWebRelay(*Doc(), other.Port(), [](Elements::SWebRelayData& relay) {
        relay.strName = QStringLiteral("Pump Relay");
    });
    ASSERT_NE(dwOther, 0u);
    GoOnline();
    Elements::SWebRelayData& shown = *Doc()->GetWebRelayData(dwOther);
    ASSERT_TRUE(test::PumpUntil([&] { return shown.status.nRelay1State != -1; }));
    // The other relay shown, once the state read that showing asks for is in.
    shown.status.nValidMask &= ~0x10u;
    plat::SendMessage(Frame()->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, 6, dwOther);
    ASSERT_TRUE(test::PumpUntil([&] { return (shown.status.nValidMask & 0x10u) != 0; }));
    // Its relay 1 lost: that button is disabled.
    shown.status.nRelay1State = -1;
    // Relay 1 of the shown relay is made unknown and redrawn, so its button starts disabled. That
    // disabled button is what the reply below must leave alone.
    View().UpdateView(false);
    ASSERT_FALSE(Enabled(V::IDC_RELAY1_TOGGLE));
    // Both request logs are emptied, so only requests caused by the reply below are counted.
    sim.Server().ClearRequests();
    other.Server().ClearRequests();

    // The reply of a switch of the first relay's relay 1 comes in now.
    auto pSwitch = std::make_unique<SWebRelaySwitch>();
    pSwitch->nRelay = 1;
    // The reply is built for m_dwRelay, the relay not shown, and posted straight to the view as if
    // the proxy had delivered it.
    ASSERT_TRUE(plat::PostMessage(View().GetSafeHwnd(), CMD_WEBRELAY_SET_RELAY,
                                  test::MakeReply(CMD_WEBRELAY_SET_RELAY, m_dwRelay, std::move(pSwitch))));
    EXPECT_TRUE(test::PumpUntil([&] { return !sim.Server().Requests().empty(); })) << "the relay switched is read back";
    test::PumpFor(200);
    // A read of the one shown, asked for now, goes out after any asked before.
    ASSERT_TRUE(test::DrainLine(dwOther, CMD_WEBRELAY_DIAG, std::make_unique<SWebRelayDiagnostics>()));
    EXPECT_EQ(other.Server().RequestLines(), std::vector<std::string>{"GET /diagnostics.xml HTTP/1.1"})
        << "not the one shown";
    // The reply belongs to a different relay, so the shown relay's button stays disabled and the
    // view does not switch back.
    EXPECT_FALSE(Enabled(V::IDC_RELAY1_TOGGLE)) << "not this reply's to enable";
    EXPECT_EQ(View().dwID, dwOther);
}

TEST_F(WebRelayViewTest, ClockShowsTheModulesZoneTimePlusItsOffset)
{
    // The relay's wall clock (New York, daylight time) runs two minutes fast.
    plat::SYSTEMTIME st;
    st.wYear = 2024;
    st.wMonth = 7;
    st.wDay = 4;
    st.wHour = 9;
    st.wMinute = 32;
    // The simulator reports its clock as seconds built from a 09:32 wall time. With the module's
    // zone Eastern and now 13:30 UTC, which is 09:30 local time, the poll derives an offset of 120
    // s.
    sim.SetValue("time", std::to_string(plat::SecondsFromUtcTime(st)));
    GoOnline();
    EXPECT_EQ(Rec().status.nClockOffset, 120);
    // The clock text is filled only when the timer fires, so the test fires it by hand instead of
    // waiting a second.
    ASSERT_TRUE(View().IsTimerSet(TIMER_DEVICE_CLOCK));
    ASSERT_TRUE(View().FireTimer(TIMER_DEVICE_CLOCK));
    // The field shows the module's local time plus its offset, formatted as a local date and time,
    // which gives 09:32.
    EXPECT_EQ(Text(V::IDC_CLOCK), FormatLocaleDateTime(plat::SecondsFromLocalTime(st)));
    EXPECT_TRUE(Text(V::IDC_CLOCK).contains(QStringLiteral("09:32"))) << Text(V::IDC_CLOCK).toStdString();

    // Hidden, the clock stops.
    plat::SendMessage(Frame()->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, 0, 0);
    EXPECT_FALSE(View().IsTimerSet(TIMER_DEVICE_CLOCK));
    EXPECT_EQ(Text(V::IDC_CLOCK), QString());
}

TEST_F(WebRelayViewTest, EditThroughTheWizard)
{
    // Cancelled: record, modified flag and connection untouched.
    Doc()->SetModifiedFlag(false);
    // The modal script returns IDCANCEL without running the wizard, so the record and the modified
    // flag must stay as they were.
    plat::script::PushModalResult(plat::IDCANCEL);
    ASSERT_TRUE(test::Click(View().GetForm(), V::IDC_EDIT));
    EXPECT_EQ(Rec().strName, QStringLiteral("Boiler Relay"));
    EXPECT_FALSE(Doc()->IsModified());

    // Finished while working offline: copied back, modified, no connection built.
    plat::script::PushModalAction([](QDialog& d) {
        auto& w = static_cast<CWebRelayWizard&>(d);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(w.m_pPage1->GetDlgItemText(CWebRelayWizardPage1::IDC_NAME), QStringLiteral("Boiler Relay"));
        EXPECT_EQ(w.m_pPage1->GetDlgItemText(CWebRelayWizardPage1::IDC_HEADING),
                  QStringLiteral("Update the name of this Relay Module"));
        // Only the name is changed. The check on Relay1OnStateName afterwards proves that the
        // fields not edited are copied back unchanged.
        test::Type(w.m_pPage1, CWebRelayWizardPage1::IDC_NAME, QStringLiteral("Boiler Room Relay"));
        return FinishWizard(w);
    });
    ASSERT_TRUE(test::Click(View().GetForm(), V::IDC_EDIT));
    EXPECT_EQ(Rec().strName, QStringLiteral("Boiler Room Relay"));
    EXPECT_EQ(Rec().Relay1OnStateName, QStringLiteral("Firing"));
    EXPECT_EQ(Text(V::IDC_TITLE), QStringLiteral("Boiler Room Relay"));
    EXPECT_TRUE(Doc()->IsModified());
    // Working offline, finishing the wizard copies the record back but builds no controller for
    // the relay.
    EXPECT_FALSE(Frame()->GetProxy().ControllerExists(m_dwRelay));

    // Online, the connection is built again with the record's address.
    GoOnline();
    // Finishing with nothing changed while online rebuilds the controller. The wait proves that
    // the rebuilt connection polls the simulator again.
    plat::script::PushModalAction([](QDialog& d) { return FinishWizard(static_cast<CWebRelayWizard&>(d)); });
    ASSERT_TRUE(test::Click(View().GetForm(), V::IDC_EDIT));
    EXPECT_TRUE(Frame()->GetProxy().ControllerExists(m_dwRelay));
    ASSERT_TRUE(test::PumpUntil([&] { return Rec().status.nRelay1State != -1; }));
}

} // namespace

namespace {

TEST_F(WebRelayViewTest, NewRelayComesFromTheWizardWithItsSchedule)
{
    // The new relay is placed under the same parent as the fixture's relay.
    const uint32_t dwLocation = Rec().dwParentID;
    plat::script::PushModalAction([this](QDialog& d) {
        auto& w = static_cast<CWebRelayWizard&>(d);
        QCoreApplication::sendPostedEvents();
        test::Type(w.m_pPage1, CWebRelayWizardPage1::IDC_NAME, QStringLiteral("Gate"));
        w.button(QWizard::NextButton)->click();
        // The IP control is filled field by field on page 2, and the port is typed as text.
        // FinishWizard then clicks on from page 2.
        static_cast<plat::CIPAddressCtrl*>(plat::GetDlgItem(w.m_pPage2, CWebRelayWizardPage2::IDC_ADDRESS))
            ->SetFields({"127", "0", "0", "1"});
        test::Type(w.m_pPage2, CWebRelayWizardPage2::IDC_PORT, QString::number(sim.Port()));
        return FinishWizard(w);
    });
    // SetupNewRelay runs the scripted wizard and returns the new element's ID, or 0 when the
    // wizard is cancelled.
    const uint32_t dwNew = CElementFactory::SetupNewRelay(dwLocation);
    ASSERT_NE(dwNew, 0u);
    const Elements::SWebRelayData* pNew = Doc()->GetWebRelayData(dwNew);
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->strName, QStringLiteral("Gate"));
    EXPECT_EQ(pNew->dwParentID, dwLocation);
    // The port is compared as stored in the record against the value typed in the wizard.
    EXPECT_EQ(pNew->addr.sin_port, sim.Port());
    // Fields the wizard did not touch get defaults, such as "Relay #1" and an input 2 OFF icon of
    // 2.
    EXPECT_EQ(pNew->Relay1Name, QStringLiteral("Relay #1"));
    EXPECT_EQ(pNew->Input2OffIcon, 2);
    // A new relay also gets a schedule child named "Schedule", with bChanged set.
    const uint32_t dwSchedule = Doc()->GetChild(dwNew, ET_SCHEDULE_WEB_RELAY);
    ASSERT_NE(dwSchedule, 0u);
    EXPECT_EQ(Doc()->GetElementName(dwSchedule), QStringLiteral("Schedule"));
    EXPECT_EQ(Doc()->GetScheduleWebRelayData(dwSchedule)->bChanged, 1);

    // Cancelled: nothing is added.
    plat::script::PushModalResult(plat::IDCANCEL);
    EXPECT_EQ(CElementFactory::SetupNewRelay(dwLocation), 0u);
}

} // namespace

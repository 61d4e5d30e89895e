// The "Relays" table in the running program: web relays against the
// simulated relay on loopback (supply check when the line comes up, state
// cells, losing and regaining the relay) and relay modules behind the
// simulated serial controller (clock and relay states by polling).
#include "SerialViewTestSupport.h"

#include "comm/CProxy.h"
#include "comm/ControllerMessages.h"
#include "comm/KazRecords.h"
#include "comm/SCommandRequest.h"
#include "comm/WebRelayValues.h"
#include "common/CommandReplies.h"
#include "common/LineDrain.h"
#include "common/RelayModule.h"
#include "model/CJovDocHost.h"
#include "model/SControllerRelayData.h"
#include "model/TimeTexts.h"
#include "platform/BalloonTip.h"
#include "platform/Message.h"
#include "platform/MessageTarget.h"
#include "platform/Time.h"
#include "shell/CMonitorBarRelay.h"
#include "sim/KazDevices.h"
#include "sim/WebRelaySim.h"
#include "views/WebRelayTestProject.h"

namespace {

constexpr int kCom = 9;
constexpr uint16_t kModuleAddress = 64;

class RelayTableTest : public test::SerialViewTest
{
protected:
    void SetUp() override
    {
        test::SerialViewTest::SetUp();
        settings::WebRelayTimeout.Write(2);
    }
    CMonitorBarRelay& Bar() { return *Frame()->GetRelayBar(); }
    CMonitorBarRelayListCtrl& List() { return *static_cast<CMonitorBarRelayListCtrl*>(Bar().GetList()); }
    QString Cell(uint32_t dwID, unsigned nKey) { return List().GetItemText(dwID, static_cast<int>(nKey)); }
    int Image(uint32_t dwID) { return List().GetItemImage(dwID); }

    uint32_t AddWebRelay(sim::WebRelaySim& relay)
    {
        return test::AddSimulatedWebRelay(*Doc(), relay.Port(), [](Elements::SWebRelayData& r) {
            r.strName = QStringLiteral("Boiler Relay");
            r.Relay1OnStateName = QStringLiteral("Firing");
            r.Relay1OffStateName = QStringLiteral("Idle");
            r.Input1OnStateName = QStringLiteral("Open");
            r.Input1OffStateName = QStringLiteral("Shut");
        });
    }
    Elements::SWebRelayStatus& WebStatus(uint32_t dwID) { return Doc()->GetWebRelayData(dwID)->status; }
    // The relay in the project, online and read once, polled only when a
    // test fires the timer. Its id, 0 when the first read did not come.
    uint32_t ReadOnce(sim::WebRelaySim& relay)
    {
        relay.SetValue("vin", "5.0");
        const uint32_t dwID = AddWebRelay(relay);
        Frame()->SetWorkOffline(false);
        if (!test::PumpUntil([&] { return (WebStatus(dwID).nValidMask & 0x1000) != 0; }))
            return 0;
        Bar().SetPolling(true, 3600);
        return dwID;
    }

    // The simulated controller with a relay module, on COM kCom, and the
    // project's controller for it with the module: a row of the table, and
    // an item of the tree when bInTree. The module's id, 0 when it failed.
    uint32_t AddModuleBehindKaz(sim::KazControllerDevice& device, bool bInTree)
    {
        {
            std::lock_guard lock(device.Kaz().Mutex());
            device.Kaz().Unit(kModuleAddress).relayModule = true;
        }
        if (!device.Start())
            return 0;
        settings::ComPortDevice.Write(kCom, QString::fromStdString(device.PtyPath()));
        m_dwKaz = AddSerialKaz(QStringLiteral("Plant Room"), kCom);
        return test::AddRelayModule(*Doc(), QStringLiteral("Pumps"), m_dwKaz, kModuleAddress, bInTree);
    }
    // What the module received, in order; the controller's own frames come in between.
    static std::vector<std::string> ModuleFrames(sim::KazControllerDevice& device)
    {
        std::vector<std::string> own;
        for (const std::string& frame : device.Kaz().Frames())
            if (frame.rfind(">64", 0) == 0)
                own.push_back(frame);
        return own;
    }

    uint32_t m_dwKaz = 0;
};

} // namespace

TEST_F(RelayTableTest, AWebRelaysSupplyIsCheckedWhenItsLineComesUp)
{
    const struct
    {
        const char* pszVolts;
        int nImage;
    } rows[] = {
        {"4.4", CMonitorBarListCtrl::IMAGE_RED},
        {"4.5", CMonitorBarListCtrl::IMAGE_GREEN},
        {"5.5", CMonitorBarListCtrl::IMAGE_GREEN},
        {"5.6", CMonitorBarListCtrl::IMAGE_RED},
    };
    std::vector<std::unique_ptr<sim::WebRelaySim>> relays;
    std::vector<uint32_t> ids;
    for (const auto& r : rows) {
        relays.push_back(std::make_unique<sim::WebRelaySim>());
        relays.back()->SetValue("vin", r.pszVolts);
        ids.push_back(AddWebRelay(*relays.back()));
        ASSERT_NE(ids.back(), 0u);
        EXPECT_EQ(Image(ids.back()), CMonitorBarListCtrl::IMAGE_GREY);
    }
    Frame()->SetWorkOffline(false);
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(rows[i].pszVolts);
        ASSERT_TRUE(test::PumpUntil([&] { return (WebStatus(ids[i]).nValidMask & 0x1001) == 0x1001; }));
        EXPECT_EQ(Image(ids[i]), rows[i].nImage);
    }
    EXPECT_TRUE(Logged(QStringLiteral("CMonitorBarRelay::OnCmd_WebRelayDiag()  voltage invalid as 4.400000 volts")));
    EXPECT_TRUE(Logged(QStringLiteral("CMonitorBarRelay::OnCmd_WebRelayDiag()  verified voltage as 5.500000 volts")));
}

TEST_F(RelayTableTest, AWebRelaysStatesShowByNameAndGoInvalidWhenItIsLost)
{
    sim::WebRelaySim relay;
    relay.SetValue("vin", "5.0");
    relay.SetValue("relay1state", "1");
    relay.SetValue("input1state", "0");
    const uint32_t dwID = AddWebRelay(relay);
    EXPECT_EQ(Cell(dwID, IDS_COL_RELAY_LOCATION), Doc()->GetParentName(dwID));
    EXPECT_EQ(Cell(dwID, IDS_COL_RELAY_RELAY1), QString()); // never read
    Frame()->SetWorkOffline(false);
    ASSERT_TRUE(test::PumpUntil([&] { return (WebStatus(dwID).nValidMask & 0x1000) != 0; }));
    EXPECT_EQ(Cell(dwID, IDS_COL_RELAY_RELAY1), u"Firing");
    EXPECT_EQ(Cell(dwID, IDS_COL_RELAY_INPUT1), u"Shut");
    EXPECT_EQ(Cell(dwID, IDS_COL_RELAY_LAST_QUERY), FormatLocaleDateTime(WebStatus(dwID).tLastQuery));
    EXPECT_FALSE(Cell(dwID, IDS_COL_RELAY_SYSTEM_CLOCK).isEmpty());
    EXPECT_EQ(Image(dwID), CMonitorBarListCtrl::IMAGE_GREEN);

    // The relay stops answering: its states are unknown, its image red.
    Bar().SetPolling(true, 3600);
    relay.SetFault(sim::WebRelaySim::Fault::Close);
    ASSERT_TRUE(Bar().FireTimer(CMonitorBar::TIMER_POLL));
    ASSERT_TRUE(test::PumpUntil([&] { return WebStatus(dwID).nConnectionStatus == int(IDS_CONN_DISCONNECTED); }));
    for (unsigned nKey : {IDS_COL_RELAY_RELAY1, IDS_COL_RELAY_RELAY2, IDS_COL_RELAY_INPUT1, IDS_COL_RELAY_INPUT2})
        EXPECT_EQ(Cell(dwID, nKey), u"Invalid");
    EXPECT_EQ(Image(dwID), CMonitorBarListCtrl::IMAGE_RED);

    // Back again: the next poll reconnects and reads it.
    relay.SetFault(sim::WebRelaySim::Fault::None);
    relay.SetValue("relay1state", "0");
    ASSERT_TRUE(Bar().FireTimer(CMonitorBar::TIMER_POLL));
    ASSERT_TRUE(test::PumpUntil([&] { return Cell(dwID, IDS_COL_RELAY_RELAY1) == u"Idle"; }));
    EXPECT_EQ(Image(dwID), CMonitorBarListCtrl::IMAGE_GREEN);
}

// Polls that come while a relay is still sending its last page are not
// queued behind it, to go out in a burst once it is given up: the relay is
// asked once per page it actually sends.
TEST_F(RelayTableTest, ASlowRelayGetsNoReadsQueuedBehindTheOneOnItsWay)
{
    sim::WebRelaySim relay;
    const uint32_t dwID = ReadOnce(relay);
    ASSERT_NE(dwID, 0u);
    settings::DocumentDeadline.Write(1000);
    const auto stateReads = [&] {
        const auto lines = relay.Server().RequestLines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& s) { return s.rfind("GET /state.xml", 0) == 0; });
    };
    // Once a command sent after the polls is answered, every poll before it has gone out.
    const auto drain = [&] {
        EXPECT_TRUE(test::DrainLine(dwID, CMD_WEBRELAY_DIAG, std::make_unique<SWebRelayDiagnostics>()));
        test::PumpFor(20);
    };

    relay.Server().ClearRequests();
    relay.SetFault(sim::WebRelaySim::Fault::Trickle);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Bar().FireTimer(CMonitorBar::TIMER_POLL));
    drain();
    EXPECT_EQ(stateReads(), 1);

    // Once the slow page is given up, the next poll asks again.
    relay.SetFault(sim::WebRelaySim::Fault::None);
    settings::DocumentDeadline.Remove();
    relay.SetValue("relay1state", "0");
    ASSERT_TRUE(Bar().FireTimer(CMonitorBar::TIMER_POLL));
    ASSERT_TRUE(test::PumpUntil([&] { return Cell(dwID, IDS_COL_RELAY_RELAY1) == u"Idle"; }));
    drain();
    EXPECT_EQ(stateReads(), 2);
}

// The relay's clock shows only when the relay told a time it can have.
TEST_F(RelayTableTest, ARelayTimeOfNothingOrBeyondTheCountShowsNoClock)
{
    sim::WebRelaySim relay;
    const uint32_t dwID = ReadOnce(relay);
    ASSERT_NE(dwID, 0u);
    const struct
    {
        const char* pszTime;
        bool bShown;
    } cases[] = {
        {"1700000000", true}, {"0", false}, {"99999999999", false}, {"-5", false}, {"", false}, {"1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszTime);
        relay.SetValue("time", c.pszTime);
        WebStatus(dwID).tLastQuery = 0;
        WebStatus(dwID).nValidMask &= ~0x1000;
        ASSERT_TRUE(Bar().FireTimer(CMonitorBar::TIMER_POLL));
        ASSERT_TRUE(test::PumpUntil([&] { return (WebStatus(dwID).nValidMask & 0x1000) != 0; }));
        EXPECT_EQ(!Cell(dwID, IDS_COL_RELAY_SYSTEM_CLOCK).isEmpty(), c.bShown);
        EXPECT_EQ(Cell(dwID, IDS_COL_RELAY_RELAY1), u"Firing"); // the rest of the page still counts
    }
}

TEST_F(RelayTableTest, ARelayModuleIsPolledForItsClockAndRelays)
{
    sim::KazControllerDevice device;
    const uint32_t dwID = AddModuleBehindKaz(device, false);
    ASSERT_NE(dwID, 0u);
    Elements::SControllerRelayStatus& st = Doc()->GetControllerRelayData(dwID)->status;
    EXPECT_EQ(Image(dwID), CMonitorBarListCtrl::IMAGE_GREY);
    // No attempt yet: the balloon says so.
    List().OnLButtonDown(List().GetStatusImageCentre(List().FindItemByData(dwID)));
    ASSERT_FALSE(plat::script::BalloonTips().isEmpty());
    EXPECT_EQ(plat::script::BalloonTips().back().strTitle, u"Unavailable");

    Frame()->SetWorkOffline(false);
    ASSERT_TRUE(GoOnlineKaz(m_dwKaz, kCom));
    device.Kaz().ClearFrames();
    Bar().RefreshRelay(dwID);
    ASSERT_TRUE(test::PumpUntil([&] { return (st.nValidMask & 0x1010) == 0x1010; }));
    std::vector<std::string> frames = ModuleFrames(device);
    EXPECT_EQ(frames, (std::vector<std::string>{">64RSC", ">64RSD", ">64RDM0"}));
    EXPECT_FALSE(Cell(dwID, IDS_COL_RELAY_SYSTEM_CLOCK).isEmpty());
    EXPECT_EQ(Image(dwID), CMonitorBarListCtrl::IMAGE_GREEN);

    // Relay 3's own reply changes only relay 3, and still the query time.
    st.nRelayStates[0] = 0;
    st.tLastQuery = 0;
    auto pMode = std::make_unique<SKazRelayMode>();
    pMode->nRelay = 3;
    pMode->nMode = 1;
    plat::SendMessage(Bar().GetSafeHwnd(), CMD_RDM, test::MakeReply(CMD_RDM, dwID, std::move(pMode)));
    EXPECT_EQ(st.nRelayStates[2], 1);
    EXPECT_EQ(st.nRelayStates[0], 0);
    EXPECT_EQ(Cell(dwID, IDS_COL_RELAY_RELAY1), u"Running");
    EXPECT_EQ(st.tLastQuery, plat::Now());

    List().OnLButtonDown(List().GetStatusImageCentre(List().FindItemByData(dwID)));
    EXPECT_EQ(plat::script::BalloonTips().back().strTitle, u"Established");

    // Its first commands: verbose replies, the scheduler's state, the scheduler on.
    device.Kaz().ClearFrames();
    Bar().InitializeRelay(dwID);
    ASSERT_TRUE(test::PumpUntil([&] { return (st.nValidMask & 0x08) != 0; }));
    ASSERT_TRUE(test::PumpUntil([&] { return ModuleFrames(device).size() >= 3; }));
    frames = ModuleFrames(device);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].substr(0, 6), ">64WVM");
    EXPECT_EQ(frames[1], ">64RCS");
    EXPECT_EQ(frames[2].substr(0, 6), ">64WCS");
}

TEST_F(RelayTableTest, ARelayModuleIsStartedWhenItsControllersLineComesUp)
{
    // The controller and its module are in the project before the line comes up.
    sim::KazControllerDevice device;
    const uint32_t dwID = AddModuleBehindKaz(device, true);
    ASSERT_NE(dwID, 0u);
    const Elements::SControllerRelayStatus& st = Doc()->GetControllerRelayData(dwID)->status;

    Frame()->SetWorkOffline(false);
    // The scheduler's state, the next event and a poll's relay states all came back.
    ASSERT_TRUE(test::PumpUntil([&] { return (st.nValidMask & 0x1808) == 0x1808; }));
    std::vector<std::string> mnemonics;
    for (const std::string& frame : ModuleFrames(device))
        mnemonics.push_back(frame.substr(3, 3));
    EXPECT_EQ(mnemonics, (std::vector<std::string>{"WVM", "RCS", "WCS", "RSC", "RSD", "WCS", "RNA", "RSC", "RSD",
                                                   "RDM"}));
    EXPECT_EQ(Image(dwID), CMonitorBarListCtrl::IMAGE_GREEN);
}

// The controller table in the whole program against a simulated KAZ
// controller on a serial line: what it sends when the line comes up, what it
// shows, the clock dialog it offers for a clock far off, and the daily clock
// setting at 3 o'clock controller time.
#include "SerialTestSupport.h"

#include "common/UiActions.h"
#include "dialogs/CClockSyncDlg.h"
#include "res/CommandIds.h"
#include "model/TimeTexts.h"
#include "platform/ModalDialog.h"
#include "platform/PopupMenu.h"
#include "platform/SystemInfo.h"
#include "res/StringIds.h"
#include "uicore/WindowMessages.h"
#include "sim/SntpSim.h"

namespace {

using C = CMonitorBarControllerListCtrl;
constexpr int64_t T0 = 1717243200; // 2024-06-01 12:00:00 UTC, a Saturday
const QString kUtc = QStringLiteral("Coordinated Universal Time");

// The frames to one bus address, without the address.
std::vector<std::string> To(const std::vector<std::string>& frames, int nAddress)
{
    const std::string strPrefix = ">" + std::to_string(nAddress);
    std::vector<std::string> result;
    for (const std::string& frame : frames)
        if (frame.rfind(strPrefix, 0) == 0 && frame.size() > strPrefix.size() && !std::isdigit(frame[strPrefix.size()]))
            result.push_back(frame.substr(strPrefix.size()));
    return result;
}

// Whether the frames (without the address) set a clock.
bool SetsClock(const std::vector<std::string>& frames)
{
    return std::any_of(frames.begin(), frames.end(),
                       [](const std::string& frame) { return frame.rfind("WSD", 0) == 0 || frame.rfind("WSC", 0) == 0; });
}

class ControllerTableTest : public stest::SerialTest
{
protected:
    void SetUp() override
    {
        SerialTest::SetUp();
        ASSERT_NE(StartOnline(T0), nullptr);
    }

    Elements::SControllerKazData& Kaz(uint32_t dwID) { return *Doc()->GetControllerKazData(dwID); }
    QString Cell(uint32_t dwID, unsigned nKey) { return ControllerBar().GetListCtrl().GetItemText(dwID, int(nKey)); }

    // A line owner in UTC, and its line's second controller in UTC+1.
    void AddLine()
    {
        m_dwPlant = AddLineOwner(QStringLiteral("Plant"), false);
        Kaz(m_dwPlant).strTimeZone = kUtc;
        {
            std::lock_guard lock(m_device.Kaz().Mutex());
            m_device.Kaz().Unit(2).broadcaster = 1;
        }
        m_dwWing = AddSlave(QStringLiteral("Wing"), m_dwPlant, 2);
        Kaz(m_dwWing).strTimeZone = QStringLiteral("W. Central Africa Standard Time");
        ASSERT_TRUE(test::PumpUntil([&] { return Doc()->IsRootEstablished(m_dwWing); }));
        // The last requests of each controller's start-up are on their way;
        // their answers must not land among what a case counts.
        ASSERT_TRUE(WaitForFrame(">1ROS0"));
        ASSERT_TRUE(WaitForFrame(">2RNA"));
        ASSERT_TRUE(Drain(m_dwPlant));
    }

    uint32_t m_dwPlant = 0;
    uint32_t m_dwWing = 0;
};

} // namespace

TEST_F(ControllerTableTest, ALineComingUpInitialisesItsControllersAndTheTableShowsThem)
{
    SetSimClock(T0);
    AddLine();
    const std::vector<std::string> frames = NewFrames();
    // The owner: verbose mode, its poll, scale, the clock (which restarts a
    // running clock scheduler), the scheduler's state, the broadcaster.
    EXPECT_EQ(To(frames, 1), (std::vector<std::string>{"WVMD3", "RNA", "RSC", "RSD", "WTSDF", "RSC", "RSD", "RCS",
                                                         "WCSD0", "WCSD1", "RCS", "ROS0"}));
    // The controller behind it on the same line.
    EXPECT_EQ(To(frames, 2), (std::vector<std::string>{"WVMD3", "WTSDF", "RSC", "RSD", "WCSD1", "ROS0", "RNA", "RSC",
                                                         "RSD"}));

    const std::pair<unsigned, QString> plant[] = {
        {IDS_COL_CTRL_NAME, "Plant"},
        {IDS_COL_CTRL_NETWORK_ADDR, "1"},
        {IDS_COL_CTRL_COMM_ADDR, "3"},
        {IDS_COL_CTRL_CONNECTION, "Established"},
        {IDS_COL_CTRL_SCHEDULER, "On"},
        {IDS_COL_CTRL_NEXT_SCHEDULE, FormatLocaleDateTime(plat::SecondsFromLocalTime({2024, 5, 0, 2, 6, 0, 0, 0}))},
        {IDS_COL_CTRL_SYSTEM_CLOCK, FormatLocaleDateTime(T0)},
        {IDS_COL_CTRL_ODT_BROADCAST, "Off"},
        {IDS_COL_CTRL_LAST_QUERY, FormatLocaleDateTime(T0)},
    };
    for (const auto& [nKey, strText] : plant)
        EXPECT_EQ(Cell(m_dwPlant, nKey), strText) << nKey;
    EXPECT_EQ(ControllerBar().GetListCtrl().GetItemImage(m_dwPlant), CMonitorBarListCtrl::IMAGE_GREEN);
    EXPECT_EQ(Cell(m_dwWing, IDS_COL_CTRL_COMM_ADDR), u"RS-485 slave");
    EXPECT_EQ(Cell(m_dwWing, IDS_COL_CTRL_CONNECTION), u"RS-485");
    EXPECT_EQ(Cell(m_dwWing, IDS_COL_CTRL_ODT_BROADCAST), u"On  (1)");
    EXPECT_EQ(ControllerBar().GetListCtrl().GetItemImage(m_dwWing), CMonitorBarListCtrl::IMAGE_GREEN);

    // The row menu: the console and command injection only for the line owner.
    for (const auto& [dwID, bConsole] : {std::pair{m_dwPlant, true}, std::pair{m_dwWing, false}}) {
        const int nRow = ControllerBar().FindRow(dwID);
        const QPoint pt = ControllerBar().GetListCtrl().visualRect(ControllerBar().GetListCtrl().model()->index(nRow, 1)).center();
        plat::script::PushPopupMenuChoice(0);
        ControllerBar().OnContextMenu(pt);
        QStringList texts;
        for (const plat::PopupMenuItem& item : plat::script::PopupMenus().back().items)
            if (!item.bSeparator)
                texts << item.strText;
        EXPECT_EQ(texts, bConsole ? QStringList({"Plant", "Show In Tree", "Show Console", "Inject Command"})
                                  : QStringList({"Wing", "Show In Tree"}));
    }

    // A poll reads the next schedule and the clock, without asking.
    ControllerBar().SetPolling(true, 60);
    ASSERT_TRUE(ControllerBar().FireTimer(CMonitorBar::TIMER_POLL));
    ASSERT_TRUE(Drain(m_dwPlant));
    EXPECT_EQ(To(NewFrames(), 1), (std::vector<std::string>{"RNA", "RSC", "RSD"}));
}

TEST_F(ControllerTableTest, StatusImagesAndBalloonsFollowTheConnectionAndTheAnswers)
{
    Elements::SControllerKazData kaz(Doc()->NewElementID());
    kaz.strName = QStringLiteral("Annex");
    kaz.wNetworkAddress = 1;
    ASSERT_TRUE(CElementFactory::AddControllerKaz(kaz));
    Elements::SControllerKazData& k = Kaz(kaz.dwID);
    Elements::SControllerKazData slave(kaz.dwID + 1);
    slave.wNetworkAddress = 4;
    using Balloon = std::pair<QString, QString>;
    struct Case
    {
        uint16_t wAddress;
        int nStatus;
        int32_t nMask;
        uint8_t bOnline;
        int nImage;
        Balloon balloon;
    };
    const Case cases[] = {
        {1, IDS_CONN_UNKNOWN, 0x20, 0, C::IMAGE_GREY,
         {"No connection", "A connection has not been established to this controller."}},
        {1, IDS_CONN_DISCONNECTED, 0x21, 1, C::IMAGE_RED,
         {"Disconnected", "A previously established connection has been broken."}},
        {1, IDS_CONN_PENDING, 0x20, 0, C::IMAGE_YELLOW, {"Pending", "A connection is pending.  Please Wait."}},
        {1, IDS_CONN_ESTABLISHED, 0x20, 0, C::IMAGE_BLUE,
         {"Unavailable", "No attempt has been made to communicate with this controller yet."}},
        {1, IDS_CONN_ESTABLISHED, 0x21, 1, C::IMAGE_GREEN, {"Established", "The controller is online and operational."}},
        {1, IDS_CONN_ESTABLISHED, 0x21, 0, C::IMAGE_RED, {"Unresponsive", "The controller is not responding."}},
        {1, IDS_CONN_RS485, 0x20, 0, C::IMAGE_GREY, {"Unavailable", "No message is available"}},
        {4, IDS_CONN_RS485, 0x20, 0, C::IMAGE_GREY,
         {"Unavailable", "No attempt has been made to communicate with this controller yet."}},
        {4, IDS_CONN_RS485, 0x21, 1, C::IMAGE_GREEN, {"Established", "The controller is online and operational."}},
    };
    for (const Case& c : cases) {
        k.wNetworkAddress = c.wAddress;
        k.status.nConnectionStatus = c.nStatus;
        k.status.nValidMask = c.nMask;
        k.status.bOnline = c.bOnline;
        SCOPED_TRACE(c.balloon.first.toStdString() + " " + std::to_string(c.nStatus));
        EXPECT_EQ(ControllerBar().GetListCtrl().GetItemImage(kaz.dwID), c.nImage);
        EXPECT_EQ(C::GetStatusBalloon(k), c.balloon);
    }
    k.status.nConnectionStatus = 36999;
    EXPECT_EQ(Cell(kaz.dwID, IDS_COL_CTRL_CONNECTION), u"Internal Error");

    // Comm Addr by the line owner's connection kind.
    k.wNetworkAddress = 1;
    k.nComPort = 7;
    k.addr.sin_addr.s_addr = htonl(0xC0A80105);
    for (const auto& [wKind, strText] : {std::pair<uint16_t, QString>{CONN_KIND_DUMMY, "undefined"},
                                         {CONN_KIND_SERIAL, "7"},
                                         {CONN_KIND_TELNET, "192.168.1.5"},
                                         {CONN_KIND_RAW_TCP, "192.168.1.5"},
                                         {256, ""}}) {
        k.wConnectionKind = wKind;
        EXPECT_EQ(Cell(kaz.dwID, IDS_COL_CTRL_COMM_ADDR), strText) << wKind;
    }
    // An event without a date shows its time of day only.
    k.status.nValidMask |= 0x40;
    k.status.tNextSchedule = plat::SecondsFromLocalTime({1970, 1, 0, 1, 18, 45, 0, 0});
    EXPECT_EQ(Cell(kaz.dwID, IDS_COL_CTRL_NEXT_SCHEDULE), FormatLocaleTime(25569.0 + (18 * 60 + 45) / 1440.0));
}

TEST_F(ControllerTableTest, AClockSixMinutesOffIsOfferedOnceForSettingAndSetThenReadAgain)
{
    settings::ClockSyncDontAskAgain.Write(0);
    SetSimClock(T0 + 6 * 60);
    QString strAsked;
    QString strAfter;
    plat::script::PushModalAction([&](QDialog& d) {
        auto& dlg = dynamic_cast<CClockSyncDlg&>(d);
        strAsked = dlg.GetDlgItemText(CClockSyncDlg::IDC_STATUS);
        EXPECT_EQ(dlg.GetDlgItemText(CClockSyncDlg::IDC_DEVICE_TIME), FormatLocaleDateTime(T0 + 360));
        // A second offer while this one is open is not made.
        plat::PostMessage(ControllerBar().GetSafeHwnd(), CMonitorBarController::WMU_OPEN_CLOCK_SYNC,
                          plat::WPARAM(dlg.m_dwID), 0);
        EXPECT_TRUE(test::Click(&dlg, CClockSyncDlg::IDC_YES));
        EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsCloseOnly() && Kaz(dlg.m_dwID).status.nClockOffset == 0; }));
        test::PumpFor(50);
        strAfter = dlg.GetDlgItemText(CClockSyncDlg::IDC_STATUS);
        EXPECT_TRUE(test::Click(&dlg, CClockSyncDlg::IDC_NO));
        return dlg.result();
    });
    AddLine();
    ASSERT_TRUE(test::PumpUntil([] { return !plat::script::ModalDialogs().isEmpty(); }));
    test::PumpFor(100);
    ASSERT_EQ(plat::script::ModalDialogs().size(), 1);
    EXPECT_EQ(plat::script::ModalDialogs()[0].strObjectName, QString::number(CClockSyncDlg::IDD));
    EXPECT_EQ(plat::script::ModalDialogs()[0].strTitle, u"Sync Clock");
    EXPECT_EQ(strAsked, u"The clock on controller \"Plant\" is significantly different from the \"Coordinated "
                        u"Universal Time\" time zone. You should synchronize the clock.");
    // Set to what it should show, then read again (restarting the scheduler).
    const std::vector<std::string> frames = To(m_device.Kaz().Frames(), 1);
    const auto itSet = std::find(frames.begin(), frames.end(), "WSDD24-06-01.7");
    ASSERT_NE(itSet, frames.end());
    EXPECT_EQ(std::vector<std::string>(itSet, itSet + 4), (std::vector<std::string>{"WSDD24-06-01.7", "WSCD12:00:00",
                                                                                       "RCS", "WCSD0"}));
    EXPECT_NE(std::find(itSet, frames.end(), "WSUD1"), frames.end()) << "it has a controller behind it";
    EXPECT_EQ(strAfter, u"The clock on controller \"Plant\" is synchronized with the \"Coordinated Universal Time\" "
                        u"time zone.");
    EXPECT_FALSE(g_bClockDlgOpen);

    // Polls read the clock without asking, however far off it is.
    SetSimClock(T0 + 3600);
    ControllerBar().SetPolling(true, 60);
    ASSERT_TRUE(ControllerBar().FireTimer(CMonitorBar::TIMER_POLL));
    ASSERT_TRUE(test::PumpUntil([&] { return Kaz(m_dwPlant).status.nClockOffset == 3600; }));
    test::PumpFor(100);
    EXPECT_EQ(plat::script::ModalDialogs().size(), 1);

    // A full refresh asks, but not after "don't ask again"; nor for a controller gone.
    settings::ClockSyncDontAskAgain.Write(1);
    plat::SendMessage(ControllerBar().GetSafeHwnd(), WMU_REFRESH_CONTROLLER, plat::WPARAM(m_dwPlant), 1);
    ASSERT_TRUE(WaitForFrame(">1ROS0"));
    test::PumpFor(1500);
    plat::PostMessage(ControllerBar().GetSafeHwnd(), CMonitorBarController::WMU_OPEN_CLOCK_SYNC, 0x7777, 0);
    test::PumpFor(50);
    EXPECT_EQ(plat::script::ModalDialogs().size(), 1);
}

TEST_F(ControllerTableTest, TheHourlyCheckSetsTheClocksThatShowThreeOClock)
{
    constexpr int64_t T3 = T0 - 9 * 3600 + 20 * 60; // 03:20:00 UTC; 04:20 in UTC+1
    SetSimClock(T0);
    AddLine();
    plat::SetNowOverride(T3);
    settings::SchedulerPause.Write(5);
    // A clock set ends with the scheduler's restart; its reply clears the offset.
    const auto fireAndWaitForSet = [&] {
        Kaz(m_dwPlant).status.nClockOffset = 99;
        EXPECT_TRUE(ControllerBar().FireTimer(CMonitorBarController::TIMER_CLOCK_SYNC));
        EXPECT_TRUE(test::PumpUntil([&] { return Kaz(m_dwPlant).status.nClockOffset == 0; }));
    };
    NewFrames();
    fireAndWaitForSet();
    EXPECT_TRUE(Has(m_device.Kaz().Frames(), ">1WSCD03:20:00"));
    const std::vector<std::string> frames = NewFrames();
    EXPECT_TRUE(Has(frames, ">1WSDD24-06-01.7"));
    EXPECT_FALSE(SetsClock(To(frames, 2))) << "its zone shows 4 o'clock";
    EXPECT_TRUE(Logged(plat::Format(u"CMonitorBarController::SyncControllerClocks()  Syncing clock for dwID = %x",
                                    m_dwPlant)));
    EXPECT_TRUE(ControllerBar().IsTimerSet(CMonitorBarController::TIMER_CLOCK_SYNC));

    // Internet time: the server runs 30 seconds ahead of the PC.
    sim::SntpSim server;
    sim::SntpSim::Answer answer;
    answer.dClockOffset = 30;
    server.SetAnswer(answer);
    settings::TimeServer.Write(QStringLiteral("127.0.0.1:%1").arg(server.Port()));
    g_nClockSyncSource = ID_SETUP_CLOCK_SOURCE_NTP;
    plat::script::SetInternetConnection(QStringLiteral("eth0"));
    fireAndWaitForSet();
    EXPECT_TRUE(SetsClockNear(m_device.Kaz().Frames(), 1, T3 + 30));
    EXPECT_EQ(server.Requests(), 1);

    // Without an Internet connection that hour is skipped.
    plat::script::SetInternetConnection(QString());
    NewFrames();
    ASSERT_TRUE(ControllerBar().FireTimer(CMonitorBarController::TIMER_CLOCK_SYNC));
    // A set would wait for the time server's answer on a thread of its own, so
    // no request queued now orders behind it: the window lets it come, the
    // drain lets the controller log it.
    test::PumpFor(300);
    ASSERT_TRUE(Drain(m_dwPlant));
    EXPECT_FALSE(SetsClock(To(NewFrames(), 1)));
    EXPECT_EQ(server.Requests(), 1);
    settings::TimeServer.Write(QString());

    // A clock that could not be set keeps the offset it was read with.
    g_nClockSyncSource = ID_SETUP_CLOCK_SOURCE_PC;
    m_device.Kaz().AddFault({sim::KazFault::ErrorWord, "WSC", -1});
    Kaz(m_dwPlant).status.nClockOffset = 99;
    ASSERT_TRUE(ControllerBar().FireTimer(CMonitorBarController::TIMER_CLOCK_SYNC));
    EXPECT_TRUE(test::PumpUntil([&] {
        return Logged(plat::Format(u"CMonitorBarController::OnCmd_WSC()  clock for dwID = %#x could not be set; nResult = 0",
                                   m_dwPlant));
    }));
    EXPECT_EQ(Kaz(m_dwPlant).status.nClockOffset, 99);
    m_device.Kaz().ClearFaults();
}

// The vacation scheduler inside the running program: the frame's timer runs
// it, its commands go through the proxy to a controller thread on a serial
// line, and the replies come back to the frame, which hands them over.
#include "ShellTestSupport.h"

#include "comm/CProxy.h"
#include "common/LineDrain.h"
#include "model/CJovDocHost.h"
#include "model/ConnectionKinds.h"
#include "model/SControllerData.h"
#include "model/SScheduleData.h"
#include "platform/DialogIds.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"
#include "res/StringIds.h"
#include "sim/KazDevices.h"

namespace {


constexpr std::int64_t T0 = 1718000000;

double Ole(std::int64_t t)
{
    plat::SYSTEMTIME st;
    plat::LocalTimeFromSeconds(t, st);
    double d = 0;
    plat::SystemTimeToVariantTime(st, d);
    return d;
}

// A KAZ controller on COM3 with a vacation schedule whose leave is a minute
// past; returns the schedule's id.
uint32_t AddControllerWithVacation(CJovDoc& doc, uint32_t& dwController)
{
    Elements::SControllerKazData kaz(doc.NewElementID());
    kaz.strName = QStringLiteral("Plant");
    kaz.wNetworkAddress = 1;
    kaz.wConnectionKind = CONN_KIND_SERIAL;
    kaz.nComPort = 3;
    EXPECT_TRUE(doc.AddControllerKaz(kaz));
    dwController = kaz.dwID;
    Elements::SScheduleData s(doc.NewElementID());
    s.strName = QStringLiteral("Holidays");
    s.bEnabled = 1;
    s.nKind = 5;
    for (int e = 0; e < 2; ++e) {
        Elements::SScheduleItem item;
        item.nEvent = e;
        item.bEnabled = 1;
        item.dtTime = plat::COleDateTime(Ole(T0 + (e == 0 ? -60 : 86400)));
        item.nFlags = 0x24;
        item.fCool = 297.0f;
        item.fHeat = 293.0f;
        s.items.push_back(item);
    }
    EXPECT_TRUE(doc.AddSchedule(s));
    EXPECT_TRUE(doc.AttachSchedule(kaz.dwID, s.dwID));
    return s.dwID;
}

class VacationFrameTest : public stest::ShellTest
{
protected:
    // The program online with a KAZ controller on the simulated serial line,
    // established, holding a vacation schedule whose leave is a minute past;
    // the thermostat write fails on every attempt.
    void StartWithController()
    {
        ASSERT_TRUE(device.Start());
        settings::ComPortDevice.Write(3, QString::fromStdString(device.PtyPath()));
        g_nResponseDelay = test::kAnswerCeilingMs;
        g_nRetryInterval = 20;
        pFrame = Start();
        ASSERT_NE(pFrame, nullptr);
        // The controller table's clock offer is not what these tests are about.
        settings::ClockSyncDontAskAgain.Write(1);
        g_bWorkOffline = false;
        dwSchedule = AddControllerWithVacation(*Doc(), dwKaz);
        Doc()->GetHost()->InsertTreeItem(dwKaz, 0);
        ASSERT_TRUE(pFrame->GetProxy().BuildNewController(dwKaz, 1, 32, QString(), 3));
        ASSERT_TRUE(test::PumpUntil([&] { return Logged(QStringLiteral("CSerialPort::ConnectTarget()  opened COM3")); }));
        // What the controller table records once the controller answers its polls.
        Elements::SControllerKazData* pKaz = Doc()->GetControllerKazData(dwKaz);
        pKaz->status.nConnectionStatus = IDS_CONN_ESTABLISHED;
        pKaz->status.nValidMask |= 0x21;
        pKaz->status.bOnline = 1;
        ASSERT_TRUE(Doc()->IsRootEstablished(dwKaz));
        device.Kaz().AddFault({sim::KazFault::ErrorWord, "WMC", 3});
    }
    void TearDown() override
    {
        settings::ComPortDevice.RemoveAll();
        stest::ShellTest::TearDown();
    }

    sim::KazControllerDevice device;
    CMainFrame* pFrame = nullptr;
    uint32_t dwKaz = 0;
    uint32_t dwSchedule = 0;

    // The vacation's own frames; the controller table's polls run between them.
    std::vector<std::string> VacationFrames()
    {
        std::vector<std::string> frames;
        for (const std::string& frame : device.Kaz().Frames())
            if (frame.rfind(">1WCSD", 0) == 0 || frame.rfind(">1WMC", 0) == 0)
                frames.push_back(frame);
        return frames;
    }
};

class Clock
{
public:
    Clock() { plat::SetNowOverride(T0); }
    ~Clock() { plat::ClearNowOverride(); }
};

TEST_F(VacationFrameTest, TimerTickSendsThroughTheControllerAndAFailedReplyMakesTheEventDueAgain)
{
    Clock clock;
    StartWithController();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(pFrame->FireTimer(CMainFrame::TIMER_VACATION));
    Elements::SScheduleData* pSchedule = Doc()->GetScheduleData(dwSchedule);
    EXPECT_TRUE(pSchedule->items[0].bFired) << "both sends were accepted";
    EXPECT_TRUE(pFrame->IsTimerSet(CMainFrame::TIMER_VACATION));
    ASSERT_TRUE(test::PumpUntil([&] { return !pSchedule->items[0].bFired; }))
        << "the failed reply reaches the scheduler through the frame";
    EXPECT_EQ(VacationFrames(),
              (std::vector<std::string>{">1WCSD0", ">1WMC0MSHFMADSN", ">1WMC0MSHFMADSN", ">1WMC0MSHFMADSN"}));

    // The next tick sends again, and this time the controller takes it.
    device.Kaz().ClearFrames();
    ASSERT_TRUE(pFrame->FireTimer(CMainFrame::TIMER_VACATION));
    ASSERT_TRUE(test::DrainLine(dwKaz, CMD_REV));
    EXPECT_TRUE(pSchedule->items[0].bFired);
    const std::string cool = std::to_string(Doc()->GetScaledTemperature(297.0f));
    const std::string heat = std::to_string(Doc()->GetScaledTemperature(293.0f));
    EXPECT_EQ(VacationFrames(),
              (std::vector<std::string>{">1WCSD0", ">1WMC0MSHFMADSN", ">1WMC0CN" + cool, ">1WMC0HN" + heat}));
    {
        std::lock_guard lock(device.Kaz().Mutex());
        EXPECT_EQ(device.Kaz().Unit(1).stats[25].mode, "HEAT");
        EXPECT_FALSE(device.Kaz().Unit(1).clockScheduler);
    }
    pFrame->GetProxy().FreeAllControllers();
}

// Closing the project drops the sends still on their way; their replies
// must not touch a schedule of the next project that has the same id.
TEST_F(VacationFrameTest, SendsDroppedWithTheProjectAreForgotten)
{
    Clock clock;
    StartWithController();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(pFrame->FireTimer(CMainFrame::TIMER_VACATION));
    ASSERT_TRUE(Doc()->GetScheduleData(dwSchedule)->items[0].bFired);

    // The project closes at once; the next one holds a schedule of that id,
    // its leave already fired.
    Doc()->DeleteContents();
    Elements::SScheduleData next(dwSchedule);
    next.nKind = 5;
    next.bEnabled = 1;
    next.items.resize(2);
    next.items[0].nEvent = 0;
    next.items[0].bFired = 1;
    next.items[1].nEvent = 1;
    ASSERT_TRUE(Doc()->AddSchedule(next));
    test::PumpFor(1000);
    EXPECT_TRUE(Doc()->GetScheduleData(dwSchedule)->items[0].bFired);
}

TEST_F(VacationFrameTest, OfflineTickAsksAndGoOnlineTakesTheFrameOnline)
{
    Clock clock;
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    pFrame->SetWorkOffline(true);
    uint32_t dwKaz = 0;
    AddControllerWithVacation(*Doc(), dwKaz);
    plat::script::PushMessageBoxAnswer(plat::IDCUSTOM1); // Go Online
    ASSERT_TRUE(pFrame->FireTimer(CMainFrame::TIMER_VACATION));
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strCaption, QStringLiteral("Vacation Schedule"));
    EXPECT_FALSE(g_bWorkOffline);
    EXPECT_TRUE(pFrame->IsTimerSet(CMainFrame::TIMER_VACATION));
    pFrame->GetProxy().FreeAllControllers();
}

} // namespace

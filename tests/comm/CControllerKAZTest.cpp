// The KAZ controller protocol against the stand-in controller on a serial
// line: every command's frames, result and record as a table, then the
// schedule download. The test thread plays the controller thread.
#include "comm/CControllerKAZ.h"

#include "comm/CLineInterface.h"
#include "comm/CommTestSupport.h"
#include "comm/ControllerMessages.h"
#include "comm/KazRecords.h"
#include "comm/SCommandRequest.h"
#include "common/FrameRecorder.h"
#include "common/Pump.h"
#include "platform/MessageTarget.h"
#include "platform/CJovSettings.h"
#include "platform/StringTable.h"
#include "platform/Time.h"
#include "res/StringIds.h"
#include "sim/KazDevices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

namespace {

using ::testing::ElementsAre;
using Frames = std::vector<std::string>;

// Port number used to open the serial connection; SetUp writes the device's pty path under port 6,
// which must match this value so that CreateInterface reaches the simulated controller.
constexpr int kCom = 6;

// The reply time-out of the exchanges a case silences on purpose.
constexpr int kSilentDelay = 300;

// Builds a local wall-clock time from its fields and converts it with plat::SecondsFromLocalTime,
// so the clock and next-event rows expect seconds in the test machine's own zone. For example,
// Local(2024, 6, 2, 8, 9, 10) is the value the Sunday clock-write row both sends and expects back.
std::int64_t Local(int y, int mo, int d, int h, int mi, int s)
{
    plat::SYSTEMTIME st;
    st.wYear = std::uint16_t(y);
    st.wMonth = std::uint16_t(mo);
    st.wDay = std::uint16_t(d);
    st.wHour = std::uint16_t(h);
    st.wMinute = std::uint16_t(mi);
    st.wSecond = std::uint16_t(s);
    return plat::SecondsFromLocalTime(st);
}

// Converts a date and time to plat's variant (OLE) date for the schedule items; only the hour and
// minute reach the frames, so Ole(2024, 1, 1, 6, 15) is sent as "SC06:15".
double Ole(int y, int mo, int d, int h, int mi)
{
    plat::SYSTEMTIME st;
    st.wYear = std::uint16_t(y);
    st.wMonth = std::uint16_t(mo);
    st.wDay = std::uint16_t(d);
    st.wHour = std::uint16_t(h);
    st.wMinute = std::uint16_t(mi);
    double dt = 0;
    plat::SystemTimeToVariantTime(st, dt);
    return dt;
}

// The record, as one line of text.
std::string Describe(const SPovYilValue* v)
{
    // Prints a record by trying each record type with dynamic_cast in turn; the first match wins.
    // A null record gives "-" and an unlisted type gives "?", so the table's "after" column can
    // also check that a request still holds its record and that the record's type is unchanged.
    std::ostringstream os;
    auto q = [](const QString& s) { return s.toStdString(); };
    if (!v)
        return "-";
    // Each branch prints only the fields the tests compare; SKazStatLimits and SKazStatWrite print
    // just the thermostat number, so their rows are checked by frames and result instead.
    if (auto* p = dynamic_cast<const SKazText*>(v))
        os << "text '" << q(p->strText) << "'";
    else if (auto* p = dynamic_cast<const SKazFlag*>(v))
        os << "flag " << int(p->bFlag);
    else if (auto* p = dynamic_cast<const SKazVerboseMode*>(v))
        os << "mode " << p->wMode;
    else if (auto* p = dynamic_cast<const SKazVerboseWrite*>(v))
        os << "echo " << int(p->bEcho) << " verbose " << int(p->bVerbose);
    else if (auto* p = dynamic_cast<const SKazScale*>(v))
        os << "scale " << p->nScale;
    else if (auto* p = dynamic_cast<const SKazRelayMode*>(v))
        os << "relay " << p->nRelay << " mode " << p->nMode;
    else if (auto* p = dynamic_cast<const SKazStatValue*>(v))
        os << "stat " << p->nStat << " value " << p->nValue;
    else if (auto* p = dynamic_cast<const SKazStatStatus*>(v))
        os << "stat " << p->nStat << " in " << p->nIndoor << " out " << p->nOutdoor << " " << q(p->strMode) << " "
           << q(p->strFan) << " " << q(p->strDayNight) << " cool " << p->nCoolDay << "/" << p->nCoolNight << " heat "
           << p->nHeatDay << "/" << p->nHeatNight << " " << q(p->strStage) << " " << p->nStagesOn;
    else if (auto* p = dynamic_cast<const SKazStatWrite*>(v))
        os << "stat " << p->nStat;
    else if (auto* p = dynamic_cast<const SKazStatIdent*>(v))
        os << "stat " << p->nStat << " found " << int(p->bFound) << " " << q(p->strModel) << " " << q(p->strSerial)
           << " " << q(p->strVersion);
    else if (auto* p = dynamic_cast<const SKazStatLimits*>(v))
        os << "stat " << p->nStat;
    else if (auto* p = dynamic_cast<const SKazOutdoor*>(v))
        os << "stat " << p->nStat << " broadcasting " << int(p->bBroadcasting);
    else if (auto* p = dynamic_cast<const SKazOutdoorSensor*>(v))
        os << "stat " << p->nStat << " remote " << int(p->bRemote) << " present " << int(p->bPresent);
    else if (auto* p = dynamic_cast<const SKazLeds*>(v))
        os << "stat " << p->nStat << " leds " << int(p->bLed1) << int(p->bLed2);
    else if (auto* p = dynamic_cast<const SKazOverride*>(v))
        os << "stat " << p->nStat << " left " << p->nMinutesLeft << " cool " << p->nCool << " heat " << p->nHeat;
    else if (auto* p = dynamic_cast<const SControllerClock*>(v))
        os << "clock " << p->tTime;
    else if (auto* p = dynamic_cast<const SKazTime*>(v))
        os << "time " << p->tTime;
    else
        os << "?";
    // Empty QString fields print as nothing between their spaces, which is why unchanged status
    // records read "in 0 out 0    cool 0/0".
    return os.str();
}

// Returns a factory rather than a record, so each const table row can build a fresh record every
// time it runs; the optional fill sets the starting fields, for example a flag of 1 before a
// write.
template <class T>
std::function<std::unique_ptr<SPovYilValue>()> Make(std::function<void(T&)> fill = {})
{
    // The factory captures fill by value, so it stays usable after Make returns.
    return [fill] {
        auto p = std::make_unique<T>();
        if (fill)
            fill(*p);
        // Returns the record as the base pointer that SCommandRequest::pData holds.
        return std::unique_ptr<SPovYilValue>(std::move(p));
    };
}

// Shorthand for a status-record factory with the thermostat number already set; more can preset
// further fields after nStat.
std::function<std::unique_ptr<SPovYilValue>()> Stat(int n, std::function<void(SKazStatStatus&)> more = {})
{
    return Make<SKazStatStatus>([n, more](SKazStatStatus& r) {
        r.nStat = n;
        if (more)
            more(r);
    });
}

// Receives the download's progress messages.
class ProgressRecorder : public plat::MessageTarget
{
public:
    // Keeps the wParam of each WMU_SCHEDULE_PROGRESS message in arrival order and ignores all
    // other messages; the download tests read 1 for each reported step and 0 for the step that
    // failed.
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override
    {
        if (msg == WMU_SCHEDULE_PROGRESS)
            steps.push_back(int(wParam));
        return 0;
    }
    std::vector<int> steps;
};

class KazTest : public ::testing::Test
{
protected:
    // Order matters: the device must run before its PtyPath exists, and the path must be stored
    // under port 6 before CreateInterface opens that port.
    void SetUp() override
    {
        ASSERT_TRUE(device.Start());
        ASSERT_TRUE(settings::ComPortDevice.Write(6, QString::fromStdString(device.PtyPath())));
        // Written for this fixture only; TearDown removes it again.
        settings::SchedulerPause.Write(20);
        // The frame window receives the controller's connection notices and log lines, which later
        // checks read through frame.connected and frame.HasLog.
        controller.ApplySetup(1, 1, frame.GetSafeHwnd());
        // A result of 1 is this connection's success value.
        ASSERT_EQ(controller.CreateInterface(CONN_KIND_SERIAL, QString(), kCom), 1);
        // The connection is reported to the frame window by message, so messages are pumped until
        // a connected entry arrives.
        ASSERT_TRUE(test::PumpUntil([&] { return !frame.connected.empty(); }));
    }
    // Removes the settings SetUp wrote, so later tests start from the defaults.
    void TearDown() override
    {
        settings::ComPortDevice.RemoveAll();
        settings::SchedulerPause.Remove();
    }

    // Builds a request, clears the device's recorded frames, and runs the command synchronously on
    // the test thread. After the call, Frames() holds only this command's traffic. The request is
    // returned so the caller can read the nResult, strCommand and pData that ProcessCommand left
    // in it; progress messages go to the progress window.
    std::unique_ptr<SCommandRequest> Run(unsigned nCommand, uint16_t wAddress, std::unique_ptr<SPovYilValue> pData)
    {
        auto req = std::make_unique<SCommandRequest>();
        req->nCommand = int(nCommand);
        req->wAddress = wAddress;
        req->hReturnWnd = progress.GetSafeHwnd();
        req->pData = std::move(pData);
        device.Kaz().ClearFrames();
        controller.ProcessCommand(*req);
        return req;
    }

    // Declared first, so it is constructed before the device and controller and destroyed after
    // them.
    test::CommSettings settings;
    sim::KazControllerDevice device;
    test::FrameRecorder frame;
    ProgressRecorder progress;
    // Because its thread never runs, ProcessCommand executes directly on the calling thread, and
    // the test thread acts as the controller thread.
    CControllerKAZ controller; // never started
};

TEST_F(KazTest, FramesRepliesAndRecordsAsATable)
{
    using sim::KazFault;
    // One command case: frames is the exact list the device must see, nResult is the expected
    // result, and after is Describe() of the record once the command has finished.
    struct Row
    {
        const char* what;
        unsigned nCommand;
        uint16_t wAddress;
        std::function<std::unique_ptr<SPovYilValue>()> record;
        std::function<void(sim::KazController&)> prepare;
        Frames frames;
        int nResult;
        std::string after;
    };
    // Makes a prepare step that injects a fault of kind k for mnemonic m on the next count
    // exchanges.
    auto fault = [](KazFault::Kind k, const char* m, int count = 1) {
        return [=](sim::KazController& kaz) { kaz.AddFault({k, m, count}); };
    };
    // The status the device reports for thermostat 25 when no prepare step changes it; the modem
    // test expects the same line.
    const std::string status25 = "stat 25 in 66 out 45 COOL AUTO DAY cool 75/80 heat 68/62 Y1 1";
    // Rows worth tracing: a WSU request for address 5 is still framed as ">1"; thermostat 25 is
    // framed as 37 and thermostat 19 as 25; a silent relay module and an absent thermostat each
    // cost three identical frames before the result becomes 0; a clock read with the restart flag
    // adds RCS and then WCS off and on; a record of the wrong type, a missing record, or a
    // mnemonic-only id sends nothing and returns 0.
    const Row rows[] = {
        {"revision", CMD_REV, 1, Make<SKazText>(), {}, {">1REV"}, 1, "text 'KAZ 4.02'"},
        {"revision without echo: emptied", CMD_REV, 1, Make<SKazText>([](auto& r) { r.strText = "old"; }),
         fault(KazFault::NoEcho, "REV"), {">1REV"}, 0, "text ''"},
        {"system update", CMD_RSU, 1, Make<SKazFlag>(), {}, {">1RSU"}, 1, "flag 1"},
        {"system update write goes to address 1", CMD_WSU, 5, Make<SKazFlag>(), {}, {">1WSUD0"}, 1, "flag 0"},
        {"clock scheduler", CMD_RCS, 1, Make<SKazFlag>(), {}, {">1RCS"}, 1, "flag 1"},
        {"clock scheduler write", CMD_WCS, 1, Make<SKazFlag>([](auto& r) { r.bFlag = 1; }), {}, {">1WCSD1"}, 1,
         "flag 1"},
        {"clock scheduler write, reply unreadable: flag inverted", CMD_WCS, 1,
         Make<SKazFlag>([](auto& r) { r.bFlag = 1; }), fault(KazFault::Garbage, "WCS"), {">1WCSD1"}, 0, "flag 0"},
        {"echo and verbose", CMD_RVM, 1, Make<SKazVerboseMode>(), {}, {">1RVM"}, 1, "mode 257"},
        {"echo and verbose without echo: unchanged", CMD_RVM, 1,
         Make<SKazVerboseMode>([](auto& r) { r.wMode = 4242; }), fault(KazFault::NoEcho, "RVM"), {">1RVM"}, 1,
         "mode 4242"},
        {"echo and verbose write", CMD_WVM, 1, Make<SKazVerboseWrite>([](auto& r) { r.bEcho = r.bVerbose = 1; }), {},
         {">1WVMD3"}, 1, "echo 1 verbose 1"},
        {"echo without verbose is not what the protocol needs", CMD_WVM, 1,
         Make<SKazVerboseWrite>([](auto& r) { r.bEcho = 1; }), {}, {">1WVMD1"}, 0, "echo 1 verbose 0"},
        {"temperature scale", CMD_RTS, 1, Make<SKazScale>(), {}, {">1RTS"}, 1, "scale 38103"},
        {"temperature scale without echo", CMD_RTS, 1, Make<SKazScale>(), fault(KazFault::NoEcho, "RTS"), {">1RTS"},
         0, "scale 38100"},
        {"temperature scale write", CMD_WTS, 1, Make<SKazScale>([](auto& r) { r.nScale = int(IDS_SCALE_CELSIUS); }), {},
         {">1WTSDC"}, 1, "scale 38102"},
        {"temperature scale write of an unknown scale", CMD_WTS, 1, Make<SKazScale>(), {}, {">1WTSD"}, 1, "scale 0"},
        {"relay mode", CMD_RDM, 5, Make<SKazRelayMode>([](auto& r) { r.nRelay = 2; }),
         [](sim::KazController& k) { k.Unit(5).relayModes[2] = 1; }, {">5RDM2"}, 1, "relay 2 mode 1"},
        {"relay mode write reads back", CMD_WDM, 5, Make<SKazRelayMode>([](auto& r) { r.nRelay = 3, r.nMode = 1; }),
         [](sim::KazController& k) { k.Unit(5).relayModule = true; }, {">5WDM3D1", ">5RDM3"}, 1, "relay 3 mode 1"},
        {"relay module not on the bus", CMD_RDM, 6, Make<SKazRelayMode>([](auto& r) { r.nRelay = 1; }),
         [](sim::KazController&) { g_nResponseDelay = kSilentDelay; },
         {">6RDM1", ">6RDM1", ">6RDM1"}, 0, "relay 1 mode -1"},
        {"thermostat value, 25 travels as 37", CMD_RIT, 1, Make<SKazStatValue>([](auto& r) { r.nStat = 25; }), {},
         {">1RIT37"}, 1, "stat 25 value -3"},
        {"all status of thermostat 25", CMD_RAS, 1, Stat(25), {}, {">1RAS37"}, 1, status25},
        {"all status without echo: unchanged", CMD_RAS, 1, Stat(25), fault(KazFault::NoEcho, "RAS"), {">1RAS37"}, 1,
         "stat 25 in 0 out 0    cool 0/0 heat 0/0  0"},
        {"all status with a field missing", CMD_RAS, 1, Stat(25), fault(KazFault::DropField, "RAS"), {">1RAS37"}, 0,
         "stat 25 in 0 out 0    cool 0/0 heat 0/0  0"},
        {"all status of a thermostat that is not there", CMD_RAS, 1, Stat(19), {},
         {">1RAS25", ">1RAS25", ">1RAS25"}, 0, "stat 19 in 0 out 0    cool 0/0 heat 0/0  0"},
        {"all status, texts cut to 15 characters", CMD_RAS, 1, Stat(1),
         [](sim::KazController& k) { k.Unit(1).stats[1].stage = "STAGE-ONE-OF-THREE"; }, {">1RAS1"}, 1,
         "stat 1 in 72 out 45 COOL AUTO DAY cool 75/80 heat 68/62 STAGE-ONE-OF-TH 1"},
        {"identification", CMD_RSN, 1, Make<SKazStatIdent>([](auto& r) { r.nStat = 1; }), {}, {">1RSN1"}, 1,
         "stat 1 found 1 KT-200 0042 3.1"},
        {"identification without echo: not found", CMD_RSN, 1,
         Make<SKazStatIdent>([](auto& r) { r.nStat = 1, r.bFound = 1; }), fault(KazFault::NoEcho, "RSN"), {">1RSN1"},
         1, "stat 1 found 0   "},
        {"setpoint limits", CMD_WMM, 1,
         Make<SKazStatLimits>([](auto& r) { r.nStat = 2, r.nCoolLow = 70, r.nCoolHigh = 85, r.nHeatLow = 55, r.nHeatHigh = 72; }),
         {}, {">1WMC2CL70CH85HL55HH72"}, 1, "stat 2"},
        {"status write: three items", CMD_WAS, 1,
         Make<SKazStatWrite>([](auto& r) { r.nStat = 25, r.nDayNight = 4, r.nCool = 78, r.nHeat = 60, r.nMode = 0x20, r.nFan = 1; }),
         {}, {">1WMC37MSHFMODSN", ">1WMC37CN78", ">1WMC37HN60"}, 1, "stat 25"},
        {"status write stops at the first refused item", CMD_WAS, 1,
         Make<SKazStatWrite>([](auto& r) { r.nStat = 2, r.nMode = 0x40; }), fault(KazFault::NoEcho, "WMC"),
         {">1WMC2MSAFMADSD"}, 0, "stat 2"},
        {"status write of an unknown mode sends nothing", CMD_WAS, 1,
         Make<SKazStatWrite>([](auto& r) { r.nStat = 2, r.nMode = 0x30; }), {}, {}, 0, "stat 2"},
        {"outdoor broadcaster write", CMD_WOS, 1, Make<SKazOutdoor>([](auto& r) { r.nStat = 2; }), {}, {">1WOS2D2"}, 1,
         "stat 2 broadcasting 1"},
        {"which thermostat broadcasts", CMD_ROS, 1, Make<SKazOutdoor>(),
         [](sim::KazController& k) { k.Unit(1).broadcaster = 2; }, {">1ROS0"}, 1, "stat 2 broadcasting 1"},
        {"does thermostat 1 broadcast", CMD_ROS, 1, Make<SKazOutdoor>([](auto& r) { r.nStat = 1; }), {}, {">1ROS1"},
         1, "stat 1 broadcasting 0"},
        {"outdoor sensor", CMD_ISOS, 1, Make<SKazOutdoorSensor>([](auto& r) { r.nStat = 1; }),
         [](sim::KazController& k) { k.Unit(1).stats[1].remoteOutdoor = true; }, {">1RMC1ISOS"}, 1,
         "stat 1 remote 1 present 1"},
        {"LEDs", CMD_LFLW, 1, Make<SKazLeds>([](auto& r) { r.nStat = 25; }),
         [](sim::KazController& k) { k.Unit(1).stats[25].led2 = true; }, {">1RMC37LFLW"}, 1, "stat 25 leds 01"},
        {"override", CMD_RLT, 1, Make<SKazOverride>([](auto& r) { r.nStat = 1; }),
         [](sim::KazController& k) { k.Unit(1).stats[1].minutesLeft = 30, k.Unit(1).stats[1].overrideCool = 74; },
         {">1RLT1"}, 1, "stat 1 left 30 cool 74 heat 0"},
        {"next event", CMD_RNA, 1, Make<SKazTime>(), {}, {">1RNA"}, 1,
         "time " + std::to_string(Local(2024, 5, 2, 6, 0, 0))},
        {"next event, long form", CMD_RNA, 1, Make<SKazTime>(),
         [](sim::KazController& k) { k.Unit(1).nextEvent = "01:02:03,18:45,24-12-31"; }, {">1RNA"}, 1,
         "time " + std::to_string(Local(2024, 12, 31, 18, 45, 0))},
        {"clock", CMD_RSC, 1, Make<SControllerClock>(), {}, {">1RSC", ">1RSD"}, 1,
         "clock " + std::to_string(Local(2024, 5, 1, 12, 30, 45))},
        {"clock with year 0 is 1970", CMD_RSC, 1, Make<SControllerClock>(),
         [](sim::KazController& k) { k.Unit(1).year = 0, k.Unit(1).month = 1, k.Unit(1).day = 1; },
         {">1RSC", ">1RSD"}, 1, "clock " + std::to_string(Local(1970, 1, 1, 12, 30, 45))},
        {"clock in 2039 is refused", CMD_RSC, 1, Make<SControllerClock>(),
         [](sim::KazController& k) { k.Unit(1).year = 39; }, {">1RSC", ">1RSD"}, 0, "clock 0"},
        {"clock, then the running scheduler restarts", CMD_RSC, 1,
         Make<SControllerClock>([](auto& r) { r.bRestartScheduler = 1; }), {},
         {">1RSC", ">1RSD", ">1RCS", ">1WCSD0", ">1WCSD1"}, 1, "clock " + std::to_string(Local(2024, 5, 1, 12, 30, 45))},
        {"clock write on a Sunday", CMD_WSC, 1,
         Make<SControllerClock>([](auto& r) { r.tTime = Local(2024, 6, 2, 8, 9, 10); }), {},
         {">1WSDD24-06-02.1", ">1WSCD08:09:10", ">1RCS", ">1WCSD0", ">1WCSD1"}, 1,
         "clock " + std::to_string(Local(2024, 6, 2, 8, 9, 10))},
        {"clock write with the scheduler stopped does not start it", CMD_WSC, 1,
         Make<SControllerClock>([](auto& r) { r.tTime = Local(2024, 6, 3, 8, 9, 10); }),
         [](sim::KazController& k) { k.Unit(1).clockScheduler = false; },
         {">1WSDD24-06-03.2", ">1WSCD08:09:10", ">1RCS"}, 1, "clock " + std::to_string(Local(2024, 6, 3, 8, 9, 10))},
        {"no value record: no traffic", CMD_RAS, 1, [] { return std::unique_ptr<SPovYilValue>(); }, {}, {}, 0, "-"},
        {"a record of another command: no traffic", CMD_RAS, 1, Make<SKazFlag>(), {}, {}, 0, "flag 0"},
        {"a mnemonic-only id runs nothing", CMD_RTC, 1, Make<SKazFlag>(), {}, {}, 0, "flag 0"},
    };
    // Each row runs against a reset device, so faults and unit changes from one row never reach
    // the next.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        device.Kaz().Reset();
        // Every other row is answered.
        g_nResponseDelay = test::kAnswerCeilingMs;
        // Runs after the default delay is set, so a row's prepare step can shorten it, as the
        // relay-module row does with kSilentDelay.
        if (r.prepare)
            r.prepare(device.Kaz());
        // record() makes a new record, so rows never share one.
        auto req = Run(r.nCommand, r.wAddress, r.record());
        EXPECT_EQ(device.Kaz().Frames(), r.frames);
        EXPECT_EQ(req->nResult, r.nResult);
        EXPECT_EQ(Describe(req->pData.get()), r.after);
        // The request's mnemonic is filled from the command id's string, even on rows that send no
        // frame.
        EXPECT_EQ(req->strCommand, plat::LoadString(r.nCommand)) << "the request's own mnemonic is back";
    }
}

// The command table serves the commands that carry a record, each under its
// own mnemonic; a request without its record sends nothing and gets 0, and the
// other ids up to CMD_RLT (mnemonics used inside other commands) run nothing.
TEST_F(KazTest, TheCommandTableRunsEachCommandOnlyWithItsRecord)
{
    // Collects every id listed in KazCommands.inc through the KAZ_COMMAND X-macro, and checks that
    // each id's string resource is exactly its macro name.
    std::set<int> tabled;
#define KAZ_COMMAND(name, record) \
    tabled.insert(int(CMD_##name)); \
    EXPECT_EQ(plat::LoadString(CMD_##name), QStringLiteral(#name));
#include "comm/KazCommands.inc"
#undef KAZ_COMMAND
    // The included table must serve exactly these ids, so adding or removing a command there
    // without updating this list fails the test.
    const unsigned served[] = {CMD_RSC, CMD_WSC, CMD_RDM, CMD_WDM, CMD_RIT, CMD_RAS, CMD_WAS, CMD_REV, CMD_WTC,
                               CMD_RSU, CMD_WSU, CMD_RCS, CMD_WCS, CMD_RVM, CMD_WVM, CMD_RTS, CMD_WTS, CMD_RSN,
                               CMD_WMM, CMD_RNA, CMD_ROS, CMD_WOS, CMD_ISOS, CMD_LFLW, CMD_RLT};
    EXPECT_EQ(tabled, std::set<int>(std::begin(served), std::end(served)));
    // A preset result that shows whether ProcessCommand wrote nResult at all.
    constexpr int kUntouched = 99;
    // Walks every integer between CMD_RSC and CMD_RLT, so ids inside that range that are not in
    // the table are checked as well.
    for (int nId = int(CMD_RSC); nId <= int(CMD_RLT); ++nId) {
        SCOPED_TRACE(nId);
        device.Kaz().ClearFrames();
        // The request has no pData: tabled commands must refuse it with 0, and other ids must
        // leave kUntouched; in both cases no frame may be sent.
        SCommandRequest req;
        req.nCommand = nId;
        req.wAddress = 1;
        req.nResult = kUntouched;
        controller.ProcessCommand(req);
        EXPECT_EQ(req.nResult, tabled.count(nId) ? 0 : kUntouched);
        EXPECT_TRUE(device.Kaz().Frames().empty());
    }
}

TEST_F(KazTest, OfflineAndNotConnectedSendNothing)
{
    // g_bWorkOffline is a global and is cleared again below. EXPECT failures do not return early,
    // so the flag is always reset before the test ends.
    g_bWorkOffline = true;
    auto req = Run(CMD_REV, 1, std::make_unique<SKazText>());
    EXPECT_EQ(req->nResult, CMD_RESULT_OFFLINE);
    g_bWorkOffline = false;
    // Closing the interface's target leaves the controller without a line, so the next request
    // reports CMD_RESULT_NOT_CONNECTED.
    controller.GetInterface()->CloseTarget();
    req = Run(CMD_REV, 1, std::make_unique<SKazText>());
    EXPECT_EQ(req->nResult, CMD_RESULT_NOT_CONNECTED);
    // Run clears the frames, so this check covers only the not-connected request.
    EXPECT_TRUE(device.Kaz().Frames().empty());
}

TEST_F(KazTest, InvalidReplyIsLoggedWithWhatWasExpected)
{
    // The next WSU reply is made unreadable; because the flag written is 1, the log shows the
    // expected reply as "D1:1".
    device.Kaz().AddFault({sim::KazFault::Garbage, "WSU"});
    auto flag = std::make_unique<SKazFlag>();
    flag->bFlag = 1;
    auto req = Run(CMD_WSU, 1, std::move(flag));
    EXPECT_EQ(req->nResult, 0);
    // Log lines reach the frame window by message, so they are pumped before being searched.
    test::PumpFor(20);
    EXPECT_TRUE(frame.HasLog(QStringLiteral("CControllerKAZ::Cmd_WSU() response \"D1:#?\" is invalid; expected \"D1:1\"")));
}

// ---- The schedule download

// A frame hook that gives the short time-out to the one exchange that starts
// after strBefore (its frame silenced) and the ceiling back to every exchange
// after it, which is answered. An exchange reads the time-out as it begins, so
// the hook sets it on the frame before and gives it back on the silenced one.
std::function<void(const std::string&)> ShortOnlyForTheSilencedExchange(std::string strBefore, std::string strSilenced)
{
    // In SilentReadBackIsRetriedAsNoResponse, seeing ">1WTC0DM16SL68SH75" sets kSilentDelay so
    // that the read-back of entry 0 times out quickly; seeing ">1RTC0" restores the ceiling for
    // every later exchange.
    return [strBefore, strSilenced](const std::string& f) {
        if (f == strBefore)
            g_nResponseDelay = kSilentDelay;
        else if (f == strSilenced)
            g_nResponseDelay = test::kAnswerCeilingMs;
    };
}

class KazDownloadTest : public KazTest
{
protected:
    // A weekly event for thermostat 25, a run-once event for the
    // controller, and a relay module's weekly event for relay 2.
    static std::unique_ptr<SKazScheduleDownload> Download()
    {
        // The three items cover a thermostat owner, a controller-wide run-once event and a relay
        // owner; their fields appear in the entry frames, for example weekly's 25 as DA37,
        // nEventsPerDay 4 as TM4, nDays 62 as WM62, nFlags 0x10 as DM16, and heat and cool as SL68
        // and SH75.
        auto d = std::make_unique<SKazScheduleDownload>();
        ScheduleListItem weekly;
        weekly.dtTime = plat::COleDateTime(Ole(2024, 1, 1, 6, 15));
        weekly.wAddress = 25;
        weekly.wOwnerKind = 1;
        weekly.nEventsPerDay = 4;
        weekly.nDays = 62;
        weekly.nFlags = 0x10;
        weekly.nCool = 75;
        weekly.nHeat = 68;
        // Copies weekly so only the listed fields differ; its nDays of 0 is sent as WM0, and its
        // date is sent as SD24-12-24 instead of SD00-00-00.
        ScheduleListItem once = weekly;
        once.dtTime = plat::COleDateTime(Ole(2024, 12, 24, 7, 0));
        once.wAddress = 0;
        once.nEventsPerDay = 8;
        once.nDays = 0;
        once.nFlags = 0x24;
        // Relay items keep the relay number as the address (DA2), and their owner kind 2 is sent
        // as DT2.
        ScheduleListItem relay = weekly;
        relay.wAddress = 2;
        relay.wOwnerKind = 2;
        relay.nFlags = 1;
        d->items = {weekly, once, relay};
        return d;
    }

    // Expected frames for table slot i on controller 1: time, date, each '|'-separated part of
    // rest as its own frame, then the read-back. Entry(0, "06:15", "SD00-00-00",
    // "DA37DT1TM4WM62|DM16SL68SH75") gives >1WTC0SC06:15, >1WTC0SD00-00-00, >1WTC0DA37DT1TM4WM62,
    // >1WTC0DM16SL68SH75 and >1RTC0.
    static Frames Entry(int i, const std::string& time, const std::string& date, const std::string& rest)
    {
        const std::string p = ">1WTC" + std::to_string(i);
        Frames f = {p + "SC" + time, p + date};
        std::istringstream parts(rest);
        std::string part;
        while (std::getline(parts, part, '|'))
            f.push_back(p + part);
        f.push_back(">1RTC" + std::to_string(i));
        return f;
    }

    // Concatenates frame lists in order to form one expected download.
    static Frames Join(std::initializer_list<Frames> parts)
    {
        Frames all;
        for (const Frames& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    }

    // Progress messages are posted, so they are pumped for 30 ms before the recorded steps are
    // returned.
    std::vector<int> Progress()
    {
        test::PumpFor(30);
        return progress.steps;
    }

    const Frames entry0 = Entry(0, "06:15", "SD00-00-00", "DA37DT1TM4WM62|DM16SL68SH75");
    const Frames entry1 = Entry(1, "07:00", "SD24-12-24", "DA0DT1TM8WM0|DM36SL68SH75");
    const Frames entry2 = Entry(2, "06:15", "SD00-00-00", "DA2DT2TM4WM62|DM1SL68SH75");
};

TEST_F(KazDownloadTest, CompleteDownloadSendsVerifiesEndsAndRestartsTheScheduler)
{
    // The expected frame order is: system update off, scheduler off, the three entries each
    // followed by its read-back, the end marker in slot 3 (ZT0), scheduler on, the off-on restart,
    // and system update back on.
    auto req = Run(CMD_WTC, 1, Download());
    EXPECT_EQ(req->nResult, 1);
    EXPECT_EQ(device.Kaz().Frames(),
              Join({{">1WSUD0", ">1WCSD0"}, entry0, entry1, entry2,
                    {">1WTC3ZT0", ">1WCSD1", ">1WCSD0", ">1WCSD1", ">1WSUD1"}}));
    EXPECT_THAT(Progress(), ElementsAre(1, 1, 1, 1, 1, 1));

    // The record comes back in the request with the count of entries sent, an empty error text,
    // and the items as the caller gave them.
    auto* d = dynamic_cast<SKazScheduleDownload*>(req->pData.get());
    ASSERT_NE(d, nullptr) << "the request has its own record back";
    EXPECT_EQ(d->nSent, 3);
    EXPECT_TRUE(d->strError.isEmpty());
    EXPECT_EQ(d->items[0].wAddress, 25) << "the list keeps the plain thermostat number";
    EXPECT_EQ(req->strCommand, QStringLiteral("WTC"));
    {
        // Device state is read under the device's own mutex.
        std::lock_guard lock(device.Kaz().Mutex());
        const sim::KazUnit& u = device.Kaz().Unit(1);
        EXPECT_EQ(u.table.size(), 3u);
        EXPECT_EQ(u.endMarker, 3);
        // Four scheduler writes: off before the table, on after it, then the off-on pair that
        // restarts it.
        EXPECT_THAT(u.schedulerSwitches, ElementsAre(false, true, false, true));
        EXPECT_TRUE(u.systemUpdate);
    }
    test::PumpFor(20);
    EXPECT_TRUE(frame.HasLog(QStringLiteral("CControllerKAZ::Cmd_WTC()  sent and verified schedule 2")));

    // The same list again: the same frames.
    auto again = Run(CMD_WTC, 1, std::move(req->pData));
    EXPECT_EQ(again->nResult, 1);
    EXPECT_EQ(device.Kaz().Frames(),
              Join({{">1WSUD0", ">1WCSD0"}, entry0, entry1, entry2,
                    {">1WTC3ZT0", ">1WCSD1", ">1WCSD0", ">1WCSD1", ">1WSUD1"}}));
}

TEST_F(KazDownloadTest, FailedVerificationEndsTheTableThereAndLeavesTheSchedulerOff)
{
    // The second entry reads back wrong three times in a row.
    device.Kaz().AddFault({sim::KazFault::BadReadBack, "RTC", 3, "", 1});
    // Entry 0 is verified, but entry 1 fails three read-backs. The end marker then goes in slot 1,
    // so the table holds only the verified entry; system update is turned back on, while the
    // scheduler stays off.
    auto req = Run(CMD_WTC, 1, Download());
    // Entry1 already ends with one ">1RTC1", so adding two more makes three read-back attempts.
    const Frames entry1Twice = Join({entry1, {">1RTC1", ">1RTC1"}});
    EXPECT_EQ(device.Kaz().Frames(), Join({{">1WSUD0", ">1WCSD0"}, entry0, entry1Twice, {">1WTC1ZT0", ">1WSUD1"}}));
    // One progress step per verified entry and per earlier step, then 0 for the failed entry.
    EXPECT_THAT(Progress(), ElementsAre(1, 1, 1, 0));
    auto* d = dynamic_cast<SKazScheduleDownload*>(req->pData.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->nSent, 1);
    EXPECT_EQ(d->strError, QStringLiteral("Schedules could not be downloaded to all controllers."));
    EXPECT_EQ(req->nResult, 0) << "a download that stopped at a schedule is no success";
    {
        std::lock_guard lock(device.Kaz().Mutex());
        const sim::KazUnit& u = device.Kaz().Unit(1);
        EXPECT_EQ(u.endMarker, 1);
        EXPECT_FALSE(u.clockScheduler);
    }
    test::PumpFor(20);
    // The log counts tries down from 3 to 1 before reporting that the schedule could not be
    // verified after 3 tries.
    for (int n : {3, 2, 1})
        EXPECT_TRUE(frame.HasLog(
            QStringLiteral("CControllerKAZ::VerifySchedule()  could not verify schedule 1 data; %1 tries remain").arg(n)));
    EXPECT_TRUE(frame.HasLog(QStringLiteral("CControllerKAZ::VerifySchedule()  could not verify schedule 1 after 3 tries")));
    EXPECT_TRUE(frame.HasLog(QStringLiteral("CControllerKAZ::Cmd_WTC()  unable to verify schedule 1")));
}

TEST_F(KazDownloadTest, SilentReadBackIsRetriedAsNoResponse)
{
    // RTC stays silent for its next three exchanges; the hook gives only the first read-back of
    // entry 0 the short time-out, so that try is logged as no response and a later round verifies
    // the entry.
    device.Kaz().AddFault({sim::KazFault::Silence, "RTC", 3});
    device.Kaz().SetFrameHook(ShortOnlyForTheSilencedExchange(">1WTC0DM16SL68SH75", ">1RTC0"));
    auto req = Run(CMD_WTC, 1, Download());
    EXPECT_EQ(req->nResult, 1) << "the second round got the entry";
    test::PumpFor(20);
    EXPECT_TRUE(
        frame.HasLog(QStringLiteral("CControllerKAZ::VerifySchedule()  could not verify schedule 0 (no response); 3 tries remain")));
}

TEST_F(KazDownloadTest, CancelBetweenSchedulesEndsTheTableAfterTheLastVerified)
{
    auto d = Download();
    // A raw pointer is kept because the record moves into the request; it stays valid while req
    // holds pData.
    SKazScheduleDownload* pDownload = d.get();
    // The user cancels while the first entry is being read back.
    device.Kaz().SetFrameHook([pDownload](const std::string& f) {
        if (f == ">1RTC0")
            *pDownload->pCancel = true;
    });
    auto req = Run(CMD_WTC, 1, std::move(d));
    // After a cancel, the end marker goes right after the last verified entry and system update
    // comes back on, but no WCS on frame is sent.
    EXPECT_EQ(device.Kaz().Frames(), Join({{">1WSUD0", ">1WCSD0"}, entry0, {">1WTC1ZT0", ">1WSUD1"}}));
    EXPECT_THAT(Progress(), ElementsAre(1, 1));
    EXPECT_EQ(pDownload->nSent, 1);
    EXPECT_TRUE(pDownload->strError.isEmpty());
    std::lock_guard lock(device.Kaz().Mutex());
    EXPECT_FALSE(device.Kaz().Unit(1).clockScheduler) << "a cancelled download leaves the scheduler off";
}

TEST_F(KazDownloadTest, DownloadToAnotherControllerLeavesSystemUpdateAlone)
{
    // Clearing unit 3's thermostats and sending an empty list reduces the download to the
    // scheduler and end-marker steps.
    device.Kaz().Unit(3).stats.clear();
    auto d = std::make_unique<SKazScheduleDownload>();
    auto req = Run(CMD_WTC, 3, std::move(d));
    EXPECT_EQ(req->nResult, 1);
    // On a controller other than 1, no WSU frames are sent; with no items, the end marker goes in
    // slot 0.
    EXPECT_EQ(device.Kaz().Frames(), (Frames{">3WCSD0", ">3WTC0ZT0", ">3WCSD1", ">3WCSD0", ">3WCSD1"}));
}

TEST_F(KazDownloadTest, FirstStepsRefusedGiveTheirErrorText)
{
    // If system update cannot be turned off, the download stops after that one frame and stores
    // its error text.
    device.Kaz().AddFault({sim::KazFault::Garbage, "WSU", 1});
    auto req = Run(CMD_WTC, 1, Download());
    EXPECT_EQ(req->nResult, 0);
    EXPECT_EQ(dynamic_cast<SKazScheduleDownload*>(req->pData.get())->strError,
              QStringLiteral("Unable to turn off system update."));
    EXPECT_EQ(device.Kaz().Frames(), (Frames{">1WSUD0"}));

    device.Kaz().AddFault({sim::KazFault::Silence, "WCS", 3});
    // Only the WCSD0 exchange gets the short time-out, so the three silent tries end quickly and
    // the download stops with the scheduler error.
    device.Kaz().SetFrameHook(ShortOnlyForTheSilencedExchange(">1WSUD0", ">1WCSD0"));
    req = Run(CMD_WTC, 1, Download());
    EXPECT_EQ(dynamic_cast<SKazScheduleDownload*>(req->pData.get())->strError,
              QStringLiteral("Unable to turn off clock scheduler."));
    // progress.steps collects both runs, so an empty list shows that neither run reported a step.
    EXPECT_TRUE(Progress().empty());
}

} // namespace

namespace {

// The whole way on a controller thread of its own: a request posted to the
// notification window, the frames through a dialled modem, the reply posted
// back; stopping the thread hangs the modem up.
TEST(KazThreadTest, StatusReadOverAModemOnTheControllersThread)
{
    test::CommSettings settings;
    sim::ModemDevice device;
    ASSERT_TRUE(device.Start());
    // The modem's pty path is registered under port 4, the same port the connect message names.
    ASSERT_TRUE(settings::ComPortDevice.Write(4, QString::fromStdString(device.PtyPath())));
    // The modem answers: its time-outs are ceilings, not the program's own.
    settings::ModemInitTimeout.Write(test::kAnswerCeilingMs);
    settings::ModemDialTimeout.Write(test::kAnswerCeilingMs);
    test::FrameRecorder frame;
    test::ReplyRecorder replies;

    CControllerKAZ controller;
    // Unlike the fixture tests, this controller runs its own thread: set-up, connect and commands
    // arrive as posted messages, and replies come back by message.
    controller.start();
    auto setup = std::make_unique<SControllerSetup>();
    setup->dwID = 5;
    setup->hMainWnd = frame.GetSafeHwnd();
    // Set-up is posted before connect, so the connection's status and log messages have a window
    // to go to.
    ASSERT_TRUE(controller.PostThreadMessage(WMU_CONTROLLER_INIT, std::move(setup)));
    auto connect = std::make_unique<SControllerConnect>();
    connect->wKind = CONN_KIND_MODEM;
    connect->strTarget = QStringLiteral("DT5551234");
    connect->nPort = 4;
    ASSERT_TRUE(controller.PostThreadMessage(WMU_CONTROLLER_CONNECT, std::move(connect)));
    ASSERT_TRUE(test::PumpUntil([&] { return !frame.connected.empty(); }));
    // The frame window records a pending status and then two established ones while the modem is
    // dialled.
    EXPECT_THAT(frame.StatusCodes(), ElementsAre(IDS_CONN_PENDING, IDS_CONN_ESTABLISHED, IDS_CONN_ESTABLISHED));

    auto req = std::make_unique<SCommandRequest>();
    req->nCommand = int(CMD_RAS);
    req->hReturnWnd = replies.GetSafeHwnd();
    req->wAddress = 1;
    auto status = std::make_unique<SKazStatStatus>();
    status->nStat = 25;
    req->pData = std::move(status);
    // The request is posted to the controller's notification window under its command id, and the
    // reply comes back to hReturnWnd with the same id and the request attached.
    ASSERT_TRUE(plat::PostMessage(controller.GetNotifyWnd(), CMD_RAS, std::move(req)));
    ASSERT_TRUE(test::PumpUntil([&] { return !replies.replies.empty(); }));
    const auto& reply = replies.replies.front();
    EXPECT_EQ(reply.nMsg, CMD_RAS);
    ASSERT_TRUE(reply.pRequest);
    EXPECT_EQ(reply.pRequest->nResult, 1);
    // strResponse keeps the controller's raw reply; its fields fill the status record in order,
    // with thermostat 25 framed as 37.
    EXPECT_EQ(reply.pRequest->strResponse, QStringLiteral("<1RAS37:66,45,COOL,AUTO,DAY,75,80,68,62,Y1,1"));
    EXPECT_EQ(Describe(reply.pRequest->pData.get()), "stat 25 in 66 out 45 COOL AUTO DAY cool 75/80 heat 68/62 Y1 1");

    // Setting the abort event and quitting the thread must hang the modem up; the hang-up is seen
    // on the device, so messages are pumped until it counts exactly one.
    controller.GetAbortEvent().Stop();
    controller.Quit(0);
    ASSERT_TRUE(controller.Wait(test::kHangCeilingMs));
    EXPECT_TRUE(test::PumpUntil([&] { return device.GetModem().HangUps() == 1; }));
    settings::ComPortDevice.RemoveAll();
    settings::ModemInitTimeout.Remove();
    settings::ModemDialTimeout.Remove();
}

} // namespace

namespace {

// A controller behind a terminal server speaks the same frames over loopback TCP.
TEST(KazTcpTest, FramesOverRawTcp)
{
    test::CommSettings settings;
    // The same simulated KAZ device listens on a TCP port instead of a pty.
    sim::KazControllerDevice device(sim::LineDevice::Transport::Tcp);
    ASSERT_TRUE(device.Start());
    test::FrameRecorder frame;
    CControllerKAZ controller; // never started
    controller.ApplySetup(1, 1, frame.GetSafeHwnd());
    // Raw TCP takes the host and the device's port where serial takes a port number, and reports
    // success as 1.
    ASSERT_EQ(controller.CreateInterface(CONN_KIND_RAW_TCP, QStringLiteral("127.0.0.1"), device.Port()), 1);
    ASSERT_TRUE(test::PumpUntil([&] { return !frame.connected.empty(); }));

    SCommandRequest req;
    req.nCommand = int(CMD_RTS);
    req.wAddress = 1;
    req.pData = std::make_unique<SKazScale>();
    // The command runs synchronously, as the controller thread was never started; the same single
    // RTS frame and scale as over serial show that the transport does not change the frames.
    controller.ProcessCommand(req);
    EXPECT_EQ(req.nResult, 1);
    EXPECT_EQ(Describe(req.pData.get()), "scale 38103");
    EXPECT_EQ(device.Kaz().Frames(), (Frames{">1RTS"}));
}

} // namespace

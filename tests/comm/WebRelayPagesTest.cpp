/*
 * Checks the webrelay page paths and readers against a simulated relay reached over HTTP. The
 * fixture opens a session in SetUp. Get sends one GET to the simulator's local port and returns
 * the body, and LastRequestLine reads back the last request line the simulated server recorded, so
 * paths are compared byte for byte as they travelled. The simulator's SetValue, Omit and SetEvent
 * shape the pages that the readers then parse.
 */
#include "comm/WebRelayPages.h"

#include "comm/ExecuteHttpRequest.h"
#include "sim/WebRelaySim.h"

#include <gtest/gtest.h>

using namespace webrelay;

namespace {

class WebRelayPagesTest : public ::testing::Test
{
protected:
    // ASSERT here ends the case at once when the session cannot open, before any request is made.
    void SetUp() override { ASSERT_EQ(m_session.Open(QStringLiteral("Zantrel")), plat::S_OK); }

    // One GET of the path at the simulated relay; the body of its answer.
    QByteArray Get(const QString& path)
    {
        SHttpRequest r;
        r.hSession = m_session.GetHandle();
        r.strServer = QStringLiteral("127.0.0.1");
        r.nPort = m_relay.Port();
        r.strUserName = QStringLiteral("admin");
        r.strPassword = QStringLiteral("qobu");
        r.nTimeout = 2;
        r.strVerb = QStringLiteral("GET");
        r.strObjectPath = path;
        SHttpResponse response;
        // EXPECT rather than ASSERT, so a failed request is reported with its error text and the
        // body, possibly empty, is still returned.
        EXPECT_TRUE(ExecuteHttpRequest(r, response)) << response.strError.toStdString();
        return response.strBody;
    }

    std::string LastRequestLine()
    {
        const auto lines = m_relay.Server().RequestLines();
        // Empty when nothing was recorded, so the comparison fails instead of reading past an
        // empty list.
        return lines.empty() ? std::string() : lines.back();
    }

    CWinHttpSession m_session;
    sim::WebRelaySim m_relay;
};

TEST(WebRelayEventDayBit, SixEventsADayMondayFirst)
{
    // Bits for days 0 to 6 as the assertions expect them; events 42 and above repeat the same
    // pattern.
    const int expected[7] = {32, 16, 8, 4, 2, 1, 64};
    for (int day = 0; day < 7; ++day) {
        for (int slot = 0; slot < 6; ++slot) {
            EXPECT_EQ(EventDayBit(day * 6 + slot), expected[day]);
            EXPECT_EQ(EventDayBit(42 + day * 6 + slot), expected[day]);
        }
    }
    // 47 is 42 + 5, so it falls on day 0 and gives 32; 41 is 6 * 6 + 5, so it falls on day 6 and
    // gives 64.
    EXPECT_EQ(EventDayBit(47), 32);
    EXPECT_EQ(EventDayBit(41), 64);
}

TEST_F(WebRelayPagesTest, RequestLinesByteForByte)
{
    SWebRelaySetRelay on;
    on.nRelay = 2;
    on.bState = true;
    SWebRelaySetRelay off;
    off.nRelay = 1;
    SWebRelayEvent write47;
    write47.nEvent = 47;
    write47.bActive = true;
    write47.nAction = 2;
    // 6:30 in seconds, 23400, which opens the expected e47 line; that line ends with
    // EventDayBit(47), 32.
    write47.nTime = 6 * 3600 + 30 * 60;
    write47.fPulseDuration = 1.5f;
    SWebRelayEvent write41;
    write41.nEvent = 41;
    write41.nAction = 0;
    write41.nTime = 0x1'0000'0010; // only the low 32 bits travel
    // The low 32 bits of the time are 16, which opens the expected e41 line; that line ends with
    // EventDayBit(41), 64.
    write41.fPulseDuration = 0.2f;
    SWebRelayClock newYear;
    newYear.stLocal.wYear = 2025;
    newYear.stLocal.wMonth = 1;
    newYear.stLocal.wDay = 1;
    newYear.stLocal.wHour = 0;
    newYear.stLocal.wMinute = 5;
    newYear.stLocal.wSecond = 9;
    // In the expected clock line, wMonth 1 appears as dmonth=0 and the offset as utcOff=-5.
    newYear.nUtcOffset = -5;

    const struct
    {
        QString path;
        std::string line;
    } cases[] = {
        {PagePath(QStringLiteral("diagnostics.xml")), "GET /diagnostics.xml HTTP/1.1"},
        {PagePath(QStringLiteral("state.xml")), "GET /state.xml HTTP/1.1"},
        {SetRelayPath(QStringLiteral("state.xml"), on), "GET /state.xml?relay2State=1 HTTP/1.1"},
        {SetRelayPath(QStringLiteral("state.xml"), off),
         "GET /state.xml?relay1State=0 HTTP/1.1"},
        {EventPagePath(QStringLiteral("eventX.xml"), 17), "GET /event17.xml HTTP/1.1"},
        {EventSetupPath(QStringLiteral("eventSetup.srv"), write47),
         "GET /eventSetup.srv?e47=23400;1;3;0;1;3;1.5;0;Schedule;32; HTTP/1.1"},
        {EventSetupPath(QStringLiteral("eventSetup.srv"), write41),
         "GET /eventSetup.srv?e41=16;0;3;0;0;1;0.2;0;Schedule;64; HTTP/1.1"},
        {ClockSetupPath(QStringLiteral("rtcSetup.srv"), newYear),
         "GET /rtcSetup.srv?tSource=1&tsName=pool.ntp.org&ntpPrd=0&ntpPwrUp=0&utcOff=-5&uMO=0&thour=0&tmin=5"
         "&tsec=9&dlsEnbled=1&dlsSWeek=2&dlsSDay=1&dlsSMonth=3&dlsEWeek=1&dlsEDay=1&dlsEMonth=11&dyear=2025"
         "&dmonth=0&dday=1&time=0 HTTP/1.1"},
    };
    // Each path is fetched in turn and checked against the request line just recorded.
    for (const auto& c : cases) {
        Get(c.path);
        EXPECT_EQ(LastRequestLine(), c.line);
    }
    // The set-relay request changed the simulator's state, not only its log.
    EXPECT_EQ(m_relay.Value("relay2state"), "1");
    // One event setup is recorded per eventSetup request and one clock setup per rtcSetup request.
    ASSERT_EQ(m_relay.EventSetups().size(), 2u);
    ASSERT_EQ(m_relay.ClockSetups().size(), 1u);
}

TEST_F(WebRelayPagesTest, StateAndDiagnosticsPages)
{
    SWebRelayState state;
    // These expected values are what the simulator serves by default.
    ASSERT_TRUE(ReadState(Get(QStringLiteral("/state.xml")), state));
    EXPECT_FALSE(state.bInput1);
    EXPECT_TRUE(state.bInput2);
    EXPECT_TRUE(state.bRelay1);
    EXPECT_FALSE(state.bRelay2);
    EXPECT_FLOAT_EQ(state.fHighTime1, 12.5f);
    EXPECT_EQ(state.nCount1, 42);
    EXPECT_EQ(state.nCount2, 7);
    EXPECT_FLOAT_EQ(state.fExtVar[1], -2.25f);
    EXPECT_FLOAT_EQ(state.fExtVar[4], 300.0f);
    EXPECT_EQ(state.strSerialNumber, QStringLiteral("02:00:5E:01:02:03"));
    EXPECT_EQ(state.nTime, 1700000000);

    SWebRelayDiagnostics diagnostics;
    ASSERT_TRUE(ReadDiagnostics(Get(QStringLiteral("/diagnostics.xml")), diagnostics));
    EXPECT_FLOAT_EQ(diagnostics.fInternalTemp, 28.3f);
    EXPECT_FLOAT_EQ(diagnostics.fInputVoltage, 24.1f);
    EXPECT_FLOAT_EQ(diagnostics.fFiveVolt, 5.02f);
    EXPECT_FALSE(diagnostics.bMemoryPowerUp);
    EXPECT_TRUE(diagnostics.bDevicePowerUp);
    EXPECT_EQ(diagnostics.nPowerLossCounter, 3);
    EXPECT_TRUE(HasStateRoot(Get(QStringLiteral("/state.xml"))));
}

TEST_F(WebRelayPagesTest, MissingElementsLeaveTheirFields)
{
    // A flag is set by any text but "0".
    m_relay.SetValue("input1state", "2");
    // An empty text is not "0" either, so relay 2 reads as set.
    m_relay.SetValue("relay2state", "");
    // Omitted elements leave the preset serial number, count 2 and extvar 3 alone, while the unset
    // high time and time stay at their defaults of 0.
    for (const char* name : {"serialNumber", "count2", "hightime1", "extvar3", "time"})
        m_relay.Omit(name);
    SWebRelayState state;
    state.strSerialNumber = QStringLiteral("kept");
    state.nCount2 = -9;
    state.fExtVar[3] = 4.5f;
    ASSERT_TRUE(ReadState(Get(QStringLiteral("/state.xml")), state));
    EXPECT_TRUE(state.bInput1);
    EXPECT_TRUE(state.bRelay2);
    EXPECT_EQ(state.strSerialNumber, QStringLiteral("kept"));
    EXPECT_EQ(state.nCount2, -9);
    EXPECT_FLOAT_EQ(state.fHighTime1, 0.0f);
    EXPECT_FLOAT_EQ(state.fExtVar[3], 4.5f);
    EXPECT_EQ(state.nTime, 0);
    // Elements still present are read as usual.
    EXPECT_EQ(state.nCount1, 42);

    // Omitted diagnostics fall to the defaults of a fresh struct, while those present, such as the
    // five-volt reading, are still taken.
    m_relay.Omit("vin");
    m_relay.Omit("devicePowerUpFlag");
    SWebRelayDiagnostics diagnostics;
    ASSERT_TRUE(ReadDiagnostics(Get(QStringLiteral("/diagnostics.xml")), diagnostics));
    EXPECT_FLOAT_EQ(diagnostics.fInputVoltage, 0.0f);
    EXPECT_FALSE(diagnostics.bDevicePowerUp);
    EXPECT_FLOAT_EQ(diagnostics.fFiveVolt, 5.02f);
}

TEST_F(WebRelayPagesTest, EventPages)
{
    sim::WebRelaySim::Event pulse;
    pulse.active = "yes";
    // The asserts below read this text as month 3, day 4, in local time.
    pulse.nextEvent = "03/04/2025 14:30:00";
    pulse.action = "pulse relay";
    pulse.pulseDuration = "2.5";
    m_relay.SetEvent(3, pulse);
    SWebRelayEvent event;
    event.nEvent = 3;
    ASSERT_TRUE(ReadEvent(Get(EventPagePath(QStringLiteral("eventX.xml"), 3)), event));
    EXPECT_TRUE(event.bActive);
    EXPECT_EQ(event.nAction, 2);
    EXPECT_FLOAT_EQ(event.fPulseDuration, 2.5f);
    plat::SYSTEMTIME st;
    ASSERT_TRUE(plat::LocalTimeFromSeconds(event.nTime, st));
    EXPECT_EQ(st.wYear, 2025);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 4);
    EXPECT_EQ(st.wHour, 14);
    EXPECT_EQ(st.wMinute, 30);

    // "Yes" is not "yes"; an unknown action is "turn relay off"; an unreadable time is 0.
    sim::WebRelaySim::Event odd;
    odd.active = "Yes";
    odd.action = "toggle";
    odd.nextEvent = "soon";
    m_relay.SetEvent(50, odd);
    event = SWebRelayEvent();
    event.nEvent = 50;
    // Preset values show that the reader overwrites them rather than keeping them.
    event.bActive = true;
    event.nTime = 99;
    ASSERT_TRUE(ReadEvent(Get(EventPagePath(QStringLiteral("eventX.xml"), 50)), event));
    EXPECT_FALSE(event.bActive);
    EXPECT_EQ(event.nAction, 1);
    EXPECT_EQ(event.nTime, 0);

    // Missing action and pulse duration: turn relay off, 0.2 seconds.
    m_relay.Omit("action");
    // Omissions made on the simulator hold for every later page it serves.
    m_relay.Omit("pulseDuration");
    m_relay.Omit("nextEvent");
    event = SWebRelayEvent();
    event.nEvent = 3;
    event.nAction = 2;
    event.nTime = 5;
    ASSERT_TRUE(ReadEvent(Get(EventPagePath(QStringLiteral("eventX.xml"), 3)), event));
    EXPECT_EQ(event.nAction, 1);
    EXPECT_FLOAT_EQ(event.fPulseDuration, 0.2f);
    EXPECT_EQ(event.nTime, 0);

    // The root names the event: another event's page does not count.
    event.nEvent = 4;
    // Event 3's page is refused when the record asks for event 4.
    EXPECT_FALSE(ReadEvent(Get(EventPagePath(QStringLiteral("eventX.xml"), 3)), event));
}

TEST(WebRelayPages, PagesWithoutTheirRootDoNotCount)
{
    SWebRelayState state;
    SWebRelayDiagnostics diagnostics;
    SWebRelayEvent event;
    // Empty, an HTML error page, XML with another root, and text that is not XML; none may be
    // taken as a page.
    for (const QByteArray& body : {QByteArray(), QByteArray("<html><body>Unauthorized</body></html>"),
                                   QByteArray("<?xml version='1.0'?><state><relay1state>1</relay1state></state>"),
                                   QByteArray("not xml at all <<<")}) {
        EXPECT_FALSE(ReadState(body, state));
        EXPECT_FALSE(ReadDiagnostics(body, diagnostics));
        EXPECT_FALSE(HasStateRoot(body));
        EXPECT_FALSE(ReadEvent(body, event));
    }
    // A refused body leaves the record untouched.
    EXPECT_FALSE(state.bRelay1);
}

TEST(WebRelayPages, DeeplyNestedReplyIsRefusedWithoutParsing)
{
    // A reply within the body cap but nested this deep would overflow the
    // parser's stack.
    QByteArray body = "<datavalues><relay1state>1</relay1state>";
    body += QByteArray("<a>").repeated(400000);
    // End tags ahead of the page once hid the depth from the check.
    body.prepend(QByteArray("</a>").repeated(400000));
    SWebRelayState state;
    EXPECT_FALSE(ReadState(body, state));
    EXPECT_FALSE(HasStateRoot(body));
    // Nothing from the page is taken, not even the relay 1 state ahead of the nesting.
    EXPECT_FALSE(state.bRelay1);
}

} // namespace

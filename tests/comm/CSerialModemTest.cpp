// The modem transport against the stand-in modem on a pseudo-terminal:
// initialisation, the dial outcomes, hang-up, and the port freed after every
// failure so that a reconnect can open it again.
#include "comm/CSerialModem.h"

#include "comm/CLineController.h"
#include "comm/CommTestSupport.h"
#include "comm/ControllerMessages.h"
#include "common/FrameRecorder.h"
#include "common/Pump.h"
#include "platform/CJovSettings.h"
#include "res/StringIds.h"
#include "sim/KazDevices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using Outcome = sim::Modem::Outcome;

// Must match the COM number mapped to the pseudo-terminal in SetUp.
constexpr int kCom = 5;

class ModemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(device.Start());
        ASSERT_TRUE(settings::ComPortDevice.Write(5, QString::fromStdString(device.PtyPath())));
        // Ceilings for a modem that answers; a case that waits out its
        // silence sets a short one.
        settings::ModemInitTimeout.Write(test::kAnswerCeilingMs);
        // The ceiling for the dial timeout. The silent row of DialOutcomes lowers it for itself.
        settings::ModemDialTimeout.Write(test::kAnswerCeilingMs);
        // The owner's identifier is 9, and its notifications go to the recorder's window.
        owner.ApplySetup(9, 1, frame.GetSafeHwnd());
    }
    // The COM mapping and both timeouts are removed, so the next test starts from the defaults.
    void TearDown() override
    {
        settings::ComPortDevice.RemoveAll();
        settings::ModemInitTimeout.Remove();
        settings::ModemDialTimeout.Remove();
    }

    // Pumps 20 ms so posted log messages arrive, then returns their texts in the order they were
    // recorded.
    QStringList Logs()
    {
        test::PumpFor(20);
        QStringList list;
        for (const auto& l : frame.logs)
            list << l.strText;
        return list;
    }

    test::CommSettings settings;
    sim::ModemDevice device;
    test::FrameRecorder frame;
    CLineController owner; // never started
};

TEST_F(ModemTest, DialOutcomes)
{
    // One dial outcome: the result ConnectTarget must return, a text the logs must contain, and
    // the statuses in order. A connect posts established twice.
    struct Row
    {
        const char* what;
        Outcome outcome;
        int nResult;
        const char* dialLog;
        std::vector<int> statuses;
    } rows[] = {
        {"CONNECT", Outcome::Connect, 1, "dial response received from modem was \"CONNECT 9600\"",
         {IDS_CONN_PENDING, IDS_CONN_ESTABLISHED, IDS_CONN_ESTABLISHED}},
        {"BUSY", Outcome::Busy, 0, "dial response received from modem was \"BUSY\"",
         {IDS_CONN_PENDING, IDS_CONN_DISCONNECTED}},
        {"NO CARRIER", Outcome::NoCarrier, 0, "dial response received from modem was \"NO CARRIER\"",
         {IDS_CONN_PENDING, IDS_CONN_DISCONNECTED}},
        {"NO DIAL TONE", Outcome::NoDialTone, 0, "dial response received from modem was \"NO DIAL TONE\"",
         {IDS_CONN_PENDING, IDS_CONN_DISCONNECTED}},
        {"silence", Outcome::Silence, 0, "CSerialModem::ConnectTarget()  no response from modem on dialing",
         {IDS_CONN_PENDING, IDS_CONN_DISCONNECTED}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        device.GetModem().SetOutcome(r.outcome, 20);
        // A silent modem would hold the dial until the timeout, so that row uses 400 ms instead of
        // the ceiling.
        settings::ModemDialTimeout.Write(r.outcome == Outcome::Silence ? 400 : test::kAnswerCeilingMs);
        frame.Clear();
        device.ClearJournal();
        // Each row uses a fresh modem object, which is destroyed at the end of its iteration.
        CSerialModem modem(&owner);
        EXPECT_EQ(modem.ConnectTarget(QStringLiteral("DT5551234"), kCom), r.nResult);
        EXPECT_EQ(modem.IsConnected(), r.nResult == 1);
        // After a failed dial, the port is already closed when ConnectTarget returns.
        EXPECT_EQ(modem.IsOpen(), r.nResult == 1) << "a failed dial closes the port";
        if (r.nResult == 1) {
            // The connected notification follows the settling wait, so only a connected row waits
            // for it.
            ASSERT_TRUE(test::PumpUntil([&] { return !frame.connected.empty(); }));
        }
        const QStringList logs = Logs();
        ASSERT_FALSE(logs.isEmpty());
        EXPECT_TRUE(logs.join(u'\n').contains(QString::fromLatin1(r.dialLog))) << logs.join(u'\n').toStdString();
        EXPECT_EQ(frame.StatusCodes(), r.statuses);
        // A dial the modem does not answer is logged in its own time.
        ASSERT_TRUE(device.WaitForLines(2));
        // The dial line is "AT" followed by the dial string passed to ConnectTarget.
        EXPECT_EQ(device.Lines(), (std::vector<std::string>{"AT&FH0Q0V1E0X4&C1&D2", "ATDT5551234"}));
        if (r.nResult == 1) {
            // Only a connected row hangs up here, because failed rows closed the port themselves.
            // The outcome is then set back to Connect.
            modem.CloseTarget();
            test::PumpFor(20);
            device.GetModem().SetOutcome(Outcome::Connect);
        }
    }
}

TEST_F(ModemTest, EchoBeforeOkIsLoggedAndTheWaitGoesOn)
{
    CSerialModem modem(&owner);
    ASSERT_EQ(modem.ConnectTarget(QStringLiteral("DT1"), kCom), 1);
    const QStringList logs = Logs();
    // The echoed init command and the OK are both logged. The echo does not end the wait for OK.
    EXPECT_EQ(logs.filter(QStringLiteral("initialization response from modem was")),
              (QStringList{"CSerialModem::ConnectTarget()  initialization response from modem was "
                           "\"AT&FH0Q0V1E0X4&C1&D2\"",
                           "CSerialModem::ConnectTarget()  initialization response from modem was \"OK\""}));
    EXPECT_TRUE(logs.contains(QStringLiteral("CSerialModem::ConnectTarget()  opened COM5")));
    EXPECT_TRUE(logs.first().contains(
        QStringLiteral("trying to connect to COMM 5 with dialstring \"DT1\"")));
    EXPECT_FALSE(modem.GetCapture()) << "capture ends with the connect";
    // The modem records the digits that follow "ATD" and the dial type letter's D, which here is
    // "T1".
    EXPECT_THAT(device.GetModem().DialStrings(), ElementsAre("T1"));
}

TEST_F(ModemTest, SilentModemFailsTheInitialisationAndAReconnectOpensThePortAgain)
{
    device.GetModem().SetDead(true);
    // A short init timeout, so the wait for a dead modem ends quickly.
    settings::ModemInitTimeout.Write(300);
    CSerialModem modem(&owner);
    EXPECT_EQ(modem.ConnectTarget(QStringLiteral("DT1"), kCom), 0);
    EXPECT_TRUE(Logs().contains(QStringLiteral("CSerialModem::ConnectTarget()  no response from modem on initialization")));
    EXPECT_FALSE(modem.IsOpen());

    device.GetModem().SetDead(false);
    settings::ModemInitTimeout.Write(test::kAnswerCeilingMs);
    // Reconnect reuses the dial string and port from the failed attempt. Its success shows the
    // port was released after the failure.
    EXPECT_EQ(modem.Reconnect(), 1);
    // The device saw the init line twice but the dial only once, because the silent attempt never
    // dialled.
    EXPECT_TRUE(modem.IsConnected());
    // The answered dial came after anything the first try sent.
    EXPECT_EQ(device.Lines(), (std::vector<std::string>{"AT&FH0Q0V1E0X4&C1&D2", "AT&FH0Q0V1E0X4&C1&D2", "ATDT1"}))
        << "no dial after a silent init";
}

TEST_F(ModemTest, HangUpEscapesToCommandModeAndHangsUp)
{
    {
        CSerialModem modem(&owner);
        ASSERT_EQ(modem.ConnectTarget(QStringLiteral("DT1"), kCom), 1);
        // The modem must be in data mode, so the hang-up has to escape to command mode first.
        ASSERT_TRUE(device.GetModem().InDataMode());
        test::PumpFor(20);
        frame.Clear();
        device.ClearJournal();
        EXPECT_EQ(modem.CloseTarget(), 1);
        EXPECT_FALSE(modem.IsOpen());
        EXPECT_FALSE(modem.IsConnected());
        ASSERT_TRUE(device.WaitForLines(2));
        EXPECT_EQ(device.Lines(), (std::vector<std::string>{"+++", "ATH0"}));
        // The raw bytes show that "+++" is sent without a line ending, while "ATH0" ends with CR.
        EXPECT_EQ(device.ReceivedBytes(), "+++ATH0\r");
        test::PumpFor(20);
        EXPECT_THAT(frame.StatusCodes(), ElementsAre(IDS_CONN_DISCONNECTED));
        // Only "ATH0" is traced as sent. The escape sequence is not.
        EXPECT_EQ(frame.TraceTexts(TRACE_TX), (QStringList{"ATH0"}));
    }
    EXPECT_EQ(device.GetModem().HangUps(), 1);
    EXPECT_FALSE(device.GetModem().IsConnected());

    // A connected modem that is destroyed hangs up too, also while the
    // program is going offline.
    {
        CSerialModem modem(&owner);
        ASSERT_EQ(modem.ConnectTarget(QStringLiteral("DT1"), kCom), 1);
        device.ClearJournal();
        // The offline flag is set just before the destructor runs, and the hang-up is still sent.
        g_bWorkOffline = true;
    }
    // The wait for journaled lines runs after the modem has been destroyed.
    ASSERT_TRUE(device.WaitForLines(2));
    EXPECT_EQ(device.Lines(), (std::vector<std::string>{"+++", "ATH0"}));
    // The device journals a line before its modem acts on it.
    EXPECT_TRUE(test::PumpUntil([&] { return device.GetModem().HangUps() == 2; }));
}

TEST_F(ModemTest, ConnectedModemCarriesTheControllersLines)
{
    CSerialModem modem(&owner);
    ASSERT_EQ(modem.ConnectTarget(QStringLiteral("DT1"), kCom), 1);
    // Capture is switched on again, because connecting ends it.
    modem.SetCapture(true);
    ASSERT_EQ(modem.WriteLine(QStringLiteral(">1REV")), 1);
    QString strReply;
    // ReadLine returns 1 with the reply line, without its line ending, within kHangCeilingMs.
    ASSERT_EQ(modem.ReadLine(strReply, test::kHangCeilingMs), 1);
    EXPECT_EQ(strReply, QStringLiteral("<1REV:KAZ 4.02"));
}

} // namespace

namespace {

// The controller wizard's modem test: a modem line without an owner, opened,
// written and read directly.
TEST_F(ModemTest, LineWithoutAnOwnerOpensWritesReadsAndCloses)
{
    // With a null owner, nothing is posted or logged to a window.
    CSerialModem modem(nullptr);
    // Open, Setup and SetupHandshaking each return 0 on success.
    ASSERT_EQ(modem.Open(QStringLiteral("COM5")), 0);
    ASSERT_EQ(modem.Setup(9600, 8, plat::SerialPort::EParNone, plat::SerialPort::EStop1), 0);
    ASSERT_EQ(modem.SetupHandshaking(plat::SerialPort::EHandshakeHardware), 0);
    modem.SetCapture(true);
    const QByteArray at = "ATZ\r";
    // WriteBytes returns the number of bytes written, here all four.
    EXPECT_EQ(modem.WriteBytes(reinterpret_cast<const uint8_t*>(at.constData()), int(at.size())), 4);
    QString strLine;
    // The first line read is the modem's echo of the command, and the second is its OK.
    ASSERT_EQ(modem.ReadLine(strLine, test::kHangCeilingMs), 1);
    EXPECT_EQ(strLine, QStringLiteral("ATZ")) << "the modem echoes";
    ASSERT_EQ(modem.ReadLine(strLine, test::kHangCeilingMs), 1);
    EXPECT_EQ(strLine, QStringLiteral("OK"));
    // Close releases the port without dialling or hanging up first.
    modem.Close();
    EXPECT_FALSE(modem.IsOpen());
    EXPECT_FALSE(modem.IsConnected());
}

} // namespace

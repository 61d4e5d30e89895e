// The command exchange of the line controller against the simulated line
// device over loopback TCP. The test thread plays the controller thread.
#include <QElapsedTimer>
#include <chrono>
#include <thread>
#include <gtest/gtest.h>

#include "comm/CommTestSupport.h"
#include "comm/CLineInterface.h"
#include "comm/ControllerMessages.h"
#include "common/FrameRecorder.h"
#include "common/Pump.h"
#include "sim/LineDevice.h"

namespace {

using Clock = std::chrono::steady_clock;
using test::FrameRecorder;

// ResponseDelay: the ceiling where the device answers, however slowly a busy
// machine lets it; a short one where it never does, which is waited out.
constexpr int kSilentDelay = 300;
constexpr int kInterval = 60; // RetryInterval

// Runs the line controller's exchange against a simulated device on loopback TCP. Each test starts
// the device and connects to it, then waits until the frame records the connection, then clears
// the frame, so every case sees only its own logs and traces.
class LineExchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(device.Start());
        controller.ApplySetup(9, 1, frame.GetSafeHwnd());
        // Expects the value 1 back from CreateInterface for this raw TCP connection to the
        // device's port.
        ASSERT_EQ(controller.CreateInterface(CONN_KIND_RAW_TCP, QStringLiteral("127.0.0.1"), device.Port()), 1);
        ASSERT_TRUE(test::PumpUntil([&] { return !frame.connected.empty(); }));
        frame.Clear();
    }

    // Holds what Run measured: the result and reply of the call, how many lines the device got,
    // how many gaps were long enough to count as unanswered attempts, and the attempts-remaining
    // numbers parsed from the logs.
    struct Outcome
    {
        int nResult;
        QString strReply;
        int nSends;
        int nPauses;
        std::vector<int> remaining; // attempts remaining, as logged
        std::vector<std::string> lines;
    };

    // Clears the device journal and the frame, then calls CommandResponse and notes when it
    // returns. It then pumps briefly and reads the journal through the marker line, so every send
    // of the exchange is in it. From that it counts sends and pauses and collects the logged
    // remaining counts.
    Outcome Run(const QString& strCommand, int nFlags, int nAttempts)
    {
        device.ClearJournal();
        frame.Clear();
        Outcome o{};
        const auto start = Clock::now();
        o.nResult = controller.CommandResponse(strCommand, o.strReply, nFlags, -1, nAttempts);
        const auto end = Clock::now();
        test::PumpFor(30);
        const auto journal = MarkedJournal();
        o.nSends = int(journal.size());
        // A pause follows an attempt that got no reply: its gap holds the
        // reply time-out and the retry interval.
        const auto silent = std::chrono::milliseconds(g_nResponseDelay + kInterval - 20);
        // A gap counts as a pause if it is at least the response delay plus the retry interval
        // less 20 ms of slack. With kSilentDelay that is 300 + 60 - 20 = 340 ms.
        for (size_t i = 0; i < journal.size(); ++i) {
            o.lines.push_back(journal[i].line);
            // The last send is measured against the moment CommandResponse returned, so a final
            // unanswered attempt counts as a pause too. That is why the silent device shows 3
            // sends and 3 pauses.
            const auto next = i + 1 < journal.size() ? journal[i + 1].when : end;
            if (next - journal[i].when >= silent)
                ++o.nPauses;
        }
        (void)start;
        // Takes the first word after the last "; " of each log ending in "attempts remain". For
        // "...; 1 attempts remain" that gives 1.
        for (const auto& l : frame.logs) {
            const qsizetype at = l.strText.lastIndexOf(QStringLiteral("; "));
            if (l.strText.endsWith(QStringLiteral("attempts remain")) && at > 0)
                o.remaining.push_back(l.strText.mid(at + 2).section(QLatin1Char(' '), 0, 0).toInt());
        }
        return o;
    }

    // What the device logged of all sent so far. A line sent now reaches it
    // after all of that, and once its answer is here, the device is done with
    // it too, before a case changes the script.
    std::vector<sim::JournalEntry> MarkedJournal()
    {
        // Makes the device answer the marker line, so its answer shows when the device has handled
        // everything sent before it.
        device.SetReply("MARK", sim::Reply::Line("MARKED"));
        // Counts the received-trace texts equal to MARKED. The count is taken before and after, so
        // an answer from an earlier marker cannot satisfy the wait.
        const auto answers = [&] { return frame.TraceTexts(TRACE_RXU).count(QStringLiteral("MARKED")); };
        const qsizetype nBefore = answers();
        // Writes through the interface directly, not through CommandResponse, so the marker gets
        // no retries and is not part of any case's exchange.
        if (controller.GetInterface()->WriteLine(QStringLiteral("MARK")) != CMD_RESULT_DONE) {
            ADD_FAILURE() << "the marker line was not sent";
            return {};
        }
        if (!test::PumpUntil([&] { return answers() > nBefore; })) {
            ADD_FAILURE() << "the device never answered the marker line";
            return {};
        }
        std::vector<sim::JournalEntry> journal = device.Journal();
        device.ClearJournal();
        // The marker must be the device's last logged line. Otherwise the journal is returned
        // unchanged, marker and all, with a failure recorded.
        if (journal.empty() || journal.back().line != "MARK") {
            ADD_FAILURE() << "the marker line is not the last the device logged";
            return journal;
        }
        // Drops the marker so callers see only the lines the exchange sent.
        journal.pop_back();
        return journal;
    }
    std::vector<std::string> MarkedLines()
    {
        std::vector<std::string> lines;
        for (const auto& entry : MarkedJournal())
            lines.push_back(entry.line);
        return lines;
    }

    // Sets the default response delay and the retry interval. The table overrides g_nRetryCount
    // and g_nResponseDelay per case, and the six sends of the download case match the last value
    // here.
    test::CommSettings settings{test::kAnswerCeilingMs, kInterval, 3, 6};
    sim::LineDevice device;
    FrameRecorder frame;
    CLineController controller; // never started
};

// One row of the exchange table: how the device is scripted, the retry setting, the flags and
// attempt count passed in, and what Run must measure.
struct ExchangeCase
{
    const char* name;
    std::function<void(sim::LineDevice&)> script;
    int nRetryCount; // the setting
    int nFlags;
    int nAttempts;   // the argument
    int nSends;
    int nPauses;
    int nResult;
    QString strReply;
    std::vector<int> remaining;
    int nDelay = test::kAnswerCeilingMs; // ResponseDelay
};

TEST_F(LineExchange, RetriesAndResultsAsATable)
{
    using sim::Reply;
    // Builds a script that answers ERROR a given number of times and then answers OK. With 60
    // errors the exchange makes 61 sends and ends with result 1.
    auto errorsThenOk = [](int nErrors) {
        return [nErrors](sim::LineDevice& d) {
            for (int i = 0; i < nErrors; ++i)
                d.QueueReply(Reply::Line("ERROR"));
            d.SetDefaultReply(Reply::Line("RAS1 OK"));
        };
    };
    // For example, "silent device" makes 3 sends, each followed by a pause, and returns 0 with
    // remaining 2, 1, 0. "attempts 0" starts counting at 4094, so 4095 attempts are allowed.
    const ExchangeCase cases[] = {
        {"silent device", [](sim::LineDevice&) {}, 3, 0, -1, 3, 3, 0, "", {2, 1, 0}, kSilentDelay},
        {"error word every time", [](sim::LineDevice& d) { d.SetDefaultReply(Reply::Line("BAD COMMAND")); }, 3, 0, -1,
         3, 0, 0, "BAD COMMAND", {2, 1, 0}},
        {"error word inside the line",
         [](sim::LineDevice& d) { d.SetDefaultReply(Reply::Line("<1RAS1:DEVICE NOT FOUND")); }, 3, 0, -1, 3, 0, 0,
         "<1RAS1:DEVICE NOT FOUND", {2, 1, 0}},
        {"error then OK",
         [](sim::LineDevice& d) {
             // A reply holding an error word is retried like a silent one but without a pause.
             // Here one failure is logged with 2 remaining, and the second send gets the OK.
             d.QueueReply(Reply::Line("READ ERROR"));
             d.SetDefaultReply(Reply::Line("RAS1 OK"));
         },
         3, 0, -1, 2, 0, 1, "RAS1 OK", {2}},
        {"error words in lower case are a reply",
         [](sim::LineDevice& d) { d.SetDefaultReply(Reply::Line("bad command")); }, 3, 0, -1, 1, 0, 1, "bad command",
         {}},
        {"silent then a reply",
         [](sim::LineDevice& d) {
             // One unanswered attempt, so there is exactly one pause before the OK reply.
             d.QueueReply(Reply::Silence());
             d.SetDefaultReply(Reply::Line("RAS1 OK"));
         },
         3, 0, -1, 2, 1, 1, "RAS1 OK", {2}},
        {"reply split across writes", [](sim::LineDevice& d) { d.SetDefaultReply(Reply::Split({"RAS1 7", "2,70"}, 30)); },
         3, 0, -1, 1, 0, 1, "RAS1 72,70", {}},
        {"attempts 0 means 4095 (the device gives in after 60)", errorsThenOk(60), 3, 0, 0, 61, 0, 1, "RAS1 OK", {4094, 4093, 4092}},
        {"RetryCount 0 means 4095 (the device gives in after 40)", errorsThenOk(40), 0, 0, -1, 41, 0, 1, "RAS1 OK", {4094, 4093}},
        {"download count", [](sim::LineDevice& d) { d.SetDefaultReply(Reply::Line("ERROR")); }, 3,
         CLineController::FLAG_DOWNLOAD, -1, 6, 0, 0, "ERROR", {5, 4, 3, 2, 1, 0}},
        {"download flag with attempts given", [](sim::LineDevice& d) { d.SetDefaultReply(Reply::Line("ERROR")); }, 3,
         CLineController::FLAG_DOWNLOAD, 2, 2, 0, 0, "ERROR", {1, 0}},
        {"other flags change nothing", [](sim::LineDevice& d) { d.SetDefaultReply(Reply::Line("ERROR")); }, 3, 3, -1,
         3, 0, 0, "ERROR", {2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the script so queued or default replies from the previous row cannot answer this
        // one.
        device.ClearScript();
        c.script(device);
        g_nRetryCount = c.nRetryCount;
        g_nResponseDelay = c.nDelay;
        const Outcome o = Run(QStringLiteral("RAS1"), c.nFlags, c.nAttempts);
        EXPECT_EQ(o.nSends, c.nSends);
        EXPECT_EQ(o.nPauses, c.nPauses);
        EXPECT_EQ(o.nResult, c.nResult);
        EXPECT_EQ(o.strReply, c.strReply);
        // Every failed attempt is logged; the first ones are compared.
        EXPECT_EQ(int(o.remaining.size()), c.nSends - (c.nResult == 1 ? 1 : 0));
        // Compares only as many leading values as the row lists. The 4095 cases log 60 or 40
        // numbers, but only the first few are given.
        EXPECT_EQ(std::vector<int>(o.remaining.begin(), o.remaining.begin() + std::min(o.remaining.size(), c.remaining.size())),
                  c.remaining);
        // Every retry resends the same command, with no other line in between.
        for (const auto& line : o.lines)
            EXPECT_EQ(line, "RAS1");
    }
}

TEST_F(LineExchange, LogsTheFailedAttemptsWithSecretsMasked)
{
    // The device echoes the secret back. With 2 attempts, the first failure logs "1 attempts
    // remain" and the second logs 0.
    device.SetDefaultReply(sim::Reply::Line("WML1Dadmin,pw ERROR"));
    QString strReply;
    EXPECT_EQ(controller.CommandResponse(QStringLiteral("WML1Dadmin,pw"), strReply, 0, -1, 2), 0);
    device.SetDefaultReply(sim::Reply::Silence());
    // Passes kSilentDelay and a single attempt, so the silent device yields the "no string found"
    // log with 0 attempts remaining.
    EXPECT_EQ(controller.CommandResponse(QStringLiteral("WMES1Duser,pw,host,25,ON"), strReply, 0, kSilentDelay, 1), 0);
    test::PumpFor(30);
    EXPECT_EQ(frame.CountLogs(QStringLiteral(
                  "CLineController::CommandResponse()  comm error:  \"WML1Dadmin,********\" returns "
                  "\"WML1Dadmin,********\"; 1 attempts remain")),
              1);
    EXPECT_EQ(frame.CountLogs(QStringLiteral("CLineController::CommandResponse()  no string found for command "
                                             "\"WMES1Duser,********\"; 0 attempts remain")),
              1);
    // No log may contain "pw" anywhere. Traces are checked for ",pw", since "WMES1Duser" itself
    // holds no such text.
    for (const auto& l : frame.logs)
        EXPECT_FALSE(l.strText.contains(QStringLiteral("pw"))) << l.strText.toStdString();
    for (const auto& t : frame.traces)
        EXPECT_FALSE(t.strText.contains(QStringLiteral(",pw"))) << t.strText.toStdString();
    // The device still received the whole line.
    EXPECT_EQ(device.Lines().front(), "WML1Dadmin,pw");
    // The transmit and receive traces show the masked form even though the device got the full
    // line.
    EXPECT_EQ(frame.TraceTexts(TRACE_TX).front(), QStringLiteral("WML1Dadmin,********"));
    EXPECT_EQ(frame.TraceTexts(TRACE_RX).front(), QStringLiteral("WML1Dadmin,********"));
}

TEST_F(LineExchange, AnUnsolicitedLineIsNotTheNextReply)
{
    // The device sends a line unprompted. The test waits until it is traced as received, so it has
    // been read before the command starts.
    device.SendLine("ALARM 3");
    ASSERT_TRUE(test::PumpUntil([&] { return frame.TraceTexts(TRACE_RXU).contains(QStringLiteral("ALARM 3")); }));
    device.SetReply("RTS1", sim::Reply::Line("RTS1 CELSIUS"));
    QString strReply;
    EXPECT_EQ(controller.CommandResponse(QStringLiteral("RTS1"), strReply), 1);
    EXPECT_EQ(strReply, QStringLiteral("RTS1 CELSIUS"));
    // Capture is off again after the exchange.
    EXPECT_FALSE(controller.GetInterface()->GetCapture());
    // The exchange leaves no captured lines behind.
    EXPECT_EQ(controller.GetInterface()->GetLineCount(), 0);
}

// What is already waiting on the connection when a command starts (the late
// answer to a command that timed out, or noise) is not that command's reply.
// The test thread plays a controller thread that is busy between the two
// commands, so nothing reads the connection meanwhile.
TEST_F(LineExchange, ALateReplyWaitingOnTheConnectionIsNotTheNextReply)
{
    using sim::Reply;
    // Each case leaves late data from RDS1 on the connection in a different shape before RTS1 is
    // sent.
    struct Case
    {
        const char* name;
        std::function<void(sim::LineDevice&)> script;
        size_t nReadIdle; // pieces the thread reads while it idles after the first command
        size_t nPieces;   // pieces the device writes in all
    } cases[] = {
        {"late reply, all of it waiting", [](sim::LineDevice& d) { d.SetReply("RDS1", Reply::Line("RDS1: VALID", 250)); },
         0, 1},
        {"late reply, its end waiting",
         [](sim::LineDevice& d) {
             // The first piece comes 200 ms after the command, well past the 50 ms wait, and the
             // rest follows 300 ms later. The idle thread reads only the first piece.
             Reply r = Reply::Split({"RDS1: VA", "LID"}, 300);
             r.delayMs = 200;
             d.SetReply("RDS1", r);
         },
         1, 2},
        {"text without a line end", [](sim::LineDevice& d) { d.SetReply("RDS1", Reply::Raw("NOISE", 200)); }, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device.ClearScript();
        c.script(device);
        device.SetReply("RTS1", Reply::Line("RTS1: CELSIUS"));
        QString strReply;
        const size_t nWritten = device.WrittenCount();
        // A 50 ms wait and one attempt make RDS1 fail before the device answers.
        EXPECT_EQ(controller.CommandResponse(QStringLiteral("RDS1"), strReply, 0, 50, 1), 0);
        if (c.nReadIdle) {
            // Waits for the pieces meant to arrive while idle, then pumps so they are read before
            // the rest comes.
            ASSERT_TRUE(device.WaitForWritten(nWritten + c.nReadIdle));
            test::PumpFor(50); // the idle thread reads what came
        }
        // Waits until every piece is written, so the remaining late data is on the connection when
        // RTS1 starts.
        ASSERT_TRUE(device.WaitForWritten(nWritten + c.nPieces));
        // RTS1 must get its own reply in one attempt, so the waiting data has to be dropped rather
        // than taken as the answer.
        EXPECT_EQ(controller.CommandResponse(QStringLiteral("RTS1"), strReply, 0, -1, 1), 1);
        EXPECT_EQ(strReply, QStringLiteral("RTS1: CELSIUS"));
        test::PumpFor(20);
    }
    // What was dropped is still shown as received.
    EXPECT_TRUE(frame.TraceTexts(TRACE_RXU).contains(QStringLiteral("RDS1: VALID")));
}

TEST_F(LineExchange, AFrameHoldingALineBreakIsNeverSent)
{
    QString strReply;
    // The carriage return inside the frame makes the whole call return 0 with nothing sent.
    EXPECT_EQ(controller.CommandResponse(QStringLiteral("WMTN1DLobby\rWMRN1DREBOOT"), strReply), 0);
    test::PumpFor(100);
    EXPECT_EQ(MarkedLines(), std::vector<std::string>{});
    EXPECT_EQ(frame.CountLogs(QStringLiteral("refused to send")), 1);
}

TEST_F(LineExchange, ARefusedLineHidesEveryPieceAfterASecret)
{
    // The tail of a password after a break must not reach the log.
    QString strReply;
    EXPECT_EQ(controller.CommandResponse(QStringLiteral("WML1Dadmin,pa\rss\nword"), strReply), 0);
    test::PumpFor(100);
    EXPECT_EQ(MarkedLines(), std::vector<std::string>{});
    // Each piece after the secret's comma is masked, including the pieces after the escaped \r and
    // \n, so no fragment of the password appears.
    EXPECT_EQ(frame.CountLogs(QStringLiteral("WML1Dadmin,********\\r********\\n********")), 1);
    EXPECT_EQ(frame.CountLogs(QStringLiteral("\\rss")), 0);
    EXPECT_EQ(frame.CountLogs(QStringLiteral("\\nword")), 0);
}

TEST_F(LineExchange, StoppedOrClosingEndsTheExchangeAtOnce)
{
    // Sets a long response delay, so a call that waited it out would exceed kCutBoundMs.
    g_nResponseDelay = test::kUncutWaitMs;
    // In this order: a stop stays.
    const struct
    {
        const char* name;
        std::function<void()> cut;
        int nResult;
    } cases[] = {
        {"closing", [] { g_bClosing = true; }, CMD_RESULT_CLOSING},
        {"stopped", [&] { controller.GetAbortEvent().Stop(); }, CMD_RESULT_ABORTED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing is tried first and then reset. The stop of the second case is never undone,
        // which is why the order matters.
        c.cut();
        QString strReply;
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(controller.CommandResponse(QStringLiteral("RAS1"), strReply), c.nResult);
        EXPECT_LT(t.elapsed(), test::kCutBoundMs) << "not waited out";
        // Resets closing so the marker line can be sent and answered.
        g_bClosing = false;
        EXPECT_EQ(MarkedLines(), std::vector<std::string>{}) << "nothing is sent once stopped or closing";
    }
}

TEST_F(LineExchange, ADroppedConnectionEndsTheExchange)
{
    // The device drops the connection on receiving RAS1.
    device.SetReply("RAS1", sim::Reply::Close());
    QString strReply;
    EXPECT_EQ(controller.CommandResponse(QStringLiteral("RAS1"), strReply), CMD_RESULT_NOT_CONNECTED);
    // The device got the one line before closing.
    EXPECT_EQ(device.LineCount(), 1u);
    EXPECT_EQ(controller.CommandResponse(QStringLiteral("RAS1"), strReply), CMD_RESULT_NOT_CONNECTED);
    g_bWorkOffline = true;
    // Working offline is set only after the connection dropped, and the result stays
    // CMD_RESULT_NOT_CONNECTED.
    EXPECT_EQ(controller.CommandResponse(QStringLiteral("RAS1"), strReply), CMD_RESULT_NOT_CONNECTED) << "not connected is checked first";
}

struct ParseCase
{
    const char* command;
    const char* reply;
    bool bFound;
    const char* value;
};

TEST_F(LineExchange, ParsesTheValueAfterTheEcho)
{
    // The value is what follows the first exact, case-sensitive occurrence of the command. Leading
    // spaces and colons are skipped and trailing whitespace is trimmed: "RTS1:: \tCELSIUS\t "
    // gives "\tCELSIUS". "ras1 72" does not match, so nothing is found.
    const ParseCase cases[] = {
        {"RAS1", "RAS1 72,70,HEAT  ", true, "72,70,HEAT"},
        {"RSC", "<1RSC: 12:30:00", true, "12:30:00"},
        {"RTS1", "RTS1:: \tCELSIUS\t ", true, "\tCELSIUS"},
        {"RAS1", "RAS1", true, ""},
        {"RAS1", "xxRAS1 5 RAS1 6", true, "5 RAS1 6"},
        {"RAS1", "ras1 72", false, ""},
        {"REV1", "OK", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        frame.Clear();
        // Preset so a failed parse can be seen to leave the value untouched.
        QString strValue = QStringLiteral("unchanged");
        EXPECT_EQ(controller.ParseResponse(QString::fromLatin1(c.command), QString::fromLatin1(c.reply), strValue),
                  c.bFound);
        test::PumpFor(10);
        if (c.bFound) {
            EXPECT_EQ(strValue, QString::fromLatin1(c.value));
            EXPECT_TRUE(frame.logs.empty());
        } else {
            EXPECT_EQ(strValue, QStringLiteral("unchanged"));
            // A failed parse logs exactly one line naming the command; a successful one logs
            // nothing.
            ASSERT_EQ(frame.logs.size(), 1u);
            EXPECT_EQ(frame.logs[0].strText,
                      QStringLiteral("CLineController::ParseResponse()  could not find original string \"%1\" in reply")
                          .arg(QString::fromLatin1(c.command)));
        }
    }
}

} // namespace

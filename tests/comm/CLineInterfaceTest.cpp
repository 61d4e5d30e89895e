/*
 * Tests the line interface through FakeLine, a test double bound to a CLineController that is set
 * up but never started, so the test thread calls the line's methods as the controller thread
 * would. Text fed in with AddInput is cut into lines, traced to a FrameRecorder window and, when
 * capture is on, queued for ReadLine. Lines given to WriteLine land in the fake's written buffer.
 * Traces arrive as posted messages, so every check of the recorder pumps the event loop first. The
 * globals g_bWorkOffline and g_bClosing and the owner's abort event decide what reads and writes
 * return.
 */
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "comm/CommTestSupport.h"
#include "comm/ControllerMessages.h"
#include "common/FrameRecorder.h"
#include "common/Pump.h"

namespace {

using test::FakeLine;
using test::FrameRecorder;

class CLineInterfaceTest : public ::testing::Test
{
protected:
    CLineInterfaceTest()
    {
        // Element id 7 given here is the one each trace must carry, as CutsReceivedTextIntoLines
        // checks with dwID == 7.
        owner.ApplySetup(7, 1, frame.GetSafeHwnd());
        line.ConnectTarget(QStringLiteral("fake"), 1);
    }
    // Traces arrive as posted messages.
    void Settle() { test::PumpFor(20); }

    // Members are built in declaration order, so the settings exist before the recorder, owner and
    // line, and outlive them.
    test::CommSettings settings;
    FrameRecorder frame;
    CLineController owner; // never started: the test thread plays the controller thread
    // Declared after the owner it is bound to, so it is destroyed before the owner.
    FakeLine line{&owner};
};

// One table row: pieces are fed in order, and the row lists the expected traces as kind and text,
// the lines expected in the queue, and the unterminated text left over.
struct AssemblyCase
{
    const char* name;
    QStringList pieces;
    bool bCapture;
    std::vector<std::pair<int, QString>> traces;
    QStringList queued;
    QString rest;
};

TEST_F(CLineInterfaceTest, CutsReceivedTextIntoLines)
{
    // Examples: "OK\nNEXT" traces "OK" and leaves "NEXT" pending because no terminator follows it;
    // "WML1Dadmin,pw" is traced with the text after the comma masked but queued whole; "\r\n\r\n"
    // yields nothing at all.
    const AssemblyCase cases[] = {
        {"one line in two pieces", {"RAS1 72,", "70\r"}, true, {{TRACE_RX, "RAS1 72,70"}}, {"RAS1 72,70"}, ""},
        {"two lines in one piece", {"A\rB\r"}, true, {{TRACE_RX, "A"}, {TRACE_RX, "B"}}, {"A", "B"}, ""},
        {"CR LF is one line", {"OK\r\n"}, true, {{TRACE_RX, "OK"}}, {"OK"}, ""},
        {"LF alone ends a line", {"OK\nNEXT"}, true, {{TRACE_RX, "OK"}}, {"OK"}, "NEXT"},
        {"unsolicited without capture", {"ALARM\r"}, false, {{TRACE_RXU, "ALARM"}}, {}, ""},
        {"empty lines are skipped", {"\r\n\r\n"}, true, {}, {}, ""},
        {"blanks are kept as received", {"  OK  \r"}, true, {{TRACE_RX, "  OK  "}}, {"  OK  "}, ""},
        {"no terminator yet", {"PARTIAL"}, true, {}, {}, "PARTIAL"},
        {"login echo is masked, queued whole", {"WML1Dadmin,pw\r"}, true, {{TRACE_RX, "WML1Dadmin,********"}},
         {"WML1Dadmin,pw"}, ""},
        {"registration read is masked", {"RMTE1 a@b.c,pw\r"}, false, {{TRACE_RXU, "RMTE1 a@b.c,********"}}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame.Clear();
        // A fresh line per case, with the recorder cleared, keeps one case's pending input, queue
        // and traces out of the next.
        FakeLine fresh(&owner);
        fresh.ConnectTarget(QStringLiteral("fake"), 1);
        // With capture off, a received line is traced as TRACE_RXU and is not queued.
        fresh.SetCapture(c.bCapture);
        for (const auto& piece : c.pieces)
            fresh.AddInput(piece);
        Settle();
        std::vector<std::pair<int, QString>> traces;
        for (const auto& t : frame.traces) {
            traces.emplace_back(t.nKind, t.strText);
            EXPECT_EQ(t.dwID, 7u);
        }
        EXPECT_EQ(traces, c.traces);
        QStringList queued;
        QString strLine;
        // The count check stops the loop before ReadLine would wait out the ceiling on an empty
        // queue.
        while (fresh.GetLineCount() > 0 && fresh.ReadLine(strLine, test::kAnswerCeilingMs) == 1)
            queued << strLine;
        QStringList expected;
        // Queued lines come back trimmed, while traces keep the blanks, so "  OK  " is traced as
        // is but expected from the queue as TrimLine gives it.
        for (const auto& q : c.queued)
            expected << TrimLine(q);
        EXPECT_EQ(queued, expected);
        QString rest;
        fresh.GetInput(rest);
        EXPECT_EQ(rest, c.rest);
    }
}

TEST_F(CLineInterfaceTest, BoundsUnterminatedInputAndTheQueue)
{
    line.SetCapture(true);
    // With no terminator, the first MAX_UNTERMINATED characters become one queued line and only
    // the 10 beyond it stay pending.
    line.AddInput(QString(CLineInterface::MAX_UNTERMINATED + 10, QLatin1Char('x')));
    QString rest;
    EXPECT_EQ(line.GetInput(rest), 10);
    EXPECT_EQ(line.GetLineCount(), 1);
    line.ClearLines();
    QString many;
    // Lines "0" up to MAX_QUEUED_LINES + 4: the queue keeps the newest MAX_QUEUED_LINES, so the
    // five oldest, "0" to "4", are dropped.
    for (int i = 0; i < CLineInterface::MAX_QUEUED_LINES + 5; ++i)
        many += QString::number(i) + QLatin1Char('\r');
    line.AddInput(many);
    EXPECT_EQ(line.GetLineCount(), CLineInterface::MAX_QUEUED_LINES);
    QString first;
    ASSERT_EQ(line.ReadLine(first, test::kAnswerCeilingMs), 1);
    EXPECT_EQ(first, QStringLiteral("5")) << "the oldest went first";
}

TEST_F(CLineInterfaceTest, WritesOneMaskedTraceAndTheWholeLine)
{
    // The wire gets the whole line plus a CR, while the TX trace masks what follows the comma.
    EXPECT_EQ(line.WriteLine(QStringLiteral("WMLS1Dadmin,c2VjcmV0")), 1);
    EXPECT_EQ(line.written, QByteArray("WMLS1Dadmin,c2VjcmV0\r"));
    line.written.clear();
    EXPECT_EQ(line.WriteLine(QStringLiteral("WMTN1DCaf\u00e9")), 1);
    // The accented character goes out as a single byte, Latin-1.
    EXPECT_EQ(line.written, QByteArray("WMTN1DCaf\xe9\r"));
    Settle();
    EXPECT_EQ(frame.TraceTexts(TRACE_TX), (QStringList{"WMLS1Dadmin,********", "WMTN1DCaf\u00e9"}));

    // The fake writes nShortBy bytes fewer than asked, and a short write makes WriteLine return 0.
    line.nShortBy = 1;
    EXPECT_EQ(line.WriteLine(QStringLiteral("RAS1")), 0) << "not every byte written";
    line.nShortBy = 0;
}

TEST_F(CLineInterfaceTest, RefusesLinesThatWouldAddALine)
{
    // Each text holds a CR, LF or NUL that would split it into two lines on the wire; the last
    // also carries a password that the refusal log must keep masked.
    const QString bad[] = {QStringLiteral("WMTN1DLobby\rWMRN1DREBOOT"), QStringLiteral("WMTN1DA\nB"),
                           QStringLiteral("WMTN1DA") + QChar(0) + QStringLiteral("B"),
                           QStringLiteral("X\rWML1Dadmin,topsecret")};
    for (const QString& s : bad) {
        frame.Clear();
        line.written.clear();
        EXPECT_EQ(line.WriteLine(s), 0);
        EXPECT_TRUE(line.written.isEmpty()) << "nothing is sent";
        Settle();
        EXPECT_TRUE(frame.TraceTexts(TRACE_TX).isEmpty());
        ASSERT_EQ(frame.logs.size(), 1u);
        EXPECT_EQ(frame.logs[0].nLevel, 4);
        EXPECT_TRUE(frame.logs[0].strText.startsWith(QStringLiteral("CLineInterface::WriteLine()  refused")));
        EXPECT_FALSE(frame.logs[0].strText.contains(QStringLiteral("topsecret"))) << "secrets stay masked";
    }
}

TEST_F(CLineInterfaceTest, WriteAndReadReportTheConnectionState)
{
    QString strLine;
    // Offline is reported even while connected; once the line is closed and not offline, both
    // calls report not connected and nothing is written.
    g_bWorkOffline = true;
    EXPECT_EQ(line.WriteLine(QStringLiteral("RAS1")), CMD_RESULT_OFFLINE);
    EXPECT_EQ(line.ReadLine(strLine, 50), CMD_RESULT_OFFLINE);
    g_bWorkOffline = false;
    line.CloseTarget();
    EXPECT_EQ(line.WriteLine(QStringLiteral("RAS1")), CMD_RESULT_NOT_CONNECTED);
    EXPECT_EQ(line.ReadLine(strLine, 50), CMD_RESULT_NOT_CONNECTED);
    EXPECT_TRUE(line.written.isEmpty());
}

TEST_F(CLineInterfaceTest, ReadLineWaitsTimesOutAndStops)
{
    // A read that times out returns 0 after at least the timeout and leaves the out string as it
    // was.
    QString strLine = QStringLiteral("untouched");
    line.SetCapture(true);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(line.ReadLine(strLine, 100), 0);
    EXPECT_GE(t.elapsed(), 100);
    EXPECT_EQ(strLine, QStringLiteral("untouched"));

    // Entries that trim to nothing are passed over, and the first with text comes back trimmed:
    // "OK".
    line.pending = QStringList{"  ", "\r  ", "OK \r"};
    EXPECT_EQ(line.ReadLine(strLine, test::kAnswerCeilingMs), 1);
    EXPECT_EQ(strLine, QStringLiteral("OK"));

    g_bClosing = true;
    t.restart();
    EXPECT_EQ(line.ReadLine(strLine, test::kUncutWaitMs), CMD_RESULT_CLOSING);
    EXPECT_LT(t.elapsed(), test::kCutBoundMs) << "not waited out";
    g_bClosing = false;

    // Stopping the owner's abort event ends both a read and WaitForAbort at once with
    // CMD_RESULT_ABORTED.
    owner.GetAbortEvent().Stop();
    t.restart();
    EXPECT_EQ(line.ReadLine(strLine, test::kUncutWaitMs), CMD_RESULT_ABORTED);
    EXPECT_EQ(line.WaitForAbort(test::kUncutWaitMs), CMD_RESULT_ABORTED);
    EXPECT_LT(t.elapsed(), test::kCutBoundMs) << "not waited out";
}

TEST(CLineInterfaceNoOwner, WaitsWithoutAnOwner)
{
    test::CommSettings settings;
    // With no owner, WaitForAbort simply waits out its time and returns 1, writing still works,
    // and PostTrace has no window to post to and returns false.
    FakeLine line(nullptr);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(line.WaitForAbort(30), 1);
    EXPECT_GE(t.elapsed(), 30);
    line.ConnectTarget(QStringLiteral("x"), 1);
    EXPECT_EQ(line.WriteLine(QStringLiteral("AT")), 1);
    EXPECT_FALSE(line.PostTrace(QStringLiteral("nowhere"), TRACE_STATUS));
}

} // namespace

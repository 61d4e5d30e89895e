/*
 * Tests trace events and the frame log that collects them. The fixture pins the clock with
 * SetNowOverride, so every time column is fixed, and makes a CFrameLog the global trace sink, with
 * a diagnostic log that moves each event it receives into m_events. The tests cover the line form,
 * colour and prefix of each kind, the shared sequence counter, level filtering and trimming in
 * AddTraceEvent, formatting through TraceLog, element IDs as sources, and the cases where events
 * are dropped. TearDown clears the sink and the clock override, so no later code writes into a
 * destroyed fixture.
 */
#include <gtest/gtest.h>

#include "common/QtPrinters.h"

#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/Format.h"
#include "platform/Time.h"
#include "shell/CFrameLog.h"
#include "platform/CJovSettings.h"
#include "platform/TraceEvent.h"
#include "platform/TraceLog.h"

namespace {

// 2024-03-05 14:07:09 UTC; the tests run with TZ=UTC.
constexpr std::int64_t kTime = 1709647629;

class TraceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The override must be in place before any event is built, since each event stamps its
        // time at construction (note.GetTime() equals kTime).
        plat::SetNowOverride(kTime);
        m_log.SetDiagnosticLog([this](std::unique_ptr<TraceEvent> e) { m_events.push_back(std::move(e)); });
        // TraceLog writes to whatever sink is set globally; m_log is destroyed with the fixture,
        // so TearDown resets the sink to null.
        SetTraceSink(&m_log);
    }
    void TearDown() override
    {
        SetTraceSink(nullptr);
        plat::ClearNowOverride();
    }

    CFrameLog m_log;
    std::vector<std::unique_ptr<TraceEvent>> m_events;
};

// Returns the sequence column: the number zero-padded to six digits plus "| ", e.g. sequence 42
// gives "000042| ".
QString Seq(const TraceEvent& e)
{
    return plat::Format(u"%06d| ", e.GetSequence());
}

} // namespace

// Each line is the sequence column, the time text, the source, the prefix (only kinds 5 and 7 have
// one), the text and a newline; the same time text appears for every kind.
TEST_F(TraceTest, LineFormOfEachKind)
{
    struct Case { int kind; const char* source; const char* text; QString tail; };
    const Case cases[] = {
        {7, "", "RAS", "03/05/24 14:07:09      > RAS\n"},
        {5, "", "OK", "03/05/24 14:07:09      < OK\n"},
        {6, "", "ALARM", "03/05/24 14:07:09     ALARM\n"},
        {1, "", "text", "03/05/24 14:07:09     text\n"},
        {4, "  12", "failed", "03/05/24 14:07:09      12 failed\n"},
        {2, "src", "up", "03/05/24 14:07:09    src up\n"},
    };
    for (const auto& c : cases) {
        auto e = CreateTraceEvent(c.kind, c.source, c.text);
        ASSERT_TRUE(e) << c.kind;
        EXPECT_EQ(e->GetLine(), Seq(*e) + c.tail) << c.kind;
        EXPECT_EQ(e->GetTimeText(), "03/05/24 14:07:09   ");
        EXPECT_EQ(e->GetLineCount(), 1);
    }
    // Only kinds 1 to 7 produce an event; 0 and 8 just outside that range yield null.
    EXPECT_FALSE(CreateTraceEvent(0, "", "x"));
    EXPECT_FALSE(CreateTraceEvent(8, "", "x"));
}

TEST_F(TraceTest, ColoursPrefixesAndFields)
{
    struct Case { int kind; plat::COLORREF color; const char* prefix; };
    const Case cases[] = {
        {1, plat::RGB(100, 100, 100), ""}, {2, plat::RGB(32, 128, 32), ""},  {3, plat::RGB(168, 64, 64), ""},
        {4, plat::RGB(128, 0, 0), ""},     {5, plat::RGB(16, 0, 128), " < "}, {6, plat::RGB(128, 128, 128), ""},
        {7, plat::RGB(128, 0, 232), " > "},
    };
    for (const auto& c : cases) {
        auto e = CreateTraceEvent(c.kind, "s", "t");
        EXPECT_EQ(e->GetColor(), c.color) << c.kind;
        EXPECT_EQ(e->GetPrefix(), QString(c.prefix)) << c.kind;
    }
    // RGB packs red into the lowest byte, so RGB(1, 2, 3) is 0x030201.
    EXPECT_EQ(plat::RGB(1, 2, 3), 0x030201u);

    // A note is a TraceComment with its own colour; it records the source, the overridden clock
    // time and the id of the thread that created it.
    TraceNote note("src", "my note");
    EXPECT_EQ(note.GetColor(), plat::RGB(255, 32, 255));
    EXPECT_NE(dynamic_cast<TraceComment*>(&note), nullptr);
    EXPECT_EQ(note.GetText(), "my note");
    EXPECT_EQ(note.GetSource(), "src");
    // The source text is the source plus two spaces; the thread text is "0x", eight hex digits of
    // the thread id and a space.
    EXPECT_EQ(note.GetSourceText(), "src  ");
    EXPECT_EQ(note.GetTime(), kTime);
    EXPECT_EQ(note.GetThreadId(), std::uint32_t(::gettid()));
    EXPECT_EQ(note.GetThreadText(), plat::Format(u"0x%08x ", std::uint32_t(::gettid())));
}

// g_nTraceSequence is one global counter for all event types: each construction takes the current
// value and then advances it, so three events in a row get first, first+1 and first+2.
TEST_F(TraceTest, SequenceGrowsByOnePerEventOfAnyKind)
{
    // The starting value is read instead of assumed, because earlier tests have already used
    // numbers.
    const int first = g_nTraceSequence;
    TraceTX tx("", "a");
    TraceNote note("", "b");
    auto err = CreateTraceEvent(4, "", "c");
    EXPECT_EQ(tx.GetSequence(), first);
    EXPECT_EQ(note.GetSequence(), first + 1);
    EXPECT_EQ(err->GetSequence(), first + 2);
    EXPECT_EQ(g_nTraceSequence, first + 3);
}

// AddTraceEvent strips spaces, CR and LF from both ends but keeps tabs ("  hello \r\n" becomes
// "hello", "\tkept\t" stays). Levels outside 1 to 4, and text that is empty after stripping,
// create no event and use no sequence number.
TEST_F(TraceTest, AddTraceEventTrimsAndKeepsOnlyLevelsOneToFour)
{
    struct Case { int level; QString text; const char* want; };
    const Case cases[] = {
        {1, "  hello \r\n", "hello"},
        {2, "status", "status"},
        {3, "\r\nwarn", "warn"},
        {4, "err  ", "err"},
        {1, "\tkept\t", "\tkept\t"},
        {0, "level zero", nullptr},
        {5, "level five", nullptr},
        {-1, "negative", nullptr},
        {2, " \r\n \n ", nullptr},
        {2, "", nullptr},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the checks see only the event of that case.
        m_events.clear();
        const int before = g_nTraceSequence;
        m_log.AddTraceEvent(c.level, c.text, "");
        if (!c.want) {
            EXPECT_TRUE(m_events.empty()) << c.level << " " << c.text.toStdString();
            EXPECT_EQ(g_nTraceSequence, before) << "no event, no number";
            continue;
        }
        ASSERT_EQ(m_events.size(), 1u) << c.level;
        EXPECT_EQ(m_events[0]->GetText(), c.want);
        // The kept event has the same colour as CreateTraceEvent with that level as the kind, so
        // level n maps to kind n.
        EXPECT_EQ(m_events[0]->GetColor(), CreateTraceEvent(c.level, "", "x")->GetColor());
    }
}

TEST_F(TraceTest, TraceLogFormatsAndReachesTheFrameWithAnEmptySource)
{
    // %S takes the narrow string and %s the QString here; the formatted text reaches the
    // diagnostic log with an empty source and the level-2 colour.
    TraceLog(2, u"%S()  connected to the internet using \"%s\"", "CJovApp::OnHelpCheckforupdates",
             QStringLiteral("eth0"));
    ASSERT_EQ(m_events.size(), 1u);
    const TraceEvent& e = *m_events[0];
    EXPECT_EQ(e.GetText(), "CJovApp::OnHelpCheckforupdates()  connected to the internet using \"eth0\"");
    EXPECT_EQ(e.GetSource(), "");
    EXPECT_EQ(e.GetColor(), plat::RGB(32, 128, 32));
    EXPECT_EQ(e.GetLine(), Seq(e) + "03/05/24 14:07:09     " + e.GetText() + "\n");

    // Whitespace-only text, level 0 and level 5 are all dropped, so only the first event remains.
    TraceLog(1, u"   ");
    TraceLog(0, u"%s", u"x");
    TraceLog(5, u"%s", u"x");
    EXPECT_EQ(m_events.size(), 1u);
}

TEST_F(TraceTest, LogMessagesCarryTheElementIdAsSource)
{
    // The element ID becomes the source, right-aligned to four characters (12 gives "  12"); a
    // wider ID such as 123456 is kept whole.
    m_log.OnLogMessage(3, "CControllerKAZ::Cmd_WTS()  no reply", 12);
    m_log.OnLogMessage(1, "wide", 123456);
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(m_events[0]->GetSource(), "  12");
    EXPECT_EQ(m_events[0]->GetLine(), Seq(*m_events[0]) + "03/05/24 14:07:09      12 CControllerKAZ::Cmd_WTS()  no reply\n");
    EXPECT_EQ(m_events[1]->GetSource(), "123456");
}

TEST_F(TraceTest, WithoutADiagnosticLogEverythingIsDiscarded)
{
    // A CFrameLog without a diagnostic log takes TraceLog and OnLogMessage calls but creates no
    // event, so the sequence counter does not move.
    CFrameLog bare;
    SetTraceSink(&bare);
    const int before = g_nTraceSequence;
    EXPECT_FALSE(bare.HasDiagnosticLog());
    TraceLog(4, u"%S()  lost", "X::Y");
    bare.OnLogMessage(4, "lost", 1);
    EXPECT_EQ(g_nTraceSequence, before);
    EXPECT_TRUE(m_events.empty());

    SetTraceSink(nullptr);
    // With no sink set at all, TraceLog does nothing.
    TraceLog(4, u"no main window");
    EXPECT_TRUE(m_events.empty());
}

TEST_F(TraceTest, TraceLogFromAWorkerThreadIsDropped)
{
    // A TraceLog call made on another thread yields no event; join ensures the call has finished
    // before the check.
    std::thread([] { TraceLog(1, u"from a worker"); }).join();
    EXPECT_TRUE(m_events.empty());
}

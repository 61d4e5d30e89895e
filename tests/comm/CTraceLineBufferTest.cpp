// The packed trace lines of a connection without a console: what comes out as
// events is what went in, oldest first, with the stamps of arrival.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/QtPrinters.h"

#include "comm/CTraceLineBuffer.h"
#include "platform/TraceEvent.h"

TEST(TraceLineBuffer, LinesComeBackAsTheEventsTheyWouldHaveBeen)
{
    CTraceLineBuffer buffer(10);
    const QString lone = u"bad "_qs + QChar(0xD800) + u" half"_qs;
    struct Case
    {
        int nKind;
        QString strSource, strText, strPrefix;
    } cases[] = {
        {7, QString(), u"RAS1"_qs, u" > "_qs},
        {5, QString(), u"RAS1 72,70,HEAT,\u00b0F \u00e9t\u00e9"_qs, u" < "_qs},
        {1, u"Lobby \U0001F321"_qs, u"note"_qs, QString()},
        {4, QString(), lone, QString()},
    };
    // Lines of the thread and of the user-interface thread interleave, and
    // clocks and counters may step back or jump.
    const std::vector<TraceStamp> stamps = {
        {1700000000, 4242u, 900}, {1699999990, 4242u, 2000000000}, {-5, 17u, -2147483647 - 1}, {1700000007, 0u, 903}};
    for (int i = 0; i < 4; ++i)
        buffer.Add(cases[i].nKind, cases[i].strSource, cases[i].strText, stamps[size_t(i)]);
    EXPECT_EQ(buffer.size(), 4u);
    EXPECT_EQ(buffer.Texts(), QStringList({cases[0].strText, cases[1].strText, cases[2].strText, lone}));
    const auto events = buffer.TakeEvents();
    EXPECT_TRUE(buffer.empty());
    ASSERT_EQ(events.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const auto pExpected = CreateTraceEvent(cases[i].nKind, cases[i].strSource, cases[i].strText, stamps[i]);
        EXPECT_EQ(events[i]->GetText(), cases[i].strText) << i;
        EXPECT_EQ(events[i]->GetSource(), cases[i].strSource) << i;
        EXPECT_EQ(events[i]->GetPrefix(), cases[i].strPrefix) << i;
        EXPECT_EQ(events[i]->GetColor(), pExpected->GetColor()) << i;
        EXPECT_EQ(events[i]->GetLine(), pExpected->GetLine()) << i;
        EXPECT_EQ(events[i]->GetTime(), stamps[i].tmCreated);
        EXPECT_EQ(events[i]->GetThreadId(), stamps[i].dwThreadId);
        EXPECT_EQ(events[i]->GetSequence(), stamps[i].nSequence);
    }
}

TEST(TraceLineBuffer, KeepsOnlyTheNewestLinesUpToItsLimit)
{
    CTraceLineBuffer buffer(3);
    auto stampOf = [](int i) { return TraceStamp{1700000000 + i * 1000, i % 3 ? 1u : 99u, i * 300 - 1000}; };
    for (int i = 1; i <= 7; ++i)
        buffer.Add(i % 2 ? 5 : 7, QString(), QString(size_t(i * 10), QChar(u'a' + i)), stampOf(i));
    ASSERT_EQ(buffer.size(), 3u);
    const auto events = buffer.TakeEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]->GetText(), QString(50, QChar(u'a' + 5)));
    for (int i = 5; i <= 7; ++i) {
        const TraceEvent& event = *events[size_t(i - 5)];
        EXPECT_EQ(event.GetTime(), stampOf(i).tmCreated) << i;
        EXPECT_EQ(event.GetThreadId(), stampOf(i).dwThreadId) << i;
        EXPECT_EQ(event.GetSequence(), stampOf(i).nSequence) << i;
    }
    EXPECT_EQ(events[2]->GetPrefix(), u" < "_qs);
    buffer.Add(7, QString(), u"after"_qs, {8, 1u, 8});
    EXPECT_EQ(buffer.Texts(), QStringList({u"after"_qs}));
    EXPECT_EQ(buffer.TakeEvents().front()->GetThreadId(), 1u);
}

// Lines of every length, some longer than the blocks the bytes are kept in,
// come back whole however many older lines were dropped before them.
TEST(TraceLineBuffer, LongAndShortLinesSurviveTheDropsBeforeThem)
{
    CTraceLineBuffer buffer(4);
    QStringList added;
    for (int i = 0; i < 40; ++i) {
        const int nLength = (i * 397) % 2900 + (i % 3);
        QString strText(nLength, QChar(u'a' + i % 26));
        if (i % 4 == 1)
            strText += u"\u00b0\u20ac"_qs; // two and three bytes in UTF-8
        buffer.Add(i % 2 ? 5 : 7, i % 5 ? QString() : u"src"_qs, strText, {i, 1u, i});
        added << strText;
        const QStringList expected = added.mid(std::max<qsizetype>(0, added.size() - 4));
        ASSERT_EQ(buffer.Texts(), expected) << i;
    }
    const auto events = buffer.TakeEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3]->GetText(), added.back());
    EXPECT_EQ(events[3]->GetSequence(), 39);
    EXPECT_TRUE(buffer.empty());
    buffer.Add(7, QString(), u"again"_qs, {40, 1u, 40});
    EXPECT_EQ(buffer.Texts(), QStringList({u"again"_qs}));
}

// The packed trace lines of a connection without a console: what comes out as
// events is what went in, oldest first, with the stamps of arrival.
#include <gtest/gtest.h>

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
    std::vector<TraceStamp> stamps;
    for (int i = 0; i < 4; ++i) {
        stamps.push_back({1700000000 + i, 4242u + unsigned(i), 900 + i});
        buffer.Add(cases[i].nKind, cases[i].strSource, cases[i].strText, stamps.back());
    }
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
    for (int i = 1; i <= 7; ++i)
        buffer.Add(i % 2 ? 5 : 7, QString(), QString(size_t(i * 10), QChar(u'a' + i)), {i, 1u, i});
    ASSERT_EQ(buffer.size(), 3u);
    const auto events = buffer.TakeEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]->GetText(), QString(50, QChar(u'a' + 5)));
    EXPECT_EQ(events[2]->GetSequence(), 7);
    EXPECT_EQ(events[2]->GetPrefix(), u" < "_qs);
    buffer.Add(7, QString(), u"after"_qs, {8, 1u, 8});
    EXPECT_EQ(buffer.Texts(), QStringList({u"after"_qs}));
}

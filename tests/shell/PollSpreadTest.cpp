// A polling round spread over the interval: each element at a fixed moment
// taken from its id, all of them evenly spread, each taken once a round.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "shell/CPollSpread.h"

namespace {

std::vector<uint32_t> Ids(uint32_t dwFirst, uint32_t nStep, int nCount)
{
    std::vector<uint32_t> ids;
    for (int i = 0; i < nCount; ++i)
        ids.push_back(dwFirst + uint32_t(i) * nStep);
    return ids;
}

} // namespace

// Element ids come in steps (a thermostat and its pages take several); no
// step may bunch the moments, and no interval may overflow them.
TEST(PollSpreadTest, MomentsAreFixedBelowTheIntervalAndEven)
{
    struct Case
    {
        uint32_t dwFirst, nStep;
        int nCount;
        uint32_t nIntervalMs;
    };
    const Case cases[] = {
        {2, 14, 1000, 1000},   {1, 1, 1000, 1000},        {1000, 1000, 1000, 1000},
        {5, 1024, 500, 1000},  {3, 17, 300, 60000},       {0xFFFFF000u, 3, 1000, 7200000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.nStep << ", interval " << c.nIntervalMs);
        // Bins that hold ten moments each on average.
        const int nBins = c.nCount / 10;
        std::vector<int> bins(size_t(nBins), 0);
        for (uint32_t dwID : Ids(c.dwFirst, c.nStep, c.nCount)) {
            const uint32_t nOffset = CPollSpread::Offset(dwID, c.nIntervalMs);
            ASSERT_LT(nOffset, c.nIntervalMs);
            ASSERT_EQ(CPollSpread::Offset(dwID, c.nIntervalMs), nOffset);
            ++bins[size_t(uint64_t(nOffset) * uint64_t(nBins) / c.nIntervalMs)];
        }
        EXPECT_LE(*std::max_element(bins.begin(), bins.end()), 20);
        EXPECT_GE(*std::min_element(bins.begin(), bins.end()), 5);
    }
    EXPECT_EQ(CPollSpread::Offset(42, 0), 0u);
}

TEST(PollSpreadTest, ARoundTakesEachElementOnceAtItsMoment)
{
    const std::vector<uint32_t> ids = Ids(7, 14, 50);
    constexpr uint64_t kStart = 5000;
    constexpr uint32_t kInterval = 1000;
    CPollSpread round;
    round.Start(ids, kInterval, kStart);
    EXPECT_FALSE(round.IsDone());

    std::map<uint32_t, uint64_t> taken; // id -> when
    uint32_t nLastOffset = 0;
    for (uint64_t t = kStart; t < kStart + kInterval; t += 7) {
        const int64_t nWait = round.TimeToNext(t);
        for (uint32_t dwID : round.TakeDue(t)) {
            const uint32_t nOffset = CPollSpread::Offset(dwID, kInterval);
            EXPECT_TRUE(taken.emplace(dwID, t).second) << dwID << " taken twice";
            EXPECT_GE(t, kStart + nOffset);
            EXPECT_LT(t, kStart + nOffset + 7) << "late";
            EXPECT_GE(nOffset, nLastOffset) << "out of order";
            nLastOffset = nOffset;
            EXPECT_EQ(nWait, 0);
        }
        const int64_t nNext = round.TimeToNext(t);
        if (round.IsDone())
            EXPECT_EQ(nNext, -1);
        else
            EXPECT_GT(nNext, 0);
    }
    EXPECT_EQ(taken.size(), ids.size());
    EXPECT_TRUE(round.IsDone());
    EXPECT_TRUE(round.TakeDue(kStart + 10 * kInterval).empty());
}

// A tick that comes before the last round's end (timers may run a little
// early) leaves the rest of that round at its moments: the elements at the
// end of the interval are not skipped.
TEST(PollSpreadTest, ANewRoundKeepsWhatTheLastHadNotReached)
{
    CPollSpread round;
    const std::vector<uint32_t> first = Ids(100, 1, 20);
    round.Start(first, 60000, 0);
    std::vector<uint32_t> early = round.TakeDue(30000);
    EXPECT_FALSE(early.empty());
    EXPECT_LT(early.size(), first.size());

    const std::vector<uint32_t> next = Ids(500, 1, 3);
    round.Start(next, 1000, 30000);
    const std::vector<uint32_t> soon = round.TakeDue(31000);
    for (uint32_t dwID : next)
        EXPECT_NE(std::find(soon.begin(), soon.end(), dwID), soon.end()) << dwID;
    // Every element of both rounds once.
    std::vector<uint32_t> all = round.TakeDue(60000);
    all.insert(all.end(), early.begin(), early.end());
    all.insert(all.end(), soon.begin(), soon.end());
    std::sort(all.begin(), all.end());
    std::vector<uint32_t> expected = first;
    expected.insert(expected.end(), next.begin(), next.end());
    EXPECT_EQ(all, expected);
    EXPECT_TRUE(round.IsDone());

    round.Start(next, 1000, 40000);
    round.Clear();
    EXPECT_TRUE(round.IsDone());
    EXPECT_TRUE(round.TakeDue(50000).empty());
    EXPECT_EQ(round.TimeToNext(50000), -1);
}

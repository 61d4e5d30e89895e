// The id index against a plain map: ids close together and ids far above
// them, entered, replaced and removed in any order, are found while they are
// entered and only then, as the table grows over ids once held far.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "platform/IdIndex.h"

TEST(IdIndex, AnswersAsAPlainMapWouldThroughEveryChange)
{
    plat::IdIndex<int> index;
    std::map<uint32_t, int*> expected;
    std::vector<int> values(64);
    std::mt19937 random(20261213);
    // Mostly ids one after another, some far above them and at the very top.
    auto pickID = [&]() -> uint32_t {
        switch (random() % 8) {
        case 0: return 5000 + random() % 3;
        case 1: return 0xFFFFFFF0u + random() % 16;
        case 2: return uint32_t(random());
        default: return random() % 12000;
        }
    };
    for (int nStep = 0; nStep < 20000; ++nStep) {
        const uint32_t nID = nStep % 5 == 4 && !expected.empty() ? expected.begin()->first : pickID();
        int* p = random() % 3 == 0 ? nullptr : &values[random() % values.size()];
        index.Set(nID, p);
        if (p)
            expected[nID] = p;
        else
            expected.erase(nID);
        ASSERT_EQ(index.size(), expected.size()) << nStep;
        ASSERT_EQ(index.Find(nID), p) << nStep << " " << nID;
        const uint32_t nOther = pickID();
        const auto it = expected.find(nOther);
        ASSERT_EQ(index.Find(nOther), it == expected.end() ? nullptr : it->second) << nStep << " " << nOther;
    }
    for (const auto& [nID, p] : expected)
        EXPECT_EQ(index.Find(nID), p) << nID;
    index.Clear();
    EXPECT_EQ(index.size(), 0u);
    for (const auto& entry : expected)
        EXPECT_EQ(index.Find(entry.first), nullptr) << entry.first;
}

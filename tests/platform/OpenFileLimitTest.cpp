#include <gtest/gtest.h>

#include <sys/resource.h>

#include "platform/SystemInfo.h"

// A thousand connections need two thousand descriptors and more: the program
// takes the whole allowance, not the usual first 1024.
TEST(OpenFileLimitTest, TheSoftLimitIsRaisedToTheCeiling)
{
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max <= 256)
        GTEST_SKIP() << "no room to lower the limit first";
    rlimit lowered = limit;
    lowered.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);

    const std::uint64_t nNow = plat::RaiseOpenFileLimit();
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    EXPECT_EQ(nNow, std::uint64_t(limit.rlim_cur));
    if (limit.rlim_max != RLIM_INFINITY) {
        EXPECT_EQ(limit.rlim_cur, limit.rlim_max);
    }
    EXPECT_GT(limit.rlim_cur, rlim_t(256));
}

// Learning that the machine's clock was set. The machine's clock is not set
// here: the kernel's notice is stood in for by the watch's own handler.
#include <gtest/gtest.h>

#include "MessageTestSupport.h"
#include "common/Pump.h"
#include "platform/SystemClock.h"

TEST(SystemClockWatch, AClockChangeIsPostedToItsWindow)
{
    test::Recorder target;
    plat::SystemClockWatch watch(target.GetSafeHwnd());
    EXPECT_TRUE(watch.IsWatching());
    test::PumpFor(50);
    EXPECT_EQ(target.Count(), 0u) << "the clock was not set";
    watch.OnClockSet();
    ASSERT_TRUE(test::PumpUntil([&] { return target.Count() == 1; }));
    EXPECT_EQ(target.Snapshot()[0].msg, plat::WM_TIMECHANGE);
}

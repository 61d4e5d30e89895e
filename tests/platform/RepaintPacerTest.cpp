#include "platform/RepaintPacer.h"

#include "common/Pump.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class CountingWindow : public QWidget
{
public:
    int nPaints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++nPaints; }
};

// A long interval, so a loaded machine cannot let it pass by chance.
constexpr int kIntervalMs = 1500;

TEST(RepaintPacerTest, ALoneChangePaintsAtOnceAndOneSoonAfterIsPutOffNotLost)
{
    CountingWindow window;
    new plat::RepaintPacer(&window, kIntervalMs);
    window.resize(100, 100);
    window.show();
    ASSERT_TRUE(test::PumpUntil([&] { return window.nPaints > 0; })); // shown: painted at once
    const int nShown = window.nPaints;

    window.update();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.nPaints, nShown) << "a paint within the interval is put off";
    window.repaint(); // asked for at once: waits its turn too
    EXPECT_EQ(window.nPaints, nShown);
    ASSERT_TRUE(test::PumpUntil([&] { return window.nPaints > nShown; }));
    EXPECT_EQ(window.nPaints, nShown + 1) << "the changes in between come in one paint";

    // Long after the last one, a change paints at once.
    test::PumpFor(kIntervalMs + 100);
    window.update();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.nPaints, nShown + 2);
}

} // namespace

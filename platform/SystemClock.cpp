/*
 * Learns that the wall clock was set through a Linux timerfd with cancel-on-set, read by a
 * QSocketNotifier on the owning thread's event loop. Each cancellation re-arms the timer and posts
 * WM_TIMECHANGE to the target. If the timer cannot be made, nothing is watched.
 */
#include "platform/SystemClock.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

#include "platform/Message.h"

namespace plat {

// A timer on the wall clock that is never due but is cancelled by the kernel
// whenever the clock is set: its descriptor then reads ECANCELED.
struct SystemClockWatch::Impl
{
    HWND hTarget = 0;
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;

    bool Arm()
    {
        itimerspec spec{};
        // Half the largest time_t puts expiry far off without overflow, so only a clock set wakes
        // the descriptor.
        spec.it_value.tv_sec = std::numeric_limits<time_t>::max() / 2;
        return timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) == 0;
    }
};

SystemClockWatch::SystemClockWatch(HWND hTarget) : d(std::make_unique<Impl>())
{
    d->hTarget = hTarget;
    d->fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (d->fd < 0)
        return;
    if (!d->Arm()) {
        close(d->fd);
        d->fd = -1;
        return;
    }
    d->notifier = std::make_unique<QSocketNotifier>(d->fd, QSocketNotifier::Read);
    QObject::connect(d->notifier.get(), &QSocketNotifier::activated, d->notifier.get(), [this] {
        std::uint64_t n = 0;
        if (read(d->fd, &n, sizeof n) < 0 && errno == ECANCELED) {
            // Re-arming first keeps later clock sets reported, since a cancelled timer stays
            // cancelled until set again.
            d->Arm();
            OnClockSet();
        }
    });
}

SystemClockWatch::~SystemClockWatch()
{
    // The notifier goes before the descriptor closes, so it never watches a closed descriptor.
    d->notifier.reset();
    if (d->fd >= 0)
        close(d->fd);
}

bool SystemClockWatch::IsWatching() const
{
    return d->fd >= 0;
}

void SystemClockWatch::OnClockSet()
{
    PostMessage(d->hTarget, WM_TIMECHANGE, 0, 0);
}

} // namespace plat

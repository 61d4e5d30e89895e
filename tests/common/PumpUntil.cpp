/*
 * Pumps with an elapsed timer. Each turn checks the condition, then the time, then runs events for
 * up to 10 ms and sleeps half a millisecond.
 */
#include "common/PumpUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace test {

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (condition())
            return true;
        // With a timeout of 0 or less the condition is still checked twice before returning.
        if (timer.elapsed() >= timeoutMs)
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(500);
    }
}

void PumpFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(500);
    }
}

} // namespace test

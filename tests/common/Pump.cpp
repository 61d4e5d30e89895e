/*
 * Pumps the calling thread's events in short slices until a condition holds or a deadline passes.
 * The ceiling is checked by RequireCeiling before the deadline starts.
 */
#include "common/Pump.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace test {

bool PumpUntil(const std::function<bool()>& done, int nCeilingMs)
{
    RequireCeiling(nCeilingMs);
    QDeadlineTimer deadline(nCeilingMs);
    while (!done()) {
        // At the deadline the condition is read once more, so a state the last slice reached still
        // counts.
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Posted events are also delivered directly, after processEvents, in each turn.
        QCoreApplication::sendPostedEvents();
        QThread::msleep(1);
    }
    return true;
}

void PumpFor(int nMilliseconds)
{
    QDeadlineTimer deadline(nMilliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents();
        QThread::msleep(1);
    }
}

} // namespace test

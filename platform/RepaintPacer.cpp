/*
 * Filters one window's update requests. A request passes once the interval has run since the last
 * one passed; otherwise it is swallowed and a single-shot timer reposts one for the rest of the
 * interval.
 */
#include "platform/RepaintPacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace plat {

RepaintPacer::RepaintPacer(QWidget* pWindow, int nIntervalMs)
    : QObject(pWindow)
    , m_pWindow(pWindow)
    , m_nIntervalMs(nIntervalMs)
{
    m_putOff.setSingleShot(true);
    m_putOff.setTimerType(Qt::PreciseTimer);
    // Asked again the way the window system asks, behind the queued input.
    connect(&m_putOff, &QTimer::timeout, this, [this] {
        QCoreApplication::postEvent(m_pWindow, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    });
    pWindow->installEventFilter(this);
}

bool RepaintPacer::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched != m_pWindow || pEvent->type() != QEvent::UpdateRequest)
        return false;
    if (!m_sincePaint.isValid() || m_sincePaint.elapsed() >= m_nIntervalMs) {
        m_sincePaint.start();
        return false;
    }
    // With a 16 ms interval and a pass at 0 ms, a request at 5 ms starts an 11 ms timer; requests
    // until then are dropped, as the reposted one covers them.
    if (!m_putOff.isActive())
        m_putOff.start(int(m_nIntervalMs - m_sincePaint.elapsed()));
    return true;
}

} // namespace plat

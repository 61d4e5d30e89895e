#pragma once
// Paints a top-level window at most once an interval. The window system asks
// for a paint after every turn of the event loop that changed anything,
// which under a stream of device replies is several hundred times a second,
// far above what a screen shows. A paint asked for within the interval after
// the last one is put off to the interval's end: nothing is lost, and a lone
// change (a key press, a click) still paints at once.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

namespace plat {

class RepaintPacer : public QObject
{
public:
    // Watches pWindow, which owns it.
    RepaintPacer(QWidget* pWindow, int nIntervalMs);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QWidget* m_pWindow;
    int m_nIntervalMs;
    QElapsedTimer m_sincePaint;
    QTimer m_putOff;
};

} // namespace plat

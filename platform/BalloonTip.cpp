/*
 * Shows one balloon tip at a time as a frameless tool-tip window next to an anchor widget, held in
 * g_open. A click, a time-out, or the anchor's window being hidden or destroyed closes it. When
 * scripting is enabled, no window is made; each request is instead recorded in g_shown for
 * script::BalloonTips, until detail::ResetBalloonTips clears the list.
 */
#include "platform/BalloonTip.h"

#include "platform/UiScript.h"
#include "platform/UiScriptInternal.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QTimer>

namespace plat {

namespace {

QList<ShownBalloonTip> g_shown;
// A QPointer, so it becomes null by itself once the tip closes and deletes itself.
QPointer<QFrame> g_open;

class BalloonFrame : public QFrame
{
public:
    BalloonFrame() : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
    {
        // Closing deletes the frame, which empties g_open and stops its timer.
        setAttribute(Qt::WA_DeleteOnClose);
        setFrameShape(QFrame::Box);
        setObjectName(QStringLiteral("BalloonTip"));
    }

    // The tip belongs to the window of its control: it goes when that
    // window is hidden (a dialog closed) or destroyed.
    void FollowWindowOf(QWidget* pAnchor)
    {
        QWidget* pWindow = pAnchor->window();
        pWindow->installEventFilter(this);
        connect(pWindow, &QObject::destroyed, this, &QWidget::close);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { close(); }
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Hide)
            close();
        return QFrame::eventFilter(pWatched, pEvent);
    }
};

QStyle::StandardPixmap IconPixmap(BalloonIcon icon)
{
    switch (icon) {
    case BalloonIcon::Warning: return QStyle::SP_MessageBoxWarning;
    case BalloonIcon::Error: return QStyle::SP_MessageBoxCritical;
    // Information, and also None (which ShowBalloonTip never asks for), use the information icon.
    default: return QStyle::SP_MessageBoxInformation;
    }
}

} // namespace

void ShowBalloonTip(const BalloonTipParams& p)
{
    if (script::IsEnabled()) {
        // The anchor is recorded by its objectName, or as empty when there is no anchor.
        g_shown.append({p.pAnchor ? p.pAnchor->objectName() : QString(), p.ptAnchor, p.strTitle, p.strText, p.icon,
                        p.nTimeoutMs});
        return;
    }
    CloseBalloonTip();
    auto* tip = new BalloonFrame;
    auto* grid = new QGridLayout(tip);
    int column = 0;
    // Without an icon, the title and text take column 0.
    if (p.icon != BalloonIcon::None) {
        auto* icon = new QLabel(tip);
        const int size = tip->style()->pixelMetric(QStyle::PM_SmallIconSize);
        icon->setPixmap(tip->style()->standardIcon(IconPixmap(p.icon)).pixmap(size, size));
        grid->addWidget(icon, 0, column++, Qt::AlignTop);
    }
    auto* title = new QLabel(p.strTitle, tip);
    title->setObjectName(QStringLiteral("title"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, column);
    auto* text = new QLabel(p.strText, tip);
    text->setObjectName(QStringLiteral("text"));
    text->setTextFormat(Qt::PlainText);
    grid->addWidget(text, 1, column);

    // Without an anchor, ptAnchor is taken as a screen position.
    const QPoint at = p.pAnchor ? p.pAnchor->mapToGlobal(p.ptAnchor) : p.ptAnchor;
    tip->adjustSize();
    tip->move(at);
    if (p.pAnchor)
        tip->FollowWindowOf(p.pAnchor);
    tip->show();
    if (p.nTimeoutMs > 0)
        QTimer::singleShot(p.nTimeoutMs, tip, &QWidget::close);
    g_open = tip;
}

void CloseBalloonTip()
{
    if (g_open)
        g_open->close();
    g_open = nullptr;
}

QWidget* OpenBalloonTip()
{
    return g_open.data();
}

namespace script {

const QList<ShownBalloonTip>& BalloonTips()
{
    return g_shown;
}

namespace detail {
void ResetBalloonTips()
{
    g_shown.clear();
}
} // namespace detail

} // namespace script

} // namespace plat

/*
 * Shows a frameless, always-on-top bitmap with two text lines, for the splash and the About
 * window. Create stores the parent, timeout and style, and must come before SetBitmap, which sizes
 * the window and computes its centre from that style and parent. Show moves the window to that
 * point, fades it in, starts the close timer and, with hide-on-click, filters the whole
 * application's events. The timer, a click and a key all end in Hide, which runs once and then
 * fades out or closes. WA_DeleteOnClose deletes the object, and a static list tracks the live
 * instances.
 */
#include "shell/CSplashScreenEx.h"

#include "res/Bitmaps.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>

namespace {
// The only timer this window sets. OnTimer ignores any other id.
constexpr plat::UINT_PTR TIMER_CLOSE = 0;

QList<CSplashScreenEx*>& Alive()
{
    // A function-local static, created on first use, so it exists before any splash does.
    static QList<CSplashScreenEx*> s_alive;
    return s_alive;
}
} // namespace

CSplashScreenEx::CSplashScreenEx()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_font(QWidget::font())
{
    // Close deletes the object, so no pointer may be kept after Hide finishes.
    setAttribute(Qt::WA_DeleteOnClose);
    // The splash never takes the keyboard. Keys reach it through the application-wide filter
    // instead.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("SplashScreenExClass"));
    // The destructor removes the entry again, so Instances lists only objects not yet deleted.
    Alive().append(this);
}

CSplashScreenEx::~CSplashScreenEx()
{
    Alive().removeAll(this);
}

QList<CSplashScreenEx*> CSplashScreenEx::Instances()
{
    return Alive();
}

bool CSplashScreenEx::Create(QWidget* pParent, unsigned nTimeout, unsigned nStyle)
{
    m_pParentWnd = pParent;
    m_strText1.clear();
    m_nTimeout = nTimeout;
    m_nStyle = nStyle;
    if (pParent)
        setParent(pParent, windowFlags());
    return true;
}

bool CSplashScreenEx::SetBitmap(unsigned nID)
{
    m_bitmap = res::LoadBitmap(nID);
    // When the bitmap cannot be loaded, the size and the position stay as they were.
    if (m_bitmap.isNull())
        return false;
    setFixedSize(m_bitmap.size());
    PositionWindow();
    return true;
}

void CSplashScreenEx::PositionWindow()
{
    QRect rcCentre;
    // With CSS_CENTERAPP and a parent, the window is centred on the parent's frame. Otherwise it
    // is centred on the primary screen's free area.
    if ((m_nStyle & CSS_CENTERAPP) && m_pParentWnd)
        rcCentre = m_pParentWnd->frameGeometry();
    else if (QScreen* pScreen = QGuiApplication::primaryScreen())
        rcCentre = pScreen->availableGeometry();
    if (rcCentre.isValid())
        m_ptPosition = rcCentre.center() - QPoint(m_bitmap.width() / 2, m_bitmap.height() / 2);
}

void CSplashScreenEx::SetTextRect1(const QRect& rc)
{
    m_rcText1 = rc;
    // The repaint is immediate. The format and colour setters below do not repaint, so their
    // changes show at the next paint.
    repaint();
}

void CSplashScreenEx::SetTextRect2(const QRect& rc)
{
    m_rcText2 = rc;
    repaint();
}

void CSplashScreenEx::SetText1(const QString& strText)
{
    m_strText1 = strText;
    repaint();
}

void CSplashScreenEx::SetText2(const QString& strText)
{
    m_strText2 = strText;
    repaint();
}

void CSplashScreenEx::SetTextFormat1(unsigned nFormat)
{
    m_nFormat1 = nFormat;
}

void CSplashScreenEx::SetTextFormat2(unsigned nFormat)
{
    m_nFormat2 = nFormat;
}

void CSplashScreenEx::SetTextColor(const QColor& colour)
{
    m_textColor = colour;
}

void CSplashScreenEx::SetTextFont()
{
    // The font is fixed here: Arial 9 pt bold, with no italic or underline.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    font.setBold(true);
    font.setItalic(false);
    font.setUnderline(false);
    m_font = font;
}

void CSplashScreenEx::Show()
{
    move(m_ptPosition);
    if ((m_nStyle & CSS_FADEIN)) {
        // Opacity is set to 0 before show, so the window does not flash fully drawn. The animation
        // belongs to the window and deletes itself when it stops.
        setWindowOpacity(0.0);
        show();
        auto* pFade = new QPropertyAnimation(this, "windowOpacity", this);
        pFade->setDuration(FADE_IN_MS);
        pFade->setEndValue(1.0);
        pFade->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        show();
    }
    // A timeout of 0 sets no timer: the splash stays until it is hidden.
    if (m_nTimeout != 0)
        SetTimer(TIMER_CLOSE, m_nTimeout);
    if (m_nStyle & CSS_HIDEONCLICK)
        QCoreApplication::instance()->installEventFilter(this);
}

void CSplashScreenEx::Hide()
{
    if (m_bHiding)
        return;
    // Set first, so a timer, key or click arriving during the fade-out does not start a second
    // Hide. It is never cleared.
    m_bHiding = true;
    KillTimer(TIMER_CLOSE);
    QCoreApplication::instance()->removeEventFilter(this);
    // A hidden window closes at once. Otherwise close runs when the fade ends, and
    // WA_DeleteOnClose then deletes it.
    if ((m_nStyle & CSS_FADEOUT) && isVisible()) {
        auto* pFade = new QPropertyAnimation(this, "windowOpacity", this);
        pFade->setDuration(FADE_OUT_MS);
        pFade->setEndValue(0.0);
        connect(pFade, &QPropertyAnimation::finished, this, &QWidget::close);
        pFade->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        close();
    }
}

void CSplashScreenEx::OnTimer(plat::UINT_PTR nIDEvent)
{
    if (nIDEvent != TIMER_CLOSE)
        return;
    KillTimer(TIMER_CLOSE);
    Hide();
}

int CSplashScreenEx::AlignmentOf(unsigned nFormat)
{
    int nFlags = 0;
    // Centre wins over right. The default format gives AlignHCenter | AlignVCenter | TextWordWrap.
    if (nFormat & DT_CENTER)
        nFlags |= Qt::AlignHCenter;
    else if (nFormat & DT_RIGHT)
        nFlags |= Qt::AlignRight;
    else
        nFlags |= Qt::AlignLeft;
    nFlags |= (nFormat & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
    if (nFormat & DT_WORDBREAK)
        nFlags |= Qt::TextWordWrap;
    if (nFormat & DT_EXPANDTABS)
        nFlags |= Qt::TextExpandTabs;
    return nFlags;
}

void CSplashScreenEx::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The bitmap is drawn at the origin, and both texts go on top of it in their own rectangles
    // and formats.
    p.drawPixmap(0, 0, m_bitmap);
    p.setFont(m_font);
    p.setPen(m_textColor);
    p.drawText(m_rcText1, AlignmentOf(m_nFormat1), m_strText1);
    p.drawText(m_rcText2, AlignmentOf(m_nFormat2), m_strText2);
}

void CSplashScreenEx::mousePressEvent(QMouseEvent* pEvent)
{
    if (m_nStyle & CSS_HIDEONCLICK) {
        pEvent->accept();
        Hide();
        return;
    }
    QWidget::mousePressEvent(pEvent);
}

bool CSplashScreenEx::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Without hide-on-click, or once hiding has begun, every event passes on untouched.
    if (!(m_nStyle & CSS_HIDEONCLICK) || m_bHiding)
        return QWidget::eventFilter(pWatched, pEvent);
    switch (pEvent->type()) {
    case QEvent::ShortcutOverride:
        // Taken, so no shortcut runs: the key comes as a key press, below.
        pEvent->accept();
        return true;
    case QEvent::KeyPress:
        // A key press in any window is swallowed and hides the splash. Mouse presses are not
        // filtered and only hide it when they land on the splash itself.
        pEvent->accept();
        Hide();
        return true;
    default:
        return QWidget::eventFilter(pWatched, pEvent);
    }
}

void CSplashScreenEx::keyPressEvent(QKeyEvent* pEvent)
{
    if (m_nStyle & CSS_HIDEONCLICK) {
        pEvent->accept();
        Hide();
        return;
    }
    QWidget::keyPressEvent(pEvent);
}

/*
 * Builds the two arrow buttons and routes them, along with the buddy's Up and Down keys, into
 * Press. Press offers the step to the owner's handler, then SetPos clamps the result and writes it
 * to the buddy. While the buddy shows the number, its text rather than m_nPos is the position, so
 * a number the user typed is where the next step starts.
 */
#include "platform/CSpinButtonCtrl.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/DlgItem.h"
#include "platform/Format.h"
#include "platform/UserEdits.h"
#include "platform/Wtoi.h"

namespace plat {

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* pParent) : QWidget(pParent)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    auto addArrow = [&](Qt::ArrowType arrow, int nDirection) {
        auto* pButton = new QToolButton(this);
        pButton->setArrowType(arrow);
        // Auto-repeat makes a held arrow press again and again; having no focus, the buttons leave
        // the caret in the buddy.
        pButton->setAutoRepeat(true);
        pButton->setFixedSize(16, 11);
        pButton->setFocusPolicy(Qt::NoFocus);
        connect(pButton, &QToolButton::clicked, this, [this, nDirection] { Press(nDirection); });
        pLayout->addWidget(pButton);
    };
    addArrow(Qt::UpArrow, 1);
    addArrow(Qt::DownArrow, -1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

CSpinButtonCtrl::~CSpinButtonCtrl()
{
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
}

void CSpinButtonCtrl::SetBuddy(QWidget* pBuddy)
{
    // The old buddy loses the filter first, so it no longer steps this control.
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = pBuddy;
    // The arrow keys in the buddy step as the arrows do.
    if (m_pBuddy)
        m_pBuddy->installEventFilter(this);
}

void CSpinButtonCtrl::SetRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
}

void CSpinButtonCtrl::GetRange(int& nLower, int& nUpper) const
{
    nLower = m_nLower;
    nUpper = m_nUpper;
}

int CSpinButtonCtrl::Clamp(int nValue) const
{
    // min and max allow a reversed range: with 10..0, 12 becomes 10 and -3 becomes 0.
    return std::clamp(nValue, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
}

void CSpinButtonCtrl::ShowInBuddy(int nValue)
{
    if (m_pBuddy && m_bBuddyInt)
        SetWindowText(m_pBuddy, Format(m_strFormat, nValue));
}

void CSpinButtonCtrl::SetPos(int nPos)
{
    // A refill leaves the value the user stepped to.
    if (!ui::MayRefill(this))
        return;
    m_nPos = Clamp(nPos);
    ShowInBuddy(m_nPos);
}

int CSpinButtonCtrl::GetPos() const
{
    if (m_pBuddy && m_bBuddyInt)
        return _wtoi(GetWindowText(m_pBuddy));
    return m_nPos;
}

void CSpinButtonCtrl::Press(int nDirection)
{
    if (!isEnabled())
        return;
    const int nPos = GetPos();
    const int nDelta = nDirection * m_nStep;
    // Example: step 5, a down press and position 3 give a delta of -5. Unless the handler returns
    // true, SetPos(-2) clamps to 0 in the default 0..100 range.
    if (m_fnDeltaPos && m_fnDeltaPos(nPos, nDelta))
        return;
    SetPos(nPos + nDelta);
}

bool CSpinButtonCtrl::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pBuddy && pEvent->type() == QEvent::KeyPress) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if (nKey == Qt::Key_Up || nKey == Qt::Key_Down) {
            Press(nKey == Qt::Key_Up ? 1 : -1);
            // Consuming the key keeps the buddy from handling it as well; other keys and other
            // objects pass on.
            return true;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

} // namespace plat

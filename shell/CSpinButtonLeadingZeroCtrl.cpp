#include "shell/CSpinButtonLeadingZeroCtrl.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Format.h"
#include "platform/Wtoi.h"

CSpinButtonLeadingZeroCtrl::CSpinButtonLeadingZeroCtrl(QWidget* pParent) : QWidget(pParent)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    auto addArrow = [&](Qt::ArrowType arrow, int nDelta) {
        auto* pButton = new QToolButton(this);
        pButton->setArrowType(arrow);
        pButton->setAutoRepeat(true);
        pButton->setFixedSize(16, 11);
        connect(pButton, &QToolButton::clicked, this, [this, nDelta] { OnDeltaPos(nDelta); });
        pLayout->addWidget(pButton);
    };
    addArrow(Qt::UpArrow, 1);
    addArrow(Qt::DownArrow, -1);
}

void CSpinButtonLeadingZeroCtrl::SetRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
}

void CSpinButtonLeadingZeroCtrl::GetRange(int& nLower, int& nUpper) const
{
    nLower = m_nLower;
    nUpper = m_nUpper;
}

void CSpinButtonLeadingZeroCtrl::OnDeltaPos(int nDelta)
{
    if (!m_pBuddy)
        return;
    int nValue = plat::_wtoi(m_pBuddy->text()) + nDelta;
    if (nValue < m_nLower)
        nValue = m_nLower;
    if (nValue > m_nUpper)
        nValue = m_nUpper;
    m_pBuddy->setText(plat::Format(u"%02d", nValue));
    m_nPos = nValue; // the control's own position follows
}

#include "dialogs/CDeadbandEdit.h"

#include <algorithm>

#include "platform/DlgItem.h"
#include "platform/Wtoi.h"

namespace {

// Sums beyond the 32-bit range stop at its ends.
int32_t Saturate(int64_t n)
{
    return int32_t(std::clamp<int64_t>(n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

CDeadbandEdit::CDeadbandEdit(QWidget* pParent) : QLineEdit(pParent) {}

void CDeadbandEdit::Setup(int32_t nMinimum, int32_t nMaximum, int32_t nDeadband, int32_t nSide, int nPartnerID)
{
    m_nMinimum = nMinimum;
    m_nMaximum = nMaximum;
    m_nDeadband = nDeadband;
    m_nSide = nSide;
    m_nPartnerID = nPartnerID;
}

int32_t CDeadbandEdit::GetValue() const
{
    return plat::_wtoi(text());
}

void CDeadbandEdit::SetValue(int32_t nValue)
{
    Settle(nValue == CURRENT_TEXT ? GetValue() : nValue);
}

void CDeadbandEdit::Settle(int32_t nValue)
{
    // The minimum wins when the two limits cross.
    nValue = std::max(std::min(nValue, m_nMaximum), m_nMinimum);
    setText(QString::number(nValue));

    if (m_nSide != PartnerAbove && m_nSide != PartnerBelow)
        return;
    auto* pPartner = dynamic_cast<CDeadbandEdit*>(plat::GetDlgItem(parentWidget(), m_nPartnerID));
    if (!pPartner || pPartner == this)
        return;
    // The partner's text alone moves: its own limits and partner are left
    // to the owner's choice of ranges.
    const int64_t nPartner = pPartner->GetValue();
    if (m_nSide == PartnerBelow && nValue < nPartner + m_nDeadband)
        pPartner->setText(QString::number(Saturate(int64_t(nValue) - m_nDeadband)));
    else if (m_nSide == PartnerAbove && nPartner - m_nDeadband < nValue)
        pPartner->setText(QString::number(Saturate(int64_t(nValue) + m_nDeadband)));
}

void CDeadbandEdit::Step(int nDelta)
{
    Settle(Saturate(int64_t(GetValue()) + nDelta));
}

void CDeadbandEdit::focusOutEvent(QFocusEvent* pEvent)
{
    QLineEdit::focusOutEvent(pEvent);
    SetValue(CURRENT_TEXT);
}

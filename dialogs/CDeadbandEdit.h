#pragma once
// A whole-number edit that keeps its value within a range and, as one half of
// a pair (a "turn on" and a "turn off" limit), pushes its partner so that the
// two stay at least a deadband apart. The text is the value; whatever was
// typed is settled when the edit loses the focus.
#include <QLineEdit>
#include <cstdint>
#include <limits>

class CDeadbandEdit : public QLineEdit
{
public:
    // Which side of this value the partner is kept on.
    enum Side : int32_t { NoPartner = 0, PartnerAbove = 1, PartnerBelow = 2 };
    // SetValue's stand-in for "the value now in the text".
    static constexpr int32_t CURRENT_TEXT = std::numeric_limits<int32_t>::max();

    explicit CDeadbandEdit(QWidget* pParent = nullptr);

    void Setup(int32_t nMinimum, int32_t nMaximum, int32_t nDeadband, int32_t nSide, int nPartnerID);

    // The text as a number: leading blanks, a sign, digits up to the first
    // other character, saturating at the 32-bit limits; 0 without digits.
    int32_t GetValue() const;
    // Clamps the value into range, shows it and pushes the partner.
    void SetValue(int32_t nValue);
    // A spin press beside the edit: the shown value moved by the step.
    void Step(int nDelta);

    int32_t m_nMinimum = 0;
    int32_t m_nMaximum = 100;
    int32_t m_nDeadband = 0;
    int32_t m_nSide = NoPartner;
    int m_nPartnerID = 0;

protected:
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    void Settle(int32_t nValue);
};

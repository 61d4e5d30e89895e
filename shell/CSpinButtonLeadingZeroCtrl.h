#pragma once
// An up-down control beside an edit (its buddy): each step writes the buddy's
// value, kept within the range, with at least two digits ("05").
#include <QPointer>
#include <QWidget>

class QLineEdit;

class CSpinButtonLeadingZeroCtrl : public QWidget
{
public:
    explicit CSpinButtonLeadingZeroCtrl(QWidget* pParent = nullptr);

    void SetBuddy(QLineEdit* pBuddy) { m_pBuddy = pBuddy; }
    QLineEdit* GetBuddy() const { return m_pBuddy; }
    void SetRange(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    int GetPos() const { return m_nPos; }

    // The position is about to change by nDelta (+1 up, -1 down): the buddy
    // gets its value plus the step, raised to the lower bound, then cut to
    // the upper one.
    void OnDeltaPos(int nDelta);

private:
    QPointer<QLineEdit> m_pBuddy;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
};

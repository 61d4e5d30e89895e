#pragma once
// An up-down control: two arrow buttons (and the arrow keys in its buddy)
// that step a position within a range. Each press is first offered to the
// owner, who may refuse it; then the position moves, clamped to the range,
// and, unless told otherwise, the buddy edit shows the new number.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace plat {

class CSpinButtonCtrl : public QWidget
{
public:
    explicit CSpinButtonCtrl(QWidget* pParent = nullptr);
    ~CSpinButtonCtrl() override;

    void SetBuddy(QWidget* pBuddy);
    QWidget* GetBuddy() const { return m_pBuddy; }
    // Either bound may be the larger one.
    void SetRange(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    // Change of the position per press.
    void SetStep(int nStep) { m_nStep = nStep; }
    int GetStep() const { return m_nStep; }
    // Whether a step writes the buddy's text (and reads the position from it).
    void SetBuddyInt(bool bOn) { m_bBuddyInt = bOn; }
    bool GetBuddyInt() const { return m_bBuddyInt; }
    // printf-style format of the buddy's number ("%d", "%02d").
    void SetBuddyFormat(const QString& strFormat) { m_strFormat = strFormat; }

    // Sets the position, clamped to the range, and shows it in the buddy.
    void SetPos(int nPos);
    // The buddy's number while the buddy shows it, else the last position.
    int GetPos() const;

    // Who hears of a press before it takes effect: (position, signed step)
    // -> true refuses it. The control map sets it.
    void SetDeltaPosHandler(std::function<bool(int nPos, int nDelta)> fn) { m_fnDeltaPos = std::move(fn); }

    // One press: +1 up, -1 down.
    void Press(int nDirection);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    int Clamp(int nValue) const;
    void ShowInBuddy(int nValue);

    QPointer<QWidget> m_pBuddy;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
    int m_nStep = 1;
    bool m_bBuddyInt = true;
    QString m_strFormat = QStringLiteral("%d");
    std::function<bool(int, int)> m_fnDeltaPos;
};

} // namespace plat

#pragma once
// The start-time picker of a time-program slot: hours and minutes stepped
// with the arrows, each field wrapping round as it goes past its end, and a
// "no time" state that shows nothing until a time is set or stepped to.
#include <QTimeEdit>

class CPlanTimeEdit : public QTimeEdit
{
public:
    explicit CPlanTimeEdit(QWidget* pParent = nullptr);

    // Blank; the value underneath is midnight.
    void SetNone();
    bool IsNone() const { return m_bNone; }
    void SetTime(const QTime& time);

    void stepBy(int nSteps) override;

protected:
    QString textFromDateTime(const QDateTime& dateTime) const override;

private:
    bool m_bNone = false;
};

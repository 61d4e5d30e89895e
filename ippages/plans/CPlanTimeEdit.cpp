#include "ippages/plans/CPlanTimeEdit.h"

#include <QLineEdit>

CPlanTimeEdit::CPlanTimeEdit(QWidget* pParent) : QTimeEdit(pParent)
{
    // A minute stepped past 59 comes round to 0 within the hour.
    setWrapping(true);
}

void CPlanTimeEdit::SetNone()
{
    m_bNone = true;
    if (time() != QTime(0, 0))
        setTime(QTime(0, 0));
    lineEdit()->clear();
}

void CPlanTimeEdit::SetTime(const QTime& time)
{
    const bool bWasNone = m_bNone;
    m_bNone = false;
    if (time != this->time())
        setTime(time);
    else if (bWasNone)
        lineEdit()->setText(textFromDateTime(dateTime()));
}

void CPlanTimeEdit::stepBy(int nSteps)
{
    if (m_bNone) {
        // The first press shows the time that was hidden.
        SetTime(time());
        return;
    }
    QTimeEdit::stepBy(nSteps);
}

QString CPlanTimeEdit::textFromDateTime(const QDateTime& dateTime) const
{
    return m_bNone ? QString() : QTimeEdit::textFromDateTime(dateTime);
}

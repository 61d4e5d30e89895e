#pragma once
// An edit that takes up to eight hexadecimal digits.
#include <QLineEdit>

class CHexEdit : public QLineEdit
{
public:
    static constexpr int MAX_DIGITS = 8;

    explicit CHexEdit(QWidget* pParent = nullptr);

    // The text read as a hexadecimal number; false when it holds none.
    bool GetValue(unsigned& nValue) const;
    unsigned GetValueOrZero() const;
    // Eight digits, leading zeros.
    void SetValue(unsigned nValue);

    bool AcceptsChar(QChar c) const;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
};

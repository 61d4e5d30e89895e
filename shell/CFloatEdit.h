#pragma once
// An edit that takes only a decimal number typed as digits and one point.
#include <QLineEdit>

class CFloatEdit : public QLineEdit
{
public:
    explicit CFloatEdit(QWidget* pParent = nullptr);

    // The text read as a decimal number; false (value untouched) when it
    // holds none.
    bool GetValue(float& fValue) const;
    float GetValueOrZero() const;
    // Shown with four decimals.
    void SetValue(double dValue);

    // Whether a typed character is taken; what keyPressEvent asks.
    bool AcceptsChar(QChar c) const;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
};

// The characters the filtering edits see as typed: a backspace or the text
// of a key; empty for keys that type nothing (arrows, Delete, Home).
QString TypedText(const QKeyEvent& event);
// Backspace is taken only where the selection (or caret) starts after the first position.
bool BackspaceAllowed(const QLineEdit& edit);

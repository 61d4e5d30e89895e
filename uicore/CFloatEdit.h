#pragma once
// An edit that takes only a decimal number typed as digits and one point.
#include <QLineEdit>
#include <functional>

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

// A text read as "%f" reads a decimal number; false (value untouched) when
// it holds none.
bool ReadFloatText(const QString& strText, float& fValue);

// The text a key types: empty for keys that type nothing (Return, Escape,
// Delete, Backspace, arrows, Home, shortcuts), which the filtering edits
// leave alone.
QString TypedText(const QKeyEvent& event);
// Whether the key types something the edit does not take (it is swallowed then).
bool RefusesTyping(const QKeyEvent& event, const std::function<bool(QChar)>& accepts);

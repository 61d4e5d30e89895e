#pragma once
// An edit that takes only a whole number, with a minus sign at its start.
#include <QLineEdit>

class CIntEdit : public QLineEdit
{
public:
    explicit CIntEdit(QWidget* pParent = nullptr);
    bool AcceptsChar(QChar c) const;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
};

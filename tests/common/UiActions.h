#pragma once
// What a person does to a form's controls, found by id, for GUI tests: each
// action raises the notifications the real gesture raises, so control maps
// route it as they would route the user's.
#include <QObject>
#include <QString>
#include <QWizard>
#include <gtest/gtest.h>

class QWidget;

namespace test {

// The first descendant with that id and type; a failure of the running test
// and null when there is none.
template <class T>
T* Item(const QObject& root, int nID)
{
    T* p = root.findChild<T*>(QString::number(nID));
    EXPECT_NE(p, nullptr) << "no control " << nID;
    return p;
}

// Presses a button, check box or radio button (a disabled one ignores it).
// False when there is no such enabled control.
bool Click(QWidget* pRoot, int nID);
// Replaces an edit's text as typing would (the edit tells it was edited),
// then leaves the field.
bool Type(QWidget* pRoot, int nID, const QString& strText);
// Chooses an entry of a combo box or list by index.
bool Choose(QWidget* pRoot, int nID, int nIndex);
// Presses an up-down control's arrow: +1 up, -1 down.
bool Step(QWidget* pRoot, int nID, int nDirection);
// Releases the left mouse button over the middle of a control, as the form
// (pRoot) receives it when the control takes no clicks itself (a picture).
bool ReleaseOver(QWidget* pRoot, int nID);
// Presses a wizard's button and lets the pages' posted button states apply.
void Press(QWizard& wizard, QWizard::WizardButton which);

} // namespace test

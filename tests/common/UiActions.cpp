/*
 * Drives dialog controls by id as a user would. Each action looks the control up under a root and
 * returns false when the control is missing or will not take the input. It then raises the signals
 * and events that real input raises, because setting values alone does not raise them.
 */
#include "common/UiActions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"

namespace test {

bool Click(QWidget* pRoot, int nID)
{
    auto* p = qobject_cast<QAbstractButton*>(plat::GetDlgItem(pRoot, nID));
    // A disabled button would not react to a user's click, so the action fails instead.
    if (!p || !p->isEnabled())
        return false;
    p->click();
    return true;
}

bool Type(QWidget* pRoot, int nID, const QString& strText)
{
    QWidget* p = plat::GetDlgItem(pRoot, nID);
    if (!p || !p->isEnabled())
        return false;
    if (auto* pEdit = qobject_cast<QLineEdit*>(p)) {
        // A read-only edit refuses typing, as it would refuse a user.
        if (pEdit->isReadOnly())
            return false;
        pEdit->setText(strText); // the edit keeps to its own limit
        // What typing raises, as setting the text does not.
        emit pEdit->textEdited(pEdit->text());
    } else if (auto* pText = qobject_cast<QPlainTextEdit*>(p)) {
        pText->setPlainText(strText);
    } else if (auto* pCombo = qobject_cast<QComboBox*>(p); pCombo && pCombo->isEditable()) {
        pCombo->setEditText(strText);
        if (pCombo->lineEdit())
            emit pCombo->lineEdit()->textEdited(pCombo->currentText());
    } else {
        return false;
    }
    // Every typed control then gets a focus-out, as when the user tabs away.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(p, &out);
    return true;
}

bool Choose(QWidget* pRoot, int nID, int nIndex)
{
    QWidget* p = plat::GetDlgItem(pRoot, nID);
    if (!p || !p->isEnabled())
        return false;
    if (auto* pCombo = qobject_cast<QComboBox*>(p)) {
        // An index outside 0 to count-1 fails; for example, index 3 on a three-item combo.
        if (nIndex < 0 || nIndex >= pCombo->count())
            return false;
        pCombo->setCurrentIndex(nIndex);
        // setCurrentIndex does not emit activated, which Qt raises only on a user's choice, so it
        // is emitted here.
        emit pCombo->activated(nIndex);
        return true;
    }
    if (auto* pList = qobject_cast<QListWidget*>(p)) {
        if (nIndex < 0 || nIndex >= pList->count())
            return false;
        // A list needs no extra signal; setting the current row is all this does.
        pList->setCurrentRow(nIndex);
        return true;
    }
    return false;
}

bool Step(QWidget* pRoot, int nID, int nDirection)
{
    auto* p = dynamic_cast<plat::CSpinButtonCtrl*>(plat::GetDlgItem(pRoot, nID));
    if (!p || !p->isEnabled())
        return false;
    p->Press(nDirection);
    return true;
}

bool ReleaseOver(QWidget* pRoot, int nID)
{
    QWidget* pControl = plat::GetDlgItem(pRoot, nID);
    // Unlike the other actions, this one does not require the control to be enabled.
    if (!pControl)
        return false;
    // The release goes to the root, so the control's centre is mapped into root coordinates. A
    // 40x10 control at (10,20) in the root has centre (19,4), so the release is sent at (29,24).
    const QPointF pt = pControl->mapTo(pRoot, pControl->rect().center());
    QMouseEvent release(QEvent::MouseButtonRelease, pt, pRoot->mapToGlobal(pt), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(pRoot, &release);
    return true;
}

void Press(QWizard& wizard, QWizard::WizardButton which)
{
    wizard.button(which)->click();
    // Posted events are delivered before returning, so whatever the click queued has already run.
    QCoreApplication::sendPostedEvents();
}

} // namespace test

/*
 * Windows-style dialog helpers over Qt widgets. A control's numeric id is its objectName, found
 * with findChild. Text, check state, selection and item data are read and written by casting to
 * the concrete widget class. A null widget or root gives an empty or neutral answer. Setters that
 * would overwrite what the user may have typed first ask ui::MayRefill, so a refill leaves an
 * edited control alone; enabling, bolding and list-widget selection do not ask.
 */
#include "platform/DlgItem.h"

#include <QFont>

#include "platform/UserEdits.h"
#include "platform/Wtoi.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace plat {

int GetDlgCtrlID(const QWidget* pWnd)
{
    if (!pWnd)
        return 0;
    bool ok = false;
    // An objectName that is not a whole number gives 0, so 0 stands both for no widget and for no
    // id.
    const int nID = pWnd->objectName().toInt(&ok);
    return ok ? nID : 0;
}

void SetDlgCtrlID(QWidget* pWnd, int nID)
{
    if (pWnd)
        pWnd->setObjectName(QString::number(nID));
}

QWidget* GetDlgItem(const QWidget* pRoot, int nID)
{
    if (!pRoot)
        return nullptr;
    // Searches all descendants, not only direct children, so controls nested in group boxes or
    // layouts are found.
    return pRoot->findChild<QWidget*>(QString::number(nID));
}

void SetWindowText(QWidget* pWnd, const QString& strText)
{
    if (!pWnd || !ui::MayRefill(pWnd))
        return;
    // Any widget that is none of these classes falls back to its window title, which the getter
    // below reads the same way.
    if (auto* p = qobject_cast<QLineEdit*>(pWnd))
        p->setText(strText);
    else if (auto* p = qobject_cast<QLabel*>(pWnd))
        p->setText(strText);
    else if (auto* p = qobject_cast<QAbstractButton*>(pWnd))
        p->setText(strText);
    else if (auto* p = qobject_cast<QComboBox*>(pWnd)) {
        // A non-editable combo selects the entry with exactly that text; findText gives -1 when
        // none matches, and index -1 clears the selection.
        if (p->isEditable())
            p->setEditText(strText);
        else
            p->setCurrentIndex(p->findText(strText));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(pWnd))
        p->setPlainText(strText);
    else if (auto* p = qobject_cast<QTextEdit*>(pWnd))
        p->setPlainText(strText);
    else if (auto* p = qobject_cast<QGroupBox*>(pWnd))
        p->setTitle(strText);
    else
        pWnd->setWindowTitle(strText);
}

QString GetWindowText(const QWidget* pWnd)
{
    if (!pWnd)
        return {};
    if (auto* p = qobject_cast<const QLineEdit*>(pWnd))
        return p->text();
    if (auto* p = qobject_cast<const QLabel*>(pWnd))
        return p->text();
    if (auto* p = qobject_cast<const QAbstractButton*>(pWnd))
        return p->text();
    if (auto* p = qobject_cast<const QComboBox*>(pWnd))
        return p->currentText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(pWnd))
        return p->toPlainText();
    if (auto* p = qobject_cast<const QTextEdit*>(pWnd))
        return p->toPlainText();
    if (auto* p = qobject_cast<const QGroupBox*>(pWnd))
        return p->title();
    return pWnd->windowTitle();
}

void SetDlgItemText(QWidget* pRoot, int nID, const QString& strText)
{
    SetWindowText(GetDlgItem(pRoot, nID), strText);
}

QString GetDlgItemText(const QWidget* pRoot, int nID)
{
    return GetWindowText(GetDlgItem(pRoot, nID));
}

void SetDlgItemInt(QWidget* pRoot, int nID, int nValue)
{
    SetDlgItemText(pRoot, nID, QString::number(nValue));
}

int GetDlgItemInt(const QWidget* pRoot, int nID)
{
    // A missing control gives an empty text and so 0, the same result as a control that holds "0".
    return _wtoi(GetDlgItemText(pRoot, nID));
}

void CheckDlgButton(QWidget* pRoot, int nID, int nCheck)
{
    // Only BST_CHECKED checks the button; BST_INDETERMINATE and any other value clear it.
    if (auto* p = qobject_cast<QAbstractButton*>(GetDlgItem(pRoot, nID)); p && ui::MayRefill(p))
        p->setChecked(nCheck == BST_CHECKED);
}

int IsDlgButtonChecked(const QWidget* pRoot, int nID)
{
    auto* p = qobject_cast<QAbstractButton*>(GetDlgItem(pRoot, nID));
    return p && p->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CheckRadioButton(QWidget* pRoot, int nFirst, int nLast, int nID)
{
    // Every id in the range is visited, and ids with no control are passed over silently. Example:
    // (root, 10, 12, 11) clears 10 and 12 and checks 11; an nID outside the range clears them all.
    for (int n = nFirst; n <= nLast; ++n)
        CheckDlgButton(pRoot, n, n == nID ? BST_CHECKED : BST_UNCHECKED);
}

int GetCurSel(const QWidget* pWnd)
{
    if (auto* p = qobject_cast<const QComboBox*>(pWnd))
        return p->currentIndex();
    // Any other widget, or null (qobject_cast of null gives null), reads as no selection.
    if (auto* p = qobject_cast<const QListWidget*>(pWnd))
        return p->currentRow();
    return -1;
}

void SetCurSel(QWidget* pWnd, int nIndex)
{
    if (auto* p = qobject_cast<QComboBox*>(pWnd)) {
        if (ui::MayRefill(p))
            p->setCurrentIndex(nIndex);
    }
    else if (auto* p = qobject_cast<QListWidget*>(pWnd))
        p->setCurrentRow(nIndex);
}

int GetItemData(const QWidget* pWnd, int nIndex)
{
    // Both widget kinds keep item data in Qt::UserRole, the default role of QComboBox::itemData;
    // missing or non-numeric data converts to 0.
    if (auto* p = qobject_cast<const QComboBox*>(pWnd))
        return p->itemData(nIndex).toInt();
    if (auto* p = qobject_cast<const QListWidget*>(pWnd))
        if (const QListWidgetItem* pItem = p->item(nIndex))
            return pItem->data(Qt::UserRole).toInt();
    return 0;
}

int FindItemData(const QWidget* pWnd, int nData)
{
    if (auto* p = qobject_cast<const QComboBox*>(pWnd))
        return p->findData(nData);
    if (auto* p = qobject_cast<const QListWidget*>(pWnd))
        for (int i = 0; i < p->count(); ++i)
            if (p->item(i)->data(Qt::UserRole) == QVariant(nData))
                return i;
    return -1;
}

int SelectString(QWidget* pWnd, const QString& strPrefix)
{
    auto* p = qobject_cast<QComboBox*>(pWnd);
    // The first match is returned even when MayRefill refuses; in that case the selection stays
    // where the user left it.
    for (int i = 0; p && i < p->count(); ++i) {
        if (p->itemText(i).startsWith(strPrefix, Qt::CaseInsensitive)) {
            if (ui::MayRefill(p))
                p->setCurrentIndex(i);
            return i;
        }
    }
    return -1;
}

void EnableDlgItem(QWidget* pRoot, int nID, bool bEnable)
{
    if (QWidget* p = GetDlgItem(pRoot, nID))
        p->setEnabled(bEnable);
}

void SetDlgItemBold(QWidget* pRoot, int nID)
{
    if (QWidget* p = GetDlgItem(pRoot, nID)) {
        // Changes only the weight of the widget's current font; once set, the font no longer
        // follows the parent's font.
        QFont font = p->font();
        font.setBold(true);
        p->setFont(font);
    }
}

} // namespace plat

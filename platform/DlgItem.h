#pragma once
#include <QString>

class QWidget;

// Controls of a dialog or form are found by their numeric id, which each
// control carries as its objectName ("1045"). While a reply or a refresh
// refills a form, the setters leave the value of a control the user changed
// as it is (platform/UserEdits.h).
namespace plat {

constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;

// The control's id; 0 when its objectName is not a number.
int GetDlgCtrlID(const QWidget* pWnd);
void SetDlgCtrlID(QWidget* pWnd, int nID);

// The first descendant of pRoot with that id; null when none.
QWidget* GetDlgItem(const QWidget* pRoot, int nID);

// Text of labels, edits, buttons, group boxes, combo boxes and text edits.
void SetWindowText(QWidget* pWnd, const QString& strText);
QString GetWindowText(const QWidget* pWnd);

void SetDlgItemText(QWidget* pRoot, int nID, const QString& strText);
QString GetDlgItemText(const QWidget* pRoot, int nID);
void SetDlgItemInt(QWidget* pRoot, int nID, int nValue);
// The text read as a number by the C runtime's rule; 0 when no control.
int GetDlgItemInt(const QWidget* pRoot, int nID);

void CheckDlgButton(QWidget* pRoot, int nID, int nCheck);
int IsDlgButtonChecked(const QWidget* pRoot, int nID);

// Checks nID and clears every other button from nFirst to nLast.
void CheckRadioButton(QWidget* pRoot, int nFirst, int nLast, int nID);

void EnableDlgItem(QWidget* pRoot, int nID, bool bEnable);
// Shows the control's text in the bold weight of its font.
void SetDlgItemBold(QWidget* pRoot, int nID);

// Combo boxes and lists (QComboBox, QListWidget): the selected entry (-1
// none), selecting one, an entry's item data (0 when it has none), and the
// entry holding some item data (-1 when none does).
int GetCurSel(const QWidget* pWnd);
void SetCurSel(QWidget* pWnd, int nIndex);
int GetItemData(const QWidget* pWnd, int nIndex);
int FindItemData(const QWidget* pWnd, int nData);
// Selects the first entry of a combo box that begins with the text (any
// case) and returns its index; -1, and the selection left as it was, when
// none does.
int SelectString(QWidget* pWnd, const QString& strPrefix);

} // namespace plat

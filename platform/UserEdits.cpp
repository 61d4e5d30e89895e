/*
 * Keeps the user's unapplied changes as a boolean dynamic property on each control, with helpers
 * that treat a radio group and an up-down's buddy as one value. SentEdits records what marked
 * controls showed when a write left, so a later success clears only the marks still matching.
 * RefillScope drives a depth counter that MayRefill reads.
 */
#include "platform/UserEdits.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include "platform/CSpinButtonCtrl.h"
#include "platform/ControlMap.h"
#include "platform/DlgItem.h"

namespace plat::ui {

namespace {

// Name of the dynamic property holding the mark; Unmark sets it to an invalid QVariant, which
// removes it.
constexpr char kEdited[] = "plat_ui_user_edit";

// Replies and refreshes run on the user-interface thread only.
int g_nRefillDepth = 0;

bool Marked(const QWidget* pControl)
{
    return pControl && pControl->property(kEdited).toBool();
}

void Unmark(QWidget* pControl)
{
    if (pControl && pControl->property(kEdited).isValid())
        pControl->setProperty(kEdited, QVariant());
}

// What the control shows, as far as the user can change it.
QVariant Shown(const QWidget* pControl)
{
    if (const auto* pSpin = dynamic_cast<const CSpinButtonCtrl*>(pControl))
        return pSpin->GetPos();
    if (const auto* p = qobject_cast<const QAbstractButton*>(pControl)) {
        // A radio button stands for its group: which of them is checked.
        if (const QButtonGroup* pGroup = p->group())
            return int(pGroup->buttons().indexOf(pGroup->checkedButton()));
        return p->isChecked();
    }
    if (const auto* p = qobject_cast<const QComboBox*>(pControl))
        return QStringList{QString::number(p->currentIndex()), p->currentText()};
    if (const auto* p = qobject_cast<const QLineEdit*>(pControl))
        return p->text();
    if (const auto* p = qobject_cast<const QAbstractSpinBox*>(pControl))
        return p->text();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(pControl))
        return p->toPlainText();
    if (const auto* p = qobject_cast<const QTextEdit*>(pControl))
        return p->toPlainText();
    // A control of its own made of edits (an address entry).
    QStringList texts;
    // Otherwise the texts of the child edits in findChildren order; a control with no edits gives
    // an empty list.
    for (const QLineEdit* pEdit : pControl->findChildren<QLineEdit*>())
        texts << pEdit->text();
    return texts;
}

} // namespace

void MarkUserEdit(QWidget* pControl)
{
    // Marking the buddy, which IsUserEdit and ForgetUserEdit consult for an up-down, lets stepping
    // and typing share one mark; an up-down without a buddy is marked itself.
    if (const auto* pSpin = dynamic_cast<const CSpinButtonCtrl*>(pControl); pSpin && pSpin->GetBuddy())
        pControl = pSpin->GetBuddy();
    if (pControl)
        pControl->setProperty(kEdited, true);
}

bool IsUserEdit(const QWidget* pControl)
{
    if (!pControl)
        return false;
    if (Marked(pControl))
        return true;
    // A radio button's state is its group's: checking one clears the others.
    if (const auto* pButton = qobject_cast<const QAbstractButton*>(pControl))
        if (const QButtonGroup* pGroup = pButton->group())
            for (const QAbstractButton* p : pGroup->buttons())
                if (Marked(p))
                    return true;
    // An up-down shows the buddy's value.
    if (const auto* pSpin = dynamic_cast<const CSpinButtonCtrl*>(pControl))
        return Marked(pSpin->GetBuddy());
    return false;
}

void ForgetUserEdit(QWidget* pControl)
{
    if (!pControl)
        return;
    Unmark(pControl);
    if (auto* pButton = qobject_cast<QAbstractButton*>(pControl))
        if (QButtonGroup* pGroup = pButton->group())
            for (QAbstractButton* p : pGroup->buttons())
                Unmark(p);
    if (auto* pSpin = dynamic_cast<CSpinButtonCtrl*>(pControl))
        Unmark(pSpin->GetBuddy());
}

bool HasUserEdits(const QWidget* pRoot)
{
    if (!pRoot)
        return false;
    if (Marked(pRoot))
        return true;
    const QList<QWidget*> children = pRoot->findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(), [](const QWidget* p) { return Marked(p); });
}

void ForgetUserEdits(QWidget* pRoot)
{
    if (!pRoot)
        return;
    Unmark(pRoot);
    for (QWidget* p : pRoot->findChildren<QWidget*>())
        Unmark(p);
}

void ForgetUserEdits(QWidget* pRoot, const IdSet& ids)
{
    for (int nID : ids.Ids())
        ForgetUserEdit(GetDlgItem(pRoot, nID));
}

SentEdits::SentEdits(QWidget* pRoot, const std::vector<int>& ids)
{
    if (!pRoot)
        return;
    auto keep = [this](QWidget* p) {
        if (p && IsUserEdit(p))
            m_shown.push_back(SShown{p, Shown(p)});
    };
    if (ids.empty()) {
        // The root, plus each descendant that carries a mark itself; an up-down is covered by its
        // marked buddy.
        keep(pRoot);
        for (QWidget* p : pRoot->findChildren<QWidget*>())
            if (Marked(p))
                keep(p);
    } else {
        for (int nID : ids)
            keep(GetDlgItem(pRoot, nID));
    }
}

void SentEdits::ForgetUnchanged() const
{
    for (const SShown& shown : m_shown)
        if (shown.pControl && Shown(shown.pControl) == shown.value)
            ForgetUserEdit(shown.pControl);
}

RefillScope::RefillScope()
{
    // A counter rather than a flag, so nested scopes keep refilling active until the outermost one
    // ends.
    ++g_nRefillDepth;
}

RefillScope::~RefillScope()
{
    --g_nRefillDepth;
}

bool IsRefilling()
{
    return g_nRefillDepth > 0;
}

bool MayRefill(const QWidget* pControl)
{
    // Inside a refill, only controls without a user edit, counting group and buddy marks, may be
    // changed.
    return !IsRefilling() || !IsUserEdit(pControl);
}

} // namespace plat::ui

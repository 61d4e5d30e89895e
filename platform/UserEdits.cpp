#include "platform/UserEdits.h"

#include <algorithm>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QVariant>
#include <QWidget>

#include "platform/CSpinButtonCtrl.h"
#include "platform/ControlMap.h"
#include "platform/DlgItem.h"

namespace plat::ui {

namespace {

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

} // namespace

void MarkUserEdit(QWidget* pControl)
{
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

RefillScope::RefillScope()
{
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
    return !IsRefilling() || !IsUserEdit(pControl);
}

} // namespace plat::ui

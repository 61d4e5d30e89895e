#pragma once
// What the user changed on a form and has not applied yet. A control is
// marked when the user changes it (types, chooses, checks, steps, or a
// handler of that action moves it along); replies and refreshes fill a form
// inside a RefillScope, and while one is open the kit's setters leave a
// marked control as the user left it, so a poll never undoes typing.
//
// A mark lives exactly as long as the user's value is on the screen: it goes
// when the form is emptied (the program goes offline) or shown afresh, when
// the user discards what they were editing, and when a write that carried
// the value succeeded while the control still showed what was sent. A
// refused write keeps it.
#include <QPointer>
#include <QVariant>
#include <vector>

class QWidget;

namespace plat::ui {

class IdSet;

// An up-down's value is its buddy's: its mark is the buddy's too.
void MarkUserEdit(QWidget* pControl);
// The control, or for a radio button any button of its group, or for an
// up-down its buddy, was changed by the user.
bool IsUserEdit(const QWidget* pControl);
// Some control under the root, in forms nested in it too, is marked.
bool HasUserEdits(const QWidget* pRoot);
// The mark of one control (a radio button's whole group, an up-down's buddy too).
void ForgetUserEdit(QWidget* pControl);
// Every control under the root, in forms nested in it too.
void ForgetUserEdits(QWidget* pRoot);
// Those controls of a form (found as GetDlgItem finds them).
void ForgetUserEdits(QWidget* pRoot, const IdSet& ids);

// What the user's changed controls among those a write carries showed when
// it was sent. Once the device took the write, the marks of the controls
// still showing it end; a control changed again meanwhile stays the user's.
class SentEdits
{
public:
    SentEdits() = default;
    // The marked controls under the root (forms nested in it too), or only
    // those of the ids when some are named.
    SentEdits(QWidget* pRoot, const std::vector<int>& ids);
    void ForgetUnchanged() const;

private:
    struct SShown
    {
        QPointer<QWidget> pControl;
        QVariant value;
    };
    std::vector<SShown> m_shown;
};

// While one is alive the program fills controls from what it holds (a
// device's reply, a refresh), not from what the user did.
class RefillScope
{
public:
    RefillScope();
    ~RefillScope();
    RefillScope(const RefillScope&) = delete;
    RefillScope& operator=(const RefillScope&) = delete;
};
bool IsRefilling();
// False while refilling a control the user changed: the setters leave it.
bool MayRefill(const QWidget* pControl);

} // namespace plat::ui

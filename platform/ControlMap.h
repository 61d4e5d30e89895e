#pragma once
// Routes what the user does to the controls of one form (a dialog, a view, a
// tab page) to handlers chosen by control id, a list of ids or a range of
// ids, as a dialog's message map routes control notifications. Update rules
// give the enable, check and text state of controls by id; they are
// evaluated again after every handled user action, and whenever the owner
// asks (after a device reply, on idle).
//
//   m_controls.OnClicked(IDC_APPLY, [this] { OnApply(); })
//             .OnClicked(IdSet::Range(3019, 3028), [this](int nID) { OnIcon(nID); })
//             .OnChanged({IDC_COOL, IDC_HEAT}, [this](int nID) { OnDeadband(nID); })
//             .OnUpdateUI(IDC_APPLY, [this](plat::CCmdUI& ui) { ui.Enable(CanWrite()); });
//   m_controls.Attach();   // once the controls exist
#include <QPointer>
#include <QWidget>
#include <QString>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "platform/CmdUI.h"

class QWidget;

namespace plat {
class CSpinButtonCtrl;
}

namespace plat::ui {

// One control id, a list of ids or a closed range of ids.
class IdSet
{
public:
    IdSet(int nID) : m_ids{nID} {}
    IdSet(std::initializer_list<int> ids) : m_ids(ids) {}
    IdSet(std::vector<int> ids) : m_ids(std::move(ids)) {}
    // Every id from nFirst to nLast, both included.
    static IdSet Range(int nFirst, int nLast);

    bool Contains(int nID) const;
    // The ids it names, in order.
    std::vector<int> Ids() const;

private:
    IdSet() = default;
    std::vector<int> m_ids;
    int m_nFirst = 0;
    int m_nLast = -1;
};

// What a control reports.
enum class Notify
{
    Clicked,          // a button, check box or radio button was pressed
    DoubleClicked,    // a list entry was double-clicked
    Checked,          // a check box or radio button changed by a press (handler gets the new state)
    Changed,          // an edit's text changed (typed or set by the program)
    KillFocus,        // an edit or list lost the keyboard focus
    SelChange,        // the user chose an entry of a combo box or list
    DateTimeChange,   // a date or time field or a calendar changed
    DeltaPos,         // an up-down control is about to step (handler may refuse)
};

class ControlMap
{
public:
    explicit ControlMap(QWidget* pRoot = nullptr);
    ~ControlMap();
    ControlMap(const ControlMap&) = delete;
    ControlMap& operator=(const ControlMap&) = delete;

    // The form whose controls the map serves. Controls inside another form
    // below it (a tab page with its own map) are left to that form's map.
    void SetRoot(QWidget* pRoot);
    QWidget* Root() const { return m_pRoot; }

    // Handlers take the control's id or nothing. The first entry that names
    // an id wins, in the order they were added.
    template <class F> ControlMap& OnClicked(IdSet ids, F fn) { return Add(Notify::Clicked, std::move(ids), Plain(fn)); }
    template <class F> ControlMap& OnDoubleClicked(IdSet ids, F fn)
    {
        return Add(Notify::DoubleClicked, std::move(ids), Plain(fn));
    }
    template <class F> ControlMap& OnChanged(IdSet ids, F fn) { return Add(Notify::Changed, std::move(ids), Plain(fn)); }
    template <class F> ControlMap& OnKillFocus(IdSet ids, F fn) { return Add(Notify::KillFocus, std::move(ids), Plain(fn)); }
    template <class F> ControlMap& OnSelChange(IdSet ids, F fn) { return Add(Notify::SelChange, std::move(ids), Plain(fn)); }
    template <class F> ControlMap& OnDateTimeChange(IdSet ids, F fn)
    {
        return Add(Notify::DateTimeChange, std::move(ids), Plain(fn));
    }
    // fn(id, bChecked) or fn(bChecked).
    template <class F> ControlMap& OnChecked(IdSet ids, F fn)
    {
        Entry e{Notify::Checked, std::move(ids)};
        if constexpr (std::is_invocable_v<F, int, bool>)
            e.fnChecked = std::move(fn);
        else
            e.fnChecked = [fn = std::move(fn)](int, bool b) { fn(b); };
        return Add(std::move(e));
    }
    // fn(id, nPos, nDelta) -> true refuses the step; nPos is the position
    // before it, nDelta the signed step.
    ControlMap& OnDeltaPos(IdSet ids, std::function<bool(int nID, int nPos, int nDelta)> fn);
    // Enable, check and text rule of controls; the CCmdUI names the id.
    ControlMap& OnUpdateUI(IdSet ids, std::function<void(CCmdUI&)> fn);

    // Connects every control under the root that carries an id and is not
    // connected yet; call after building the form (again after adding controls).
    void Attach();

    // Routes a notification as the control would send it (what a connected
    // control calls). Returns true when a handler took it; for DeltaPos the
    // result is the handler's refusal. nArg is the check state (Checked).
    bool Dispatch(Notify code, int nID, int nArg = 0);
    bool DispatchDeltaPos(int nID, int nPos, int nDelta);

    // Runs the update rule covering cmdUI's id; false when none does.
    bool UpdateCmdUI(CCmdUI& cmdUI) const;
    // Applies every update rule to the controls it names.
    void UpdateControls();
    // Applies a rule's outcome to one control (enable, check, text).
    static void ApplyCmdUI(QWidget* pControl, const CCmdUI& cmdUI);

    // Runs after each handled user action, once the outermost handler
    // returned; by default UpdateControls. Owners that merge more rules
    // (a view's own update handlers) set their own.
    void SetAfterAction(std::function<void()> fn) { m_fnAfterAction = std::move(fn); }
    // Runs when no entry names a notification; true when it took it.
    void SetUnhandled(std::function<bool(Notify, int nID)> fn) { m_fnUnhandled = std::move(fn); }
    // Whether a control is the map's own, not one of a form nested below the root.
    bool BelongsHere(const QWidget* pControl) const;
    // True while the after-action update runs (its own notifications are quiet).
    bool IsUpdating() const { return m_bUpdating; }
    void SetUpdating(bool bOn) { m_bUpdating = bOn; }

private:
    struct Entry
    {
        Notify code;
        IdSet ids;
        // An entry carries the one handler its notification calls; the rest stay empty.
        std::function<void(int)> fn = {};
        std::function<void(int, bool)> fnChecked = {};
        std::function<bool(int, int, int)> fnDeltaPos = {};
        std::function<void(CCmdUI&)> fnUpdate = {};
    };

    template <class F> static std::function<void(int)> Plain(F fn)
    {
        if constexpr (std::is_invocable_v<F, int>)
            return fn;
        else
            return [fn = std::move(fn)](int) { fn(); };
    }
    ControlMap& Add(Notify code, IdSet ids, std::function<void(int)> fn);
    ControlMap& Add(Entry entry);
    const Entry* Find(Notify code, int nID) const;
    void Connect(QWidget* pControl);
    void AfterAction();

    QPointer<QWidget> m_pRoot;
    std::vector<Entry> m_entries;
    std::vector<Entry> m_updates;
    std::function<void()> m_fnAfterAction;
    std::function<bool(Notify, int)> m_fnUnhandled;
    int m_nDepth = 0;
    bool m_bUpdating = false;
    class EventWatcher;
    EventWatcher* m_pWatcher = nullptr;
    // The spin buttons given a handler into this map.
    std::vector<QPointer<CSpinButtonCtrl>> m_spins;
};

// Marks a widget as a form with its own control map: the map of a form
// above it leaves its controls alone.
void MarkFormRoot(QWidget* pRoot);

} // namespace plat::ui

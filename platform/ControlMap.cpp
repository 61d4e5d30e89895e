#include "platform/ControlMap.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"
#include "platform/UserEdits.h"

namespace plat::ui {

namespace {
// Set on a form that has a control map of its own.
constexpr char kFormRoot[] = "plat_ui_form";
// Set on a control once a map connected it: the map's address.
constexpr char kConnected[] = "plat_ui_map";
} // namespace

IdSet IdSet::Range(int nFirst, int nLast)
{
    IdSet set;
    set.m_nFirst = nFirst;
    set.m_nLast = nLast;
    return set;
}

bool IdSet::Contains(int nID) const
{
    if (m_nFirst <= m_nLast)
        return nID >= m_nFirst && nID <= m_nLast;
    return std::find(m_ids.begin(), m_ids.end(), nID) != m_ids.end();
}

std::vector<int> IdSet::Ids() const
{
    if (m_nFirst > m_nLast)
        return m_ids;
    std::vector<int> ids;
    for (int n = m_nFirst; n <= m_nLast; ++n)
        ids.push_back(n);
    return ids;
}

void MarkFormRoot(QWidget* pRoot)
{
    if (pRoot)
        pRoot->setProperty(kFormRoot, true);
}

// Focus losses of the map's edits and lists.
class ControlMap::EventWatcher : public QObject
{
public:
    explicit EventWatcher(ControlMap* pMap) : m_pMap(pMap) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::FocusOut)
            if (auto* pWidget = qobject_cast<QWidget*>(pWatched))
                m_pMap->Dispatch(Notify::KillFocus, GetDlgCtrlID(pWidget));
        return false;
    }

private:
    ControlMap* m_pMap;
};

ControlMap::ControlMap(QWidget* pRoot) : m_pWatcher(new EventWatcher(this))
{
    SetRoot(pRoot);
}

ControlMap::~ControlMap()
{
    // Controls that outlive the map must not call into it: the watcher is
    // the context of every connection and the filter of every control; the
    // spin buttons hold a handler of their own.
    for (const QPointer<CSpinButtonCtrl>& pSpin : m_spins)
        if (pSpin)
            pSpin->SetDeltaPosHandler(nullptr);
    delete m_pWatcher;
}

void ControlMap::SetRoot(QWidget* pRoot)
{
    m_pRoot = pRoot;
    MarkFormRoot(pRoot);
}

ControlMap& ControlMap::Add(Notify code, IdSet ids, std::function<void(int)> fn)
{
    Entry e{code, std::move(ids)};
    e.fn = std::move(fn);
    return Add(std::move(e));
}

ControlMap& ControlMap::Add(Entry entry)
{
    m_entries.push_back(std::move(entry));
    return *this;
}

ControlMap& ControlMap::OnDeltaPos(IdSet ids, std::function<bool(int, int, int)> fn)
{
    Entry e{Notify::DeltaPos, std::move(ids)};
    e.fnDeltaPos = std::move(fn);
    return Add(std::move(e));
}

ControlMap& ControlMap::OnUpdateUI(IdSet ids, std::function<void(CCmdUI&)> fn)
{
    Entry e{Notify::Clicked, std::move(ids)};
    e.fnUpdate = std::move(fn);
    m_updates.push_back(std::move(e));
    return *this;
}

const ControlMap::Entry* ControlMap::Find(Notify code, int nID) const
{
    for (const Entry& e : m_entries)
        if (e.code == code && e.ids.Contains(nID))
            return &e;
    return nullptr;
}

bool ControlMap::BelongsHere(const QWidget* pControl) const
{
    for (const QWidget* p = pControl->parentWidget(); p && p != m_pRoot; p = p->parentWidget())
        if (p->property(kFormRoot).toBool())
            return false;
    return true;
}

void ControlMap::Attach()
{
    if (!m_pRoot)
        return;
    for (QWidget* pControl : m_pRoot->findChildren<QWidget*>()) {
        if (GetDlgCtrlID(pControl) == 0 || pControl->property(kConnected).isValid() || !BelongsHere(pControl))
            continue;
        Connect(pControl);
    }
}

void ControlMap::Connect(QWidget* pControl)
{
    pControl->setProperty(kConnected, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    QObject* pContext = m_pWatcher;
    // The id is read at each notification: a control may be renumbered.
    auto id = [pControl] { return GetDlgCtrlID(pControl); };
    // A text the program changes while it handles what the user did (a
    // setpoint pushed along by the other one) is the user's change too.
    auto changed = [this, pControl, id] {
        if (m_nDepth > 0 && !IsRefilling())
            MarkUserEdit(pControl);
        Dispatch(Notify::Changed, id());
    };
    auto typed = [pControl] { MarkUserEdit(pControl); };
    if (auto* p = qobject_cast<QAbstractButton*>(pControl)) {
        QObject::connect(p, &QAbstractButton::clicked, pContext, [this, p, id] {
            const int nID = id();
            if (p->isCheckable())
                MarkUserEdit(p);
            ++m_nDepth;
            if (p->isCheckable())
                Dispatch(Notify::Checked, nID, p->isChecked() ? 1 : 0);
            Dispatch(Notify::Clicked, nID);
            --m_nDepth;
            AfterAction();
        });
    } else if (auto* p = qobject_cast<QComboBox*>(pControl)) {
        QObject::connect(p, &QComboBox::activated, pContext, [this, p, id] {
            MarkUserEdit(p);
            Dispatch(Notify::SelChange, id());
        });
        if (p->isEditable()) {
            QObject::connect(p, &QComboBox::editTextChanged, pContext, changed);
            if (p->lineEdit())
                QObject::connect(p->lineEdit(), &QLineEdit::textEdited, pContext, typed);
        }
    } else if (auto* p = qobject_cast<QLineEdit*>(pControl)) {
        QObject::connect(p, &QLineEdit::textEdited, pContext, typed);
        QObject::connect(p, &QLineEdit::textChanged, pContext, changed);
        p->installEventFilter(m_pWatcher);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(pControl)) {
        QObject::connect(p, &QPlainTextEdit::textChanged, pContext, [p, changed] {
            // No signal tells typing from the program's text: typing needs the focus.
            if (p->hasFocus() && !IsRefilling())
                MarkUserEdit(p);
            changed();
        });
        p->installEventFilter(m_pWatcher);
    } else if (auto* p = qobject_cast<QTextEdit*>(pControl)) {
        QObject::connect(p, &QTextEdit::textChanged, pContext, [p, changed] {
            if (p->hasFocus() && !IsRefilling())
                MarkUserEdit(p);
            changed();
        });
        p->installEventFilter(m_pWatcher);
    } else if (auto* p = qobject_cast<QListWidget*>(pControl)) {
        QObject::connect(p, &QListWidget::currentRowChanged, pContext, [this, id] { Dispatch(Notify::SelChange, id()); });
        QObject::connect(p, &QListWidget::itemDoubleClicked, pContext,
                         [this, id] { Dispatch(Notify::DoubleClicked, id()); });
        p->installEventFilter(m_pWatcher);
    } else if (auto* p = qobject_cast<QDateTimeEdit*>(pControl)) {
        QObject::connect(p, &QDateTimeEdit::dateTimeChanged, pContext, [this, p, id] {
            // Keys, wheel and arrows all need the focus.
            if ((p->hasFocus() || m_nDepth > 0) && !IsRefilling())
                MarkUserEdit(p);
            Dispatch(Notify::DateTimeChange, id());
        });
    } else if (auto* p = qobject_cast<QCalendarWidget*>(pControl)) {
        QObject::connect(p, &QCalendarWidget::selectionChanged, pContext,
                         [this, id] { Dispatch(Notify::DateTimeChange, id()); });
    } else if (auto* p = dynamic_cast<CSpinButtonCtrl*>(pControl)) {
        p->SetDeltaPosHandler([this, p, id](int nPos, int nDelta) {
            const bool bRefused = DispatchDeltaPos(id(), nPos, nDelta);
            if (!bRefused)
                MarkUserEdit(p);
            return bRefused;
        });
        m_spins.emplace_back(p);
    } else {
        // A control of its own made of edits (an address entry): typing in
        // any of them changes it.
        for (QLineEdit* pEdit : pControl->findChildren<QLineEdit*>())
            if (GetDlgCtrlID(pEdit) == 0)
                QObject::connect(pEdit, &QLineEdit::textEdited, pContext, typed);
    }
}

bool ControlMap::Dispatch(Notify code, int nID, int nArg)
{
    if (code == Notify::DeltaPos)
        return DispatchDeltaPos(nID, 0, nArg);
    const Entry* pEntry = Find(code, nID);
    if (!pEntry && m_fnUnhandled) {
        // The owner's defaults (a dialog's OK and Cancel buttons).
        ++m_nDepth;
        const bool bTaken = m_fnUnhandled(code, nID);
        --m_nDepth;
        AfterAction();
        return bTaken;
    }
    ++m_nDepth;
    if (pEntry && code == Notify::Checked)
        pEntry->fnChecked(nID, nArg != 0);
    else if (pEntry)
        pEntry->fn(nID);
    --m_nDepth;
    // The state of every control may depend on what the user just did,
    // handled or not.
    AfterAction();
    return pEntry != nullptr;
}

bool ControlMap::DispatchDeltaPos(int nID, int nPos, int nDelta)
{
    const Entry* pEntry = Find(Notify::DeltaPos, nID);
    ++m_nDepth;
    const bool bRefused = pEntry && pEntry->fnDeltaPos(nID, nPos, nDelta);
    --m_nDepth;
    AfterAction();
    return bRefused;
}

void ControlMap::AfterAction()
{
    if (m_nDepth > 0 || m_bUpdating)
        return;
    if (m_fnAfterAction)
        m_fnAfterAction();
    else
        UpdateControls();
}

bool ControlMap::UpdateCmdUI(CCmdUI& cmdUI) const
{
    for (const Entry& e : m_updates) {
        if (e.ids.Contains(static_cast<int>(cmdUI.m_nID))) {
            e.fnUpdate(cmdUI);
            return true;
        }
    }
    return false;
}

void ControlMap::ApplyCmdUI(QWidget* pControl, const CCmdUI& cmdUI)
{
    if (!pControl || !cmdUI.m_bHandled)
        return;
    pControl->setEnabled(cmdUI.m_bEnabled);
    if (cmdUI.m_bCheckSet)
        if (auto* pButton = qobject_cast<QAbstractButton*>(pControl))
            pButton->setChecked(cmdUI.m_nCheck == 1);
    if (cmdUI.m_bTextSet)
        SetWindowText(pControl, cmdUI.m_strText);
}

void ControlMap::UpdateControls()
{
    if (!m_pRoot || m_bUpdating)
        return;
    // Texts set by the rules notify again; those notifications update nothing.
    m_bUpdating = true;
    for (const Entry& e : m_updates) {
        for (int nID : e.ids.Ids()) {
            QWidget* pControl = GetDlgItem(m_pRoot, nID);
            if (!pControl || !BelongsHere(pControl))
                continue;
            CCmdUI cmdUI(static_cast<unsigned>(nID));
            UpdateCmdUI(cmdUI); // the first rule naming the id wins
            ApplyCmdUI(pControl, cmdUI);
        }
    }
    m_bUpdating = false;
}

} // namespace plat::ui

/*
 * Shared behaviour of the right-hand views: a scroll area holding one form, plus the document
 * update, command routing and control-state renewal that every view inherits. The document calls
 * OnUpdate, which chooses between a full and a partial UpdateView. The frame sends Edit commands
 * through OnCmdMsg and asks about their enabling through OnUpdateCmdUI; both act on whichever text
 * field has focus. Every handled message and every idle pass ends in UpdateDialogControls. Idle
 * passes also adjust the busy cursor and forward the idle message to nested message targets.
 */
#include "views/CRightView.h"

#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "res/CommandIds.h"

#include "platform/CJovSettings.h"
#include "platform/CmdUI.h"
#include "platform/DlgItem.h"
#include "platform/MessageMap.h"
#include "platform/UserEdits.h"
#include "uicore/WindowMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <optional>

namespace {

// A click on the form's background takes the focus away from an edit field.
class CRightViewForm : public QWidget
{
public:
    explicit CRightViewForm(CRightView* pView)
        : m_pView(pView)
    {
    }

protected:
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        QWidget::mousePressEvent(pEvent);
        // The view takes only click focus, so moving focus onto it here pulls it away from any
        // edit field on the form.
        m_pView->setFocus(Qt::MouseFocusReason);
    }

private:
    CRightView* m_pView;
};

} // namespace

CRightView::CRightView(unsigned nIDTemplate, QWidget* pParent)
    : QScrollArea(pParent)
    , m_nIDTemplate(nIDTemplate)
    , m_pForm(new CRightViewForm(this))
{
    setFrameShape(QFrame::NoFrame);
    // The form follows the viewport's size, so scroll bars appear only when the form's minimum
    // size is larger than the view.
    setWidgetResizable(true);
    setFocusPolicy(Qt::ClickFocus);
    setWidget(m_pForm);
    SetFormRoot(m_pForm);
}

CRightView::~CRightView() = default;

PLAT_MESSAGE_MAP(CRightView, plat::MessageTarget,
    plat::On(WM_KICKIDLE, &CRightView::OnKickIdle))

void CRightView::ClearView()
{
}

void CRightView::UpdateView(bool bFull)
{
    if (bFull) {
        // A full update shows a different element or a fresh state, so the form returns to its
        // top-left corner. Partial updates keep the user's scroll position.
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    }
}

void CRightView::OnCommandComplete(uint32_t, const SCommandResult*)
{
}

bool CRightView::IsCommandForView(uint32_t dwElementID, const SCommandResult* pResult) const
{
    // Without a result, the view is always told about the command.
    if (!pResult)
        return true;
    // With no element shown, or no element named, nothing can match.
    if (dwID == 0 || dwElementID == 0)
        return false;
    if (dwElementID == dwID)
        return true;
    // The view matches when both ids resolve to the same ET_POVYIL element. Example: the view
    // shows 0x20, whose parent 0x10 is ET_POVYIL, and a command names 0x10. Both ids resolve to
    // 0x10, so the result is true. A resolved value of 0 never matches.
    const uint32_t dwStat = GetPovYilOf(dwID);
    return dwStat != 0 && GetPovYilOf(dwElementID) == dwStat;
}

uint32_t CRightView::GetPovYilOf(uint32_t dwElementID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc || dwElementID == 0)
        return 0;
    // Only the element itself and its direct parent are checked; a deeper descendant gives 0.
    if (pDoc->GetElementType(dwElementID) == ET_POVYIL)
        return dwElementID;
    const uint32_t dwParent = pDoc->GetParentID(dwElementID);
    return pDoc->GetElementType(dwParent) == ET_POVYIL ? dwParent : 0;
}

void CRightView::UpdateStructures()
{
}

void CRightView::StartRefresh()
{
}

void CRightView::StopRefresh()
{
}

bool CRightView::IsBusy()
{
    return false;
}

void CRightView::UpdateBusyCursor()
{
    const bool bBusy = IsBusy();
    // The child walk below runs only when the busy state changes, so each cursor is saved and
    // restored once per busy period.
    if (bBusy == m_bBusyCursor)
        return;
    m_bBusyCursor = bBusy;
    // A child's own cursor would win over the view's: it is set aside while waiting.
    static const char* const kSaved = "busySavedCursor";
    for (QWidget* pChild : findChildren<QWidget*>()) {
        // Only children with an explicitly set cursor need overriding; the others inherit the
        // view's busy cursor. The saved cursor is kept as a dynamic property so it can be restored
        // when the view is no longer busy.
        if (bBusy && pChild->testAttribute(Qt::WA_SetCursor)) {
            pChild->setProperty(kSaved, QVariant::fromValue(pChild->cursor()));
            pChild->setCursor(Qt::BusyCursor);
        } else if (!bBusy && pChild->property(kSaved).isValid()) {
            pChild->setCursor(pChild->property(kSaved).value<QCursor>());
            pChild->setProperty(kSaved, QVariant());
        }
    }
    if (bBusy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void CRightView::ClearViewAndEdits()
{
    // Edits are forgotten first, so that the cleared view carries nothing the user had not
    // applied.
    ForgetUserEdits();
    ClearView();
}

void CRightView::OnUpdate(QObject*, intptr_t lHint, void*)
{
    // A view that keeps what the user is editing shows the document's values
    // around it.
    std::optional<plat::ui::RefillScope> refill;
    if (KeepsUserEdits())
        refill.emplace();
    // -1 means a full update: it reapplies the global permission to change values, but redraws
    // only when an element is shown. A hint of 0 is ignored.
    if (lHint == -1) {
        SetAllowChanges(g_bAllowChanges);
        if (dwID != 0)
            UpdateView(true);
    } else if (lHint != 0 && IsUpdatedBy(static_cast<uint32_t>(lHint))) {
        UpdateView(false);
    }
}

bool CRightView::OnCmdMsg(unsigned nID)
{
    // Only the three Edit commands are handled here; false lets the caller route the command
    // elsewhere.
    switch (nID) {
    case ID_EDIT_CUT: OnEditCut(); return true;
    case ID_EDIT_COPY: OnEditCopy(); return true;
    case ID_EDIT_PASTE: OnEditPaste(); return true;
    default: return false;
    }
}

bool CRightView::OnUpdateCmdUI(plat::CCmdUI& cmdUI)
{
    // The control map's rules take precedence, so a rule for an Edit command id overrides the
    // focus-based enabling below.
    if (Controls().UpdateCmdUI(cmdUI))
        return true;
    switch (cmdUI.m_nID) {
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
        OnUpdateEditCommand(cmdUI);
        return true;
    default:
        return false;
    }
}

void CRightView::OnEditCut()
{
    SendEditCommand(ID_EDIT_CUT);
}

void CRightView::OnEditCopy()
{
    SendEditCommand(ID_EDIT_COPY);
}

void CRightView::OnEditPaste()
{
    SendEditCommand(ID_EDIT_PASTE);
}

QWidget* CRightView::GetFocusedEdit()
{
    QWidget* pFocus = QApplication::focusWidget();
    // A non-editable combo box has no text to cut or paste, so it counts as no edit field.
    if (auto* pCombo = qobject_cast<QComboBox*>(pFocus))
        return pCombo->isEditable() ? pCombo->lineEdit() : nullptr;
    if (qobject_cast<QLineEdit*>(pFocus) || qobject_cast<QPlainTextEdit*>(pFocus)
        || qobject_cast<QTextEdit*>(pFocus))
        return pFocus;
    return nullptr;
}

void CRightView::SendEditCommand(unsigned nID)
{
    QWidget* pEdit = GetFocusedEdit();
    if (!pEdit)
        return;
    // QLineEdit, QPlainTextEdit and QTextEdit each provide cut, copy and paste but share no base
    // class for them, so a generic lambda is applied to whichever concrete type the field turns
    // out to be.
    auto act = [nID](auto* p) {
        if (nID == ID_EDIT_CUT)
            p->cut();
        else if (nID == ID_EDIT_COPY)
            p->copy();
        else if (nID == ID_EDIT_PASTE)
            p->paste();
    };
    if (auto* p = qobject_cast<QLineEdit*>(pEdit))
        act(p);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(pEdit))
        act(p);
    else if (auto* p = qobject_cast<QTextEdit*>(pEdit))
        act(p);
}

void CRightView::OnUpdateEditCommand(plat::CCmdUI& cmdUI)
{
    QWidget* pEdit = GetFocusedEdit();
    if (!pEdit) {
        cmdUI.Enable(false);
        return;
    }
    // Paste depends only on the clipboard holding text; Cut and Copy need a selection in the
    // field.
    if (cmdUI.m_nID == ID_EDIT_PASTE) {
        const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
        cmdUI.Enable(pData && pData->hasText());
        return;
    }
    bool bSelection = false;
    if (auto* p = qobject_cast<QLineEdit*>(pEdit))
        bSelection = p->hasSelectedText();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(pEdit))
        bSelection = p->textCursor().hasSelection();
    else if (auto* p = qobject_cast<QTextEdit*>(pEdit))
        bSelection = p->textCursor().hasSelection();
    cmdUI.Enable(bSelection);
}

void CRightView::UpdateDialogControls()
{
    plat::ui::ControlMap& controls = Controls();
    // The updating flag stops a nested call, for example one caused by applying a control's state,
    // from walking the form again.
    if (controls.IsUpdating())
        return;
    controls.SetUpdating(true);
    // Controls of a tab page below the form are the page's to update.
    for (QWidget* pControl : m_pForm->findChildren<QWidget*>()) {
        const int nID = plat::GetDlgCtrlID(pControl);
        // Controls without a positive id have no command to query.
        if (nID <= 0 || !controls.BelongsHere(pControl))
            continue;
        plat::CCmdUI cmdUI(static_cast<unsigned>(nID));
        // A control is changed only when OnUpdateCmdUI claims its id; other controls keep their
        // state.
        if (OnUpdateCmdUI(cmdUI))
            plat::ui::ControlMap::ApplyCmdUI(pControl, cmdUI);
    }
    // The flag is cleared before nested hosts run, so their own update calls are not blocked by
    // this one.
    controls.SetUpdating(false);
    // Forms inside the view (tab pages) renew theirs too.
    for (QWidget* pChild : m_pForm->findChildren<QWidget*>())
        if (auto* pHost = dynamic_cast<plat::ui::CControlHost*>(pChild))
            pHost->UpdateDialogControls();
}

plat::LRESULT CRightView::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    // The map handles the message first, so the control state reflects what the handler changed.
    // Idle messages are skipped here because OnKickIdle renews the controls itself.
    const plat::LRESULT result = plat::MessageTarget::WindowProc(msg, wParam, lParam);
    if (msg != WM_KICKIDLE)
        UpdateDialogControls();
    return result;
}

plat::LRESULT CRightView::OnKickIdle(plat::WPARAM wParam, plat::LPARAM lParam)
{
    UpdateBusyCursor();
    UpdateDialogControls();
    // findChildren searches all descendants, so every nested message target on the form gets the
    // idle pass.
    for (QWidget* pChild : m_pForm->findChildren<QWidget*>()) {
        if (auto* pTarget = dynamic_cast<plat::MessageTarget*>(pChild))
            plat::SendMessage(pTarget->GetSafeHwnd(), WM_KICKIDLE, wParam, lParam);
    }
    return 0;
}

#pragma once
// Base of every right-hand view: shows one element, found by its id, and is
// driven by the frame, the tree and the document through the view contract
// below, in the orders the main frame keeps.
#include <QScrollArea>
#include <cstdint>

#include "platform/ControlHost.h"
#include "platform/MessageTarget.h"

struct SCommandResult;

namespace plat {
class CCmdUI;
}

class CRightView : public QScrollArea, public plat::MessageTarget, public plat::ui::CControlHost
{
public:
    explicit CRightView(unsigned nIDTemplate, QWidget* pParent = nullptr);
    ~CRightView() override;

    // The view contract.
    virtual void ClearView();
    // The frame empties the view on purpose (hidden, shown afresh, the
    // program going offline): what the user typed on it and had not applied
    // goes with what it showed, so that the next refill fills every control.
    void ClearViewAndEdits();
    virtual void SetAllowChanges(bool bAllow) = 0;
    // Every override calls this first: a full update scrolls the form back to
    // its origin.
    virtual void UpdateView(bool bFull);
    virtual void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult);
    // Whether a completed command can concern the view, so that it is told:
    // the command named the shown element or an element of the same IP
    // thermostat. A view that follows other elements' commands widens it.
    virtual bool IsCommandForView(uint32_t dwElementID, const SCommandResult* pResult) const;
    // The IP thermostat an element is or belongs to as one of its pages; 0 for others.
    static uint32_t GetPovYilOf(uint32_t dwElementID);
    virtual bool IsViewDirty() = 0;
    virtual void UpdateStructures();
    virtual void StartRefresh();
    virtual void StopRefresh();
    virtual bool IsBusy();

    // The busy cursor over the view while IsBusy, also over its controls that
    // have a cursor of their own (an edit's text cursor), else the usual ones;
    // the program's own cursor stays as it is. Run when idle and after every reply.
    void UpdateBusyCursor();

    // The document's update of all views: -1 everything, else one element id.
    void OnUpdate(QObject* pSender, intptr_t lHint, void* pHint);
    // Whether the update of one element concerns this view: its own element.
    virtual bool IsUpdatedBy(uint32_t dwHint) const { return dwHint == dwID; }
    // Whether a refresh leaves the controls the user changed and has not
    // applied (platform/UserEdits.h); replies of IP thermostats always do.
    virtual bool KeepsUserEdits() const { return false; }

    // Commands routed to the view first (the Edit menu's Cut, Copy, Paste and
    // whatever a derived view adds); true when handled.
    virtual bool OnCmdMsg(unsigned nID);
    // The control map's update rules first, then the edit commands.
    virtual bool OnUpdateCmdUI(plat::CCmdUI& cmdUI);

    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void SendEditCommand(unsigned nID);
    void OnUpdateEditCommand(plat::CCmdUI& cmdUI);
    // The focused edit field (a line edit, an editable combo box's edit, a
    // text edit); null when the focus is elsewhere.
    static QWidget* GetFocusedEdit();

    unsigned GetTemplateID() const { return m_nIDTemplate; }
    // The form on which the derived view puts its controls.
    QWidget* GetForm() const { return m_pForm; }
    // The splitter's pane id while the view is shown, 0 while hidden.
    int GetDlgCtrlID() const { return m_nCtrlID; }
    bool IsShown() const { return m_nCtrlID != 0; }
    void SetDlgCtrlID(int nID) { m_nCtrlID = nID; }

    // The state of the view's own controls from OnUpdateCmdUI; controls no
    // rule names keep theirs. Runs after each user action on the form, after
    // each message the view handles (device replies) and on idle.
    void UpdateDialogControls() override;

    // Messages first go through the map; then the controls' state is renewed.
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

    // The element shown; 0 = none. Set only by the frame's show handler.
    uint32_t dwID = 0;

protected:
    const plat::MessageMap* GetMessageMap() const override;
    // Updates the state of the view's own controls, then passes the idle
    // message to every descendant that takes messages.
    plat::LRESULT OnKickIdle(plat::WPARAM wParam, plat::LPARAM lParam);

private:
    unsigned m_nIDTemplate;
    int m_nCtrlID = 0;
    bool m_bBusyCursor = false;
    QWidget* m_pForm;
};

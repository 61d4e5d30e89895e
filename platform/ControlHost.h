#pragma once
// What every form (a dialog, a right-hand view, a tab page) offers its own
// code: its controls by id, its control map, and building its layout.
#include <QString>

#include "platform/ControlMap.h"

class QWidget;

namespace plat::ui {

class Node;

class CControlHost
{
public:
    CControlHost() = default;
    virtual ~CControlHost() = default;
    CControlHost(const CControlHost&) = delete;
    CControlHost& operator=(const CControlHost&) = delete;

    // The widget whose children are the form's controls.
    QWidget* GetFormRoot() const { return m_controls.Root(); }

    QWidget* GetDlgItem(int nID) const;
    void SetDlgItemText(int nID, const QString& strText);
    QString GetDlgItemText(int nID) const;
    void SetDlgItemInt(int nID, int nValue);
    int GetDlgItemInt(int nID) const;
    void CheckDlgButton(int nID, int nCheck);
    int IsDlgButtonChecked(int nID) const;
    // Checks nID and clears the other buttons from nFirst to nLast.
    void CheckRadioButton(int nFirst, int nLast, int nID);
    void EnableDlgItem(int nID, bool bEnable);

    // What the user changed on the form and has not applied yet
    // (platform/UserEdits.h): whether a control is such, and forgetting it
    // for the whole form (nested forms too) or for some controls.
    bool IsUserEdit(int nID) const;
    bool HasUserEdits() const;
    void ForgetUserEdits();
    void ForgetUserEdits(const IdSet& ids);

    ControlMap& Controls() { return m_controls; }
    const ControlMap& Controls() const { return m_controls; }

    // Builds the layout into the form and connects its controls to the map.
    void BuildForm(const Node& layout);

    // The enable, check and text state of the form's controls from its
    // update rules (after each user action, after replies, on idle).
    virtual void UpdateDialogControls();

protected:
    // Call once the form widget exists.
    void SetFormRoot(QWidget* pRoot);

private:
    ControlMap m_controls;
};

} // namespace plat::ui

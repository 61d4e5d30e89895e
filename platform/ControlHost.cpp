/*
 * Forwards each control accessor of a form to the plat free functions, aimed at the form's root,
 * and ties the form's ControlMap to that root. SetFormRoot must run before BuildForm or any
 * accessor, since GetFormRoot is null until then.
 */
#include "platform/ControlHost.h"

#include "platform/DlgItem.h"
#include "platform/UiLayout.h"
#include "platform/UserEdits.h"

namespace plat::ui {

void CControlHost::SetFormRoot(QWidget* pRoot)
{
    m_controls.SetRoot(pRoot);
    // After each user action the map calls the virtual UpdateDialogControls, so a derived form's
    // override replaces the map's default update.
    m_controls.SetAfterAction([this] { UpdateDialogControls(); });
}

QWidget* CControlHost::GetDlgItem(int nID) const
{
    return plat::GetDlgItem(GetFormRoot(), nID);
}

void CControlHost::SetDlgItemText(int nID, const QString& strText)
{
    plat::SetDlgItemText(GetFormRoot(), nID, strText);
}

QString CControlHost::GetDlgItemText(int nID) const
{
    return plat::GetDlgItemText(GetFormRoot(), nID);
}

void CControlHost::SetDlgItemInt(int nID, int nValue)
{
    plat::SetDlgItemInt(GetFormRoot(), nID, nValue);
}

int CControlHost::GetDlgItemInt(int nID) const
{
    return plat::GetDlgItemInt(GetFormRoot(), nID);
}

void CControlHost::CheckDlgButton(int nID, int nCheck)
{
    plat::CheckDlgButton(GetFormRoot(), nID, nCheck);
}

int CControlHost::IsDlgButtonChecked(int nID) const
{
    return plat::IsDlgButtonChecked(GetFormRoot(), nID);
}

void CControlHost::CheckRadioButton(int nFirst, int nLast, int nID)
{
    plat::CheckRadioButton(GetFormRoot(), nFirst, nLast, nID);
}

void CControlHost::EnableDlgItem(int nID, bool bEnable)
{
    plat::EnableDlgItem(GetFormRoot(), nID, bEnable);
}

bool CControlHost::IsUserEdit(int nID) const
{
    return plat::ui::IsUserEdit(GetDlgItem(nID));
}

bool CControlHost::HasUserEdits() const
{
    return plat::ui::HasUserEdits(GetFormRoot());
}

void CControlHost::ForgetUserEdits()
{
    plat::ui::ForgetUserEdits(GetFormRoot());
}

void CControlHost::ForgetUserEdits(const IdSet& ids)
{
    plat::ui::ForgetUserEdits(GetFormRoot(), ids);
}

void CControlHost::BuildForm(const Node& layout)
{
    Build(GetFormRoot(), layout);
    // Attach runs after Build so that the new controls exist; controls that are already connected
    // are skipped, so a second BuildForm connects only the new ones.
    m_controls.Attach();
}

void CControlHost::UpdateDialogControls()
{
    // The base version applies only the map's own update rules.
    m_controls.UpdateControls();
}

} // namespace plat::ui

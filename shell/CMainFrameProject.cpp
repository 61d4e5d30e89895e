// The Project commands of the frame that add elements under a parent the
// user chooses.
#include "shell/CMainFrame.h"

#include <vector>

#include "dialogs/CChooseParentDlg.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "platform/MessageBox.h"
#include "shell/CLeftView.h"

// The labels are element names only; the overload below sets the rules for choosing.
uint32_t CMainFrame::ChooseParent(uint32_t dwTypeMask, const QString& strPrompt, const QString& strNone)
{
    std::vector<uint32_t> ids;
    if (m_pDoc)
        m_pDoc->GetElementsByType(dwTypeMask, ids);
    std::vector<std::pair<uint32_t, QString>> candidates;
    for (uint32_t dwID : ids)
        candidates.emplace_back(dwID, m_pDoc->GetElementName(dwID));
    return ChooseParent(candidates, strPrompt, strNone);
}

// Returns 0 in three cases: there are no candidates (after a message), the dialog is cancelled, or
// the choice no longer exists. A single candidate is returned at once, with no dialog and no
// existence check. So 0 always means nothing was chosen.
uint32_t CMainFrame::ChooseParent(const std::vector<std::pair<uint32_t, QString>>& candidates,
                                  const QString& strPrompt, const QString& strNone)
{
    if (candidates.empty()) {
        plat::MessageBox(this, strNone, QStringLiteral("No Parent Available"));
        return 0;
    }
    if (candidates.size() == 1)
        return candidates.front().first;
    CChooseParentDlg dlg(this);
    dlg.SetPrompt(strPrompt);
    for (const auto& [dwID, strName] : candidates)
        dlg.AddItem(dwID, strName);
    if (dlg.DoModal() != plat::IDOK)
        return 0;
    // The dialog ran its own event loop: the element may be gone by now.
    return m_pDoc && m_pDoc->ElementExists(dlg.GetSelectedId()) ? dlg.GetSelectedId() : 0;
}

void CMainFrame::OnProjectNewPovYil()
{
    const uint32_t dwLocation =
        ChooseParent(ET_LOCATION, QStringLiteral("Please choose where you would like to add a new thermostat"),
                     QStringLiteral("There is no place to add a new thermostat because\nthere are no locations defined."));
    if (dwLocation == 0)
        return;
    // The factory returns 0 when no thermostat was made, and then the tree is left alone.
    const uint32_t dwID = CElementFactory::SetupNewPovYil(dwLocation);
    CLeftView* pTree = GetLeftView();
    if (dwID == 0 || !pTree)
        return;
    // Sorting, selecting and expanding all act on the new thermostat's id.
    pTree->SortChildren(dwID);
    pTree->SelectItemByID(dwID);
    pTree->ExpandItemByID(dwID);
}

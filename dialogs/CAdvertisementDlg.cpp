/*
 * Builds the one-page browser dialog and opens help pages in it. The constructor lays out the
 * browser above a Close button and gives it the value of GetDocumentDeadline as its load deadline.
 * OnInitDialog then applies the title and address the caller stored, so both must be set before
 * DoModal. ShowPageHelp works out the help address from the document and fills those two fields.
 */
#include "dialogs/CAdvertisementDlg.h"

#include "comm/CWinHttpHandle.h"
#include "model/CJovDoc.h"
#include "platform/CWebBrowser.h"
#include "platform/MessageBox.h"
#include "platform/UiLayout.h"

CAdvertisementDlg::CAdvertisementDlg(QWidget* pParent)
    : plat::CDialog(IDD, pParent)
    , m_pBrowser(new plat::CWebBrowser(plat::CWebBrowser::Policy::FirstPageOnly))
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Announcement"));
    BuildForm(Column{
        Custom(IDC_BROWSER, [this](QWidget*) { return m_pBrowser; }).Factor(1),
        Row{Stretch(), Button(plat::IDCANCEL, QStringLiteral("Close")).Default()},
    });
    setFixedSize(820, 620);
    m_pBrowser->SetLoadDeadline(int(GetDocumentDeadline()));
}

bool CAdvertisementDlg::OnInitDialog()
{
    setWindowTitle(m_strTitle);
    m_pBrowser->Navigate(m_strUrl);
    return true;
}

void ShowPageHelp(QWidget* pParent, uint32_t dwElementID, const SHelpPage& page)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // The thermostat a page element belongs to names the help folder.
    uint32_t dwPovYil = dwElementID;
    // When the element is not itself a thermostat (GetPovYilData fails), its parent's id is used
    // instead, so a page element resolves to its thermostat's help folder.
    if (pDoc && !pDoc->GetPovYilData(dwPovYil))
        dwPovYil = pDoc->GetParentID(dwElementID);
    const QString strBase = pDoc ? pDoc->GetHelpUrl(dwPovYil) : QString();
    if (strBase.isEmpty()) {
        plat::AfxMessageBox(QStringLiteral("The address of the help pages is not configured."), plat::MB_ICONINFORMATION);
        return;
    }
    CAdvertisementDlg dlg(pParent);
    dlg.m_strUrl = strBase + QString::fromUtf16(page.pszFile);
    dlg.m_strTitle = QString::fromUtf16(page.pszTitle);
    dlg.DoModal();
}

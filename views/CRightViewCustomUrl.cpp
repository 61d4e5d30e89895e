/*
 * Shows the web page of the element with id dwID in an embedded browser that fills the view's
 * form. The browser is created on the first StartRefresh and navigated to the element's URL.
 * Later, StartRefresh navigates only when the URL has changed. UpdateView reloads the page on a
 * full update and otherwise refreshes it. Both methods look up the element record through Record,
 * which logs when it is missing.
 */
#include "views/CRightViewCustomUrl.h"

#include <QLayout>

#include "model/CJovDoc.h"
#include "model/SCustomUrlData.h"
#include "platform/CWebBrowser.h"
#include "platform/DlgItem.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"

CRightViewCustomUrl::CRightViewCustomUrl(QWidget* pParent) : CRightView(IDD, pParent)
{
    // The browser's place, taken when the view is first shown.
    BuildForm(plat::ui::Column{});
    // Zero margins let the browser fill the form edge to edge.
    GetForm()->layout()->setContentsMargins(0, 0, 0, 0);
}

const Elements::SCustomUrlData* CRightViewCustomUrl::Record(const char* pszCaller) const
{
    const Elements::SCustomUrlData* pUrl = CJovDoc::GetDoc() ? CJovDoc::GetDoc()->GetCustomUrlData(dwID) : nullptr;
    if (!pUrl)
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", pszCaller, dwID);
    return pUrl;
}

void CRightViewCustomUrl::UpdateView(bool bFull)
{
    CRightView::UpdateView(bFull);
    // The record is looked up before the browser check, so a missing record is logged even before
    // the first show.
    const Elements::SCustomUrlData* pUrl = Record("CRightViewCustomUrl::UpdateView");
    if (!m_pBrowser)
        return;
    // Stopping and clearing first keeps the old page from showing while the new one loads. A full
    // update without a record falls through to a plain refresh.
    if (bFull && pUrl) {
        m_pBrowser->Stop();
        m_pBrowser->Clear();
        m_pBrowser->Navigate(pUrl->strUrl);
        return; // the page just asked for needs no refresh
    }
    m_pBrowser->Refresh();
}

void CRightViewCustomUrl::StartRefresh()
{
    const Elements::SCustomUrlData* pUrl = Record("CRightViewCustomUrl::StartRefresh");
    if (!m_pBrowser) {
        // Creating the browser only when the view is first shown means a view that is never
        // displayed never builds one.
        m_pBrowser = new plat::CWebBrowser(plat::CWebBrowser::Policy::Browse, GetForm());
        plat::SetDlgCtrlID(m_pBrowser, IDC_BROWSER);
        GetForm()->layout()->addWidget(m_pBrowser);
        if (pUrl)
            m_pBrowser->Navigate(pUrl->strUrl);
    } else if (pUrl && m_pBrowser->GetRequestedUrl() != pUrl->strUrl) {
        m_pBrowser->Navigate(pUrl->strUrl);
    }
}

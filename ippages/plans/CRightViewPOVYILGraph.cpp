/*
 * Gives a graph element a page with only a stretch as its body. Help asks the document for help
 * address 0 and opens it, or tells the user when no address is set.
 */
#include "ippages/plans/CRightViewPOVYILGraph.h"

#include "model/CJovDoc.h"
#include "platform/MessageBox.h"
#include "platform/OpenUrl.h"
#include "platform/UiLayout.h"

CRightViewPOVYILGraph::CRightViewPOVYILGraph(QWidget* pParent) : CRightViewPOVYIL(IDD, pParent)
{
    BuildPage(plat::ui::Stretch());
}

void CRightViewPOVYILGraph::OnHelp()
{
    // The root of the help site is the product help index.
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const QString strUrl = pDoc ? pDoc->GetHelpUrl(0) : QString();
    // No document and an empty configured address both end here.
    if (strUrl.isEmpty()) {
        plat::AfxMessageBox(QStringLiteral("The address of the help pages is not configured."), plat::MB_ICONINFORMATION);
        return;
    }
    plat::OpenUrl(strUrl);
}

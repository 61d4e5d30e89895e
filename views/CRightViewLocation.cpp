/*
 * Shows the picture of the location element dwID in a CLocationImage that fills the whole form,
 * and writes a dropped picture back to that location's record. UpdateView hands the record's image
 * path to the image. The image then reports a drop with WMU_LOCATION_IMAGE_CHANGED, which the
 * message map routes to OnImageDropped; that handler copies the image's file into the record and
 * marks the document modified.
 */
#include "views/CRightViewLocation.h"

#include <QLayout>

#include "model/CJovDoc.h"
#include "model/SLocationData.h"
#include "model/Utilities.h"
#include "platform/MessageMap.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "uicore/CLocationImage.h"
#include "uicore/WindowMessages.h"

CRightViewLocation::CRightViewLocation(QWidget* pParent)
    : CRightView(IDD, pParent)
    , m_pImage(new CLocationImage)
{
    BuildForm(plat::ui::Custom(IDC_LOCATION_IMAGE, [this](QWidget*) { return m_pImage; }));
    // Zero margins let the image reach the edges of the view.
    GetForm()->layout()->setContentsMargins(0, 0, 0, 0);
}

PLAT_MESSAGE_MAP(CRightViewLocation, CRightView,
    plat::On(WMU_LOCATION_IMAGE_CHANGED, &CRightViewLocation::OnImageDropped))

void CRightViewLocation::ClearView()
{
    m_pImage->SetHide(true);
}

void CRightViewLocation::UpdateView(bool bFull)
{
    CRightView::UpdateView(bFull);
    // Drops are switched on by each update, whether or not the element is then found.
    m_pImage->setAcceptDrops(true);
    const Elements::SLocationData* pLocation = CJovDoc::GetDoc() ? CJovDoc::GetDoc()->GetLocationData(dwID) : nullptr;
    if (!pLocation) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewLocation::UpdateView", dwID);
        return;
    }
    // A picture that went away shows the default one; the record keeps its name.
    m_pImage->SetImageFile(FileExists(pLocation->strImagePath) ? pLocation->strImagePath : QString());
}

plat::LRESULT CRightViewLocation::OnImageDropped()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    Elements::SLocationData* pLocation = pDoc ? pDoc->GetLocationData(dwID) : nullptr;
    if (!pLocation)
        return 0;
    // The record takes whatever file the image holds now, and the document is flagged as modified.
    pLocation->strImagePath = m_pImage->GetImageFile();
    pDoc->SetModifiedFlag();
    return 0;
}

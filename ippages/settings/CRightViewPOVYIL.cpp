#include "ippages/settings/CRightViewPOVYIL.h"

#include "model/CJovDoc.h"
#include "model/SDataHeader.h"

CRightViewPOVYIL::CRightViewPOVYIL(unsigned nIDTemplate, QWidget* pParent) : CRightView(nIDTemplate, pParent) {}

bool CRightViewPOVYIL::IsBusy()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SDataHeader* pElement = pDoc ? pDoc->GetElement(dwID) : nullptr;
    return pElement && !pElement->setPending.empty();
}

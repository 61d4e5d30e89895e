#include "views/CRightViewScheduleBase.h"

#include "model/CJovDoc.h"
#include "model/CJovDocHost.h"
#include "platform/CTabCtrlSSL.h"
#include "platform/UiLayout.h"
#include "views/CSchedulePage.h"

CRightViewScheduleBase::CRightViewScheduleBase(unsigned nIDTemplate, plat::CTabCtrlSSL* pTabs, QWidget* pParent)
    : CRightView(nIDTemplate, pParent), m_pTabs(pTabs)
{
    using namespace plat::ui;
    m_pTabs->setObjectName(QString::number(IDC_TABS));
    BuildForm(Column{
        Place(m_pTabs).Factor(1),
        Row{Button(IDC_APPLY, QStringLiteral("Apply")), Button(IDC_UNDO, QStringLiteral("Undo Changes")), Stretch()},
    });
    Controls()
        .OnClicked(IDC_APPLY, [this] { OnBtnClickedApply(); })
        .OnClicked(IDC_UNDO, [this] { OnBtnClickedUndo(); });
}

void CRightViewScheduleBase::UpdateView(bool bFull)
{
    CRightView::UpdateView(bFull);
    int nLayout = 0;
    bool bEmpty = false;
    if (!FindLayout(nLayout, bEmpty) || nLayout == 0)
        return;
    if (nLayout != m_nLayout) {
        m_pTabs->RemoveAllSSLPages();
        m_nLayout = nLayout;
        BuildPages(nLayout);
    }
    const std::vector<CSchedulePage*> pages = LayoutPages();
    if (!bEmpty) {
        for (CSchedulePage* pPage : pages)
            pPage->UpdateView();
        return;
    }
    // A new schedule starts with the pages' defaults in its record.
    for (CSchedulePage* pPage : pages)
        pPage->SetDefaults();
    UpdateStructures();
}

bool CRightViewScheduleBase::IsViewDirty()
{
    for (CSchedulePage* pPage : LayoutPages())
        if (pPage->IsViewDirty())
            return true;
    return false;
}

void CRightViewScheduleBase::StartRefresh()
{
    const std::vector<CSchedulePage*> pages = LayoutPages();
    for (CSchedulePage* pPage : pages)
        pPage->UpdateView();
    for (CSchedulePage* pPage : pages)
        pPage->StartRefresh();
}

void CRightViewScheduleBase::StopRefresh()
{
    for (CSchedulePage* pPage : LayoutPages())
        pPage->StopRefresh();
}

void CRightViewScheduleBase::OnBtnClickedApply()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (pDoc && pDoc->GetHost())
        pDoc->GetHost()->RedrawTree();
    UpdateStructures();
}

void CRightViewScheduleBase::OnBtnClickedUndo()
{
    UpdateView(false);
}

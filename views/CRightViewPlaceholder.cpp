/*
 * Builds the form of views that have no controls of their own and puts the element's name in it.
 * CElementNameLabel builds a label and a stretch into the view it is given, makes the label bold
 * and larger, and then sets or clears its text. CRightViewPlaceholder owns one such label and
 * calls Show after the base update.
 */
#include "views/CRightViewPlaceholder.h"

#include "model/CJovDoc.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"

#include <QLabel>

CElementNameLabel::CElementNameLabel(const char* pszClass, CRightView& view)
    : m_pszClass(pszClass)
{
    view.BuildForm(plat::ui::Column{plat::ui::Label(IDC_ELEMENT_NAME, QString()), plat::ui::Stretch()});
    // The label is looked up by its id, so BuildForm must run first.
    m_pName = static_cast<QLabel*>(view.GetDlgItem(IDC_ELEMENT_NAME));
    QFont font = m_pName->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    m_pName->setFont(font);
}

void CElementNameLabel::Clear()
{
    m_pName->clear();
}

void CElementNameLabel::Show(uint32_t dwID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc || !pDoc->ElementExists(dwID)) {
        TraceLog(4, u"%S::UpdateView()  unable to find element at dwID = %#x", m_pszClass, dwID);
        return;
    }
    m_pName->setText(pDoc->GetElementName(dwID));
}

QString CElementNameLabel::GetText() const
{
    return m_pName->text();
}

CRightViewPlaceholder::CRightViewPlaceholder(const char* pszClass, unsigned nIDTemplate, QWidget* pParent)
    : CRightView(nIDTemplate, pParent)
    , m_name(pszClass, *this)
{
}

void CRightViewPlaceholder::UpdateView(bool bFull)
{
    CRightView::UpdateView(bFull);
    m_name.Show(dwID);
}

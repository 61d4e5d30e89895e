#include "views/CRightViewPlaceholder.h"

#include "model/CJovDoc.h"
#include "platform/TraceLog.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int IDC_ELEMENT_NAME = 1000;
}

CRightViewPlaceholder::CRightViewPlaceholder(const char* pszClass, unsigned nIDTemplate, QWidget* pParent)
    : CRightView(nIDTemplate, pParent)
    , m_pszClass(pszClass)
    , m_pName(new QLabel(GetForm()))
{
    m_pName->setObjectName(QString::number(IDC_ELEMENT_NAME));
    QFont font = m_pName->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    m_pName->setFont(font);
    auto* pLayout = new QVBoxLayout(GetForm());
    pLayout->addWidget(m_pName);
    pLayout->addStretch(1);
}

void CRightViewPlaceholder::ClearView()
{
    m_pName->clear();
}

void CRightViewPlaceholder::UpdateView(bool bFull)
{
    CRightView::UpdateView(bFull);
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc || !pDoc->ElementExists(dwID)) {
        TraceLog(4, u"%S::UpdateView()  unable to find element at dwID = %#x", m_pszClass, dwID);
        return;
    }
    m_pName->setText(pDoc->GetElementName(dwID));
}

QString CRightViewPlaceholder::GetShownName() const
{
    return m_pName->text();
}

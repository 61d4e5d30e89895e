/*
 * Maps the page hooks onto QWizard. The sheet's currentIdChanged signal activates each page as it
 * is shown, and validatePage turns Next or Finish into the page's own hooks. A page's choice of
 * the next page is stored as a wizard page id and handed back by nextId. Button requests are
 * stored at once but applied through a posted message, so they take effect after QWizard has set
 * up the page it shows.
 */
#include "platform/CPropertySheet.h"

#include "platform/BalloonTip.h"
#include "platform/Message.h"
#include "platform/ModalDialog.h"

#include <QAbstractButton>

namespace plat {

namespace {

// The sheet's own message: a page asked for its buttons (posted, so it
// applies after the wizard has set up the page it shows).
constexpr UINT PSM_SETWIZBUTTONS = WM_USER + 112;

} // namespace

CPropertyPage::CPropertyPage(unsigned nIDTemplate, const QString& strCaption, QWidget* pParent)
    : QWizardPage(pParent), m_nIDTemplate(nIDTemplate)
{
    setObjectName(QString::number(nIDTemplate));
    setTitle(strCaption);
    SetFormRoot(this);
}

CPropertyPage::~CPropertyPage() = default;

CPropertySheet* CPropertyPage::GetSheet() const
{
    return dynamic_cast<CPropertySheet*>(wizard());
}

bool CPropertyPage::OnInitDialog()
{
    return true;
}

bool CPropertyPage::OnSetActive()
{
    return true;
}

int CPropertyPage::OnWizardNext()
{
    return 0;
}

bool CPropertyPage::OnWizardFinish()
{
    return true;
}

bool CPropertyPage::validatePage()
{
    CPropertySheet* pSheet = GetSheet();
    if (pSheet && pSheet->IsFinishing())
        return OnWizardFinish();
    // -1 keeps the page. 0 leaves m_nChosenNext at -1, so the wizard's own order applies. A
    // template id is looked up, and an id that no page has also gives -1.
    const int nNext = OnWizardNext();
    if (nNext == -1)
        return false;
    // Example: a return of the third added page's template id stores that page's wizard id, and
    // nextId returns it.
    m_nChosenNext = nNext != 0 && pSheet ? pSheet->PageIdOf(static_cast<unsigned>(nNext)) : -1;
    return true;
}

int CPropertyPage::nextId() const
{
    return m_nChosenNext >= 0 ? m_nChosenNext : QWizardPage::nextId();
}

void CPropertyPage::Activate()
{
    // Cleared on every showing, so a choice made on an earlier visit cannot steer a later Next.
    m_nChosenNext = -1;
    if (!m_bInitialised) {
        m_bInitialised = true;
        // The control map is attached before OnInitDialog so that its code can reach the controls.
        // This runs only on the first showing, and the result of OnInitDialog is ignored.
        Controls().Attach();
        OnInitDialog();
    }
    OnSetActive();
    UpdateDialogControls();
}

CPropertySheet::CPropertySheet(const QString& strCaption, QWidget* pParent) : QWizard(pParent)
{
    setWindowTitle(strCaption);
    setWizardStyle(QWizard::ClassicStyle);
    setOptions(QWizard::NoBackButtonOnStartPage | QWizard::NoDefaultButton);
    // Every change of the shown page, whether by Next, Back or a chosen page, runs that page's
    // Activate.
    connect(this, &QWizard::currentIdChanged, this, [this](int) {
        // A tip about a field of the page left behind would point at nothing.
        CloseBalloonTip();
        if (CPropertyPage* pPage = GetActivePage())
            pPage->Activate();
    });
}

CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    addPage(pPage);
}

int CPropertySheet::GetPageCount() const
{
    return static_cast<int>(pageIds().size());
}

CPropertyPage* CPropertySheet::GetPage(int nIndex) const
{
    const QList<int> ids = pageIds();
    // The index counts in pageIds order. An index out of range gives null, and so does a page that
    // is not a CPropertyPage.
    return nIndex >= 0 && nIndex < ids.size() ? dynamic_cast<CPropertyPage*>(page(ids[nIndex])) : nullptr;
}

CPropertyPage* CPropertySheet::FindPage(unsigned nIDTemplate) const
{
    const int nID = PageIdOf(nIDTemplate);
    return nID >= 0 ? dynamic_cast<CPropertyPage*>(page(nID)) : nullptr;
}

int CPropertySheet::PageIdOf(unsigned nIDTemplate) const
{
    for (int nID : pageIds()) {
        const auto* pPage = dynamic_cast<const CPropertyPage*>(page(nID));
        if (pPage && pPage->GetTemplateID() == nIDTemplate)
            return nID;
    }
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return dynamic_cast<CPropertyPage*>(currentPage());
}

int CPropertySheet::GetActiveIndex() const
{
    // Gives -1 when the current id is not among the page ids.
    return static_cast<int>(pageIds().indexOf(currentId()));
}

void CPropertySheet::SetWizardButtons(unsigned nFlags)
{
    // Stored now so GetWizardButtons reports it at once; the buttons themselves change only when
    // the posted message is handled.
    m_nButtons = nFlags;
    PostMessage(GetSafeHwnd(), PSM_SETWIZBUTTONS);
}

void CPropertySheet::ApplyButtons()
{
    if (QAbstractButton* pBack = button(QWizard::BackButton))
        pBack->setEnabled((m_nButtons & PSWIZB_BACK) != 0);
    // Finish replaces Next. Flags PSWIZB_BACK | PSWIZB_FINISH (5) enable Back, hide Next and show
    // Finish enabled. The default PSWIZB_NEXT (2) disables Back, shows Next enabled and hides
    // Finish.
    const bool bFinish = (m_nButtons & PSWIZB_FINISH) != 0;
    if (QAbstractButton* pNext = button(QWizard::NextButton)) {
        pNext->setVisible(!bFinish);
        pNext->setEnabled((m_nButtons & PSWIZB_NEXT) != 0);
    }
    if (QAbstractButton* pFinish = button(QWizard::FinishButton)) {
        pFinish->setVisible(bFinish);
        pFinish->setEnabled(bFinish);
    }
}

LRESULT CPropertySheet::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == PSM_SETWIZBUTTONS) {
        ApplyButtons();
        return 0;
    }
    return MessageTarget::WindowProc(msg, wParam, lParam);
}

void CPropertySheet::done(int nResult)
{
    // Finish may be offered before the last page: the shown page is asked to
    // finish, not to move on.
    m_bFinishing = nResult != QDialog::Rejected;
    QWizard::done(nResult);
    // Cleared once the base done returns, so IsFinishing is true only during that call.
    m_bFinishing = false;
}

int CPropertySheet::DoModal()
{
    const int nResult = RunModal(*this);
    // Any result other than IDOK or ID_WIZFINISH becomes IDCANCEL.
    return nResult == IDOK || nResult == ID_WIZFINISH ? ID_WIZFINISH : IDCANCEL;
}

} // namespace plat

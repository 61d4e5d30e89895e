#pragma once
// Wizards: a sheet of pages shown one at a time with Back, Next, Finish and
// Cancel. Each page is a form of its own (a control host) with the life its
// code expects: OnInitDialog once before it is first shown, OnSetActive each
// time it becomes the shown page, OnWizardNext when Next is pressed (it may
// keep the page or choose the page that follows), OnWizardFinish when Finish
// is pressed, also on a page before the last one. Back never asks the page
// and returns to the page shown before. DoModal returns ID_WIZFINISH after
// Finish.
#include <QString>
#include <QWizard>
#include <QWizardPage>

#include "platform/ControlHost.h"
#include "platform/DialogIds.h"
#include "platform/MessageTarget.h"

namespace plat {

constexpr int ID_WIZBACK = 12323;
constexpr int ID_WIZNEXT = 12324;
constexpr int ID_WIZFINISH = 12325;

// Buttons a page asks for.
constexpr unsigned PSWIZB_BACK = 0x1;
constexpr unsigned PSWIZB_NEXT = 0x2;
constexpr unsigned PSWIZB_FINISH = 0x4;

class CPropertySheet;

class CPropertyPage : public QWizardPage, public MessageTarget, public ui::CControlHost
{
public:
    CPropertyPage(unsigned nIDTemplate, const QString& strCaption, QWidget* pParent = nullptr);
    ~CPropertyPage() override;

    unsigned GetTemplateID() const { return m_nIDTemplate; }
    CPropertySheet* GetSheet() const;

    virtual bool OnInitDialog();
    // The page became the shown one; false is ignored, as the sheet shows it anyway.
    virtual bool OnSetActive();
    // Next: 0 moves on to the following page, -1 keeps this one, a page's
    // template id goes to that page.
    virtual int OnWizardNext();
    // Finish: true ends the wizard.
    virtual bool OnWizardFinish();

    bool validatePage() override;
    int nextId() const override;

private:
    friend class CPropertySheet;
    void Activate();

    unsigned m_nIDTemplate;
    bool m_bInitialised = false;
    int m_nChosenNext = -1;   // the wizard's page id Next chose, -1 for the following one
};

class CPropertySheet : public QWizard, public MessageTarget
{
public:
    explicit CPropertySheet(const QString& strCaption, QWidget* pParent = nullptr);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* pPage);
    int GetPageCount() const;
    CPropertyPage* GetPage(int nIndex) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // The page of that template; null when the sheet has none.
    CPropertyPage* FindPage(unsigned nIDTemplate) const;
    // True while Finish is being carried out.
    bool IsFinishing() const { return m_bFinishing; }

    // Which of Back, Next and Finish the shown page offers (PSWIZB_ flags);
    // Finish replaces Next.
    void SetWizardButtons(unsigned nFlags);
    unsigned GetWizardButtons() const { return m_nButtons; }

    // ID_WIZFINISH after Finish, IDCANCEL otherwise.
    int DoModal();

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void done(int nResult) override;

private:
    friend class CPropertyPage;
    void ApplyButtons();
    int PageIdOf(unsigned nIDTemplate) const;

    unsigned m_nButtons = PSWIZB_NEXT;
    bool m_bFinishing = false;
};

} // namespace plat

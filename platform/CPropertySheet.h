#pragma once
// Wizards: a sheet of pages shown one at a time with Back, Next, Finish and
// Cancel. Each page is a form of its own (a control host) with the life its
// code expects: OnInitDialog once before it is first shown, OnSetActive each
// time it becomes the shown page, OnWizardNext when Next is pressed (it may
// keep the page), OnWizardFinish when Finish is pressed. Back never asks the
// page. DoModal returns ID_WIZFINISH after Finish.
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
    // Next: 0 moves on, -1 keeps the page.
    virtual int OnWizardNext();
    // Finish: true ends the wizard.
    virtual bool OnWizardFinish();

    bool validatePage() override;

private:
    friend class CPropertySheet;
    void Activate();

    unsigned m_nIDTemplate;
    bool m_bInitialised = false;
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

    // Which of Back, Next and Finish the shown page offers (PSWIZB_ flags);
    // Finish replaces Next.
    void SetWizardButtons(unsigned nFlags);
    unsigned GetWizardButtons() const { return m_nButtons; }

    // ID_WIZFINISH after Finish, IDCANCEL otherwise.
    int DoModal();

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void ApplyButtons();

    unsigned m_nButtons = PSWIZB_NEXT;
};

} // namespace plat

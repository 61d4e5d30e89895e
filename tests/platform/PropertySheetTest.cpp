// The wizard base: a page may choose the page that follows, Back returns to
// the page shown before, and Finish offered before the last page asks the
// shown page to finish rather than to move on.
#include "platform/CPropertySheet.h"

#include "platform/ModalDialog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A page that records what it is asked and answers as the test tells it.
class Page : public plat::CPropertyPage
{
public:
    // The template ID doubles as the page title. The calls list belongs to the test and must
    // outlive every page.
    Page(unsigned nID, QStringList& calls) : plat::CPropertyPage(nID, QString::number(nID)), m_calls(calls) {}

    // The buttons come from nButtons each time the page is shown, so a change takes effect when
    // the page is next activated.
    bool OnSetActive() override
    {
        m_calls << QStringLiteral("active %1").arg(GetTemplateID());
        GetSheet()->SetWizardButtons(nButtons);
        return true;
    }
    // The tests use nNext to steer the move: an ID jumps to that page, -1 keeps the current page,
    // and 0 goes on to the page added next.
    int OnWizardNext() override
    {
        m_calls << QStringLiteral("next %1").arg(GetTemplateID());
        return nNext;
    }
    bool OnWizardFinish() override
    {
        m_calls << QStringLiteral("finish %1").arg(GetTemplateID());
        return bFinish;
    }

    unsigned nButtons = plat::PSWIZB_BACK | plat::PSWIZB_NEXT;
    int nNext = 0;
    bool bFinish = true;

private:
    QStringList& m_calls;
};

// Posted events are delivered after the click, so the page change is done before the caller checks
// it.
void Press(plat::CPropertySheet& w, QWizard::WizardButton which)
{
    w.button(which)->click();
    QCoreApplication::sendPostedEvents();
}

TEST(PropertySheet, NextMayChooseThePageAndBackRetracesTheWay)
{
    QStringList calls;
    plat::CPropertySheet sheet(QStringLiteral("Wizard"));
    // The pages are made with new and handed to AddPage; the test never deletes them.
    Page* p1 = new Page(101, calls);
    Page* p2 = new Page(102, calls);
    Page* p3 = new Page(103, calls);
    Page* p4 = new Page(104, calls);
    for (Page* p : {p1, p2, p3, p4})
        sheet.AddPage(p);
    p1->nNext = 103;   // skips 102
    p3->nNext = -1;    // refuses once
    // The action drives the wizard while DoModal is running, and DoModal is expected to return
    // IDCANCEL after reject.
    plat::script::PushModalAction([&](QDialog&) {
        QCoreApplication::sendPostedEvents();
        Press(sheet, QWizard::NextButton);
        EXPECT_EQ(sheet.GetActivePage(), p3);
        Press(sheet, QWizard::NextButton);
        EXPECT_EQ(sheet.GetActivePage(), p3);
        p3->nNext = 0;
        Press(sheet, QWizard::NextButton);
        EXPECT_EQ(sheet.GetActivePage(), p4);
        Press(sheet, QWizard::BackButton);
        EXPECT_EQ(sheet.GetActivePage(), p3);
        Press(sheet, QWizard::BackButton);
        EXPECT_EQ(sheet.GetActivePage(), p1);
        // The choice is made afresh each time.
        p1->nNext = 0;
        Press(sheet, QWizard::NextButton);
        EXPECT_EQ(sheet.GetActivePage(), p2);
        sheet.reject();
        return sheet.result();
    });
    EXPECT_EQ(sheet.DoModal(), plat::IDCANCEL);
    // Going Back only activates pages, with no "next" calls. The refusal on 103 shows up as two
    // "next 103" entries.
    EXPECT_EQ(calls, QStringList({"active 101", "next 101", "active 103", "next 103", "next 103", "active 104",
                                  "active 103", "active 101", "next 101", "active 102"}));
    EXPECT_EQ(sheet.FindPage(103), p3);
    EXPECT_EQ(sheet.FindPage(999), nullptr);
}

TEST(PropertySheet, FinishBeforeTheLastPageAsksThePageToFinish)
{
    QStringList calls;
    plat::CPropertySheet sheet(QStringLiteral("Wizard"));
    Page* p1 = new Page(201, calls);
    Page* p2 = new Page(202, calls);
    sheet.AddPage(p1);
    sheet.AddPage(p2);
    // With only Finish set, Next is hidden, as the action checks.
    p1->nButtons = plat::PSWIZB_FINISH;
    // The first Finish is refused: the sheet is not finishing and stays on p1. The second,
    // accepted Finish ends DoModal with ID_WIZFINISH and never calls a next.
    p1->bFinish = false;
    plat::script::PushModalAction([&](QDialog&) {
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(sheet.button(QWizard::FinishButton)->isVisible());
        EXPECT_FALSE(sheet.button(QWizard::NextButton)->isVisible());
        Press(sheet, QWizard::FinishButton);
        EXPECT_FALSE(sheet.IsFinishing());
        EXPECT_EQ(sheet.GetActivePage(), p1);
        p1->bFinish = true;
        Press(sheet, QWizard::FinishButton);
        return sheet.result();
    });
    EXPECT_EQ(sheet.DoModal(), plat::ID_WIZFINISH);
    EXPECT_EQ(calls, QStringList({"active 201", "finish 201", "finish 201"}));
}

} // namespace

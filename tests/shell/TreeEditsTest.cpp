// The tree's edits through dialogs: renaming, and adding and changing
// custom web pages.
#include "ShellTestSupport.h"

#include <QLineEdit>

#include "common/QtPrinters.h"
#include "common/UiActions.h"
#include "dialogs/CCustomUrlDlg.h"
#include "dialogs/CRenameDlg.h"
#include "platform/CWebBrowser.h"
#include "platform/DlgItem.h"
#include "platform/ModalDialog.h"
#include "views/CRightViewCustomUrl.h"

namespace {

class TreeEditsTest : public stest::ShellTest
{
protected:
    void SetUp() override
    {
        // Starts the shell, adds the sample project and clears the modified flag, so that each
        // test's IsModified check sees only the edits the test makes itself.
        ShellTest::SetUp();
        ASSERT_NE(Start(), nullptr);
        m_dwOffice = AddSampleProject();
        Doc()->SetModifiedFlag(false);
    }
    CLeftView& Tree() { return *Frame()->GetLeftView(); }

    // Id of the sample project's location, returned by AddSampleProject; the rename test expects
    // its name to be "Head Office".
    uint32_t m_dwOffice = 0;
};

} // namespace

TEST_F(TreeEditsTest, RenameRunsTogetherTheWordsOfTheNewName)
{
    QString strPrompt;
    int nLimit = -1;
    // The queued action runs inside the next modal dialog. It records the prompt and the name
    // field's length limit, types a name and presses OK, and its return value is the dialog's
    // result.
    plat::script::PushModalAction([&](QDialog& d) {
        strPrompt = plat::GetDlgItemText(&d, CRenameDlg::IDC_PROMPT);
        nLimit = static_cast<QLineEdit*>(plat::GetDlgItem(&d, CRenameDlg::IDC_NAME))->maxLength();
        test::Type(&d, CRenameDlg::IDC_NAME, QStringLiteral("Lobby, North Wing"));
        test::Click(&d, plat::IDOK);
        return d.result();
    });
    Tree().MenuRename(m_dwLobby);
    EXPECT_EQ(strPrompt, u"You are about to rename \"Lobby\".\n\nWhat would you like the new name of this thermostat to be?");
    EXPECT_EQ(nLimit, 15);
    // The expected name matches the typed text cut to the 15-character limit ("Lobby, North Wi")
    // with its commas and blanks then dropped, which leaves 12 characters.
    EXPECT_EQ(Doc()->GetElementName(m_dwLobby), u"LobbyNorthWi");
    EXPECT_TRUE(Doc()->IsModified());

    // A location has no limit; Cancel changes nothing.
    plat::script::PushModalAction([&](QDialog& d) {
        nLimit = static_cast<QLineEdit*>(plat::GetDlgItem(&d, CRenameDlg::IDC_NAME))->maxLength();
        test::Type(&d, CRenameDlg::IDC_NAME, QStringLiteral("Main Office, Floor 2"));
        test::Click(&d, plat::IDCANCEL);
        return d.result();
    });
    Tree().MenuRename(m_dwOffice);
    // Only a limit above the thermostat's 15 is required; Cancel discards the typed name.
    EXPECT_GT(nLimit, 15);
    EXPECT_EQ(Doc()->GetElementName(m_dwOffice), u"Head Office");

    // An id with no element opens no dialog; only the log line is checked.
    Tree().MenuRename(0x7777);
    EXPECT_TRUE(Logged(QStringLiteral("CLeftView::MenuRename()  unable to get header for dwID 0x7777")));
}

TEST_F(TreeEditsTest, AddAndChangeACustomWebPage)
{
    plat::script::PushModalAction([](QDialog& d) {
        test::Type(&d, CCustomUrlDlg::IDC_NAME, QStringLiteral("Gate Camera"));
        test::Type(&d, CCustomUrlDlg::IDC_URL, QStringLiteral("http://127.0.0.1:9/gate"));
        // The seventh icon button; the image path expected to be stored for it is "Lock".
        test::Click(&d, CCustomUrlDlg::IDC_ICON_FIRST + 6);
        test::Click(&d, plat::IDOK);
        return d.result();
    });
    Tree().AddCustomUrl(m_dwOffice);
    // Adding selects the new element, so its id is read from the selection.
    const uint32_t dwGate = Tree().GetSelectedID();
    const Elements::SCustomUrlData* pGate = Doc()->GetCustomUrlData(dwGate);
    ASSERT_NE(pGate, nullptr);
    EXPECT_EQ(pGate->strName, u"Gate Camera");
    EXPECT_EQ(pGate->strImagePath, u"Lock");
    EXPECT_EQ(pGate->dwParentID, m_dwOffice);
    EXPECT_TRUE(Doc()->IsModified());
    // Selected, it shows in the custom web page view.
    auto* pView = dynamic_cast<CRightViewCustomUrl*>(Frame()->GetActiveRightView());
    // The frame's active right view must be the custom web page view, and its browser must have
    // been asked for the typed address.
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetBrowser()->GetRequestedUrl(), u"http://127.0.0.1:9/gate");

    // Changing the address reloads the shown page.
    Doc()->SetModifiedFlag(false);
    plat::script::PushModalAction([](QDialog& d) {
        // The dialog opens with the stored icon already checked; only the URL is replaced and the
        // name is kept.
        EXPECT_EQ(plat::IsDlgButtonChecked(&d, CCustomUrlDlg::IDC_ICON_FIRST + 6), plat::BST_CHECKED);
        test::Type(&d, CCustomUrlDlg::IDC_URL, QStringLiteral("http://127.0.0.1:9/gate2"));
        test::Click(&d, plat::IDOK);
        return d.result();
    });
    Tree().ChangeCustomUrl(dwGate);
    EXPECT_EQ(Doc()->GetCustomUrlData(dwGate)->strUrl, u"http://127.0.0.1:9/gate2");
    // The same view object is still shown and is asked for the new address, with no reselection in
    // between.
    EXPECT_EQ(pView->GetBrowser()->GetRequestedUrl(), u"http://127.0.0.1:9/gate2");
    EXPECT_TRUE(Doc()->IsModified());
}

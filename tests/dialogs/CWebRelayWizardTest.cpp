// The web relay setup wizard, page by page, headless with scripted seams.
#include "dialogs/CWebRelayWizard.h"

#include "common/UiActions.h"
#include "common/WizardActions.h"
#include "dialogs/CRelayWizardPage4SelectIconDlg.h"
#include "platform/BalloonTip.h"
#include "platform/CIPAddressCtrl.h"
#include "platform/DlgItem.h"
#include "platform/ModalDialog.h"
#include "res/Bitmaps.h"
#include "uicore/CTransparentStatic.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <functional>

namespace {

using P1 = CWebRelayWizardPage1;
using P2 = CWebRelayWizardPage2;
using P3 = CWebRelayWizardPage3;
using P4 = CWebRelayWizardPage4;

// A zone the page treats as having daylight saving: choosing it enables the daylight-saving box
// again (checked at 199).
const QString kEastern = QStringLiteral("(UTC-05:00) Eastern Time (US & Canada)");
// A zone without daylight saving: choosing it clears and disables the daylight-saving box, and
// edit mode keeps it as the record's zone.
const QString kIndia = QStringLiteral("(UTC+05:30) Chennai, Kolkata, Mumbai, New Delhi");

using test::Press;

// Returns the bitmap ID shown by the picture control nID, which must be a CTransparentStatic. A
// control with no picture gives 0, as the icon-13 case at 260 expects.
unsigned PictureOf(QWidget* pRoot, int nID)
{
    return static_cast<CTransparentStatic*>(plat::GetDlgItem(pRoot, nID))->GetBitmap();
}

class WebRelayWizard : public ::testing::Test
{
protected:
    // Shows the wizard, runs steps while it is up and returns its result: ID_WIZFINISH when the
    // steps press Finish. After a reject() the tests still read wizard.m_relay.
    static int Run(CWebRelayWizard& wizard, const std::function<void(CWebRelayWizard&)>& steps)
    {
        return test::RunWizard(wizard, steps);
    }

    // Fills page 1 and 2 with valid values and goes on to page 3.
    static void ToPage3(CWebRelayWizard& w)
    {
        // Page 1 refuses an empty name, so a name must be typed before Next can leave it.
        test::Type(w.m_pPage1, P1::IDC_NAME, QStringLiteral("Boiler room"));
        Press(w, QWizard::NextButton);
        // Page 2 starts with a blank address, which it refuses, so all four fields are filled; the
        // port is retyped over its default of 80.
        static_cast<plat::CIPAddressCtrl*>(plat::GetDlgItem(w.m_pPage2, P2::IDC_ADDRESS))
            ->SetFields({"192", "168", "0", "20"});
        test::Type(w.m_pPage2, P2::IDC_PORT, QStringLiteral("8080"));
        Press(w, QWizard::NextButton);
    }

    // The balloon list only grows during a run, so the tests take a count before an action and
    // compare with it afterwards.
    std::size_t Balloons() const { return plat::script::BalloonTips().size(); }
};

TEST_F(WebRelayWizard, NewRelayShowsDefaultsAndFinishesWithTheTypedValues)
{
    CWebRelayWizard wizard;
    const int nResult = Run(wizard, [](CWebRelayWizard& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Relay Module Setup Wizard"));
        EXPECT_EQ(w.m_pPage1->GetDlgItemText(P1::IDC_HEADING),
                  QStringLiteral("Enter a unique descriptive name for the new relay"));
        // On the first page only Next is offered, and the Back button itself is disabled.
        EXPECT_EQ(w.GetWizardButtons(), plat::PSWIZB_NEXT);
        EXPECT_FALSE(w.button(QWizard::BackButton)->isEnabled());
        // A new relay starts with daylight-saving adjustment on, which reaches the record as
        // AdjustForDST == 1 (116).
        EXPECT_EQ(w.m_pPage1->IsDlgButtonChecked(P1::IDC_ADJUST_DST), plat::BST_CHECKED);
        ToPage3(w);
        EXPECT_EQ(w.GetActiveIndex(), 2);
        EXPECT_EQ(w.GetWizardButtons(), plat::PSWIZB_BACK | plat::PSWIZB_NEXT);
        const struct
        {
            int nID;
            const char* pszText;
        } page3[] = {{P3::IDC_RELAY1_NAME, "Relay #1"}, {P3::IDC_RELAY2_NAME, "Relay #2"},
                     {P3::IDC_INPUT1_NAME, "Input 1"},  {P3::IDC_INPUT2_NAME, "Input 2"},
                     {P3::IDC_RELAY1_ON, "On"},         {P3::IDC_RELAY1_OFF, "Off"},
                     {P3::IDC_RELAY2_ON, "On"},         {P3::IDC_RELAY2_OFF, "Off"},
                     {P3::IDC_INPUT1_ON, "On"},         {P3::IDC_INPUT2_OFF, "Off"}};
        // The control ID streamed after each check names the control whose default text differed.
        for (const auto& c : page3)
            EXPECT_EQ(w.m_pPage3->GetDlgItemText(c.nID), QString::fromLatin1(c.pszText)) << c.nID;
        // Relay pictures differ by contact type: relay 1's ON state shows the normally-open
        // picture, relay 2's OFF state the normally-closed one.
        EXPECT_EQ(PictureOf(w.m_pPage3, P3::IDC_RELAY1_ON_PICTURE), IDB_CONTACTS_NO);
        EXPECT_EQ(PictureOf(w.m_pPage3, P3::IDC_RELAY2_OFF_PICTURE), IDB_CONTACTS_NC);
        // Input labels typed here are what page 4 shows.
        test::Type(w.m_pPage3, P3::IDC_INPUT1_ON, QStringLiteral("Door open"));
        test::Type(w.m_pPage3, P3::IDC_INPUT2_OFF, QStringLiteral("Dry"));
        Press(w, QWizard::NextButton);
        // On the last page Next gives way to Finish, and the Finish button becomes visible.
        EXPECT_EQ(w.GetWizardButtons(), plat::PSWIZB_BACK | plat::PSWIZB_FINISH);
        EXPECT_TRUE(w.button(QWizard::FinishButton)->isVisible());
        EXPECT_EQ(w.m_pPage4->GetDlgItemText(P4::IDC_INPUT1_ON_LABEL), QStringLiteral("Door open"));
        EXPECT_EQ(w.m_pPage4->GetDlgItemText(P4::IDC_INPUT2_OFF_LABEL), QStringLiteral("Dry"));
        // Untouched state names reach page 4 with their page-3 defaults.
        EXPECT_EQ(w.m_pPage4->GetDlgItemText(P4::IDC_RELAY1_ON_LABEL), QStringLiteral("On"));
        // Red lamp for every ON icon, grey lamp for every OFF icon.
        for (int nID :
             {P4::IDC_RELAY1_ON_ICON, P4::IDC_RELAY2_ON_ICON, P4::IDC_INPUT1_ON_ICON, P4::IDC_INPUT2_ON_ICON})
            EXPECT_EQ(PictureOf(w.m_pPage4, nID), IDB_RELAY_ICON_FIRST) << nID;
        // Icon numbers and bitmaps are offset by one: icon 1 (Relay1OnIcon, 114) shows
        // IDB_RELAY_ICON_FIRST, and icon 2 (Input2OffIcon, 115) shows IDB_RELAY_ICON_FIRST + 1.
        for (int nID :
             {P4::IDC_RELAY1_OFF_ICON, P4::IDC_RELAY2_OFF_ICON, P4::IDC_INPUT1_OFF_ICON, P4::IDC_INPUT2_OFF_ICON})
            EXPECT_EQ(PictureOf(w.m_pPage4, nID), IDB_RELAY_ICON_FIRST + 1) << nID;
        Press(w, QWizard::FinishButton);
    });
    EXPECT_EQ(nResult, plat::ID_WIZFINISH);
    const Elements::SWebRelayData& r = wizard.m_relay;
    EXPECT_EQ(r.strName, QStringLiteral("Boiler room"));
    // inet_addr yields network byte order, so this checks that the stored address is in network
    // order.
    EXPECT_EQ(r.addr.sin_addr.s_addr, inet_addr("192.168.0.20"));
    // Compared with a plain 8080 rather than htons(8080), so the record holds the port as the
    // typed number.
    EXPECT_EQ(r.addr.sin_port, 8080);
    EXPECT_EQ(r.Input1OnStateName, QStringLiteral("Door open"));
    EXPECT_EQ(r.Input2OffStateName, QStringLiteral("Dry"));
    EXPECT_EQ(r.Relay1OnIcon, 1);
    EXPECT_EQ(r.Input2OffIcon, 2);
    EXPECT_EQ(r.AdjustForDST, 1);
}

TEST_F(WebRelayWizard, RefusedFieldsKeepThePageWithABalloonAndTheFocus)
{
    CWebRelayWizard wizard;
    Run(wizard, [this](CWebRelayWizard& w) {
        // Nothing has been typed, so the empty name is refused and the page stays at index 0.
        Press(w, QWizard::NextButton);
        EXPECT_EQ(w.GetActiveIndex(), 0);
        ASSERT_EQ(Balloons(), 1u);
        EXPECT_EQ(plat::script::BalloonTips().back().strTitle, QStringLiteral("Bad Relay Module Name"));
        EXPECT_EQ(plat::script::BalloonTips().back().strText, QStringLiteral("The name of the relay module cannot be blank"));
        // The anchor is the control ID as text, naming the control the balloon points at.
        EXPECT_EQ(plat::script::BalloonTips().back().strAnchor, QString::number(P1::IDC_NAME));
        // The refused field also gets the keyboard focus.
        EXPECT_EQ(w.focusWidget(), plat::GetDlgItem(w.m_pPage1, P1::IDC_NAME));

        test::Type(w.m_pPage1, P1::IDC_NAME, QStringLiteral("R"));
        Press(w, QWizard::NextButton);
        auto* pAddress = static_cast<plat::CIPAddressCtrl*>(plat::GetDlgItem(w.m_pPage2, P2::IDC_ADDRESS));
        // A new relay's page 2 starts with a blank address and port 80.
        EXPECT_TRUE(pAddress->IsBlank());
        EXPECT_EQ(w.m_pPage2->GetDlgItemText(P2::IDC_PORT), QStringLiteral("80"));
        const struct
        {
            QStringList address;
            const char* pszPort;
            const char* pszAnchor; // null: accepted
        } cases[] = {
            {{"0", "1", "2", "3"}, "80", "1045"},
            {{"10", "", "0", "1"}, "80", "1045"},
            {{"10", "0", "0", "1"}, "", "1048"},
            {{"10", "0", "0", "1"}, "0", "1048"},
            {{"10", "0", "0", "1"}, "49152", "1048"},
            {{"255", "255", "255", "255"}, "49151", nullptr},
        };
        for (const auto& c : cases) {
            const std::size_t nBefore = Balloons();
            pAddress->SetFields(c.address);
            test::Type(w.m_pPage2, P2::IDC_PORT, QString::fromLatin1(c.pszPort));
            Press(w, QWizard::NextButton);
            if (!c.pszAnchor) {
                EXPECT_EQ(w.GetActiveIndex(), 2);
                EXPECT_EQ(Balloons(), nBefore);
                continue;
            }
            // The port is streamed so that a failing row can be told apart.
            EXPECT_EQ(w.GetActiveIndex(), 1) << c.pszPort;
            // Exactly one new balloon for each refusal; ASSERT stops before back() would read a
            // tip from an earlier row.
            ASSERT_EQ(Balloons(), nBefore + 1);
            EXPECT_EQ(plat::script::BalloonTips().back().strAnchor, QString::fromLatin1(c.pszAnchor)) << c.pszPort;
        }
        // Both relay 1 state names cleared: the focus goes to the ON name.
        test::Type(w.m_pPage3, P3::IDC_RELAY1_ON, QString());
        test::Type(w.m_pPage3, P3::IDC_RELAY1_OFF, QString());
        const std::size_t nBefore = Balloons();
        Press(w, QWizard::NextButton);
        // With an empty state name the wizard stays on page 3 (index 2).
        EXPECT_EQ(w.GetActiveIndex(), 2);
        ASSERT_EQ(Balloons(), nBefore + 1);
        EXPECT_EQ(plat::script::BalloonTips().back().strTitle, QStringLiteral("Bad State Name"));
        EXPECT_EQ(plat::script::BalloonTips().back().strText, QStringLiteral("The state name cannot be empty"));
        // With both relay 1 names empty, the focus goes to the ON name, the first of them.
        EXPECT_EQ(w.focusWidget(), plat::GetDlgItem(w.m_pPage3, P3::IDC_RELAY1_ON));
        // Back never checks; relay and input names may be empty.
        Press(w, QWizard::BackButton);
        EXPECT_EQ(w.GetActiveIndex(), 1);
        EXPECT_EQ(Balloons(), nBefore + 1);
        // Returning to page 3 needs a fresh Next; the state names are then typed again before the
        // page is left.
        Press(w, QWizard::NextButton);
        test::Type(w.m_pPage3, P3::IDC_RELAY1_ON, QStringLiteral("Open"));
        test::Type(w.m_pPage3, P3::IDC_RELAY1_OFF, QStringLiteral("Shut"));
        // An empty relay name is accepted: the wizard moves on to page 4 (index 3).
        test::Type(w.m_pPage3, P3::IDC_RELAY2_NAME, QString());
        Press(w, QWizard::NextButton);
        EXPECT_EQ(w.GetActiveIndex(), 3);
        // Cancels the wizard on page 4; the check after the run shows the page-3 values already
        // copied into m_relay.
        w.reject();
    });
    // Cancelled: nothing reaches the caller, but the wizard's copy took the pages it passed.
    EXPECT_EQ(wizard.m_relay.Relay1OnStateName, QStringLiteral("Open"));
}

TEST_F(WebRelayWizard, ZoneWithoutDaylightSavingClearsAndDisablesTheBox)
{
    CWebRelayWizard wizard;
    Run(wizard, [](CWebRelayWizard& w) {
        auto* pZones = static_cast<QComboBox*>(plat::GetDlgItem(w.m_pPage1, P1::IDC_TIMEZONE));
        // Only the size of the zone list is checked, so the tests do not depend on its exact
        // entries.
        ASSERT_GT(pZones->count(), 100);
        ASSERT_TRUE(test::Choose(w.m_pPage1, P1::IDC_TIMEZONE, pZones->findText(kIndia)));
        // Choosing a zone without daylight saving unchecks the box as well as disabling it.
        EXPECT_EQ(w.m_pPage1->IsDlgButtonChecked(P1::IDC_ADJUST_DST), plat::BST_UNCHECKED);
        EXPECT_FALSE(plat::GetDlgItem(w.m_pPage1, P1::IDC_ADJUST_DST)->isEnabled());
        ASSERT_TRUE(test::Choose(w.m_pPage1, P1::IDC_TIMEZONE, pZones->findText(kEastern)));
        EXPECT_TRUE(plat::GetDlgItem(w.m_pPage1, P1::IDC_ADJUST_DST)->isEnabled());
        // Re-enabling the box does not bring back its check; the unchecked state is what reaches
        // the record (206).
        EXPECT_EQ(w.m_pPage1->IsDlgButtonChecked(P1::IDC_ADJUST_DST), plat::BST_UNCHECKED);
        test::Type(w.m_pPage1, P1::IDC_NAME, QStringLiteral("R"));
        Press(w, QWizard::NextButton);
        // Leaving page 1 with Next is enough to store the zone and DST choice, even though the
        // wizard is then cancelled.
        w.reject();
    });
    EXPECT_EQ(wizard.m_relay.Timezone, kEastern);
    EXPECT_EQ(wizard.m_relay.AdjustForDST, 0);
}

TEST_F(WebRelayWizard, EditModeShowsTheRecordAndPicksIconsWithThePicker)
{
    CWebRelayWizard wizard;
    // Edit mode changes page 1's heading and fills the pages from m_relay rather than from the
    // new-relay defaults.
    wizard.m_bEdit = 1;
    // Built with ID 0x42, which must come through the edit unchanged (275).
    Elements::SWebRelayData relay(0x42);
    relay.strName = QStringLiteral("Pump house");
    relay.Timezone = kIndia;
    relay.AdjustForDST = 0;
    relay.addr.sin_addr.s_addr = inet_addr("10.1.2.3");
    relay.addr.sin_port = 8081;
    // Fills the remaining fields with defaults; the Relay2 values set below override them.
    CWebRelayWizard::SetDefaults(relay);
    relay.Relay2Name = QStringLiteral("Fan");
    relay.Relay2OnStateName = QStringLiteral("Blowing");
    // Icon 3 is expected to appear in the picker as radio IDC_FIRST_RADIO + 2, following the same
    // offset of one.
    relay.Relay2OnIcon = 3;
    // Icon 13 has no picture on page 4 (260), and in the picker the first radio is checked for it.
    relay.Relay2OffIcon = 13;
    wizard.m_relay = relay;

    QString strPrompt;
    bool bCurrentChecked = false;
    bool bFirstCheckedFor13 = false;
    bool bBlowerChecked = false;
    const int nResult = Run(wizard, [&](CWebRelayWizard& w) {
        // The picker for Relay #2 ON: its prompt, the current icon checked, the
        // blower chosen by a click on its picture.
        plat::script::PushModalAction([&](QDialog& d) {
            // The pushed actions are taken one per picker opened, in the order pushed: ON select,
            // OFF select, then ON select again.
            auto& dlg = static_cast<CRelayWizardPage4SelectIconDlg&>(d);
            strPrompt = dlg.GetDlgItemText(CRelayWizardPage4SelectIconDlg::IDC_PROMPT);
            bCurrentChecked = dlg.IsDlgButtonChecked(CRelayWizardPage4SelectIconDlg::IDC_FIRST_RADIO + 2) == plat::BST_CHECKED;
            // Releasing the mouse over picture + 4 selects icon 5, giving Relay2OnIcon 5 (272) and
            // bitmap IDB_RELAY_ICON_FIRST + 4 (262).
            test::ReleaseOver(&dlg, CRelayWizardPage4SelectIconDlg::IDC_FIRST_PICTURE + 4);
            test::Click(&dlg, plat::IDOK);
            return d.result();
        });
        // Reopened for the OFF icon 13: no picture, and the first radio checked.
        plat::script::PushModalAction([&](QDialog& d) {
            bFirstCheckedFor13 = plat::IsDlgButtonChecked(&d, CRelayWizardPage4SelectIconDlg::IDC_FIRST_RADIO) == plat::BST_CHECKED;
            // Cancelling the OFF picker leaves Relay2OffIcon at 13 (273).
            return plat::IDCANCEL;
        });
        plat::script::PushModalAction([&](QDialog& d) {
            // On reopening, the icon chosen earlier (5) is shown as radio + 4.
            bBlowerChecked = plat::IsDlgButtonChecked(&d, CRelayWizardPage4SelectIconDlg::IDC_FIRST_RADIO + 4) == plat::BST_CHECKED;
            return plat::IDCANCEL;
        });
        EXPECT_EQ(w.m_pPage1->GetDlgItemText(P1::IDC_HEADING), QStringLiteral("Update the name of this Relay Module"));
        EXPECT_EQ(w.m_pPage1->GetDlgItemText(P1::IDC_NAME), QStringLiteral("Pump house"));
        EXPECT_EQ(w.m_pPage1->GetDlgItemText(P1::IDC_TIMEZONE), kIndia);
        EXPECT_EQ(w.m_pPage1->IsDlgButtonChecked(P1::IDC_ADJUST_DST), plat::BST_UNCHECKED);
        Press(w, QWizard::NextButton);
        EXPECT_EQ(static_cast<plat::CIPAddressCtrl*>(plat::GetDlgItem(w.m_pPage2, P2::IDC_ADDRESS))->GetText(),
                  QStringLiteral("10.1.2.3"));
        EXPECT_EQ(w.m_pPage2->GetDlgItemText(P2::IDC_PORT), QStringLiteral("8081"));
        Press(w, QWizard::NextButton);
        Press(w, QWizard::NextButton);
        // Icon 13 shows no bitmap, so the picture control reports 0.
        EXPECT_EQ(PictureOf(w.m_pPage4, P4::IDC_RELAY2_OFF_ICON), 0u);
        ASSERT_TRUE(test::Click(w.m_pPage4, P4::IDC_RELAY2_ON_SELECT));
        EXPECT_EQ(PictureOf(w.m_pPage4, P4::IDC_RELAY2_ON_ICON), IDB_RELAY_ICON_FIRST + 4);
        ASSERT_TRUE(test::Click(w.m_pPage4, P4::IDC_RELAY2_OFF_SELECT));
        ASSERT_TRUE(test::Click(w.m_pPage4, P4::IDC_RELAY2_ON_SELECT));
        Press(w, QWizard::FinishButton);
    });
    EXPECT_EQ(nResult, plat::ID_WIZFINISH);
    EXPECT_EQ(strPrompt, QStringLiteral("Select ONE for position \"Blowing\" in Fan"));
    EXPECT_TRUE(bCurrentChecked);
    EXPECT_TRUE(bFirstCheckedFor13);
    EXPECT_TRUE(bBlowerChecked);
    EXPECT_EQ(wizard.m_relay.Relay2OnIcon, 5);
    EXPECT_EQ(wizard.m_relay.Relay2OffIcon, 13);
    EXPECT_EQ(wizard.m_relay.Timezone, kIndia);
    EXPECT_EQ(wizard.m_relay.dwID, 0x42u);
}

} // namespace

// The relay module setup wizard, headless with scripted seams: its way
// through the pages new and in edit mode, the address and name checks, and
// copying relay 1's state names and icons to the other relays.
#include "dialogs/CRelayWizard.h"

#include "common/UiActions.h"
#include "common/WizardActions.h"
#include "dialogs/CRelayWizardPage4SelectIconDlg.h"
#include "platform/BalloonTip.h"
#include "platform/DlgItem.h"
#include "platform/ModalDialog.h"
#include "res/Bitmaps.h"
#include "uicore/CTransparentStatic.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>

namespace {

using P1 = CRelayWizardPage1;
using P2 = CRelayWizardPage2;
using P3 = CRelayWizardPage3;
using P4 = CRelayWizardPage4;
using Icons = CRelayWizardPage4SelectIconDlg;

// The state edits of page 3, relay 1 ON, relay 1 OFF, ... relay 4 OFF.
const int kStateEdits[8] = {P3::IDC_RELAY1_ON, P3::IDC_RELAY1_OFF, P3::IDC_RELAY2_ON, P3::IDC_RELAY2_OFF,
                            P3::IDC_RELAY3_ON, P3::IDC_RELAY3_OFF, P3::IDC_RELAY4_ON, P3::IDC_RELAY4_OFF};

using test::ActivePage;
using test::Press;

// Returns the bitmap ID shown by a picture control; the static_cast is not checked, so nID must
// name a CTransparentStatic on that page.
unsigned PictureOf(plat::CPropertyPage* pPage, int nID)
{
    return static_cast<CTransparentStatic*>(plat::GetDlgItem(pPage, nID))->GetBitmap();
}

// Reads the most recent balloon tip; callers use it only where a tip is expected to have been
// shown.
const plat::ShownBalloonTip& LastBalloon()
{
    return plat::script::BalloonTips().back();
}

// Even indices are the ON states and odd indices the OFF states; for example, k = 5 is relay 3
// OFF, named "Off" with icon 2.
TEST(RelayWizard, DefaultsOfANewModule)
{
    CRelayWizard wizard;
    const Elements::SControllerRelayData& relay = wizard.m_relay;
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Relay Setup Wizard"));
    EXPECT_EQ(relay.wNetworkAddress, 64);
    EXPECT_EQ(relay.strRelayNames[0], QStringLiteral("Relay #1"));
    EXPECT_EQ(relay.strRelayNames[3], QStringLiteral("Relay #4"));
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(relay.strStateNames[k], k % 2 == 0 ? QStringLiteral("On") : QStringLiteral("Off")) << k;
        EXPECT_EQ(relay.nStateIcons[k], k % 2 == 0 ? 1 : 2) << k;
    }
}

// A new module goes through four pages, while edit mode leaves out page 2, the address page, both
// going forward and coming back.
TEST(RelayWizard, EditingSkipsTheAddressPageBothWays)
{
    const struct
    {
        bool bEdit;
        std::vector<unsigned> pages;
        const char* pszHeading;
    } rows[] = {
        {false, {P1::IDD, P2::IDD, P3::IDD, P4::IDD}, "Type a Name for the NEW Relay Module"},
        {true, {P1::IDD, P3::IDD, P4::IDD}, "Update the name of this Relay Module"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.bEdit);
        CRelayWizard wizard;
        wizard.m_bEdit = r.bEdit;
        wizard.m_relay.strName = QStringLiteral("Pumps");
        test::RunWizard<CRelayWizard>(wizard, [&](CRelayWizard& w) {
            EXPECT_EQ(w.m_pPage1->GetDlgItemText(P1::IDC_HEADING), QString::fromLatin1(r.pszHeading));
            EXPECT_EQ(w.m_pPage1->GetDlgItemText(P1::IDC_NAME), QStringLiteral("Pumps"));
            EXPECT_EQ(PictureOf(w.m_pPage1, P1::IDC_PICTURE), IDB_RELAY_MODULE_485);
            std::vector<unsigned> pages{ActivePage(w)};
            // Next is pressed for as long as the wizard offers it, and each page reached is
            // recorded, so the list ends on the page that offers Finish.
            while (w.GetWizardButtons() & plat::PSWIZB_NEXT) {
                Press(w, QWizard::NextButton);
                pages.push_back(ActivePage(w));
            }
            EXPECT_EQ(pages, r.pages);
            EXPECT_EQ(w.GetWizardButtons(), plat::PSWIZB_BACK | plat::PSWIZB_FINISH);
            std::vector<unsigned> back{ActivePage(w)};
            // The size cap ends the loop even if Back never becomes disabled; there are at most
            // four pages, so six is never reached when the wizard behaves.
            while (w.button(QWizard::BackButton)->isEnabled() && back.size() < 6) {
                Press(w, QWizard::BackButton);
                back.push_back(ActivePage(w));
            }
            // The backward list has to be the forward list reversed; in edit mode that is P4, P3,
            // P1.
            EXPECT_EQ(back, std::vector<unsigned>(r.pages.rbegin(), r.pages.rend()));
            w.reject();
        });
    }
}

// Addresses 1, 12 and 64 are in use, yet page 2 still shows the default of 64, which the checks
// below turn down.
TEST(RelayWizard, NameAndAddressChecks)
{
    CRelayWizard wizard;
    wizard.m_arrUsedAddresses = {1, 12, 64};
    const int nResult = test::RunWizard<CRelayWizard>(wizard, [&](CRelayWizard& w) {
        // An empty name keeps the wizard on page 1, and the balloon's anchor is the control ID
        // written as a decimal string.
        Press(w, QWizard::NextButton);
        EXPECT_EQ(ActivePage(w), P1::IDD);
        EXPECT_EQ(LastBalloon().strTitle, QStringLiteral("Bad Relay Module Name"));
        EXPECT_EQ(LastBalloon().strText, QStringLiteral("The name of the relay module cannot be blank"));
        EXPECT_EQ(LastBalloon().strAnchor, QString::number(P1::IDC_NAME));
        test::Type(w.m_pPage1, P1::IDC_NAME, QStringLiteral("Pumps"));
        Press(w, QWizard::NextButton);
        ASSERT_EQ(ActivePage(w), P2::IDD);
        EXPECT_EQ(w.m_pPage2->GetDlgItemText(P2::IDC_ADDRESS), QStringLiteral("64"));

        const QString kRange = QStringLiteral("The network address of a relay module\nmust be between 2 and 255");
        const QString kUsed =
            QStringLiteral("The network address of a relay module\nis already being used on this RS-485 bus.");
        // Rejected cases: 0, 1 and 256 are out of the 2 to 255 range, while 64 and 12 are already
        // in use; 2 is the only address accepted.
        const struct
        {
            const char* pszTyped;
            QString strText;   // empty: accepted
        } cases[] = {
            {"1", kRange}, {"256", kRange}, {"0", kRange}, {"64", kUsed}, {"12", kUsed}, {"2", {}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.pszTyped);
            // Goes back to page 2 in case an earlier case moved the wizard on.
            if (ActivePage(w) != P2::IDD)
                Press(w, QWizard::BackButton);
            test::Type(w.m_pPage2, P2::IDC_ADDRESS, QString::fromLatin1(c.pszTyped));
            // The count taken before Next shows that each rejection adds exactly one balloon and
            // that the accepted case adds none.
            const std::size_t nBefore = plat::script::BalloonTips().size();
            Press(w, QWizard::NextButton);
            if (c.strText.isEmpty()) {
                EXPECT_EQ(plat::script::BalloonTips().size(), nBefore);
                EXPECT_EQ(ActivePage(w), P3::IDD);
                continue;
            }
            // ASSERT stops the case here, so a balloon left over from an earlier case is never
            // checked as this one's.
            ASSERT_EQ(plat::script::BalloonTips().size(), nBefore + 1);
            EXPECT_EQ(LastBalloon().strTitle, QStringLiteral("Bad Network Address"));
            EXPECT_EQ(LastBalloon().strText, c.strText);
            EXPECT_EQ(ActivePage(w), P2::IDD);
            EXPECT_EQ(w.focusWidget(), plat::GetDlgItem(w.m_pPage2, P2::IDC_ADDRESS));
        }
        // From page 3 to page 4 and then Finish; the address accepted last, 2, is the one stored
        // in the record.
        Press(w, QWizard::NextButton);
        Press(w, QWizard::FinishButton);
    });
    EXPECT_EQ(nResult, plat::ID_WIZFINISH);
    EXPECT_EQ(wizard.m_relay.strName, QStringLiteral("Pumps"));
    EXPECT_EQ(wizard.m_relay.wNetworkAddress, 2);
}

TEST(RelayWizard, StateNamesCopyFromRelayOneAndNoneMayBeEmpty)
{
    CRelayWizard wizard;
    // Edit mode, so the first Next goes straight from page 1 to page 3.
    wizard.m_bEdit = 1;
    wizard.m_relay.strName = QStringLiteral("Valves");
    const int nResult = test::RunWizard<CRelayWizard>(wizard, [&](CRelayWizard& w) {
        Press(w, QWizard::NextButton);
        ASSERT_EQ(ActivePage(w), P3::IDD);
        // Even pictures show IDB_CONTACTS_NO and odd pictures show IDB_CONTACTS_NC, matching the
        // ON/OFF order of kStateEdits.
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(PictureOf(w.m_pPage3, P3::IDC_FIRST_PICTURE + k), k % 2 == 0 ? IDB_CONTACTS_NO : IDB_CONTACTS_NC);
        test::Type(w.m_pPage3, P3::IDC_RELAY1_ON, QStringLiteral("Open"));
        test::Type(w.m_pPage3, P3::IDC_RELAY1_OFF, QStringLiteral("Closed"));
        // Copy writes relay 1's ON and OFF texts into the ON and OFF edits of relays 2 to 4.
        ASSERT_TRUE(test::Click(w.m_pPage3, P3::IDC_COPY));
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(w.m_pPage3->GetDlgItemText(kStateEdits[k]),
                      k % 2 == 0 ? QStringLiteral("Open") : QStringLiteral("Closed"))
                << k;
        EXPECT_EQ(w.m_relay.strStateNames[2], QStringLiteral("On")) << "the record changes only on Next";

        // Two empty names: the first in state order gets the balloon.
        test::Type(w.m_pPage3, P3::IDC_RELAY4_ON, QString());
        // RELAY4_ON is state 6 and RELAY3_OFF is state 5; the balloon goes to state 5, the earlier
        // one in state order, even though it was emptied second.
        test::Type(w.m_pPage3, P3::IDC_RELAY3_OFF, QString());
        Press(w, QWizard::NextButton);
        EXPECT_EQ(ActivePage(w), P3::IDD);
        EXPECT_EQ(LastBalloon().strTitle, QStringLiteral("Bad State Name"));
        EXPECT_EQ(LastBalloon().strText, QStringLiteral("The state name cannot be empty"));
        EXPECT_EQ(LastBalloon().strAnchor, QString::number(P3::IDC_RELAY3_OFF));
        EXPECT_EQ(w.focusWidget(), plat::GetDlgItem(w.m_pPage3, P3::IDC_RELAY3_OFF));
        test::Type(w.m_pPage3, P3::IDC_RELAY3_OFF, QStringLiteral("Shut"));
        test::Type(w.m_pPage3, P3::IDC_RELAY4_ON, QStringLiteral("Open"));
        Press(w, QWizard::NextButton);
        ASSERT_EQ(ActivePage(w), P4::IDD);
        // Page 4 labels follow the state index: label 5 is relay 3 OFF, now "Shut", and label 0 is
        // relay 1 ON, now "Open".
        EXPECT_EQ(w.m_pPage4->GetDlgItemText(P4::LabelID(5)), QStringLiteral("Shut"));
        EXPECT_EQ(w.m_pPage4->GetDlgItemText(P4::LabelID(0)), QStringLiteral("Open"));
        Press(w, QWizard::FinishButton);
    });
    EXPECT_EQ(nResult, plat::ID_WIZFINISH);
    // State 5 keeps "Shut" and state 6 is back to "Open"; the rest hold the texts copied from
    // relay 1.
    const QStringList expected = {"Open", "Closed", "Open", "Closed", "Open", "Shut", "Open", "Closed"};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(wizard.m_relay.strStateNames[k], expected[k]) << k;
}

TEST(RelayWizard, IconChosenForRelayOneCopiesToTheOthers)
{
    CRelayWizard wizard;
    wizard.m_bEdit = 1;
    wizard.m_relay.strName = QStringLiteral("Pumps");
    wizard.m_relay.strStateNames[0] = QStringLiteral("Running");
    // Icon n shows bitmap IDB_RELAY_ICON_FIRST + n - 1, so icon 6 on state 3 shows
    // IDB_RELAY_ICON_FIRST + 5.
    wizard.m_relay.nStateIcons[3] = 6;
    const int nResult = test::RunWizard<CRelayWizard>(wizard, [&](CRelayWizard& w) {
        Press(w, QWizard::NextButton);
        Press(w, QWizard::NextButton);
        ASSERT_EQ(ActivePage(w), P4::IDD);
        EXPECT_EQ(PictureOf(w.m_pPage4, P4::IDC_FIRST_PICTURE + 3), IDB_RELAY_ICON_FIRST + 5);

        // Cancel keeps the icon; OK takes the pump running picture (icon 9).
        plat::script::PushModalResult(plat::IDCANCEL);
        // ButtonID(0) opens the icon chooser for state 0; the scripted Cancel leaves icon 1 as it
        // was.
        ASSERT_TRUE(test::Click(w.m_pPage4, P4::ButtonID(0)));
        EXPECT_EQ(w.m_relay.nStateIcons[0], 1);
        QString strPrompt;
        int nShown = 0;
        plat::script::PushModalAction([&](QDialog& d) {
            strPrompt = plat::GetDlgItemText(&d, Icons::IDC_PROMPT);
            // Radio n - 1 stands for icon n; the one that is checked shows the icon the state has
            // now, here 1.
            for (int n = 1; n <= Icons::ICON_COUNT; ++n)
                if (plat::IsDlgButtonChecked(&d, Icons::IDC_FIRST_RADIO + n - 1) == plat::BST_CHECKED)
                    nShown = n;
            // Radio 8 is icon 9, so the picture becomes IDB_RELAY_ICON_FIRST + 8.
            test::Click(&d, Icons::IDC_FIRST_RADIO + 8);
            test::Click(&d, plat::IDOK);
            return d.result();
        });
        ASSERT_TRUE(test::Click(w.m_pPage4, P4::ButtonID(0)));
        // The prompt takes the state name from strStateNames[0] and the relay name from
        // strRelayNames[0].
        EXPECT_EQ(strPrompt, QStringLiteral("Select ONE for position \"Running\" in Relay #1"));
        EXPECT_EQ(nShown, 1);
        EXPECT_EQ(PictureOf(w.m_pPage4, P4::IDC_FIRST_PICTURE), IDB_RELAY_ICON_FIRST + 8);

        // The prompt names the relay of the button.
        plat::script::PushModalAction([&](QDialog& d) {
            strPrompt = plat::GetDlgItemText(&d, Icons::IDC_PROMPT);
            test::Click(&d, plat::IDCANCEL);
            return d.result();
        });
        // Button 7 is relay 4 OFF, which still has its default state name "Off".
        ASSERT_TRUE(test::Click(w.m_pPage4, P4::ButtonID(7)));
        EXPECT_EQ(strPrompt, QStringLiteral("Select ONE for position \"Off\" in Relay #4"));

        // Copy gives each even state relay 1's ON icon (9) and each odd state relay 1's OFF icon
        // (2), so the icon 6 set on state 3 is replaced by 2.
        ASSERT_TRUE(test::Click(w.m_pPage4, P4::IDC_COPY));
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(PictureOf(w.m_pPage4, P4::IDC_FIRST_PICTURE + k),
                      k % 2 == 0 ? IDB_RELAY_ICON_FIRST + 8 : IDB_RELAY_ICON_FIRST + 1)
                << k;
        Press(w, QWizard::FinishButton);
    });
    EXPECT_EQ(nResult, plat::ID_WIZFINISH);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(wizard.m_relay.nStateIcons[k], k % 2 == 0 ? 9 : 2) << k;
}

} // namespace

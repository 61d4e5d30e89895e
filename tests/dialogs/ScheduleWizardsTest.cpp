// The schedule wizards as the element factory runs them: which dialog a new
// schedule of each owner gets, what each dialog offers and refuses, and the
// schedule it hands back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <functional>

#include "common/UiActions.h"
#include "dialogs/CAppElementDialogs.h"
#include "dialogs/CScheduleWizardDlg.h"
#include "dialogs/CScheduleWizardNameOnlyDlg.h"
#include "dialogs/CScheduleWizardRelay.h"
#include "model/DocTestSupport.h"
#include "model/SControllerData.h"
#include "model/SControllerRelayData.h"
#include "model/SThermostatData.h"
#include "platform/BalloonTip.h"
#include "platform/DlgItem.h"
#include "platform/ModalDialog.h"
#include "res/Bitmaps.h"
#include "uicore/CTransparentStatic.h"

using Elements::SScheduleData;
using D = CScheduleWizardDlg;
using N = CScheduleWizardNameOnlyDlg;
using R1 = CScheduleWizardRelayPage1;
using R2 = CScheduleWizardRelayPage2;

namespace {

// Element IDs for the document that SetUp builds. The DAX and KAZ controllers each get one
// thermostat, and the relay module MODULE is parented to KAZ.
constexpr uint32_t DAX = 0x10, DAX_STAT = 0x11, KAZ = 0x20, KAZ_STAT = 0x21, MODULE = 0x22;

// Posted events are flushed first so that button changes the wizard queued are applied before
// reading them. The result is true only when the button is both visible and enabled.
bool Shows(QWizard& w, QWizard::WizardButton which)
{
    QCoreApplication::sendPostedEvents();
    return w.button(which)->isVisible() && w.button(which)->isEnabled();
}

class ScheduleWizardsTest : public mtest::DocTest
{
protected:
    // Registering the application's dialogs makes CElementFactory::SetupNewSchedule open the real
    // dialogs, which the tests answer through scripted modal actions. Each ASSERT ends setup early
    // if the document refuses an element.
    void SetUp() override
    {
        mtest::DocTest::SetUp();
        CElementFactory::SetDialogs(&CAppElementDialogs::Instance());
        Elements::SControllerDaxData dax(DAX);
        dax.strName = QStringLiteral("Annex");
        ASSERT_TRUE(doc.AddControllerDax(dax));
        Elements::SThermostatData daxStat(DAX_STAT);
        daxStat.dwParentID = DAX;
        daxStat.strName = QStringLiteral("Hall");
        ASSERT_TRUE(doc.AddThermostat(daxStat));
        Elements::SControllerKazData kaz(KAZ);
        kaz.strName = QStringLiteral("Plant");
        kaz.wNetworkAddress = 1;
        ASSERT_TRUE(doc.AddControllerKaz(kaz));
        Elements::SThermostatData kazStat(KAZ_STAT);
        kazStat.dwParentID = KAZ;
        kazStat.strName = QStringLiteral("Shop");
        ASSERT_TRUE(doc.AddThermostat(kazStat));
        Elements::SControllerRelayData module(MODULE);
        module.dwParentID = KAZ;
        module.strName = QStringLiteral("Pumps");
        // Relays get the names "Pump 1" to "Pump 4". Only even slots of nStateIcons are set, the
        // ON pictures: slot 2r gets 12 - r. For example, r = 2 writes 10 into slot 4, and the
        // relay page later shows bitmap IDB_RELAY_ICON_FIRST + 9 for the third relay.
        for (int r = 0; r < 4; ++r) {
            module.strRelayNames[r] = QStringLiteral("Pump %1").arg(r + 1);
            module.nStateIcons[2 * r] = 12 - r;
        }
        ASSERT_TRUE(doc.AddControllerRelay(module));
    }

    // Maps each schedule ID the document lists for dwOwner to its data pointer; the tests only
    // count the result.
    std::vector<const SScheduleData*> SchedulesOf(uint32_t dwOwner)
    {
        std::vector<uint32_t> ids;
        doc.GetSchedules(dwOwner, ids);
        std::vector<const SScheduleData*> schedules;
        for (uint32_t dwID : ids)
            schedules.push_back(doc.GetScheduleData(dwID));
        return schedules;
    }
};

} // namespace

// The rows run in order against one shared document, so later rows depend on earlier ones. The
// fourth row gets the name-only dialog because the third already attached a weekly schedule to
// KAZ_STAT. The sixth row still gets the full dialog for KAZ even though the fifth attached a
// vacation there.
TEST_F(ScheduleWizardsTest, EachOwnerGetsItsDialog)
{
    struct SRoute
    {
        const char* pszWhat;
        uint32_t dwOwner;
        bool bVacation;
        const char* pszDialog;      // object name of the dialog run, empty for none
        const char* pszTitle;
        const char* pszPrompt;
        int nKind;
        uint8_t bEnabled;
    };
    // nKind and bEnabled are the values expected on the schedule each row creates. A null
    // pszDialog marks the one row where the factory must open nothing.
    const SRoute routes[] = {
        {"relay module", MODULE, false, "", "Relay Schedule Wizard", "You are adding a new schedule to \"Pumps\"", 1, 1},
        {"DAX thermostat: no dialog", DAX_STAT, false, nullptr, nullptr, nullptr, 2, 1},
        {"KAZ thermostat, first", KAZ_STAT, false, "277", "Schedule Wizard", "You are adding a new schedule to \"Shop\"", 3, 0},
        {"second weekly: name only", KAZ_STAT, false, "286", "Schedule Wizard", "You are adding a new schedule to \"Shop\"", 4, 0},
        {"vacation", KAZ, true, "286", "Schedule Wizard", "You are adding a new vacation schedule to \"Plant\"", 5, 0},
        {"KAZ controller, first", KAZ, false, "277", "Schedule Wizard", "You are adding a new schedule to \"Plant\"", 2, 0},
    };
    for (const SRoute& r : routes) {
        SCOPED_TRACE(r.pszWhat);
        // The count of recorded modal dialogs is taken before the call, so exactly one new entry
        // can be checked afterwards.
        const qsizetype nShown = plat::script::ModalDialogs().size();
        QString strPrompt;
        if (r.pszDialog) {
            // The action runs inside the factory's modal loop. It reads the prompt before pressing
            // anything, since the prompt is compared only after the dialog has closed.
            plat::script::PushModalAction([&](QDialog& d) {
                QCoreApplication::sendPostedEvents();
                strPrompt = plat::GetDlgItemText(&d, D::IDC_PROMPT);
                // The relay wizard keeps its controls on its pages, so it is driven through
                // m_pPage1 and the wizard buttons instead of the dialog's own IDs.
                if (auto* pWizard = dynamic_cast<CScheduleWizardRelay*>(&d)) {
                    test::Type(pWizard->m_pPage1, R1::IDC_NAME, QStringLiteral("Nights"));
                    test::Click(pWizard->m_pPage1, R1::IDC_WEEKLY);
                    test::Press(*pWizard, QWizard::NextButton);
                    test::Press(*pWizard, QWizard::FinishButton);
                    return d.result();
                }
                // Only the first KAZ thermostat row picks six events (kind 3). The other
                // full-dialog row keeps the default radio, which yields kind 2. Name-only dialogs
                // keep the kind the factory gave them.
                test::Type(&d, D::IDC_NAME, QStringLiteral("Nights"));
                if (r.nKind == 3)
                    test::Click(&d, D::IDC_SIX_EVENTS);
                test::Click(&d, plat::IDOK);
                return d.result();
            });
        }
        // A zero ID means nothing was added, so ASSERT_NE stops the row before dereferencing a
        // schedule.
        const uint32_t dwID = CElementFactory::SetupNewSchedule(r.dwOwner, r.bVacation);
        ASSERT_NE(dwID, 0u);
        const SScheduleData* pSchedule = doc.GetScheduleData(dwID);
        EXPECT_EQ(pSchedule->nKind, r.nKind);
        EXPECT_EQ(pSchedule->bEnabled, r.bEnabled);
        EXPECT_TRUE(doc.IsScheduleAttached(r.dwOwner, dwID));
        // With no dialog the schedule keeps the default name "Schedule" and the modal log must not
        // grow.
        if (!r.pszDialog) {
            EXPECT_EQ(plat::script::ModalDialogs().size(), nShown);
            EXPECT_EQ(pSchedule->strName, QStringLiteral("Schedule"));
            continue;
        }
        ASSERT_EQ(plat::script::ModalDialogs().size(), nShown + 1);
        EXPECT_EQ(plat::script::ModalDialogs().back().strObjectName, QString::fromLatin1(r.pszDialog));
        EXPECT_EQ(plat::script::ModalDialogs().back().strTitle, QString::fromLatin1(r.pszTitle));
        EXPECT_EQ(strPrompt, QString::fromLatin1(r.pszPrompt));
        EXPECT_EQ(pSchedule->strName, QStringLiteral("Nights"));
    }
    // A cancelled dialog adds nothing.
    plat::script::PushModalResult(plat::IDCANCEL);
    // The queued cancel answers the next dialog, a vacation for KAZ. KAZ must still hold just the
    // two schedules from the fifth and sixth rows.
    EXPECT_EQ(CElementFactory::SetupNewSchedule(KAZ, true), 0u);
    EXPECT_EQ(SchedulesOf(KAZ).size(), 2u);
}

TEST_F(ScheduleWizardsTest, TheFullDialogOffersTheKindsAndNeedsAName)
{
    struct SCase
    {
        int nRadio;
        int nKind;
    };
    // Each case maps a radio ID to the kind it yields. An ID of 0 clicks nothing and leaves the
    // default four-events choice, which gives kind 2.
    const SCase cases[] = {{D::IDC_RUN_ONCE, 4}, {D::IDC_TWO_EVENTS, 1}, {0, 2}, {D::IDC_SIX_EVENTS, 3}, {D::IDC_VACATION, 5}};
    for (const SCase& c : cases) {
        // The baseline lets each case prove that exactly one balloon tip was raised, by the first
        // OK pressed with an empty name.
        const qsizetype nTips = plat::script::BalloonTips().size();
        D dlg;
        dlg.m_strPrompt = QStringLiteral("You are adding a new schedule to \"Plant\"");
        // The first OK is refused, so the dialog stays open and the same action can go on to type
        // a name and choose a kind.
        plat::script::PushModalAction([&](QDialog& d) {
            EXPECT_EQ(plat::IsDlgButtonChecked(&d, D::IDC_FOUR_EVENTS), plat::BST_CHECKED);
            test::Click(&d, plat::IDOK);
            EXPECT_EQ(plat::script::BalloonTips().size(), nTips + 1) << "no name: the dialog stays";
            test::Type(&d, D::IDC_NAME, QStringLiteral("Week"));
            if (c.nRadio)
                test::Click(&d, c.nRadio);
            test::Click(&d, plat::IDOK);
            return d.result();
        });
        ASSERT_EQ(dlg.DoModal(), plat::IDOK);
        EXPECT_EQ(dlg.m_schedule.nKind, c.nKind);
        EXPECT_EQ(dlg.m_schedule.strName, QStringLiteral("Week"));
        ASSERT_EQ(plat::script::BalloonTips().size(), nTips + 1);
        // The tip is anchored to the name field, recorded as the field's ID in decimal.
        EXPECT_EQ(plat::script::BalloonTips().back().strAnchor, QString::number(D::IDC_NAME));
        EXPECT_EQ(plat::script::BalloonTips().back().strTitle, QStringLiteral("Warning:  Need Schedule Name"));
        EXPECT_EQ(plat::script::BalloonTips().back().strText, QStringLiteral("The name of the schedule cannot be blank"));
    }
    // A wired thermostat takes no vacation.
    D dlg;
    // With m_bAllowVacation cleared, the vacation radio is hidden and test::Click reports that it
    // could not click it.
    dlg.m_bAllowVacation = 0;
    plat::script::PushModalAction([&](QDialog& d) {
        EXPECT_FALSE(plat::GetDlgItem(&d, D::IDC_VACATION)->isVisible());
        EXPECT_FALSE(test::Click(&d, D::IDC_VACATION));
        return int(plat::IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);

    N nameOnly;
    // The name-only dialog keeps the kind preset on m_schedule. Its first OK, with no name, is
    // refused, and the second OK goes through once a name is typed.
    nameOnly.m_schedule.nKind = 4;
    plat::script::PushModalAction([&](QDialog& d) {
        test::Click(&d, plat::IDOK);
        test::Type(&d, N::IDC_NAME, QStringLiteral("Once"));
        test::Click(&d, plat::IDOK);
        return d.result();
    });
    ASSERT_EQ(nameOnly.DoModal(), plat::IDOK);
    EXPECT_EQ(nameOnly.m_schedule.strName, QStringLiteral("Once"));
    EXPECT_EQ(nameOnly.m_schedule.nKind, 4);
}

TEST_F(ScheduleWizardsTest, RelayWizardChoosesTheRelayOrEndsAtAVacation)
{
    // A vacation ends on the first page and switches no one relay.
    {
        // The wizard takes the module's element ID, which page 2 uses for relay names and
        // pictures, and the prompt text.
        CScheduleWizardRelay wizard(MODULE, QStringLiteral("You are adding a new schedule to \"Pumps\""));
        plat::script::PushModalAction([&](QDialog&) {
            CScheduleWizardRelayPage1& page = *wizard.m_pPage1;
            // Page 1 starts on run once with Next offered. Picking vacation swaps Next for Finish,
            // because a vacation needs no relay page.
            EXPECT_EQ(page.IsDlgButtonChecked(R1::IDC_RUN_ONCE), plat::BST_CHECKED);
            EXPECT_TRUE(Shows(wizard, QWizard::NextButton));
            test::Click(&page, R1::IDC_VACATION);
            EXPECT_TRUE(Shows(wizard, QWizard::FinishButton));
            EXPECT_FALSE(wizard.button(QWizard::NextButton)->isVisible());
            test::Press(wizard, QWizard::FinishButton);
            // Finish with a blank name raises a tip and leaves the wizard on page index 0.
            EXPECT_EQ(plat::script::BalloonTips().back().strTitle, QStringLiteral("Bad Schedule Name"));
            EXPECT_EQ(wizard.GetActiveIndex(), 0);
            test::Type(&page, R1::IDC_NAME, QStringLiteral("Away"));
            test::Press(wizard, QWizard::FinishButton);
            return wizard.result();
        });
        ASSERT_EQ(wizard.DoModal(), plat::ID_WIZFINISH);
        EXPECT_EQ(wizard.m_schedule.nKind, 5);
        // A vacation targets no relay, so nTarget stays 0.
        EXPECT_EQ(wizard.m_schedule.nTarget, 0);
        EXPECT_EQ(wizard.m_schedule.strName, QStringLiteral("Away"));
    }
    // A run once goes on to the relay: names and ON pictures, a picture chooses.
    CScheduleWizardRelay wizard(MODULE, QString());
    // The empty prompt here does not stop the pages from working.
    plat::script::PushModalAction([&](QDialog&) {
        test::Type(wizard.m_pPage1, R1::IDC_NAME, QStringLiteral("Flush"));
        test::Press(wizard, QWizard::NextButton);
        CScheduleWizardRelayPage2& page = *wizard.m_pPage2;
        EXPECT_EQ(wizard.GetActiveIndex(), 1);
        EXPECT_TRUE(Shows(wizard, QWizard::BackButton));
        EXPECT_TRUE(Shows(wizard, QWizard::FinishButton));
        // Relay labels come from the module's strRelayNames. Pictures come from the ON icon slots,
        // so the third relay shows icon 10 as IDB_RELAY_ICON_FIRST + 9.
        EXPECT_EQ(page.GetDlgItemText(R2::IDC_RELAY_FIRST + 2), QStringLiteral("Pump 3"));
        EXPECT_EQ(static_cast<CTransparentStatic*>(page.GetDlgItem(R2::IDC_PICTURE_FIRST + 2))->GetBitmap(),
                  IDB_RELAY_ICON_FIRST + 9);   // icon 10
        EXPECT_EQ(page.IsDlgButtonChecked(R2::IDC_RELAY_FIRST), plat::BST_CHECKED);
        // A mouse release over the fourth picture checks the fourth relay's radio. nTarget is then
        // 4, the relay's number counted from one.
        EXPECT_TRUE(test::ReleaseOver(&page, R2::IDC_PICTURE_FIRST + 3));
        EXPECT_EQ(page.IsDlgButtonChecked(R2::IDC_RELAY_FIRST + 3), plat::BST_CHECKED);
        test::Press(wizard, QWizard::FinishButton);
        return wizard.result();
    });
    ASSERT_EQ(wizard.DoModal(), plat::ID_WIZFINISH);
    EXPECT_EQ(wizard.m_schedule.nKind, 4);
    EXPECT_EQ(wizard.m_schedule.nTarget, 4);
    EXPECT_EQ(wizard.m_schedule.strName, QStringLiteral("Flush"));

    // A missing module is logged; the page stays without names.
    CScheduleWizardRelay orphan(0x99, QString());
    plat::script::PushModalAction([&](QDialog&) {
        test::Type(orphan.m_pPage1, R1::IDC_NAME, QStringLiteral("Flush"));
        test::Press(orphan, QWizard::NextButton);
        EXPECT_EQ(orphan.m_pPage2->GetDlgItemText(R2::IDC_RELAY_FIRST), QString());
        return int(plat::IDCANCEL);
    });
    EXPECT_EQ(orphan.DoModal(), plat::IDCANCEL);
    EXPECT_TRUE(trace.lines.contains("4 CScheduleWizardRelayPage2::OnInitDialog()  unable to get element at 0x99"));
}

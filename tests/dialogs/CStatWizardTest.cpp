// The thermostat setup wizard, headless with scripted seams: the address
// checks against the controller's capacity and the addresses in use, the
// names of a range, the setpoint limits by scale and the name page.
#include "dialogs/CStatWizard.h"

#include "common/UiActions.h"
#include "common/WizardActions.h"
#include "dialogs/CAppElementDialogs.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/SControllerData.h"
#include "platform/BalloonTip.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "res/StringIds.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>

namespace {

using P1 = CStatWizardPage1;
using P2 = CStatWizardPage2;
using P3 = CStatWizardPage3;
using A = CStatWizardPage1AdvancedDlg;

using test::ActivePage;
using test::Press;

// Each test gets a fresh document; its temperature scale and its elements are what the wizard and
// the factory read.
class StatWizardTest : public ::testing::Test
{
protected:
    CJovDoc doc;
};

// The note counts the addresses in use: 1 gives the singular "thermostat", while 0 and 2 give the
// plural.
TEST_F(StatWizardTest, CapacityNoteCountsTheThermostatsInUse)
{
    const struct
    {
        int nCapacity;
        std::vector<int32_t> used;
        const char* pszNote;
    } rows[] = {
        {16, {1, 2},
         "The controller you are adding to can support up to 16 thermostats.\nThere are currently 2 thermostats "
         "connected."},
        {32, {7},
         "The controller you are adding to can support up to 32 thermostats.\nThere are currently 1 thermostat "
         "connected."},
        {32, {},
         "The controller you are adding to can support up to 32 thermostats.\nThere are currently 0 thermostats "
         "connected."},
    };
    for (const auto& r : rows) {
        CStatWizard wizard;
        wizard.m_nMaxStatCount = r.nCapacity;
        wizard.m_arrUsedAddresses = r.used;
        test::RunWizard<CStatWizard>(wizard, [&](CStatWizard& w) {
            Press(w, QWizard::NextButton);
            ASSERT_EQ(ActivePage(w), P2::IDD);
            EXPECT_EQ(w.m_pPage2->GetDlgItemText(P2::IDC_CAPACITY), QString::fromLatin1(r.pszNote));
            // Page 2 opens in single mode with address 1 and a range of 1 to 2, and the range
            // fields stay disabled until Range is picked.
            EXPECT_EQ(w.m_pPage2->IsDlgButtonChecked(P2::IDC_SINGLE), plat::BST_CHECKED);
            EXPECT_EQ(w.m_pPage2->GetDlgItemText(P2::IDC_ADDRESS), QStringLiteral("1"));
            EXPECT_EQ(w.m_pPage2->GetDlgItemText(P2::IDC_FIRST), QStringLiteral("1"));
            EXPECT_EQ(w.m_pPage2->GetDlgItemText(P2::IDC_LAST), QStringLiteral("2"));
            EXPECT_FALSE(plat::GetDlgItem(w.m_pPage2, P2::IDC_FIRST)->isEnabled());
            w.reject();
        });
    }
}

// Capacity 16 with addresses 1 and 2 in use: a single address has to fall in 1 to 16 and be free,
// and a range needs first < last, both ends in 1 to 16, and no address in use between them.
TEST_F(StatWizardTest, AddressChecksOnACapacityOfSixteenWithOneAndTwoInUse)
{
    const QString kInvalid = QStringLiteral("Address out of range");
    const QString kDuplicate = QStringLiteral("Address Duplicate");
    const struct
    {
        const char* what;
        int idRadio;
        const char* pszSingle;
        const char* pszFirst;
        const char* pszLast;
        const char* pszText;    // null: accepted
        QString strCaption;
        int idFocus;
        // Left at 0 in rejected rows, where they are not checked.
        int nFirst = 0, nLast = 0;  // chosen when accepted
    } rows[] = {
        {"single above the capacity", P2::IDC_SINGLE, "17", "", "", "The address you entered (17) is invalid", kInvalid,
         P2::IDC_ADDRESS},
        {"single zero", P2::IDC_SINGLE, "0", "", "", "The address you entered (0) is invalid", kInvalid,
         P2::IDC_ADDRESS},
        {"single in use", P2::IDC_SINGLE, "2", "", "", "The address you entered (2) is already in use on this controller",
         kDuplicate, P2::IDC_ADDRESS},
        {"single free", P2::IDC_SINGLE, "3", "", "", nullptr, {}, 0, 3, 3},
        {"single at the capacity", P2::IDC_SINGLE, "16", "", "", nullptr, {}, 0, 16, 16},
        {"range of one", P2::IDC_RANGE, "", "3", "3", "The address range you entered is invalid", kInvalid,
         P2::IDC_FIRST},
        {"range backwards", P2::IDC_RANGE, "", "5", "3", "The address range you entered is invalid", kInvalid,
         P2::IDC_FIRST},
        {"range from zero", P2::IDC_RANGE, "", "0", "4", "The address you entered (0) is invalid", kInvalid,
         P2::IDC_FIRST},
        {"range beyond the capacity", P2::IDC_RANGE, "", "15", "17", "The address you entered (17) is invalid",
         kInvalid, P2::IDC_LAST},
        {"range over an address in use", P2::IDC_RANGE, "", "2", "4",
         "The address range you entered is overlaps with\naddresses already in use on this controller", kDuplicate,
         P2::IDC_FIRST},
        {"free range", P2::IDC_RANGE, "", "3", "5", nullptr, {}, 0, 3, 5},
        {"range up to the capacity", P2::IDC_RANGE, "", "14", "16", nullptr, {}, 0, 14, 16},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        CStatWizard wizard;
        wizard.m_nMaxStatCount = 16;
        wizard.m_arrUsedAddresses = {1, 2};
        wizard.m_stat.nAddress = 9;
        test::RunWizard<CStatWizard>(wizard, [&](CStatWizard& w) {
            Press(w, QWizard::NextButton);
            test::Click(w.m_pPage2, r.idRadio);
            if (r.idRadio == P2::IDC_SINGLE) {
                test::Type(w.m_pPage2, P2::IDC_ADDRESS, QString::fromLatin1(r.pszSingle));
            } else {
                EXPECT_FALSE(plat::GetDlgItem(w.m_pPage2, P2::IDC_ADDRESS)->isEnabled());
                test::Type(w.m_pPage2, P2::IDC_FIRST, QString::fromLatin1(r.pszFirst));
                test::Type(w.m_pPage2, P2::IDC_LAST, QString::fromLatin1(r.pszLast));
            }
            const std::size_t nBefore = plat::script::MessageBoxes().size();
            // Only the rejected rows show a message box, so an answer is queued only for them.
            if (r.pszText)
                plat::script::PushMessageBoxAnswer(plat::IDOK);
            Press(w, QWizard::NextButton);
            if (!r.pszText) {
                EXPECT_EQ(plat::script::MessageBoxes().size(), nBefore);
                EXPECT_EQ(ActivePage(w), P3::IDD);
            } else {
                ASSERT_EQ(plat::script::MessageBoxes().size(), nBefore + 1);
                const plat::ShownMessageBox& box = plat::script::MessageBoxes().back();
                EXPECT_EQ(box.strText, QString::fromLatin1(r.pszText));
                EXPECT_EQ(box.strCaption, r.strCaption);
                // Only the icon bits of the box type are compared; each rejection uses the
                // exclamation icon.
                EXPECT_EQ(box.nType & plat::MB_ICONMASK, plat::MB_ICONEXCLAMATION);
                EXPECT_EQ(ActivePage(w), P2::IDD);
                // Focus goes to IDC_LAST only when the last address is out of range; every other
                // range error puts it on IDC_FIRST.
                EXPECT_EQ(w.focusWidget(), plat::GetDlgItem(w.m_pPage2, r.idFocus));
            }
            // Each row ends with reject; the addresses accepted on page 2 are still in the wizard
            // and are read once RunWizard returns.
            w.reject();
        });
        if (!r.pszText) {
            EXPECT_EQ(wizard.m_nFirstAddress, r.nFirst);
            EXPECT_EQ(wizard.m_nLastAddress, r.nLast);
            EXPECT_EQ(wizard.m_stat.nAddress, 0) << "each new thermostat gets its own";
        }
    }
}

// A model 16 controller with Hall already at address 2; the range 3 to 5 yields "Office 03",
// "Office 04" and "Office 05", so the address is added as two digits.
TEST_F(StatWizardTest, RangeThroughTheFactoryNamesEachThermostatByItsAddress)
{
    // The application's dialogs are installed, so SetupNewThermostat shows the real wizard, and
    // they are removed again after the call.
    CElementFactory::SetDialogs(&CAppElementDialogs::Instance());
    Elements::SControllerKazData kaz(doc.NewElementID());
    kaz.strName = QStringLiteral("Plant Room");
    kaz.nModel = 16;
    kaz.wNetworkAddress = 1;
    ASSERT_TRUE(doc.AddControllerKaz(kaz));
    Elements::SThermostatData existing(doc.NewElementID());
    existing.dwParentID = kaz.dwID;
    existing.nAddress = 2;
    existing.strName = QStringLiteral("Hall");
    ASSERT_TRUE(doc.AddThermostat(existing));

    plat::script::PushModalAction([](QDialog& d) {
        auto& w = static_cast<CStatWizard&>(d);
        // Delivers the events already posted to the wizard before the script starts driving it.
        QCoreApplication::sendPostedEvents();
        // Choosing HP21 makes each new thermostat's model "HP21-BAXO".
        test::Click(w.m_pPage1, P1::IDC_HP21);
        Press(w, QWizard::NextButton);
        // The note counts one thermostat in use, Hall, on a capacity of 16 taken from the
        // controller's model.
        EXPECT_EQ(w.m_pPage2->GetDlgItemText(P2::IDC_CAPACITY),
                  QStringLiteral("The controller you are adding to can support up to 16 thermostats.\nThere are "
                                 "currently 1 thermostat connected."));
        test::Click(w.m_pPage2, P2::IDC_RANGE);
        test::Type(w.m_pPage2, P2::IDC_FIRST, QStringLiteral("3"));
        test::Type(w.m_pPage2, P2::IDC_LAST, QStringLiteral("5"));
        Press(w, QWizard::NextButton);
        EXPECT_EQ(w.m_pPage3->GetDlgItemText(P3::IDC_EXPLANATION),
                  QStringLiteral("Because you chose to create a range of thermostats, you will now be able to supply a "
                                 "base name for all of them.  The thermostat address will be appended to the name you "
                                 "specify here."));
        test::Type(w.m_pPage3, P3::IDC_NAME, QStringLiteral("Office"));
        Press(w, QWizard::FinishButton);
        return d.result();
    });
    // Runs the wizard modally, and the action queued above drives it from start to finish.
    CElementFactory::SetupNewThermostat(kaz.dwID);
    CElementFactory::SetDialogs(nullptr);

    std::vector<uint32_t> stats;
    doc.GetControllerThermostats(kaz.dwID, stats);
    QStringList made;
    for (uint32_t dwID : stats) {
        const Elements::SThermostatData* pStat = doc.GetThermostatData(dwID);
        ASSERT_NE(pStat, nullptr);
        // Formats each thermostat as name@address model; Hall's model is empty, which is why its
        // entry ends in a space.
        made << QStringLiteral("%1@%2 %3").arg(pStat->strName).arg(pStat->nAddress).arg(pStat->strModel);
    }
    EXPECT_EQ(made, QStringList({"Hall@2 ", "Office 03@3 HP21-BAXO", "Office 04@4 HP21-BAXO",
                                 "Office 05@5 HP21-BAXO"}));
}

// The defaults are each scale's full ranges: in Fahrenheit cool is 60 to 108 and heat 38 to 88,
// and in Celsius cool is 16 to 40 and heat 6 to 30, read back as integers in the document's scale.
TEST_F(StatWizardTest, LimitsStartAtTheScalesFullRangesAndFactoryDefaultsRestoreThem)
{
    const struct
    {
        int nScale;
        int nCoolLow, nCoolHigh, nHeatLow, nHeatHigh;
    } rows[] = {
        {IDS_SCALE_FAHRENHEIT, 60, 108, 38, 88},
        {IDS_SCALE_CELSIUS, 16, 40, 6, 30},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.nScale);
        // The scale is set before the wizard is built, so its defaults and the values read back
        // use that scale.
        doc.SetTemperatureScale(r.nScale);
        CStatWizard wizard;
        test::RunWizard<CStatWizard>(wizard, [&](CStatWizard& w) {
            const Elements::SThermostatData& stat = w.m_stat;
            EXPECT_EQ(doc.GetScaledTemperature(stat.fCoolMin), r.nCoolLow);
            EXPECT_EQ(doc.GetScaledTemperature(stat.fCoolMax), r.nCoolHigh);
            EXPECT_EQ(doc.GetScaledTemperature(stat.fHeatMin), r.nHeatLow);
            EXPECT_EQ(doc.GetScaledTemperature(stat.fHeatMax), r.nHeatHigh);

            // Edits kept on OK, read back in the scale; Factory Defaults then restores the full ranges.
            plat::script::PushModalAction([&](QDialog& d) {
                EXPECT_EQ(plat::GetDlgItemText(&d, A::IDC_COOL_MIN), QString::number(r.nCoolLow));
                EXPECT_EQ(plat::GetDlgItemText(&d, A::IDC_HEAT_MAX), QString::number(r.nHeatHigh));
                // In Fahrenheit these become 65 for cool minimum and 84 for heat maximum.
                test::Type(&d, A::IDC_COOL_MIN, QString::number(r.nCoolLow + 5));
                test::Type(&d, A::IDC_HEAT_MAX, QString::number(r.nHeatHigh - 4));
                test::Click(&d, plat::IDOK);
                return d.result();
            });
            // Advanced opens the limits dialog, and on OK the edited values are written back to
            // the wizard's record.
            ASSERT_TRUE(test::Click(w.m_pPage1, P1::IDC_ADVANCED));
            EXPECT_EQ(doc.GetScaledTemperature(stat.fCoolMin), r.nCoolLow + 5);
            EXPECT_EQ(doc.GetScaledTemperature(stat.fHeatMax), r.nHeatHigh - 4);
            // Cool maximum was not edited, so it keeps its full-range value.
            EXPECT_EQ(doc.GetScaledTemperature(stat.fCoolMax), r.nCoolHigh);

            plat::script::PushModalAction([&](QDialog& d) {
                EXPECT_EQ(plat::GetDlgItemText(&d, A::IDC_COOL_MIN), QString::number(r.nCoolLow + 5));
                // Factory Defaults followed by OK brings the edited limits back to the full range,
                // 60 and 88 in Fahrenheit.
                test::Click(&d, A::IDC_FACTORY_DEFAULTS);
                test::Click(&d, plat::IDOK);
                return d.result();
            });
            ASSERT_TRUE(test::Click(w.m_pPage1, P1::IDC_ADVANCED));
            EXPECT_EQ(doc.GetScaledTemperature(stat.fCoolMin), r.nCoolLow);
            EXPECT_EQ(doc.GetScaledTemperature(stat.fHeatMax), r.nHeatHigh);

            // Cancel keeps what was there.
            plat::script::PushModalAction([&](QDialog& d) {
                // A heat minimum of 1 is typed and then cancelled, so the record keeps its earlier
                // value.
                test::Type(&d, A::IDC_HEAT_MIN, QStringLiteral("1"));
                test::Click(&d, plat::IDCANCEL);
                return d.result();
            });
            ASSERT_TRUE(test::Click(w.m_pPage1, P1::IDC_ADVANCED));
            EXPECT_EQ(doc.GetScaledTemperature(stat.fHeatMin), r.nHeatLow);
            w.reject();
        });
    }
}

// Single mode: the model defaults to GE11, the buttons change from page to page, and Finish with
// an empty name keeps page 3 open under a balloon.
TEST_F(StatWizardTest, SingleThermostatNeedsAName)
{
    CStatWizard wizard;
    // A capacity of 32 puts address 12 in range, and no addresses are in use.
    wizard.m_nMaxStatCount = 32;
    const int nResult = test::RunWizard<CStatWizard>(wizard, [&](CStatWizard& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Thermostat Setup Wizard"));
        EXPECT_EQ(w.m_pPage1->IsDlgButtonChecked(P1::IDC_GE11), plat::BST_CHECKED);
        EXPECT_EQ(w.GetWizardButtons(), plat::PSWIZB_NEXT);
        Press(w, QWizard::NextButton);
        EXPECT_EQ(w.GetWizardButtons(), plat::PSWIZB_BACK | plat::PSWIZB_NEXT);
        test::Type(w.m_pPage2, P2::IDC_ADDRESS, QStringLiteral("12"));
        Press(w, QWizard::NextButton);
        ASSERT_EQ(ActivePage(w), P3::IDD);
        EXPECT_EQ(w.GetWizardButtons(), plat::PSWIZB_BACK | plat::PSWIZB_FINISH);
        EXPECT_EQ(w.m_pPage3->GetDlgItemText(P3::IDC_EXPLANATION),
                  QStringLiteral("Please give the new thermostat a meaningful name.  Typically a name will describe the "
                                 "room or general location of the thermostat."));
        Press(w, QWizard::FinishButton);
        EXPECT_EQ(ActivePage(w), P3::IDD);
        const plat::ShownBalloonTip& tip = plat::script::BalloonTips().back();
        EXPECT_EQ(tip.strTitle, QStringLiteral("Warning:  Need Thermostat Name"));
        EXPECT_EQ(tip.strText, QStringLiteral("The name of the thermostat cannot be blank"));
        EXPECT_EQ(tip.strAnchor, QString::number(P3::IDC_NAME));
        test::Type(w.m_pPage3, P3::IDC_NAME, QStringLiteral("Lobby"));
        Press(w, QWizard::FinishButton);
    });
    EXPECT_EQ(nResult, plat::ID_WIZFINISH);
    EXPECT_EQ(wizard.m_stat.strName, QStringLiteral("Lobby"));
    EXPECT_EQ(wizard.m_stat.strModel, QStringLiteral("GE11-BAXO"));
    // A single address gives a range whose first and last are both that address.
    EXPECT_EQ(wizard.m_nFirstAddress, 12);
    EXPECT_EQ(wizard.m_nLastAddress, 12);
}

} // namespace

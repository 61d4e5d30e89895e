// The controller setup wizard, headless with scripted seams: the way through
// its pages for each kind of controller, its checks, the connection fields
// and what it hands back.
#include "dialogs/CCtrlWizard.h"

#include "comm/ControllerMessages.h"
#include "common/TraceCapture.h"
#include "common/UiActions.h"
#include "common/WizardActions.h"
#include "dialogs/CCtrlWizardPage5ConfigModem.h"
#include "model/CJovDoc.h"
#include "model/SControllerRelayData.h"
#include "platform/BalloonTip.h"
#include "platform/CIPAddressCtrl.h"
#include "platform/CJovSettings.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "res/StringIds.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <functional>

namespace {

using P1 = CCtrlWizardPage1;
using P2 = CCtrlWizardPage2;
using P3 = CCtrlWizardPage3;
using P4 = CCtrlWizardPage4;
using P5 = CCtrlWizardPage5;

using test::ActivePage;
using test::Press;
using test::ReleaseOver;

// Each test starts in Fahrenheit, with COM 3 and COM 7 both mapped to one temporary file so the
// wizard finds these two ports. TearDown removes the mappings so they do not reach other tests.
class CtrlWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.SetTemperatureScale(IDS_SCALE_FAHRENHEIT);
        // COM 3 and COM 7 exist on this machine.
        ASSERT_TRUE(device.open());
        settings::ComPortDevice.Write(3, device.fileName());
        settings::ComPortDevice.Write(7, device.fileName());
    }
    void TearDown() override { settings::ComPortDevice.RemoveAll(); }

    // A master of model 2 and, on its bus, a slave at 4 and a relay module at 9.
    uint32_t AddMasterWithBus()
    {
        // Afterwards addresses 1, 4 and 9 are in use on the master's bus: the slave joins it
        // through dwLineOwnerID and the relay module through dwParentID. Master and slave are both
        // model 2, so both qualify as masters for a new slave.
        Elements::SControllerKazData master(doc.NewElementID());
        master.strName = QStringLiteral("Plant Room");
        master.wNetworkAddress = 1;
        master.nModel = 2;
        EXPECT_TRUE(doc.AddControllerKaz(master));
        Elements::SControllerKazData slave(doc.NewElementID());
        slave.strName = QStringLiteral("annex");
        slave.wNetworkAddress = 4;
        slave.nModel = 2;
        slave.dwLineOwnerID = master.dwID;
        EXPECT_TRUE(doc.AddControllerKaz(slave));
        Elements::SControllerRelayData relay(doc.NewElementID());
        relay.wNetworkAddress = 9;
        relay.dwParentID = master.dwID;
        EXPECT_TRUE(doc.AddControllerRelay(relay));
        return master.dwID;
    }

    // The newest recorded balloon; valid only once at least one has been shown.
    const plat::ShownBalloonTip& LastBalloon() const { return plat::script::BalloonTips().back(); }

    CJovDoc doc;
    QTemporaryFile device;
};

TEST_F(CtrlWizardTest, PagesFollowTheKindModelAndRole)
{
    const uint32_t dwMaster = AddMasterWithBus();
    // N passes a single button flag through as unsigned, so every buttons list holds one type.
    const auto N = [](unsigned nButtons) { return nButtons; };
    constexpr unsigned BN = plat::PSWIZB_BACK | plat::PSWIZB_NEXT;
    constexpr unsigned BF = plat::PSWIZB_BACK | plat::PSWIZB_FINISH;
    // Each row gives the wizard's starting state, the choices made on pages 1 to 3, and the pages
    // and buttons expected. KAZ32 and KAZ16 skip the role page, and a DAX goes straight to the
    // connection page. A slave added from a master's menu goes to the address page, an edited line
    // owner goes to the connection page, and an edited slave ends on page 1.
    const struct
    {
        const char* what;
        bool bEdit, bSlaveAdd;
        uint16_t wAddress;
        int idType, idModel, idRole;    // the choices made on pages 1 to 3 (0: none)
        std::vector<unsigned> pages;    // shown, in order, from page 1
        std::vector<unsigned> buttons;  // each page's buttons
    } rows[] = {
        {"new KAZ2 master", false, false, 1, P1::IDC_TYPE_KAZ, P2::IDC_MODEL_2, P3::IDC_MASTER,
         {P1::IDD, P2::IDD, P3::IDD, P5::IDD}, {N(plat::PSWIZB_NEXT), BN, BN, BF}},
        {"new KAZ2 slave", false, false, 1, P1::IDC_TYPE_KAZ, P2::IDC_MODEL_2, P3::IDC_SLAVE,
         {P1::IDD, P2::IDD, P3::IDD, P4::IDD}, {N(plat::PSWIZB_NEXT), BN, BN, BF}},
        {"new KAZ32", false, false, 1, P1::IDC_TYPE_KAZ, P2::IDC_MODEL_32, 0, {P1::IDD, P2::IDD, P5::IDD},
         {N(plat::PSWIZB_NEXT), BN, BF}},
        {"new KAZ16", false, false, 1, P1::IDC_TYPE_KAZ, P2::IDC_MODEL_16, 0, {P1::IDD, P2::IDD, P5::IDD},
         {N(plat::PSWIZB_NEXT), BN, BF}},
        {"new DAX", false, false, 1, P1::IDC_TYPE_DAX, 0, 0, {P1::IDD, P5::IDD}, {N(plat::PSWIZB_NEXT), BF}},
        {"slave added from a master's menu", false, true, 1, P1::IDC_TYPE_KAZ, 0, 0, {P1::IDD, P4::IDD},
         {N(plat::PSWIZB_NEXT), BF}},
        {"editing a line owner", true, false, 1, P1::IDC_TYPE_KAZ, 0, 0, {P1::IDD, P5::IDD}, {N(plat::PSWIZB_NEXT), BF}},
        {"editing a slave", true, false, 3, P1::IDC_TYPE_KAZ, 0, 0, {P1::IDD}, {N(plat::PSWIZB_FINISH)}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        CCtrlWizard wizard;
        wizard.m_bEdit = r.bEdit;
        wizard.m_bSlaveAdd = r.bSlaveAdd;
        wizard.m_kaz.wNetworkAddress = r.wAddress;
        if (r.bSlaveAdd)
            wizard.m_kaz.dwLineOwnerID = dwMaster;
        if (r.bEdit)
            wizard.m_kaz.strName = QStringLiteral("Plant Room");
        test::RunWizard<CCtrlWizard>(wizard, [&](CCtrlWizard& w) {
            // Every row starts the same way on page 1: a name, then the row's controller type.
            test::Type(w.m_pPage1, P1::IDC_NAME, QStringLiteral("Boiler house"));
            test::Click(w.m_pPage1, r.idType);
            std::vector<unsigned> pages{ActivePage(w)};
            std::vector<unsigned> buttons{w.GetWizardButtons()};
            // Makes the row's choice on the model and role pages, then presses Next while the page
            // offers it, recording the page reached and its buttons each time.
            for (;;) {
                // A zero choice is never clicked, because rows without a model or role choice
                // never reach that page.
                if (ActivePage(w) == P2::IDD)
                    test::Click(w.m_pPage2, r.idModel);
                if (ActivePage(w) == P3::IDD)
                    test::Click(w.m_pPage3, r.idRole);
                if (!(w.GetWizardButtons() & plat::PSWIZB_NEXT))
                    break;
                Press(w, QWizard::NextButton);
                pages.push_back(ActivePage(w));
                buttons.push_back(w.GetWizardButtons());
            }
            EXPECT_EQ(pages, r.pages);
            EXPECT_EQ(buttons, r.buttons);
            // Back retraces the same way.
            std::vector<unsigned> back{ActivePage(w)};
            // The size bound stops the walk should Back never become disabled.
            while (w.button(QWizard::BackButton)->isEnabled() && back.size() < 8) {
                Press(w, QWizard::BackButton);
                back.push_back(ActivePage(w));
            }
            EXPECT_EQ(back, std::vector<unsigned>(r.pages.rbegin(), r.pages.rend()));
            // Cancels the wizard; the record is still checked below, since the pages have already
            // written to it.
            w.reject();
        });
        // Even after cancel, a KAZ32 or KAZ16 must have been given address 1, and a new slave the
        // master chosen on the role page.
        if (r.idModel == P2::IDC_MODEL_32 || r.idModel == P2::IDC_MODEL_16) {
            EXPECT_EQ(wizard.m_kaz.wNetworkAddress, 1) << "such a controller always owns its line";
        }
        if (r.idRole == P3::IDC_SLAVE) {
            EXPECT_NE(wizard.m_kaz.dwLineOwnerID, 0u) << "the master chosen in the list";
        }
    }
}

// With the default type still KAZ, Next on a blank name stays on page 1 and shows a balloon. After
// a name is typed and DAX chosen, Next goes straight to the connection page. The finished record
// is m_dax, and m_kaz stays unnamed.
TEST_F(CtrlWizardTest, NameAndTypeGoToTheChosenRecord)
{
    CCtrlWizard wizard;
    const int nResult = test::RunWizard<CCtrlWizard>(wizard, [&](CCtrlWizard& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Controller Setup Wizard"));
        EXPECT_EQ(w.m_pPage1->GetDlgItemText(P1::IDC_HEADING),
                  QStringLiteral("Enter a unique descriptive name for the new controller"));
        EXPECT_EQ(w.m_pPage1->IsDlgButtonChecked(P1::IDC_TYPE_KAZ), plat::BST_CHECKED);
        Press(w, QWizard::NextButton);
        EXPECT_EQ(ActivePage(w), P1::IDD);
        EXPECT_EQ(LastBalloon().strTitle, QStringLiteral("Invalid Controller Name"));
        EXPECT_EQ(LastBalloon().strText, QStringLiteral("The name of the controller cannot be blank"));
        EXPECT_EQ(LastBalloon().strAnchor, QStringLiteral("1121"));
        test::Type(w.m_pPage1, P1::IDC_NAME, QStringLiteral("Warehouse"));
        test::Click(w.m_pPage1, P1::IDC_TYPE_DAX);
        Press(w, QWizard::NextButton);
        ASSERT_EQ(ActivePage(w), P5::IDD);
        // A DAX controller has no modem, neither by its radio nor by its picture.
        EXPECT_FALSE(plat::GetDlgItem(w.m_pPage5, P5::IDC_MODEM)->isEnabled());
        // Releasing the mouse over a picture acts as its radio would; over the picture of the
        // disabled modem it must change nothing.
        ReleaseOver(w.m_pPage5, P5::IDC_PICTURE_MODEM);
        EXPECT_EQ(w.m_pPage5->IsDlgButtonChecked(P5::IDC_MODEM), plat::BST_UNCHECKED);
        ReleaseOver(w.m_pPage5, P5::IDC_PICTURE_SERIAL);
        EXPECT_EQ(w.m_pPage5->IsDlgButtonChecked(P5::IDC_SERIAL), plat::BST_CHECKED);
        QWidget* pPorts = plat::GetDlgItem(w.m_pPage5, P5::IDC_PORT_LIST);
        // The port is chosen by its item data, the COM number 7, not by its position in the list.
        test::Choose(w.m_pPage5, P5::IDC_PORT_LIST, plat::FindItemData(pPorts, 7));
        Press(w, QWizard::FinishButton);
    });
    EXPECT_EQ(nResult, plat::ID_WIZFINISH);
    EXPECT_EQ(wizard.m_wControllerType, CCtrlWizard::TYPE_DAX);
    EXPECT_EQ(wizard.m_dax.strName, QStringLiteral("Warehouse"));
    EXPECT_EQ(wizard.m_dax.wConnectionKind, CONN_KIND_SERIAL);
    EXPECT_EQ(wizard.m_dax.nComPort, 7);
    EXPECT_TRUE(wizard.m_kaz.strName.isEmpty());
}

// A modem chosen for a KAZ must not carry over once the type changes to DAX. The page falls back
// to Ethernet and shows the address, and finishing gives the raw TCP kind.
TEST_F(CtrlWizardTest, ADaxNeverGetsTheModemKind)
{
    // Modem chosen for a KAZ, then back to the first page and DAX chosen.
    CCtrlWizard wizard;
    wizard.m_kaz.modem.strPhone = QStringLiteral("555 010 2030");
    const int nResult = test::RunWizard<CCtrlWizard>(wizard, [&](CCtrlWizard& w) {
        test::Type(w.m_pPage1, P1::IDC_NAME, QStringLiteral("Depot"));
        Press(w, QWizard::NextButton);
        test::Click(w.m_pPage2, P2::IDC_MODEL_32);
        Press(w, QWizard::NextButton);
        ASSERT_EQ(ActivePage(w), P5::IDD);
        test::Click(w.m_pPage5, P5::IDC_MODEM);
        ASSERT_EQ(w.m_pPage5->IsDlgButtonChecked(P5::IDC_MODEM), plat::BST_CHECKED);
        // Two Backs from the connection page reach page 1 again.
        Press(w, QWizard::BackButton);
        Press(w, QWizard::BackButton);
        ASSERT_EQ(ActivePage(w), P1::IDD);
        test::Click(w.m_pPage1, P1::IDC_TYPE_DAX);
        Press(w, QWizard::NextButton);
        ASSERT_EQ(ActivePage(w), P5::IDD);
        EXPECT_EQ(w.m_pPage5->IsDlgButtonChecked(P5::IDC_MODEM), plat::BST_UNCHECKED);
        EXPECT_EQ(w.m_pPage5->IsDlgButtonChecked(P5::IDC_ETHERNET), plat::BST_CHECKED) << "a DAX's own kind";
        EXPECT_TRUE(plat::GetDlgItem(w.m_pPage5, P5::IDC_ADDRESS)->isVisibleTo(w.m_pPage5));
        static_cast<plat::CIPAddressCtrl*>(plat::GetDlgItem(w.m_pPage5, P5::IDC_ADDRESS))
            ->SetFields({"10", "0", "0", "5"});
        Press(w, QWizard::FinishButton);
    });
    EXPECT_EQ(nResult, plat::ID_WIZFINISH);
    EXPECT_EQ(wizard.m_wControllerType, CCtrlWizard::TYPE_DAX);
    EXPECT_EQ(wizard.m_dax.wConnectionKind, CONN_KIND_RAW_TCP);
    // inet_addr gives network byte order, the form in which the record's address is compared.
    EXPECT_EQ(wizard.m_dax.addr.sin_addr.s_addr, inet_addr("10.0.0.5"));
}

// Two edits, one of a line owner at address 1 and one of a slave at 5. Both show the edit heading,
// keep the type KAZ and cannot switch to DAX. A blank name blocks Next for the line owner with
// "Invalid Controller Name", and blocks Finish for the slave with "Bad Controller Name".
TEST_F(CtrlWizardTest, EditingAControllerStoresItsNameAndKeepsItsKind)
{
    const struct
    {
        uint16_t wAddress;
        const char* pszHeading;
    } rows[] = {{1, "Update the name of this controller"}, {5, "Update the name of this controller"}};
    for (const auto& r : rows) {
        CCtrlWizard wizard;
        wizard.m_bEdit = 1;
        wizard.m_kaz.strName = QStringLiteral("Old name");
        wizard.m_kaz.wNetworkAddress = r.wAddress;
        wizard.m_kaz.wConnectionKind = r.wAddress == 1 ? CONN_KIND_TELNET : CONN_KIND_NONE;
        wizard.m_kaz.addr.sin_addr.s_addr = inet_addr("10.1.2.3");
        // The port is stored as the plain number, without byte-order conversion, and the page
        // shows it as 4001.
        wizard.m_kaz.addr.sin_port = 4001;
        const int nResult = test::RunWizard<CCtrlWizard>(wizard, [&](CCtrlWizard& w) {
            EXPECT_EQ(w.m_pPage1->GetDlgItemText(P1::IDC_HEADING), QString::fromLatin1(r.pszHeading));
            EXPECT_EQ(w.m_pPage1->GetDlgItemText(P1::IDC_NAME), QStringLiteral("Old name"));
            EXPECT_FALSE(plat::GetDlgItem(w.m_pPage1, P1::IDC_TYPE_DAX)->isEnabled());
            test::Type(w.m_pPage1, P1::IDC_NAME, QString());
            if (r.wAddress == 1) {
                Press(w, QWizard::NextButton);
                EXPECT_EQ(LastBalloon().strTitle, QStringLiteral("Invalid Controller Name"));
                test::Type(w.m_pPage1, P1::IDC_NAME, QStringLiteral("New name"));
                Press(w, QWizard::NextButton);
                ASSERT_EQ(ActivePage(w), P5::IDD);
                // The stored telnet kind shows as the Ethernet radio, together with its port and
                // address.
                EXPECT_EQ(w.m_pPage5->IsDlgButtonChecked(P5::IDC_ETHERNET), plat::BST_CHECKED);
                EXPECT_EQ(w.m_pPage5->GetDlgItemText(P5::IDC_PORT), QStringLiteral("4001"));
                EXPECT_EQ(static_cast<plat::CIPAddressCtrl*>(plat::GetDlgItem(w.m_pPage5, P5::IDC_ADDRESS))->GetText(),
                          QStringLiteral("10.1.2.3"));
            } else {
                Press(w, QWizard::FinishButton);
                EXPECT_EQ(LastBalloon().strTitle, QStringLiteral("Bad Controller Name"));
                test::Type(w.m_pPage1, P1::IDC_NAME, QStringLiteral("New name"));
            }
            Press(w, QWizard::FinishButton);
        });
        EXPECT_EQ(nResult, plat::ID_WIZFINISH);
        EXPECT_EQ(wizard.m_kaz.strName, QStringLiteral("New name"));
        EXPECT_EQ(wizard.m_wControllerType, CCtrlWizard::TYPE_KAZ);
    }
}

TEST_F(CtrlWizardTest, ModelPageTakesPictureClicksAndMasterListHoldsModelTwoControllers)
{
    {
        // No controller of model 2 yet: only a master can be made.
        CCtrlWizard wizard;
        test::RunWizard<CCtrlWizard>(wizard, [&](CCtrlWizard& w) {
            test::Type(w.m_pPage1, P1::IDC_NAME, QStringLiteral("First"));
            Press(w, QWizard::NextButton);
            EXPECT_EQ(w.m_pPage2->IsDlgButtonChecked(P2::IDC_MODEL_2), plat::BST_CHECKED);
            // Releasing over a picture checks its model; releasing over model 2's picture restores
            // the default before Next.
            ReleaseOver(w.m_pPage2, P2::IDC_PICTURE_16);
            EXPECT_EQ(w.m_pPage2->IsDlgButtonChecked(P2::IDC_MODEL_16), plat::BST_CHECKED);
            ReleaseOver(w.m_pPage2, P2::IDC_PICTURE_2);
            Press(w, QWizard::NextButton);
            ASSERT_EQ(ActivePage(w), P3::IDD);
            EXPECT_EQ(w.m_pPage3->IsDlgButtonChecked(P3::IDC_MASTER), plat::BST_CHECKED);
            EXPECT_FALSE(plat::GetDlgItem(w.m_pPage3, P3::IDC_SLAVE)->isEnabled());
            EXPECT_FALSE(plat::GetDlgItem(w.m_pPage3, P3::IDC_MASTERS)->isEnabled());
            w.reject();
        });
    }
    // Plant Room and annex, both model 2, now exist alongside Big, model 32. The list must hold
    // only the first two and must leave out the relay module.
    AddMasterWithBus();
    Elements::SControllerKazData big(doc.NewElementID());
    big.strName = QStringLiteral("Big");
    big.nModel = 32;
    ASSERT_TRUE(doc.AddControllerKaz(big));
    CCtrlWizard wizard;
    test::RunWizard<CCtrlWizard>(wizard, [&](CCtrlWizard& w) {
        test::Type(w.m_pPage1, P1::IDC_NAME, QStringLiteral("Second"));
        Press(w, QWizard::NextButton);
        // The default model 2 is kept, so the second Next reaches the role page.
        Press(w, QWizard::NextButton);
        auto* pList = static_cast<QListWidget*>(plat::GetDlgItem(w.m_pPage3, P3::IDC_MASTERS));
        ASSERT_EQ(pList->count(), 2);
        EXPECT_EQ(pList->item(0)->text(), QStringLiteral("annex"));    // sorted without regard to case
        EXPECT_EQ(pList->item(1)->text(), QStringLiteral("Plant Room"));
        // The first entry is selected, but the list can be used only while the slave role is
        // chosen.
        EXPECT_EQ(plat::GetCurSel(pList), 0);
        EXPECT_FALSE(pList->isEnabled());
        test::Click(w.m_pPage3, P3::IDC_SLAVE);
        EXPECT_TRUE(pList->isEnabled());
        test::Click(w.m_pPage3, P3::IDC_MASTER);
        EXPECT_FALSE(pList->isEnabled());
        w.reject();
    });
}

// A slave added from the master's menu goes straight to the address page, which proposes 2. Each
// rejected address keeps the page, puts the focus on the field and shows one balloon. 12 is free
// and in range, so Finish closes the wizard; that case must therefore come last.
TEST_F(CtrlWizardTest, SlaveAddressMustBeFreeOnTheMastersBus)
{
    const uint32_t dwMaster = AddMasterWithBus();
    CCtrlWizard wizard;
    wizard.m_bSlaveAdd = 1;
    wizard.m_kaz.dwLineOwnerID = dwMaster;
    wizard.m_kaz.wConnectionKind = CONN_KIND_NONE;
    const int nResult = test::RunWizard<CCtrlWizard>(wizard, [&](CCtrlWizard& w) {
        test::Type(w.m_pPage1, P1::IDC_NAME, QStringLiteral("Annex 2"));
        Press(w, QWizard::NextButton);
        ASSERT_EQ(ActivePage(w), P4::IDD);
        EXPECT_EQ(w.m_pPage4->GetDlgItemText(P4::IDC_ADDRESS), QStringLiteral("2"));
        const struct
        {
            const char* pszTyped;
            const char* pszText;   // null: accepted
        } cases[] = {
            {"1", "The Network Address must be in the range of 2 to 255"},
            {"256", "The Network Address must be in the range of 2 to 255"},
            {"0", "The Network Address must be in the range of 2 to 255"},
            {"4", "The Network Address is already in use on this RS-485 bus."},   // the other slave
            {"9", "The Network Address is already in use on this RS-485 bus."},   // the relay module
            {"12", nullptr},
        };
        for (const auto& c : cases) {
            // Counting balloons before each try shows whether this Finish raised one.
            const std::size_t nBefore = plat::script::BalloonTips().size();
            test::Type(w.m_pPage4, P4::IDC_ADDRESS, QString::fromLatin1(c.pszTyped));
            Press(w, QWizard::FinishButton);
            if (!c.pszText) {
                EXPECT_EQ(plat::script::BalloonTips().size(), nBefore);
                continue;
            }
            ASSERT_EQ(plat::script::BalloonTips().size(), nBefore + 1) << c.pszTyped;
            EXPECT_EQ(LastBalloon().strTitle, QStringLiteral("Bad Network Address"));
            EXPECT_EQ(LastBalloon().strText, QString::fromLatin1(c.pszText)) << c.pszTyped;
            EXPECT_EQ(w.focusWidget(), plat::GetDlgItem(w.m_pPage4, P4::IDC_ADDRESS));
            EXPECT_EQ(ActivePage(w), P4::IDD);
        }
    });
    // The record keeps the typed address, the master and the kind it started with.
    EXPECT_EQ(nResult, plat::ID_WIZFINISH);
    EXPECT_EQ(wizard.m_kaz.wNetworkAddress, 12);
    EXPECT_EQ(wizard.m_kaz.dwLineOwnerID, dwMaster);
    EXPECT_EQ(wizard.m_kaz.wConnectionKind, CONN_KIND_NONE);
}

// On the connection page of a KAZ32, the port list holds COM3 and COM7 from the settings, and the
// Ethernet port starts at 10001. Each radio shows its own fields: Ethernet the address and port,
// serial and modem the port list with their own label, and modem also its configure button.
TEST_F(CtrlWizardTest, ConnectionFieldsFollowTheChosenKind)
{
    CCtrlWizard wizard;
    test::RunWizard<CCtrlWizard>(wizard, [&](CCtrlWizard& w) {
        test::Type(w.m_pPage1, P1::IDC_NAME, QStringLiteral("Plant"));
        test::Click(w.m_pPage1, P1::IDC_TYPE_KAZ);
        Press(w, QWizard::NextButton);
        test::Click(w.m_pPage2, P2::IDC_MODEL_32);
        Press(w, QWizard::NextButton);
        ASSERT_EQ(ActivePage(w), P5::IDD);
        auto* pPorts = static_cast<QComboBox*>(plat::GetDlgItem(w.m_pPage5, P5::IDC_PORT_LIST));
        EXPECT_GE(plat::FindItemData(pPorts, 3), 0);
        EXPECT_EQ(pPorts->itemText(plat::FindItemData(pPorts, 7)), QStringLiteral("COM7"));
        EXPECT_EQ(w.m_pPage5->GetDlgItemText(P5::IDC_PORT), QStringLiteral("10001"));
        // Checks visibility relative to the page, so the result does not depend on whether the
        // wizard window itself is on screen.
        const auto Shown = [&](int nID) { return plat::GetDlgItem(w.m_pPage5, nID)->isVisibleTo(w.m_pPage5); };
        const struct
        {
            int idRadio;
            bool bEthernet, bSerialLabel, bModemLabel, bConfigure;
            int idListPlace;
        } rows[] = {
            {P5::IDC_ETHERNET, true, false, false, false, 0},
            {P5::IDC_SERIAL, false, true, false, false, P5::IDC_SERIAL_PLACE},
            {P5::IDC_MODEM, false, false, true, true, P5::IDC_MODEM_FRAME},
        };
        for (const auto& r : rows) {
            SCOPED_TRACE(r.idRadio);
            test::Click(w.m_pPage5, r.idRadio);
            for (int nID : {P5::IDC_ADDRESS_LABEL, P5::IDC_ADDRESS, P5::IDC_PORT_LABEL, P5::IDC_PORT})
                EXPECT_EQ(Shown(nID), r.bEthernet) << nID;
            EXPECT_EQ(Shown(P5::IDC_SERIAL_PORT_LABEL), r.bSerialLabel);
            EXPECT_EQ(Shown(P5::IDC_MODEM_PORT_LABEL), r.bModemLabel);
            EXPECT_EQ(Shown(P5::IDC_CONFIGURE_MODEM), r.bConfigure);
            // The single port list is moved between the serial place and the modem frame, so its
            // parent shows which kind it serves.
            EXPECT_EQ(Shown(P5::IDC_PORT_LIST), r.idListPlace != 0);
            if (r.idListPlace) {
                EXPECT_EQ(pPorts->parentWidget(), plat::GetDlgItem(w.m_pPage5, r.idListPlace));
            }
        }
        w.reject();
    });
}

// Each case edits a controller, sets an address and port on the connection page and presses
// Finish. A rejection shows one balloon anchored at the bad field, after which the test cancels,
// so the result is IDCANCEL. The range ends 1024 and 49151 are accepted and stored with the telnet
// kind.
TEST_F(CtrlWizardTest, ConnectionChecksOnFinish)
{
    // Ethernet: port 1024 to 49151 as typed, then a valid address.
    const struct
    {
        QStringList address;
        const char* pszPort;
        const char* pszTitle;   // null: accepted
        const char* pszAnchor;
    } cases[] = {
        {{"192", "168", "1", "20"}, "1023", "Bad Ethernet Port", "1048"},
        {{"192", "168", "1", "20"}, "49152", "Bad Ethernet Port", "1048"},
        {{"0", "168", "1", "20"}, "1024", "Bad Ethernet Address", "1045"},
        {{"192", "", "1", "20"}, "1024", "Bad Ethernet Address", "1045"},
        {{"192", "168", "1", "20"}, "1024", nullptr, nullptr},
        {{"192", "168", "1", "20"}, "49151", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszPort);
        CCtrlWizard wizard;
        wizard.m_bEdit = 1;
        wizard.m_kaz.strName = QStringLiteral("Plant");
        const int nResult = test::RunWizard<CCtrlWizard>(wizard, [&](CCtrlWizard& w) {
            // An edited controller goes from page 1 straight to the connection page.
            Press(w, QWizard::NextButton);
            ASSERT_EQ(ActivePage(w), P5::IDD);
            // An empty part or a first part of 0 makes the address invalid.
            static_cast<plat::CIPAddressCtrl*>(plat::GetDlgItem(w.m_pPage5, P5::IDC_ADDRESS))->SetFields(c.address);
            test::Type(w.m_pPage5, P5::IDC_PORT, QString::fromLatin1(c.pszPort));
            const std::size_t nBefore = plat::script::BalloonTips().size();
            Press(w, QWizard::FinishButton);
            if (c.pszTitle) {
                ASSERT_EQ(plat::script::BalloonTips().size(), nBefore + 1);
                EXPECT_EQ(LastBalloon().strTitle, QString::fromLatin1(c.pszTitle));
                EXPECT_EQ(LastBalloon().strAnchor, QString::fromLatin1(c.pszAnchor));
                if (QString::fromLatin1(c.pszAnchor) == QStringLiteral("1048")) {
                    EXPECT_EQ(LastBalloon().strText,
                              QStringLiteral("The Ethernet Port must be in the range of 1024 to 49151"));
                }
                w.reject();
            }
        });
        if (c.pszTitle) {
            EXPECT_EQ(nResult, plat::IDCANCEL);
            continue;
        }
        EXPECT_EQ(nResult, plat::ID_WIZFINISH);
        EXPECT_EQ(wizard.m_kaz.wConnectionKind, CONN_KIND_TELNET);
        EXPECT_EQ(wizard.m_kaz.addr.sin_addr.s_addr, inet_addr("192.168.1.20"));
        // The port is compared as the plain typed number, as in the edit test.
        EXPECT_EQ(wizard.m_kaz.addr.sin_port, QString::fromLatin1(c.pszPort).toUShort());
    }
}

// A modem with no phone number makes Finish ask whether to enter one. Answering No keeps the
// wizard on the page. Answering Yes opens the modem dialog with the wizard's port, 7, and the
// wizard still stays, so only a third Finish, with the number now set, closes it.
TEST_F(CtrlWizardTest, ModemNeedsAPhoneNumberBeforeFinish)
{
    CCtrlWizard wizard;
    wizard.m_bEdit = 1;
    wizard.m_kaz.strName = QStringLiteral("Remote site");
    wizard.m_kaz.wConnectionKind = CONN_KIND_MODEM;
    wizard.m_kaz.nComPort = 7;
    const int nResult = test::RunWizard<CCtrlWizard>(wizard, [&](CCtrlWizard& w) {
        // The stored modem kind preselects the modem radio on the connection page.
        Press(w, QWizard::NextButton);
        ASSERT_EQ(w.m_pPage5->IsDlgButtonChecked(P5::IDC_MODEM), plat::BST_CHECKED);
        // No: the wizard stays. Yes: the modem dialog opens, and the wizard still stays.
        plat::script::PushMessageBoxAnswer(plat::IDNO);
        Press(w, QWizard::FinishButton);
        EXPECT_EQ(ActivePage(w), P5::IDD);
        const plat::ShownMessageBox& box = plat::script::MessageBoxes().back();
        EXPECT_EQ(box.strText, QStringLiteral("You have not entered a phone number to dial.\n\nWould you like to enter one now?"));
        EXPECT_EQ(box.strCaption, QStringLiteral("Empty Phone Number"));
        // A yes-no box, which the scripted answers IDNO and IDYES fit.
        EXPECT_EQ(box.nType & plat::MB_TYPEMASK, plat::MB_YESNO);
        plat::script::PushMessageBoxAnswer(plat::IDYES);
        int nModemPort = 0;
        // Queued before the Finish that opens the modem dialog; it reads the port the dialog was
        // given, types a number and presses OK.
        plat::script::PushModalAction([&](QDialog& d) {
            auto& dlg = static_cast<CCtrlWizardPage5ConfigModem&>(d);
            nModemPort = dlg.m_nComPort;
            test::Type(&d, CCtrlWizardPage5ConfigModem::IDC_PHONE, QStringLiteral("1 (555) 010-2030"));
            test::Click(&d, plat::IDOK);
            return d.result();
        });
        Press(w, QWizard::FinishButton);
        EXPECT_EQ(ActivePage(w), P5::IDD);
        EXPECT_EQ(nModemPort, 7);
        Press(w, QWizard::FinishButton);
    });
    EXPECT_EQ(nResult, plat::ID_WIZFINISH);
    EXPECT_EQ(wizard.m_kaz.modem.strPhone, QStringLiteral("1 (555) 010-2030"));
    EXPECT_EQ(wizard.m_kaz.wConnectionKind, CONN_KIND_MODEM);
    // The port and kind come through the modem dialog unchanged.
    EXPECT_EQ(wizard.m_kaz.nComPort, 7);
}

} // namespace

// A new user's first project through the program's own menus: a location, an
// IP thermostat and a web relay from the Project menu, a custom web page from
// the location's context menu, saved, closed and opened again. The devices
// are simulated on loopback; once reopened the project goes online and both
// devices answer.
#include "ShellTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QFileInfo>
#include <QStandardItem>
#include <arpa/inet.h>

#include "common/QtPrinters.h"
#include "common/UiActions.h"
#include "common/WizardActions.h"
#include "comm/CProxy.h"
#include "dialogs/CCustomUrlDlg.h"
#include "dialogs/CNewLocationDlg.h"
#include "dialogs/CNewPovYilDlg.h"
#include "dialogs/CRelayWizardPage4SelectIconDlg.h"
#include "dialogs/CWebRelayWizard.h"
#include "model/SScheduleWebRelayData.h"
#include "platform/CIPAddressCtrl.h"
#include "platform/DlgItem.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/PopupMenu.h"
#include "res/CommandIds.h"
#include "sim/PovYilServer.h"
#include "sim/WebRelaySim.h"

namespace {

constexpr int kBlowerRunning = 5; // relay icon of a blower with air flow
constexpr int kAddCustomUrl = 240; // the location's context-menu entry

class NewProjectWalkthroughTest : public stest::ShellTest
{
protected:
    // Opens the menu bar's menu that holds the command, as a click on its
    // title would (its entries ask their update rules), and picks the entry.
    // False when the entry is missing or greyed.
    bool PickMenuEntry(unsigned nID)
    {
        for (QAction* pTitle : Frame()->menuBar()->actions()) {
            QMenu* pMenu = pTitle->menu();
            QAction* pEntry = pMenu ? pMenu->findChild<QAction*>(QString::number(nID)) : nullptr;
            if (!pEntry)
                continue;
            emit pMenu->aboutToShow();
            if (!pEntry->isEnabled() || !pEntry->isVisible())
                return false;
            pEntry->trigger();
            return true;
        }
        return false;
    }

    static void ScriptNewLocation(const QString& strName)
    {
        plat::script::PushModalAction([strName](QDialog& d) {
            EXPECT_EQ(d.objectName(), QString::number(CNewLocationDlg::IDD));
            test::Type(&d, CNewLocationDlg::IDC_NAME, strName);
            test::Click(&d, plat::IDOK);
            return d.result();
        });
    }

    static void ScriptNewPovYil(uint16_t wPort)
    {
        plat::script::PushModalAction([wPort](QDialog& d) {
            EXPECT_EQ(d.objectName(), QString::number(CNewPovYilDlg::IDD));
            auto* pAddress = static_cast<plat::CIPAddressCtrl*>(plat::GetDlgItem(&d, CNewPovYilDlg::IDC_ADDRESS));
            pAddress->SetFields({"127", "0", "0", "1"});
            test::Type(&d, CNewPovYilDlg::IDC_PORT, QString::number(wPort));
            test::Type(&d, CNewPovYilDlg::IDC_USER, QStringLiteral("admin"));
            test::Type(&d, CNewPovYilDlg::IDC_PASSWORD, QStringLiteral("admin"));
            test::Click(&d, plat::IDOK);
            return d.result();
        });
    }

    // Every page of the wizard, with the first relay renamed and its ON icon
    // picked in the icon picker.
    static void ScriptNewWebRelay(uint16_t wPort)
    {
        using P1 = CWebRelayWizardPage1;
        using P2 = CWebRelayWizardPage2;
        using P3 = CWebRelayWizardPage3;
        using P4 = CWebRelayWizardPage4;
        plat::script::PushModalAction([wPort](QDialog& d) {
            QCoreApplication::sendPostedEvents();
            auto& w = static_cast<CWebRelayWizard&>(d);
            test::Type(w.m_pPage1, P1::IDC_NAME, QStringLiteral("Boiler Relay"));
            test::Press(w, QWizard::NextButton);
            EXPECT_EQ(test::ActivePage(w), unsigned(P2::IDD));
            static_cast<plat::CIPAddressCtrl*>(plat::GetDlgItem(w.m_pPage2, P2::IDC_ADDRESS))
                ->SetFields({"127", "0", "0", "1"});
            test::Type(w.m_pPage2, P2::IDC_PORT, QString::number(wPort));
            test::Press(w, QWizard::NextButton);
            EXPECT_EQ(test::ActivePage(w), unsigned(P3::IDD));
            test::Type(w.m_pPage3, P3::IDC_RELAY1_NAME, QStringLiteral("Burner"));
            test::Type(w.m_pPage3, P3::IDC_RELAY1_ON, QStringLiteral("Firing"));
            test::Press(w, QWizard::NextButton);
            EXPECT_EQ(test::ActivePage(w), unsigned(P4::IDD));
            EXPECT_EQ(w.m_pPage4->GetDlgItemText(P4::IDC_RELAY1_ON_LABEL), QStringLiteral("Firing"));
            EXPECT_TRUE(test::Click(w.m_pPage4, P4::IDC_RELAY1_ON_SELECT));
            test::Press(w, QWizard::FinishButton);
            return d.result();
        });
        plat::script::PushModalAction([](QDialog& d) {
            EXPECT_EQ(d.objectName(), QString::number(CRelayWizardPage4SelectIconDlg::IDD));
            test::Click(&d, CRelayWizardPage4SelectIconDlg::IDC_FIRST_RADIO + kBlowerRunning - 1);
            test::Click(&d, plat::IDOK);
            return d.result();
        });
    }

    static void ScriptNewCustomUrl(const QString& strUrl)
    {
        plat::script::PushModalAction([strUrl](QDialog& d) {
            EXPECT_EQ(d.objectName(), QString::number(CCustomUrlDlg::IDD));
            test::Type(&d, CCustomUrlDlg::IDC_NAME, QStringLiteral("Door Camera"));
            test::Type(&d, CCustomUrlDlg::IDC_URL, strUrl);
            test::Click(&d, CCustomUrlDlg::IDC_ICON_FIRST + 1); // CCTV
            test::Click(&d, plat::IDOK);
            return d.result();
        });
    }

    uint32_t OnlyElement(uint32_t dwType) const
    {
        std::vector<uint32_t> ids;
        Doc()->GetElementsByType(dwType, ids);
        EXPECT_EQ(ids.size(), 1u) << "elements of type " << dwType;
        return ids.size() == 1 ? ids.front() : 0;
    }
};

} // namespace

TEST_F(NewProjectWalkthroughTest, FourElementsBuiltFromMenusSurviveSaveAndReopen)
{
    sim::PovYilServer stat;
    ASSERT_TRUE(stat.Start());
    sim::WebRelaySim relay;
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(g_bWorkOffline);
    const QString strUrl = QStringLiteral("http://127.0.0.1:%1/").arg(relay.Port());

    ScriptNewLocation(QStringLiteral("Head Office"));
    ASSERT_TRUE(PickMenuEntry(ID_PROJECT_NEW_LOCATION));
    // One location: the new thermostat and relay go there without a choice.
    ScriptNewPovYil(stat.Port());
    ASSERT_TRUE(PickMenuEntry(ID_PROJECT_NEW_POVYIL));
    ScriptNewWebRelay(relay.Port());
    ASSERT_TRUE(PickMenuEntry(ID_PROJECT_NEW_RELAY));
    const uint32_t dwLocation = OnlyElement(ET_LOCATION);
    CLeftView* pTree = Frame()->GetLeftView();
    CLeftView::HTREEITEM hLocation = pTree->GetItemByID(dwLocation);
    ASSERT_NE(hLocation, nullptr);
    ScriptNewCustomUrl(strUrl);
    plat::script::PushPopupMenuChoice(kAddCustomUrl);
    pTree->OnNMRclick(pTree->visualRect(hLocation->index()).center());
    // No parent choice came between them, and nothing was refused (a run is
    // recorded as it ends: the icon picker before its wizard).
    QStringList shown;
    for (const plat::ShownModalDialog& dlg : plat::script::ModalDialogs())
        shown << dlg.strTitle;
    EXPECT_EQ(shown, QStringList({"New Location", "New Pov-Yil Thermostat", "Relay Icons", "Relay Module Setup Wizard",
                                  "Custom URL"}));
    EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());

    // File > Save As names the file, which heads the recent files; Save is
    // greyed once it is saved.
    const QString strFile = m_dir.filePath(QStringLiteral("First Project.zantrelip"));
    plat::script::PushFileDialogAnswer(strFile);
    ASSERT_TRUE(PickMenuEntry(ID_FILE_SAVE_AS));
    ASSERT_TRUE(QFileInfo::exists(strFile));
    EXPECT_FALSE(PickMenuEntry(ID_FILE_SAVE));
    EXPECT_EQ(m_pApp->GetRecentFiles().value(0), strFile);
    // Closing a saved project asks nothing and leaves an empty one.
    ASSERT_TRUE(PickMenuEntry(ID_FILE_CLOSE_PROJECT));
    EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());
    std::vector<uint32_t> left;
    Doc()->GetElementsByType(0xFFFFFFFF, left);
    ASSERT_TRUE(left.empty());
    EXPECT_EQ(pTree->GetItemByID(dwLocation), nullptr);

    plat::script::PushFileDialogAnswer(strFile);
    ASSERT_TRUE(PickMenuEntry(ID_FILE_OPEN));
    EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());
    EXPECT_FALSE(Doc()->IsModified());

    const uint32_t dwOffice = OnlyElement(ET_LOCATION);
    ASSERT_NE(dwOffice, 0u);
    EXPECT_EQ(Doc()->GetElementName(dwOffice), QStringLiteral("Head Office"));

    const uint32_t dwStat = OnlyElement(ET_POVYIL);
    const Elements::SPovYilData* pStat = Doc()->GetPovYilData(dwStat);
    ASSERT_NE(pStat, nullptr);
    EXPECT_EQ(pStat->dwParentID, dwOffice);
    EXPECT_EQ(pStat->strName, QStringLiteral("127.0.0.1 : %1").arg(stat.Port()));
    EXPECT_EQ(ntohl(pStat->addr.sin_addr.s_addr), uint32_t(INADDR_LOOPBACK));
    EXPECT_EQ(pStat->addr.sin_port, stat.Port());
    EXPECT_EQ(pStat->strUser, QStringLiteral("admin"));
    EXPECT_EQ(pStat->strPassword, QStringLiteral("admin"));
    EXPECT_NE(Doc()->GetChild(dwStat, ET_POVYIL_CONFIG_BASIC), 0u);

    const uint32_t dwRelay = OnlyElement(ET_WEB_RELAY);
    const Elements::SWebRelayData* pRelay = Doc()->GetWebRelayData(dwRelay);
    ASSERT_NE(pRelay, nullptr);
    EXPECT_EQ(pRelay->dwParentID, dwOffice);
    EXPECT_EQ(pRelay->strName, QStringLiteral("Boiler Relay"));
    EXPECT_EQ(ntohl(pRelay->addr.sin_addr.s_addr), uint32_t(INADDR_LOOPBACK));
    EXPECT_EQ(pRelay->addr.sin_port, relay.Port());
    EXPECT_EQ(pRelay->Relay1Name, QStringLiteral("Burner"));
    EXPECT_EQ(pRelay->Relay1OnStateName, QStringLiteral("Firing"));
    EXPECT_EQ(pRelay->Relay1OnIcon, kBlowerRunning);
    EXPECT_EQ(pRelay->Relay2Name, QStringLiteral("Relay #2"));
    EXPECT_EQ(pRelay->Relay1OffIcon, 2);
    const uint32_t dwSchedule = OnlyElement(ET_SCHEDULE_WEB_RELAY);
    EXPECT_EQ(Doc()->GetParentID(dwSchedule), dwRelay);

    const uint32_t dwPage = OnlyElement(ET_CUSTOM_URL);
    const Elements::SCustomUrlData* pPage = Doc()->GetCustomUrlData(dwPage);
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->dwParentID, dwOffice);
    EXPECT_EQ(pPage->strName, QStringLiteral("Door Camera"));
    EXPECT_EQ(pPage->strUrl, strUrl);
    EXPECT_EQ(pPage->strImagePath, QStringLiteral("CCTV"));

    // The tree shows all four again under the location.
    for (uint32_t dwID : {dwStat, dwRelay, dwPage}) {
        CLeftView::HTREEITEM hItem = pTree->GetItemByID(dwID);
        ASSERT_NE(hItem, nullptr);
        EXPECT_EQ(hItem->index().parent(), pTree->GetItemByID(dwOffice)->index());
    }

    // File > Work Offline, unchecked: the reopened project reaches both devices.
    ASSERT_TRUE(PickMenuEntry(ID_FILE_WORK_OFFLINE));
    ASSERT_FALSE(g_bWorkOffline);
    constexpr int32_t kLoggedIn = 4;
    EXPECT_TRUE(test::PumpUntil([&] { return Doc()->GetPovYilData(dwStat)->nLoginState == kLoggedIn; }));
    EXPECT_TRUE(test::PumpUntil([&] { return Doc()->GetWebRelayData(dwRelay)->status.nValidMask != 0; }));
    Frame()->GetProxy().FreeAllControllers();
}

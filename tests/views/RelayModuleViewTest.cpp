// The relay module view in the running program: each relay's state name,
// picture and toggle by its reported state, the pictures of the icon
// numbers, switching a relay through the simulated KAZ controller on a
// pseudo-terminal, and editing through the relay module wizard.
#include "views/SerialViewTestSupport.h"

#include "comm/ControllerMessages.h"
#include "comm/KazRecords.h"
#include "comm/SCommandRequest.h"
#include "common/CommandReplies.h"
#include "common/UiActions.h"
#include "dialogs/CRelayWizard.h"
#include "model/CJovDocHost.h"
#include "model/SControllerData.h"
#include "model/SControllerRelayData.h"
#include "platform/DlgItem.h"
#include "platform/ModalDialog.h"
#include "res/Bitmaps.h"
#include "shell/CMultiViewSplitterWnd.h"
#include "uicore/CTransparentStatic.h"
#include "uicore/WindowMessages.h"
#include "sim/KazDevices.h"
#include "views/CRightViewRelay.h"
#include "views/RelayModuleRules.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QWizard>

#include <algorithm>

namespace {

using V = CRightViewRelay;

constexpr int kViewIndex = 2;
constexpr int kCom = 8;
constexpr uint16_t kModuleAddress = 64;

class RelayModuleViewTest : public test::SerialViewTest
{
protected:
    void SetUp() override
    {
        test::SerialViewTest::SetUp();
        m_dwKaz = AddSerialKaz(QStringLiteral("Plant Room"), kCom);
        ASSERT_NE(m_dwKaz, 0u);

        Elements::SControllerRelayData relay(Doc()->NewElementID());
        CRelayWizard::SetDefaults(relay);
        relay.strName = QStringLiteral("Pumps");
        relay.dwParentID = m_dwKaz;
        relay.wNetworkAddress = kModuleAddress;
        relay.strRelayNames[0] = QStringLiteral("Boiler pump");
        relay.strStateNames[0] = QStringLiteral("Running");
        relay.strStateNames[1] = QStringLiteral("Stopped");
        relay.nStateIcons[0] = 9;
        relay.nStateIcons[1] = 10;
        relay.nStateIcons[2] = 5;    // a large picture
        relay.nStateIcons[4] = 0;    // none
        relay.nStateIcons[6] = 13;   // none
        relay.nStateIcons[7] = 4;
        ASSERT_TRUE(Doc()->AddControllerRelay(relay));
        Doc()->GetHost()->InsertTreeItem(relay.dwID, m_dwKaz);
        m_dwRelay = relay.dwID;
        plat::SendMessage(Frame()->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, kViewIndex, m_dwRelay);
        ASSERT_EQ(&View(), Frame()->GetActiveRightView());
    }
    V& View() { return *static_cast<V*>(Frame()->GetSplitter()->GetView(kViewIndex)); }
    Elements::SControllerRelayData& Rec() { return *Doc()->GetControllerRelayData(m_dwRelay); }
    QString Text(int nID) { return View().GetDlgItemText(nID); }
    bool Enabled(int nID) { return View().GetDlgItem(nID)->isEnabled(); }
    CTransparentStatic& Picture(int nRelay)
    {
        return *static_cast<CTransparentStatic*>(View().GetDlgItem(V::PictureID(nRelay)));
    }
    bool Greyed(int nRelay) { return Picture(nRelay).GetDrawFlags() & CTransparentStatic::DRAW_DISABLED; }
    void SetStates(std::initializer_list<int> states)
    {
        int r = 0;
        for (int nState : states)
            Rec().status.nRelayStates[r++] = nState;
        View().UpdateView(false);
    }

    uint32_t m_dwKaz = 0;
    uint32_t m_dwRelay = 0;
};

TEST(RelayModuleRules, StateIconsToPictures)
{
    const struct
    {
        int nIcon;
        unsigned nBitmap;
    } rows[] = {
        {1, IDB_RELAY_ICON_FIRST}, {4, IDB_RELAY_ICON_FIRST + 3}, {5, IDB_RELAY_PICTURE_FIRST},
        {12, IDB_RELAY_PICTURE_LAST}, {0, 0}, {13, 0}, {-1, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(relaymodule::StateBitmap(r.nIcon), r.nBitmap) << r.nIcon;
}

TEST_F(RelayModuleViewTest, EachRelayShowsItsStateNamePictureAndToggle)
{
    EXPECT_EQ(Text(V::IDC_TITLE), QStringLiteral("Current Relay Module Status"));
    EXPECT_EQ(Text(V::IDC_ADDRESS), QStringLiteral("64"));
    SetStates({0, 1, 0, -1});
    const struct
    {
        int nRelay;
        const char* pszState;
        const char* pszToggle;
        unsigned nBitmap;
        bool bGreyed, bEnabled;
    } rows[] = {
        {1, "Boiler pump Running", "Boiler pump Stopped", IDB_RELAY_PICTURE_FIRST + 4, false, true}, // on: its ON icon
        {2, "Relay #2 Off", "Relay #2 On", IDB_RELAY_ICON_FIRST + 1, false, true},                 // off: its OFF icon
        {3, "Relay #3 On", "Relay #3 Off", 0, false, true},                                        // icon 0: none
        {4, "Relay #4 unknown", "Relay #4 toggle", 0, true, false},                                // unknown, icon 13
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.nRelay);
        EXPECT_EQ(Text(V::StateID(r.nRelay)), QString::fromLatin1(r.pszState));
        EXPECT_EQ(Text(V::ToggleID(r.nRelay)), QString::fromLatin1(r.pszToggle));
        EXPECT_EQ(Picture(r.nRelay).GetBitmap(), r.nBitmap);
        EXPECT_EQ(Greyed(r.nRelay), r.bGreyed);
        EXPECT_EQ(Enabled(V::ToggleID(r.nRelay)), r.bEnabled);
    }

    // Unknown shows the ON icon greyed; the large pictures for 5 to 12.
    SetStates({7, 0, 1, 1});
    EXPECT_EQ(Picture(1).GetBitmap(), IDB_RELAY_PICTURE_FIRST + 4);
    EXPECT_TRUE(Greyed(1));
    EXPECT_EQ(Picture(2).GetBitmap(), IDB_RELAY_PICTURE_FIRST);
    EXPECT_FALSE(Greyed(2));
    EXPECT_EQ(Picture(4).GetBitmap(), IDB_RELAY_ICON_FIRST + 3);

    View().ClearView();
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(Text(V::StateID(r)), QString());
        EXPECT_EQ(Text(V::ToggleID(r)), QString());
    }
    EXPECT_EQ(Text(V::IDC_ADDRESS), QString());
}

TEST_F(RelayModuleViewTest, ToggleWhileOfflineStaysDisabledAndSendsNothing)
{
    sim::KazControllerDevice device;
    ASSERT_TRUE(device.Start());
    SetStates({0, 1, 0, 1});
    ASSERT_TRUE(test::Click(View().GetForm(), V::ToggleID(2)));
    test::PumpFor(50);
    EXPECT_FALSE(Enabled(V::ToggleID(2)));
    EXPECT_TRUE(Enabled(V::ToggleID(1)));
    EXPECT_TRUE(device.Kaz().Frames().empty());
    // The next update enables it again.
    View().UpdateView(false);
    EXPECT_TRUE(Enabled(V::ToggleID(2)));
}

TEST_F(RelayModuleViewTest, ToggleSwitchesTheRelayThroughTheController)
{
    sim::KazControllerDevice device;
    {
        // Relays 1 and 3 on, 2 and 4 off, as the view is shown below: a poll
        // that lands while the toggles go out reads what the view shows.
        std::lock_guard lock(device.Kaz().Mutex());
        sim::KazUnit& module = device.Kaz().Unit(kModuleAddress);
        module.relayModule = true;
        module.relayModes[0] = 0b1010; // all four as bits, relay 1 lowest
        module.relayModes[2] = module.relayModes[4] = 1;
    }
    ASSERT_TRUE(device.Start());
    settings::ComPortDevice.Write(kCom, QString::fromStdString(device.PtyPath()));
    Frame()->SetWorkOffline(false);
    ASSERT_TRUE(GoOnlineKaz(m_dwKaz, kCom));
    // The line coming up starts the module (its next event, then a poll): let that end.
    ASSERT_TRUE(test::PumpUntil([&] { return (Rec().status.nValidMask & 0x1800) == 0x1800; }));
    device.Kaz().ClearFrames();

    // A switch is through once the module was asked for the relay's mode
    // after it: every attempt of the write came before. The button coming
    // back says less, since the poll the first switch asks for enables every
    // known relay's button, also while the second switch is still on its way.
    const auto switched = [&](int nRelay) {
        const std::vector<std::string> frames = device.Kaz().Frames();
        const std::string readBack = ">" + std::to_string(kModuleAddress) + "RDM" + std::to_string(nRelay);
        return std::find(frames.begin(), frames.end(), readBack) != frames.end() && Enabled(V::ToggleID(nRelay));
    };

    // Relay 3 is on: the toggle asks for off; relay 2 is off: on.
    SetStates({0, 1, 0, 1});
    ASSERT_TRUE(test::Click(View().GetForm(), V::ToggleID(3)));
    EXPECT_FALSE(Enabled(V::ToggleID(3)));
    ASSERT_TRUE(test::PumpUntil([&] { return switched(3); }));
    ASSERT_TRUE(test::Click(View().GetForm(), V::ToggleID(2)));
    ASSERT_TRUE(test::PumpUntil([&] { return switched(2); }));
    std::vector<std::string> writes;
    for (const std::string& f : device.Kaz().Frames())
        if (f.find("WDM") != std::string::npos)
            writes.push_back(f);
    EXPECT_EQ(writes, std::vector<std::string>({">64WDM3D1", ">64WDM2D0"}));
    std::lock_guard lock(device.Kaz().Mutex());
    EXPECT_EQ(device.Kaz().Unit(kModuleAddress).relayModes[3], 1);
    EXPECT_EQ(device.Kaz().Unit(kModuleAddress).relayModes[2], 0);
}

TEST_F(RelayModuleViewTest, ASwitchReplyForAnotherModuleEnablesNothingHere)
{
    Elements::SControllerRelayData other(Doc()->NewElementID());
    CRelayWizard::SetDefaults(other);
    other.strName = QStringLiteral("Fans");
    other.dwParentID = m_dwKaz;
    other.wNetworkAddress = kModuleAddress + 1;
    ASSERT_TRUE(Doc()->AddControllerRelay(other));
    SetStates({0, 1, 0, 1});
    // Relay 2 of the module shown waits for a switch of its own.
    View().EnableDlgItem(V::ToggleID(2), false);

    const struct
    {
        uint32_t dwModule;
        bool bEnabled;
    } replies[] = {{other.dwID, false}, {m_dwRelay, true}};
    for (const auto& r : replies) {
        auto pMode = std::make_unique<SKazRelayMode>();
        pMode->nRelay = 2;
        ASSERT_TRUE(plat::PostMessage(View().GetSafeHwnd(), CMD_WDM, test::MakeReply(CMD_WDM, r.dwModule, std::move(pMode))));
        test::PumpFor(50);
        EXPECT_EQ(Enabled(V::ToggleID(2)), r.bEnabled) << r.dwModule;
    }
}

TEST_F(RelayModuleViewTest, EditRenamesStatesThroughTheWizard)
{
    SetStates({1, 1, 1, 1});
    plat::script::PushModalAction([](QDialog& d) {
        auto& w = static_cast<CRelayWizard&>(d);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(w.m_bEdit, 1);
        test::Type(w.m_pPage1, CRelayWizardPage1::IDC_NAME, QStringLiteral("Valves"));
        w.button(QWizard::NextButton)->click();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(w.GetActivePage(), w.m_pPage3);
        test::Type(w.m_pPage3, CRelayWizardPage3::IDC_RELAY1_ON, QStringLiteral("Open"));
        test::Type(w.m_pPage3, CRelayWizardPage3::IDC_RELAY1_OFF, QStringLiteral("Closed"));
        test::Click(w.m_pPage3, CRelayWizardPage3::IDC_COPY);
        w.button(QWizard::NextButton)->click();
        QCoreApplication::sendPostedEvents();
        w.button(QWizard::FinishButton)->click();
        QCoreApplication::sendPostedEvents();
        return d.result();
    });
    ASSERT_TRUE(test::Click(View().GetForm(), V::IDC_EDIT));
    EXPECT_EQ(Rec().strName, QStringLiteral("Valves"));
    EXPECT_EQ(Rec().wNetworkAddress, kModuleAddress);
    EXPECT_EQ(Text(V::StateID(1)), QStringLiteral("Boiler pump Closed"));
    EXPECT_EQ(Text(V::ToggleID(4)), QStringLiteral("Relay #4 Open"));

    // Cancel keeps the record.
    plat::script::PushModalResult(plat::IDCANCEL);
    ASSERT_TRUE(test::Click(View().GetForm(), V::IDC_EDIT));
    EXPECT_EQ(Rec().strName, QStringLiteral("Valves"));
}

} // namespace

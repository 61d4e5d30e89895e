// The serial controller view in the running program: what it shows by model,
// bus address and connection kind, the controller table's status fields, its
// one-second clock, and editing through the controller wizard, which rebuilds
// the line of a controller that owns it.
#include "views/SerialViewTestSupport.h"

#include "comm/ControllerMessages.h"
#include "common/UiActions.h"
#include "dialogs/CCtrlWizard.h"
#include "dialogs/DeviceClock.h"
#include "model/CJovDocHost.h"
#include "model/ElementTypes.h"
#include "model/SControllerData.h"
#include "model/SControllerRelayData.h"
#include "model/SThermostatData.h"
#include "model/TimeTexts.h"
#include "platform/DlgItem.h"
#include "platform/ModalDialog.h"
#include "platform/Time.h"
#include "res/Bitmaps.h"
#include "res/StringIds.h"
#include "shell/CMultiViewSplitterWnd.h"
#include "uicore/CTransparentStatic.h"
#include "uicore/WindowMessages.h"
#include "sim/KazDevices.h"
#include "views/CRightViewKAZ.h"
#include "views/ViewTimers.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QWizard>
#include <arpa/inet.h>

namespace {

using V = CRightViewKAZ;
using Elements::SControllerKazData;

// Alongside the pinned time, kViewIndex is the splitter pane that holds the controller view, and
// kCom is the COM port new controllers are given.
constexpr std::int64_t kJuly2024 = 1720099800;   // 2024-07-04 13:30 UTC; the tests run with TZ=UTC
constexpr int kViewIndex = 1;
constexpr int kCom = 6;

// Drives the controller view in the running program. Each test adds its controllers through the
// factory and shows them in pane kViewIndex.
class KazViewTest : public test::SerialViewTest
{
protected:
    void SetUp() override
    {
        // The time override is set before the base SetUp and cleared after the base TearDown, so
        // the whole program run sees the pinned clock.
        plat::SetNowOverride(kJuly2024);
        test::SerialViewTest::SetUp();
    }
    void TearDown() override
    {
        test::SerialViewTest::TearDown();
        plat::ClearNowOverride();
    }

    // A controller through the factory, as the program adds one.
    uint32_t AddKaz(const QString& strName, int nModel, uint16_t wAddress, uint32_t dwOwner,
                    const std::function<void(SControllerKazData&)>& fill = {})
    {
        // The ID is taken from the document before the record is added, so it can be returned
        // after AddControllerKaz has consumed the copy.
        SControllerKazData kaz(Doc()->NewElementID());
        kaz.strName = strName;
        kaz.nModel = nModel;
        kaz.wNetworkAddress = wAddress;
        kaz.dwLineOwnerID = dwOwner;
        // A controller on another controller's line, where dwOwner is nonzero, gets no connection
        // of its own. A controller with no owner gets a serial line on kCom.
        kaz.wConnectionKind = dwOwner ? CONN_KIND_NONE : CONN_KIND_SERIAL;
        kaz.nComPort = kCom;
        // fill runs last, so it can override any field set above, including the connection kind.
        if (fill)
            fill(kaz);
        EXPECT_TRUE(CElementFactory::AddControllerKaz(kaz));
        return kaz.dwID;
    }
    void AddThermostat(uint32_t dwController, int nAddress)
    {
        Elements::SThermostatData stat(Doc()->NewElementID());
        stat.strName = QStringLiteral("Zone %1").arg(nAddress);
        stat.dwParentID = dwController;
        stat.nAddress = nAddress;
        stat.strModel = QStringLiteral("GE11-BAXO");
        // The setpoint limits are the document's configured limits, converted to internal
        // temperature units.
        stat.fCoolMin = Doc()->GetInternalTemperature(Doc()->GetCoolSetpointMin());
        stat.fCoolMax = Doc()->GetInternalTemperature(Doc()->GetCoolSetpointMax());
        stat.fHeatMin = Doc()->GetInternalTemperature(Doc()->GetHeatSetpointMin());
        stat.fHeatMax = Doc()->GetInternalTemperature(Doc()->GetHeatSetpointMax());
        EXPECT_TRUE(CElementFactory::AddThermostat(stat));
    }
    void AddRelayModule(uint32_t dwController, uint16_t wAddress)
    {
        Elements::SControllerRelayData relay(Doc()->NewElementID());
        relay.strName = QStringLiteral("Pumps");
        relay.dwParentID = dwController;
        relay.wNetworkAddress = wAddress;
        // The relay module goes straight into the document rather than through the factory, so its
        // tree item is inserted here by hand.
        ASSERT_TRUE(Doc()->AddControllerRelay(relay));
        Doc()->GetHost()->InsertTreeItem(relay.dwID, dwController);
    }

    void Show(uint32_t dwID)
    {
        plat::SendMessage(Frame()->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, kViewIndex, dwID);
        ASSERT_EQ(&View(), Frame()->GetActiveRightView());
    }

    V& View() { return *static_cast<V*>(Frame()->GetSplitter()->GetView(kViewIndex)); }
    QString Text(int nID) { return View().GetDlgItemText(nID); }
    // Visibility is judged relative to the form, so the result does not depend on whether the
    // window is on screen.
    bool Shown(int nID) { return View().GetDlgItem(nID)->isVisibleTo(View().GetForm()); }
    unsigned Picture() { return static_cast<CTransparentStatic*>(View().GetDlgItem(V::IDC_PICTURE))->GetBitmap(); }
};

TEST_F(KazViewTest, RoleCountsAndPictureByModelAndAddress)
{
    // The master gets three thermostats, a relay module and one slave, so its three counts read 3,
    // 1 and 1.
    const uint32_t dwMaster = AddKaz(QStringLiteral("Plant Room"), 2, 1, 0);
    AddThermostat(dwMaster, 1);
    AddThermostat(dwMaster, 2);
    AddThermostat(dwMaster, 3);
    AddRelayModule(dwMaster, 64);
    const uint32_t dwSlave = AddKaz(QStringLiteral("Annex"), 2, 3, dwMaster);
    AddThermostat(dwSlave, 1);
    const uint32_t dwBig = AddKaz(QStringLiteral("Tower"), 32, 1, 0);
    const uint32_t dwSmall = AddKaz(QStringLiteral("Kiosk"), 16, 1, 0);

    // One row per controller. It sets which parts show: the address (model 2 rows only), the count
    // labels (master and slave), the count values (master only) and the communications group (not
    // on the slave).
    const struct
    {
        const char* what;
        uint32_t dwID;
        const char* pszCaption;
        unsigned nPicture;
        bool bAddress, bCountLabels, bCounts, bComm;
        const char* pszStats;
        const char* pszRelays;
        const char* pszSlaves;
    } rows[] = {
        {"master", dwMaster, "Plant Room - Master", IDB_CONTROLLER_KAZ2, true, true, true, true, "3", "1", "1"},
        {"slave", dwSlave, "Annex - Slave", IDB_CONTROLLER_KAZ2, true, true, false, false, "1", nullptr, nullptr},
        {"model 32", dwBig, "Tower", IDB_CONTROLLER_KAZ32, false, false, false, true, "0", nullptr, nullptr},
        {"model 16", dwSmall, "Kiosk", IDB_CONTROLLER_KAZ16, false, false, false, true, "0", nullptr, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Show(r.dwID);
        EXPECT_EQ(Text(V::IDC_CAPTION), QString::fromLatin1(r.pszCaption));
        EXPECT_EQ(Picture(), r.nPicture);
        EXPECT_EQ(Text(V::IDC_STATS), QString::fromLatin1(r.pszStats));
        EXPECT_EQ(Shown(V::IDC_ADDRESS_LABEL), r.bAddress);
        EXPECT_EQ(Shown(V::IDC_ADDRESS), r.bAddress);
        EXPECT_EQ(Shown(V::IDC_RELAYS_LABEL), r.bCountLabels);
        EXPECT_EQ(Shown(V::IDC_SLAVES_LABEL), r.bCountLabels);
        EXPECT_EQ(Shown(V::IDC_RELAYS), r.bCounts);
        EXPECT_EQ(Shown(V::IDC_SLAVES), r.bCounts);
        for (int nID : {V::IDC_COMM_BOX, V::IDC_TYPE_LABEL, V::IDC_TYPE, V::IDC_TARGET, V::IDC_PORT})
            EXPECT_EQ(Shown(nID), r.bComm) << nID;
        if (r.bCounts) {
            EXPECT_EQ(Text(V::IDC_RELAYS), QString::fromLatin1(r.pszRelays));
            EXPECT_EQ(Text(V::IDC_SLAVES), QString::fromLatin1(r.pszSlaves));
        }
    }
    // The slave is shown again to check the address text, which the table does not hold.
    Show(dwSlave);
    EXPECT_EQ(Text(V::IDC_ADDRESS), QStringLiteral("3"));
}

TEST_F(KazViewTest, CommunicationsByConnectionKind)
{
    // Each row sets only the connection kind. Every row has the same phone number and address, so
    // the view must pick which of them to show by kind.
    const struct
    {
        const char* what;
        uint16_t wKind;
        const char *pszType, *pszTargetLabel, *pszPortLabel, *pszTarget, *pszPort;
    } rows[] = {
        {"not defined", CONN_KIND_DUMMY, "Not defined", "", "", "", ""},
        {"serial", CONN_KIND_SERIAL, "Serial", "", "COMM Port", "", "6"},
        {"modem", CONN_KIND_MODEM, "Modem", "Phone Number", "COMM Port", "1 (555) 010-2030", "6"},
        {"telnet", CONN_KIND_TELNET, "Ethernet", "IP Address", "TCP Port", "192.168.7.20", "10001"},
        {"raw TCP", CONN_KIND_RAW_TCP, "Ethernet", "IP Address", "TCP Port", "192.168.7.20", "10001"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const uint32_t dwID = AddKaz(QStringLiteral("Plant"), 32, 1, 0, [&](SControllerKazData& kaz) {
            kaz.wConnectionKind = r.wKind;
            kaz.modem.strPhone = QStringLiteral("1 (555) 010-2030");
            kaz.addr.sin_addr.s_addr = inet_addr("192.168.7.20");
            kaz.addr.sin_port = 10001;
        });
        Show(dwID);
        EXPECT_EQ(Text(V::IDC_TYPE), QString::fromLatin1(r.pszType));
        EXPECT_EQ(Text(V::IDC_TARGET_LABEL), QString::fromLatin1(r.pszTargetLabel));
        EXPECT_EQ(Text(V::IDC_PORT_LABEL), QString::fromLatin1(r.pszPortLabel));
        EXPECT_EQ(Text(V::IDC_TARGET), QString::fromLatin1(r.pszTarget));
        EXPECT_EQ(Text(V::IDC_PORT), QString::fromLatin1(r.pszPort));
    }
}

TEST_F(KazViewTest, StatusFieldsFollowTheirValidityBits)
{
    const uint32_t dwID = AddKaz(QStringLiteral("Plant"), 2, 1, 0, [](SControllerKazData& kaz) {
        kaz.strTimeZone = QStringLiteral("(UTC-05:00) Eastern Time (US & Canada)");
    });
    SControllerKazData& kaz = *Doc()->GetControllerKazData(dwID);
    // 07:30 on day 1970-01-01 is turned into a variant time, because the view formats a
    // time-of-day next schedule from that form.
    plat::SYSTEMTIME half7{};
    half7.wYear = 1970, half7.wMonth = 1, half7.wDay = 1, half7.wHour = 7, half7.wMinute = 30;
    double dHalf7 = 0;
    ASSERT_TRUE(plat::SystemTimeToVariantTime(half7, dHalf7));
    const std::int64_t tNextDay = kJuly2024 + 86400;
    // Each row sets validity bits and values. A field whose bit is clear stays empty, even though
    // the value is set.
    const struct
    {
        const char* what;
        int32_t nValid;
        uint8_t bScheduler;
        std::int64_t tNext;
        int32_t nBroadcaster;
        QString strScheduler, strNext, strBroadcast;
    } rows[] = {
        {"nothing known", 0, 1, tNextDay, 5, {}, {}, {}},
        {"scheduler on, broadcaster 5", 0x04 | 0x08, 1, tNextDay, 5, "On", {}, "On  (5)"},
        {"scheduler off, no broadcaster", 0x04 | 0x08, 0, tNextDay, 0, "Off", {}, "Off"},
        {"next schedule a date", 0x40, 0, tNextDay, 0, {}, FormatLocaleDateTime(tNextDay), {}},
        {"next schedule a time of day", 0x40, 0, 7 * 3600 + 30 * 60, 0, {}, FormatLocaleTime(dHalf7), {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        kaz.status.nValidMask = r.nValid;
        kaz.status.bSchedulerRunning = r.bScheduler;
        kaz.status.tNextSchedule = r.tNext;
        kaz.status.nOutdoorBroadcast = r.nBroadcaster;
        Show(dwID);
        EXPECT_EQ(Text(V::IDC_SCHEDULER), r.strScheduler);
        EXPECT_EQ(Text(V::IDC_NEXT_SCHEDULE), r.strNext);
        EXPECT_EQ(Text(V::IDC_BROADCAST), r.strBroadcast);
        EXPECT_EQ(Text(V::IDC_TIMEZONE), QStringLiteral("(UTC-05:00) Eastern Time (US & Canada)"));
    }
    // The two formats must differ, or the time-of-day row could not tell which one the view used.
    EXPECT_FALSE(FormatLocaleTime(dHalf7).isEmpty());
    EXPECT_NE(FormatLocaleTime(dHalf7), FormatLocaleDateTime(std::int64_t(7 * 3600 + 30 * 60)));
}

TEST_F(KazViewTest, ClockRunsEverySecondWhileShown)
{
    const uint32_t dwID = AddKaz(QStringLiteral("Plant"), 2, 1, 0, [](SControllerKazData& kaz) {
        kaz.strTimeZone = QStringLiteral("(UTC-05:00) Eastern Time (US & Canada)");
        // The controller's clock runs 90 s behind the zone time.
        kaz.status.nClockOffset = -90;
    });
    SControllerKazData& kaz = *Doc()->GetControllerKazData(dwID);
    // With only bit 0x10 set the clock is shown. The next-schedule and scheduler fields stay
    // empty.
    kaz.status.nValidMask = 0x10;
    Show(dwID);
    ASSERT_TRUE(View().IsTimerSet(TIMER_DEVICE_CLOCK));
    ASSERT_TRUE(View().FireTimer(TIMER_DEVICE_CLOCK));
    // 13:30 UTC is 09:30 in New York in July; the controller runs 90 s behind.
    const std::int64_t tShown = GetControllerLocalTime(&kaz) - 90;
    EXPECT_EQ(Text(V::IDC_CLOCK), FormatLocaleDateTime(tShown));
    plat::SYSTEMTIME st;
    ASSERT_TRUE(plat::LocalTimeFromSeconds(tShown, st));
    EXPECT_EQ(st.wHour, 9);
    EXPECT_EQ(st.wMinute, 28);

    // The next second shows the next second, without a poll.
    plat::SetNowOverride(kJuly2024 + 1);
    ASSERT_TRUE(View().FireTimer(TIMER_DEVICE_CLOCK));
    EXPECT_EQ(Text(V::IDC_CLOCK), FormatLocaleDateTime(tShown + 1));

    // Without a known clock the field is emptied each second.
    kaz.status.nValidMask = 0;
    ASSERT_TRUE(View().FireTimer(TIMER_DEVICE_CLOCK));
    EXPECT_EQ(Text(V::IDC_CLOCK), QString());

    // Another view: the clock stops.
    plat::SendMessage(Frame()->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, 0, 0);
    EXPECT_FALSE(View().IsTimerSet(TIMER_DEVICE_CLOCK));
}

TEST_F(KazViewTest, EditRunsTheWizardOnACopyAndRebuildsTheLineOnline)
{
    sim::KazControllerDevice device;
    ASSERT_TRUE(device.Start());
    // Ports kCom and kCom + 1 both map to the simulator's pty, so the line rebuilt on the new port
    // still reaches the same device.
    settings::ComPortDevice.Write(kCom, QString::fromStdString(device.PtyPath()));
    settings::ComPortDevice.Write(kCom + 1, QString::fromStdString(device.PtyPath()));
    const uint32_t dwID = AddKaz(QStringLiteral("Plant"), 2, 1, 0);
    Show(dwID);

    // Cancel changes nothing.
    plat::script::PushModalAction([](QDialog& d) {
        auto& w = static_cast<CCtrlWizard&>(d);
        QCoreApplication::sendPostedEvents();
        // The wizard runs in edit mode. A name typed before reject must not reach the document.
        EXPECT_EQ(w.m_bEdit, 1);
        test::Type(w.m_pPage1, CCtrlWizardPage1::IDC_NAME, QStringLiteral("Changed"));
        w.reject();
        return d.result();
    });
    ASSERT_TRUE(test::Click(View().GetForm(), V::IDC_EDIT));
    EXPECT_EQ(Doc()->GetElementName(dwID), QStringLiteral("Plant"));

    Frame()->SetWorkOffline(false);
    // Going online builds the line on kCom, so the edit below has a live connection to rebuild.
    ASSERT_TRUE(GoOnlineKaz(dwID, kCom));

    // Finish: the record back, the view and tree redrawn, the line rebuilt on the new port.
    plat::script::PushModalAction([](QDialog& d) {
        auto& w = static_cast<CCtrlWizard&>(d);
        QCoreApplication::sendPostedEvents();
        test::Type(w.m_pPage1, CCtrlWizardPage1::IDC_NAME, QStringLiteral("Boiler House"));
        w.button(QWizard::NextButton)->click();
        QCoreApplication::sendPostedEvents();
        // In edit mode, Next from page 1 goes straight to the port page.
        EXPECT_EQ(w.GetActivePage(), w.m_pPage5);
        QWidget* pPorts = plat::GetDlgItem(w.m_pPage5, CCtrlWizardPage5::IDC_PORT_LIST);
        test::Choose(w.m_pPage5, CCtrlWizardPage5::IDC_PORT_LIST, plat::FindItemData(pPorts, kCom + 1));
        w.button(QWizard::FinishButton)->click();
        QCoreApplication::sendPostedEvents();
        return d.result();
    });
    // Frames sent earlier are cleared before the edit, so the device's record starts empty.
    device.Kaz().ClearFrames();
    ASSERT_TRUE(test::Click(View().GetForm(), V::IDC_EDIT));
    const SControllerKazData& kaz = *Doc()->GetControllerKazData(dwID);
    EXPECT_EQ(kaz.strName, QStringLiteral("Boiler House"));
    EXPECT_EQ(kaz.nComPort, kCom + 1);
    EXPECT_EQ(Text(V::IDC_CAPTION), QStringLiteral("Boiler House - Master"));
    EXPECT_EQ(Text(V::IDC_PORT), QString::number(kCom + 1));
    // The old connection is destroyed, as the factory's log line shows with the ID in lower-case
    // hex, and the line then comes online on kCom + 1.
    EXPECT_TRUE(Logged(QStringLiteral("CElementFactory::DestroyConnection()  destroying connection for dwID = %1")
                           .arg(QStringLiteral("0x%1").arg(dwID, 0, 16))));
    EXPECT_TRUE(GoOnlineKaz(dwID, kCom + 1));
}

} // namespace

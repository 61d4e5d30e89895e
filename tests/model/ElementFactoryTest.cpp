/*
 * Drives CElementFactory end to end against the recording fixture. It creates locations, IP
 * thermostats, web relays, controllers, thermostats and schedules, builds and destroys their
 * connections, and removes elements along with what hangs under them. FakeDialogs stands in for
 * every wizard: it hands back preset answers and a preset result code, and keeps what it was given
 * so tests can check how the factory filled the wizard in. Most tests compare the exact sequence
 * of host calls, so the order in which the factory adds tree items, table rows and connections is
 * part of what is checked.
 */
#include "DocTestSupport.h"

#include <arpa/inet.h>

#include "comm/CController.h"
#include "comm/CProxy.h"
#include "model/ConnectionKinds.h"
#include "model/Elements.h"
#include "platform/MessageBox.h"
#include "res/StringIds.h"

using namespace Elements;
using mtest::DocTest;
using Ids = std::vector<uint32_t>;

namespace {

// Dialogs that answer as a test tells them and remember what they were given.
class FakeDialogs : public CElementDialogs
{
public:
    // Only the controller type and the two sub-records are written back. Other fields, such as
    // bSecondary, keep what the factory put in, and ctrlGiven keeps the whole input.
    int RunCtrlWizard(SCtrlWizardData& data) override
    {
        given.push_back("ctrl");
        ctrlGiven = data;
        data.nControllerType = ctrl.nControllerType;
        data.kaz = ctrl.kaz;
        data.dax = ctrl.dax;
        return nResult;
    }
    int RunStatWizard(SStatWizardData& data) override
    {
        given.push_back("stat");
        statGiven = data;
        data.stat = stat.stat;
        data.nFirstAddress = stat.nFirstAddress;
        data.nLastAddress = stat.nLastAddress;
        return nResult;
    }
    int RunWebRelayWizard(SWebRelayData& data) override
    {
        given.push_back("webrelay");
        data = relay;
        return nResult;
    }
    // The title the factory passes is logged with the dialog's name, so tests see which dialog was
    // picked and for which owner.
    int RunScheduleWizardRelay(const QString& strTitle, uint32_t dwOwnerID, SScheduleData& data) override
    {
        given.push_back("relay schedule: " + strTitle.toStdString());
        data = schedule;
        return nResult;
    }
    int RunScheduleWizardDlg(const QString& strTitle, bool bOption, SScheduleData& data) override
    {
        given.push_back("schedule: " + strTitle.toStdString() + (bOption ? " (option)" : ""));
        data = schedule;
        return nResult;
    }
    // Only the name is returned; the kind and the other fields stay as the factory preset them.
    int RunScheduleWizardNameOnlyDlg(const QString& strTitle, SScheduleData& data) override
    {
        given.push_back("name only: " + strTitle.toStdString());
        data.strName = schedule.strName;
        return nResult;
    }
    int RunNewLocationDlg(QString& strName, QString& strImagePath) override
    {
        given.push_back("location");
        strName = strLocation;
        strImagePath = strImage;
        return nResult;
    }
    int RunNewPovYilDlg(SPovYilData& data) override
    {
        given.push_back("povyil");
        data = povyil;
        return nResult;
    }

    // The result every dialog returns. The web relay wizard counts only ID_WIZFINISH as accepted.
    int nResult = IDOK;
    std::vector<std::string> given;
    SCtrlWizardData ctrl, ctrlGiven;
    SStatWizardData stat, statGiven;
    SWebRelayData relay;
    SScheduleData schedule;
    SPovYilData povyil;
    QString strLocation, strImage;
};

class ElementFactoryTest : public DocTest
{
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // This runs after the base SetUp, so the new document already exists; the base TearDown
        // clears the dialogs again.
        CElementFactory::SetDialogs(&dialogs);
    }

    // IDs come from NewElementID, so in a new document the first location is 1 and the next is 2.
    uint32_t AddLocation(const char* pszName)
    {
        auto location = std::make_unique<SLocationData>(doc.NewElementID());
        location->strName = QString::fromLatin1(pszName);
        const uint32_t dwID = location->dwID;
        EXPECT_TRUE(CElementFactory::AddLocation(std::move(location)));
        return dwID;
    }

    static sockaddr_in Address(const char* pszIp, uint16_t wPort)
    {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = inet_addr(pszIp);
        // The port is stored as given, without byte-order conversion, and the build lines show the
        // same number back.
        addr.sin_port = wPort;
        return addr;
    }

    FakeDialogs dialogs;
};

TEST_F(ElementFactoryTest, WithoutDialogsEveryRunIsCancelled)
{
    CElementFactory::SetDialogs(nullptr);
    // With no dialogs set, every setup returns 0 and nothing reaches the document or the host.
    EXPECT_EQ(CElementFactory::SetupNewLocation(), 0u);
    EXPECT_EQ(CElementFactory::SetupNewPovYil(0), 0u);
    EXPECT_EQ(CElementFactory::SetupNewRelay(0), 0u);
    EXPECT_EQ(CElementFactory::SetupNewController(0), 0u);
    EXPECT_TRUE(doc.ElementExists(0) == false && host.calls.isEmpty());
    Ids all;
    EXPECT_EQ(doc.GetElementsByType(0xFFFFFFFF, all), 0);
}

TEST_F(ElementFactoryTest, NewLocationIsAddedSelectedAndExpanded)
{
    dialogs.strLocation = "North";
    dialogs.strImage = "/pics/north.png";
    const uint32_t dwID = CElementFactory::SetupNewLocation();
    // The first ID in a new project is 1. The host sees the tree item under the root, then the
    // selection and the expansion.
    ASSERT_EQ(dwID, 1u);
    EXPECT_EQ(doc.GetLocationData(dwID)->strName, "North");
    EXPECT_EQ(doc.GetLocationData(dwID)->strImagePath, "/pics/north.png");
    EXPECT_EQ(host.calls, QStringList({"item 0x1 under 0x0", "select 0x1", "expand 0x1"}));

    // A name already used, in any case, is refused.
    dialogs.strLocation = "north";
    host.calls.clear();
    // Queues the answer the refusal's message box will get.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    EXPECT_EQ(CElementFactory::SetupNewLocation(), 0u);
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText, "Location name is already used.");
    EXPECT_TRUE(host.calls.isEmpty());

    dialogs.nResult = CElementDialogs::IDCANCEL;
    dialogs.strLocation = "South";
    // Cancel adds nothing, so only North remains.
    EXPECT_EQ(CElementFactory::SetupNewLocation(), 0u);
    Ids locations;
    EXPECT_EQ(doc.GetElementsByType(ET_LOCATION, locations), 1);
}

TEST_F(ElementFactoryTest, NewIpThermostatGetsItsNinePagesInOrder)
{
    const uint32_t dwLocation = AddLocation("North");
    dialogs.povyil.strName = "Lobby";
    dialogs.povyil.addr = Address("10.0.0.7", 4000);
    dialogs.povyil.strUser = "admin";
    host.calls.clear();

    const uint32_t dwID = CElementFactory::SetupNewPovYil(dwLocation);
    // The location took 1, so the thermostat is 2 and its nine pages are 3 to 11.
    ASSERT_EQ(dwID, 2u);
    const SPovYilData* pStat = doc.GetPovYilData(dwID);
    ASSERT_NE(pStat, nullptr);
    EXPECT_EQ(pStat->dwParentID, dwLocation);
    EXPECT_EQ(pStat->strUser, "admin");

    const uint32_t types[] = {ET_POVYIL_SCHEDULE, ET_POVYIL_WEATHER, ET_POVYIL_CONFIG_BASIC,
                              ET_POVYIL_DIP_SWITCHES, ET_POVYIL_ALERTS, ET_POVYIL_ALERT_DELAYS,
                              ET_POVYIL_EMAIL, ET_POVYIL_NETWORK, ET_POVYIL_DATE_TIME};
    // The thermostat first gets its tree item, table row and connection. Then the table is sorted,
    // and only after that are the page items inserted, one per page in the order of types.
    QStringList expected = {"item 0x2 under 0x1", "row povyil 0x2", "build 0x2 mode 1 kind 512 10.0.0.7:4000", "sort"};
    for (uint32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(doc.GetElementType(dwID + 1 + i), types[i]) << i;
        EXPECT_EQ(doc.GetParentID(dwID + 1 + i), dwID);
        expected << QStringLiteral("item 0x%1 under 0x2").arg(dwID + 1 + i, 0, 16);
    }
    EXPECT_EQ(host.calls, expected);
    Ids children;
    EXPECT_EQ(doc.GetChildren(dwID, 0xFFFFFFFF, children), 9);
}

TEST_F(ElementFactoryTest, OfflineAddsEverythingButTheConnection)
{
    g_bWorkOffline = true;
    const uint32_t dwLocation = AddLocation("North");
    host.calls.clear();
    SPovYilData record;
    record.strName = "Lobby";
    // CreatePovYil takes a ready record and opens no dialog.
    const uint32_t dwID = CElementFactory::CreatePovYil(record, dwLocation);
    ASSERT_NE(dwID, 0u);
    // Offline, no connection is asked for, but the tree item and row are still added and the trace
    // records why.
    EXPECT_TRUE(host.Calls("build").isEmpty());
    EXPECT_EQ(host.calls.mid(0, 2), QStringList({"item 0x2 under 0x1", "row povyil 0x2"}));
    EXPECT_TRUE(trace.lines.contains(
        "1 CElementFactory::BuildPovYilConnection()  will not create connection for element 0x2 because working offline"));
}

TEST_F(ElementFactoryTest, NewWebRelayGetsItsScheduleAndConnection)
{
    const uint32_t dwLocation = AddLocation("North");
    dialogs.relay.strName = "Gate";
    dialogs.relay.addr = Address("192.168.1.50", 8080);
    // The web relay wizard accepts only ID_WIZFINISH.
    dialogs.nResult = CElementDialogs::ID_WIZFINISH;
    host.calls.clear();

    const uint32_t dwID = CElementFactory::SetupNewRelay(dwLocation);
    ASSERT_EQ(dwID, 2u);
    EXPECT_EQ(doc.GetWebRelayData(dwID)->dwParentID, dwLocation);
    const uint32_t dwSchedule = doc.GetChild(dwID, ET_SCHEDULE_WEB_RELAY);
    ASSERT_EQ(dwSchedule, 3u);
    EXPECT_EQ(doc.GetElementName(dwSchedule), "Schedule");
    EXPECT_TRUE(doc.GetScheduleWebRelayData(dwSchedule)->bChanged);
    // The schedule is added after the relay's connection and is then selected, while the relay
    // itself is shown in the tree.
    EXPECT_EQ(host.calls, QStringList({"item 0x2 under 0x1", "row relay 0x2", "build 0x2 mode 1 kind 1024 192.168.1.50:8080",
                                       "item 0x3 under 0x2", "select 0x3", "show 0x2"}));
    EXPECT_TRUE(trace.lines.contains("2 CElementFactory::SetupNewRelay()  adding new WebRelay element for dwID = 0x2"));

    dialogs.nResult = CElementDialogs::IDCANCEL;   // anything but Finish
    EXPECT_EQ(CElementFactory::SetupNewRelay(dwLocation), 0u);
}

TEST_F(ElementFactoryTest, ThermostatWizardAddsOneThermostatPerAddress)
{
    // The controller gets 1 and the existing thermostat 2; address 9 is then reported to the
    // wizard as taken.
    SControllerDaxData dax(doc.NewElementID());
    dax.wConnectionKind = CONN_KIND_SERIAL;
    dax.nComPort = 3;
    ASSERT_TRUE(CElementFactory::AddControllerDax(dax));
    SThermostatData existing(doc.NewElementID());
    existing.dwParentID = dax.dwID;
    existing.nAddress = 9;
    ASSERT_TRUE(CElementFactory::AddThermostat(existing));

    dialogs.nResult = CElementDialogs::ID_WIZFINISH;
    // The wizard leaves the parent to the factory.
    dialogs.stat.stat.strName = "Lobby";
    dialogs.stat.nFirstAddress = 3;
    dialogs.stat.nLastAddress = 5;
    host.calls.clear();
    // For an address range the call returns 0 even though thermostats are added. Each gets the
    // wizard's name with its address in two digits.
    EXPECT_EQ(CElementFactory::SetupNewThermostat(dax.dwID), 0u);
    // The wizard receives the limit of 32 thermostats and the addresses already used under this
    // controller.
    EXPECT_EQ(dialogs.statGiven.nMaxStatCount, 32);
    EXPECT_EQ(dialogs.statGiven.arrUsedAddresses, std::vector<uint16_t>({9}));
    Ids stats;
    doc.GetControllerThermostats(dax.dwID, stats);
    ASSERT_EQ(stats.size(), 4u);
    QStringList names;
    for (uint32_t dwID : stats)
        names << doc.GetElementName(dwID) + "@" + QString::number(doc.GetThermostatData(dwID)->nAddress);
    // The existing thermostat had no name, hence "@9", and it is listed before the new ones.
    EXPECT_EQ(names, QStringList({"@9", "Lobby 03@3", "Lobby 04@4", "Lobby 05@5"}));
    EXPECT_TRUE(host.Calls("show").isEmpty());   // a range is not shown

    dialogs.stat.nFirstAddress = dialogs.stat.nLastAddress = 12;
    host.calls.clear();
    CElementFactory::SetupNewThermostat(dax.dwID);
    // The single thermostat is the newest element, so its ID is the largest. Without a range it
    // keeps the plain name and is shown in the tree.
    const uint32_t dwSingle = doc.GetMaxElementID();
    EXPECT_EQ(doc.GetElementName(dwSingle), "Lobby");
    EXPECT_EQ(host.Calls("show"), QStringList({QStringLiteral("show 0x%1").arg(dwSingle, 0, 16)}));
}

TEST_F(ElementFactoryTest, ThermostatRowsFollowTheSelectionFilter)
{
    // A row is added when filtering is off, or when filtering is on and the new thermostat shares
    // the selection's root. Only the first add, filtered and on another root, gets no row.
    SThermostatData stat(0x50);
    g_bFilterStatsOnHighlight = true;
    host.bSameRoot = false;
    ASSERT_TRUE(CElementFactory::AddThermostat(stat));
    EXPECT_TRUE(host.Calls("row").isEmpty());
    stat.dwID = 0x51;
    host.bSameRoot = true;
    ASSERT_TRUE(CElementFactory::AddThermostat(stat));
    EXPECT_EQ(host.Calls("row"), QStringList({"row thermostat 0x51"}));
    stat.dwID = 0x52;
    g_bFilterStatsOnHighlight = false;
    host.bSameRoot = false;
    ASSERT_TRUE(CElementFactory::AddThermostat(stat));
    EXPECT_EQ(host.Calls("row").size(), 2);
}

TEST_F(ElementFactoryTest, ControllerWizardBehindALineOwner)
{
    // A serial KAZ controller builds its connection with an empty target and the COM port as the
    // port, hence ":2".
    SControllerKazData owner(doc.NewElementID());
    owner.wNetworkAddress = 1;
    owner.wConnectionKind = CONN_KIND_SERIAL;
    owner.nComPort = 2;
    ASSERT_TRUE(CElementFactory::AddControllerKaz(owner));
    EXPECT_EQ(host.calls, QStringList({"item 0x1 under 0x0", "select 0x1", "row controller 0x1",
                                       "build 0x1 mode 1 kind 32 :2"}));

    dialogs.nResult = CElementDialogs::ID_WIZFINISH;
    dialogs.ctrl.nControllerType = 1;
    dialogs.ctrl.kaz.dwLineOwnerID = owner.dwID;
    dialogs.ctrl.kaz.wNetworkAddress = 4;
    dialogs.ctrl.kaz.wConnectionKind = CONN_KIND_NONE;
    host.calls.clear();
    const uint32_t dwID = CElementFactory::SetupNewController(owner.dwID);
    ASSERT_EQ(dwID, 2u);
    // The wizard was preset for a controller behind the owner.
    EXPECT_TRUE(dialogs.ctrlGiven.bSecondary);
    EXPECT_EQ(dialogs.ctrlGiven.kaz.dwLineOwnerID, owner.dwID);
    EXPECT_EQ(dialogs.ctrlGiven.kaz.wConnectionKind, 256);
    EXPECT_EQ(dialogs.ctrlGiven.kaz.nModel, 2);
    // A secondary controller with no connection kind builds nothing. Instead it gets verbose mode,
    // the document's scale code and a status, and is then shown in the tree.
    EXPECT_EQ(host.calls, QStringList({"item 0x2 under 0x1", "select 0x2", "row controller 0x2", "verbose 0x2",
                                       "scale 0x2 38103", "status 0x2 37005", "show 0x2"}));
    EXPECT_TRUE(trace.lines.contains("2 CElementFactory::SetupNewController()  adding new KAZ element for dwID = 0x2"));

    dialogs.ctrl.nControllerType = 16;
    dialogs.ctrl.dax.wConnectionKind = CONN_KIND_RAW_TCP;
    dialogs.ctrl.dax.addr = Address("10.1.1.1", 10001);
    host.calls.clear();
    // With parent 0 the wizard is not secondary. Type 16 here yields a DAX controller whose raw
    // TCP connection uses the address.
    EXPECT_EQ(CElementFactory::SetupNewController(0), 3u);
    EXPECT_FALSE(dialogs.ctrlGiven.bSecondary);
    EXPECT_EQ(host.Calls("build"), QStringList({"build 0x3 mode 1 kind 512 10.1.1.1:10001"}));
}

TEST_F(ElementFactoryTest, ControllerConnectionsByKind)
{
    struct KazCase
    {
        uint16_t wAddress;
        uint32_t dwOwner;
        uint16_t wKind;
        // An empty string means the case expects no host call at all.
        const char* pszCall;   // empty: no thread asked for
        bool bResult;
    };
    // Serial passes only the COM port, and modem passes the dial string with the COM port. Telnet
    // uses the address and its port, while raw TCP for KAZ logs an empty target and port 0. With
    // no kind, a line owner gives a status call and success; no owner gives no call, false and a
    // trace line.
    const KazCase cases[] = {
        {1, 0, CONN_KIND_SERIAL, "build 0x10 mode 1 kind 32 :4", true},
        {1, 0, CONN_KIND_MODEM, "build 0x10 mode 1 kind 64 M0DT5551234:4", true},
        {1, 0, CONN_KIND_TELNET, "build 0x10 mode 1 kind 128 10.2.0.9:23", true},
        {1, 0, CONN_KIND_RAW_TCP, "build 0x10 mode 1 kind 512 :0", true},
        {3, 0x1, CONN_KIND_NONE, "status 0x10 37005", true},
        {3, 0, CONN_KIND_NONE, "", false},
    };
    for (const KazCase& c : cases) {
        SControllerKazData kaz(0x10);
        kaz.wNetworkAddress = c.wAddress;
        kaz.dwLineOwnerID = c.dwOwner;
        kaz.wConnectionKind = c.wKind;
        kaz.nComPort = 4;
        kaz.addr = Address("10.2.0.9", 23);
        kaz.modem.strPhone = "5551234";
        host.calls.clear();
        EXPECT_EQ(CElementFactory::BuildControllerConnection(kaz), c.bResult) << c.wKind;
        EXPECT_EQ(host.calls, c.pszCall[0] ? QStringList({c.pszCall}) : QStringList()) << c.wKind;
    }
    EXPECT_TRUE(trace.lines.contains(
        "3 CElementFactory::BuildControllerConnection()  element 0x10 has no connection type or parent address"));

    // For DAX, raw TCP takes the address while modem logs an empty target and port 0, the reverse
    // of the KAZ cases above.
    const std::pair<uint16_t, const char*> daxCases[] = {
        {CONN_KIND_SERIAL, "build 0x20 mode 1 kind 32 :4"},
        {CONN_KIND_RAW_TCP, "build 0x20 mode 1 kind 512 10.2.0.9:23"},
        {CONN_KIND_MODEM, "build 0x20 mode 1 kind 64 :0"},
    };
    for (auto [wKind, pszCall] : daxCases) {
        SControllerDaxData dax(0x20);
        dax.wConnectionKind = wKind;
        dax.nComPort = 4;
        dax.addr = Address("10.2.0.9", 23);
        host.calls.clear();
        EXPECT_TRUE(CElementFactory::BuildControllerConnection(dax));
        EXPECT_EQ(host.calls, QStringList({pszCall}));
    }

    SWebRelayData relay(0x30);
    relay.addr = Address("10.3.0.1", 80);
    host.calls.clear();
    // A web relay with the default kind connects to its address. After switching to raw TCP it
    // logs an empty target and port 0.
    EXPECT_TRUE(CElementFactory::BuildWebRelayConnection(relay));
    relay.wConnectionKind = CONN_KIND_RAW_TCP;
    EXPECT_TRUE(CElementFactory::BuildWebRelayConnection(relay));
    EXPECT_EQ(host.calls, QStringList({"build 0x30 mode 1 kind 1024 10.3.0.1:80", "build 0x30 mode 1 kind 512 :0"}));

    host.calls.clear();
    // DestroyConnection asks the host to free the connection and traces it.
    CElementFactory::DestroyConnection(0x30);
    EXPECT_EQ(host.calls, QStringList({"free 0x30"}));
    EXPECT_TRUE(trace.lines.contains("2 CElementFactory::DestroyConnection()  destroying connection for dwID = 0x30"));
}

TEST_F(ElementFactoryTest, ModemDialString)
{
    struct DialCase
    {
        int nVolume;
        bool bTone, bWaiting, bOutside, bScanner;
        const char* pszDial;
    };
    // The string starts with M0 when the volume is 0 or below, else M1 followed by L and the
    // volume. Then comes D with T for tone or P for pulse, then the call-waiting code, the
    // outside-line prefix, the number and the scanner. Each optional part appears only when its
    // flag is set; row 3 gives M1 L3 DP *70, 9, 5551234 #55.
    const DialCase cases[] = {
        {0, true, false, false, false, "M0DT5551234"},
        {2, true, false, false, false, "M1L2DT5551234"},
        {3, false, true, true, true, "M1L3DP*70,9,5551234#55"},
        {-1, false, false, true, false, "M0DP9,5551234"},
    };
    for (const DialCase& c : cases) {
        // A fresh record per row, so no flag carries over.
        SControllerKazData kaz;
        kaz.modem.nSpeakerVolume = c.nVolume;
        kaz.modem.bToneDialling = c.bTone;
        kaz.modem.bCallWaiting = c.bWaiting;
        kaz.modem.strCallWaitingCode = "*70,";
        kaz.modem.bOutsideLine = c.bOutside;
        kaz.modem.strOutsideLinePrefix = "9,";
        kaz.modem.bAppendScanner = c.bScanner;
        kaz.modem.strScanner = "#55";
        kaz.modem.strPhone = "5551234";
        EXPECT_EQ(CElementFactory::BuildDialString(kaz), c.pszDial);
    }
}

TEST_F(ElementFactoryTest, NewSchedulesByOwner)
{
    SControllerDaxData dax(0x10);
    // Records are added straight to the document with fixed IDs, so setup opens no dialog.
    ASSERT_TRUE(doc.AddControllerDax(dax));
    SThermostatData daxStat(0x11);
    daxStat.dwParentID = 0x10;
    daxStat.strName = "Hall";
    ASSERT_TRUE(doc.AddThermostat(daxStat));
    SControllerKazData kaz(0x20);
    kaz.strName = "Plant";
    kaz.wNetworkAddress = 1;
    ASSERT_TRUE(doc.AddControllerKaz(kaz));
    SThermostatData kazStat(0x21);
    kazStat.dwParentID = 0x20;
    kazStat.strName = "Shop";
    ASSERT_TRUE(doc.AddThermostat(kazStat));
    SControllerRelayData relay(0x22);
    relay.dwParentID = 0x20;
    relay.strName = "Pumps";
    ASSERT_TRUE(doc.AddControllerRelay(relay));

    // Under a DAX controller: no dialog, a ready schedule.
    const uint32_t dwDax = CElementFactory::SetupNewSchedule(0x11, false);
    ASSERT_NE(dwDax, 0u);
    EXPECT_TRUE(dialogs.given.empty());
    const SScheduleData* pDax = doc.GetScheduleData(dwDax);
    EXPECT_EQ(pDax->strName, "Schedule");
    EXPECT_EQ(pDax->nKind, 2);
    EXPECT_TRUE(pDax->bEnabled && pDax->bChanged);
    // The schedule is attached to the thermostat that asked for it.
    EXPECT_TRUE(doc.IsScheduleAttached(0x11, dwDax));

    // A relay module: its own wizard, enabled at once.
    dialogs.nResult = CElementDialogs::ID_WIZFINISH;
    dialogs.schedule.strName = "Night";
    dialogs.schedule.nKind = 4;
    const uint32_t dwRelay = CElementFactory::SetupNewSchedule(0x22, false);
    EXPECT_TRUE(doc.GetScheduleData(dwRelay)->bEnabled);
    EXPECT_TRUE(doc.IsScheduleAttached(0x22, dwRelay));

    // KAZ: the full dialog, its option cleared for a thermostat; the schedule
    // starts disabled and changed.
    dialogs.nResult = CElementDialogs::IDOK;
    dialogs.schedule.nKind = 2;
    const uint32_t dwFirst = CElementFactory::SetupNewSchedule(0x21, false);
    const SScheduleData* pFirst = doc.GetScheduleData(dwFirst);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_FALSE(pFirst->bEnabled);
    EXPECT_TRUE(pFirst->bChanged);
    EXPECT_EQ(pFirst->nKind, 2);
    // Then, with a multi-event schedule present, the name-only dialog and kind 4.
    const uint32_t dwSecond = CElementFactory::SetupNewSchedule(0x21, false);
    EXPECT_EQ(doc.GetScheduleData(dwSecond)->nKind, 4);
    // A vacation schedule on the KAZ controller uses the name-only dialog with its own title and
    // gets kind 5.
    const uint32_t dwVacation = CElementFactory::SetupNewSchedule(0x20, true);
    EXPECT_EQ(doc.GetScheduleData(dwVacation)->nKind, 5);
    // A normal schedule on the controller itself opens the full dialog with the option set, unlike
    // the one for a thermostat.
    CElementFactory::SetupNewSchedule(0x20, false);
    // The log shows which dialog each call chose. The DAX schedule opened none, so the relay
    // module's wizard comes first.
    EXPECT_EQ(dialogs.given, std::vector<std::string>({
        "relay schedule: You are adding a new schedule to \"Pumps\"",
        "schedule: You are adding a new schedule to \"Shop\"",
        "name only: You are adding a new schedule to \"Shop\"",
        "name only: You are adding a new vacation schedule to \"Plant\"",
        "schedule: You are adding a new schedule to \"Plant\" (option)",
    }));

    dialogs.nResult = CElementDialogs::IDCANCEL;
    EXPECT_EQ(CElementFactory::SetupNewSchedule(0x21, false), 0u);
    // An unknown owner returns 0 before any dialog, with a trace line naming the missing parent.
    EXPECT_EQ(CElementFactory::SetupNewSchedule(0x99, false), 0u);
    EXPECT_TRUE(trace.lines.contains("4 CElementFactory::SetupNewSchedule()  unable to get parent dwID = 0x99"));
}

TEST_F(ElementFactoryTest, RemovingALocationRemovesEverythingUnderIt)
{
    const uint32_t dwNorth = AddLocation("North");
    const uint32_t dwSouth = AddLocation("South");
    SPovYilData record;
    // North is 1 and South 2. The first thermostat is 3 with pages 4 to 12, the second is 13 with
    // pages 14 to 22, then come the relay, its schedule and the URL.
    const uint32_t dwStat = CElementFactory::CreatePovYil(record, dwNorth);
    const uint32_t dwOther = CElementFactory::CreatePovYil(record, dwSouth);
    SWebRelayData relay(doc.NewElementID());
    relay.dwParentID = dwNorth;
    ASSERT_TRUE(CElementFactory::AddWebRelay(relay));
    SScheduleWebRelayData schedule(doc.NewElementID());
    schedule.dwParentID = relay.dwID;
    ASSERT_TRUE(CElementFactory::AddScheduleWebRelay(schedule, relay.dwID));
    auto url = std::make_unique<SCustomUrlData>(doc.NewElementID());
    url->dwParentID = dwNorth;
    const uint32_t dwUrl = url->dwID;
    ASSERT_TRUE(CElementFactory::AddCustomUrl(std::move(url)));
    host.calls.clear();

    CElementFactory::RemoveLocation(dwNorth);
    Ids left;
    doc.GetElementsByType(0xFFFFFFFF, left);
    // What survives is South and its thermostat with nine pages, in ID order.
    Ids expected = {dwSouth, dwOther};
    for (uint32_t i = 1; i <= 9; ++i)
        expected.push_back(dwOther + i);
    EXPECT_EQ(left, expected);
    // Only elements with connections are freed and have table rows: the thermostat and the relay,
    // in that order.
    EXPECT_EQ(host.Calls("free"), QStringList({QStringLiteral("free 0x%1").arg(dwStat, 0, 16),
                                              QStringLiteral("free 0x%1").arg(relay.dwID, 0, 16)}));
    EXPECT_EQ(host.Calls("remove row"),
              QStringList({QStringLiteral("remove row povyil 0x%1").arg(dwStat, 0, 16),
                           QStringLiteral("remove row relay 0x%1").arg(relay.dwID, 0, 16)}));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("delete item 0x%1 under 0x0").arg(dwUrl, 0, 16)));
    // The location's own tree item is deleted last, after everything under it.
    EXPECT_EQ(host.calls.last(), QStringLiteral("delete item 0x%1 under 0x0").arg(dwNorth, 0, 16));
    // South's thermostat keeps its connection.
    EXPECT_TRUE(host.controllers.count(dwOther));
}

TEST_F(ElementFactoryTest, RemovingSchedules)
{
    SControllerKazData kaz(0x10);
    ASSERT_TRUE(doc.AddControllerKaz(kaz));
    SThermostatData stat(0x11);
    stat.dwParentID = 0x10;
    ASSERT_TRUE(doc.AddThermostat(stat));
    SScheduleData schedule(0x12);
    // AddSchedule with owner 0x10 attaches the schedule to the controller; AttachSchedule then
    // adds the thermostat as a second owner.
    ASSERT_TRUE(CElementFactory::AddSchedule(schedule, 0x10));
    ASSERT_TRUE(doc.AttachSchedule(0x11, 0x12));
    SWebRelayData relay(0x20);
    ASSERT_TRUE(doc.AddWebRelay(relay));
    SScheduleWebRelayData relaySchedule(0x21);
    relaySchedule.dwParentID = 0x20;
    ASSERT_TRUE(doc.AddScheduleWebRelay(relaySchedule));
    host.calls.clear();

    // A controller schedule leaves one owner and stays for the other.
    CElementFactory::RemoveSchedule(0x12, 0x10);
    EXPECT_FALSE(doc.IsScheduleAttached(0x10, 0x12));
    EXPECT_TRUE(doc.IsScheduleAttached(0x11, 0x12));
    EXPECT_TRUE(doc.ElementExists(0x12));
    // A web relay's schedule goes, so no save writes it again.
    CElementFactory::RemoveSchedule(0x21, 0x20);
    EXPECT_FALSE(doc.ElementExists(0x21));
    // Each removal deletes only the tree item under the owner named.
    EXPECT_EQ(host.calls, QStringList({"delete item 0x12 under 0x10", "delete item 0x21 under 0x20"}));

    // Removing a web relay takes its schedule along.
    ASSERT_TRUE(doc.AddScheduleWebRelay(relaySchedule));
    CElementFactory::RemoveWebRelay(0x20);
    EXPECT_FALSE(doc.ElementExists(0x20));
    EXPECT_FALSE(doc.ElementExists(0x21));
}

TEST_F(ElementFactoryTest, AHostWithoutProxyOperationsUsesTheProgramsProxy)
{
    // A proxy that knows no controller class: a thread request is refused
    // there, and says so.
    CProxy proxy;
    // The factory hands back no controller, so the proxy can't start a thread for any ID.
    proxy.SetControllerFactory([](uint32_t) { return std::unique_ptr<CController>(); });
    CJovDocHost plainHost;
    // The plain base host passes controller requests to the program's proxy instead of recording
    // them.
    doc.SetHost(&plainHost);
    auto location = std::make_unique<SLocationData>(1);
    ASSERT_TRUE(CElementFactory::AddLocation(std::move(location)));
    auto stat = std::make_unique<SPovYilData>(2);
    stat->dwParentID = 1;
    // Adding still succeeds; only the connection fails, and the trace reports it.
    EXPECT_TRUE(CElementFactory::AddPovYil(std::move(stat)));
    EXPECT_TRUE(trace.lines.contains("4 CProxy::BuildNewController()  unable to start controller thread for dwID = 0x2"));
    EXPECT_FALSE(plainHost.ControllerExists(2));
    // Restored before TearDown detaches the host, because plainHost is a local that dies at the
    // end of the test.
    doc.SetHost(&host);
}

TEST_F(ElementFactoryTest, RefusedRecordsStopTheFlow)
{
    auto first = std::make_unique<SLocationData>(0x40);
    ASSERT_TRUE(CElementFactory::AddLocation(std::move(first)));
    host.calls.clear();
    // ID 0x40 is taken, so every add with it fails whatever the type, and nothing reaches the
    // host.
    EXPECT_FALSE(CElementFactory::AddLocation(std::make_unique<SLocationData>(0x40)));
    EXPECT_FALSE(CElementFactory::AddPovYil(std::make_unique<SPovYilData>(0x40)));
    SWebRelayData relay(0x40);
    EXPECT_FALSE(CElementFactory::AddWebRelay(relay));
    EXPECT_TRUE(host.calls.isEmpty());
}

} // namespace

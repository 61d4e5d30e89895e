// The wired-thermostat view with its four pages, driven as the user would,
// against a simulated KAZ controller on loopback TCP: what it shows and
// colours, what each page sends, what the replies change, and the alarm
// history and graph it opens.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>

#include "comm/CProxy.h"
#include "comm/CommTestSupport.h"
#include "comm/ControllerMessages.h"
#include "common/FrameRecorder.h"
#include "common/Pump.h"
#include "common/QtPrinters.h"
#include "common/TestDates.h"
#include "common/TraceCapture.h"
#include "common/UiActions.h"
#include "dialogs/CAlarmHistoryDlg.h"
#include "dialogs/TemperatureAlarms.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SControllerData.h"
#include "model/SThermostatData.h"
#include "model/Utilities.h"
#include "platform/BalloonTip.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/CTabCtrlSSL.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/Time.h"
#include "res/StringIds.h"
#include "sim/KazDevices.h"
#include "views/CLinePlot.h"
#include "views/CRightViewStat.h"
#include "views/CRightViewStatGraphDlg.h"
#include "views/CStaticLED.h"
#include "views/TrendFile.h"

using Elements::SThermostatData;
using S = Elements::SThermostatStatus;
using V = CRightViewStat;
using U = CRightViewStatTabUpdate;
using A = CRightViewStatTabAttributes;
using G = CRightViewStatTabGraphing;
using L = CRightViewStatTabAlarms;

namespace {

// Ids for the controller and three thermostats. KAZ is also the parent id each thermostat gets in
// AddStat. Annex is given address 1, the same address as Lobby, so the copy at the end of the
// alarms test can show that a thermostat sharing the shown one's address is passed over.
constexpr uint32_t KAZ = 1, LOBBY = 2, HALL = 3, ANNEX = 4;

// Builds a document with one KAZ controller and three thermostats under it, connects the proxy to
// a simulated controller on loopback TCP, and opens the view on Lobby. Each test then acts on the
// view's pages and checks what the view shows, what the simulator received and what the document
// holds.
class StatViewTest : public ::testing::Test
{
protected:
    // The order matters. The device must listen before BuildNewController is given its port. The
    // document must be current before anything reads it. The view is built last, so its first
    // UpdateView(true) finds the three thermostats and an established controller.
    void SetUp() override
    {
        ASSERT_TRUE(device.Start());
        CJovDoc::SetDoc(&doc);
        // The document is set to Fahrenheit, so every temperature typed, shown or compared in
        // these tests is in Fahrenheit. The stored record fields hold internal values, which
        // GetInternalTemperature and GetScaledTemperature convert.
        doc.SetTemperatureScale(IDS_SCALE_FAHRENHEIT);
        Elements::SControllerKazData kaz(KAZ);
        kaz.strName = QStringLiteral("Plant");
        kaz.wNetworkAddress = 1;
        kaz.nModel = 32;
        ASSERT_TRUE(doc.AddControllerKaz(kaz));
        AddStat(LOBBY, QStringLiteral("Lobby"), 1, QStringLiteral("HP32-BAXO"));
        AddStat(HALL, QStringLiteral("Hall"), 2, QStringLiteral("GE11-BAXO"));
        AddStat(ANNEX, QStringLiteral("Annex"), 1, QStringLiteral("GE11-BAXO"));   // shares Lobby's address
        // Any step failing here aborts the test through ASSERT_TRUE. This includes the connection
        // never being seen within PumpUntil's wait.
        ASSERT_TRUE(proxy.BuildNewController(KAZ, 1, CONN_KIND_RAW_TCP, QStringLiteral("127.0.0.1"), device.Port()));
        ASSERT_TRUE(test::PumpUntil([&] { return !frame.connected.empty(); }));
        // Marks the controller established by hand. The update page's guard below shows that sends
        // are refused while this status reads disconnected.
        SetEstablished(true);

        // The view is built only after the document is complete. Setting dwID before
        // UpdateView(true) selects Lobby; the tests pass true when the shown thermostat changes
        // and false for a poll.
        view = std::make_unique<V>();
        view->resize(900, 700);
        view->dwID = LOBBY;
        view->UpdateView(true);
    }
    // Tears down in reverse of SetUp: the view first, then the proxy's controllers, then the
    // current-document pointer.
    void TearDown() override
    {
        view.reset();
        proxy.FreeAllControllers();
        CJovDoc::SetDoc(nullptr);
    }

    // Adds a thermostat under KAZ with the labels and lamp names the view shows. Its limits are
    // cool 70–85 and heat 55–72 °F. Its status has every listed field marked valid. Override, LED
    // and last-query bits are left unset, so the first view shows no override, hidden lamps and
    // "Never".
    void AddStat(uint32_t dwID, const QString& strName, int nAddress, const QString& strModel)
    {
        SThermostatData stat(dwID);
        stat.strName = strName;
        stat.dwParentID = KAZ;
        stat.nAddress = nAddress;
        stat.strModel = strModel;
        stat.strIndoorLabel = QStringLiteral("Room");
        stat.strOutdoorLabel = QStringLiteral("Outdoor");
        stat.strLed1Label = QStringLiteral("Filter");
        stat.strLed2Label = QStringLiteral("Fault");
        stat.bRemoteOutdoor = 1;
        // The limits are stored in internal units. The attributes page shows them back as 70 and
        // 72, and the update page refuses a night heat of 73 against the 72.
        stat.fCoolMin = doc.GetInternalTemperature(70);
        stat.fCoolMax = doc.GetInternalTemperature(85);
        stat.fHeatMin = doc.GetInternalTemperature(55);
        stat.fHeatMax = doc.GetInternalTemperature(72);
        S& s = stat.status;
        s.nValidMask = S::VALID_ONLINE | S::VALID_INDOOR | S::VALID_OUTDOOR | S::VALID_MODE | S::VALID_FAN |
                       S::VALID_DAY_NIGHT | S::VALID_COOL_DAY | S::VALID_COOL_NIGHT | S::VALID_HEAT_DAY |
                       S::VALID_HEAT_NIGHT | S::VALID_CALL | S::VALID_STAGES;
        s.bOnline = 1;
        s.nIndoorTemp = 74;
        // The first test shows this -54 as "N/A" in the outdoor field. In the trend tests, -54 is
        // likewise treated as no outdoor sensor.
        s.nOutdoorTemp = -54;
        s.strMode = QStringLiteral("COOL");
        s.strFan = QStringLiteral("FAN ON");
        s.strDayNight = QStringLiteral("DAY");
        s.nCoolDay = 75;
        s.nCoolNight = 80;
        s.nHeatDay = 68;
        s.nHeatNight = 62;
        s.strCall = QStringLiteral("COOL");
        s.nStagesOn = 1;
        ASSERT_TRUE(doc.AddThermostat(stat));
    }
    // Sets only the fields the guards consult: the valid mask, the connection status and the
    // online flag. A false argument makes a setpoint send end in the "controller is not online"
    // message.
    void SetEstablished(bool bUp)
    {
        auto* pKaz = doc.GetControllerKazData(KAZ);
        pKaz->status.nValidMask = 0x21;
        pKaz->status.nConnectionStatus = bUp ? IDS_CONN_ESTABLISHED : IDS_CONN_DISCONNECTED;
        pKaz->status.bOnline = bUp;
    }
    // Dereferences the document's pointer without a check, so the id must be one the fixture
    // added.
    SThermostatData& Stat(uint32_t dwID = LOBBY) { return *doc.GetThermostatData(dwID); }
    Elements::SControllerKazData& Kaz() { return *doc.GetControllerKazData(KAZ); }

    // Waits for the message box count to reach n; the text of the last one.
    QString WaitForBox(int n)
    {
        test::PumpUntil([&] { return plat::script::MessageBoxes().size() >= n; });
        // If PumpUntil gives up, this returns an empty string rather than indexing past the end,
        // so the calling EXPECT fails on the text.
        return plat::script::MessageBoxes().size() >= n ? plat::script::MessageBoxes()[n - 1].strText : QString();
    }
    // Lists the frames the simulated controller received. An empty list proves that a refused
    // action sent nothing.
    std::vector<std::string> Frames() { return device.Kaz().Frames(); }

    // Reads the Base colour of a control on the view's own page. The tests compare it with the
    // plain fan field to tell highlighted fields from plain ones.
    QColor FieldColour(int nID) const { return view->GetDlgItem(nID)->palette().color(QPalette::Base); }
    static QColor Colour(plat::COLORREF clr)
    {
        // Rebuilds a QColor from the COLORREF's red, green and blue parts, so the view's colour
        // constants compare equal to palette colours.
        return QColor(plat::GetRValue(clr), plat::GetGValue(clr), plat::GetBValue(clr));
    }

    test::CommSettings settings;
    sim::KazControllerDevice device{sim::LineDevice::Transport::Tcp};
    // Must stay declared before proxy, because proxy's initializer passes the recorder's window
    // handle to it. Members are built in declaration order.
    test::FrameRecorder frame;
    CJovDoc doc;
    CProxy proxy{frame.GetSafeHwnd()};
    // Held by pointer so TearDown can destroy the view before the controllers are freed and the
    // document is unset.
    std::unique_ptr<V> view;
};

} // namespace

TEST_F(StatViewTest, StatusFieldsLampsAndColours)
{
    // "FAN ON" is shown as "ON" and one stage on as "1st Stage". The outdoor reading of -54 shows
    // as "N/A". Without VALID_LAST_QUERY the last update reads "Never".
    EXPECT_EQ(view->GetDlgItemText(V::IDC_GROUP), QStringLiteral("Lobby"));
    EXPECT_EQ(view->GetDlgItemText(V::IDC_MODE), QStringLiteral("COOL"));
    EXPECT_EQ(view->GetDlgItemText(V::IDC_FAN), QStringLiteral("ON"));
    EXPECT_EQ(view->GetDlgItemText(V::IDC_EQUIP_STATUS), QStringLiteral("1st Stage"));
    EXPECT_EQ(view->GetDlgItemText(V::IDC_INDOOR), QStringLiteral("74"));
    EXPECT_EQ(view->GetDlgItemText(V::IDC_OUTDOOR), QStringLiteral("N/A"));
    EXPECT_EQ(view->GetDlgItemText(V::IDC_COOL_NIGHT), QStringLiteral("80"));
    EXPECT_EQ(view->GetDlgItemText(V::IDC_LAST_UPDATE), QStringLiteral("Never"));
    EXPECT_EQ(view->GetDlgItemText(V::IDC_INDOOR_LABEL), QStringLiteral("Room"));
    // The fan field never takes a mode colour here, so it gives the plain colour to compare
    // against.
    const QColor clrPlain = FieldColour(V::IDC_FAN);
    // With mode and call both COOL, the day cool setpoint and the equipment status take the cool
    // colour. The heat setpoint and the mode field stay plain.
    EXPECT_EQ(FieldColour(V::IDC_COOL_DAY), Colour(V::kCoolColour));
    EXPECT_EQ(FieldColour(V::IDC_EQUIP_STATUS), Colour(V::kCoolColour));
    EXPECT_EQ(FieldColour(V::IDC_HEAT_DAY), clrPlain);
    EXPECT_EQ(FieldColour(V::IDC_MODE), clrPlain);
    EXPECT_TRUE(view->GetLamp(1).isHidden());

    // A poll: an override takes over the setpoints; the lamps are read.
    S& s = Stat().status;
    // Simulates a poll that reports a 30-minute override at 73, lamp states and a query time. An
    // indoor reading of 0 must show as "0", not as blank.
    s.nValidMask |= S::VALID_OVERRIDE | S::VALID_OVERRIDE_MINUTES | S::VALID_LED1 | S::VALID_LED2 | S::VALID_LAST_QUERY;
    s.nOverrideMinutes = 30;
    s.nOverrideCool = 73;
    s.bLed1State = 1;
    s.tLastQuery = test::Secs(2024, 3, 5, 8, 0);
    s.nIndoorTemp = 0;
    Stat().bLed1 = 1;
    view->UpdateView(false);
    EXPECT_EQ(view->GetDlgItemText(V::IDC_OVERRIDE_STATE), QStringLiteral("Active - COOL"));
    EXPECT_EQ(view->GetDlgItemText(V::IDC_OVERRIDE_MINUTES), QStringLiteral("30"));
    EXPECT_EQ(view->GetDlgItemText(V::IDC_OVERRIDE_SETPOINT), QStringLiteral("73"));
    EXPECT_EQ(view->GetDlgItemText(V::IDC_INDOOR), QStringLiteral("0"));
    EXPECT_NE(view->GetDlgItemText(V::IDC_LAST_UPDATE), QStringLiteral("Never"));
    // While the override is active, the cool colour moves from the day setpoint to the override
    // setpoint.
    EXPECT_EQ(FieldColour(V::IDC_COOL_DAY), clrPlain);
    EXPECT_EQ(FieldColour(V::IDC_OVERRIDE_SETPOINT), Colour(V::kCoolColour));
    EXPECT_EQ(FieldColour(V::IDC_EQUIP_STATUS), Colour(V::kCoolColour));
    // Lamp 1 appears because bLed1 is set on the record. Its On state comes from bLed1State. Lamp
    // 2 reads Off because its state was never set.
    EXPECT_FALSE(view->GetLamp(1).isHidden());
    EXPECT_EQ(view->GetLamp(1).GetState(), CStaticLED::On);
    EXPECT_EQ(view->GetLamp(2).GetState(), CStaticLED::Off);

    view->ClearView();
    EXPECT_EQ(view->GetDlgItemText(V::IDC_MODE), QString());
    EXPECT_EQ(view->GetDlgItemText(V::IDC_GROUP), QString());
    EXPECT_EQ(view->GetUpdatePage().GetDlgItemText(U::IDC_DAY_COOL), QString());

    // Under a DAX controller the view keeps its cleared fields and is never dirty.
    Elements::SControllerDaxData dax(9);
    ASSERT_TRUE(doc.AddControllerDax(dax));
    Stat().dwParentID = 9;
    view->UpdateView(true);
    EXPECT_EQ(view->GetDlgItemText(V::IDC_MODE), QString());
    // An edit on the attributes page does not mark the view dirty while the parent is not a KAZ.
    view->GetAttributesPage().SetDlgItemText(A::IDC_DESCRIPTION, QStringLiteral("changed"));
    EXPECT_FALSE(view->IsViewDirty());
}

TEST_F(StatViewTest, UpdatePageRefusesThenSendsAndHearsTheReply)
{
    U& page = view->GetUpdatePage();
    // The update page fills from the status: day cool 75 and night heat 62. COOL and FAN ON become
    // the checked radios. The HP32 model shows the emergency heat radios.
    EXPECT_EQ(page.GetDlgItemText(U::IDC_DAY_COOL), QStringLiteral("75"));
    EXPECT_EQ(page.GetDlgItemText(U::IDC_NIGHT_HEAT), QStringLiteral("62"));
    EXPECT_TRUE(page.IsDlgButtonChecked(U::IDC_DAY_COOL_MODE));
    EXPECT_TRUE(page.IsDlgButtonChecked(U::IDC_NIGHT_FAN_ON));
    EXPECT_FALSE(page.GetDlgItem(U::IDC_DAY_EHEAT)->isHidden());      // a heat pump

    // Each guard sets one failing condition, names the box text it must produce, and resets it.
    // Every later guard therefore meets only its own condition, and the fixture is whole again
    // after the loop.
    struct Guard { std::function<void()> set; QString strText; std::function<void()> reset; };
    const Guard guards[] = {
        {[] { g_bWorkOffline = true; }, "Cannot send setpoints when working offline.", [] { g_bWorkOffline = false; }},
        {[this] { Stat().status.bOnline = 0; }, "Cannot send setpoints to a thermostat that is not online.",
         [this] { Stat().status.bOnline = 1; }},
        {[this] { SetEstablished(false); }, "Cannot send setpoints because controller is not online.",
         [this] { SetEstablished(true); }},
    };
    int nBoxes = 0;
    for (const Guard& g : guards) {
        g.set();
        // Each box takes the next pushed answer. One answer per click keeps the message boxes in
        // step with the count checked below.
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        ASSERT_TRUE(test::Click(&page, U::IDC_DAY_SEND));
        ASSERT_EQ(plat::script::MessageBoxes().size(), ++nBoxes);
        EXPECT_EQ(plat::script::MessageBoxes().back().strText, g.strText);
        EXPECT_EQ(plat::script::MessageBoxes().back().strCaption, QStringLiteral("Thermostat Update"));
        g.reset();
    }
    // None of the three refusals sent a frame to the device.
    EXPECT_TRUE(Frames().empty());

    // Outside the thermostat's own limits: a balloon at the field, nothing sent.
    page.SetDlgItemInt(U::IDC_NIGHT_HEAT, 73);
    ASSERT_TRUE(test::Click(&page, U::IDC_NIGHT_SEND));
    ASSERT_EQ(plat::script::BalloonTips().size(), 1);
    EXPECT_EQ(plat::script::BalloonTips()[0].strAnchor, QString::number(U::IDC_NIGHT_HEAT));
    EXPECT_EQ(plat::script::BalloonTips()[0].strTitle, QStringLiteral("Warning:  Bad setpoint"));
    EXPECT_EQ(plat::script::BalloonTips()[0].strText,
              QStringLiteral("This setpoint is above the configured maximum value 72"));
    EXPECT_TRUE(Frames().empty());
    page.SetDlgItemInt(U::IDC_NIGHT_HEAT, 62);

    // Deadband in Fahrenheit: day heat stepped up to 74 under a cool of 75 pushes cool to 76.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(test::Step(&page, U::IDC_DAY_HEAT_SPIN, +1));
    EXPECT_EQ(page.GetDlgItemText(U::IDC_DAY_HEAT), QStringLiteral("72"));   // the spin stops at the limit
    EXPECT_EQ(page.GetDlgItemText(U::IDC_DAY_COOL), QStringLiteral("75"));
    page.SetDlgItemInt(U::IDC_DAY_HEAT, 74);
    EXPECT_EQ(page.GetDlgItemText(U::IDC_DAY_COOL), QStringLiteral("76"));
    // Restores day heat to 68 and keeps cool at 76. These are the values the send below must
    // deliver.
    page.SetDlgItemInt(U::IDC_DAY_HEAT, 68);
    page.SetDlgItemInt(U::IDC_DAY_COOL, 76);

    ASSERT_TRUE(test::Click(&page, U::IDC_DAY_HEAT_MODE));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    // Both send buttons are disabled while the write is in flight. They return only once the
    // reply's completion box is shown.
    ASSERT_TRUE(test::Click(&page, U::IDC_DAY_SEND));
    EXPECT_FALSE(page.GetDlgItem(U::IDC_DAY_SEND)->isEnabled());
    EXPECT_FALSE(page.GetDlgItem(U::IDC_NIGHT_SEND)->isEnabled());
    EXPECT_EQ(WaitForBox(++nBoxes),
              QStringLiteral("Temporary Thermostat Update Complete!\n\nUpdates are Valid Until the Next Schedule Occurs"));
    EXPECT_TRUE(page.GetDlgItem(U::IDC_DAY_SEND)->isEnabled());
    {
        // The simulator's state is changed on the device's side, so it is read under its mutex.
        // stats[1] is the thermostat at Lobby's address 1.
        std::lock_guard lock(device.Kaz().Mutex());
        const sim::KazThermostat& t = device.Kaz().Unit(1).stats[1];
        EXPECT_EQ(t.coolDay, 76);
        EXPECT_EQ(t.heatDay, 68);
        EXPECT_EQ(t.mode, "HEAT");
        EXPECT_EQ(t.dayNight, "DAY");
    }

    // A device that refuses: the failure is said and the buttons come back.
    device.Kaz().AddFault({sim::KazFault::ErrorWord, "WMC", -1});
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&page, U::IDC_NIGHT_SEND));
    EXPECT_EQ(WaitForBox(++nBoxes), QStringLiteral("Cannot Communicate with Thermostat"));
    EXPECT_TRUE(page.GetDlgItem(U::IDC_NIGHT_SEND)->isEnabled());
    device.Kaz().ClearFaults();

    // A send the proxy refuses (the program is closing) leaves the buttons usable.
    g_bClosing = true;
    ASSERT_TRUE(test::Click(&page, U::IDC_DAY_SEND));
    g_bClosing = false;
    EXPECT_TRUE(page.GetDlgItem(U::IDC_DAY_SEND)->isEnabled());
    EXPECT_TRUE(page.GetDlgItem(U::IDC_NIGHT_SEND)->isEnabled());

    // A model without emergency heat hides its radios.
    view->dwID = HALL;
    view->UpdateView(true);
    EXPECT_TRUE(page.GetDlgItem(U::IDC_DAY_EHEAT)->isHidden());
    EXPECT_TRUE(page.GetDlgItem(U::IDC_NIGHT_EHEAT)->isHidden());
}

TEST_F(StatViewTest, SetpointRangesAreStoredOnlyWhenTheThermostatTookThem)
{
    A& page = view->GetAttributesPage();
    EXPECT_EQ(page.GetDlgItemText(A::IDC_DESCRIPTION), QStringLiteral("Lobby"));
    EXPECT_EQ(page.GetDlgItemText(A::IDC_MODEL), QStringLiteral("HP32-BAXO"));
    EXPECT_EQ(page.GetDlgItemText(A::IDC_COOL_MIN), QStringLiteral("70"));
    EXPECT_EQ(page.GetDlgItemText(A::IDC_HEAT_MAX), QStringLiteral("72"));
    int nLower = 0, nUpper = 0;
    // The address spin's upper bound follows the controller's model number: 32 at first. After the
    // model changes to 16 and the view refreshes, the range becomes 1–16.
    static_cast<plat::CSpinButtonCtrl*>(page.GetDlgItem(A::IDC_ADDRESS_SPIN))->GetRange(nLower, nUpper);
    EXPECT_EQ(nUpper, 32);
    Kaz().nModel = 16;
    view->UpdateView(true);
    static_cast<plat::CSpinButtonCtrl*>(page.GetDlgItem(A::IDC_ADDRESS_SPIN))->GetRange(nLower, nUpper);
    EXPECT_EQ(nLower, 1);
    EXPECT_EQ(nUpper, 16);

    // Equal minimum and maximum: refused before anything is sent.
    page.SetDlgItemInt(A::IDC_COOL_MAX, 70);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&page, A::IDC_UPDATE_RANGES));
    EXPECT_EQ(WaitForBox(1), QStringLiteral("Configured temperature limits are outside of factory allowable ranges."));
    EXPECT_EQ(plat::script::MessageBoxes()[0].strCaption, QStringLiteral("Bad Setpoints"));

    // The device refuses: the failure is said, the record keeps its limits.
    page.SetDlgItemInt(A::IDC_COOL_MAX, 90);
    device.Kaz().AddFault({sim::KazFault::ErrorWord, "WMC", -1});
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&page, A::IDC_UPDATE_RANGES));
    EXPECT_FALSE(page.GetDlgItem(A::IDC_UPDATE_RANGES)->isEnabled());
    EXPECT_EQ(WaitForBox(2), QStringLiteral("Unable to update the setpoint ranges of the thermostat."));
    EXPECT_EQ(doc.GetScaledTemperature(Stat().fCoolMax), 85);
    EXPECT_TRUE(page.GetDlgItem(A::IDC_UPDATE_RANGES)->isEnabled());
    device.Kaz().ClearFaults();

    // With the fault cleared, the same send succeeds. Only then is the record's maximum set to 90,
    // and the minimum keeps 70. The simulator's coolHigh for address 1 now reads 90.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&page, A::IDC_UPDATE_RANGES));
    EXPECT_EQ(WaitForBox(3), QStringLiteral("Setpoints updated successfully"));
    EXPECT_EQ(doc.GetScaledTemperature(Stat().fCoolMax), 90);
    EXPECT_EQ(doc.GetScaledTemperature(Stat().fCoolMin), 70);
    {
        std::lock_guard lock(device.Kaz().Mutex());
        EXPECT_EQ(device.Kaz().Unit(1).stats[1].coolHigh, 90);
    }

    // Factory ranges fill the edits only.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&page, A::IDC_FACTORY));
    EXPECT_EQ(page.GetDlgItemText(A::IDC_COOL_MIN), QStringLiteral("60"));
    EXPECT_EQ(page.GetDlgItemText(A::IDC_HEAT_MAX), QStringLiteral("88"));
    EXPECT_EQ(plat::script::MessageBoxes().back().strCaption, QStringLiteral("Notice"));
    EXPECT_EQ(doc.GetScaledTemperature(Stat().fCoolMin), 70);
}

TEST_F(StatViewTest, OutdoorBroadcast)
{
    A& page = view->GetAttributesPage();
    // Reads the broadcast box's tri-state value, since a refused send leaves it partially checked.
    const auto box = [&] { return static_cast<QCheckBox*>(page.GetDlgItem(A::IDC_BROADCAST))->checkState(); };
    EXPECT_EQ(box(), Qt::Unchecked);
    // The broadcast box is enabled because the fixture gives Lobby a remote outdoor sensor.
    page.UpdateDialogControls();
    EXPECT_TRUE(page.GetDlgItem(A::IDC_BROADCAST)->isEnabled());

    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&page, A::IDC_BROADCAST));
    EXPECT_EQ(box(), Qt::Unchecked);        // the answer sets it, not the click
    EXPECT_EQ(WaitForBox(1), QStringLiteral("Outdoor broadcast has been enabled"));
    EXPECT_EQ(box(), Qt::Checked);
    // The controller's status now holds 1. Later, the conflict message for Hall names address 1,
    // and a disable sets the field back to 0.
    EXPECT_EQ(Kaz().status.nOutdoorBroadcast, 1);

    // Hall has no outdoor sensor: the answer says so, and the controller
    // does not take Hall for the broadcaster.
    {
        std::lock_guard lock(device.Kaz().Mutex());
        device.Kaz().Unit(1).stats[2].outdoorPresent = false;
    }
    view->dwID = HALL;
    view->UpdateView(true);
    EXPECT_EQ(box(), Qt::Unchecked);
    // Answering No to the conflict box stops there: box 2 is the conflict and nothing is sent. The
    // next click answers Yes (box 3). The device's reply gives box 4, and the broadcast stays at
    // 1.
    plat::script::PushMessageBoxAnswer(plat::IDNO);
    ASSERT_TRUE(test::Click(&page, A::IDC_BROADCAST));
    EXPECT_TRUE(plat::script::MessageBoxes().back().strText.startsWith(
        QStringLiteral("Outdoor broadcast is already enabled on thermostat at address 1.")));
    EXPECT_EQ(plat::script::MessageBoxes().back().strCaption, QStringLiteral("Conflict"));
    plat::script::PushMessageBoxAnswer(plat::IDYES);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&page, A::IDC_BROADCAST));
    EXPECT_EQ(WaitForBox(4),
              QStringLiteral("Could not locate an Outdoor sensor on this thermostat.\nOutdoor broadcast is disabled."));
    EXPECT_EQ(box(), Qt::Unchecked);
    EXPECT_EQ(Kaz().status.nOutdoorBroadcast, 1);

    // Hall's sensor goes: Lobby's broadcast is not Hall's to end.
    device.Kaz().ClearFrames();
    ASSERT_TRUE(test::Click(&page, A::IDC_OUTDOOR_FITTED));
    EXPECT_FALSE(page.IsDlgButtonChecked(A::IDC_OUTDOOR_FITTED));
    test::PumpFor(100);
    EXPECT_TRUE(Frames().empty());
    EXPECT_FALSE(page.GetDlgItem(A::IDC_BROADCAST)->isEnabled());

    // Lobby's sensor goes: its broadcast is turned off.
    view->dwID = LOBBY;
    view->UpdateView(true);
    EXPECT_EQ(box(), Qt::Checked);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    // Unfitting Lobby's sensor, which is the broadcaster's, sends a disable. The controller's
    // status drops to 0 and the box clears.
    ASSERT_TRUE(test::Click(&page, A::IDC_OUTDOOR_FITTED));
    EXPECT_EQ(WaitForBox(5), QStringLiteral("Outdoor broadcast has been disabled"));
    EXPECT_EQ(Kaz().status.nOutdoorBroadcast, 0);
    EXPECT_EQ(box(), Qt::Unchecked);

    // A refused send shows the undetermined state.
    page.CheckDlgButton(A::IDC_OUTDOOR_FITTED, plat::BST_CHECKED);
    page.UpdateDialogControls();
    g_bClosing = true;
    ASSERT_TRUE(test::Click(&page, A::IDC_BROADCAST));
    g_bClosing = false;
    EXPECT_EQ(box(), Qt::PartiallyChecked);
}

TEST_F(StatViewTest, AttributesEditsLabelsAndLamps)
{
    A& page = view->GetAttributesPage();
    EXPECT_FALSE(view->IsViewDirty());
    page.UpdateDialogControls();
    // Click returns false because the return-air radio is disabled until an indoor sensor is
    // fitted.
    EXPECT_FALSE(test::Click(&page, A::IDC_RETURN_AIR));              // no indoor sensor fitted
    ASSERT_TRUE(test::Click(&page, A::IDC_INDOOR_FITTED));
    ASSERT_TRUE(test::Click(&page, A::IDC_RETURN_AIR));
    // The view's indoor label follows the radio at once, before UpdateStructures.
    EXPECT_EQ(view->GetDlgItemText(V::IDC_INDOOR_LABEL), QStringLiteral("Return Air"));
    ASSERT_TRUE(test::Type(&page, A::IDC_DESCRIPTION, QStringLiteral("Main Lobby")));
    EXPECT_TRUE(view->IsViewDirty());
    // UpdateStructures writes the name, the label and the fitted flag back to the record and
    // clears the dirty state.
    view->UpdateStructures();
    EXPECT_EQ(Stat().strName, QStringLiteral("Main Lobby"));
    EXPECT_EQ(Stat().strIndoorLabel, QStringLiteral("Return Air"));
    EXPECT_EQ(Stat().bRemoteIndoor, 1);
    EXPECT_FALSE(view->IsViewDirty());

    // A stored label that differs only in case is kept; an unknown one becomes the first.
    Stat().strIndoorLabel = QStringLiteral("return air");
    Stat().strOutdoorLabel = QStringLiteral("Garage");
    view->UpdateView(true);
    EXPECT_TRUE(page.IsDlgButtonChecked(A::IDC_RETURN_AIR));
    EXPECT_EQ(Stat().strIndoorLabel, QStringLiteral("return air"));
    EXPECT_EQ(Stat().strOutdoorLabel, QStringLiteral("Outdoor"));
    EXPECT_FALSE(view->IsViewDirty());

    // Lamps: checking shows the row at once and stores the flag without an apply.
    ASSERT_TRUE(test::Click(&page, A::IDC_LED1));
    EXPECT_EQ(Stat().bLed1, 1);
    EXPECT_FALSE(view->GetLamp(1).isHidden());
    ASSERT_TRUE(test::Type(&page, A::IDC_LED1_LABEL, QStringLiteral("Dirty")));
    EXPECT_EQ(view->GetDlgItemText(V::IDC_LED1_LABEL), QStringLiteral("Dirty"));
    // Unchecking stores 0, hides the lamp and disables the label edit. It also restores the edit
    // to the record's "Filter", because the typed "Dirty" was never applied.
    ASSERT_TRUE(test::Click(&page, A::IDC_LED1));
    EXPECT_EQ(Stat().bLed1, 0);
    EXPECT_EQ(page.GetDlgItemText(A::IDC_LED1_LABEL), QStringLiteral("Filter"));
    EXPECT_TRUE(view->GetLamp(1).isHidden());
    EXPECT_FALSE(page.GetDlgItem(A::IDC_LED1_LABEL)->isEnabled());
}

TEST_F(StatViewTest, AlarmsBandStatusHistoryAndCopy)
{
    L& page = view->GetAlarmsPage();
    // The record's alarm block is never set, so these are the page's defaults. The group title is
    // built from the indoor label "Room".
    EXPECT_EQ(page.GetDlgItemText(L::IDC_INDOOR_BELOW), QStringLiteral("60"));
    EXPECT_EQ(page.GetDlgItemText(L::IDC_INDOOR_ABOVE), QStringLiteral("85"));
    EXPECT_EQ(page.GetDlgItemText(L::IDC_OUTDOOR_BELOW), QStringLiteral("35"));
    EXPECT_EQ(page.GetDlgItemText(L::IDC_OUTDOOR_ABOVE), QStringLiteral("95"));
    EXPECT_EQ(page.GetDlgItemText(L::IDC_INDOOR_GROUP), QStringLiteral("Room Temperature Alarm"));
    EXPECT_EQ(page.GetDlgItemText(L::IDC_INDOOR_STATUS), QStringLiteral("No Alarm"));

    // An inverted pair is replaced by the defaults when the switch applies it at once.
    ASSERT_TRUE(test::Type(&page, L::IDC_INDOOR_BELOW, QStringLiteral("75")));
    ASSERT_TRUE(test::Type(&page, L::IDC_INDOOR_ABOVE, QStringLiteral("74")));
    ASSERT_TRUE(test::Click(&page, L::IDC_INDOOR_ON));
    EXPECT_EQ(Stat().alarm.bIndoorEnabled, 1);
    EXPECT_EQ(doc.GetScaledTemperature(Stat().alarm.fIndoorLow), 60);
    EXPECT_EQ(doc.GetScaledTemperature(Stat().alarm.fIndoorHigh), 85);
    EXPECT_TRUE(doc.IsModified());

    // A reading on the "Above" limit is an alarm.
    ASSERT_TRUE(test::Type(&page, L::IDC_INDOOR_ABOVE, QStringLiteral("74")));
    ASSERT_TRUE(test::Type(&page, L::IDC_INDOOR_BELOW, QStringLiteral("-20")));
    ASSERT_TRUE(test::Click(&page, L::IDC_INDOOR_ON));
    EXPECT_EQ(page.GetDlgItemText(L::IDC_INDOOR_STATUS), QStringLiteral("Alarm Active"));
    EXPECT_TRUE(page.IsIndoorActive());
    EXPECT_FALSE(view->IsViewDirty());
    // No outdoor reading: never an outdoor alarm.
    Stat().status.nValidMask &= ~S::VALID_OUTDOOR;
    ASSERT_TRUE(test::Click(&page, L::IDC_OUTDOOR_ON));
    EXPECT_FALSE(page.IsOutdoorActive());

    // History: nothing at all for a project never saved.
    ASSERT_TRUE(test::Click(&page, L::IDC_INDOOR_SHOW));
    ASSERT_TRUE(test::Click(&page, L::IDC_INDOOR_CLEAR));
    EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());

    // The base name "Plant" of this path is the name the history and trend file names below are
    // built from.
    doc.SetPathName(QDir::temp().filePath(QStringLiteral("Plant.zantrelip")));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&page, L::IDC_OUTDOOR_SHOW));
    EXPECT_EQ(WaitForBox(1), QStringLiteral("There is no alarm history for this thermostat to show"));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&page, L::IDC_OUTDOOR_CLEAR));
    EXPECT_EQ(WaitForBox(2), QStringLiteral("There is no alarm history for this thermostat to delete"));

    // The true argument selects the file that the indoor Show and Clear buttons use here. Writing
    // it makes Show open the dialog, and the later Clear deletes it.
    const QString strHistory = AlarmHistoryFileName(GetDataFolder(), QStringLiteral("Plant"), LOBBY, true);
    QFile file(strHistory);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SAlarmHistoryRecord{uint32_t(test::Secs(2024, 3, 5, 8, 0)), 77}.ToBytes());
    file.close();
    // The pushed result closes the history dialog with Cancel. Its object name identifies which
    // dialog was opened.
    plat::script::PushModalResult(plat::IDCANCEL);
    ASSERT_TRUE(test::Click(&page, L::IDC_INDOOR_SHOW));
    ASSERT_EQ(plat::script::ModalDialogs().size(), 1);
    EXPECT_EQ(plat::script::ModalDialogs()[0].strObjectName, QString::number(CAlarmHistoryDlg::IDD));

    // Clearing asks first; No keeps the file.
    plat::script::PushMessageBoxAnswer(plat::IDNO);
    ASSERT_TRUE(test::Click(&page, L::IDC_INDOOR_CLEAR));
    EXPECT_EQ(plat::script::MessageBoxes().back().strCaption, QStringLiteral("Confirmation Required"));
    EXPECT_TRUE(QFile::exists(strHistory));
    // Yes answers the confirmation and OK answers the success box, so the file is deleted.
    plat::script::PushMessageBoxAnswer(plat::IDYES);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&page, L::IDC_INDOOR_CLEAR));
    EXPECT_EQ(plat::script::MessageBoxes().back().strText, QStringLiteral("Alarm history erased successfully"));
    EXPECT_FALSE(QFile::exists(strHistory));

    // Copy: two others on the controller; Annex shares Lobby's address and is skipped.
    plat::script::PushMessageBoxAnswer(plat::IDYES);
    ASSERT_TRUE(test::Click(&page, L::IDC_COPY));
    EXPECT_EQ(plat::script::MessageBoxes().back().strText,
              QStringLiteral("You are about to copy this alarm data to the 2 other\nthermostats on this controller.\n\n"
                             "Are you sure you want to do this?"));
    EXPECT_EQ(doc.GetScaledTemperature(Stat(HALL).alarm.fIndoorHigh), 74);
    EXPECT_EQ(Stat(HALL).alarm.bIndoorEnabled, 1);
    EXPECT_EQ(Stat(ANNEX).alarm.fIndoorHigh, 0.0f);
}

TEST_F(StatViewTest, GraphingTabAndTheLargeGraph)
{
    doc.SetPathName(QDir::temp().filePath(QStringLiteral("Plant.zantrelip")));
    const int64_t tNow = test::Secs(2024, 3, 10, 12, 0);
    // Fixes "now" so the fixed trend times fall in the last day, and in the last hour from 50
    // minutes back.
    plat::SetNowOverride(tNow);
    const QString strFile = TrendFileName(GetDataFolder() + QStringLiteral("Plant"), 2024, 3);
    // Appends Lobby records to the month's trend file. A second call extends the same file, as a
    // later poll would see it.
    const auto write = [&](std::initializer_list<std::pair<int64_t, int>> readings) {
        QFile file(strFile);
        ASSERT_TRUE(file.open(QIODevice::Append));
        for (const auto& [t, nIndoor] : readings) {
            STrendRecord r;
            r.wElementID = uint16_t(LOBBY);
            r.dwTime = uint32_t(t);
            r.nIndoor = int8_t(nIndoor);
            r.nCoolDay = 75;
            r.nHeatDay = 68;
            file.write(r.ToBytes());
        }
    };
    // The readings are 2 hours, 50 minutes and 30 minutes before now. "Day" keeps all 3; "1 Hour"
    // (index 0) keeps the last 2.
    write({{tNow - 7200, 70}, {tNow - 3000, 71}, {tNow - 1800, 72}});
    G& page = view->GetGraphingPage();
    view->UpdateView(false);
    ASSERT_EQ(page.GetPlot().GetSeries().size(), 1u);
    EXPECT_EQ(page.GetPlot().GetSeries()[0].GetPoints().size(), 3u);     // the last day
    ASSERT_TRUE(test::Choose(&page, G::IDC_RANGE, 0));                    // the last hour
    EXPECT_EQ(page.GetPlot().GetSeries()[0].GetPoints().size(), 2u);

    // "Show Large Graph" with "Week" and two series: the dialog follows.
    ASSERT_TRUE(test::Choose(&page, G::IDC_RANGE, 4));
    static_cast<QListWidget*>(page.GetDlgItem(G::IDC_LEGEND))->item(TREND_COOL)->setSelected(true);
    CRightViewStatGraphDlg& dlg = *view->GetGraphDlg();
    ASSERT_TRUE(test::Click(&page, G::IDC_EXPAND));
    EXPECT_TRUE(dlg.isVisible());
    // A window of its own, owned by the view: in front of the main window, no taskbar entry.
    EXPECT_EQ(dlg.parentWidget(), view.get());
    EXPECT_TRUE(dlg.isWindow());
    EXPECT_EQ(dlg.window()->windowType(), Qt::Dialog);
    EXPECT_EQ(dlg.IsDlgButtonChecked(CRightViewStatGraphDlg::IDC_LAST), plat::BST_CHECKED);
    EXPECT_EQ(dlg.GetDlgItemText(CRightViewStatGraphDlg::IDC_RANGE), QStringLiteral("Week"));
    EXPECT_EQ(dlg.GetLegendSelection(), (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(dlg.GetPlot().GetTitle(), QStringLiteral("Lobby"));
    EXPECT_EQ(dlg.GetPlot().GetSeries().size(), 2u);

    // Shown, it follows every poll; hidden, it is left alone until shown again.
    write({{tNow - 60, 73}});
    view->UpdateView(false);
    EXPECT_EQ(dlg.GetPlot().GetSeries()[1].GetPoints().size(), 4u);
    dlg.close();
    write({{tNow - 30, 74}});
    view->UpdateView(false);
    EXPECT_EQ(dlg.GetPlot().GetSeries()[1].GetPoints().size(), 4u);
    ASSERT_TRUE(test::Click(&page, G::IDC_EXPAND));
    EXPECT_EQ(dlg.GetPlot().GetSeries()[1].GetPoints().size(), 5u);

    // No series chosen: "No data collected".
    static_cast<QListWidget*>(page.GetDlgItem(G::IDC_LEGEND))->clearSelection();
    EXPECT_TRUE(page.GetPlot().GetSeries().empty());
    QFile::remove(strFile);
}

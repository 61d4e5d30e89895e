// The wired-thermostat table in the whole program against a simulated KAZ
// controller on a serial line: polling, the cells it shows, the trend, alarm and
// override files byte for byte, and the alarm state machine with reminders
// kept per thermostat.
#include "SerialTestSupport.h"

#include <QFile>

#include "common/UiActions.h"
#include "dialogs/CAlarmDlg.h"
#include "platform/BalloonTip.h"
#include "dialogs/TemperatureAlarms.h"
#include "model/TimeTexts.h"
#include "model/Utilities.h"
#include "res/StringIds.h"
#include "uicore/WindowMessages.h"
#include "views/TrendFile.h"

namespace {

using S = Elements::SThermostatStatus;
using L = CMonitorBarStatListCtrl;
constexpr int64_t T0 = 1717243200; // 2024-06-01 12:00:00 UTC

QByteArray ReadAll(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v & 0xFF));
    return bytes;
}

QByteArray Le32(int64_t t)
{
    return Bytes({int(t & 0xFF), int((t >> 8) & 0xFF), int((t >> 16) & 0xFF), int((t >> 24) & 0xFF)});
}

class StatTableTest : public stest::SerialTest
{
protected:
    void SetUp() override
    {
        SerialTest::SetUp();
        ASSERT_NE(StartOnline(T0), nullptr);
        m_dwPlant = AddLineOwner(QStringLiteral("Plant"));
    }

    Elements::SThermostatData& Stat(uint32_t dwID) { return *Doc()->GetThermostatData(dwID); }

    // Asks the table to poll the thermostat, as a view does, and waits for
    // the last of its replies.
    void Refresh(uint32_t dwID, bool bSensors = false)
    {
        Stat(dwID).status.nValidMask &= ~(S::VALID_OVERRIDE | S::VALID_ONLINE);
        plat::SendMessage(StatBar().GetSafeHwnd(), WMU_REFRESH_STAT, plat::WPARAM(dwID), bSensors ? 1 : 0);
        ASSERT_TRUE(test::PumpUntil([&] { return (Stat(dwID).status.nValidMask & S::VALID_OVERRIDE) != 0; }));
        test::PumpFor(20);
    }

    QString Cell(uint32_t dwID, unsigned nKey) { return StatBar().GetListCtrl().GetItemText(dwID, int(nKey)); }

    std::vector<CAlarmDlg*> OpenAlarms()
    {
        std::vector<CAlarmDlg*> dialogs;
        for (CAlarmDlg* pDlg : StatBar().findChildren<CAlarmDlg*>())
            if (pDlg->isVisible())
                dialogs.push_back(pDlg);
        return dialogs;
    }
    CAlarmDlg* AlarmOf(uint32_t dwID)
    {
        for (CAlarmDlg* pDlg : OpenAlarms())
            if (pDlg->m_dwID == dwID)
                return pDlg;
        return nullptr;
    }
    // Dismisses the thermostat's pop-up with the reminder at that list index.
    void Dismiss(uint32_t dwID, int nRemind)
    {
        CAlarmDlg* pDlg = AlarmOf(dwID);
        ASSERT_NE(pDlg, nullptr);
        ASSERT_TRUE(test::Choose(pDlg, CAlarmDlg::IDC_REMIND, nRemind));
        ASSERT_TRUE(test::Click(pDlg, plat::IDCANCEL));
        test::PumpFor(20);
    }
    void SetIndoorBand(uint32_t dwID, int nLow, int nHigh)
    {
        Elements::SThermostatAlarmBand& band = Stat(dwID).alarm;
        band.fIndoorLow = Doc()->GetInternalTemperature(nLow);
        band.fIndoorHigh = Doc()->GetInternalTemperature(nHigh);
        band.bIndoorEnabled = 1;
    }

    uint32_t m_dwPlant = 0;
};

} // namespace

TEST_F(StatTableTest, APollShowsTheStatusAndAppendsTrendRecordsAfterOneSessionMarker)
{
    SetSimStat(1, [](sim::KazThermostat& t) {
        t.indoor = 71, t.outdoor = -54, t.mode = "heat", t.fan = "FAN ON", t.dayNight = "NIGHT";
        t.coolDay = 75, t.coolNight = 80, t.heatDay = 68, t.heatNight = 62, t.stage = "COOL", t.stagesOn = 2;
        t.led1 = true, t.remoteOutdoor = true;
    });
    SetSimStat(2, [](sim::KazThermostat& t) {
        t.indoor = 72, t.outdoor = 45, t.mode = "COOL", t.fan = "FAN AUTO", t.dayNight = "DAY", t.stage = "HEAT", t.stagesOn = 1;
        t.coolDay = 75, t.coolNight = 80, t.heatDay = 68, t.heatNight = 62;
    });
    ASSERT_TRUE(Doc()->IsLoaded());

    // Each new thermostat is shown in its view, which has it polled. Before
    // the project has a file nothing is written, and the session's marker
    // waits for the first record that is.
    const QString strPath = Doc()->GetPathName();
    Doc()->SetPathName(QString());
    // Sorted first, and an id above 65535: the trend keeps its low 16 bits.
    const uint32_t dwAtrium = AddStat(QStringLiteral("Atrium"), m_dwPlant, 1, 0x10005);
    const uint32_t dwLobby = AddStat(QStringLiteral("Lobby"), m_dwPlant, 2);
    Stat(dwAtrium).bLed1 = 1;
    EXPECT_TRUE(QDir(GetDataFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(Doc()->IsLoaded());
    Doc()->SetPathName(strPath);
    EXPECT_EQ(StatBar().GetList()->GetItemCount(), 2) << "one row per thermostat";

    // The table's own round robin, row by row in name order.
    StatBar().SetPolling(true, 60);
    NewFrames();
    ASSERT_TRUE(StatBar().FireTimer(CMonitorBar::TIMER_POLL));
    // Every answer of the poll is in.
    ASSERT_TRUE(Drain(m_dwPlant));
    EXPECT_EQ(NewFrames(), (std::vector<std::string>{">1RAS1", ">1RMC1LFLW", ">1RLT1"}));
    EXPECT_EQ(StatBar().GetListCtrl().GetPolledID(), dwAtrium);
    EXPECT_EQ(StatBar().GetListCtrl().OnGetCellBkColor(dwAtrium, IDS_COL_STAT_NAME), QColor(L::POLLED_ROW_COLOUR));
    EXPECT_FALSE(StatBar().GetListCtrl().OnGetCellBkColor(dwLobby, IDS_COL_STAT_NAME).isValid());

    const std::pair<unsigned, QString> cells[] = {
        {IDS_COL_STAT_NAME, "Atrium"},      {IDS_COL_STAT_ADDRESS, "1"},        {IDS_COL_STAT_ONLINE, "Yes"},
        {IDS_COL_STAT_INDOOR, "71"},        {IDS_COL_STAT_OUTDOOR, "N/A"},      {IDS_COL_STAT_MODE, "heat"},
        {IDS_COL_STAT_FAN, "FAN ON"},       {IDS_COL_STAT_DAY_NIGHT, "NIGHT"},  {IDS_COL_STAT_COOL_DAY, "75"},
        {IDS_COL_STAT_COOL_NIGHT, "80"},    {IDS_COL_STAT_HEAT_DAY, "68"},      {IDS_COL_STAT_HEAT_NIGHT, "62"},
        {IDS_COL_STAT_OVERRIDE, "Inactive"}, {IDS_COL_STAT_OVERRIDE_LEFT, "0"}, {IDS_COL_STAT_LED1, "On"},
        {IDS_COL_STAT_LED2, "Off"},         {IDS_COL_STAT_ACTIVE_STAGE, "COOL"}, {IDS_COL_STAT_STAGES_ON, "2"},
        {IDS_COL_STAT_LAST_QUERY, FormatLocaleDateTime(T0)},
    };
    for (const auto& [nKey, strText] : cells)
        EXPECT_EQ(Cell(dwAtrium, nKey), strText) << nKey;
    EXPECT_EQ(StatBar().GetListCtrl().GetItemImage(dwAtrium), CMonitorBarListCtrl::IMAGE_GREEN);

    // The marker (id 0, the time at offset 2), then the reading: mode "heat"
    // with the fan on at night is 0x25, two cooling stages 0x22; -54 stays.
    const QByteArray marker = Bytes({0, 0}) + Le32(T0) + QByteArray(8, '\0');
    const QByteArray atrium = Bytes({0x05, 0x00}) + Le32(T0) + Bytes({71, -54, 0x25, 75, 80, 68, 62, 0x22});
    const QString strTrend = CMonitorBarStat::GetTrendFilePath(T0);
    EXPECT_EQ(strTrend, GetDataFolder() + QStringLiteral("Plant.2024-06.dat"));
    EXPECT_EQ(ReadAll(strTrend).toHex(), (marker + atrium).toHex());
    EXPECT_FALSE(Doc()->IsLoaded());

    // The next tick takes the next row; no second marker.
    plat::SetNowOverride(T0 + 60);
    ASSERT_TRUE(StatBar().FireTimer(CMonitorBar::TIMER_POLL));
    ASSERT_TRUE(Drain(m_dwPlant));
    EXPECT_EQ(NewFrames(), (std::vector<std::string>{">1RAS2", ">1RLT2"}));
    const QByteArray lobby = Bytes({int(dwLobby & 0xFF), int(dwLobby >> 8)}) + Le32(T0 + 60) +
                             Bytes({72, 45, 0x10, 75, 80, 68, 62, 0x11});
    EXPECT_EQ(ReadAll(strTrend).toHex(), (marker + atrium + lobby).toHex());
    EXPECT_EQ(StatBar().GetListCtrl().GetPolledID(), dwLobby);

    // A view's refresh with the outdoor sensor reads the sensor first.
    Refresh(dwAtrium, true);
    EXPECT_EQ(NewFrames(), (std::vector<std::string>{">1RMC1ISOS", ">1RAS1", ">1RMC1LFLW", ">1RLT1"}));
    EXPECT_EQ(Stat(dwAtrium).status.bOutdoorSource, 1);
    EXPECT_EQ(Stat(dwAtrium).status.bOutdoorPresent, 1);

    // A thermostat that stops answering shows offline.
    m_device.Kaz().AddFault({sim::KazFault::Silence, "RAS", -1});
    g_nResponseDelay = 100;
    Stat(dwLobby).status.nValidMask &= ~S::VALID_ONLINE;
    plat::SendMessage(StatBar().GetSafeHwnd(), WMU_REFRESH_STAT, plat::WPARAM(dwLobby), 0);
    ASSERT_TRUE(test::PumpUntil([&] { return (Stat(dwLobby).status.nValidMask & S::VALID_ONLINE) != 0; }));
    EXPECT_EQ(Cell(dwLobby, IDS_COL_STAT_ONLINE), u"No");
    EXPECT_EQ(StatBar().GetListCtrl().GetItemImage(dwLobby), CMonitorBarListCtrl::IMAGE_RED);
}

TEST_F(StatTableTest, ARowWhoseControllerIsNotReadyIsSkippedWithOneWarning)
{
    // Every thermostat in the table, whatever is selected.
    g_bFilterStatsOnHighlight = false;
    Elements::SControllerKazData annex(Doc()->NewElementID());
    annex.strName = QStringLiteral("Annex");
    annex.wNetworkAddress = 1;
    ASSERT_TRUE(CElementFactory::AddControllerKaz(annex));
    const uint32_t dwAardvark = AddStat(QStringLiteral("Aardvark"), annex.dwID, 1);
    const uint32_t dwLobby = AddStat(QStringLiteral("Lobby"), m_dwPlant, 1);
    ASSERT_EQ(StatBar().GetList()->GetItemCount(), 2);
    StatBar().SetPolling(true, 60);
    const QString strWarning =
        plat::Format(u"CMonitorBarStat::OnTimer()  not polling %#x because target controller is not ready", dwAardvark);

    struct Tick
    {
        bool bPolls;   // Lobby asked for its status in this tick
        int nWarnings; // warnings so far
    };
    const struct
    {
        const char* pszWhat;
        bool bFilter;        // the table shows the selected thermostat's controller only
        uint32_t dwPolledRow; // the row marked as polled after a tick that polls Lobby
        std::vector<Tick> ticks;
    } cases[] = {
        // Ticks alternate: the row whose controller is down is skipped with
        // one warning, the next goes on to the other controller's thermostat.
        {"every thermostat shown", false, dwLobby, {{false, 1}, {true, 1}, {false, 2}, {true, 2}}},
        // Only the controller that is down has rows: each tick warns of it
        // and still polls the other controller's next thermostat.
        {"the controller that is down shown", true, 0, {{true, 1}, {true, 2}, {true, 3}, {true, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        g_bFilterStatsOnHighlight = c.bFilter;
        if (c.bFilter) {
            Frame()->GetLeftView()->SelectItemByID(dwAardvark);
            ASSERT_EQ(StatBar().GetShownController(), annex.dwID);
            ASSERT_EQ(StatBar().GetList()->GetItemCount(), 1);
        }
        ASSERT_TRUE(Drain(m_dwPlant));
        NewFrames();
        m_log.clear();
        for (const Tick& tick : c.ticks) {
            SCOPED_TRACE(&tick - c.ticks.data());
            ASSERT_TRUE(StatBar().FireTimer(CMonitorBar::TIMER_POLL));
            ASSERT_TRUE(Drain(m_dwPlant));
            EXPECT_EQ(m_log.count(strWarning), tick.nWarnings);
            EXPECT_EQ(m_log.filter(QStringLiteral("not polling")).size(), tick.nWarnings);
            EXPECT_EQ(Has(NewFrames(), ">1RAS1"), tick.bPolls);
            if (tick.bPolls) {
                EXPECT_EQ(StatBar().GetListCtrl().GetPolledID(), c.dwPolledRow);
            }
        }
    }
    g_bFilterStatsOnHighlight = false;

    // Nothing at all while a bulk task holds the lines.
    g_bBusy = true;
    m_log.clear();
    ASSERT_TRUE(StatBar().FireTimer(CMonitorBar::TIMER_POLL));
    ASSERT_TRUE(Drain(m_dwPlant));
    EXPECT_TRUE(NewFrames().empty());
    EXPECT_TRUE(m_log.filter(QStringLiteral("not polling")).isEmpty());
    g_bBusy = false;

    // Showing one controller's thermostats, the table polls a row of it and,
    // in the same tick, the next thermostat of each other controller that is
    // ready: here one at bus address 2 of the same line.
    g_bFilterStatsOnHighlight = true;
    SetSimStat(1, [](sim::KazThermostat&) {}, 2);
    SetSimStat(2, [](sim::KazThermostat&) {}, 2);
    const uint32_t dwWing = AddSlave(QStringLiteral("Wing"), m_dwPlant, 2);
    AddStat(QStringLiteral("Wing 1"), dwWing, 1);
    AddStat(QStringLiteral("Wing 2"), dwWing, 2);
    Frame()->GetLeftView()->SelectItemByID(dwLobby);
    ASSERT_EQ(StatBar().GetShownController(), m_dwPlant);
    ASSERT_EQ(StatBar().GetList()->GetItemCount(), 1);
    ASSERT_TRUE(Drain(m_dwPlant));
    NewFrames();
    for (const std::string strWing : {">2RLT1", ">2RLT2", ">2RLT1"}) {
        ASSERT_TRUE(StatBar().FireTimer(CMonitorBar::TIMER_POLL));
        ASSERT_TRUE(Drain(m_dwPlant));
        const std::vector<std::string> frames = NewFrames();
        EXPECT_TRUE(Has(frames, strWing));
        EXPECT_TRUE(Has(frames, ">1RAS1"));
        EXPECT_FALSE(Has(frames, strWing == ">2RLT1" ? ">2RAS2" : ">2RAS1"));
    }
}

TEST_F(StatTableTest, TwoSnoozedAlarmsComeBackEachAtItsOwnTimeAndAnAcknowledgedOneWaitsForTheBand)
{
    const uint32_t dwLobby = AddStat(QStringLiteral("Lobby"), m_dwPlant, 1);
    const uint32_t dwHall = AddStat(QStringLiteral("Hall"), m_dwPlant, 2);
    SetIndoorBand(dwLobby, 60, 70);
    SetIndoorBand(dwHall, 60, 70);
    SetSimStat(1, [](sim::KazThermostat& t) { t.indoor = 75; });
    SetSimStat(2, [](sim::KazThermostat& t) { t.indoor = 58; });

    Refresh(dwLobby);
    Refresh(dwHall);
    ASSERT_EQ(OpenAlarms().size(), 2u);
    EXPECT_EQ(AlarmOf(dwLobby)->GetDlgItemText(CAlarmDlg::IDC_LINE_READING),
              AlarmPopupReadingLine(QStringLiteral("Lobby"), true, 75));
    EXPECT_EQ(AlarmOf(dwHall)->GetDlgItemText(CAlarmDlg::IDC_LINE_CONTROLLER), AlarmPopupControllerLine(QStringLiteral("Plant")));
    const QString strLobbyHistory = CMonitorBarStat::GetAlarmFilePath(dwLobby, true);
    const QString strHallHistory = CMonitorBarStat::GetAlarmFilePath(dwHall, true);
    EXPECT_EQ(ReadAll(strLobbyHistory).toHex(), (Le32(T0) + Bytes({75})).toHex());
    EXPECT_EQ(ReadAll(strHallHistory).toHex(), (Le32(T0) + Bytes({58})).toHex());

    // A raised alarm is not raised twice.
    Refresh(dwLobby);
    EXPECT_EQ(OpenAlarms().size(), 2u);

    // Reminders in 5 and in 10 minutes.
    Dismiss(dwLobby, 1);
    Dismiss(dwHall, 2);
    EXPECT_EQ(Stat(dwLobby).status.tIndoorSnoozeUntil, T0 + 300);
    EXPECT_EQ(Stat(dwHall).status.tIndoorSnoozeUntil, T0 + 600);
    EXPECT_EQ(Stat(dwLobby).status.bIndoorAlarm, 0);
    EXPECT_TRUE(StatBar().IsTimerSet(CMonitorBarStat::TIMER_SNOOZE));
    test::PumpUntil([&] { return OpenAlarms().empty(); });
    ASSERT_TRUE(OpenAlarms().empty());

    // Before either is due the reminder timer asks nobody.
    NewFrames();
    plat::SetNowOverride(T0 + 299);
    ASSERT_TRUE(StatBar().FireTimer(CMonitorBarStat::TIMER_SNOOZE));
    ASSERT_TRUE(Drain(m_dwPlant));
    EXPECT_TRUE(NewFrames().empty());

    // The Lobby's reminder: polled, still outside, raised again; the Hall waits.
    plat::SetNowOverride(T0 + 300);
    ASSERT_TRUE(StatBar().FireTimer(CMonitorBarStat::TIMER_SNOOZE));
    ASSERT_TRUE(test::PumpUntil([&] { return AlarmOf(dwLobby) != nullptr; }));
    EXPECT_EQ(AlarmOf(dwHall), nullptr);
    ASSERT_TRUE(Drain(m_dwPlant));
    EXPECT_FALSE(Has(NewFrames(), ">1RAS2"));
    EXPECT_EQ(ReadAll(strLobbyHistory).size(), 2 * SAlarmHistoryRecord::kSize);

    // The Hall's, at its own time.
    plat::SetNowOverride(T0 + 600);
    ASSERT_TRUE(StatBar().FireTimer(CMonitorBarStat::TIMER_SNOOZE));
    ASSERT_TRUE(test::PumpUntil([&] { return AlarmOf(dwHall) != nullptr; }));
    EXPECT_EQ(ReadAll(strHallHistory).mid(5).toHex(), (Le32(T0 + 600) + Bytes({58})).toHex());

    // "never": acknowledged; no pop-up while the reading stays outside...
    Dismiss(dwLobby, 0);
    EXPECT_EQ(Stat(dwLobby).status.bIndoorAlarmAck, 1);
    EXPECT_EQ(Stat(dwLobby).status.tIndoorSnoozeUntil, 0);
    Refresh(dwLobby);
    EXPECT_EQ(AlarmOf(dwLobby), nullptr);
    // ... until it has been back inside the band once.
    SetSimStat(1, [](sim::KazThermostat& t) { t.indoor = 65; });
    Refresh(dwLobby);
    EXPECT_EQ(Stat(dwLobby).status.bIndoorAlarmAck, 0);
    EXPECT_EQ(AlarmOf(dwLobby), nullptr);
    SetSimStat(1, [](sim::KazThermostat& t) { t.indoor = 71; });
    Refresh(dwLobby);
    EXPECT_NE(AlarmOf(dwLobby), nullptr);

    // With every reminder answered the timer stops.
    Dismiss(dwLobby, 0);
    Dismiss(dwHall, 0);
    EXPECT_FALSE(StatBar().IsTimerSet(CMonitorBarStat::TIMER_SNOOZE));
}

TEST_F(StatTableTest, EachOverrideReplyAppendsALineToTheMonthsOverrideLog)
{
    Doc()->GetControllerKazData(m_dwPlant)->strName = QStringLiteral("Plant, North");
    SetSimStat(1, [](sim::KazThermostat& t) {
        t.mode = "COOL", t.stage = "COOL", t.minutesLeft = 45, t.overrideCool = 74, t.overrideHeat = 0;
    });
    // Its view has it polled at once.
    const uint32_t dwLobby = AddStat(QStringLiteral("Lobby"), m_dwPlant, 1);
    EXPECT_EQ(Cell(dwLobby, IDS_COL_STAT_OVERRIDE), u"Active - COOL");
    EXPECT_EQ(Cell(dwLobby, IDS_COL_STAT_OVERRIDE_LEFT), u"45");

    plat::SetNowOverride(T0 + 120);
    SetSimStat(1, [](sim::KazThermostat& t) { t.minutesLeft = 43; });
    Refresh(dwLobby);
    const QString strLog = CMonitorBarStat::GetOverrideFilePath(T0);
    EXPECT_EQ(strLog, GetDataFolder() + QStringLiteral("Plant.2024-06 override.csv"));
    EXPECT_EQ(ReadAll(strLog), QByteArray("1717243200,\"Plant, North\",Lobby,45,COOL,74,0\n"
                                          "1717243320,\"Plant, North\",Lobby,43,COOL,74,0\n"));
}

TEST_F(StatTableTest, CellsStayBlankUntilTheirValueIsKnownAndTheBalloonTellsTheState)
{
    Elements::SControllerKazData annex(Doc()->NewElementID());
    annex.strName = QStringLiteral("Annex");
    annex.wNetworkAddress = 1;
    ASSERT_TRUE(CElementFactory::AddControllerKaz(annex));
    const uint32_t dwLobby = AddStat(QStringLiteral("Lobby"), annex.dwID, 7);
    S& s = Stat(dwLobby).status;
    EXPECT_EQ(Cell(dwLobby, IDS_COL_STAT_ADDRESS), u"7");
    for (unsigned nKey = IDS_COL_STAT_ONLINE; nKey <= IDS_COL_STAT_LAST_QUERY; ++nKey)
        EXPECT_EQ(Cell(dwLobby, nKey), QString()) << nKey;
    EXPECT_EQ(StatBar().GetListCtrl().GetItemImage(dwLobby), CMonitorBarListCtrl::IMAGE_GREY);

    using Balloon = std::pair<QString, QString>;
    const auto balloon = [&] { return L::GetStatusBalloon(Stat(dwLobby)); };
    EXPECT_EQ(balloon(), Balloon("Unavailable", "No attempt has been made to communicate with this thermostat yet."));
    s.nValidMask = S::VALID_ONLINE | S::VALID_OUTDOOR | S::VALID_OVERRIDE;
    s.nOutdoorTemp = -3;
    s.strMode = QStringLiteral("HEAT");
    s.nOverrideMinutes = 12;
    EXPECT_EQ(balloon(), Balloon("Unresponsive", "The thermostat is not responding."));
    EXPECT_EQ(Cell(dwLobby, IDS_COL_STAT_OUTDOOR), u"-3");
    EXPECT_EQ(Cell(dwLobby, IDS_COL_STAT_OVERRIDE), u"Active - HEAT");
    EXPECT_EQ(Cell(dwLobby, IDS_COL_STAT_MODE), QString()) << "its own bit is not set";
    s.bOnline = 1;
    EXPECT_EQ(balloon(), Balloon("Established", "The thermostat is online and operational."));

    // A click on the row's image shows that balloon at the image.
    StatBar().show();
    const int nRow = StatBar().FindRow(dwLobby);
    StatBar().GetListCtrl().OnLButtonDown(StatBar().GetListCtrl().GetStatusImageCentre(nRow));
    ASSERT_FALSE(plat::script::BalloonTips().isEmpty());
    EXPECT_EQ(plat::script::BalloonTips().back().strTitle, u"Established");
}

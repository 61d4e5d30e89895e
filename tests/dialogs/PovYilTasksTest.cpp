// The bulk tasks (set clocks, set demand response, set vacation) through the
// whole program against simulated thermostats: a "Lobby" in "Head Office" and
// another "Lobby" in "Annex", each on its own simulated thermostat.
#include "ippages/settings/PovYilPageFixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QLocale>
#include <functional>

#include "comm/PovYilCommandIds.h"
#include "common/LineDrain.h"
#include "common/LoopbackStat.h"
#include "common/TestDates.h"
#include "dialogs/CChooseTargetDlg.h"
#include "dialogs/CTasksPovYilSetClocks.h"
#include "dialogs/CTasksPovYilSetStats.h"
#include "dialogs/CTasksPovYilSetVacation.h"
#include "model/PovYilValue.h"
#include "model/SPovYilConfigBasicData.h"
#include "platform/CmdUI.h"
#include "platform/ModalDialog.h"
#include "res/CommandIds.h"
#include "platform/Time.h"

namespace {

using Clocks = CTasksPovYilSetClocks;
using Stats = CTasksPovYilSetStats;
using Vacation = CTasksPovYilSetVacation;

// Builds on the page fixture's thermostat (m_dwStat, answered by server) and adds an "Annex"
// location with a second "Lobby" answered by annex; both thermostats share a name, so summaries
// can only tell them apart by location.
class PovYilTasksTest : public ptest::PovYilPageFixture
{
protected:
    void SetUp() override
    {
        PovYilPageFixture::SetUp();
        // The annex server has to be running before the thermostat is created with its port.
        ASSERT_TRUE(annex.Start());
        // The office is the location that holds the fixture's thermostat.
        m_dwOffice = Doc()->GetParentID(m_dwStat);
        // The location gets a fresh element ID from the document; its ID is read before std::move,
        // because pLocation is empty after the move.
        auto pLocation = std::make_unique<Elements::SLocationData>(Doc()->NewElementID());
        pLocation->strName = QStringLiteral("Annex");
        m_dwAnnex = pLocation->dwID;
        ASSERT_TRUE(CElementFactory::AddLocation(std::move(pLocation)));
        m_dwAnnexStat = CElementFactory::CreatePovYil(test::LoopbackStat(QStringLiteral("Lobby"), annex.Port()), m_dwAnnex);
        ASSERT_NE(m_dwAnnexStat, 0u);
        Frame()->SetWorkOffline(false);
        // Waits in two stages, first until both thermostats have reported status, then until
        // neither has pending writes; the journals are then cleared so each test sees only the
        // lines it causes itself.
        ASSERT_TRUE(test::PumpUntil(
            [&] { return !Stat().lstStatus.empty() && !Doc()->GetPovYilData(m_dwAnnexStat)->lstStatus.empty(); }));
        ASSERT_TRUE(test::PumpUntil([&] { return Idle() && AnnexIdle(); }));
        ClearLines();
        annex.ClearJournal();
    }
    void TearDown() override
    {
        // The clock override and the locale are undone first, and controllers are freed before the
        // annex server stops and the base fixture tears down.
        plat::ClearNowOverride();
        QLocale::setDefault(m_savedLocale);
        // The frame can be null if SetUp stopped before the program started.
        if (Frame())
            Frame()->GetProxy().FreeAllControllers();
        annex.Stop();
        PovYilPageFixture::TearDown();
    }

    bool AnnexIdle()
    {
        // Starts with the thermostat itself, adds its children, and reports not idle as soon as
        // any of them still has pending writes.
        std::vector<uint32_t> ids{m_dwAnnexStat};
        Doc()->GetChildren(m_dwAnnexStat, 0xFFFFFFFF, ids);
        for (uint32_t dwID : ids)
            if (!Doc()->GetElement(dwID)->setPending.empty())
                return false;
        return true;
    }
    Elements::SPovYilConfigBasicData* Basic(uint32_t dwStat)
    {
        // The thermostat's basic configuration page; tests write its nScale to set the temperature
        // scale a task sees.
        return Doc()->GetPovYilConfigBasicData(Doc()->GetChild(dwStat, ET_POVYIL_CONFIG_BASIC));
    }
    static QStringList Journal(sim::PovYilServer& s)
    {
        QStringList lines;
        for (const std::string& line : s.Lines())
            lines << QString::fromStdString(line);
        return lines;
    }
    // What a thermostat logged of all sent to it so far, its journal cleared
    // then: a read sent to it now comes back after all of that. The read's
    // own line is left out.
    static QStringList SentSoFar(uint32_t dwStat, sim::PovYilServer& s)
    {
        // Replies come back in the order requests were sent, so once this read is answered every
        // line sent before it has reached the server's journal.
        EXPECT_TRUE(test::DrainLine(dwStat, CMD_RMTN, std::make_unique<SPovYilText>()));
        QStringList lines = Journal(s);
        s.ClearJournal();
        // If the journal is empty or does not end with the read, the ordering assumption did not
        // hold; the failure is recorded and the lines are returned unchanged.
        if (lines.isEmpty() || !lines.last().startsWith(u"RMTN")) {
            ADD_FAILURE() << "the read sent last is not the last line the thermostat logged";
            return lines;
        }
        lines.removeLast();
        return lines;
    }
    // Runs the task dialog on the locations; the action works inside it.
    // bOpens false: the opening checks are expected to end it unshown.
    template <class Dlg> int Run(std::vector<uint32_t> locations, std::function<void(Dlg&)> action, bool bOpens = true)
    {
        // When bOpens is false nothing is queued: the dialog is expected to end during its opening
        // checks, before it reaches the modal seam.
        if (bOpens)
            plat::script::PushModalAction([&](QDialog& d) {
                action(static_cast<Dlg&>(d));
                return plat::IDCANCEL;
            });
        // The locations are set before DoModal, so the dialog's opening checks and its count line
        // see them.
        Dlg dlg(*Frame()->GetPovYilBar(), Frame());
        dlg.m_locations = std::move(locations);
        return dlg.DoModal();
    }
    // Office first, annex second.
    std::vector<uint32_t> Both() const { return {m_dwOffice, m_dwAnnex}; }
    // Clicks a button of the dialog and waits for the summary; returns the
    // messages shown by then. With bSummary false it waits for the replies
    // and expects no message.
    QStringList Press(QDialog& d, int nID, bool bSummary = true)
    {
        // The count is taken before the click, so only message boxes caused by this press are
        // returned.
        const qsizetype nBefore = plat::script::MessageBoxes().size();
        if (bSummary)
            plat::script::PushMessageBoxAnswer(plat::IDOK);
        EXPECT_TRUE(test::Click(&d, nID)) << nID;
        if (bSummary)
            EXPECT_TRUE(test::PumpUntil([&] { return plat::script::MessageBoxes().size() > nBefore; }));
        else
            EXPECT_TRUE(test::PumpUntil([&] { return Idle() && AnnexIdle(); }));
        // A short extra pump, so that a late second message box would also show up in the returned
        // list.
        test::PumpFor(20);
        return test::MessageTexts().mid(nBefore);
    }
    void ClearJournals()
    {
        ClearLines();
        annex.ClearJournal();
    }

    mutable sim::PovYilServer annex;
    uint32_t m_dwOffice = 0, m_dwAnnex = 0, m_dwAnnexStat = 0;
    // Created along with the fixture, so it holds the default locale from before the test;
    // TearDown restores it.
    QLocale m_savedLocale;
};

TEST_F(PovYilTasksTest, ClockSettingsGoToEveryThermostatAndOnlyTheirOwnRepliesCount)
{
    // Kept so the test can check, after the dialog has closed, that its handle is no longer
    // subscribed.
    plat::HWND hDlg = 0;
    Run<Clocks>(Both(), [&](Clocks& d) {
        hDlg = d.GetSafeHwnd();
        // While the dialog is open, the thermostat bar has it subscribed.
        EXPECT_TRUE(Frame()->GetPovYilBar()->IsSubscribed(hDlg));
        EXPECT_EQ(d.GetDlgItemText(Clocks::IDC_LINE), u"Setting 2 thermostats in 2 locations");
        EXPECT_EQ(d.GetDlgItemText(Clocks::IDC_ZONE), u"(GMT -6:00) Central Time (US & Canada), Mexico City");
        EXPECT_TRUE(d.IsDlgButtonChecked(Clocks::IDC_DST));
        EXPECT_TRUE(d.IsDlgButtonChecked(Clocks::IDC_MODE_NTP));

        // A reply to someone else's request is not the dialog's business.
        Agent().Read<CMD_RAS>(m_dwStat);
        ASSERT_TRUE(test::PumpUntil([&] { return Idle(); }));
        EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());
        ClearJournals();

        test::Choose(&d, Clocks::IDC_ZONE, 22);
        // One summary for both thermostats, and each server logged the same zone line.
        EXPECT_EQ(Press(d, Clocks::IDC_ZONE_APPLY), QStringList{u"Setting 2 thermostats in 2 locations: COMPLETED"_qs});
        EXPECT_EQ(Lines(), QStringList{u"WMTZ1DGMT+5:45"_qs});
        EXPECT_EQ(Journal(annex), QStringList{u"WMTZ1DGMT+5:45"_qs});

        // One failing thermostat is named with its location; the other one's success says nothing.
        ClearJournals();
        // The annex server answers WMDT with an error from now on.
        annex.With([](sim::PovYilThermostat& t) {
            t.Inject("WMDT", sim::PovYilFault::MakeWord("ERROR"), -1);
            return 0;
        });
        // Unchecks daylight saving, so the line sent ends in OFF.
        test::Click(&d, Clocks::IDC_DST);
        EXPECT_EQ(Press(d, Clocks::IDC_DST_APPLY),
                  QStringList{u"Setting 2 thermostats in 2 locations: FAILED to set 1 thermostats:\nAnnex : Lobby\n"_qs});
        // Lines() is the office server's journal: the office still received its write although the
        // annex failed.
        EXPECT_EQ(Lines(), QStringList{u"WMDT1DOFF"_qs});

        // Both fail: named in text order, not in the order of the thermostats.
        server.With([](sim::PovYilThermostat& t) {
            t.Inject("WMDT", sim::PovYilFault::MakeWord("ERROR"), -1);
            return 0;
        });
        // Both now fail; "Annex" comes before "Head Office" although the office thermostat is the
        // first one targeted.
        EXPECT_EQ(Press(d, Clocks::IDC_DST_APPLY),
                  QStringList{u"Setting 2 thermostats in 2 locations: FAILED to set 2 thermostats:\nAnnex : Lobby\n"
                              u"Head Office : Lobby\n"_qs});
        // The office's faults are cleared, so in the next step only the disconnect causes a
        // failure.
        server.With([](sim::PovYilThermostat& t) {
            t.ClearFaults();
            return 0;
        });

        // A thermostat that is not connected got nothing: a failure, and the
        // summary comes as soon as the others answered.
        ClearJournals();
        // Disconnects the annex and waits until its connection is no longer established.
        Frame()->GetProxy().DisconnectController(m_dwAnnexStat);
        ASSERT_TRUE(test::PumpUntil([&] { return !Doc()->GetPovYilData(m_dwAnnexStat)->IsEstablished(); }));
        // The disconnected thermostat is reported with "(not connected)", and the summary arrives
        // once the office has answered.
        EXPECT_EQ(Press(d, Clocks::IDC_NTP_APPLY),
                  QStringList{
                      u"Setting 2 thermostats in 2 locations: FAILED to set 1 thermostats:\nAnnex : Lobby (not connected)\n"_qs});
        EXPECT_EQ(Lines(), QStringList{u"WMTS1Dpool.ntp.org,ON"_qs});
    });
    // Closed, it hears no more replies.
    EXPECT_FALSE(Frame()->GetPovYilBar()->IsSubscribed(hDlg));
}

TEST_F(PovYilTasksTest, ManualClockIsCheckedOnceBeforeAnythingIsSent)
{
    // United States locale for the 12-hour form, and a fixed current time of 00:30:15 on 10 March
    // 2026.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    plat::SetNowOverride(test::Secs(2026, 3, 10, 0, 30, 15));
    Run<Clocks>({m_dwOffice}, [&](Clocks& d) {
        EXPECT_EQ(d.GetDlgItemText(Clocks::IDC_LINE), u"Setting 1 thermostat in 1 location");
        // 12-hour form: half past midnight shows as 12 AM.
        EXPECT_EQ((QStringList{d.GetDlgItemText(Clocks::IDC_MONTH), d.GetDlgItemText(Clocks::IDC_DAY),
                               d.GetDlgItemText(Clocks::IDC_YEAR), d.GetDlgItemText(Clocks::IDC_HOUR),
                               d.GetDlgItemText(Clocks::IDC_MINUTE), d.GetDlgItemText(Clocks::IDC_SECOND)}),
                  (QStringList{u"Mar"_qs, u"10"_qs, u"2026"_qs, u"12"_qs, u"30"_qs, u"15"_qs}));
        // 00:30 counts as AM.
        EXPECT_TRUE(d.IsDlgButtonChecked(Clocks::IDC_AM));
        // The manual fields wait for their mode.
        EXPECT_FALSE(d.GetDlgItem(Clocks::IDC_DAY)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(Clocks::IDC_MANUAL_APPLY)->isEnabled());
        // Manual mode enables the date fields and disables the server choice.
        test::Click(&d, Clocks::IDC_MODE_MANUAL);
        EXPECT_TRUE(d.GetDlgItem(Clocks::IDC_DAY)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(Clocks::IDC_SERVER)->isEnabled());

        // One summary covers both writes that a manual apply sends.
        EXPECT_EQ(Press(d, Clocks::IDC_MANUAL_APPLY), QStringList{u"Setting 1 thermostat in 1 location: COMPLETED"_qs});
        // The manual apply first sends the current server with OFF and then the clock as
        // yy-mm-dd,hh:mm:ss in 24-hour form, so 12 AM goes out as 00.
        EXPECT_EQ(Lines(), (QStringList{u"WMTS1Dpool.ntp.org,OFF"_qs, u"WMCL1D26-03-10,00:30:15"_qs}));

        // 12 PM stays 12.
        ClearJournals();
        test::Click(&d, Clocks::IDC_PM);
        Press(d, Clocks::IDC_MANUAL_APPLY);
        // With PM chosen, hour 12 is sent as 12 and not as 24; value(1) is the clock line, after
        // the server line.
        EXPECT_EQ(Lines().value(1), u"WMCL1D26-03-10,12:30:15");

        // 31 February: one message, nothing sent.
        ClearJournals();
        // Month index 1 with day 31: the check fails before anything is sent, and one message box
        // is shown.
        test::Choose(&d, Clocks::IDC_MONTH, 1);
        test::Type(&d, Clocks::IDC_DAY, u"31"_qs);
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        test::Click(&d, Clocks::IDC_MANUAL_APPLY);
        // The pump gives anything that was sent time to reach the server, so the empty journal
        // means nothing was sent.
        test::PumpFor(50);
        EXPECT_EQ(test::MessageTexts().last(), u"Time is invalid");
        EXPECT_TRUE(Lines().isEmpty());

        // A typed server that is no host name: one message, nothing sent.
        test::Click(&d, Clocks::IDC_MODE_NTP);
        // This server choice enables the field for typing a server.
        test::Choose(&d, Clocks::IDC_SERVER, 7);
        EXPECT_TRUE(d.GetDlgItem(Clocks::IDC_OTHER_SERVER)->isEnabled());
        // The comma makes the name fail the host-name check, so nothing is sent.
        test::Type(&d, Clocks::IDC_OTHER_SERVER, u"ntp.example,ON"_qs);
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        test::Click(&d, Clocks::IDC_NTP_APPLY);
        test::PumpFor(50);
        EXPECT_EQ(test::MessageTexts().last(), u"The time server must be a host name or an IPv4 address.");
        EXPECT_TRUE(Lines().isEmpty());
        test::Type(&d, Clocks::IDC_OTHER_SERVER, u"10.1.2.3"_qs);
        Press(d, Clocks::IDC_NTP_APPLY);
        // A dotted IPv4 address is accepted and sent with ON.
        EXPECT_EQ(Lines(), QStringList{u"WMTS1D10.1.2.3,ON"_qs});
    });
}

TEST_F(PovYilTasksTest, SetpointTasksNeedOneKnownScale)
{
    struct SCase
    {
        const char* pszName;
        int nOffice, nAnnex;
        std::vector<const char16_t*> messages;
        const char16_t* pszLine; // nullptr: the dialog does not open
    };
    // Cases: both Fahrenheit opens the dialog; mixed scales refuse to open; an unknown scale (0)
    // leaves that thermostat out and names it; no known scale at all refuses.
    const SCase cases[] = {
        {"both Fahrenheit", 2, 2, {}, u"Setting 2 thermostats in 2 locations"},
        {"mixed",
         2,
         1,
         {u"Unable to set thermostats because selection includes mixed temperature scales (Celsius & Fahrenheit)"},
         nullptr},
        {"one unknown",
         0,
         1,
         {u"The temperature scale of these thermostats is not known yet; they are left out:\nHead Office : Lobby"},
         u"Setting 1 thermostat in 2 locations"},
        {"none known", 0, 0, {u"Unable to determine temperature scale"}, nullptr},
    };
    for (const SCase& c : cases) {
        // Each case is run for both tasks that need a scale.
        for (bool bVacation : {false, true}) {
            SCOPED_TRACE(std::string(c.pszName) + (bVacation ? " vacation" : " demand response"));
            const qsizetype nBoxes = plat::script::MessageBoxes().size();
            // The scales are written into the basic pages before each dialog opens.
            Basic(m_dwStat)->nScale = c.nOffice;
            Basic(m_dwAnnexStat)->nScale = c.nAnnex;
            // One OK answer is queued for each message box the case expects.
            for (size_t i = 0; i < c.messages.size(); ++i)
                plat::script::PushMessageBoxAnswer(plat::IDOK);
            QString strLine = u"(not opened)"_qs;
            const qsizetype nDialogs = plat::script::ModalDialogs().size();
            if (bVacation)
                Run<Vacation>(
                    Both(), [&](Vacation& d) { strLine = d.GetDlgItemText(Vacation::IDC_LINE); }, c.pszLine != nullptr);
            else
                Run<Stats>(
                    Both(), [&](Stats& d) { strLine = d.GetDlgItemText(Stats::IDC_LINE); }, c.pszLine != nullptr);
            QStringList expected;
            for (const char16_t* psz : c.messages)
                expected << QString::fromUtf16(psz);
            EXPECT_EQ(test::MessageTexts().mid(nBoxes), expected);
            // A modal dialog is recorded only when the task actually opened.
            EXPECT_EQ(plat::script::ModalDialogs().size() - nDialogs, c.pszLine ? 1 : 0);
            if (c.pszLine) {
                EXPECT_EQ(strLine, QString::fromUtf16(c.pszLine));
            }
        }
    }
    // No thermostat at all.
    auto pEmpty = std::make_unique<Elements::SLocationData>(Doc()->NewElementID());
    const uint32_t dwEmpty = pEmpty->dwID;
    ASSERT_TRUE(CElementFactory::AddLocation(std::move(pEmpty)));
    const qsizetype nBoxes = plat::script::MessageBoxes().size();
    const qsizetype nDialogs = plat::script::ModalDialogs().size();
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    Run<Clocks>({dwEmpty}, [](Clocks&) {}, false);
    EXPECT_EQ(test::MessageTexts().mid(nBoxes), QStringList{u"No thermostats are defined in selected locations"_qs});
    EXPECT_EQ(plat::script::ModalDialogs().size(), nDialogs);
}

TEST_F(PovYilTasksTest, DemandResponseKeepsTheDeadbandAndSendsTheGlobalOverrideTime)
{
    Basic(m_dwStat)->nScale = 2;
    Basic(m_dwAnnexStat)->nScale = 2;
    Run<Stats>(Both(), [&](Stats& d) {
        // Fahrenheit defaults: 72 for cool and 68 for heat, with a deadband of 2.
        EXPECT_EQ(d.GetDlgItemText(Stats::IDC_COOL), u"72");
        EXPECT_EQ(d.GetDlgItemText(Stats::IDC_HEAT), u"68");
        EXPECT_EQ(d.GetDlgItemText(Stats::IDC_HOURS), u"1");
        EXPECT_EQ(d.GetDlgItemText(Stats::IDC_MINUTES), u"00");
        // Fahrenheit keeps two degrees between the setpoints.
        test::Type(&d, Stats::IDC_HEAT, u"69"_qs);
        EXPECT_EQ(d.GetDlgItemText(Stats::IDC_COOL), u"72");
        test::Type(&d, Stats::IDC_COOL, u"70"_qs);
        EXPECT_EQ(d.GetDlgItemText(Stats::IDC_HEAT), u"68");

        // Each thermostat's own override time: one request each.
        test::Choose(&d, Stats::IDC_MODE, 1);
        EXPECT_EQ(Press(d, Stats::IDC_APPLY), QStringList{u"Setting 2 thermostats in 2 locations: COMPLETED"_qs});
        // The mode chosen above sends four writes to each thermostat; Lines() shows the office's.
        EXPECT_EQ(Lines(), (QStringList{u"WMS1DC"_qs, u"WFM1DA"_qs, u"WOC1D70"_qs, u"WOH1D68"_qs}));
        // Apply stays enabled after the summary, so it can be pressed again.
        EXPECT_TRUE(d.GetDlgItem(Stats::IDC_APPLY)->isEnabled());

        // One global time: the up-downs wake up; no override is shorter than ten minutes.
        EXPECT_FALSE(d.GetDlgItem(Stats::IDC_HOURS_SPIN)->isEnabled());
        // Choosing one global time enables the spins; stepping the hours from 1 to 0 raises the
        // minutes from 00 to 10, as with OverrideMinutes(0, 0).
        test::Click(&d, Stats::IDC_GLOBAL);
        ASSERT_TRUE(test::Step(&d, Stats::IDC_HOURS_SPIN, -1));
        EXPECT_EQ(d.GetDlgItemText(Stats::IDC_HOURS), u"0");
        EXPECT_EQ(d.GetDlgItemText(Stats::IDC_MINUTES), u"10");
        // One step up moves the minutes from 10 to 20.
        test::Step(&d, Stats::IDC_MINUTES_SPIN, +1);
        EXPECT_EQ(d.GetDlgItemText(Stats::IDC_MINUTES), u"20");

        // Two requests each; a thermostat that fails both is listed once.
        ClearJournals();
        // The annex fails both writes, yet it is listed only once in the summary.
        annex.With([](sim::PovYilThermostat& t) {
            t.Inject("WOS", sim::PovYilFault::MakeWord("ERROR"), -1);
            t.Inject("WOR", sim::PovYilFault::MakeWord("ERROR"), -1);
            return 0;
        });
        EXPECT_EQ(Press(d, Stats::IDC_APPLY),
                  QStringList{u"Setting 2 thermostats in 2 locations: FAILED to set 1 thermostats:\nAnnex : Lobby\n"_qs});
        // Global mode sends two lines: the setpoints together, and the override time 00:20.
        EXPECT_EQ(Lines(), (QStringList{u"WOS1DC,A,70,68"_qs, u"WOR1D00:20"_qs}));
        EXPECT_TRUE(d.GetDlgItem(Stats::IDC_APPLY)->isEnabled());
    });
}

TEST_F(PovYilTasksTest, VacationProposesTwoDaysAcrossTheYearAndTracksItsThreeWrites)
{
    Basic(m_dwStat)->nScale = 1;
    Basic(m_dwAnnexStat)->nScale = 1;
    // Now is 30 Dec 2026 at 14:40, so the proposed end, two days later, falls on 1 Jan 2027 at the
    // same time.
    plat::SetNowOverride(test::Secs(2026, 12, 30, 14, 40));
    Run<Vacation>(Both(), [&](Vacation& d) {
        EXPECT_EQ((QStringList{d.GetDlgItemText(Vacation::IDC_START_MONTH), d.GetDlgItemText(Vacation::IDC_START_DAY),
                               d.GetDlgItemText(Vacation::IDC_START_YEAR), d.GetDlgItemText(Vacation::IDC_END_MONTH),
                               d.GetDlgItemText(Vacation::IDC_END_DAY), d.GetDlgItemText(Vacation::IDC_END_YEAR),
                               d.GetDlgItemText(Vacation::IDC_END_HOUR), d.GetDlgItemText(Vacation::IDC_END_MINUTE)}),
                  (QStringList{u"Dec"_qs, u"30"_qs, u"2026"_qs, u"Jan"_qs, u"1"_qs, u"2027"_qs, u"14"_qs, u"40"_qs}));
        // The end time is shown in the 24-hour form.
        EXPECT_TRUE(d.IsDlgButtonChecked(Vacation::IDC_END_24));
        EXPECT_EQ(d.GetDlgItemText(Vacation::IDC_COOL), u"22");
        EXPECT_EQ(d.GetDlgItemText(Vacation::IDC_HEAT), u"20");
        // Starting now is the default, so the start fields are disabled.
        EXPECT_TRUE(d.IsDlgButtonChecked(Vacation::IDC_START_NOW));
        EXPECT_FALSE(d.GetDlgItem(Vacation::IDC_START_DAY)->isEnabled());

        // Start now: the start goes empty; three tracked writes, then the summary.
        EXPECT_EQ(Press(d, Vacation::IDC_ENABLE_ALL), QStringList{u"Setting 2 thermostats in 2 locations: COMPLETED"_qs});
        // Four lines: disable, end with an empty start, enable, then the setpoints (Celsius
        // defaults 22 and 20).
        const QStringList enable = {u"WMVS1DDISABLED"_qs, u"WMVE1D,,2027-01-01,14:40"_qs, u"WMVS1DENABLED"_qs,
                                    u"WMVP1DA,A,22,20"_qs};
        EXPECT_EQ(Lines(), enable);
        EXPECT_EQ(Journal(annex), enable);

        // Disabling is not followed.
        ClearJournals();
        // Disabling sends one line and shows no summary, so Press waits for idle instead of for a
        // message box.
        EXPECT_EQ(Press(d, Vacation::IDC_DISABLE_ALL, false), QStringList());
        EXPECT_EQ(Lines(), QStringList{u"WMVS1DDISABLED"_qs});

        // 31 April: one message for all, nothing sent.
        ClearJournals();
        // Month index 3 with day 31 fails the check: one message box for both thermostats.
        test::Choose(&d, Vacation::IDC_END_MONTH, 3);
        test::Type(&d, Vacation::IDC_END_DAY, u"31"_qs);
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        const qsizetype nBefore = plat::script::MessageBoxes().size();
        test::Click(&d, Vacation::IDC_ENABLE_ALL);
        test::PumpFor(50);
        EXPECT_EQ(test::MessageTexts().mid(nBefore), QStringList{u"End time is invalid"_qs});
        // Confirms that neither server received anything after the refused apply.
        EXPECT_EQ(SentSoFar(m_dwStat, server), QStringList());
        EXPECT_EQ(SentSoFar(m_dwAnnexStat, annex), QStringList());

        // Later: the start as typed, 12-hour form converted.
        test::Choose(&d, Vacation::IDC_END_MONTH, 0);
        test::Type(&d, Vacation::IDC_END_DAY, u"5"_qs);
        // Starting later enables the start fields; hour 12 PM is sent as 12, and the minutes come
        // from the current time.
        test::Click(&d, Vacation::IDC_START_LATER);
        EXPECT_TRUE(d.GetDlgItem(Vacation::IDC_START_DAY)->isEnabled());
        test::Click(&d, Vacation::IDC_START_PM);
        test::Type(&d, Vacation::IDC_START_HOUR, u"12"_qs);
        test::Type(&d, Vacation::IDC_START_DAY, u"31"_qs);
        Press(d, Vacation::IDC_ENABLE_ALL);
        // Start 2026-12-31 12:40 and end 2027-01-05 14:40; value(1) is the line carrying the
        // dates.
        EXPECT_EQ(Lines().value(1), u"WMVE1D2026-12-31,12:40,2027-01-05,14:40");
    });
}

TEST_F(PovYilTasksTest, ThermostatsWithoutTheAddressedPageAreNotCounted)
{
    Basic(m_dwStat)->nScale = 1;
    Basic(m_dwAnnexStat)->nScale = 1;
    // Without its vacation page, the annex thermostat is not counted: 1 thermostat in 2 locations.
    CElementFactory::RemoveElement(Doc()->GetChild(m_dwAnnexStat, ET_POVYIL_VACATION));
    ASSERT_EQ(Doc()->GetChild(m_dwAnnexStat, ET_POVYIL_VACATION), 0u);
    Run<Vacation>(Both(), [&](Vacation& d) {
        EXPECT_EQ(d.GetDlgItemText(Vacation::IDC_LINE), u"Setting 1 thermostat in 2 locations");
        EXPECT_EQ(Press(d, Vacation::IDC_ENABLE_ALL), QStringList{u"Setting 1 thermostat in 2 locations: COMPLETED"_qs});
        // Nothing reached the annex server.
        EXPECT_EQ(SentSoFar(m_dwAnnexStat, annex), QStringList());
    });
}

TEST_F(PovYilTasksTest, TasksMenuChoosesTheLocationsThenOpensTheTask)
{
    Basic(m_dwStat)->nScale = 2;
    Basic(m_dwAnnexStat)->nScale = 2;
    // Asks the frame's update handler whether the command is enabled, the same way the menu would.
    auto enabled = [&](unsigned nID) {
        plat::CCmdUI ui(nID);
        Frame()->UpdateCmdUI(ui);
        return ui.m_bEnabled;
    };
    for (unsigned nID : {ID_TASKS_SET_POVYIL_CLOCKS, ID_TASKS_SET_DEMAND_RESPONSE, ID_TASKS_SET_POVYIL_VACATION})
        EXPECT_TRUE(enabled(nID)) << nID;

    // Two locations: the picker, which wants at least one, then the task with the chosen one.
    QString strLine;
    // The first queued action answers the location picker; the second one answers the task dialog
    // opened afterwards.
    plat::script::PushModalAction([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), u"Choose Target");
        EXPECT_EQ(plat::GetDlgItemText(&d, CChooseTargetDlg::IDC_PROMPT), u"Please choose which locations you want to update");
        auto* pList = static_cast<QListWidget*>(plat::GetDlgItem(&d, CChooseTargetDlg::IDC_LIST));
        EXPECT_EQ(pList->count(), 2);
        EXPECT_TRUE(pList->selectedItems().isEmpty());
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        // OK with nothing selected shows a message box and keeps the picker open.
        test::Click(&d, plat::IDOK);
        EXPECT_EQ(test::MessageTexts(), QStringList{u"You must select at least one item"_qs});
        EXPECT_EQ(plat::script::MessageBoxes().value(0).strCaption, u"No selection");
        pList->item(0)->setSelected(true); // "Annex", sorted first
        test::Click(&d, plat::IDOK);
        return d.result();
    });
    plat::script::PushModalAction([&](QDialog& d) {
        strLine = plat::GetDlgItemText(&d, CTasksPovYilFrame::IDC_LINE);
        return plat::IDCANCEL;
    });
    // OnCmdMsg returns true when the frame handled the command.
    EXPECT_TRUE(Frame()->OnCmdMsg(ID_TASKS_SET_POVYIL_VACATION));
    ASSERT_EQ(plat::script::ModalDialogs().size(), 2);
    // The second recorded dialog's object name is the vacation dialog's IDD as text.
    EXPECT_EQ(plat::script::ModalDialogs()[1].strObjectName, QString::number(Vacation::IDD));
    // Only the annex was chosen, so the task counts one thermostat in one location.
    EXPECT_EQ(strLine, u"Setting 1 thermostat in 1 location");

    // Cancel in the picker: no task.
    plat::script::PushModalResult(plat::IDCANCEL);
    EXPECT_TRUE(Frame()->OnCmdMsg(ID_TASKS_SET_DEMAND_RESPONSE));
    // The cancelled picker is the only new dialog: 2 + 1 = 3.
    EXPECT_EQ(plat::script::ModalDialogs().size(), 3);

    // One location is taken without asking.
    CElementFactory::RemoveLocation(m_dwAnnex);
    ASSERT_FALSE(Doc()->ElementExists(m_dwAnnexStat));
    plat::script::PushModalResult(plat::IDCANCEL);
    // With one location left there is no picker, so the queued cancel answers the clocks dialog
    // directly, the fourth one recorded.
    EXPECT_TRUE(Frame()->OnCmdMsg(ID_TASKS_SET_POVYIL_CLOCKS));
    ASSERT_EQ(plat::script::ModalDialogs().size(), 4);
    EXPECT_EQ(plat::script::ModalDialogs()[3].strObjectName, QString::number(Clocks::IDD));

    // Offline, or without a thermostat, the tasks are greyed.
    Frame()->SetWorkOffline(true);
    for (unsigned nID : {ID_TASKS_SET_POVYIL_CLOCKS, ID_TASKS_SET_DEMAND_RESPONSE, ID_TASKS_SET_POVYIL_VACATION})
        EXPECT_FALSE(enabled(nID)) << nID;
}

} // namespace

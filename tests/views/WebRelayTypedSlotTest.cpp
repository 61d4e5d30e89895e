// A slot typed on a web relay's schedule, through the whole program against
// the simulated relay: what keeps it on the screen (refreshes of every kind,
// reads), what ends it (a send, Undo, the schedule shown afresh or another
// one), and which slots a send or a copy takes to the relay.
#include "shell/ShellTestSupport.h"

#include <QTimeEdit>
#include <ostream>
#include <set>
#include <vector>

#include "comm/CProxy.h"
#include "comm/PovYilCommandIds.h"
#include "common/LoopbackStat.h"
#include "common/UiActions.h"
#include "dialogs/CRenameDlg.h"
#include "ipstat/PovYilReplyFiling.h"
#include "model/ElementTypes.h"
#include "model/PovYilValue.h"
#include "model/SScheduleWebRelayData.h"
#include "model/WebRelayEventIndex.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/UserEdits.h"
#include "sim/WebRelaySim.h"
#include "uicore/ScheduleDays.h"
#include "views/CRightViewScheduleRelay.h"
#include "views/WebRelayTestProject.h"

namespace {

using Web = CRightViewScheduleTabWebRelay;

// Monday's first slot of relay 1: what the relay holds, what the user types,
// and the default of a slot never read.
const QTime kRelays(7, 30), kTyped(5, 15), kDefault(6, 0);

// What the test does after the slot is typed; Do carries out each one.
enum class Act {
    RefreshAll,
    GoOffline,
    GoOfflineThenOnline,
    RenameRelayInTree,
    ThermostatNameReply,
    ChooseTabAgain,
    Send,
    SendRefusedByRelay,
    Undo,
    ChooseScheduleAgain,
    ChooseOtherRelaysSchedule,
    CopyToTuesday,
    CloseProjectCancelled,
    OpenProjectCancelled,
};
// Which of the three times (kTyped, kRelays, kDefault) relay 1's first Monday slot must show once
// the action is done.
enum class Shows { Typed, Relays, Default };

// One parameter row of the suite; pszName also names the generated test and is what PrintTo
// prints.
struct SRow
{
    const char* pszName;
    bool bDayRead;              // the relay answered the reads of Monday
    bool bTyped;                // 05:15 typed into the slot
    Act act;
    Shows shows;                // what the slot shows afterwards
    bool bDirty;
    const char* pszTold;        // the last message begins so; null: no message
    std::vector<int> setups;    // events the relay set up
    std::set<int32_t> unsent;   // events the record holds as not in the relay
};

// Lets gtest print a failing row by its name rather than dumping its bytes.
void PrintTo(const SRow& row, std::ostream* os)
{
    *os << row.pszName;
}

// Prefixes only: the last message box's text is checked with startsWith, so any detail after these
// words is free to vary.
const char kChanged[] = "You have made changes to \"Schedule\"";
const char kSave[] = "Changes to the project and/or tree positions have been made.";

// Rows that keep the typing expect no message and a dirty view; for example "Sent" expects the
// relay to set up events 0 to 5 with none left unsent, while "SendRefused" expects none set up and
// the same six held as unsent.
const SRow kRows[] = {
    {"RefreshAll", true, true, Act::RefreshAll, Shows::Typed, true, nullptr, {}, {}},
    {"GoingOffline", true, true, Act::GoOffline, Shows::Typed, true, nullptr, {}, {}},
    {"GoingOfflineThenOnline", true, true, Act::GoOfflineThenOnline, Shows::Typed, true, nullptr, {}, {}},
    {"RenameInTree", true, true, Act::RenameRelayInTree, Shows::Typed, true, nullptr, {}, {}},
    {"ThermostatNameReply", true, true, Act::ThermostatNameReply, Shows::Typed, true, nullptr, {}, {}},
    {"ReadOfTheDay", true, true, Act::ChooseTabAgain, Shows::Typed, true, nullptr, {}, {}},
    {"Sent", true, true, Act::Send, Shows::Typed, false, "Schedules sent successfully.", {0, 1, 2, 3, 4, 5}, {}},
    {"SendRefused", true, true, Act::SendRefusedByRelay, Shows::Typed, false, "Not every schedule was sent.", {},
     {0, 1, 2, 3, 4, 5}},
    {"Undo", true, true, Act::Undo, Shows::Relays, false, nullptr, {}, {}},
    {"ShownAfreshAfterDiscarding", true, true, Act::ChooseScheduleAgain, Shows::Relays, false, kChanged, {}, {}},
    {"OtherRelayShownAfterDiscarding", true, true, Act::ChooseOtherRelaysSchedule, Shows::Default, false, kChanged, {},
     {}},
    // The project about to be replaced asks first; Cancel keeps the typing.
    {"ProjectCloseAsks", true, true, Act::CloseProjectCancelled, Shows::Typed, true, kSave, {}, {}},
    {"ProjectOpenAsks", true, true, Act::OpenProjectCancelled, Shows::Typed, true, kSave, {}, {}},
    // A day the relay did not answer: only what the user typed may go out.
    {"UnreadDaySendsOnlyTheTypedSlot", false, true, Act::Send, Shows::Typed, false, "Schedules sent successfully.", {0},
     {}},
    {"UnreadDayCopiesOnlyTheTypedSlot", false, true, Act::CopyToTuesday, Shows::Typed, true,
     "Schedules copied successfully.", {6}, {}},
    {"UnreadDaySendsNothing", false, false, Act::Send, Shows::Default, false,
     "Nothing was sent: the schedules of this day have not been read from the relay yet.", {}, {}},
    {"UnreadDayCopiesNothing", false, false, Act::CopyToTuesday, Shows::Default, false,
     "Nothing was copied: the schedules of this day have not been read from the relay yet.", {}, {}},
};

class WebRelayTypedSlotTest : public stest::ShellTest, public testing::WithParamInterface<SRow>
{
protected:
    // Order matters: Gate and Pump are added while still offline, the simulated events are filled,
    // and only then does going online make Gate connect; the thermostat is added after Gate is
    // established.
    void SetUp() override
    {
        stest::ShellTest::SetUp();
        ASSERT_NE(Start(), nullptr);
        m_dwGate = AddRelayWithSchedule("Gate", sim.Port(), m_dwGateSchedule);
        // Never reachable: its schedule shows the defaults.
        AddRelayWithSchedule("Pump", 1, m_dwPumpSchedule);
        // Both schedule ids are checked after both adds, so a failure in either add shows up here.
        ASSERT_NE(m_dwGateSchedule, 0u);
        ASSERT_NE(m_dwPumpSchedule, 0u);
        for (int nRelay = 1; nRelay <= 2; ++nRelay)
            for (int k = 0; k < 6; ++k)
                sim.SetEvent(webrelay::EventIndex(nRelay, 0, k), {"yes", "3/18/2024 7:30:00 AM", "turn relay on", "0.5"});
        Frame()->SetWorkOffline(false);
        ASSERT_TRUE(WaitForGate());
        // Added online, it is never connected: its name comes as a filed reply.
        m_dwStat = CElementFactory::CreatePovYil(test::LoopbackStat(QStringLiteral("Lobby"), 1),
                                                 AddLocation(QStringLiteral("Annex")));
        ASSERT_NE(m_dwStat, 0u);
        Frame()->resize(1400, 950);
        Frame()->show();
    }

    void TearDown() override
    {
        // Frame may be null when Start failed and SetUp returned early; controllers are freed
        // before the base teardown.
        if (Frame())
            Frame()->GetProxy().FreeAllControllers();
        stest::ShellTest::TearDown();
    }

    // Returns the relay id, or 0 when it was not added, and writes the schedule id into
    // dwSchedule; the && stops a schedule being added under relay id 0, and dwSchedule is then 0
    // too.
    uint32_t AddRelayWithSchedule(const char* pszName, std::uint16_t wPort, uint32_t& dwSchedule)
    {
        const uint32_t dwRelay = test::AddSimulatedWebRelay(*Doc(), wPort, [&](Elements::SWebRelayData& relay) {
            relay.strName = QString::fromLatin1(pszName);
        });
        Elements::SScheduleWebRelayData record(Doc()->NewElementID());
        record.strName = QStringLiteral("Schedule");
        record.dwParentID = dwRelay;
        dwSchedule = dwRelay && CElementFactory::AddScheduleWebRelay(record, dwRelay) ? record.dwID : 0;
        return dwRelay;
    }

    bool WaitForGate()
    {
        // Pumps the event loop until Gate's record reports its connection established.
        return test::PumpUntil([&] { return Doc()->GetWebRelayData(m_dwGate)->IsEstablished(); });
    }

    // Null whenever the active right view is not a schedule view, which is why callers assert it
    // after selecting.
    CRightViewScheduleRelay* View() const { return dynamic_cast<CRightViewScheduleRelay*>(Frame()->GetActiveRightView()); }
    Web& Monday() const { return View()->WebRelayPage(DAYID_MONDAY); }
    QTimeEdit* TimeOf(int nRelay, int nSlot) const
    {
        return static_cast<QTimeEdit*>(Monday().GetDlgItem(Web::SlotIds(nRelay, nSlot).idTime));
    }
    Elements::SScheduleWebRelayData& GateSchedule() const { return *Doc()->GetScheduleWebRelayData(m_dwGateSchedule); }

    // Gate's schedule chosen in the tree; Monday read from the relay, or its
    // reads answered with errors.
    void ShowGateSchedule(bool bDayRead)
    {
        // The fault is set before the schedule is selected, so the reads that selection starts are
        // answered with server errors.
        if (!bDayRead)
            sim.SetFault(sim::WebRelaySim::Fault::ServerError);
        Frame()->GetLeftView()->SelectItemByID(m_dwGateSchedule);
        ASSERT_NE(View(), nullptr);
        if (bDayRead) {
            // Done when all twelve events are filed in the record and relay 2's last slot shows
            // 07:30, the last control to fill.
            ASSERT_TRUE(test::PumpUntil([&] {
                for (int nRelay = 1; nRelay <= 2; ++nRelay)
                    for (int k = 0; k < 6; ++k)
                        if (!GateSchedule().FindItem(webrelay::EventIndex(nRelay, 0, k)))
                            return false;
                return TimeOf(2, 5)->time() == kRelays;
            }));
        } else {
            // The relay reads one page at a time: the last one asked, every
            // one before it was answered.
            ASSERT_TRUE(test::PumpUntil([&] { return Asked("/event47.xml"); }));
            // Cleared so that a later send or copy reaches the relay, unless the action sets a
            // fault again.
            sim.SetFault(sim::WebRelaySim::Fault::None);
        }
        // A read day shows the relay's 07:30, an unread one the 06:00 default; either way, showing
        // alone must leave the view clean.
        ASSERT_EQ(TimeOf(1, 0)->time(), bDayRead ? kRelays : kDefault);
        ASSERT_FALSE(View()->IsViewDirty());
    }

    bool Asked(const std::string& path)
    {
        // Scans every request the simulated server has received so far.
        for (const sim::HttpSimRequest& r : sim.Server().Requests())
            if (r.Path() == path)
                return true;
        return false;
    }

    // Typed as the user does, into the field that has the focus.
    void TypeSlotTime()
    {
        QTimeEdit* pTime = TimeOf(1, 0);
        // A slot's time takes typing only while the slot is active.
        if (Monday().IsDlgButtonChecked(Web::SlotIds(1, 0).idActive) != plat::BST_CHECKED) {
            // Clicking the checkbox activates the slot, which enables its time field.
            ASSERT_TRUE(test::Click(&Monday(), Web::SlotIds(1, 0).idActive));
        }
        ASSERT_TRUE(pTime->isEnabled());
        // The window is activated and the field focused before setTime, then the change is
        // asserted to count as a user edit and to make the view dirty.
        pTime->activateWindow();
        pTime->setFocus(Qt::OtherFocusReason);
        pTime->setTime(kTyped);
        ASSERT_TRUE(plat::ui::IsUserEdit(pTime));
        ASSERT_TRUE(View()->IsViewDirty());
    }

    // The relay holds new pulses from now on; the reads a refresh sends are
    // all answered once the day's last slot shows its new pulse.
    void ChangeRelaysPulses()
    {
        // The pulse changes from 0.5 to 9.0, so WaitForReadsAnswered can tell a fresh read from
        // the first one.
        for (int nRelay = 1; nRelay <= 2; ++nRelay)
            for (int k = 0; k < 6; ++k)
                sim.SetEvent(webrelay::EventIndex(nRelay, 0, k), {"yes", "3/18/2024 7:30:00 AM", "turn relay on", "9.0"});
    }
    bool WaitForReadsAnswered()
    {
        // Relay 2's slot 5 pulse is used as the sign that the refresh's reads are all in.
        return test::PumpUntil(
            [&] { return Monday().GetDlgItemText(Web::SlotIds(2, 5).idPulseEdit) == QStringLiteral("9.0"); });
    }

    // Actions that make the view read Monday again wait for those reads, so the checks afterwards
    // see the slot after the relay's answers have arrived.
    void Do(Act act)
    {
        switch (act) {
        case Act::RefreshAll:
            Frame()->RefreshAll();
            EXPECT_TRUE(WaitForReadsAnswered());
            break;
        // No wait: going offline starts no reads.
        case Act::GoOffline: Frame()->SetWorkOffline(true); break;
        case Act::GoOfflineThenOnline:
            Frame()->SetWorkOffline(true);
            Frame()->SetWorkOffline(false);
            EXPECT_TRUE(WaitForGate());
            // The day is read again once the relay is back.
            EXPECT_TRUE(WaitForReadsAnswered());
            break;
        case Act::RenameRelayInTree:
            // The queued action answers the rename dialog by typing Door and pressing OK.
            plat::script::PushModalAction([](QDialog& d) {
                test::Type(&d, CRenameDlg::IDC_NAME, QStringLiteral("Door"));
                test::Click(&d, plat::IDOK);
                return d.result();
            });
            Frame()->GetLeftView()->MenuRename(m_dwGate);
            EXPECT_EQ(Doc()->GetElementName(m_dwGate), QStringLiteral("Door"));
            EXPECT_TRUE(WaitForReadsAnswered());
            break;
        case Act::ThermostatNameReply: {
            auto pName = std::make_unique<SPovYilText>();
            pName->strText = QStringLiteral("Attic");
            // A name reply for another device, the thermostat's basic config child, must rename it
            // without touching the typed slot.
            FilePovYilReply(CMD_RMTN, Doc()->GetChild(m_dwStat, ET_POVYIL_CONFIG_BASIC), 1, std::move(pName));
            EXPECT_EQ(Doc()->GetElementName(m_dwStat), QStringLiteral("Attic"));
            EXPECT_TRUE(WaitForReadsAnswered());
            break;
        }
        case Act::ChooseTabAgain:
            // Leaving for page 1 and coming back to page 0 makes Monday be read again.
            View()->GetTabs().ActivateSSLPage(1);
            View()->GetTabs().ActivateSSLPage(0);
            EXPECT_TRUE(WaitForReadsAnswered());
            break;
        case Act::SendRefusedByRelay:
            // With the fault set, this falls through into the Send path, so the same click and OK
            // answer are used while the relay answers with errors.
            sim.SetFault(sim::WebRelaySim::Fault::ServerError);
            [[fallthrough]];
        case Act::Send:
            // OK answers the result box; the wait ends once any message box has been shown.
            plat::script::PushMessageBoxAnswer(plat::IDOK);
            ASSERT_TRUE(test::Click(&Monday(), Web::IDC_RELAY1_SEND));
            ASSERT_TRUE(test::PumpUntil([] { return !plat::script::MessageBoxes().isEmpty(); }));
            break;
        case Act::Undo:
            // Undo is expected to bring back the relay's 07:30 and leave the view clean.
            ASSERT_TRUE(test::Click(View(), CRightViewScheduleBase::IDC_UNDO));
            EXPECT_TRUE(WaitForReadsAnswered());
            break;
        case Act::ChooseScheduleAgain:
            // NO answers the prompt about unsaved changes, discarding them; selecting the relay
            // and then its schedule again shows it afresh.
            plat::script::PushMessageBoxAnswer(plat::IDNO);
            Frame()->GetLeftView()->SelectItemByID(m_dwGate);
            Frame()->GetLeftView()->SelectItemByID(m_dwGateSchedule);
            ASSERT_NE(View(), nullptr);
            EXPECT_TRUE(WaitForReadsAnswered());
            break;
        case Act::ChooseOtherRelaysSchedule:
            plat::script::PushMessageBoxAnswer(plat::IDNO);
            // Pump's schedule is never read, so its slot shows the default.
            Frame()->GetLeftView()->SelectItemByID(m_dwPumpSchedule);
            ASSERT_NE(View(), nullptr);
            break;
        case Act::CopyToTuesday:
            // The button after Monday's copy target is Tuesday's; YES confirms the copy, OK
            // acknowledges the result, and the wait ends at two boxes.
            ASSERT_TRUE(test::Click(&Monday(), Web::IDC_RELAY1_COPY_MON + 1));
            plat::script::PushMessageBoxAnswer(plat::IDYES);
            plat::script::PushMessageBoxAnswer(plat::IDOK);
            ASSERT_TRUE(test::Click(&Monday(), Web::IDC_RELAY1_COPY));
            ASSERT_TRUE(test::PumpUntil([] { return plat::script::MessageBoxes().size() == 2; }));
            break;
        case Act::CloseProjectCancelled:
            // The project as just saved: only the typing is unsaved.
            Doc()->SetModifiedFlag(false);
            plat::script::PushMessageBoxAnswer(plat::IDCANCEL);
            // With the prompt cancelled, NewDocument reports failure and the current project
            // stays.
            EXPECT_FALSE(m_pApp->NewDocument());
            break;
        case Act::OpenProjectCancelled:
            Doc()->SetModifiedFlag(false);
            plat::script::PushMessageBoxAnswer(plat::IDCANCEL);
            // The path is never opened because the save prompt is cancelled first.
            EXPECT_FALSE(m_pApp->OpenDocumentFile(QStringLiteral("/nonexistent/other.zantrelip")));
            break;
        }
    }

    // Takes each setup string from its second character up to '=': "x6=a" has '=' at 2, so
    // substr(1, 1) is "6" and 6 is returned; std::stoi throws on a non-number.
    static std::vector<int> SetupEvents(const std::vector<std::string>& setups)
    {
        std::vector<int> events;
        for (const std::string& setup : setups)
            events.push_back(std::stoi(setup.substr(1, setup.find('=') - 1)));
        return events;
    }

    sim::WebRelaySim sim;
    // Zero until SetUp fills them in.
    uint32_t m_dwGate = 0, m_dwGateSchedule = 0, m_dwPumpSchedule = 0, m_dwStat = 0;
};

} // namespace

// Each helper asserts, but an ASSERT only leaves the helper, so the test checks HasFatalFailure
// after every step before going on.
TEST_P(WebRelayTypedSlotTest, TypedSlotAfter)
{
    const SRow& row = GetParam();
    ShowGateSchedule(row.bDayRead);
    if (HasFatalFailure())
        return;
    if (row.bTyped)
        TypeSlotTime();
    if (HasFatalFailure())
        return;
    // The relay's pulses change before every action, so any read the action starts comes back with
    // 9.0.
    ChangeRelaysPulses();
    Do(row.act);
    if (HasFatalFailure())
        return;

    const QTime expected = row.shows == Shows::Typed ? kTyped : row.shows == Shows::Relays ? kRelays : kDefault;
    // Compared as strings so that a failure prints readable times.
    EXPECT_EQ(TimeOf(1, 0)->time().toString(), expected.toString());
    EXPECT_EQ(View()->IsViewDirty(), row.bDirty);
    const QList<plat::ShownMessageBox>& boxes = plat::script::MessageBoxes();
    // A null pszTold means no message box may have been shown at all.
    if (row.pszTold) {
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes.back().strText.startsWith(QString::fromUtf8(row.pszTold))) << boxes.back().strText.toStdString();
    } else {
        EXPECT_TRUE(boxes.isEmpty()) << boxes.back().strText.toStdString();
    }
    // The relay's setups are compared in the order it received them.
    EXPECT_EQ(SetupEvents(sim.EventSetups()), row.setups);
    EXPECT_EQ(GateSchedule().unsentEvents, row.unsent);
}

// Each generated test is named by its row's pszName.
INSTANTIATE_TEST_SUITE_P(Rows, WebRelayTypedSlotTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<SRow>& info) { return std::string(info.param.pszName); });

// The serial-controller tasks in the whole program against a simulated KAZ
// controller on a serial line: the thermostat probe, Set All Thermostats and
// Send Schedules.
#include "SerialTestSupport.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QStandardItem>
#include <thread>

#include "common/ScheduleFixtures.h"
#include "common/UiActions.h"
#include "dialogs/CDetectStatsDlg.h"
#include "dialogs/CSendAllThermostatsDlg.h"
#include "dialogs/CSendSchedulesDlg.h"
#include "model/SScheduleData.h"
#include "model/SScheduleWebRelayData.h"
#include "model/SWebRelayData.h"
#include "platform/BalloonTip.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/PopupMenu.h"
#include "platform/Time.h"
#include "res/StringIds.h"

using namespace Qt::StringLiterals;

namespace {

// Start time handed to StartOnline in SetUp, so every case in this fixture begins from the same
// instant.
constexpr int64_t T0 = 1717243200; // 2024-06-01 12:00:00 UTC

// Each case starts with one simulated controller already online. TearDown first removes any reply
// delay that SlowDevice installed, then runs the base teardown. The second line that one case
// opens is dropped last.
class SerialTasksTest : public stest::SerialTest
{
protected:
    void SetUp() override
    {
        SerialTest::SetUp();
        // A null here is a fatal failure inside SetUp, so googletest skips the case body instead
        // of running it without a line.
        ASSERT_NE(StartOnline(T0), nullptr);
        // Written before any case body runs, so every case sees SchedulerPause at 5.
        settings::SchedulerPause.Write(5);
    }

    void TearDown() override
    {
        // Removes a delay that SlowDevice may have set on the main device, so it does not carry
        // into the base teardown. A hook set on the second device is removed by its own case.
        m_device.Kaz().SetFrameHook(nullptr);
        SerialTest::TearDown();
        // Reset after the base teardown. For cases that never made a second line, the pointer is
        // empty and reset does nothing.
        m_pSecond.reset();
    }

    // Dereferences without a check, so callers must pass the ID of a controller that exists in the
    // document. Stat below has the same rule for thermostats.
    Elements::SControllerKazData& Kaz(uint32_t dwID) { return *Doc()->GetControllerKazData(dwID); }
    Elements::SThermostatData& Stat(uint32_t dwID) { return *Doc()->GetThermostatData(dwID); }

    // A controller record whose line never comes up.
    uint32_t AddUnconnected(const QString& strName)
    {
        // The record gets a fresh ID and is added only through AddControllerKaz, with no line
        // opened for it. The probe cases show nModel as the count of addresses to probe: Annex
        // with 32 and no thermostats reads "Ready to probe 32".
        Elements::SControllerKazData kaz(Doc()->NewElementID());
        kaz.strName = strName;
        kaz.wNetworkAddress = 1;
        kaz.nModel = 32;
        EXPECT_TRUE(CElementFactory::AddControllerKaz(kaz));
        // Returns the ID taken from NewElementID on this local copy. Lookups by it rely on
        // AddControllerKaz storing the record under that same ID.
        return kaz.dwID;
    }

    // A thermostat record straight into the document (no poll follows).
    uint32_t AddStatRecord(uint32_t dwController, int nAddress)
    {
        auto pStat = std::make_unique<Elements::SThermostatData>(Doc()->NewElementID());
        // The ID is read before the move below, because pStat is empty once AddElement has taken
        // ownership.
        const uint32_t dwID = pStat->dwID;
        pStat->strName = QStringLiteral("Stat %1").arg(nAddress);
        pStat->dwParentID = dwController;
        pStat->nAddress = nAddress;
        EXPECT_TRUE(Doc()->AddElement(std::move(pStat)));
        return dwID;
    }

    // An enabled, changed schedule of nItems events from hh:00, attached to its owner.
    uint32_t AddSchedule(uint32_t dwOwner, int nKind, int nItems, int nHour)
    {
        // A failed add yields 0. The EXPECT records the failure, but the case still goes on with
        // 0, so later checks on that schedule fail as well.
        const uint32_t dwID = test::AddChangedSchedule(*Doc(), dwOwner, nKind, nItems, nHour);
        EXPECT_NE(dwID, 0u);
        return dwID;
    }

    // Turns the stored flag into a bool. It dereferences the lookup, so the ID must name an
    // existing schedule.
    bool Changed(uint32_t dwScheduleID) { return Doc()->GetScheduleData(dwScheduleID)->bChanged != 0; }

    // The thermostat addresses the log says were probed.
    std::vector<int> ProbedAddresses() const
    {
        // Must match the log text exactly, including the two spaces. Whatever follows the prefix
        // is read with toInt, so a line whose tail is not a number counts as address 0.
        const QString strPrefix = QStringLiteral("CDetectStatsDlg::ProbeAddress()  probing at stat address ");
        std::vector<int> addresses;
        for (const QString& strLine : m_log)
            if (strLine.startsWith(strPrefix))
                addresses.push_back(strLine.mid(strPrefix.size()).toInt());
        return addresses;
    }

    // Every reply of the simulated controller waits this long.
    void SlowDevice(int nMilliseconds)
    {
        // Replaces any earlier hook rather than adding to it. The sleep runs for every frame the
        // simulated controller gets, and the frame text itself is ignored.
        m_device.Kaz().SetFrameHook(
            [nMilliseconds](const std::string&) { std::this_thread::sleep_for(std::chrono::milliseconds(nMilliseconds)); });
    }

    // Ends by itself while it opens: the result it gave.
    static int RunEndingItself(CDeviceDialog& dlg)
    {
        // Queued before DoModal so the scripted action is ready when the dialog shows. It only
        // waits until the dialog closes itself, then hands back that result. If the dialog never
        // closes, PumpUntil fails the EXPECT and the dialog's current result is returned.
        plat::script::PushModalAction([&](QDialog& d) {
            EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsClosed(); }));
            return d.result();
        });
        return dlg.DoModal();
    }

    // Second simulated line, made only by the two-line cancel case. Elsewhere it stays null.
    std::unique_ptr<sim::KazControllerDevice> m_pSecond;

    // Keeps the texts in the order the boxes were shown, so a case can compare the whole sequence
    // at once.
    static QStringList Texts(const QList<plat::ShownMessageBox>& boxes)
    {
        QStringList texts;
        for (const plat::ShownMessageBox& box : boxes)
            texts << box.strText;
        return texts;
    }
};

// ---------------------------------------------------------------- probe

TEST_F(SerialTasksTest, TheProbeAsksEachFreeAddressInTurnAndAddsTheModelsItKnows)
{
    const uint32_t dwPlant = AddLineOwner(QStringLiteral("Plant"));
    // Sixteen addresses with 1 and 5 already taken leaves 14 to probe. That count appears in the
    // status text, and the probed list below skips 1 and 5.
    Kaz(dwPlant).nModel = 16;
    // Address 2 answers with a model the probe does not know: it is logged and not added. Address
    // 3 is known and added. Address 5 already has a thermostat in the document, and the other
    // addresses have no simulated thermostat.
    SetSimStat(2, [](sim::KazThermostat& t) { t.model = "KT-200"; });
    SetSimStat(3, [](sim::KazThermostat& t) { t.model = "HP21-BAXO"; });
    SetSimStat(5, [](sim::KazThermostat&) {});
    AddStat(QStringLiteral("Hall"), dwPlant, 1);
    AddStat(QStringLiteral("Den"), dwPlant, 5);
    // Stops the polls, so the frames and busy flag during the probe come from the probe alone.
    StopPolling();

    CDetectStatsDlg dlg(Frame());
    dlg.m_dwControllerID = dwPlant;
    plat::script::PushModalAction([&](QDialog&) {
        EXPECT_EQ(dlg.GetDlgItemText(CDetectStatsDlg::IDC_STATUS), u"Ready to probe 14 thermostat addresses on \"Plant\"");
        EXPECT_TRUE(test::Click(&dlg, CDetectStatsDlg::IDC_START));
        // Read right after the click: the busy flag is up before any answer comes back.
        EXPECT_TRUE(g_bBusy) << "polling pauses while the probe runs";
        // A hidden Start button is how the dialog marks the end of the probe.
        EXPECT_TRUE(test::PumpUntil([&] { return dlg.GetDlgItem(CDetectStatsDlg::IDC_START)->isHidden(); }));
        EXPECT_EQ(dlg.GetDlgItemText(CDetectStatsDlg::IDC_STATUS), u"Finishing probing \"Plant\".  Added 1 new thermostats.");
        EXPECT_EQ(dlg.GetDlgItemText(plat::IDCANCEL), u"Close");
        // Still busy while the finished dialog stays open. The flag falls only once it closes, as
        // checked after DoModal.
        EXPECT_TRUE(g_bBusy);
        EXPECT_TRUE(test::Click(&dlg, plat::IDCANCEL));
        return dlg.result();
    });
    dlg.DoModal();
    EXPECT_FALSE(g_bBusy);
    EXPECT_EQ(ProbedAddresses(), (std::vector<int>{2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_TRUE(Logged(u"CDetectStatsDlg::OnCmd_RSN()  unable to match thermostat model \"KT-200\""_s));

    std::vector<uint32_t> stats;
    Doc()->GetControllerThermostats(dwPlant, stats);
    ASSERT_EQ(stats.size(), 3u);
    // Takes the last entry as the newly added thermostat. This relies on GetControllerThermostats
    // listing it after Hall and Den.
    const Elements::SThermostatData& added = Stat(stats.back());
    // The name is the model plus the address written with two digits.
    EXPECT_EQ(added.strName, u"HP21-BAXO Thermostat 03");
    EXPECT_EQ(added.strModel, u"HP21-BAXO");
    EXPECT_EQ(added.nAddress, 3);
    // The limits are the document's internal forms of 60, 108, 38 and 88. The Set All range
    // balloons below use the same numbers.
    EXPECT_FLOAT_EQ(added.fCoolMin, Doc()->GetInternalTemperature(60));
    EXPECT_FLOAT_EQ(added.fCoolMax, Doc()->GetInternalTemperature(108));
    EXPECT_FLOAT_EQ(added.fHeatMin, Doc()->GetInternalTemperature(38));
    EXPECT_FLOAT_EQ(added.fHeatMax, Doc()->GetInternalTemperature(88));
    EXPECT_EQ(dlg.GetAddedCount(), 1);
}

TEST_F(SerialTasksTest, TheProbeRefusesWhatItCannotDo)
{
    const uint32_t dwPlant = AddLineOwner(QStringLiteral("Plant"));
    const uint32_t dwFull = AddUnconnected(QStringLiteral("Full"));
    Kaz(dwFull).nModel = 16;
    // All 16 addresses of a 16-address controller are taken, so the dialog finds nothing free and
    // hides Start.
    for (int n = 1; n <= 16; ++n)
        AddStatRecord(dwFull, n);
    const uint32_t dwAnnex = AddUnconnected(QStringLiteral("Annex"));
    StopPolling();

    // strBox is the box expected as the dialog opens, empty when none is expected. strStatus also
    // labels the case in the trace.
    struct Case
    {
        uint32_t dwID;
        bool bOffline;
        QString strBox;       // shown when it opens
        QString strStatus;
        bool bStartShown;
    };
    // Offline, the box shows on opening and the status keeps its initial text. Annex is the only
    // case that shows Start, and pressing it raises its own box.
    const Case cases[] = {
        {dwPlant, true, "Cannot probe for thermostats when working offline.", "[Probing at address x]", false},
        {dwFull, false, "", "There are no free thermostat addresses on this controller to probe.", false},
        {dwAnnex, false, "", "Ready to probe 32 thermostat addresses on \"Annex\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strStatus.toStdString());
        g_bWorkOffline = c.bOffline;
        // Counting first lets the check below look only at the boxes this case raised.
        const qsizetype nBoxes = plat::script::MessageBoxes().size();
        // An answer is queued only when a box is expected, so no answer is left over for a later
        // case.
        if (!c.strBox.isEmpty())
            plat::script::PushMessageBoxAnswer(plat::IDOK);
        CDetectStatsDlg dlg(Frame());
        dlg.m_dwControllerID = c.dwID;
        plat::script::PushModalAction([&](QDialog&) {
            EXPECT_EQ(dlg.GetDlgItemText(CDetectStatsDlg::IDC_STATUS), c.strStatus);
            EXPECT_EQ(!dlg.GetDlgItem(CDetectStatsDlg::IDC_START)->isHidden(), c.bStartShown);
            EXPECT_EQ(dlg.GetDlgItemText(plat::IDCANCEL), c.bStartShown ? u"Cancel"_s : u"Close"_s);
            if (c.bStartShown) {
                // Its line never came up: nothing starts.
                plat::script::PushMessageBoxAnswer(plat::IDOK);
                EXPECT_TRUE(test::Click(&dlg, CDetectStatsDlg::IDC_START));
                EXPECT_FALSE(g_bBusy);
                EXPECT_TRUE(dlg.GetDlgItem(CDetectStatsDlg::IDC_START)->isEnabled());
            }
            return plat::IDCANCEL;
        });
        dlg.DoModal();
        // Reset right after the dialog, so later cases and tests are not left offline.
        g_bWorkOffline = false;
        const QList<plat::ShownMessageBox> boxes = plat::script::MessageBoxes().mid(nBoxes);
        if (!c.strBox.isEmpty()) {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0].strText, c.strBox);
            EXPECT_EQ(boxes[0].strCaption, u"Unavailable");
        } else if (c.bStartShown) {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0].strText, u"Cannot probe controller unless communication has been previously established.");
            EXPECT_EQ(boxes[0].strCaption, u"Controller Not Ready");
        } else {
            EXPECT_TRUE(boxes.isEmpty());
        }
    }
    // No case got as far as sending a probe, so nothing about probed addresses was logged.
    EXPECT_TRUE(ProbedAddresses().empty());
}

TEST_F(SerialTasksTest, AProbeAnsweredAfterItsDialogClosedAddsNothing)
{
    const uint32_t dwPlant = AddLineOwner(QStringLiteral("Plant"));
    SetSimStat(1, [](sim::KazThermostat& t) { t.model = "GE11-BAXO"; });
    StopPolling();
    NewFrames();
    // Each reply is held for 150 ms, so Cancel is clicked while the first probe request is still
    // unanswered.
    SlowDevice(150);
    {
        CDetectStatsDlg dlg(Frame());
        dlg.m_dwControllerID = dwPlant;
        plat::script::PushModalAction([&](QDialog&) {
            EXPECT_TRUE(test::Click(&dlg, CDetectStatsDlg::IDC_START));
            EXPECT_TRUE(test::Click(&dlg, plat::IDCANCEL));
            return dlg.result();
        });
        dlg.DoModal();
        // The busy flag falls when the dialog closes, even with a request still out.
        EXPECT_FALSE(g_bBusy);
    }
    // The request for address 1 did reach the controller, so its answer arrives after the dialog
    // is gone.
    ASSERT_TRUE(WaitForFrame(">1RSN1"));
    // The late answer is in before the case looks.
    ASSERT_TRUE(Drain(dwPlant));
    std::vector<uint32_t> stats;
    // No thermostat is added even though address 1 answers with a model, because the dialog that
    // asked is closed.
    EXPECT_EQ(Doc()->GetControllerThermostats(dwPlant, stats), 0);
    // Only address 1 was probed before the cancel, so the probe went no further.
    EXPECT_EQ(ProbedAddresses(), std::vector<int>{1});
}

TEST_F(SerialTasksTest, TheControllersTreeMenuOpensTheProbeAndSetAllForIt)
{
    AddUnconnected(QStringLiteral("Annex"));
    const uint32_t dwPlant = AddLineOwner(QStringLiteral("Plant"));
    AddStat(QStringLiteral("Hall"), dwPlant, 1);
    StopPolling();
    CLeftView& tree = *Frame()->GetLeftView();
    QStringList statuses;
    // Each menu entry pushes its dialog action and its popup choice before the right-click,
    // because the click opens the menu and then the dialog before it returns.
    for (int nEntry : {CLeftView::ID_MENU_DETECT_THERMOSTATS, CLeftView::ID_MENU_SET_ALL_THERMOSTATS}) {
        plat::script::PushModalAction([&](QDialog& d) {
            // Delivers events posted while the dialog opened, before its status is read.
            QCoreApplication::sendPostedEvents();
            // Both dialogs are read through CDetectStatsDlg::IDC_STATUS. The expected list shows
            // the Set All dialog's status under that same ID.
            statuses << plat::GetDlgItemText(&d, CDetectStatsDlg::IDC_STATUS);
            return int(plat::IDCANCEL);
        });
        plat::script::PushPopupMenuChoice(nEntry);
        const QModelIndex index = tree.GetItemByID(dwPlant)->index();
        // Scrolling first makes sure visualRect gives a visible rectangle, whose centre is then
        // used as the click point.
        tree.scrollTo(index);
        tree.OnNMRclick(tree.visualRect(index).center());
    }
    // Hall takes address 1, so one address fewer than the controller offers is probed. With a
    // single thermostat, Set All words its text in the singular.
    EXPECT_EQ(statuses, (QStringList{u"Ready to probe 31 thermostat addresses on \"Plant\""_s,
                                     u"The setpoints specified here will be sent to the thermostat on controller \"Plant\""_s}));
}

// ---------------------------------------------------------------- Set All Thermostats

TEST_F(SerialTasksTest, SetAllSendsToTheLastThermostatFirstAndSumsUpTheFailures)
{
    const uint32_t dwPlant = AddLineOwner(QStringLiteral("Plant"));
    AddStat(QStringLiteral("One"), dwPlant, 1);
    const uint32_t dwTwo = AddStat(QStringLiteral("Two"), dwPlant, 2);
    // Added last at address 25, so its three writes lead the frames.
    AddStat(QStringLiteral("Quarter"), dwPlant, 25);
    StopPolling();
    // Thermostat 2 stops answering, though its row still shows it online.
    {
        std::lock_guard lock(m_device.Kaz().Mutex());
        // The thermostat is removed from the simulated controller under its mutex, while the
        // document still marks it online.
        m_device.Kaz().Unit(1).stats.erase(2);
    }
    // Still online in the document, so Set All includes it and fails on it. In the next case, a
    // thermostat marked offline is left out instead.
    ASSERT_EQ(Stat(dwTwo).status.bOnline, 1);
    NewFrames();

    CSendAllThermostatsDlg dlg(Frame());
    dlg.m_dwControllerID = dwPlant;
    // Answer for the summary box shown when the send ends.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    plat::script::PushModalAction([&](QDialog&) {
        EXPECT_EQ(dlg.GetDlgItemText(CSendAllThermostatsDlg::IDC_STATUS),
                  u"The setpoints specified here will be sent to the 3 thermostats on controller \"Plant\"");
        // Opening defaults: cool 72, heat 68. Cool is then typed as 78, which shows up in the
        // writes below.
        EXPECT_EQ(dlg.GetDlgItemText(CSendAllThermostatsDlg::IDC_COOL), u"72");
        EXPECT_EQ(dlg.GetDlgItemText(CSendAllThermostatsDlg::IDC_HEAT), u"68");
        EXPECT_TRUE(test::Type(&dlg, CSendAllThermostatsDlg::IDC_COOL, QStringLiteral("78")));
        EXPECT_TRUE(test::Click(&dlg, CSendAllThermostatsDlg::IDC_NIGHT));
        EXPECT_TRUE(test::Click(&dlg, CSendAllThermostatsDlg::IDC_MODE_EHEAT));
        EXPECT_TRUE(test::Click(&dlg, CSendAllThermostatsDlg::IDC_FAN_ON));
        EXPECT_TRUE(test::Click(&dlg, CSendAllThermostatsDlg::IDC_SEND));
        EXPECT_TRUE(g_bBusy);
        // While sending, the mode buttons and setpoint fields are disabled.
        EXPECT_FALSE(dlg.GetDlgItem(CSendAllThermostatsDlg::IDC_MODE_AUTO)->isEnabled());
        EXPECT_FALSE(dlg.GetDlgItem(CSendAllThermostatsDlg::IDC_COOL)->isEnabled());
        // The dialog closes itself when the last thermostat is done.
        EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsClosed(); }));
        return dlg.result();
    });
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    EXPECT_FALSE(g_bBusy);

    // Each thermostat gets its three lines, the one added last first.
    std::vector<std::string> writes;
    // Keeps only frames with the five-character write prefix, and substr(5) drops that prefix.
    for (const std::string& frame : NewFrames())
        if (frame.rfind(">1WMC", 0) == 0)
            writes.push_back(frame.substr(5));
    // Seven is the least count: three lines each for the first and last thermostats, plus at least
    // one for the failing one in between.
    ASSERT_GE(writes.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(writes.begin(), writes.begin() + 3),
              (std::vector<std::string>{"37MSEFMODSN", "37CN78", "37HN68"}));
    // Only the first write to the thermostat that stopped answering is checked. Whatever follows
    // its failure is not pinned.
    EXPECT_EQ(writes[3], "2MSEFMODSN");
    // The thermostat added first gets its lines last, with the same mode, cool 78 and heat 68 as
    // the others.
    EXPECT_EQ(std::vector<std::string>(writes.end() - 3, writes.end()),
              (std::vector<std::string>{"1MSEFMODSN", "1CN78", "1HN68"}));

    ASSERT_FALSE(plat::script::MessageBoxes().isEmpty());
    const plat::ShownMessageBox& box = plat::script::MessageBoxes().back();
    // Three thermostats were tried and the one erased from the controller failed, giving 2 set and
    // 1 failed.
    EXPECT_EQ(box.strText, u"Successfully set 2 thermostats, but failed to set 1 thermostat.");
    EXPECT_EQ(box.strCaption, u"Set All Thermostats Finished");
    // Only the icon bits of the box type are compared.
    EXPECT_EQ(box.nType & plat::MB_ICONMASK, plat::MB_ICONEXCLAMATION);
}

TEST_F(SerialTasksTest, SetAllKeepsTheDeadbandAndRefusesSetpointsOutOfRange)
{
    const uint32_t dwPlant = AddLineOwner(QStringLiteral("Plant"));
    const uint32_t dwOne = AddStat(QStringLiteral("One"), dwPlant, 1);
    const uint32_t dwTwo = AddStat(QStringLiteral("Two"), dwPlant, 2);
    StopPolling();
    // Known not to answer: left out.
    Stat(dwTwo).status.bOnline = 0;
    NewFrames();

    CSendAllThermostatsDlg dlg(Frame());
    dlg.m_dwControllerID = dwPlant;
    plat::script::PushModalAction([&](QDialog&) {
        EXPECT_EQ(dlg.GetDlgItemText(CSendAllThermostatsDlg::IDC_STATUS),
                  u"The setpoints specified here will be sent to the thermostat on controller \"Plant\"");
        EXPECT_EQ(dlg.GetPending(), std::vector<uint32_t>{dwOne});
        // Two degrees apart in Fahrenheit, whichever is typed.
        const struct
        {
            int nID;
            const char* pszText;
            const char16_t* pszCool;
            const char16_t* pszHeat;
        } steps[] = {
            {CSendAllThermostatsDlg::IDC_HEAT, "70", u"72", u"70"},
            {CSendAllThermostatsDlg::IDC_COOL, "70", u"70", u"68"},
            {CSendAllThermostatsDlg::IDC_COOL, "74", u"74", u"68"},
            {CSendAllThermostatsDlg::IDC_HEAT, "75", u"77", u"75"},
        };
        // Typing one setpoint moves the other to keep them 2 apart. For example, heat 75 against
        // cool 74 raises cool to 75 + 2 = 77, while cool 74 over heat 68 leaves heat alone.
        for (const auto& step : steps) {
            EXPECT_TRUE(test::Type(&dlg, step.nID, QString::fromLatin1(step.pszText)));
            EXPECT_EQ(dlg.GetDlgItemText(CSendAllThermostatsDlg::IDC_COOL), QString::fromUtf16(step.pszCool)) << step.pszText;
            EXPECT_EQ(dlg.GetDlgItemText(CSendAllThermostatsDlg::IDC_HEAT), QString::fromUtf16(step.pszHeat)) << step.pszText;
        }
        // Out of the document's ranges: a balloon at the field, nothing sent.
        const struct
        {
            const char* pszCool;
            const char* pszHeat;
            int nAnchor;
            const char16_t* pszText;
        } faults[] = {
            {"59", "40", CSendAllThermostatsDlg::IDC_COOL, u"This setpoint is below the configured minimum value 60"},
            {"109", "40", CSendAllThermostatsDlg::IDC_COOL, u"This setpoint is above the configured maximum value 108"},
            {"70", "37", CSendAllThermostatsDlg::IDC_HEAT, u"This setpoint is below the configured minimum value 38"},
            {"99", "89", CSendAllThermostatsDlg::IDC_HEAT, u"This setpoint is above the configured maximum value 88"},
        };
        // Heat, then cool, then heat again. If typing one field made the deadband move the other,
        // the last entry sets it back, so both fields hold the listed pair when Send is pressed.
        for (const auto& f : faults) {
            test::Type(&dlg, CSendAllThermostatsDlg::IDC_HEAT, QString::fromLatin1(f.pszHeat));
            test::Type(&dlg, CSendAllThermostatsDlg::IDC_COOL, QString::fromLatin1(f.pszCool));
            test::Type(&dlg, CSendAllThermostatsDlg::IDC_HEAT, QString::fromLatin1(f.pszHeat));
            EXPECT_TRUE(test::Click(&dlg, CSendAllThermostatsDlg::IDC_SEND));
            // With no balloon at all, the case reports and moves on instead of reading the back of
            // an empty list.
            if (plat::script::BalloonTips().isEmpty()) {
                ADD_FAILURE() << "no balloon for " << f.pszCool;
                continue;
            }
            const plat::ShownBalloonTip& tip = plat::script::BalloonTips().back();
            // The anchor is recorded as the control ID in text form.
            EXPECT_EQ(tip.strAnchor, QString::number(f.nAnchor)) << f.pszCool;
            EXPECT_EQ(tip.strTitle, u"Warning:  Bad setpoint");
            EXPECT_EQ(tip.strText, QString::fromUtf16(f.pszText));
            EXPECT_EQ(tip.icon, plat::BalloonIcon::Warning);
            // A refused setpoint never starts a send, so the busy flag stays down.
            EXPECT_FALSE(g_bBusy);
        }
        // Exactly one balloon for each of the four faults, so none was shown twice or skipped.
        EXPECT_EQ(plat::script::BalloonTips().size(), 4);
        return plat::IDCANCEL;
    });
    dlg.DoModal();
    // Drain lets anything still queued go out, so the check below would also catch a write sent
    // late.
    ASSERT_TRUE(Drain(dwPlant));
    for (const std::string& frame : NewFrames())
        EXPECT_NE(frame.rfind(">1WMC", 0), 0u) << frame;
}

TEST_F(SerialTasksTest, SetAllSaysWhyItCannotStart)
{
    const uint32_t dwPlant = AddLineOwner(QStringLiteral("Plant"));
    const uint32_t dwOne = AddStat(QStringLiteral("One"), dwPlant, 1);
    const uint32_t dwAnnex = AddUnconnected(QStringLiteral("Annex"));
    // Gives Annex a thermostat, so its dialog opens and gets as far as the Send press.
    AddStatRecord(dwAnnex, 4);
    StopPolling();

    struct Case
    {
        uint32_t dwID;
        bool bOffline;
        bool bOneSilent;
        QString strText;
        QString strCaption;
    };
    // In both cases the dialog ends itself with IDCANCEL after its box: first because the program
    // is offline, then because the only thermostat is marked offline.
    const Case cases[] = {
        {dwPlant, true, false, "Cannot Set All Thermostats when working offline.", "Set Thermostats Unavailable"},
        {dwPlant, false, true, "There are no Online thermostats attached to the controller \"Plant\"", "Nothing To Do"},
    };
    for (const Case& c : cases) {
        g_bWorkOffline = c.bOffline;
        // The first case keeps One online, so being offline is its only reason to stop.
        Stat(dwOne).status.bOnline = c.bOneSilent ? 0 : 1;
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        CSendAllThermostatsDlg dlg(Frame());
        dlg.m_dwControllerID = c.dwID;
        EXPECT_EQ(RunEndingItself(dlg), plat::IDCANCEL) << c.strText.toStdString();
        g_bWorkOffline = false;
        ASSERT_FALSE(plat::script::MessageBoxes().isEmpty());
        EXPECT_EQ(plat::script::MessageBoxes().back().strText, c.strText);
        EXPECT_EQ(plat::script::MessageBoxes().back().strCaption, c.strCaption);
    }

    // A controller whose line is down: the press is refused.
    CSendAllThermostatsDlg dlg(Frame());
    dlg.m_dwControllerID = dwAnnex;
    // Annex has a thermostat but no line, so Send raises a box, nothing starts and Send stays
    // enabled.
    plat::script::PushModalAction([&](QDialog&) {
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        EXPECT_TRUE(test::Click(&dlg, CSendAllThermostatsDlg::IDC_SEND));
        EXPECT_FALSE(g_bBusy);
        EXPECT_TRUE(dlg.GetDlgItem(CSendAllThermostatsDlg::IDC_SEND)->isEnabled());
        return plat::IDCANCEL;
    });
    dlg.DoModal();
    EXPECT_EQ(plat::script::MessageBoxes().back().strText, u"Cannot send setpoints because controller is not online.");
    EXPECT_EQ(plat::script::MessageBoxes().back().strCaption, u"Thermostat Update");
}

// ---------------------------------------------------------------- Send Schedules

TEST_F(SerialTasksTest, ACompleteDownloadStepsTwicePerEventAndClearsTheChangedFlags)
{
    const uint32_t dwPlant = AddLineOwner(QStringLiteral("Plant"));
    const uint32_t dwStat = AddStat(QStringLiteral("Quarter"), dwPlant, 25);
    StopPolling();
    // Six global events from 7:00 and four of the thermostat's own from 6:00 make 10 events. At
    // two steps each, the progress maximum is 20.
    const uint32_t dwGlobal = AddSchedule(dwPlant, 2, 6, 7);
    const uint32_t dwOwn = AddSchedule(dwStat, 1, 4, 6);
    NewFrames();

    CSendSchedulesDlg dlg(Frame());
    int nSteps = 0;
    int nMaximum = 0;
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    plat::script::PushModalAction([&](QDialog&) {
        const std::pair<int, QString> texts[] = {
            {CSendSchedulesDlg::IDC_CONTROLLERS, "1 controller "},
            {CSendSchedulesDlg::IDC_STAT_SCHEDULES, "1 thermostat schedule "},
            {CSendSchedulesDlg::IDC_GLOBAL_SCHEDULES, "1 global schedule "},
            {CSendSchedulesDlg::IDC_RELAYS, "0 relays"},
            {CSendSchedulesDlg::IDC_RELAY_SCHEDULES, "0 schedules"},
        };
        for (const auto& [nID, strText] : texts)
            EXPECT_EQ(dlg.GetDlgItemText(nID), strText) << nID;
        // Send All is chosen when the dialog opens, so the schedules go out even without the Send
        // Changed choice.
        EXPECT_TRUE(dlg.IsDlgButtonChecked(CSendSchedulesDlg::IDC_SEND_ALL));
        QProgressBar* pProgress = dlg.findChild<QProgressBar*>(QString::number(CSendSchedulesDlg::IDC_PROGRESS));
        EXPECT_TRUE(pProgress->isHidden());
        // Counts each change of the progress value and keeps the highest. The totals are checked
        // after the dialog has closed.
        QObject::connect(pProgress, &QProgressBar::valueChanged, [&](int nValue) {
            ++nSteps;
            nMaximum = std::max(nMaximum, nValue);
        });
        EXPECT_TRUE(test::Click(&dlg, CSendSchedulesDlg::IDC_GO));
        EXPECT_TRUE(g_bBusy);
        EXPECT_TRUE(dlg.GetDlgItem(CSendSchedulesDlg::IDC_GO)->isHidden());
        EXPECT_FALSE(dlg.GetDlgItem(CSendSchedulesDlg::IDC_SEND_CHANGED)->isEnabled());
        EXPECT_EQ(pProgress->maximum(), 20);
        // One controller on one line makes a single request.
        EXPECT_EQ(dlg.GetRequestsSent(), 1);
        EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsDone(); }));
        EXPECT_EQ(dlg.GetDlgItemText(plat::IDCANCEL), u"Close");
        EXPECT_TRUE(pProgress->isHidden());
        EXPECT_TRUE(test::Click(&dlg, plat::IDCANCEL));
        return dlg.result();
    });
    dlg.DoModal();
    // Twenty value changes reaching 20 confirms one step per half event.
    EXPECT_EQ(nSteps, 20);
    EXPECT_EQ(nMaximum, 20);
    EXPECT_FALSE(g_bBusy);
    EXPECT_FALSE(Changed(dwGlobal));
    EXPECT_FALSE(Changed(dwOwn));
    ASSERT_FALSE(plat::script::MessageBoxes().isEmpty());
    EXPECT_EQ(plat::script::MessageBoxes().back().strText, u"All schedules downloaded successfully.\nElapsed time was 0 seconds.");
    EXPECT_EQ(plat::script::MessageBoxes().back().strCaption, u"Schedules Downloaded");
    EXPECT_TRUE(Logged(u"1 schedules downloaded successfully in 0 seconds"_s));

    // The thermostat's 6 o'clock events went first.
    std::vector<std::string> times;
    // Takes the time after "SC" in each event write. The thermostat's 6 o'clock events come first,
    // ahead of the global ones at 7.
    for (const std::string& frame : NewFrames())
        if (frame.rfind(">1WTC", 0) == 0 && frame.find("SC") != std::string::npos)
            times.push_back(frame.substr(frame.find("SC") + 2));
    // Ten times, four from the thermostat schedule and six from the global one, five minutes
    // apart.
    EXPECT_EQ(times, (std::vector<std::string>{"06:00", "06:05", "06:10", "06:15", "07:00", "07:05", "07:10", "07:15",
                                               "07:20", "07:25"}));
}

TEST_F(SerialTasksTest, ADownloadClearsTheChangedFlagsOfTheSchedulesItSentOnly)
{
    const uint32_t dwPlant = AddLineOwner(QStringLiteral("Plant"));
    const uint32_t dwQuarter = AddStat(QStringLiteral("Quarter"), dwPlant, 25);
    const uint32_t dwAnnex = AddUnconnected(QStringLiteral("Annex"));
    const uint32_t dwAnnexStat = AddStatRecord(dwAnnex, 4);
    StopPolling();
    // A web relay's schedule, changed: never part of a download.
    Elements::SWebRelayData relay(Doc()->NewElementID());
    relay.strName = QStringLiteral("Gate");
    // The web relay and its schedule are added straight to the document, with the schedule already
    // marked changed.
    ASSERT_TRUE(Doc()->AddWebRelay(relay));
    Elements::SScheduleWebRelayData relaySchedule(Doc()->NewElementID());
    relaySchedule.dwParentID = relay.dwID;
    relaySchedule.bChanged = 1;
    ASSERT_TRUE(Doc()->AddScheduleWebRelay(relaySchedule));
    const struct
    {
        uint32_t dwSchedule;
        bool bSent;
    } schedules[] = {
        {AddSchedule(dwPlant, 2, 2, 7), true},
        {AddSchedule(dwQuarter, 1, 2, 6), true},
        {AddSchedule(dwAnnex, 2, 2, 8), false},   // its controller is not connected
        {AddSchedule(dwAnnexStat, 1, 2, 9), false},
    };

    CSendSchedulesDlg dlg(Frame());
    // One answer for the warning about the unconnected device and one for the success box.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    plat::script::PushModalAction([&](QDialog&) {
        EXPECT_TRUE(test::Click(&dlg, CSendSchedulesDlg::IDC_GO));
        EXPECT_EQ(dlg.GetRequestsSent(), 1);
        EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsDone(); }));
        EXPECT_TRUE(test::Click(&dlg, plat::IDCANCEL));
        return dlg.result();
    });
    dlg.DoModal();
    EXPECT_EQ(Texts(plat::script::MessageBoxes()),
              (QStringList{"Warning: 1 device not connected.\nSchedules will only be sent to connected devices.",
                           "All schedules downloaded successfully.\nElapsed time was 0 seconds."}));
    for (const auto& s : schedules)
        EXPECT_EQ(Changed(s.dwSchedule), !s.bSent) << s.dwSchedule;
    // The web relay's schedule keeps its flag after a successful download.
    EXPECT_EQ(Doc()->GetScheduleWebRelayData(relaySchedule.dwID)->bChanged, 1);
    // Still true: the Annex schedules and the web relay schedule remain changed.
    EXPECT_TRUE(Doc()->HasChangedSchedules());
}

TEST_F(SerialTasksTest, CancellingWithTwoDownloadsOutstandingClosesOnceBothHaveReplied)
{
    const uint32_t dwPlant = AddLineOwner(QStringLiteral("Plant"));
    // A second line, with a controller of its own.
    m_pSecond = std::make_unique<sim::KazControllerDevice>(sim::LineDevice::Transport::Pty);
    ASSERT_TRUE(m_pSecond->Start());
    settings::ComPortDevice.Write(COM_PORT + 1, QString::fromStdString(m_pSecond->PtyPath()));
    const uint32_t dwWing = AddLineOwner(QStringLiteral("Wing"), true, COM_PORT + 1);
    StopPolling();
    const uint32_t dwFirst = AddSchedule(dwPlant, 2, 8, 6);
    const uint32_t dwSecond = AddSchedule(dwWing, 2, 8, 7);
    // Gives the event loop 200 ms before the replies of both devices are slowed.
    test::PumpFor(200);
    // Slow enough that the cancel lands before the last event, however busy the machine.
    SlowDevice(100);
    // SlowDevice hooks only the main device, so the second one gets the same 100 ms delay here.
    m_pSecond->Kaz().SetFrameHook([](const std::string&) { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
    NewFrames();
    m_pSecond->Kaz().ClearFrames();

    CSendSchedulesDlg dlg(Frame());
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    plat::script::PushModalAction([&](QDialog&) {
        EXPECT_TRUE(test::Click(&dlg, CSendSchedulesDlg::IDC_GO));
        // One request per line, so two are outstanding at once.
        EXPECT_EQ(dlg.GetRequestsSent(), 2);
        EXPECT_TRUE(WaitForFrame(">1RTC0"));
        // Both controllers have got this request before Cancel is pressed.
        EXPECT_TRUE(test::PumpUntil([&] { return Has(m_pSecond->Kaz().Frames(), ">1RTC0"); }));
        EXPECT_TRUE(test::Click(&dlg, plat::IDCANCEL));
        EXPECT_EQ(dlg.GetDlgItemText(CSendSchedulesDlg::IDC_STATUS), u"Cancellation in progress; please wait ...");
        EXPECT_FALSE(dlg.GetDlgItem(plat::IDCANCEL)->isEnabled());
        EXPECT_TRUE(dlg.IsCancelling());
        EXPECT_EQ(dlg.GetRepliesReceived(), 0);
        // Escape while cancelling does nothing.
        dlg.reject();
        EXPECT_FALSE(dlg.IsClosed());
        EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsClosed(); }));
        // The dialog closes only once both requests have replied.
        EXPECT_EQ(dlg.GetRepliesReceived(), 2);
        return dlg.result();
    });
    EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
    EXPECT_FALSE(g_bBusy);
    // A cancelled download leaves both schedules marked changed.
    EXPECT_TRUE(Changed(dwFirst));
    EXPECT_TRUE(Changed(dwSecond));
    EXPECT_EQ(plat::script::MessageBoxes().back().strText, u"Schedule download was cancelled.");
    EXPECT_EQ(plat::script::MessageBoxes().back().strCaption, u"Cancelled");
    EXPECT_TRUE(Logged(u"CSendSchedulesDlg::OnBnClickedCancel()  cancelling schedule download"_s));
    // Both stopped between their events.
    for (sim::KazController* pKaz : {&m_device.Kaz(), &m_pSecond->Kaz()}) {
        int nSent = 0;
        for (const std::string& frame : pKaz->Frames())
            nSent += frame.rfind(">1WTC", 0) == 0 && frame.find("SC") != std::string::npos;
        EXPECT_GE(nSent, 1);
        EXPECT_LT(nSent, 8);
    }
    // TearDown removes only the main device's hook, so the second device's hook is removed here.
    m_pSecond->Kaz().SetFrameHook(nullptr);
}

TEST_F(SerialTasksTest, AFailedVerificationKeepsTheChangedFlagsAndNamesTheDevicesLeftOut)
{
    const uint32_t dwPlant = AddLineOwner(QStringLiteral("Plant"));
    AddUnconnected(QStringLiteral("Annex"));
    StopPolling();
    const uint32_t dwGlobal = AddSchedule(dwPlant, 2, 3, 6);
    // A read-back fault on RTC requests, left on the device. Per the case's title and its expected
    // boxes, it makes the download's verification fail.
    sim::KazFault fault;
    fault.kind = sim::KazFault::BadReadBack;
    fault.mnemonic = "RTC";
    fault.count = -1;
    fault.after = 1;
    m_device.Kaz().AddFault(fault);

    CSendSchedulesDlg dlg(Frame());
    // Three answers for the three boxes this run shows.
    for (int i = 0; i < 3; ++i)
        plat::script::PushMessageBoxAnswer(plat::IDOK);
    plat::script::PushModalAction([&](QDialog&) {
        // The unconnected Annex is counted among the controllers and shown as offline.
        EXPECT_EQ(dlg.GetDlgItemText(CSendSchedulesDlg::IDC_CONTROLLERS), u"2 controllers (1 offline)");
        EXPECT_TRUE(test::Click(&dlg, CSendSchedulesDlg::IDC_GO));
        EXPECT_EQ(dlg.GetRequestsSent(), 1);
        EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsDone(); }));
        EXPECT_EQ(dlg.GetDlgItemText(plat::IDCANCEL), u"Close");
        EXPECT_TRUE(test::Click(&dlg, plat::IDCANCEL));
        return dlg.result();
    });
    dlg.DoModal();
    EXPECT_FALSE(g_bBusy);
    // After the failed verification, the global schedule stays changed.
    EXPECT_TRUE(Changed(dwGlobal));
    EXPECT_EQ(Texts(plat::script::MessageBoxes()),
              (QStringList{"Warning: 1 device not connected.\nSchedules will only be sent to connected devices.",
                           "Schedules could not be downloaded to all controllers.",
                           "Not all schedules could be downloaded."}));
    EXPECT_EQ(plat::script::MessageBoxes()[1].strCaption, u"Schedule Download Error");
    EXPECT_EQ(plat::script::MessageBoxes()[2].strCaption, u"Schedule Error");
}

TEST_F(SerialTasksTest, ADownloadThatFailsBeforeItsFirstEventIsNotTakenForDone)
{
    const uint32_t dwPlant = AddLineOwner(QStringLiteral("Plant"));
    StopPolling();
    const uint32_t dwGlobal = AddSchedule(dwPlant, 2, 2, 6);
    // The controller will not stop its system update, so no event goes out
    // and no step is reported.
    m_device.Kaz().AddFault({sim::KazFault::ErrorWord, "WSU", -1});
    NewFrames();

    CSendSchedulesDlg dlg(Frame());
    // Two answers: the update-stop error and the summary box.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    plat::script::PushModalAction([&](QDialog&) {
        EXPECT_TRUE(test::Click(&dlg, CSendSchedulesDlg::IDC_GO));
        EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsDone(); }));
        EXPECT_TRUE(test::Click(&dlg, plat::IDCANCEL));
        return dlg.result();
    });
    dlg.DoModal();
    EXPECT_TRUE(Changed(dwGlobal));
    EXPECT_EQ(Texts(plat::script::MessageBoxes()),
              (QStringList{"Unable to turn off system update.", "Not all schedules could be downloaded."}));
    // No event writes were sent, matching a download that never got past its start.
    for (const std::string& frame : NewFrames())
        EXPECT_NE(frame.rfind(">1WTC", 0), 0u) << frame;
}

TEST_F(SerialTasksTest, SendSchedulesSaysWhenThereIsNothingToDo)
{
    // Offline, and with no device connected, the dialog closes at once.
    const uint32_t dwAnnex = AddUnconnected(QStringLiteral("Annex"));
    // With only an unconnected controller, offline and online both end at once, each with its own
    // box.
    for (const bool bOffline : {true, false}) {
        g_bWorkOffline = bOffline;
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        CSendSchedulesDlg dlg(Frame());
        EXPECT_EQ(RunEndingItself(dlg), plat::IDCANCEL);
        g_bWorkOffline = false;
        EXPECT_EQ(plat::script::MessageBoxes().back().strText,
                  bOffline ? u"Cannot send schedules when working offline"_s
                           : u"There are no connected devices.  Nothing to do."_s);
    }
    // Later checks look only at boxes raised after this point.
    const qsizetype nBoxes = plat::script::MessageBoxes().size();

    // Only changed schedules, and none has changed: the dialog stays.
    const uint32_t dwPlant = AddLineOwner(QStringLiteral("Plant"));
    StopPolling();
    const uint32_t dwGlobal = AddSchedule(dwPlant, 2, 2, 6);
    // Clears Plant's flags, so Send Changed finds nothing to send.
    Doc()->ClearScheduleChangedFlags({dwPlant});
    NewFrames();
    CSendSchedulesDlg dlg(Frame());
    // One answer for the warning about Annex and one for the nothing-to-do box.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    plat::script::PushModalAction([&](QDialog&) {
        // With only changed schedules chosen, Go shows the box but leaves the dialog open with Go
        // still visible.
        EXPECT_TRUE(test::Click(&dlg, CSendSchedulesDlg::IDC_SEND_CHANGED));
        EXPECT_TRUE(test::Click(&dlg, CSendSchedulesDlg::IDC_GO));
        EXPECT_FALSE(dlg.IsClosed());
        EXPECT_FALSE(g_bBusy);
        EXPECT_TRUE(dlg.GetDlgItem(CSendSchedulesDlg::IDC_GO)->isVisible());
        EXPECT_TRUE(test::Click(&dlg, plat::IDCANCEL));
        return dlg.result();
    });
    dlg.DoModal();
    EXPECT_EQ(Texts(plat::script::MessageBoxes().mid(nBoxes)),
              (QStringList{"Warning: 1 device not connected.\nSchedules will only be sent to connected devices.",
                           "There are no changed schedules since the last download.\nNothing to do."}));
    EXPECT_EQ(plat::script::MessageBoxes().back().nType & plat::MB_ICONMASK, plat::MB_ICONINFORMATION);
    EXPECT_FALSE(Changed(dwGlobal));
    ASSERT_TRUE(Drain(dwPlant));
    // No schedule write went out during the whole exchange.
    for (const std::string& frame : NewFrames())
        EXPECT_EQ(frame.find("WTC"), std::string::npos) << frame;
    (void)dwAnnex;
}

TEST(SendSchedulesOrder, ByTimeOfDayThenRecurringBeforeRunOnceThenByAddress)
{
    // Every entry falls on the same day, so only the time of day, the events per day and the
    // address differ between them.
    const auto item = [](int nHour, int nMinute, int nEventsPerDay, uint16_t wAddress) {
        ScheduleListItem entry;
        plat::SYSTEMTIME st{};
        st.wYear = 2024, st.wMonth = 6, st.wDay = 3, st.wHour = uint16_t(nHour), st.wMinute = uint16_t(nMinute);
        plat::SystemTimeToVariantTime(st, entry.dtTime.m_dt);
        entry.nEventsPerDay = nEventsPerDay;
        entry.wAddress = wAddress;
        return entry;
    };
    std::vector<ScheduleListItem> items = {item(7, 0, 8, 1), item(7, 0, 4, 9), item(6, 30, 8, 0), item(7, 0, 4, 2),
                                           item(7, 0, 8, 0), item(5, 59, 4, 25)};
    CSendSchedulesDlg::SortScheduleList(items);
    std::vector<std::tuple<int, int>> order;
    for (const ScheduleListItem& entry : items)
        order.emplace_back(entry.nEventsPerDay, entry.wAddress);
    // The 5:59 and 6:30 entries come first by time. At 7:00, the entries with 4 events per day
    // come before those with 8, and each pair is ordered by address: (4,2), (4,9), (8,0), (8,1).
    EXPECT_EQ(order, (std::vector<std::tuple<int, int>>{{4, 25}, {8, 0}, {4, 2}, {4, 9}, {8, 0}, {8, 1}}));
}

} // namespace

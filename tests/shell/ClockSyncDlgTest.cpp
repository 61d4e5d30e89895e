// The clock dialog in the whole program: its status lines, a KAZ controller
// on a simulated serial line read and set against the PC clock and against
// Internet time, a web relay on loopback, and the refusals, which the
// automatic mode keeps silent.
#include "SerialTestSupport.h"

#include <arpa/inet.h>
#include <chrono>
#include <thread>

#include <QLabel>

#include "common/UiActions.h"
#include "dialogs/CClockSyncDlg.h"
#include "res/CommandIds.h"
#include "dialogs/DeviceClock.h"
#include "model/TimeTexts.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "shell/CMonitorBarRelay.h"
#include "sim/SntpSim.h"
#include "sim/WebRelaySim.h"
#include "views/WebRelayTestProject.h"

using namespace Qt::StringLiterals;

namespace {

// Times in these tests are offsets from this base. SetSimClock(T0 + n) makes the simulated device
// read n seconds ahead of it.
constexpr int64_t T0 = 1717243200; // 2024-06-01 12:00:00 UTC
// The controller is given this zone name, and the status lines quote it.
const QString kUtc = QStringLiteral("Coordinated Universal Time");

class ClockSyncDlgTest : public stest::SerialTest
{
protected:
    void SetUp() override
    {
        SerialTest::SetUp();
        ASSERT_NE(StartOnline(T0), nullptr);
        settings::SchedulerPause.Write(5);
        m_dwPlant = AddLineOwner(QStringLiteral("Plant"));
        // The status texts checked below name this zone.
        Kaz().strTimeZone = kUtc;
        StopPolling();
    }

    void TearDown() override
    {
        // These are process-wide values, so the ones the tests change are put back for the tests
        // that follow.
        g_nClockSyncSource = ID_SETUP_CLOCK_SOURCE_PC;
        settings::TimeServer.Write(QString());
        SerialTest::TearDown();
    }

    // The controller data is dereferenced without a check, so it is only valid while m_dwPlant
    // exists in the document.
    Elements::SControllerKazData& Kaz() { return *Doc()->GetControllerKazData(m_dwPlant); }

    // Runs the dialog for the device; the action sees it open.
    int Run(uint32_t dwID, bool bAutomatic, const std::function<void(CClockSyncDlg&)>& action)
    {
        int nResult = 0;
        {
            // The dialog is built in an inner scope so that it is destroyed before the final
            // check. g_bClockDlgOpen must be true from its construction and false after its
            // destruction.
            CClockSyncDlg dlg(Frame());
            dlg.m_dwID = dwID;
            dlg.m_bAutomatic = bAutomatic ? 1 : 0;
            EXPECT_TRUE(g_bClockDlgOpen);
            // The action is queued before DoModal. When the modal loop starts it runs the test's
            // action, waits until the dialog has closed itself or been hidden, and returns the
            // QDialog result as the result of DoModal.
            plat::script::PushModalAction([&](QDialog& d) {
                action(dlg);
                EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsClosed() || d.isHidden(); }));
                return d.result();
            });
            nResult = dlg.DoModal();
        }
        EXPECT_FALSE(g_bClockDlgOpen);
        return nResult;
    }

    QString Status(CClockSyncDlg& dlg) { return dlg.GetDlgItemText(CClockSyncDlg::IDC_STATUS); }

    // Zero until SetUp adds the controller.
    uint32_t m_dwPlant = 0;
};

} // namespace

// Controller differences of up to 10 seconds in either direction count as synchronized, and other
// devices allow up to 5. Up to 299 the count is shown without its sign, so -299 reads "299
// seconds". From 300 (or 301 for other devices) the text says "significantly different".
TEST(ClockSyncStatus, TextsByDeviceKindAndDifference)
{
    const struct
    {
        bool bController;
        int nDifference;
        const char16_t* pszText;
    } cases[] = {
        {true, 0, u"The clock on controller \"P\" is synchronized with the \"Z\" time zone."},
        {true, -10, u"The clock on controller \"P\" is synchronized with the \"Z\" time zone."},
        {true, 11, u"The clock on controller \"P\" is 11 seconds different from the \"Z\" time zone."},
        {true, -299, u"The clock on controller \"P\" is 299 seconds different from the \"Z\" time zone."},
        {true, 300, u"The clock on controller \"P\" is significantly different from the \"Z\" time zone. You should "
                    u"synchronize the clock."},
        {false, 5, u"The clock on \"P\" is synchronized with the \"Z\" time zone."},
        {false, -6, u"The clock on \"P\" is 6 seconds different from the \"Z\" time zone."},
        {false, 301, u"The clock on \"P\" is significantly different from the \"Z\" time zone. You should synchronize "
                     u"the clock."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CClockSyncDlg::StatusText(c.bController, u"P"_s, c.nDifference, u"Z"_s), QString::fromUtf16(c.pszText))
            << c.nDifference;
}

TEST_F(ClockSyncDlgTest, AControllerIsReadThenSetAndReadAgain)
{
    // Four seconds fast is no offset at all; twelve are shown.
    for (const auto& [nFast, strStatus] :
         {std::pair<int, QString>{4, u"The clock on controller \"Plant\" is synchronized with the \"Coordinated "
                                     u"Universal Time\" time zone."_s},
          {12, u"The clock on controller \"Plant\" is 12 seconds different from the \"Coordinated Universal Time\" "
               u"time zone."_s}}) {
        SetSimClock(T0 + nFast);
        // The frames recorded so far are dropped, so the list read after the loop holds only the
        // last iteration's frames.
        NewFrames();
        // The read answers only once the dialog has been seen waiting for it.
        m_device.Kaz().SetFrameHook([](const std::string& frame) {
            if (frame == ">1RSC")
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
        });
        Run(m_dwPlant, false, [&](CClockSyncDlg& dlg) {
            // Until the delayed read answers, the device time reads "(refreshing)" and Yes stays
            // disabled.
            EXPECT_EQ(Status(dlg), u"Please wait while the clock for controller \"Plant\" is read ...");
            EXPECT_EQ(dlg.GetDlgItemText(CClockSyncDlg::IDC_DEVICE_TIME), u"(refreshing)");
            EXPECT_FALSE(dlg.GetDlgItem(CClockSyncDlg::IDC_YES)->isEnabled());
            EXPECT_EQ(dlg.GetDlgItemText(CClockSyncDlg::IDC_DEVICE_CAPTION), u"Controller time");
            EXPECT_EQ(dlg.GetDlgItemText(CClockSyncDlg::IDC_REFERENCE_CAPTION), u"PC Clock");
            EXPECT_EQ(dlg.GetDlgItemText(CClockSyncDlg::IDC_QUESTION), u"Do you want to update the \"Plant\" clock?");
            EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsClockRead(); }));
            EXPECT_EQ(Status(dlg), strStatus);
            // A controller 4 seconds fast is recorded with offset 0, while one 12 seconds fast
            // keeps 12, so the device time shown is T0 or T0 + 12.
            EXPECT_EQ(Kaz().status.nClockOffset, nFast == 4 ? 0 : nFast);
            EXPECT_EQ(dlg.GetDlgItemText(CClockSyncDlg::IDC_DEVICE_TIME), FormatLocaleDateTime(T0 + Kaz().status.nClockOffset));
            if (nFast == 4) {
                // With no offset there is nothing to set, and No closes the dialog.
                EXPECT_TRUE(test::Click(&dlg, CClockSyncDlg::IDC_NO));
                return;
            }
            // Yes sets it; the status changes only when the read after the set answers.
            m_device.Kaz().SetFrameHook([&](const std::string& frame) {
                if (frame == ">1RSC")
                    SetSimClock(T0);
            });
            EXPECT_TRUE(test::Click(&dlg, CClockSyncDlg::IDC_YES));
            // While the set runs, No is disabled too, and the old 12-second status stays up.
            EXPECT_FALSE(dlg.GetDlgItem(CClockSyncDlg::IDC_NO)->isEnabled());
            EXPECT_EQ(Status(dlg), strStatus);
            EXPECT_TRUE(test::PumpUntil([&] { return Kaz().status.nClockOffset == 0; }));
            // Once the read after the set is back, the dialog switches to close-only: Yes is
            // hidden and No becomes Close.
            EXPECT_TRUE(dlg.IsCloseOnly());
            EXPECT_TRUE(dlg.GetDlgItem(CClockSyncDlg::IDC_YES)->isHidden());
            EXPECT_EQ(dlg.GetDlgItemText(CClockSyncDlg::IDC_NO), u"Close");
            EXPECT_EQ(Status(dlg), u"The clock on controller \"Plant\" is synchronized with the \"Coordinated Universal "
                                   u"Time\" time zone.");
            EXPECT_TRUE(test::Click(&dlg, CClockSyncDlg::IDC_NO));
        });
        // The hook is cleared after each run so that no lambda capturing this loop's locals
        // outlives it.
        m_device.Kaz().SetFrameHook(nullptr);
    }
    const std::vector<std::string> frames = NewFrames();
    // The date write must come directly before the time write, and a clock read must follow the
    // time write.
    const auto itSet = std::find(frames.begin(), frames.end(), ">1WSCD12:00:00");
    ASSERT_NE(itSet, frames.end());
    EXPECT_EQ(*(itSet - 1), ">1WSDD24-06-01.7");
    EXPECT_NE(std::find(itSet, frames.end(), ">1RSC"), frames.end()) << "read again";
}

TEST_F(ClockSyncDlgTest, InternetTimeIsThePcClockCorrectedByTheTimeServer)
{
    sim::SntpSim server;
    sim::SntpSim::Answer answer;
    // Both the server and the device are 30 seconds ahead of the PC, so against Internet time the
    // device counts as synchronized.
    answer.dClockOffset = 30;
    server.SetAnswer(answer);
    settings::TimeServer.Write(QStringLiteral("127.0.0.1:%1").arg(server.Port()));
    g_nClockSyncSource = ID_SETUP_CLOCK_SOURCE_NTP;
    // Without an Internet connection the dialog refuses Internet time, as the refusal test shows.
    plat::script::SetInternetConnection(QStringLiteral("eth0"));
    SetSimClock(T0 + 30);
    NewFrames();
    Run(m_dwPlant, false, [&](CClockSyncDlg& dlg) {
        EXPECT_EQ(dlg.GetDlgItemText(CClockSyncDlg::IDC_REFERENCE_CAPTION), u"Internet Time");
        // The correction comes from the server apart from the clock read. Waiting for at least 29
        // and allowing 1 second either way lets the measured offset round.
        EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsClockRead() && dlg.GetInternetCorrection() >= 29; }));
        EXPECT_LE(std::abs(dlg.GetInternetCorrection() - 30), 1);
        // The reference time is the PC time plus the correction.
        EXPECT_EQ(dlg.GetDlgItemText(CClockSyncDlg::IDC_REFERENCE_TIME),
                  FormatLocaleDateTime(T0 + dlg.GetInternetCorrection()));
        // Thirty seconds ahead of the PC is right on Internet time.
        EXPECT_EQ(Status(dlg), u"The clock on controller \"Plant\" is synchronized with the \"Coordinated Universal "
                               u"Time\" time zone.");
        EXPECT_TRUE(test::Click(&dlg, CClockSyncDlg::IDC_YES));
        EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsCloseOnly(); }));
        EXPECT_TRUE(test::Click(&dlg, CClockSyncDlg::IDC_NO));
    });
    // The set frames must carry Internet time (T0 + 30), not the PC's T0.
    EXPECT_TRUE(SetsClockNear(NewFrames(), 1, T0 + 30));
    // One dialog asks the server exactly once.
    EXPECT_EQ(server.Requests(), 1);
}

// A time server that cannot be used leaves the correction at 0 and says so:
// the dialog measures the device against the PC clock and sets it to that.
TEST_F(ClockSyncDlgTest, AnUnusableTimeServerIsToldAndThePcClockIsTheReference)
{
    // Seconds in a year of 365.25 days, used to put the server's answer fifty years off.
    constexpr double kYear = 365.25 * 86400;
    const QString kNote = QStringLiteral("The time server could not be used, so the PC clock is the reference.");
    sim::SntpSim server;
    settings::TimeServer.Write(QStringLiteral("127.0.0.1:%1").arg(server.Port()));
    // A short time-out keeps the silent case from holding the test up.
    settings::TimeServerTimeout.Write(300);
    g_nClockSyncSource = ID_SETUP_CLOCK_SOURCE_NTP;
    plat::script::SetInternetConnection(QStringLiteral("eth0"));
    // Once the PC clock is the reference, the reference zone shown is the PC's current zone, read
    // here for comparison.
    CTimeZoneArray zones;
    zones.LoadFromRegistry();
    // What the dialog shows the user, as the labels read.
    const auto shows = [](CClockSyncDlg& dlg, const QString& strText) {
        for (const QLabel* pLabel : dlg.findChildren<QLabel*>())
            if (!pLabel->isHidden() && pLabel->text() == strText)
                return true;
        return false;
    };
    const struct
    {
        const char* pszName;
        sim::SntpSim::Answer answer;
    } cases[] = {
        {"silent", {.bSilent = true}},
        {"fifty years ahead", {.dClockOffset = 50 * kYear}},
        {"fifty years behind", {.dClockOffset = -50 * kYear}},
        {"receive time years off the transmit time", {.nReceiveStamp = 0}},
        {"client mode", {.nMode = 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        server.SetAnswer(c.answer);
        // The request count before this case, so each case must add exactly one request.
        const int nAsked = server.Requests();
        // The device is 30 seconds ahead of the PC, and the PC clock is what it is measured
        // against here.
        SetSimClock(T0 + 30);
        NewFrames();
        Run(m_dwPlant, false, [&](CClockSyncDlg& dlg) {
            // An ASSERT failing inside the action returns only from the lambda, and Run still
            // waits for the dialog.
            ASSERT_TRUE(test::PumpUntil([&] { return dlg.IsClockRead() && shows(dlg, kNote); }));
            // A silent server's request is counted on its own thread, maybe after the time-out.
            EXPECT_TRUE(test::PumpUntil([&] { return server.Requests() > nAsked; }));
            // Exactly one more request: the rejected answer is not retried.
            EXPECT_EQ(server.Requests(), nAsked + 1);
            EXPECT_EQ(dlg.GetInternetCorrection(), 0);
            EXPECT_EQ(dlg.GetDlgItemText(CClockSyncDlg::IDC_REFERENCE_CAPTION), u"PC Clock");
            EXPECT_EQ(dlg.GetDlgItemText(CClockSyncDlg::IDC_REFERENCE_ZONE), zones.GetCurrentZoneName());
            EXPECT_EQ(dlg.GetDlgItemText(CClockSyncDlg::IDC_REFERENCE_TIME), FormatLocaleDateTime(T0));
            EXPECT_EQ(Status(dlg), u"The clock on controller \"Plant\" is 30 seconds different from the \"Coordinated "
                                   u"Universal Time\" time zone.");
            EXPECT_TRUE(test::Click(&dlg, CClockSyncDlg::IDC_YES));
            EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsCloseOnly(); }));
            EXPECT_TRUE(test::Click(&dlg, CClockSyncDlg::IDC_NO));
        });
        // The clock is set to the PC time T0, since the correction stayed 0.
        EXPECT_TRUE(SetsClockNear(NewFrames(), 1, T0));
    }
    settings::TimeServerTimeout.Write(0);
}

TEST_F(ClockSyncDlgTest, RefusalsSpeakOnlyWhenAskedAndAClockThatCannotBeReadClosesTheQuestion)
{
    // The Annex controller is added but never connected, which gives the "not connected" refusal.
    const uint32_t dwAnnex = [&] {
        Elements::SControllerKazData kaz(Doc()->NewElementID());
        kaz.strName = QStringLiteral("Annex");
        kaz.wNetworkAddress = 1;
        EXPECT_TRUE(CElementFactory::AddControllerKaz(kaz));
        return kaz.dwID;
    }();
    struct Case
    {
        const char* pszWhat;
        uint32_t dwID;
        bool bOffline;
        bool bInternetTime;
        QString strBox;
        bool bEndsItself;
    };
    // In the first two cases the dialog closes itself. In the offline case it stays open, and in
    // manual mode it stays close-only until No is clicked.
    const Case cases[] = {
        {"not connected", dwAnnex, false, false, "Unable to sync clock when device not connected.", true},
        {"no Internet", m_dwPlant, false, true, "Clock source is set to Internet Time but no Internet connection is available.",
         true},
        {"offline", m_dwPlant, true, false, "Cannot set controller clock when working offline.", false},
    };
    for (const Case& c : cases) {
        // Each refusal runs once by hand and once automatically. Only the manual run may show a
        // message box.
        for (const bool bAutomatic : {false, true}) {
            SCOPED_TRACE(std::string(c.pszWhat) + (bAutomatic ? " automatic" : ""));
            // Offline the line is still up; the dialog only refuses to set.
            g_bWorkOffline = c.bOffline;
            g_nClockSyncSource = c.bInternetTime ? ID_SETUP_CLOCK_SOURCE_NTP : ID_SETUP_CLOCK_SOURCE_PC;
            // The number of boxes shown so far, so only the boxes from this run are counted.
            const qsizetype nBoxes = plat::script::MessageBoxes().size();
            const bool bBox = !bAutomatic;
            // The queued answer lets the modal box return IDOK without waiting for a user.
            if (bBox)
                plat::script::PushMessageBoxAnswer(plat::IDOK);
            Run(c.dwID, bAutomatic, [&](CClockSyncDlg& dlg) {
                if (c.bEndsItself) {
                    EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsClosed(); }));
                    return;
                }
                // Offline, a manual run becomes close-only, while an automatic run does not.
                EXPECT_EQ(dlg.IsCloseOnly(), !bAutomatic);
                EXPECT_TRUE(test::Click(&dlg, CClockSyncDlg::IDC_NO));
            });
            // The globals are reset before the ASSERT below, so a failure does not leave later
            // iterations offline or on Internet time.
            g_bWorkOffline = false;
            g_nClockSyncSource = ID_SETUP_CLOCK_SOURCE_PC;
            const QList<plat::ShownMessageBox> boxes = plat::script::MessageBoxes().mid(nBoxes);
            ASSERT_EQ(boxes.size(), bBox ? 1 : 0);
            if (bBox) {
                EXPECT_EQ(boxes[0].strText, c.strBox);
            }
        }
    }

    // The controller does not answer its clock read, soon given up.
    g_nResponseDelay = 300;
    // Clock reads get no answer. With the response delay lowered to 300, the dialog soon reports
    // the clock as unavailable.
    sim::KazFault silence;
    silence.kind = sim::KazFault::Silence;
    silence.mnemonic = "RSC";
    silence.count = -1;
    m_device.Kaz().AddFault(silence);
    Run(m_dwPlant, false, [&](CClockSyncDlg& dlg) {
        EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsCloseOnly(); }));
        EXPECT_EQ(Status(dlg), u"The clock on controller \"Plant\" could not be accessed.");
        EXPECT_EQ(dlg.GetDlgItemText(CClockSyncDlg::IDC_DEVICE_TIME), u"(unavailable)");
        EXPECT_TRUE(dlg.GetDlgItem(CClockSyncDlg::IDC_YES)->isHidden());
        EXPECT_TRUE(test::Click(&dlg, CClockSyncDlg::IDC_NO));
    });
    // The failure is also written to the log, with the element ID in hex.
    EXPECT_TRUE(Logged(plat::Format(u"CClockSyncDlg::OnCmd_RSC()  time for dwID = %#x unavailable; nResult = 0", m_dwPlant)));
    // The fault is removed so that later clock reads answer again.
    m_device.Kaz().ClearFaults();
}

TEST_F(ClockSyncDlgTest, AWebRelayIsSetToItsZonesTimeAndOffset)
{
    sim::WebRelaySim relay;
    const QString strEastern = QStringLiteral("(UTC-05:00) Eastern Time (US & Canada)");
    // The relay is put in the Eastern zone with daylight-saving adjustment, which decides the
    // offset and local time it is sent.
    const uint32_t dwRelay = test::AddSimulatedWebRelay(*Doc(), relay.Port(), [&](Elements::SWebRelayData& r) {
        r.strName = QStringLiteral("Boiler");
        r.Timezone = strEastern;
        r.AdjustForDST = 1;
    });
    ASSERT_NE(dwRelay, 0u);
    Elements::SWebRelayData& rec = *Doc()->GetWebRelayData(dwRelay);
    // The dialog needs an established connection to read from and set the relay.
    ASSERT_TRUE(test::PumpUntil([&] { return rec.IsEstablished(); }));
    Frame()->GetRelayBar()->SetPolling(false, 60);
    // The relay's first state read is in: later it would overwrite the offset set here.
    ASSERT_TRUE(test::PumpUntil([&] { return (rec.status.nValidMask & 0x1000) != 0; }));
    // A difference of 6 seconds is written straight into the record, with a bit set in nValidMask,
    // so the dialog shows it without a clock read.
    rec.status.nValidMask |= 0x10;
    rec.status.nClockOffset = 6;

    Run(dwRelay, false, [&](CClockSyncDlg& dlg) {
        EXPECT_EQ(dlg.GetDlgItemText(CClockSyncDlg::IDC_DEVICE_CAPTION), u"Relay time");
        // Six seconds is more than the 5 a non-controller device may be off, so a number of
        // seconds is shown.
        EXPECT_EQ(Status(dlg), u"The clock on \"Boiler\" is 6 seconds different from the \""_s + strEastern + u"\" time zone."_s);
        // The device time is the relay's local time plus the 6-second offset.
        EXPECT_EQ(dlg.GetDlgItemText(CClockSyncDlg::IDC_DEVICE_TIME), FormatLocaleDateTime(GetWebRelayLocalTime(&rec) + 6));
        EXPECT_TRUE(test::Click(&dlg, CClockSyncDlg::IDC_YES));
        EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsCloseOnly(); }));
        EXPECT_EQ(Status(dlg), u"The clock on \"Boiler\" is synchronized with the \""_s + strEastern + u"\" time zone."_s);
        EXPECT_TRUE(test::Click(&dlg, CClockSyncDlg::IDC_NO));
    });
    // June in New York: 08:00 daylight time, five hours behind plus the hour of daylight saving.
    ASSERT_EQ(relay.ClockSetups().size(), 1u);
    const std::string strSetup = relay.ClockSetups()[0];
    EXPECT_NE(strSetup.find("utcOff=-4"), std::string::npos) << strSetup;
    EXPECT_NE(strSetup.find("thour=8&tmin=0&tsec=0"), std::string::npos) << strSetup;
    // After the set, the recorded offset is cleared.
    EXPECT_EQ(rec.status.nClockOffset, 0);
    // The relay connection is released while relay, declared first in this test, is still alive.
    Frame()->GetProxy().FreeAllControllers();
}

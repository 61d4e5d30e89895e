// Pictures of the wired-thermostat view, its four pages, the large graph,
// the alarm pop-up and the alarm history, taken from the whole program with a
// simulated KAZ controller on loopback; every button of them is pressed once.
// Runs only when CORVANE_WIRED_SHOTS names a folder, for example under Xvfb:
//   CORVANE_WIRED_SHOTS=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1400x1000x24"
//   build/test/tests/test_shell --gtest_filter='WiredScreenshot*'
#include "ShellTestSupport.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPixmap>

#include "comm/CProxy.h"
#include "comm/ControllerMessages.h"
#include "model/CJovDocHost.h"
#include "common/TestDates.h"
#include "common/UiActions.h"
#include "dialogs/CAlarmDlg.h"
#include "dialogs/CAlarmHistoryDlg.h"
#include "dialogs/TemperatureAlarms.h"
#include "model/SControllerData.h"
#include "model/SThermostatData.h"
#include "model/Utilities.h"
#include "platform/CTabCtrlSSL.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/Time.h"
#include "res/StringIds.h"
#include "shell/CMonitorBarStat.h"
#include "sim/KazDevices.h"
#include "views/CRightViewStat.h"
#include "views/CRightViewStatGraphDlg.h"
#include "views/TrendFile.h"

namespace {

using WiredScreenshotTest = stest::ShellTest;
using S = Elements::SThermostatStatus;

// Answers every message box with OK or Yes and lists what they said.
void AnswerBoxes(int nCount, int nAnswer = plat::IDOK)
{
    // Each pushed answer waits in a queue, so a call must come before the click whose box it
    // answers; nCount is how many boxes that click will show, and every one of them gets the same
    // nAnswer.
    for (int i = 0; i < nCount; ++i)
        plat::script::PushMessageBoxAnswer(nAnswer);
}

} // namespace

TEST_F(WiredScreenshotTest, ViewPagesAndDialogs)
{
    // An unset or empty variable skips the whole test, so ordinary runs write no pictures.
    const QString strFolder = qEnvironmentVariable("CORVANE_WIRED_SHOTS");
    if (strFolder.isEmpty())
        GTEST_SKIP() << "CORVANE_WIRED_SHOTS is not set";
    QDir().mkpath(strFolder);
    // A picture that fails to save counts as a non-fatal expectation, so the buttons after it are
    // still pressed.
    const auto save = [&](QWidget* pWidget, const QString& strName) { EXPECT_TRUE(SavePicture(strFolder, pWidget, strName)); };

    sim::KazControllerDevice device(sim::LineDevice::Transport::Tcp);
    ASSERT_TRUE(device.Start());
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    g_bWorkOffline = false;
    g_nResponseDelay = 500;
    g_nRetryInterval = 20;
    CJovDoc* pDoc = Doc();
    // The base name Plant is the same name the trend and alarm history files below are built from.
    pDoc->SetPathName(m_dir.filePath(QStringLiteral("Plant.zantrelip")));

    Elements::SControllerKazData kaz(pDoc->NewElementID());
    kaz.strName = QStringLiteral("Plant Room");
    kaz.wNetworkAddress = 1;
    kaz.nModel = 32;
    ASSERT_TRUE(pDoc->AddControllerKaz(kaz));
    pDoc->GetHost()->InsertTreeItem(kaz.dwID, 0);
    uint32_t dwLobby = 0;
    // Two thermostats go under the controller, Lobby at address 1 and Hall at address 2; every
    // later step works on Lobby only.
    for (const auto& [strName, nAddress] : {std::pair{QStringLiteral("Lobby"), 1}, {QStringLiteral("Hall"), 2}}) {
        Elements::SThermostatData stat(pDoc->NewElementID());
        stat.strName = strName;
        stat.dwParentID = kaz.dwID;
        stat.nAddress = nAddress;
        stat.strModel = QStringLiteral("HP32-BAXO");
        stat.strIndoorLabel = QStringLiteral("Room");
        stat.strOutdoorLabel = QStringLiteral("Outdoor");
        stat.strLed1Label = QStringLiteral("Filter");
        stat.strLed2Label = QStringLiteral("Fault");
        stat.bRemoteOutdoor = 1;
        stat.bLed1 = 1;
        // The limits are given in display degrees and turned into the document's internal unit
        // before they are stored.
        stat.fCoolMin = pDoc->GetInternalTemperature(70);
        stat.fCoolMax = pDoc->GetInternalTemperature(85);
        stat.fHeatMin = pDoc->GetInternalTemperature(55);
        stat.fHeatMax = pDoc->GetInternalTemperature(72);
        S& s = stat.status;
        // The status is filled in as if it had already been read, so the view has values to draw
        // before any poll answers.
        s.nValidMask = 0x7FFFF;
        s.bOnline = 1;
        s.nIndoorTemp = 71;
        s.nOutdoorTemp = 38;
        s.strMode = QStringLiteral("HEAT");
        s.strFan = QStringLiteral("FAN AUTO");
        s.strDayNight = QStringLiteral("DAY");
        s.nCoolDay = 75, s.nCoolNight = 80, s.nHeatDay = 68, s.nHeatNight = 62;
        s.strCall = QStringLiteral("HEAT");
        s.nStagesOn = 2;
        s.tLastQuery = plat::Now();
        s.bLed1State = 1;
        ASSERT_TRUE(pDoc->AddThermostat(stat));
        pDoc->GetHost()->InsertTreeItem(stat.dwID, kaz.dwID);
        // Only the first pass through the loop sets dwLobby, so it holds the Lobby id and not the
        // Hall id.
        if (!dwLobby)
            dwLobby = stat.dwID;
    }
    ASSERT_TRUE(pFrame->GetProxy().BuildNewController(kaz.dwID, 1, CONN_KIND_RAW_TCP, QStringLiteral("127.0.0.1"),
                                                      device.Port()));
    Elements::SControllerKazData* pKaz = pDoc->GetControllerKazData(kaz.dwID);
    test::PumpFor(300);
    // After a short pump the status is set by hand to what the controller table records once the
    // controller answers its polls, so the sends below go to an established controller.
    pKaz->status.nConnectionStatus = IDS_CONN_ESTABLISHED;
    pKaz->status.nValidMask |= 0x21;
    pKaz->status.bOnline = 1;

    // A day of readings, a gap, and two alarms in the indoor history.
    const int64_t tNow = plat::Now();
    plat::SYSTEMTIME st;
    plat::LocalTimeFromSeconds(tNow, st);
    // One trend file per year and month, named from the local date of tNow.
    QFile trend(TrendFileName(GetDataFolder() + QStringLiteral("Plant"), st.wYear, st.wMonth));
    ASSERT_TRUE(trend.open(QIODevice::WriteOnly));
    // Writes 97 readings 900 s apart, from tNow minus 96*900 = 86400 s (one day earlier) up to
    // tNow; i = 0 is a day ago and i = 96 is now.
    for (int i = 0; i <= 96; ++i) {
        STrendRecord r;
        r.wElementID = uint16_t(dwLobby);
        r.dwTime = uint32_t(tNow - (96 - i) * 900);
        // At i == 60 an extra record with element id 0, stamped one second before that reading, is
        // written ahead of it.
        if (i == 60) {
            trend.write(STrendRecord{0, r.dwTime - 1}.ToBytes());
        }
        // Indoor steps from 68 to 73 once every four readings and repeats every 24 (i = 23 gives
        // 68 + 5 = 73); outdoor climbs from 30 at i = 0 to 30 + 96/8 = 42 at i = 96.
        r.nIndoor = int8_t(68 + (i % 24) / 4);
        r.nOutdoor = int8_t(30 + i / 8);
        r.bMode = 0x20;
        r.nCoolDay = 75, r.nCoolNight = 80, r.nHeatDay = 68, r.nHeatNight = 62;
        // Stage bits 0x12 are set for the first four of every twelve readings, which is one hour
        // on in every three.
        r.bStage = (i % 12) < 4 ? 0x12 : 0x00;
        trend.write(r.ToBytes());
    }
    trend.close();
    QFile history(AlarmHistoryFileName(GetDataFolder(), QStringLiteral("Plant"), dwLobby, true));
    ASSERT_TRUE(history.open(QIODevice::WriteOnly));
    // The two entries are 7200 s and 3600 s before tNow, with readings 58 and -3.
    history.write(SAlarmHistoryRecord{uint32_t(tNow - 7200), 58}.ToBytes());
    history.write(SAlarmHistoryRecord{uint32_t(tNow - 3600), -3}.ToBytes());
    history.close();

    pFrame->resize(1250, 900);
    pFrame->show();
    pFrame->GetLeftView()->SelectItemByID(dwLobby);
    Settle();
    // Selecting Lobby should bring up the thermostat view; if another view is active the cast
    // gives null and the test stops here.
    auto* pView = dynamic_cast<CRightViewStat*>(pFrame->GetActiveRightView());
    ASSERT_NE(pView, nullptr);
    pView->UpdateView(true);

    // Thermostat Update: both sends (the device takes them).
    save(pFrame, QStringLiteral("1-update"));
    // Both answers are queued before the two sends, and each PumpUntil waits for the count of
    // shown boxes to reach 1 and then 2, so each send's box is counted before the next click.
    AnswerBoxes(2);
    ASSERT_TRUE(test::Click(&pView->GetUpdatePage(), CRightViewStatTabUpdate::IDC_DAY_SEND));
    ASSERT_TRUE(test::PumpUntil([] { return plat::script::MessageBoxes().size() >= 1; }));
    ASSERT_TRUE(test::Click(&pView->GetUpdatePage(), CRightViewStatTabUpdate::IDC_NIGHT_SEND));
    ASSERT_TRUE(test::PumpUntil([] { return plat::script::MessageBoxes().size() >= 2; }));

    // Attributes: ranges, factory, broadcast, lamps and labels.
    pView->GetTabs().ActivateSSLPage(1);
    save(pFrame, QStringLiteral("2-attributes"));
    CRightViewStatTabAttributes& attributes = pView->GetAttributesPage();
    using A = CRightViewStatTabAttributes;
    // The box count carries across pages: the ranges update brings it to 3, and the factory and
    // broadcast clicks together bring it to 5, each with one queued answer.
    AnswerBoxes(1);
    ASSERT_TRUE(test::Click(&attributes, A::IDC_UPDATE_RANGES));
    ASSERT_TRUE(test::PumpUntil([] { return plat::script::MessageBoxes().size() >= 3; }));
    AnswerBoxes(1);
    ASSERT_TRUE(test::Click(&attributes, A::IDC_FACTORY));
    AnswerBoxes(1);
    ASSERT_TRUE(test::Click(&attributes, A::IDC_BROADCAST));
    ASSERT_TRUE(test::PumpUntil([] { return plat::script::MessageBoxes().size() >= 5; }));
    // These four clicks get no queued answer; a failing click prints its id.
    for (int nID : {A::IDC_INDOOR_FITTED, A::IDC_RETURN_AIR, A::IDC_SUPPLY_AIR, A::IDC_LED2})
        ASSERT_TRUE(test::Click(&attributes, nID)) << nID;
    save(pFrame, QStringLiteral("3-attributes-after"));

    // Graphing, and the large graph from it.
    pView->GetTabs().ActivateSSLPage(2);
    auto* pLegend = static_cast<QListWidget*>(pView->GetGraphingPage().GetDlgItem(CRightViewStatTabGraphing::IDC_LEGEND));
    // Legend rows 1 to 3 are selected, and row 0 is left as it was.
    for (int i = 1; i < 4; ++i)
        pLegend->item(i)->setSelected(true);
    save(pFrame, QStringLiteral("4-graphing"));
    ASSERT_TRUE(test::Click(&pView->GetGraphingPage(), CRightViewStatTabGraphing::IDC_EXPAND));
    CRightViewStatGraphDlg* pGraph = pView->GetGraphDlg();
    pGraph->resize(980, 560);
    ASSERT_TRUE(test::Click(pGraph, CRightViewStatGraphDlg::IDC_BOLD));
    ASSERT_TRUE(test::Click(pGraph, CRightViewStatGraphDlg::IDC_DOTS));
    save(pGraph, QStringLiteral("5-graph-dialog"));
    ASSERT_TRUE(test::Click(pGraph, CRightViewStatGraphDlg::IDC_ALL_DATA));
    ASSERT_TRUE(test::Click(pGraph, CRightViewStatGraphDlg::IDC_CUSTOM));
    save(pGraph, QStringLiteral("6-graph-custom"));
    // The file answer is queued before the export click, so the export writes Lobby.csv into the
    // test folder and no dialog waits for input.
    plat::script::PushFileDialogAnswer(m_dir.filePath(QStringLiteral("Lobby.csv")));
    ASSERT_TRUE(test::Click(pGraph, CRightViewStatGraphDlg::IDC_EXPORT));
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("Lobby.csv"))));
    pGraph->close();

    // Alarms: history shown and exported, cleared after the question, copy.
    pView->GetTabs().ActivateSSLPage(3);
    save(pFrame, QStringLiteral("7-alarms"));
    using L = CRightViewStatTabAlarms;
    CRightViewStatTabAlarms& alarms = pView->GetAlarmsPage();
    ASSERT_TRUE(test::Click(&alarms, L::IDC_INDOOR_ON));
    // Pushed before the show click, this action runs when the history dialog opens: it saves the
    // picture, exports to history.txt through a queued file answer, and returns IDCANCEL to close
    // the dialog.
    plat::script::PushModalAction([&](QDialog& dlg) {
        save(&dlg, QStringLiteral("8-alarm-history"));
        plat::script::PushFileDialogAnswer(m_dir.filePath(QStringLiteral("history.txt")));
        EXPECT_TRUE(test::Click(&dlg, CAlarmHistoryDlg::IDC_EXPORT));
        return plat::IDCANCEL;
    });
    ASSERT_TRUE(test::Click(&alarms, L::IDC_INDOOR_SHOW));
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("history.txt"))));
    // Each of the next four clicks gets one queued answer: OK for the outdoor show and the outdoor
    // clear, No for the indoor clear and Yes for the copy.
    AnswerBoxes(1);
    ASSERT_TRUE(test::Click(&alarms, L::IDC_OUTDOOR_SHOW));
    AnswerBoxes(1, plat::IDNO);
    ASSERT_TRUE(test::Click(&alarms, L::IDC_INDOOR_CLEAR));
    AnswerBoxes(1);
    ASSERT_TRUE(test::Click(&alarms, L::IDC_OUTDOOR_CLEAR));
    AnswerBoxes(1, plat::IDYES);
    ASSERT_TRUE(test::Click(&alarms, L::IDC_COPY));
    ASSERT_TRUE(test::Click(&alarms, L::IDC_OUTDOOR_ON));

    // The alarm pop-up, parented to the thermostat table.
    auto* pAlarm = new CAlarmDlg(pFrame->GetStatBar());
    pAlarm->m_dwID = dwLobby;
    pAlarm->m_strControllerName = QStringLiteral("Plant Room");
    pAlarm->m_tAlarm = tNow;
    pAlarm->m_strStatName = QStringLiteral("Lobby");
    pAlarm->m_bIndoor = 1;
    pAlarm->m_nTemperature = 88;
    pAlarm->show();
    save(pAlarm, QStringLiteral("9-alarm-popup"));
    // Picks entry 2 of the remind control before Cancel closes the pop-up.
    ASSERT_TRUE(test::Choose(pAlarm, CAlarmDlg::IDC_REMIND, 2));
    ASSERT_TRUE(test::Click(pAlarm, plat::IDCANCEL));
    Settle();

    // Prints every box shown and every frame the device received, so the output lists what each
    // button led to; newlines in a box's text become spaces, giving one line per box.
    for (const plat::ShownMessageBox& box : plat::script::MessageBoxes())
        std::printf("box: [%s] %s\n", qPrintable(box.strCaption), qPrintable(QString(box.strText).replace(u'\n', u' ')));
    for (const std::string& frame : device.Kaz().Frames())
        std::printf("frame: %s\n", frame.c_str());
    // The controllers built through the proxy are freed before the test returns and the local
    // device is destroyed.
    pFrame->GetProxy().FreeAllControllers();
}

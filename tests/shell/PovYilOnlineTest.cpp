// The whole program against three simulated thermostats on loopback: one
// that answers, one that refuses the login and one that is silent. The
// project goes online; the table logs in, reads, polls and reconnects; the
// console shows the lines with secrets masked and logs them to disk.
#include "dialogs/CCredentialsDlg.h"
#include "common/UiActions.h"
#include "ShellTestSupport.h"

#include "common/LineTimes.h"
#include "common/QtPrinters.h"
#include "common/LoopbackStat.h"

#include <QApplication>
#include <QElapsedTimer>
#include <functional>
#include <optional>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>

#include "comm/CProxy.h"
#include "comm/CProxyConsole.h"
#include "dialogs/CCredentialsDlg.h"
#include "dialogs/CEditInject.h"
#include "platform/DlgItem.h"
#include "model/SLocationData.h"
#include "platform/FileDialog.h"
#include "platform/ModalDialog.h"
#include "platform/PopupMenu.h"
#include "platform/Time.h"
#include "ippages/settings/CRightViewPOVYILStatus.h"
#include "res/StringIds.h"
#include "shell/CMonitorBarPovYil.h"
#include "shell/CTraceConsoleLog.h"
#include "shell/CTraceList.h"
#include "uicore/WindowMessages.h"
#include "sim/PovYilServer.h"

namespace {

using Elements::SPovYilData;
using List = CMonitorBarPovYilListCtrl;
using sim::PovYilFault;
using sim::PovYilThermostat;

// 2024-03-05 14:07:09 UTC; the tests run with TZ=UTC.
constexpr std::int64_t kTime = 1709647629;

class PovYilOnlineTest : public stest::ShellTest
{
protected:
    void SetUp() override
    {
        stest::ShellTest::SetUp();
        m_times.emplace(250, 20, 2);
        plat::SetNowOverride(kTime);
        for (auto* pServer : {&good, &refusing, &silent})
            ASSERT_TRUE(pServer->Start());
        refusing.With([](PovYilThermostat& t) {
            t.SetCredentials("admin", "letmein");
            return 0;
        });
        silent.With([](PovYilThermostat& t) {
            t.Inject("", PovYilFault::MakeSilence(), -1);
            return 0;
        });

        ASSERT_TRUE(Start());
        ASSERT_TRUE(g_bWorkOffline); // the first start: nothing connects while the project is built
        m_dwLocation = AddLocation(u"Head Office"_qs);
        ASSERT_NE(m_dwLocation, 0u);
        m_dwGood = AddStat(u"Lobby"_qs, good.Port());
        m_dwRefusing = AddStat(u"Annex"_qs, refusing.Port());
        m_dwSilent = AddStat(u"Attic"_qs, silent.Port());
        ASSERT_TRUE(m_dir.isValid());
        Doc()->SetPathName(m_dir.filePath(u"Plant.zantrelip"_qs));

        g_bThermostatPollingEnable = true;
        g_nThermostatPollingInterval = 1;
        Frame()->ApplyPollingSettings();
    }

    void TearDown() override
    {
        if (Frame())
            Frame()->GetProxy().FreeAllControllers();
        for (auto* pServer : {&good, &refusing, &silent})
            pServer->Stop();
        m_times.reset();
        g_bThermostatPollingEnable = false;
        stest::ShellTest::TearDown();
    }

    uint32_t AddStat(const QString& strName, int nPort)
    {
        return CElementFactory::CreatePovYil(test::LoopbackStat(strName, nPort), m_dwLocation);
    }

    CMonitorBarPovYil& Bar() { return *Frame()->GetPovYilBar(); }
    SPovYilData& Rec(uint32_t dwID) { return *Doc()->GetPovYilData(dwID); }
    QString Cell(uint32_t dwID, int nKey) { return Bar().GetListCtrl().GetItemText(dwID, nKey); }
    int Image(uint32_t dwID) { return Bar().GetListCtrl().GetItemImage(dwID); }
    static int Count(sim::PovYilServer& server, const std::string& line)
    {
        int n = 0;
        for (const std::string& s : server.Lines())
            n += s == line;
        return n;
    }

    sim::PovYilServer good, refusing, silent;
    uint32_t m_dwLocation = 0, m_dwGood = 0, m_dwRefusing = 0, m_dwSilent = 0;
    std::optional<test::ShortLineTimes> m_times;
};

} // namespace

TEST_F(PovYilOnlineTest, ThreeThermostatsGoOnline)
{
    // The refused login asks for the credentials; the right ones log it in.
    plat::script::PushModalAction([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), u"Credentials Required");
        plat::SetDlgItemText(&d, CCredentialsDlg::IDC_PASSWORD, u"letmein"_qs);
        d.accept();
        return plat::IDOK;
    });
    Frame()->SetWorkOffline(false);

    // The thermostat that answers: login, version, data status, the first
    // reads, then the live values.
    ASSERT_TRUE(test::PumpUntil([&] { return !Rec(m_dwGood).lstStatus.empty(); }));
    const QStringList expectedFirst = {u"REV1"_qs, u"RDS1"_qs, u"RMTN1"_qs, u"RTS1"_qs, u"RMTD1"_qs,
                                       u"RCL1"_qs, u"RMNS1"_qs, u"RDC1"_qs, u"RMTG1"_qs, u"RRIN1"_qs,
                                       u"RRA1"_qs, u"RLR1"_qs, u"RAS1"_qs};
    QStringList lines;
    for (const std::string& s : good.Lines())
        lines << QString::fromStdString(s);
    ASSERT_GE(lines.size(), 14);
    EXPECT_TRUE(lines[0].startsWith(u"WMLS1Dadmin,"));
    // The first line of each command, in this order (some commands send more lines).
    qsizetype nAt = 1;
    for (const QString& first : expectedFirst) {
        while (nAt < lines.size() && lines[nAt] != first)
            ++nAt;
        EXPECT_LT(nAt, lines.size()) << first.toStdString() << " missing or out of order in "
                                     << lines.join(u' ').toStdString();
    }
    const SPovYilData& g = Rec(m_dwGood);
    EXPECT_EQ(g.nLoginState, 4);
    EXPECT_EQ(g.nModelCode, 2);
    EXPECT_EQ(g.strModel, u"POV32IP");
    EXPECT_EQ(g.bDataValid, 1);
    EXPECT_EQ(g.nConnectionStatus, int(IDS_CONN_ESTABLISHED));
    EXPECT_NE(Doc()->GetChild(m_dwGood, ET_POVYIL_REMOTE), 0u); // model 2 brings its remote sensors page
    EXPECT_EQ(Cell(m_dwGood, IDS_COL_STAT_ONLINE), u"Yes");
    EXPECT_EQ(Cell(m_dwGood, IDS_COL_STAT_INDOOR), u"72");
    EXPECT_EQ(Cell(m_dwGood, IDS_COL_STAT_OUTDOOR), u"45");
    EXPECT_EQ(Cell(m_dwGood, IDS_COL_STAT_MODE), u"Auto");
    EXPECT_EQ(Cell(m_dwGood, IDS_COL_STAT_ACTIVE_STAGE), u"Heat");
    EXPECT_EQ(Cell(m_dwGood, IDS_COL_STAT_LED1), u"On");
    EXPECT_EQ(Cell(m_dwGood, IDS_COL_STAT_LED2), u"");
    EXPECT_EQ(Cell(m_dwGood, IDS_COL_STAT_REMOTE_INDOOR), u"71");
    EXPECT_EQ(Cell(m_dwGood, IDS_COL_STAT_CLK), u"OCC");
    EXPECT_EQ(g.nFailureScore, 0);
    EXPECT_EQ(Image(m_dwGood), List::IMAGE_GREEN);

    // It polls at the configured interval: a data-status check a second, each
    // poll a status record. Of four more, one may be on its way already; the
    // last comes at least two intervals after the next (a timer may fire a
    // little early, and a retried check is still one poll).
    EXPECT_EQ(Bar().GetPollingInterval(), 1);
    EXPECT_TRUE(Bar().IsPolling());
    const int nBefore = Count(good, "RDS1");
    const size_t nRecords = Rec(m_dwGood).lstStatus.size();
    QElapsedTimer polling;
    polling.start();
    ASSERT_TRUE(test::PumpUntil([&] { return Rec(m_dwGood).lstStatus.size() >= nRecords + 4; }));
    EXPECT_GE(polling.elapsed(), 1800);
    EXPECT_GE(Count(good, "RDS1"), nBefore + 3);

    // The refusing one asked once for credentials and is now logged in.
    ASSERT_TRUE(test::PumpUntil([&] { return Rec(m_dwRefusing).nLoginState == 4; }));
    ASSERT_EQ(plat::script::ModalDialogs().size(), 1);
    EXPECT_EQ(Rec(m_dwRefusing).strPassword, u"letmein");
    EXPECT_TRUE(Doc()->IsModified());

    // The silent one: no answer to the login, connection dropped, red.
    ASSERT_TRUE(test::PumpUntil([&] { return Rec(m_dwSilent).nLoginState == 3; }));
    EXPECT_EQ(Cell(m_dwSilent, IDS_COL_STAT_ONLINE), u"No Response");
    ASSERT_TRUE(test::PumpUntil(
        [&] { return Rec(m_dwSilent).nConnectionStatus == int(IDS_CONN_DISCONNECTED); }));
    EXPECT_EQ(Image(m_dwSilent), List::IMAGE_RED);

    // It answers again: the polling tick reconnects it and it logs in.
    silent.With([](PovYilThermostat& t) {
        t.ClearFaults();
        return 0;
    });
    ASSERT_TRUE(test::PumpUntil([&] { return !Rec(m_dwSilent).lstStatus.empty(); }));
    EXPECT_EQ(Rec(m_dwSilent).nLoginState, 4);
    EXPECT_EQ(Cell(m_dwSilent, IDS_COL_STAT_ONLINE), u"Yes");
}

// A thermostat that goes away while online, by not answering its polls or by
// losing its connection, says so in the table and on its status page until it
// answers again.
TEST_F(PovYilOnlineTest, AThermostatThatGoesAwayShowsNoResponseUntilItAnswersAgain)
{
    refusing.Stop();
    silent.Stop();
    Frame()->SetWorkOffline(false);
    ASSERT_TRUE(test::PumpUntil([&] { return !Rec(m_dwGood).lstStatus.empty(); }));
    Frame()->GetLeftView()->SelectItemByID(m_dwGood);
    auto* pPage = dynamic_cast<CRightViewPOVYILStatus*>(Frame()->GetActiveRightView());
    ASSERT_NE(pPage, nullptr);
    using Page = CRightViewPOVYILStatus;
    auto marked = [&] {
        return !pPage->GetDlgItem(Page::IDC_NOT_CURRENT)->isHidden() && !pPage->GetDlgItem(Page::IDC_INDOOR)->isEnabled();
    };
    // Answering as the page shows it: a reading, current and not marked.
    auto answering = [&] {
        return Cell(m_dwGood, IDS_COL_STAT_ONLINE) == u"Yes" && pPage->GetDlgItem(Page::IDC_NOT_CURRENT)->isHidden() &&
               pPage->GetDlgItem(Page::IDC_INDOOR)->isEnabled() && pPage->GetDlgItemText(Page::IDC_INDOOR) == u"72°";
    };
    ASSERT_TRUE(answering()) << "the page shows what was read";

    // Each way leaves it away, with no event handled after the check that says so.
    const struct
    {
        const char* pszHow;
        std::function<bool()> fnGo;
        std::function<void()> fnReturn;
    } ways[] = {
        {"its polls go unanswered",
         [&] {
             // The table's polls only, so that no page read timing out line by
             // line stands in front of them.
             good.With([](PovYilThermostat& t) {
                 t.Inject("RDS", PovYilFault::MakeSilence(), -1);
                 t.Inject("RAS", PovYilFault::MakeSilence(), -1);
                 return 0;
             });
             return test::PumpUntil([&] { return Cell(m_dwGood, IDS_COL_STAT_ONLINE) == u"No Response"; });
         },
         [&] {
             good.With([](PovYilThermostat& t) {
                 t.ClearFaults();
                 return 0;
             });
         }},
        {"its connection fails",
         [&] {
             // No tick reconnects it before it is looked at.
             g_bThermostatPollingEnable = false;
             Frame()->ApplyPollingSettings();
             good.CloseConnections();
             return test::PumpUntil([&] { return Rec(m_dwGood).nConnectionStatus == int(IDS_CONN_DISCONNECTED); });
         },
         [&] {
             g_bThermostatPollingEnable = true;
             Frame()->ApplyPollingSettings();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.pszHow);
        ASSERT_TRUE(way.fnGo());
        EXPECT_EQ(Cell(m_dwGood, IDS_COL_STAT_ONLINE), u"No Response");
        EXPECT_TRUE(marked());
        const QString strMark = pPage->GetDlgItemText(Page::IDC_NOT_CURRENT);
        EXPECT_TRUE(strMark.startsWith(u"Not current: no answer from the thermostat since ")) << strMark.toStdString();
        EXPECT_EQ(pPage->GetDlgItemText(Page::IDC_INDOOR), u"72°") << "the last values stay, marked";
        way.fnReturn();
        ASSERT_TRUE(test::PumpUntil(answering));
        EXPECT_EQ(Rec(m_dwGood).nLoginState, 4);
    }
}

// The table's polls wait on the thermostat; with no page of it shown, the
// cursor stays as it was all the while.
TEST_F(PovYilOnlineTest, TheCursorIsNormalWhileTheTablePolls)
{
    refusing.Stop();
    silent.Stop();
    Frame()->SetWorkOffline(false);
    ASSERT_TRUE(test::PumpUntil([&] { return !Rec(m_dwGood).lstStatus.empty(); }));
    good.With([](PovYilThermostat& t) {
        t.Inject("RDS", PovYilFault::MakeLate(120), -1);
        t.Inject("RAS", PovYilFault::MakeLate(120), -1);
        return 0;
    });
    plat::SendMessage(Frame()->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, 0, 0);
    int nWaiting = 0;
    int nBusyCursor = 0;
    // Watched over two more polls, at least one of them seen waiting.
    const int nPolled = Count(good, "RDS1");
    EXPECT_TRUE(test::PumpUntil([&] {
        m_pApp->OnIdle(0);
        if (!Rec(m_dwGood).setPending.empty())
            ++nWaiting;
        if (QGuiApplication::overrideCursor() || Frame()->GetActiveRightView()->cursor().shape() != Qt::ArrowCursor)
            ++nBusyCursor;
        return nWaiting > 0 && Count(good, "RDS1") >= nPolled + 2 && Rec(m_dwGood).setPending.empty();
    })) << "the polls were seen waiting";
    EXPECT_EQ(nBusyCursor, 0);
}

TEST_F(PovYilOnlineTest, ConsoleShowsMaskedLinesAndLogsThemToDisk)
{
    refusing.Stop();
    silent.Stop();
    Frame()->SetWorkOffline(false);
    ASSERT_TRUE(test::PumpUntil([&] { return !Rec(m_dwGood).lstStatus.empty(); }));

    // The table's menu opens the console, which holds what was buffered.
    Bar().show();
    Bar().resize(900, 200);
    const int nRow = Bar().FindRow(m_dwGood);
    const QPoint ptRow = Bar().GetListCtrl().visualRect(Bar().GetListCtrl().model()->index(nRow, 1)).center();
    plat::script::PushPopupMenuChoice(CMonitorBarPovYil::ID_SHOW_CONSOLE);
    Bar().OnContextMenu(ptRow);
    CProxyData* pData = Frame()->GetProxy().GetProxyData(m_dwGood);
    ASSERT_TRUE(pData && pData->pConsole);
    auto* pConsole = dynamic_cast<CTraceConsoleLog*>(pData->pConsole.get());
    ASSERT_NE(pConsole, nullptr);
    EXPECT_TRUE(pConsole->isVisible());
    EXPECT_EQ(pConsole->windowTitle(), QStringLiteral("Console log for Lobby  (127.0.0.1 : %1)").arg(good.Port()));
    CTraceList& list = *pConsole->GetList();

    auto texts = [&](int nKind) {
        QStringList out;
        for (int i = 0; i < list.GetCount(); ++i) {
            const TraceEvent* e = list.GetEvent(i);
            const bool bTx = dynamic_cast<const TraceTX*>(e) != nullptr;
            const bool bRx = dynamic_cast<const TraceRX*>(e) != nullptr;
            if ((nKind == 7 && bTx) || (nKind == 5 && bRx))
                out << e->GetText();
        }
        return out;
    };
    const QStringList sent = texts(7);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent[0], u"WMLS1Dadmin,********"); // the digest never shows
    for (const QString& line : sent) {
        if (line.startsWith(u"WML")) {
            EXPECT_EQ(line, u"WMLS1Dadmin,********");
        }
    }
    EXPECT_TRUE(sent.contains(u"RAS1"_qs));
    EXPECT_TRUE(texts(5).join(u'|').contains(u"72,45,AUTO"));

    // A line typed into the console goes to the thermostat as it is; a
    // secret in it is masked in the window like any other.
    CEditInject* pEntry = test::Item<CEditInject>(*pConsole, CTraceConsoleLog::IDC_INJECT);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->GetElementID(), m_dwGood);
    auto typeLine = [&](const QString& text) {
        QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(pEntry, &focus);
        pEntry->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(pEntry, &enter);
    };
    typeLine(u"RTS1"_qs);
    typeLine(u"WMLS1Dadmin,c2VjcmV0"_qs);
    ASSERT_TRUE(test::PumpUntil([&] { return Count(good, "WMLS1Dadmin,c2VjcmV0") == 1; }));
    EXPECT_EQ(Count(good, "RTS1"), 2); // once among the first reads, once typed
    ASSERT_TRUE(test::PumpUntil([&] { return texts(7).count(u"WMLS1Dadmin,********"_qs) == 2; }));
    EXPECT_FALSE(texts(7).join(u'|').contains(u"c2VjcmV0"));

    // Disk logging appends what the window holds and every later line, CR LF.
    const QString strLog = m_dir.filePath(u"Lobby.log"_qs);
    {
        QFile file(strLog);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept\r\n");
    }
    plat::script::PushFileDialogAnswer(strLog);
    test::Item<QCheckBox>(*pConsole, CTraceConsoleLog::IDC_DISK)->click();
    ASSERT_TRUE(list.IsDiskLogging());
    EXPECT_EQ(plat::script::FileDialogs().last().strInitialPath, u"Lobby.log");
    const int nListed = list.GetCount();
    ASSERT_TRUE(test::PumpUntil([&] { return list.GetCount() > nListed + 3; })); // the next poll
    test::Item<QCheckBox>(*pConsole, CTraceConsoleLog::IDC_DISK)->click();
    ASSERT_FALSE(list.IsDiskLogging());
    const int nLogged = list.GetCount(); // nothing trimmed: far below the limit

    QFile file(strLog);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("kept\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const QList<QByteArray> fileLines = bytes.split('\n');
    EXPECT_EQ(fileLines.size() - 1, 1 + nLogged);
    int nWithCr = 0;
    for (qsizetype i = 0; i + 1 < fileLines.size(); ++i)
        nWithCr += fileLines[i].endsWith('\r');
    EXPECT_EQ(nWithCr, fileLines.size() - 1);
    EXPECT_TRUE(bytes.contains("> WMLS1Dadmin,********\r\n"));
    EXPECT_FALSE(bytes.contains("admin,Y")); // no digest text beyond the mask
    EXPECT_TRUE(fileLines[nLogged].startsWith(
        QStringLiteral("%1| ").arg(list.GetEvent(nLogged - 1)->GetSequence(), 6, 10, QChar(u'0')).toLatin1()));

    // The data log of the polls, byte for byte.
    QFile data(m_dir.filePath(u"datalogging/Head Office.Lobby.2024-03.csv"_qs));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    QFile fixture(QStringLiteral(CORVANE_TEST_DATA_DIR "/datalog/online/Head Office.Lobby.2024-03.csv"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray expected = fixture.readAll();
    const QList<QByteArray> dataLines = data.readAll().split('\n');
    const QList<QByteArray> fixtureLines = expected.split('\n');
    ASSERT_GE(dataLines.size(), 3); // header, at least one line, the final empty piece
    EXPECT_EQ(dataLines[0], fixtureLines[0]);
    for (qsizetype i = 1; i + 1 < dataLines.size(); ++i)
        EXPECT_EQ(dataLines[i], fixtureLines[1]) << i;
}

// The serial device tables polling a simulated controller on a pseudo-terminal
// at the shortest interval the user can set, with the program's times scaled
// down: --scale-ms is what one second of them takes here (20 by default), so
// the reply time-out of 5 s, the retry pause of 200 ms (3 tries) and a tick
// every 10 s (the controller table: 60 s) keep their proportions. Two wired
// thermostats, two relay modules and two controllers on one line.
//
// For each case, printed: the requests on the line not yet answered (sent
// minus replies handled) after every tenth tick, and how long a read made
// after the last tick (the first read a view of the first element makes)
// waits for its answer, here and in the program's own times.
//
//   bench_SerialPolling [--scale-ms=20] [--ticks=60]
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/CProxy.h"
#include "comm/CommandSet.h"
#include "comm/ControllerMessages.h"
#include "comm/KazRecords.h"
#include "comm/SCommandRequest.h"
#include "common/LineDrain.h"
#include "common/RelayModule.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/SControllerData.h"
#include "model/SThermostatData.h"
#include "platform/CJovSettings.h"
#include "platform/MessageInternal.h"
#include "platform/MessageTarget.h"
#include "platform/Profile.h"
#include "platform/UiScript.h"
#include "res/StringIds.h"
#include "shell/CJovApp.h"
#include "shell/CMainFrame.h"
#include "shell/CMonitorBarController.h"
#include "shell/CMonitorBarRelay.h"
#include "shell/CMonitorBarStat.h"
#include "sim/KazDevices.h"

namespace {

// The plant controller names this port, and the pseudo-terminal's path is stored in the settings
// under the same number, so the two must agree.
constexpr int kComPort = 3;

struct Options
{
    int nScaleMs = 20;
    int nTicks = 60;
};

// Flags are matched by prefix and anything else is ignored. atoi gives 0 for non-numbers, so
// values are clamped: the scale is at least 1 ms, and there are at least 10 ticks so the
// every-tenth-tick report prints at least once. For example, --ticks=5 becomes 10.
Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--scale-ms=", 11) == 0)
            options.nScaleMs = std::max(1, std::atoi(argv[i] + 11));
        else if (std::strncmp(argv[i], "--ticks=", 8) == 0)
            options.nTicks = std::max(10, std::atoi(argv[i] + 8));
    }
    return options;
}

// Drops debug output and the offscreen platform's "does not support" warnings, and passes
// everything else to stderr.
void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && !text.startsWith(u"This plugin does not support"))
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Runs the event loop until done() holds, checked every few ms, or the time is up.
bool RunUntil(int nMilliseconds, const std::function<bool()>& done)
{
    // Each pass runs a nested event loop for about 2 ms, so queued events, timers and replies are
    // handled before done() is checked again. The time-out is only tested between passes, so it
    // can be overrun by one pass. Returns false on time-out.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > nMilliseconds)
            return false;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Counts the command replies the user-interface thread receives, one by one
// or in the batches a controller thread hands over.
class ReplyCounter : public QObject
{
public:
    // Cumulative for the whole run and never reset. Each case takes a snapshot and subtracts it.
    long nReplies = 0;

protected:
    // Installed on the application, so it sees events for every object. It always defers to the
    // base filter, so counting never swallows an event.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == plat::detail::MessageEventType()) {
            Count(static_cast<plat::detail::MessageEvent*>(pEvent)->m_msg);
        } else if (pEvent->type() == plat::detail::BatchEventType()) {
            // A batch is counted message by message, so a batch carrying five replies adds five.
            for (const auto& message : static_cast<plat::detail::BatchEvent*>(pEvent)->m_messages)
                Count(message.event->m_msg);
        }
        return QObject::eventFilter(pObject, pEvent);
    }

private:
    // Only message numbers within CMD_FIRST_ID..CMD_LAST_ID, inclusive, count as command replies.
    void Count(plat::UINT msg)
    {
        if (msg >= plat::UINT(CMD_FIRST_ID) && msg <= plat::UINT(CMD_LAST_ID))
            ++nReplies;
    }
};

// The enumerators' order is the index into bars in main.
enum class Table { Thermostats, Relays, Controllers };
// Silent adds a silence fault to the simulated controller; Late delays every reply by 4 program
// seconds.
enum class Line { Answering, Silent, Late };

struct Case
{
    const char* pszWhat;
    Table table;
    Line line;
    bool bIndicators;
    int nTickSeconds; // the table's shortest polling interval
    int nTicks;       // 0: the --ticks given
};

} // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);
    QTemporaryDir home;
    // Settings, data and runtime folders all point into the temporary folder before QApplication
    // starts. QT_QPA_PLATFORM is set to offscreen only if not already set (overwrite flag 0).
    setenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")).constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")).constData(), 1);
    setenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()).constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(QuietHandler);
    QApplication qapp(argc, argv);
    plat::SetProfileFile(home.filePath("Corvane.conf"));
    // Prompts the program would show are printed to stderr instead.
    plat::script::Enable([](const QString& what) { std::fprintf(stderr, "prompt: %s\n", qPrintable(what)); });
    CJovApp::SetSplashTime(20);

    sim::KazControllerDevice device(sim::LineDevice::Transport::Pty);
    {
        // The simulated controller's state is locked while its units are set up, before Start.
        // Units 64 and 65 become the relay modules added at those addresses further down.
        std::lock_guard lock(device.Kaz().Mutex());
        device.Kaz().Unit(2);
        device.Kaz().Unit(64).relayModule = true;
        device.Kaz().Unit(65).relayModule = true;
    }
    if (!device.Start())
        return 1;
    // The serial connection on kComPort opens the pseudo-terminal.
    settings::ComPortDevice.Write(kComPort, QString::fromStdString(device.PtyPath()));
    settings::ClockSyncDontAskAgain.Write(1);

    CJovApp app;
    if (!app.InitInstance({QStringLiteral("corvane")}))
        return 1;
    // Waits up to 10 s for the application to report ready; the result is not checked.
    RunUntil(10000, [] { return bool(g_bReady); });
    CMainFrame* pFrame = app.GetMainWnd();
    CJovDoc& doc = *app.GetDocument();
    // The proxy only opens lines once the program is online.
    pFrame->SetWorkOffline(false);

    Elements::SControllerKazData plant(doc.NewElementID());
    plant.strName = QStringLiteral("Plant");
    plant.wNetworkAddress = 1;
    plant.nModel = 32;
    plant.wConnectionKind = CONN_KIND_SERIAL;
    plant.nComPort = kComPort;
    CElementFactory::AddControllerKaz(plant);
    // The later elements depend on the plant's line. The annex has no connection of its own and
    // rides on it through dwLineOwnerID.
    if (!RunUntil(10000, [&] { return doc.IsRootEstablished(plant.dwID); })) {
        std::fprintf(stderr, "the simulated controller's line did not come up\n");
        return 1;
    }
    Elements::SControllerKazData annex(doc.NewElementID());
    annex.strName = QStringLiteral("Annex");
    annex.wNetworkAddress = 2;
    annex.dwLineOwnerID = plant.dwID;
    annex.nModel = 16;
    annex.wConnectionKind = CONN_KIND_NONE;
    CElementFactory::AddControllerKaz(annex);
    std::vector<uint32_t> stats;
    for (int nAddress : {1, 2}) {
        Elements::SThermostatData stat(doc.NewElementID());
        stat.strName = QStringLiteral("Stat %1").arg(nAddress);
        stat.dwParentID = plant.dwID;
        stat.nAddress = nAddress;
        stat.strModel = QStringLiteral("HP32-BAXO");
        CElementFactory::AddThermostat(stat);
        stats.push_back(stat.dwID);
    }
    // The first module's ID is kept as the target of the relay table's read.
    const uint32_t dwModule = test::AddRelayModule(doc, QStringLiteral("Pumps 1"), plant.dwID, 64);
    test::AddRelayModule(doc, QStringLiteral("Pumps 2"), plant.dwID, 65);

    CMonitorBar* bars[] = {pFrame->GetStatBar(), pFrame->GetRelayBar(), pFrame->GetControllerBar()};
    // The tables' own timers are off, so polling happens only when the loop below fires a tick.
    for (CMonitorBar* pBar : bars)
        pBar->SetPolling(false, 60);
    ReplyCounter counter;
    qapp.installEventFilter(&counter);
    // Commands sent since the snapshot minus replies counted since it. For example, 120 sent and
    // 95 replies gives 25 waiting.
    const auto waiting = [&](int nSentBefore, long nRepliesBefore) {
        return long(CProxy::Get().GetSequence() - nSentBefore) - (counter.nReplies - nRepliesBefore);
    };
    // Everything sent so far answered: the line is idle.
    const auto drain = [&](int nCeilingMs) {
        // Returns false if the send fails or the marker's reply is not back within nCeilingMs.
        test::ReplyMarker marker(CMD_REV);
        return CProxy::Get().SendCommand(CMD_REV, plant.dwID, marker.GetSafeHwnd(), nullptr) != 0
               && RunUntil(nCeilingMs, [&] { return marker.bBack; });
    };
    // Clears the setup traffic so it is not counted in the first case.
    drain(30000);

    // With the default s = 20, this prints a time-out of 100 ms and a retry pause of 4 ms.
    const int s = options.nScaleMs;
    std::printf("Serial tables polled at their shortest interval; 1 s of the program's times takes %d ms here "
                "(reply time-out %d ms, retry pause %d ms, 3 tries)\n",
                s, 5 * s, std::max(1, s / 5));
    const Case cases[] = {
        {"wired thermostats, controller answering", Table::Thermostats, Line::Answering, false, 10, 0},
        {"wired thermostats, controller connected but silent", Table::Thermostats, Line::Silent, false, 10, 0},
        {"wired thermostats with both indicators, every answer 4 s late", Table::Thermostats, Line::Late, true, 10, 0},
        {"relay modules, controller silent", Table::Relays, Line::Silent, false, 10, 0},
        {"controllers, silent", Table::Controllers, Line::Silent, false, 60, 20},
    };
    for (const Case& c : cases) {
        // Set in every case so one case's indicator setting does not carry into the next.
        for (uint32_t dwID : stats)
            doc.GetThermostatData(dwID)->bLed1 = doc.GetThermostatData(dwID)->bLed2 = c.bIndicators ? 1 : 0;
        // Rescaled at the start of each case because the end of the previous case restores
        // g_nResponseDelay to 5000.
        g_nResponseDelay = 5 * s;
        g_nRetryInterval = std::max(1, s / 5);
        g_nRetryCount = 3;
        // At s = 20, a late answer arrives after 80 ms, inside the 100 ms time-out, so it is late
        // but not lost.
        device.SetReplyDelay(c.line == Line::Late ? 4 * s : 0);
        if (c.line == Line::Silent)
            device.Kaz().AddFault({sim::KazFault::Silence, "", -1});
        CMonitorBar& bar = *bars[int(c.table)];
        // An hour-long interval keeps the bar's own timer from firing during the case.
        bar.SetPolling(true, 3600); // ticked below, at the scaled interval

        std::printf("\n%s:\n  requests waiting after", c.pszWhat);
        const int nSent = CProxy::Get().GetSequence();
        const long nReplies = counter.nReplies;
        // The controller case has its own tick count of 20; the other cases use --ticks.
        const int nTicks = c.nTicks ? c.nTicks : options.nTicks;
        QElapsedTimer clock;
        clock.start();
        for (int n = 1; n <= nTicks; ++n) {
            bar.FireTimer(CMonitorBar::TIMER_POLL);
            // Each deadline counts from the start of the case, not from the previous tick, so
            // delays do not accumulate. For example, at s = 20 with a 10 s interval, tick 3 is due
            // at 600 ms; the controller table's ticks come 1,200 ms apart.
            const qint64 nDue = qint64(n) * c.nTickSeconds * s;
            // The +1 puts RunUntil's limit past the deadline; a tick that is already late still
            // waits at least 1 ms.
            RunUntil(int(std::max<qint64>(0, nDue - clock.elapsed())) + 1, [&] { return clock.elapsed() >= nDue; });
            if (n % 10 == 0)
                std::printf(" %d ticks: %ld%s", n, waiting(nSent, nReplies), n == nTicks ? "" : ",");
            std::fflush(stdout);
        }
        // Polling stops first, so the read below measures only the queue the ticks left behind.
        bar.SetPolling(false, 60);

        // The first read a view of the first element makes.
        int nCommand = CMD_ISOS;
        // The target defaults to the first thermostat, asked for stat 1's outdoor sensor; the
        // other tables switch the command, target and record below.
        uint32_t dwTarget = stats[0];
        std::unique_ptr<SPovYilValue> pRecord;
        if (c.table == Table::Thermostats) {
            auto pSensor = std::make_unique<SKazOutdoorSensor>();
            pSensor->nStat = 1;
            pRecord = std::move(pSensor);
        } else if (c.table == Table::Relays) {
            nCommand = CMD_RCS;
            dwTarget = dwModule;
            pRecord = std::make_unique<SKazFlag>();
        } else {
            nCommand = CMD_ROS;
            dwTarget = plant.dwID;
            pRecord = std::make_unique<SKazOutdoor>();
        }
        test::ReplyMarker read(nCommand);
        QElapsedTimer readClock;
        readClock.start();
        const bool bSent = CProxy::Get().SendCommand(nCommand, dwTarget, read.GetSafeHwnd(), pRecord) != 0;
        // Waits up to 30 real minutes; bBack is false if the send itself failed.
        const bool bBack = bSent && RunUntil(30 * 60 * 1000, [&] { return read.bBack; });
        const double ms = double(readClock.elapsed());
        if (bBack)
            std::printf("\n  a view's read made after the last tick came back after %.0f ms (%.1f s of the program's "
                        "times)\n",
                        ms, ms / s);
        else
            std::printf("\n  a view's read made after the last tick did not come back within %.0f ms\n", ms);

        // Faults, delay and time-out are restored before draining, so the next case starts on an
        // empty line.
        device.Kaz().ClearFaults();
        device.SetReplyDelay(0);
        g_nResponseDelay = 5000;
        if (!drain(30 * 60 * 1000))
            std::printf("  the line did not empty\n");
    }
    std::fflush(stdout);
    // The controllers' lines are freed before the application exits.
    pFrame->GetProxy().FreeAllControllers();
    return app.ExitInstance();
}

// The whole program polling many simulated IP thermostats on loopback: the
// project goes online, every thermostat logs in and makes its first reads,
// then the table polls them all every second (data status, LED states, live
// status, remote readings, a data-log line per status) for a while; at the
// end File > Exit closes the program without saving.
//
// Three processes: the simulators (at a lower priority, so they yield to the
// program and are not counted), the program, and this one, which times the
// program's end. Measured, each printed beside its goal:
// - the delay of the user-interface thread: how long an event queued for it
//   waits (as replies, repaints and input do), and the lateness of a 5 ms
//   timer with the longest stretch the thread spent computing (the rest of a
//   delay is waiting for a processor, which the machine's load decides);
// - the program's CPU time per thermostat poll (all its threads);
// - resident memory per thermostat above the empty project;
// - closing: File > Exit with its save question answered No, from the answer
//   to the end of the program's process;
// - the requests waiting for the thermostats' answers while they are polled,
//   and how long a request the user makes at the end (a read of the first
//   thermostat) waits for its answer behind them: with --late-ms every
//   simulated thermostat answers each line that much late (a remote site on a
//   slow link), and with --status-page the first one's status page is shown,
//   as a user watching it would have it.
//
//   bench_PovYilPolling [--seconds=30] [--thermostats=200] [--late-ms=0] [--status-page]
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <thread>
#include <vector>

#include "comm/CProxy.h"
#include "comm/PovYilCommandIds.h"
#include "ipstat/SCommandResult.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/SLocationData.h"
#include "model/SPovYilData.h"
#include "res/CommandIds.h"
#include "platform/MessageBox.h"
#include "platform/MessageTarget.h"
#include "platform/Profile.h"
#include "platform/SystemInfo.h"
#include "platform/UiScript.h"
#include "shell/CJovApp.h"
#include "shell/CLeftView.h"
#include "platform/CJovSettings.h"
#include "shell/CMainFrame.h"
#include "shell/CMonitorBarPovYil.h"
#include "uicore/WindowMessages.h"
#include "sim/PovYilServer.h"

namespace {

struct Options
{
    int nSeconds = 30;
    int nThermostats = 200;
    int nLateMs = 0;
    bool bStatusPage = false;
};

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0)
            options.nSeconds = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--thermostats=", 14) == 0)
            options.nThermostats = std::max(1, std::atoi(argv[i] + 14));
        else if (std::strncmp(argv[i], "--late-ms=", 10) == 0)
            options.nLateMs = std::max(0, std::atoi(argv[i] + 10));
        else if (std::strcmp(argv[i], "--status-page") == 0)
            options.bStatusPage = true;
    }
    return options;
}

bool ReadAll(int fd, void* p, size_t n)
{
    auto* bytes = static_cast<char*>(p);
    while (n > 0) {
        const ssize_t got = ::read(fd, bytes, n);
        if (got <= 0)
            return false;
        bytes += got;
        n -= size_t(got);
    }
    return true;
}

// The child: runs the simulated thermostats, tells their ports, and stops
// when the parent closes its end of the pipe.
[[noreturn]] void RunSimulators(int nCount, int nLateMs, int fdPorts, int fdStop)
{
    // They stand in for devices on the network, which take no processor time
    // on the user's machine: here they yield to the program.
    (void)!::nice(10);
    std::vector<std::unique_ptr<sim::PovYilServer>> servers;
    std::vector<int> ports;
    for (int i = 0; i < nCount; ++i) {
        auto pServer = std::make_unique<sim::PovYilServer>();
        ports.push_back(pServer->Start() ? pServer->Port() : 0);
        if (nLateMs > 0)
            pServer->With([&](sim::PovYilThermostat& t) {
                t.Inject("", sim::PovYilFault::MakeLate(nLateMs), -1);
                return 0;
            });
        servers.push_back(std::move(pServer));
    }
    (void)!::write(fdPorts, ports.data(), ports.size() * sizeof(int));
    ::close(fdPorts);
    char c;
    while (::read(fdStop, &c, 1) > 0) {
    }
    for (auto& pServer : servers)
        pServer->Stop();
    std::_Exit(0);
}

// Runs the real event loop (as the program's main loop does) until done()
// holds, checked every 50 ms, or the time is up.
void RunLoop(int nMilliseconds, const std::function<bool()>& done = {})
{
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(nMilliseconds);
    QTimer check;
    if (done) {
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (done())
                loop.quit();
        });
        check.start(50);
    }
    loop.exec();
}

std::string LoadAverage()
{
    double loads[3] = {};
    if (::getloadavg(loads, 3) < 1)
        return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.1f (%ld processors)", loads[0], ::sysconf(_SC_NPROCESSORS_ONLN));
    return text;
}

double CpuSeconds(int who)
{
    rusage usage{};
    ::getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ThreadCpuSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Run time and context switches of the process's other threads (the
// controllers), from the scheduler's own counts: a thread that runs for a few
// microseconds at a time is missed by tick-based accounting.
struct OtherThreads
{
    double cpuMs = 0;
    long switches = 0;
};

OtherThreads OtherThreadStats()
{
    OtherThreads total;
    const pid_t self = ::getpid();
    QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& name : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (name.toInt() == self)
            continue;
        QFile file(tasks.filePath(name) + QStringLiteral("/sched"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const int colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray key = line.left(colon).trimmed();
            if (key == "se.sum_exec_runtime")
                total.cpuMs += line.mid(colon + 1).trimmed().toDouble();
            else if (key == "nr_switches")
                total.switches += line.mid(colon + 1).trimmed().toLong();
        }
    }
    return total;
}

// The process's resident memory.
long ResidentBytes()
{
    long nPages = 0, nResident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &nPages, &nResident) != 2)
            nResident = 0;
        std::fclose(f);
    }
    return nResident * ::sysconf(_SC_PAGESIZE);
}

// A clock both processes read alike.
long long MonotonicNs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// The lateness of a short periodic timer on the user-interface thread, and
// how much of each gap the thread spent computing (the rest it waited for a
// processor, which a loaded machine decides).
class LoopDelayProbe
{
public:
    static constexpr int PERIOD_MS = 5;

    LoopDelayProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(PERIOD_MS);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { OnTick(); });
    }

    void Start()
    {
        m_delays.clear();
        m_busy.clear();
        m_clock.start();
        m_cpu = ThreadCpuSeconds();
        m_timer.start();
    }
    void Stop() { m_timer.stop(); }

    double MaxMs() const { return m_delays.empty() ? 0 : *std::max_element(m_delays.begin(), m_delays.end()); }
    double PercentileMs(double p) const
    {
        if (m_delays.empty())
            return 0;
        std::vector<double> sorted = m_delays;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))];
    }
    int CountOver(double ms) const
    {
        return int(std::count_if(m_delays.begin(), m_delays.end(), [ms](double d) { return d > ms; }));
    }
    // The longest stretch between two ticks that the thread spent computing.
    double MaxBusyMs() const { return m_busy.empty() ? 0 : *std::max_element(m_busy.begin(), m_busy.end()); }

private:
    void OnTick()
    {
        const qint64 nNs = m_clock.nsecsElapsed();
        m_clock.restart();
        m_delays.push_back(std::max(0.0, double(nNs) / 1e6 - PERIOD_MS));
        const double cpu = ThreadCpuSeconds();
        m_busy.push_back((cpu - m_cpu) * 1e3);
        m_cpu = cpu;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    std::vector<double> m_delays;
    std::vector<double> m_busy;
    double m_cpu = 0;
};

// How long an event queued for the user-interface thread waits before it is
// handled, as the replies, repaints and input do: another thread queues one
// every 5 ms stamped with its time.
class QueueDelayProbe : public QObject
{
public:
    static constexpr int PERIOD_MS = 5;

    ~QueueDelayProbe() override { Stop(); }

    void Start()
    {
        m_delays.clear();
        m_bRun = true;
        m_thread = std::thread([this] {
            while (m_bRun) {
                QCoreApplication::postEvent(this, new StampEvent(Clock::now()));
                std::this_thread::sleep_for(std::chrono::milliseconds(PERIOD_MS));
            }
        });
    }
    void Stop()
    {
        m_bRun = false;
        if (m_thread.joinable())
            m_thread.join();
        QCoreApplication::removePostedEvents(this);
    }

    double MaxMs() const { return m_delays.empty() ? 0 : *std::max_element(m_delays.begin(), m_delays.end()); }
    double PercentileMs(double p) const
    {
        if (m_delays.empty())
            return 0;
        std::vector<double> sorted = m_delays;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))];
    }
    int CountOver(double ms) const
    {
        return int(std::count_if(m_delays.begin(), m_delays.end(), [ms](double d) { return d > ms; }));
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != StampEvent::Type())
            return QObject::event(e);
        const auto waited = Clock::now() - static_cast<StampEvent*>(e)->posted;
        m_delays.push_back(std::chrono::duration<double, std::milli>(waited).count());
        return true;
    }

private:
    using Clock = std::chrono::steady_clock;
    struct StampEvent : QEvent
    {
        explicit StampEvent(Clock::time_point t) : QEvent(Type()), posted(t) {}
        static QEvent::Type Type()
        {
            static const auto type = QEvent::Type(QEvent::registerEventType());
            return type;
        }
        Clock::time_point posted;
    };

    std::atomic<bool> m_bRun{false};
    std::thread m_thread;
    std::vector<double> m_delays;
};

// Counts the completed commands the table fans out.
class ResultCounter : public plat::MessageTarget
{
public:
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override
    {
        if (msg == WMU_POVYIL_RESULT) {
            const auto* pResult = reinterpret_cast<const SCommandResult*>(lParam);
            ++nResults;
            if (pResult->nSeq == nWatched)
                bWatchedAnswered = true;
            if (pResult->nResult != 1)
                ++nFailed;
            else if (pResult->nCmd == CMD_RAS)
                ++nStatus;
            return 0;
        }
        return MessageTarget::WindowProc(msg, wParam, lParam);
    }
    long nResults = 0;
    long nFailed = 0;
    long nStatus = 0;
    int nWatched = 0; // a request whose answer is awaited
    bool bWatchedAnswered = false;
};

struct Phase
{
    const char* name;
    double wallS;
    double cpuS;
    double uiCpuS;
    double maxDelayMs;
    double p99DelayMs;
    int over50;
    double maxBusyMs;
    double maxTimerMs;
    double p99TimerMs;
    int timerOver50;
    long results;
    long failed;
    long status;
};

void Print(const Phase& p)
{
    std::printf("%-8s wall %6.2f s  program CPU %6.2f s (%5.1f%% of one core; UI thread %5.2f s)\n"
                "         queued-event delay max %6.1f ms, p99 %5.1f ms, %d over 50 ms\n"
                "         5 ms timer lateness max %6.1f ms, p99 %5.1f ms, %d over 50 ms; longest busy stretch %5.1f ms\n"
                "         replies %ld (%ld failed), status %ld\n",
                p.name, p.wallS, p.cpuS, 100.0 * p.cpuS / p.wallS, p.uiCpuS, p.maxDelayMs, p.p99DelayMs, p.over50,
                p.maxTimerMs, p.p99TimerMs, p.timerOver50, p.maxBusyMs, p.results, p.failed, p.status);
}

} // namespace

// The offscreen platform's notes about what it cannot do are noise here.
void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && !text.startsWith(u"This plugin does not support"))
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

namespace {

const char* Verdict(bool bMet)
{
    return bMet ? "met" : "NOT met";
}

void PrintWaitGoals(const Phase& p)
{
    std::printf("  %-8s UI waits over 50 ms: %5d          goal 0      %s\n", p.name, p.over50, Verdict(p.over50 == 0));
    std::printf("  %-8s UI wait p99: %8.1f ms          goal < 16 ms %s\n", p.name, p.p99DelayMs,
                Verdict(p.p99DelayMs < 16.0));
}

// Runs its action when the event it was posted arrives.
class AnswerStamp : public QObject
{
public:
    explicit AnswerStamp(std::function<void()> fnAction) : m_fnAction(std::move(fnAction)) {}

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        m_fnAction();
        return true;
    }

private:
    std::function<void()> m_fnAction;
};

// The program: what main() of the real program does, with the project built
// here, the figures taken while it runs, and File > Exit at the end. Returns
// the process's exit code; the parent times the end of this process.
int RunProgram(int argc, char** argv, const Options& options, const std::vector<int>& ports, int fdClosing)
{
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")).constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")).constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(QuietHandler);
    setenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()).constData(), 1);
    QApplication qapp(argc, argv);
    plat::SetProfileFile(home.filePath("Corvane.conf"));
    // Nothing may wait for a person: prompts get a harmless answer.
    plat::script::Enable([](const QString& what) { std::fprintf(stderr, "prompt: %s\n", qPrintable(what)); });
    plat::script::SetInternetConnection(QString());
    CJovApp::SetSplashTime(20);

    std::printf("%d simulated thermostats on loopback, polled every second for %d s", options.nThermostats,
                options.nSeconds);
    if (options.nLateMs > 0)
        std::printf(", each line answered %d ms late", options.nLateMs);
    if (options.bStatusPage)
        std::printf(", the first one's status page shown");
    std::printf("\n");
    CJovApp app;
    if (!app.InitInstance({QStringLiteral("corvane")}))
        return 1;
    RunLoop(10000, [] { return bool(g_bReady); });
    CMainFrame* pFrame = app.GetMainWnd();
    CJovDoc* pDoc = app.GetDocument();
    const long nEmptyBytes = ResidentBytes();

    auto pLocation = std::make_unique<Elements::SLocationData>(pDoc->NewElementID());
    pLocation->strName = QStringLiteral("Campus");
    const uint32_t dwLocation = pLocation->dwID;
    CElementFactory::AddLocation(std::move(pLocation));
    std::vector<uint32_t> ids;
    for (int i = 0; i < options.nThermostats; ++i) {
        Elements::SPovYilData record;
        record.strName = QStringLiteral("Stat%1").arg(i + 1, 3, 10, QChar(u'0'));
        record.addr.sin_family = AF_INET;
        record.addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        record.addr.sin_port = uint16_t(ports[size_t(i)]);
        record.strUser = QStringLiteral("admin");
        record.strPassword = QStringLiteral("admin");
        ids.push_back(CElementFactory::CreatePovYil(record, dwLocation));
    }
    pDoc->SetPathName(home.filePath("Campus.zantrelip")); // data logs go beside it
    RunLoop(200);
    const long nOfflineBytes = ResidentBytes();

    ResultCounter counter;
    pFrame->GetPovYilBar()->Subscribe(counter.GetSafeHwnd());
    g_bThermostatPollingEnable = true;
    g_nThermostatPollingInterval = 1;
    pFrame->ApplyPollingSettings();

    LoopDelayProbe probe;
    QueueDelayProbe queueProbe;
    auto measure = [&](const char* name, const std::function<void()>& run) {
        counter.nResults = counter.nFailed = counter.nStatus = 0;
        QElapsedTimer wall;
        const double cpu0 = CpuSeconds(RUSAGE_SELF);
        const double ui0 = ThreadCpuSeconds();
        wall.start();
        probe.Start();
        queueProbe.Start();
        run();
        queueProbe.Stop();
        probe.Stop();
        Phase p{name,
                double(wall.nsecsElapsed()) / 1e9,
                CpuSeconds(RUSAGE_SELF) - cpu0,
                ThreadCpuSeconds() - ui0,
                queueProbe.MaxMs(),
                queueProbe.PercentileMs(0.99),
                queueProbe.CountOver(50),
                probe.MaxBusyMs(),
                probe.MaxMs(),
                probe.PercentileMs(0.99),
                probe.CountOver(50),
                counter.nResults,
                counter.nFailed,
                counter.nStatus};
        Print(p);
        return p;
    };

    // Going online: every connection, login and first read at once.
    const Phase online = measure("online", [&] {
        pFrame->SetWorkOffline(false);
        RunLoop(60000, [&] {
            for (uint32_t dwID : ids) {
                const Elements::SPovYilData* pStat = pDoc->GetPovYilData(dwID);
                if (!pStat || pStat->lstStatus.empty())
                    return false;
            }
            return true;
        });
    });
    int nOnline = 0;
    for (uint32_t dwID : ids)
        nOnline += !pDoc->GetPovYilData(dwID)->lstStatus.empty();
    std::printf("         %d of %d thermostats logged in with live status\n", nOnline, options.nThermostats);
    const long nOnlineBytes = ResidentBytes();

    rusage ui0{};
    ::getrusage(RUSAGE_THREAD, &ui0);
    const OtherThreads others0 = OtherThreadStats();
    if (options.bStatusPage)
        pFrame->GetLeftView()->SelectItemByID(ids.front());
    // The requests sent and not yet answered, over every thermostat and page.
    auto waiting = [&] {
        size_t n = 0;
        std::vector<uint32_t> all;
        pDoc->GetElementsByType(0xFFFFFFFF, all);
        for (uint32_t dwID : all)
            if (const Elements::SDataHeader* pElement = pDoc->GetElement(dwID))
                n += pElement->setPending.size();
        return n;
    };
    const size_t nWaitingBefore = waiting();
    size_t nWaitingMost = nWaitingBefore;
    QTimer waitingProbe;
    QObject::connect(&waitingProbe, &QTimer::timeout, [&] { nWaitingMost = std::max(nWaitingMost, waiting()); });
    waitingProbe.start(100);
    const Phase polling = measure("polling", [&] { RunLoop(options.nSeconds * 1000); });
    waitingProbe.stop();
    const OtherThreads others1 = OtherThreadStats();
    const size_t nWaitingEnd = waiting();
    // A request of the user's, made now, waits behind what the polls queued.
    QElapsedTimer userWait;
    userWait.start();
    counter.nWatched = pFrame->GetPovYilBar()->GetAgent().Read<CMD_REV>(ids.front());
    RunLoop(120000, [&] { return counter.bWatchedAnswered; });
    std::printf("         requests waiting for an answer: %zu when polling began, at most %zu, %zu at the end; "
                "a read made then was %s %.2f s\n",
                nWaitingBefore, nWaitingMost, nWaitingEnd, counter.bWatchedAnswered ? "answered in" : "NOT answered within",
                double(userWait.elapsed()) / 1000.0);
    std::printf("         %.1f status replies a second (expected %d)\n", double(polling.status) / polling.wallS,
                options.nThermostats);
    rusage ui{};
    ::getrusage(RUSAGE_THREAD, &ui);
    if (polling.status > 0) {
        const double polls = double(polling.status);
        std::printf("         per thermostat poll: UI thread %.3f ms, %.2f context switches; other threads %.3f ms, "
                    "%.2f context switches\n",
                    1e3 * polling.uiCpuS / polls,
                    double(ui.ru_nvcsw + ui.ru_nivcsw - ui0.ru_nvcsw - ui0.ru_nivcsw) / polls,
                    (others1.cpuMs - others0.cpuMs) / polls, double(others1.switches - others0.switches) / polls);
    }
    std::printf("         UI thread context switches: %ld waiting, %ld preempted\n", ui.ru_nvcsw, ui.ru_nivcsw);
    const long nPollingBytes = ResidentBytes();
    size_t nTraceLines = 0;
    for (uint32_t dwID : ids)
        if (const CProxyData* pData = pFrame->GetProxy().GetProxyData(dwID))
            nTraceLines += pData->lstBuffered.size();
    const double kb = 1024.0;
    std::printf("resident memory: empty project %.0f KB; with %d thermostats offline +%.0f KB, online +%.0f KB, "
                "after polling +%.0f KB\n",
                double(nEmptyBytes) / kb, options.nThermostats, double(nOfflineBytes - nEmptyBytes) / kb,
                double(nOnlineBytes - nEmptyBytes) / kb, double(nPollingBytes - nEmptyBytes) / kb);
    std::printf("         console trace lines kept per connection: %.0f (at most %zu)\n",
                double(nTraceLines) / options.nThermostats, CProxyData::MAX_BUFFERED);

    const double cpuPerPollMs = polling.status > 0 ? 1e3 * polling.cpuS / double(polling.status) : 0;
    const double kbPerStat = double(nPollingBytes - nEmptyBytes) / kb / options.nThermostats;
    std::printf("goals (%d thermostats; load average now %s):\n", options.nThermostats, LoadAverage().c_str());
    PrintWaitGoals(online);
    PrintWaitGoals(polling);
    std::printf("  program CPU per thermostat poll: %.3f ms    goal <= 0.1 ms %s\n", cpuPerPollMs,
                Verdict(polling.status > 0 && cpuPerPollMs <= 0.1));
    std::printf("  resident memory per thermostat above an empty project: %.1f KB    goal <= 100 KB %s\n",
                kbPerStat, Verdict(kbPerStat <= 100.0));
    std::fflush(stdout);

    // File > Exit, the save question (the project built here was never saved)
    // answered No. The frame asks it in a step it queues behind whatever the
    // thread had to do already; an event queued just before that step stamps
    // the answer. The parent takes the time from the answer (and from the
    // command) to the end of this process; the stamps below show where it went.
    pFrame->GetPovYilBar()->Unsubscribe(counter.GetSafeHwnd());
    plat::script::PushMessageBoxAnswer(plat::IDNO);
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        std::fprintf(stderr, "the program did not close within 30 s\n");
        std::_Exit(2);
    });
    watchdog.start(30000);
    long long stamps[2] = {}; // File > Exit, the answer
    AnswerStamp answer([&] {
        stamps[1] = MonotonicNs();
        (void)!::write(fdClosing, stamps, sizeof stamps);
    });
    QTimer::singleShot(0, [&] {
        stamps[0] = MonotonicNs();
        QCoreApplication::postEvent(&answer, new QEvent(QEvent::User));
        app.OnCmdMsg(ID_APP_EXIT);
    });
    qapp.exec();
    const long long nLoopEnd = MonotonicNs();
    const int nCode = app.ExitInstance();
    const long long nExitInstance = MonotonicNs();
    const bool bAsked = plat::script::MessageBoxes().size() == 1;
    std::printf("closing: save question %s %.1f ms after File > Exit; the event loop ended %.1f ms after the "
                "answer, ExitInstance took %.1f ms\n",
                bAsked ? "answered No" : "NOT asked", double(stamps[1] - stamps[0]) / 1e6,
                double(nLoopEnd - stamps[1]) / 1e6, double(nExitInstance - nLoopEnd) / 1e6);
    std::fflush(stdout);
    return nCode;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);

    int fdPorts[2], fdStop[2], fdClosing[2];
    if (::pipe(fdPorts) != 0 || ::pipe(fdStop) != 0 || ::pipe(fdClosing) != 0)
        return 1;
    const pid_t simulators = ::fork();
    if (simulators < 0)
        return 1;
    if (simulators == 0) {
        ::close(fdPorts[0]);
        ::close(fdStop[1]);
        RunSimulators(options.nThermostats, options.nLateMs, fdPorts[1], fdStop[0]);
    }
    ::close(fdPorts[1]);
    ::close(fdStop[0]);
    std::vector<int> ports(size_t(options.nThermostats));
    if (!ReadAll(fdPorts[0], ports.data(), ports.size() * sizeof(int))) {
        std::fprintf(stderr, "the simulators did not start\n");
        return 1;
    }

    // The program runs in a process of its own, so its end can be timed.
    std::fflush(stdout);
    const pid_t program = ::fork();
    if (program < 0)
        return 1;
    if (program == 0) {
        ::close(fdClosing[0]);
        ::close(fdStop[1]);
        const int nCode = RunProgram(argc, argv, options, ports, fdClosing[1]);
        // As returning from main() does: static objects go too.
        std::exit(nCode);
    }
    ::close(fdClosing[1]);
    long long stamps[2] = {}; // File > Exit, the answer
    const bool bClosed = ReadAll(fdClosing[0], stamps, sizeof stamps);
    int status = 0;
    rusage programUsage{};
    ::wait4(program, &status, 0, &programUsage);
    const long long nEnd = MonotonicNs();
    const bool bClean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (bClosed) {
        const double ms = double(nEnd - stamps[1]) / 1e6;
        std::printf("  closing (File > Exit, no save), from the answer to the end of the process: %.1f ms    goal <= "
                    "250 ms %s%s\n",
                    ms, Verdict(ms <= 250.0 && bClean), bClean ? "" : " (the program did not end cleanly)");
        std::printf("  (from File > Exit itself: %.1f ms)\n", double(nEnd - stamps[0]) / 1e6);
    } else {
        std::printf("  closing: the program ended before File > Exit (exit status %d)\n", status);
    }

    ::close(fdStop[1]);
    rusage simUsage{};
    ::wait4(simulators, &status, 0, &simUsage);
    auto seconds = [](const rusage& u) {
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    std::printf("program process CPU in all %.2f s; simulators' CPU (not counted above): %.2f s; load average now "
                "%s\n",
                seconds(programUsage), seconds(simUsage), LoadAverage().c_str());
    return bClosed && bClean ? 0 : 1;
}

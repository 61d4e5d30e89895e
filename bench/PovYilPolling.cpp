// The whole program polling many simulated IP thermostats on loopback: the
// project goes online, every thermostat logs in and makes its first reads,
// then the table polls them all every second (data status, LED states, live
// status, remote readings, a data-log line per status) for a while.
//
// Measured: the program's CPU time (the simulators run in a child process, so
// they are not counted), and the delay of the user-interface thread's event
// loop, seen as the lateness of a 5 ms timer. Goal: no delay over 50 ms.
//
//   bench_PovYilPolling [--seconds=30] [--thermostats=200]
#include <QApplication>
#include <QElapsedTimer>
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
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "common/Pump.h"
#include "ipstat/PovYilCommandIds.h"
#include "ipstat/SCommandResult.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/SLocationData.h"
#include "model/SPovYilData.h"
#include "platform/MessageTarget.h"
#include "platform/Profile.h"
#include "platform/SystemInfo.h"
#include "platform/UiScript.h"
#include "shell/CJovApp.h"
#include "shell/CJovSettings.h"
#include "shell/CMainFrame.h"
#include "shell/CMonitorBarPovYil.h"
#include "shell/ShellMessages.h"
#include "sim/PovYilServer.h"

namespace {

struct Options
{
    int nSeconds = 30;
    int nThermostats = 200;
};

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0)
            options.nSeconds = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--thermostats=", 14) == 0)
            options.nThermostats = std::max(1, std::atoi(argv[i] + 14));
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
[[noreturn]] void RunSimulators(int nCount, int fdPorts, int fdStop)
{
    std::vector<std::unique_ptr<sim::PovYilServer>> servers;
    std::vector<int> ports;
    for (int i = 0; i < nCount; ++i) {
        auto pServer = std::make_unique<sim::PovYilServer>();
        ports.push_back(pServer->Start() ? pServer->Port() : 0);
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

// The lateness of a short periodic timer on the user-interface thread.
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
        m_clock.start();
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

private:
    void OnTick()
    {
        const qint64 nNs = m_clock.nsecsElapsed();
        m_clock.restart();
        m_delays.push_back(std::max(0.0, double(nNs) / 1e6 - PERIOD_MS));
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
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
    long results;
    long failed;
    long status;
};

void Print(const Phase& p)
{
    std::printf("%-8s wall %6.2f s  program CPU %6.2f s (%5.1f%% of one core; UI thread %5.2f s)  "
                "loop delay max %6.1f ms, p99 %5.1f ms, %d over 50 ms  replies %ld (%ld failed), status %ld\n",
                p.name, p.wallS, p.cpuS, 100.0 * p.cpuS / p.wallS, p.uiCpuS, p.maxDelayMs, p.p99DelayMs, p.over50,
                p.results, p.failed, p.status);
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);

    int fdPorts[2], fdStop[2];
    if (::pipe(fdPorts) != 0 || ::pipe(fdStop) != 0)
        return 1;
    const pid_t child = ::fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        ::close(fdPorts[0]);
        ::close(fdStop[1]);
        RunSimulators(options.nThermostats, fdPorts[1], fdStop[0]);
    }
    ::close(fdPorts[1]);
    ::close(fdStop[0]);
    std::vector<int> ports(size_t(options.nThermostats));
    if (!ReadAll(fdPorts[0], ports.data(), ports.size() * sizeof(int))) {
        std::fprintf(stderr, "the simulators did not start\n");
        return 1;
    }

    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")).constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")).constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    plat::SetProfileFile(home.filePath("Corvane.conf"));
    // Nothing may wait for a person: prompts get a harmless answer.
    plat::script::Enable([](const QString& what) { std::fprintf(stderr, "prompt: %s\n", qPrintable(what)); });
    plat::script::SetInternetConnection(QString());
    CJovApp::SetSplashTime(20);

    std::printf("%d simulated thermostats on loopback, polled every second for %d s\n", options.nThermostats,
                options.nSeconds);
    {
        CJovApp app;
        if (!app.InitInstance({QStringLiteral("corvane")}))
            return 1;
        test::PumpUntil([] { return bool(g_bReady); }, 10000);
        CMainFrame* pFrame = app.GetMainWnd();
        CJovDoc* pDoc = app.GetDocument();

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

        ResultCounter counter;
        pFrame->GetPovYilBar()->Subscribe(counter.GetSafeHwnd());
        g_bThermostatPollingEnable = true;
        g_nThermostatPollingInterval = 1;
        pFrame->ApplyPollingSettings();

        LoopDelayProbe probe;
        auto measure = [&](const char* name, const std::function<void()>& run) {
            counter.nResults = counter.nFailed = counter.nStatus = 0;
            QElapsedTimer wall;
            const double cpu0 = CpuSeconds(RUSAGE_SELF);
            const double ui0 = ThreadCpuSeconds();
            wall.start();
            probe.Start();
            run();
            probe.Stop();
            Phase p{name,
                    double(wall.nsecsElapsed()) / 1e9,
                    CpuSeconds(RUSAGE_SELF) - cpu0,
                    ThreadCpuSeconds() - ui0,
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
        measure("online", [&] {
            pFrame->SetWorkOffline(false);
            test::PumpUntil(
                [&] {
                    for (uint32_t dwID : ids) {
                        const Elements::SPovYilData* pStat = pDoc->GetPovYilData(dwID);
                        if (!pStat || pStat->lstStatus.empty())
                            return false;
                    }
                    return true;
                },
                60000);
        });
        int nOnline = 0;
        for (uint32_t dwID : ids)
            nOnline += !pDoc->GetPovYilData(dwID)->lstStatus.empty();
        std::printf("         %d of %d thermostats logged in with live status\n", nOnline, options.nThermostats);

        const Phase polling = measure("polling", [&] { test::PumpFor(options.nSeconds * 1000); });
        std::printf("         %.1f status replies a second (expected %d)\n",
                    double(polling.status) / polling.wallS, options.nThermostats);
        std::printf("goal (no loop delay over 50 ms while polling): %s\n",
                    polling.maxDelayMs <= 50.0 ? "met" : "NOT met");

        pFrame->GetPovYilBar()->Unsubscribe(counter.GetSafeHwnd());
        pFrame->GetProxy().FreeAllControllers();
    }
    ::close(fdStop[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::printf("simulators' CPU (child process, not counted above): %.2f s\n", CpuSeconds(RUSAGE_CHILDREN));
    return 0;
}

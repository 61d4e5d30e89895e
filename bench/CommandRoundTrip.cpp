// One device command end to end: CProxy::SendCommand, the controller thread,
// the line exchange with a loopback line device, the reply window. Beside it,
// in the same run, a plain blocking socket exchange with the same device. The
// goal is a median round trip within three times the plain exchange's
// ("median_ratio" of the proxy benchmark, printed again beside its goal at the
// end).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "comm/CLineController.h"
#include "comm/CLineInterface.h"
#include "comm/CProxy.h"
#include "comm/ControllerMessages.h"
#include "comm/SCommandRequest.h"
#include "model/CJovDoc.h"
#include "model/Elements.h"
#include "platform/Message.h"
#include "platform/MessageTarget.h"
#include "res/StringIds.h"
#include "platform/CJovSettings.h"
#include "sim/LineDevice.h"

namespace {

using Clock = std::chrono::steady_clock;

// Answers every line at once with its echo and a value.
class EchoDevice : public sim::LineDevice
{
protected:
    // The reply is the received line with a fixed list of values appended, so each exchange is a
    // single reply line.
    sim::Reply OnLine(const std::string& line) override { return sim::Reply::Line(line + " 72,70,HEAT"); }
};

// A line controller whose one command is an echoed read.
class EchoController : public CLineController
{
public:
    // Whatever nCommand asks for, the controller sends the same line. The request ends with
    // CMD_RESULT_NOT_CONNECTED when there is no interface or it is not connected. Otherwise it
    // ends with the exchange's result, which is lowered to 0 when a successful reply does not
    // parse.
    void ProcessCommand(SCommandRequest& req) override
    {
        if (!GetInterface() || !GetInterface()->IsConnected()) {
            req.nResult = CMD_RESULT_NOT_CONNECTED;
            return;
        }
        req.strCommand = QStringLiteral("RAS1");
        // Only a result of 1 counts as success here. A parse failure turns it into 0, and any
        // other value from the exchange passes through unchanged.
        int nResult = CommandResponse(req.strCommand, req.strResponse);
        QString strValue;
        if (nResult == 1 && !ParseResponse(req, strValue))
            nResult = 0;
        // The parsed value is stored only when the payload is an SPovYilText. Any other payload,
        // or none, is left as it was.
        if (nResult == 1)
            if (auto* pText = dynamic_cast<SPovYilText*>(req.pData.get()))
                pText->strText = strValue;
        req.nResult = nResult;
    }
};

// Ends the event loop that waits for it.
class ReplyWindow : public plat::MessageTarget
{
public:
    // The handler takes the request back out of wParam. -99 marks a reply that carried no request.
    // Quitting the loop lets the benchmark's exec() return and stop its clock.
    plat::LRESULT WindowProc(plat::UINT, plat::WPARAM wParam, plat::LPARAM) override
    {
        auto req = plat::TakePayload<SCommandRequest>(wParam);
        nLastResult = req ? req->nResult : -99;
        ++nReplies;
        loop.quit();
        return 0;
    }
    QEventLoop loop;
    int nReplies = 0;
    int nLastResult = 0;
};

// Records the controller's connection notice, which reaches this window as a posted message and is
// seen only while events are processed.
class MainWindow : public plat::MessageTarget
{
public:
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM, plat::LPARAM) override
    {
        if (msg == WMU_CONTROLLER_CONNECTED)
            bConnected = true;
        return 0;
    }
    bool bConnected = false;
};

// Set in main() before any benchmark runs. Every benchmark reads the device's port through it.
EchoDevice* g_pDevice = nullptr;

// Pumps events on the calling thread so that the posted connection notice can reach the frame.
// Gives up after 5 s and returns false, which the callers turn into a skipped benchmark.
bool WaitConnected(const MainWindow& frame)
{
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!frame.bConnected && Clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    }
    return frame.bConnected;
}
// The plain exchange's median. BM_ProxyCommandRoundTrip and main() read it for the ratio. 0 means
// the plain benchmark did not run or recorded nothing, and the ratio is then left out.
double g_plainMedianUs = 0;
double g_proxyMedianUs = 0;

// Sorts in place and takes the upper middle element for an even count. For example, {4, 1, 3, 2}
// sorts to {1, 2, 3, 4}, and index 2 gives 3. An empty vector gives 0.
double Median(std::vector<double>& v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_PlainSocketExchange(benchmark::State& state)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(g_pDevice->Port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        state.SkipWithError("connect failed");
        return;
    }
    std::vector<double> times;
    char buffer[256];
    for (auto _ : state) {
        const auto start = Clock::now();
        // The command ends with a carriage return only. The full 5 bytes must go out in one write,
        // or the run stops.
        if (::write(fd, "RAS1\r", 5) != 5) {
            state.SkipWithError("write failed");
            break;
        }
        std::string reply;
        // A reply may arrive in several pieces, so reading continues until a newline is seen. A
        // read of 0 or an error ends the wait, and that partial exchange is still timed.
        while (reply.find('\n') == std::string::npos) {
            ssize_t n = ::read(fd, buffer, sizeof(buffer));
            if (n <= 0)
                break;
            reply.append(buffer, size_t(n));
        }
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        benchmark::DoNotOptimize(reply);
    }
    ::close(fd);
    g_plainMedianUs = Median(times);
    state.counters["median_us"] = g_plainMedianUs;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainSocketExchange)->UseRealTime();

// The line layer alone: the exchange run on the calling thread, no thread
// hand-over, so the proxy's cost over it is the two hand-overs.
void BM_LineExchangeOnCallingThread(benchmark::State& state)
{
    MainWindow frame;
    EchoController controller; // not started: this thread plays its part
    // The frame's handle is passed so that the connection notice and trace lines go to this
    // thread's MainWindow.
    controller.ApplySetup(2, 1, frame.GetSafeHwnd());
    controller.CreateInterface(CONN_KIND_RAW_TCP, QStringLiteral("127.0.0.1"), g_pDevice->Port());
    if (!WaitConnected(frame)) {
        state.SkipWithError("no connection");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        SCommandRequest req;
        req.nCommand = 40007;
        req.pData = std::make_unique<SPovYilText>();
        // Called directly, so the exchange blocks this thread and no message crosses threads.
        controller.ProcessCommand(req);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (req.nResult != 1) {
            state.SkipWithError("command failed");
            break;
        }
        // The trace lines posted to the main window.
        QCoreApplication::sendPostedEvents();
    }
    state.counters["median_us"] = Median(times);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineExchangeOnCallingThread)->UseRealTime();

void BM_ProxyCommandRoundTrip(benchmark::State& state)
{
    // The thermostat's element id. Location 1 is its parent and is added first.
    constexpr plat::DWORD STAT = 2;
    MainWindow frame;
    CJovDoc doc;
    auto pLocation = std::make_unique<Elements::SLocationData>(1);
    doc.AddElement(std::move(pLocation));
    auto pStat = std::make_unique<Elements::SPovYilData>(STAT);
    pStat->dwParentID = 1;
    pStat->nModelCode = 2;
    pStat->nConnectionStatus = IDS_CONN_ESTABLISHED;
    doc.AddElement(std::move(pStat));
    CProxy proxy(frame.GetSafeHwnd());
    // The factory ignores its argument, so every controller the proxy builds is an EchoController.
    proxy.SetControllerFactory([](uint32_t) { return std::make_unique<EchoController>(); });
    proxy.BuildNewController(STAT, 1, CONN_KIND_RAW_TCP, QStringLiteral("127.0.0.1"), g_pDevice->Port());
    if (!WaitConnected(frame)) {
        state.SkipWithError("no connection");
        return;
    }
    ReplyWindow replies;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        // A return of 0 means the proxy refused the command. Otherwise the reply comes back later
        // as a message to the reply window, on this thread.
        if (proxy.SendCommand(40007, STAT, replies.GetSafeHwnd(), std::make_unique<SPovYilText>()) == 0) {
            state.SkipWithError("refused");
            break;
        }
        replies.loop.exec(); // the reply cannot be handled before this runs
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        // The result comes from the reply window. It is -99 when the message carried no request.
        if (replies.nLastResult != 1) {
            state.SkipWithError("command failed");
            break;
        }
    }
    proxy.FreeAllControllers();
    const double median = Median(times);
    g_proxyMedianUs = median;
    state.counters["median_us"] = median;
    // The ratio needs the plain benchmark to have run earlier in the same run. For example, a
    // proxy median of 90 us over a plain median of 30 us gives 3.0, which still meets the goal
    // checked in main().
    if (g_plainMedianUs > 0)
        state.counters["median_ratio"] = median / g_plainMedianUs;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProxyCommandRoundTrip)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Must exist before any benchmark creates event loops or posts messages.
    QCoreApplication app(argc, argv);
    // Shared settings read by the communication layer, set before any controller is built: online,
    // not closing, plus the response delay and retry values.
    g_bWorkOffline = false;
    g_bClosing = false;
    g_nResponseDelay = 5000;
    g_nRetryCount = 3;
    g_nRetryInterval = 200;
    // Lives for the whole run in main()'s scope, and g_pDevice points at it. If the device fails
    // to start, the program exits with 1 before any benchmark runs.
    EchoDevice device;
    if (!device.Start())
        return 1;
    g_pDevice = &device;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The summary is printed only when both medians were recorded.
    if (g_plainMedianUs > 0 && g_proxyMedianUs > 0) {
        const double ratio = g_proxyMedianUs / g_plainMedianUs;
        double loads[3] = {};
        // When getloadavg fails, the line reads "unknown 0.0".
        const bool bLoad = ::getloadavg(loads, 3) > 0;
        std::printf("round trip through proxy, controller thread, device and window: median %.1f us; plain blocking "
                    "exchange: median %.1f us\n"
                    "  ratio %.2f    goal <= 3 %s; load average %s%.1f\n",
                    g_proxyMedianUs, g_plainMedianUs, ratio, ratio <= 3.0 ? "met" : "NOT met", bLoad ? "" : "unknown ",
                    bLoad ? loads[0] : 0.0);
    }
    return 0;
}

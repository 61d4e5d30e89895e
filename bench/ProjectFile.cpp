// Opening and saving a large project: 1,000 IP thermostats with every page and
// a password, in 100 locations, with 50 web relays and 50 custom web pages.
// Opening is compared with a bare tinyxml parse of the same file; the goal is
// an open within twice the parse. Peak memory is the process's high-water mark.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <tinyxml.h>

#include "model/CJovDoc.h"
#include "model/CProjectFile.h"
#include "model/Elements.h"
#include "platform/CJovSettings.h"

using namespace Elements;

namespace {

// The counts fix the project's size. BuildProject picks parents by i % LOCATIONS, i * 2 and i * 2
// + 1, so WEB_RELAYS and CUSTOM_URLS must each be at most LOCATIONS / 2. With 100 locations, the
// relays take the even locations 0..98 and the custom pages the odd ones 1..99.
constexpr int LOCATIONS = 100;
constexpr int THERMOSTATS = 1000;
constexpr int WEB_RELAYS = 50;
constexpr int CUSTOM_URLS = 50;

// Set once in main before any benchmark runs. RawParse and OpenMs read this file, and
// BM_SaveProject writes beside it with ".saved" appended, so the file the others open stays
// unchanged.
QString g_strFile;

// Takes the next ID and advances the shared counter, so IDs stay consecutive and unique across the
// whole document.
template <class T>
void AddPage(CJovDoc& doc, uint32_t& dwNext, uint32_t dwParent)
{
    auto page = std::make_unique<T>(dwNext++);
    page->dwParentID = dwParent;
    doc.AddElement(std::move(page));
}

// Adds elements in a fixed order with IDs from 1, one per element. The order is the locations,
// then each thermostat followed by its 13 pages, then each relay followed by its schedule, then
// the custom URLs. That makes 100 + 1000 × 14 + 50 × 2 + 50 = 14,250 elements, and the last ID is
// 14,250.
void BuildProject(CJovDoc& doc)
{
    uint32_t dwNext = 1;
    std::vector<uint32_t> locations;
    for (int i = 0; i < LOCATIONS; ++i) {
        auto location = std::make_unique<SLocationData>(dwNext++);
        location->strName = QStringLiteral("Site %1").arg(i);
        location->strImagePath = QStringLiteral("/data/site%1.png").arg(i);
        location->strUser = QStringLiteral("owner%1@example.test").arg(i);
        location->strPassword = QStringLiteral("cloud-pass-%1").arg(i);
        // IDs are kept in creation order so the later loops can choose a parent by index.
        locations.push_back(location->dwID);
        doc.AddElement(std::move(location));
    }
    for (int i = 0; i < THERMOSTATS; ++i) {
        auto stat = std::make_unique<SPovYilData>(dwNext++);
        const uint32_t dwStat = stat->dwID;
        // Thermostat i goes to location i % 100, so each location gets ten. For example,
        // thermostat 257 goes to location index 57.
        stat->dwParentID = locations[i % LOCATIONS];
        stat->strName = QStringLiteral("Thermostat %1").arg(i);
        // Consecutive addresses from a fixed base, one per thermostat; htonl because s_addr holds
        // network byte order.
        stat->addr.sin_addr.s_addr = htonl(0x0A000000u + i);
        stat->addr.sin_port = 4000;
        stat->wHttpPort = 80;
        // The last three fields are i split into base-256 digits, written in decimal. For example,
        // i = 300 gives 0, 1 and 44.
        stat->strMac = QStringLiteral("00:1A:2B:%1:%2:%3").arg(i / 65536).arg(i / 256 % 256).arg(i % 256);
        stat->strUser = QStringLiteral("admin");
        stat->strPassword = QStringLiteral("secret-%1").arg(i);
        stat->nModelCode = 2;
        doc.AddElement(std::move(stat));
        // The pages take the 13 IDs right after their thermostat, so thermostat i has ID 101 + 14
        // × i (thermostat 0 is 101, thermostat 1 is 115).
        AddPage<SPovYilScheduleData>(doc, dwNext, dwStat);
        AddPage<SPovYilVacationData>(doc, dwNext, dwStat);
        AddPage<SPovYilEventData>(doc, dwNext, dwStat);
        AddPage<SPovYilWeatherData>(doc, dwNext, dwStat);
        AddPage<SPovYilConfigBasicData>(doc, dwNext, dwStat);
        AddPage<SPovYilDipSwitchesData>(doc, dwNext, dwStat);
        AddPage<SPovYilAlertsData>(doc, dwNext, dwStat);
        AddPage<SPovYilAlertDelaysData>(doc, dwNext, dwStat);
        AddPage<SPovYilEmailData>(doc, dwNext, dwStat);
        AddPage<SPovYilNetworkData>(doc, dwNext, dwStat);
        AddPage<SPovYilDateTimeData>(doc, dwNext, dwStat);
        AddPage<SPovYilRemoteData>(doc, dwNext, dwStat);
        AddPage<SPovYilRelayData>(doc, dwNext, dwStat);
    }
    for (int i = 0; i < WEB_RELAYS; ++i) {
        auto relay = std::make_unique<SWebRelayData>(dwNext++);
        const uint32_t dwRelay = relay->dwID;
        // Relay i hangs under location 2i, and its schedule takes the very next ID.
        relay->dwParentID = locations[i * 2];
        relay->strName = QStringLiteral("Gate %1").arg(i);
        relay->addr.sin_addr.s_addr = htonl(0x0B000000u + i);
        relay->Relay1Name = QStringLiteral("Lock");
        relay->Relay2Name = QStringLiteral("Light");
        relay->Timezone = QStringLiteral("Pacific Standard Time");
        doc.AddElement(std::move(relay));
        auto schedule = std::make_unique<SScheduleWebRelayData>(dwNext++);
        schedule->dwParentID = dwRelay;
        schedule->strName = QStringLiteral("Schedule");
        doc.AddElement(std::move(schedule));
    }
    for (int i = 0; i < CUSTOM_URLS; ++i) {
        auto url = std::make_unique<SCustomUrlData>(dwNext++);
        // The odd locations, so no location holds both a relay and a custom page.
        url->dwParentID = locations[i * 2 + 1];
        url->strName = QStringLiteral("Camera %1").arg(i);
        url->strUrl = QStringLiteral("http://10.12.0.%1/view").arg(i);
        url->strImagePath = QStringLiteral("CCTV");
        doc.AddElement(std::move(url));
    }
}

// Reads VmHWM, the process's peak resident size in kB, and returns -1 if the line is missing. The
// mark never falls, so each benchmark's counter also covers every earlier peak, including building
// the project in main.
long PeakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // rfind with position 0 only tests for the prefix. strtol then skips the spaces after the
    // 6-character key and stops at the unit.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The baseline: a bare tinyxml load of the same file, with no model built from it.
void RawParse()
{
    TiXmlDocument document;
    FILE* fp = std::fopen(QFile::encodeName(g_strFile).constData(), "rb");
    document.LoadFile(fp, TIXML_ENCODING_LEGACY);
    std::fclose(fp);
    // Using the root element keeps the parse from being optimised away.
    benchmark::DoNotOptimize(document.FirstChildElement());
}

// Opens the file into an empty document; the time is that of the open alone
// (not of making or freeing the document).
double OpenMs()
{
    CJovDoc doc;
    // The document is registered only for the duration of the open and unregistered before doc is
    // destroyed on return.
    CJovDoc::SetDoc(&doc);
    doc.OnNewDocument();
    const auto t0 = std::chrono::steady_clock::now();
    doc.OnOpenDocument(g_strFile);
    const double dMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    CJovDoc::SetDoc(nullptr);
    return dMs;
}

// Wall time of one bare parse, shaped as a plain function so MedianMs can take it.
double RawParseMs()
{
    const auto t0 = std::chrono::steady_clock::now();
    RawParse();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_RawTinyXmlParse(benchmark::State& state)
{
    for (auto _ : state)
        RawParse();
    state.counters["peak_kB"] = static_cast<double>(PeakKilobytes());
}
BENCHMARK(BM_RawTinyXmlParse)->Unit(benchmark::kMillisecond);

void BM_OpenProject(benchmark::State& state)
{
    // Manual time reports only the open itself. Building and destroying CJovDoc inside OpenMs
    // stays outside the figure.
    for (auto _ : state)
        state.SetIterationTime(OpenMs() / 1000.0);
    state.counters["peak_kB"] = static_cast<double>(PeakKilobytes());
}
BENCHMARK(BM_OpenProject)->UseManualTime()->Unit(benchmark::kMillisecond);

// The project is built once outside the timed loop; each iteration writes the whole project again.
void BM_SaveProject(benchmark::State& state)
{
    CJovDoc doc;
    CJovDoc::SetDoc(&doc);
    // StoreAll is given only a path, so the document to write is the one registered with SetDoc
    // just above.
    BuildProject(doc);
    const QString strPath = g_strFile + QStringLiteral(".saved");
    for (auto _ : state)
        benchmark::DoNotOptimize(CProjectFile::StoreAll(strPath));
    CJovDoc::SetDoc(nullptr);
    state.counters["peak_kB"] = static_cast<double>(PeakKilobytes());
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

// The median of a few runs, in milliseconds.
double MedianMs(double (*run)())
{
    std::vector<double> runs;
    // Nine runs is an odd count, so after sorting, runs[4] is the exact middle value.
    for (int i = 0; i < 9; ++i)
        runs.push_back(run());
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Settings and the data folder stay inside a temporary folder.
    QTemporaryDir home;
    // Set before QCoreApplication exists, so any settings or data path resolved afterwards lands
    // inside the temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
    QCoreApplication app(argc, argv);
    g_bReady = true;
    g_bWorkOffline = true;   // no connections are asked for

    // The file lives in the temporary folder and is removed with it when main returns.
    g_strFile = home.filePath("large.zantrelip");
    {
        // The built project lives only in this block, so the benchmarks start without it in
        // memory. The VmHWM peak still includes it.
        CJovDoc doc;
        CJovDoc::SetDoc(&doc);
        BuildProject(doc);
        if (!CProjectFile::StoreAll(g_strFile)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(g_strFile));
            return 1;
        }
        CJovDoc::SetDoc(nullptr);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The medians are taken after the library's runs. For example, a 40 ms parse and a 70 ms open
    // give a ratio of 1.75, within the goal of 2.
    const double dRaw = MedianMs(RawParseMs);
    const double dOpen = MedianMs(OpenMs);
    std::printf("project file %lld bytes; raw parse %.1f ms, open %.1f ms, open/raw %.2f (goal <= 2.00); "
                "peak memory %ld kB\n",
                static_cast<long long>(QFile(g_strFile).size()), dRaw, dOpen, dOpen / dRaw, PeakKilobytes());
    return 0;
}

// Every log line and trace line goes through plat::Format.
#include <benchmark/benchmark.h>

#include <QString>

#include "platform/Format.h"

// Combines several conversions in one call: %S takes a narrow string literal, %s a QString, then a
// prefixed hex value, a 64-bit unsigned value and two ints.
static void BM_FormatLogLine(benchmark::State& state)
{
    const QString name = QStringLiteral("Office thermostat");
    for (auto _ : state) {
        QString s = plat::Format(u"%S()  sending %s to dwTargetID = %#x at %I64u (%d of %d)",
                                 "CVacationManager::SendVacationSchedule", name, 0x1234u, 1709647629ULL, 2, 6);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FormatLogLine);

static void BM_FormatFloats(benchmark::State& state)
{
    for (auto _ : state) {
        // Fixed precisions, including a negative value and a value well below one.
        QString s = plat::Format(u"%0.1f %0.1f %.4f", 21.54, -3.25, 0.00012);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FormatFloats);

static void BM_FormatMaxLongText(benchmark::State& state)
{
    const QString big(100000, u'x');
    for (auto _ : state) {
        // The QString argument holds 100,000 characters against a limit of 2048, so the timing
        // includes handling text far beyond the limit.
        QString s = plat::FormatMax(2048, u"%S()  %s", "CProxy::SendCommand", big);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FormatMaxLongText);

BENCHMARK_MAIN();

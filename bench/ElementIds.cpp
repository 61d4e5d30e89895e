// Issuing element ids as opening a project does when it completes the pages
// of its thermostats: nine new pages for each of N thermostats (ids 1 to N).
// With ordinary ids each new id is one above the highest; once an element
// holds the top id (a file may say "-2"), new ids come from the gaps. Both
// should grow linearly with N.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/CJovDoc.h"
#include "model/Elements.h"

using namespace Elements;

namespace {

void CompletePages(benchmark::State& state, bool bTopIdTaken)
{
    const uint32_t nThermostats = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CJovDoc>();
        doc->AddElement(std::make_unique<SLocationData>(bTopIdTaken ? CJovDoc::MAX_ELEMENT_ID : nThermostats + 1));
        for (uint32_t dwID = 1; dwID <= nThermostats; ++dwID)
            doc->AddElement(std::make_unique<SPovYilData>(dwID));
        state.ResumeTiming();
        for (uint32_t dwID = 1; dwID <= nThermostats; ++dwID) {
            for (int nPage = 0; nPage < 9; ++nPage) {
                auto page = std::make_unique<SPovYilScheduleData>(doc->NewElementID());
                page->dwParentID = dwID;
                doc->AddElement(std::move(page));
            }
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_CompletePages(benchmark::State& state)
{
    CompletePages(state, false);
}
BENCHMARK(BM_CompletePages)->RangeMultiplier(3)->Range(1000, 27000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_CompletePagesTopIdTaken(benchmark::State& state)
{
    CompletePages(state, true);
}
BENCHMARK(BM_CompletePagesTopIdTaken)->RangeMultiplier(3)->Range(1000, 27000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

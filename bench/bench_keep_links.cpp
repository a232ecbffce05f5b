// Sort of a full program bank with Keep Combination Links off and on, while
// all four combination banks are full and every timbre plays from that bank:
// 512 combinations, 4096 INT timbres to follow. The goal: the sort with Keep
// Links on at most 1.2 times the sort with it off.

// core
#include "BenchView.h"
#include "core/document/RecordFields.h"
#include "core/links/LinkKeeper.h"

// std
#include <string>

// benchmark
#include <benchmark/benchmark.h>

using namespace quorvex;

namespace {

struct Fixture : BenchView {
    explicit Fixture(bool keepLinks)
    {
        // Names in descending order: the worst case for an ascending sort.
        for (int i = 0; i < 128; ++i) {
            ProgramRecord record;
            setRecordName(record.data(), "Program " + std::to_string(1000 - i));
            doc.m_programBanks[0].append(record);
        }
        for (auto& bank : doc.m_combinationBanks) {
            for (int c = 0; c < 128; ++c) {
                CombinationRecord record;
                setRecordName(record.data(), "Combination");
                for (int t = 0; t < kTimbreCount; ++t) {
                    setTimbreProgram(record.data(), t, (c * 8 + t * 17) % 128);
                    setTimbreBank(record.data(), t, 0);
                    setTimbreModeChannel(record.data(), t, kTimbreInt, t);
                }
                bank.append(record);
            }
        }
        LinkKeeper::setOn(port.profile(), keepLinks);
        show();
    }
};

void BM_SortFullBankWithCombinations(benchmark::State& state)
{
    Fixture f(state.range(0) != 0);
    const auto programs = f.doc.m_programBanks[0];
    const auto combinations = f.doc.m_combinationBanks;
    for (auto _ : state) {
        state.PauseTiming();
        f.doc.m_programBanks[0] = programs;
        f.doc.m_combinationBanks = combinations;
        state.ResumeTiming();
        f.view.SortItems(+1);
    }
    state.SetLabel(state.range(0) != 0 ? "Keep Links on" : "Keep Links off");
}
BENCHMARK(BM_SortFullBankWithCombinations)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

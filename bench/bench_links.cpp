// The link report over a full document: every program of Program A selected
// (128 x 4 x 128 combination reads, the worst case of the programs side), and
// every combination of Combination A selected (128 x 8 timbre lookups). The
// goal: each well within one 60 Hz frame (16.7 ms).

// core
#include "BenchView.h"
#include "core/links/LinkReport.h"
#include "core/document/RecordFields.h"

// std
#include <stdexcept>
#include <string>
#include <vector>

// benchmark
#include <benchmark/benchmark.h>

using namespace quorvex;

namespace {

/// Four full program banks and four full combination banks; combination l of
/// bank k plays program (l + t) % 128 of bank t % 4 in timbre t, so every
/// program is used by many combinations.
void fillDocument(CMDIDoc& doc)
{
    for (int b = 0; b < 4; ++b) {
        for (int i = 0; i < 128; ++i) {
            ProgramRecord program;
            setRecordName(program.data(), "Program " + std::to_string(i));
            doc.m_programBanks[b].append(program);
            CombinationRecord combination;
            setRecordName(combination.data(), "Combi " + std::to_string(i));
            for (int t = 0; t < kTimbreCount; ++t) {
                setTimbreModeChannel(combination.data(), t, kTimbreInt, t);
                setTimbreBank(combination.data(), t, t % 4);
                setTimbreProgram(combination.data(), t, (i + t) % 128);
            }
            doc.m_combinationBanks[b].append(combination);
        }
    }
}

struct Fixture : BenchView {
    explicit Fixture(int bank)
    {
        fillDocument(doc);
        show();
        window.selectComboEntry(1004, bank);
        window.listBox(1005).setRangeSelected(0, 127, true);
        if (view.currentBank() != bank || window.listBox(1005).selectedCount() != 128)
            throw std::logic_error("the bench view does not show a full selected bank");
    }
};

/// The whole bank selected: Program A (0) reads every combination of the four
/// combination banks once per program; Combination A (4) lists every timbre.
void BM_LinksAllSelected(benchmark::State& state)
{
    Fixture f(static_cast<int>(state.range(0)));
    std::size_t lines = 0;
    for (auto _ : state) {
        const LinkReport report = BuildLinkReport(f.view);
        lines = report.lines.size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_LinksAllSelected)->ArgName("bank")->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace

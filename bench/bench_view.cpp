// The view's two whole-bank operations on a full bank of 128 programs:
// rebuilding the list, and the neighbour-pass sort (8128 comparisons). The
// goal: each well within one 60 Hz frame (16.7 ms).

// core
#include "BenchView.h"
#include "core/document/RecordFields.h"

// std
#include <string>

// benchmark
#include <benchmark/benchmark.h>

using namespace quorvex;

namespace {

/// A program bank of 128 records with names in descending order, the worst
/// case for an ascending sort, and a global block for the category columns.
void fillDocument(CMDIDoc& doc)
{
    GlobalRecord global;
    for (int n = 0; n < 16; ++n) {
        setCategoryName(global.data(), CategoryTable::ProgramFactory, n, "Factory " + std::to_string(n));
        setCategoryName(global.data(), CategoryTable::ProgramUser, n, "User " + std::to_string(n));
    }
    doc.m_globals.append(global);
    for (int i = 0; i < 128; ++i) {
        ProgramRecord record;
        setRecordName(record.data(), "Program " + std::to_string(1000 - i));
        record.bytes[kCategoriesOffset] = static_cast<std::uint8_t>(i);
        doc.m_programBanks[0].append(record);
    }
}

struct Fixture : BenchView {
    Fixture()
    {
        fillDocument(doc);
        show();
    }
};

void BM_FillListFullBank(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        f.view.FillList();
        benchmark::DoNotOptimize(f.window.listBox(1005).count());
    }
    state.SetItemsProcessed(state.iterations() * 128);
}
BENCHMARK(BM_FillListFullBank);

void BM_SortItemsFullBank(benchmark::State& state)
{
    Fixture f;
    const auto unsorted = f.doc.m_programBanks[0];
    for (auto _ : state) {
        state.PauseTiming();
        f.doc.m_programBanks[0] = unsorted;
        state.ResumeTiming();
        f.view.SortItems(+1);
    }
    state.SetItemsProcessed(state.iterations() * 8128);
}
BENCHMARK(BM_SortItemsFullBank);

} // namespace

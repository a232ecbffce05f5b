// Undo and Redo on a full document (every bank at its capacity): undoing a
// sort of a full program bank beside the sort itself, both as the commands
// run them, and the memory the history holds after 100 sorts against its
// bound of 64 MB. The goal: Undo no slower than the sort, and the history
// within its bound (share_of_bound at most 1).

// core
#include "BenchView.h"
#include "core/document/RecordFields.h"
#include "core/resources/CommandIds.h"

// std
#include <string>

// benchmark
#include <benchmark/benchmark.h>

using namespace quorvex;

namespace {

/// Every bank of the document at its capacity; Program A's names run in
/// descending order, the worst case for an ascending sort.
struct Fixture : BenchView {
    Fixture()
    {
        for (int bank = 0; bank < kBankCount; ++bank) {
            RecordStore& store = *bankStore(doc, bank);
            const BankInfo& info = kBanks[static_cast<std::size_t>(bank)];
            std::vector<std::uint8_t> record(info.recordSize, static_cast<std::uint8_t>(bank));
            for (int i = 0; i < info.capacity; ++i) {
                if (bank != kBankGlobals)
                    setRecordName(record.data(), "Item " + std::to_string(1000 - i));
                store.appendBytes(record.data());
            }
        }
        show();
    }
    void run(int id) { view.OnCmdMsg(id); }
};

/// The reference: Sort Ascending of the full Program A as the command runs it,
/// recording its step.
void BM_SortCommandFullBank(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        f.run(ID_SORT_ASCENDING);
        state.PauseTiming();
        f.run(ID_EDIT_UNDO);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortCommandFullBank)->Unit(benchmark::kMicrosecond);

/// Undo of that sort: the bank put back and the list rebuilt; no slower than the sort.
void BM_UndoSortFullBank(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        state.PauseTiming();
        f.run(ID_SORT_ASCENDING);
        state.ResumeTiming();
        f.run(ID_EDIT_UNDO);
    }
}
BENCHMARK(BM_UndoSortFullBank)->Unit(benchmark::kMicrosecond);

/// 100 sorts, ascending and descending in turn so that each one changes the
/// bank: the bytes the history then holds, and their share of the bound.
void BM_HundredSortsHistoryMemory(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        Fixture f;
        for (int i = 0; i < 100; ++i)
            f.run(i % 2 == 0 ? ID_SORT_ASCENDING : ID_SORT_DESCENDING);
        if (f.doc.history().stepCount() != 100)
            state.SkipWithError("a sort made no step");
        bytes = f.doc.history().bytesHeld();
    }
    if (bytes > DocumentHistory::kMaxBytes)
        state.SkipWithError("the history holds more than its bound");
    state.counters["history_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["share_of_bound"] = static_cast<double>(bytes) / static_cast<double>(DocumentHistory::kMaxBytes);
}
BENCHMARK(BM_HundredSortsHistoryMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Reading and writing a full PCG file (every bank full of patterned records,
// 522541 bytes) in memory, each against a memcpy of the same number of
// bytes. The counter "x_memcpy" is the time of one read or write divided by
// the time of one memcpy of the file; the goal: a read at most 1.3, a write
// at most 3.

// core
#include "core/document/ByteStream.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"

// bench
#include "BenchFiles.h"

// std
#include <chrono>
#include <cstring>
#include <vector>

// benchmark
#include <benchmark/benchmark.h>

using namespace quorvex;

namespace {

std::vector<std::uint8_t> fullFile()
{
    CMDIDoc doc = patternedDocument();
    fillPatterned(doc.m_soloBank, 128, 20);
    MemoryWriteStream out;
    CArchive ar(out, CArchive::store);
    doc.Serialize(ar);
    return out.bytes();
}

const std::vector<std::uint8_t>& theFile()
{
    static const std::vector<std::uint8_t> file = fullFile();
    return file;
}

/// Seconds for one memcpy of the file, the best of several timed batches.
double memcpySeconds()
{
    static const double seconds = [] {
        const auto& file = theFile();
        std::vector<std::uint8_t> copy(file.size());
        double best = 1e9;
        for (int batch = 0; batch < 20; ++batch) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < 50; ++i) {
                std::memcpy(copy.data(), file.data(), file.size());
                benchmark::DoNotOptimize(copy.data());
                benchmark::ClobberMemory();
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            best = std::min(best, took.count() / 50);
        }
        return best;
    }();
    return seconds;
}

void reportRatio(benchmark::State& state, std::chrono::steady_clock::time_point start)
{
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.counters["x_memcpy"] = took.count() / static_cast<double>(state.iterations()) / memcpySeconds();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * theFile().size()));
}

void BM_MemcpyFullFile(benchmark::State& state)
{
    const auto& file = theFile();
    std::vector<std::uint8_t> copy(file.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), file.data(), file.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void BM_ReadFullFile(benchmark::State& state)
{
    const auto& file = theFile();
    memcpySeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        CMDIDoc doc;
        MemoryReadStream in(file);
        CArchive ar(in, CArchive::load);
        doc.Serialize(ar);
        benchmark::DoNotOptimize(doc.m_globals.size());
    }
    reportRatio(state, start);
}

void BM_WriteFullFile(benchmark::State& state)
{
    CMDIDoc doc;
    {
        MemoryReadStream in(theFile());
        CArchive ar(in, CArchive::load);
        doc.Serialize(ar);
    }
    memcpySeconds();
    // One output buffer for every round, as the memcpy has: the time is the
    // writer's, not the system's for handing out fresh pages.
    MemoryWriteStream out;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        out.clear();
        CArchive ar(out, CArchive::store);
        doc.Serialize(ar);
        benchmark::DoNotOptimize(out.bytes().data());
    }
    reportRatio(state, start);
}

} // namespace

BENCHMARK(BM_MemcpyFullFile);
BENCHMARK(BM_ReadFullFile);
BENCHMARK(BM_WriteFullFile);

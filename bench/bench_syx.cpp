// Converting a full file to .syx and back, beside opening and saving it as a
// PCG file: every program, combination and drum kit bank full and the global
// block (the banks a .syx file holds; Solo has no SysEx address). In memory,
// each conversion (read one format, write the other) is set against reading
// the PCG file and writing it again; through files, `quorvex-cli save`'s work
// (open, safe save with its flush to disk) to .syx and back against a save
// to .pcg. The counter "x_pcg" is that ratio; the goal: at most 2, both ways.

// core
#include "core/document/ByteStream.h"
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/document/RecordFields.h"

// bench
#include "BenchFiles.h"

// std
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// benchmark
#include <benchmark/benchmark.h>

using namespace quorvex;
using Clock = std::chrono::steady_clock;

namespace {

std::vector<std::uint8_t> written(CMDIDoc& doc, DocumentFormat format)
{
    doc.m_format = format;
    MemoryWriteStream out;
    CArchive ar(out, CArchive::store);
    doc.Serialize(ar);
    return out.bytes();
}

const std::vector<std::uint8_t>& pcgFile()
{
    static const std::vector<std::uint8_t> file = [] {
        CMDIDoc doc = patternedDocument();
        return written(doc, DocumentFormat::Pcg);
    }();
    return file;
}

const std::vector<std::uint8_t>& syxFile()
{
    static const std::vector<std::uint8_t> file = [] {
        CMDIDoc doc = patternedDocument();
        return written(doc, DocumentFormat::Syx);
    }();
    return file;
}

/// Reads `in`, writes it as `format`; the bytes written.
std::size_t convert(const std::vector<std::uint8_t>& in, DocumentFormat format, MemoryWriteStream& out)
{
    CMDIDoc doc;
    MemoryReadStream stream(in);
    CArchive load(stream, CArchive::load);
    doc.Serialize(load);
    doc.m_format = format;
    out.clear();
    CArchive store(out, CArchive::store);
    doc.Serialize(store);
    return out.bytes().size();
}

/// Seconds for one round of `work`, the best of several timed batches.
template <class Work>
double bestSeconds(Work work)
{
    double best = 1e9;
    for (int batch = 0; batch < 10; ++batch) {
        const auto start = Clock::now();
        for (int i = 0; i < 5; ++i)
            work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count() / 5);
    }
    return best;
}

double pcgRoundSeconds()
{
    static const double seconds = [] {
        MemoryWriteStream out;
        return bestSeconds([&] { benchmark::DoNotOptimize(convert(pcgFile(), DocumentFormat::Pcg, out)); });
    }();
    return seconds;
}

void ratio(benchmark::State& state, Clock::time_point start, double reference)
{
    const std::chrono::duration<double> took = Clock::now() - start;
    state.counters["x_pcg"] = took.count() / static_cast<double>(state.iterations()) / reference;
}

void BM_PcgToPcg(benchmark::State& state)
{
    MemoryWriteStream out;
    for (auto _ : state)
        benchmark::DoNotOptimize(convert(pcgFile(), DocumentFormat::Pcg, out));
}

void BM_PcgToSyx(benchmark::State& state)
{
    MemoryWriteStream out;
    pcgRoundSeconds();
    const auto start = Clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(convert(pcgFile(), DocumentFormat::Syx, out));
    ratio(state, start, pcgRoundSeconds());
}

void BM_SyxToPcg(benchmark::State& state)
{
    MemoryWriteStream out;
    pcgRoundSeconds();
    const auto start = Clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(convert(syxFile(), DocumentFormat::Pcg, out));
    ratio(state, start, pcgRoundSeconds());
}

/// A folder of the benchmark's own, with the full file as in.pcg and in.syx;
/// removed at exit with everything in it.
const std::filesystem::path& folder()
{
    static const Scratch scratch;
    static const std::filesystem::path dir = [] {
        const std::filesystem::path made = scratch.path;
        std::ofstream(made / "in.pcg", std::ios::binary)
            .write(reinterpret_cast<const char*>(pcgFile().data()), static_cast<std::streamsize>(pcgFile().size()));
        std::ofstream(made / "in.syx", std::ios::binary)
            .write(reinterpret_cast<const char*>(syxFile().data()), static_cast<std::streamsize>(syxFile().size()));
        return made;
    }();
    return dir;
}

void saveAs(const std::string& from, const std::string& to)
{
    CMDIDoc doc;
    openDocument(doc, (folder() / from).string());
    saveDocument(doc, (folder() / to).string());
}

double fileRoundSeconds()
{
    static const double seconds = bestSeconds([] { saveAs("in.pcg", "out.pcg"); });
    return seconds;
}

void BM_FileSavePcg(benchmark::State& state)
{
    for (auto _ : state)
        saveAs("in.pcg", "out.pcg");
}

void BM_FileConvertToSyx(benchmark::State& state)
{
    fileRoundSeconds();
    const auto start = Clock::now();
    for (auto _ : state)
        saveAs("in.pcg", "out.syx");
    ratio(state, start, fileRoundSeconds());
}

void BM_FileConvertToPcg(benchmark::State& state)
{
    fileRoundSeconds();
    const auto start = Clock::now();
    for (auto _ : state)
        saveAs("in.syx", "back.pcg");
    ratio(state, start, fileRoundSeconds());
}

} // namespace

BENCHMARK(BM_PcgToPcg)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PcgToSyx)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SyxToPcg)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileSavePcg)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileConvertToSyx)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileConvertToPcg)->Unit(benchmark::kMicrosecond);

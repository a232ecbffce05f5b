// The report subcommands of quorvex-cli as whole processes, each beside the
// system tool that does the least work on the same files, in one run:
// - grep over 1000 full files (522541 bytes each, in the page cache) beside
//   cat of the same files to /dev/null;
// - diff of two full files that differ only in the name of the last drum kit
//   beside cmp of them: the difference lies near the end, so cmp, which stops
//   at the first differing byte, reads both files almost whole;
// - export --format json of a full file beside info of it.
// Each iteration runs both processes once; the counters give both times and
// their ratio (quorvex-cli's time over the other's). The goals: grep, which
// prints a match from every file, at most 1.0; diff at most 1.5; the JSON
// export at most 2.5 times info.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/document/RecordFields.h"

// bench
#include "BenchFiles.h"
#include "BenchProcesses.h"

// std
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

// benchmark
#include <benchmark/benchmark.h>

using namespace quorvex;
namespace fs = std::filesystem;

namespace {

/// Every bank full, named programs and combinations whose timbres play them.
std::vector<char> fullFileBytes()
{
    CMDIDoc doc = namedFullDocument();
    for (auto& bank : doc.m_combinationBanks)
        for (int i = 0; i < 128; ++i) {
            std::uint8_t* combination = bank[static_cast<std::size_t>(i)].data();
            for (int t = 0; t < kTimbreCount; ++t) {
                setTimbreModeChannel(combination, t, kTimbreInt, t);
                setTimbreProgram(combination, t, (i + t) % 128);
            }
        }
    const fs::path path = scratch().path / "template.pcg";
    saveDocument(doc, path.string());
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

/// Writes a full file whose first program is named `name` and whose last
/// drum kit is named `lastKit`.
void writeFull(const fs::path& path, const std::string& name, const std::string& lastKit = "Kit 23")
{
    static const std::vector<char> bytes = fullFileBytes();
    std::vector<char> copy = bytes;
    // The first program's name follows the header and the bank word.
    const std::string padded = padName(name);
    std::copy(padded.begin(), padded.end(), copy.begin() + 82);
    // The last drum kit comes just before the one global block at the end.
    const std::string kit = padName(lastKit);
    std::copy(kit.begin(), kit.end(), copy.end() - static_cast<std::ptrdiff_t>(GlobalRecord::kSize + DrumKitRecord::kSize));
    std::ofstream(path, std::ios::binary).write(copy.data(), static_cast<std::streamsize>(copy.size()));
}

const std::vector<std::string>& collection()
{
    static const std::vector<std::string> files = [] {
        std::vector<std::string> paths;
        const fs::path root = scratch().path / "collection";
        for (int i = 0; i < 1000; ++i) {
            // Ten folders of a hundred files, as a collection grows.
            const fs::path folder = root / ("set" + std::to_string(i / 100));
            fs::create_directories(folder);
            char name[32];
            std::snprintf(name, sizeof name, "file%04d.pcg", i);
            writeFull(folder / name, "File " + std::to_string(i));
            paths.push_back((folder / name).string());
        }
        // Once through, so that every file is in the page cache.
        runTimed([&] {
            std::vector<std::string> cat{"cat"};
            cat.insert(cat.end(), paths.begin(), paths.end());
            return cat;
        }());
        return paths;
    }();
    return files;
}

void BM_GrepBesideCat(benchmark::State& state)
{
    const std::vector<std::string>& files = collection();
    std::vector<std::string> cat{"cat"};
    cat.insert(cat.end(), files.begin(), files.end());
    sideBySide(state, {QUORVEX_CLI_PATH, "grep", "gram 12", (scratch().path / "collection").string()}, cat);
}
BENCHMARK(BM_GrepBesideCat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DiffBesideCmp(benchmark::State& state)
{
    const fs::path a = scratch().path / "a.pcg";
    const fs::path b = scratch().path / "b.pcg";
    writeFull(a, "Program 0");
    writeFull(b, "Program 0", "Renamed kit");
    sideBySide(state, {QUORVEX_CLI_PATH, "diff", a.string(), b.string()}, {"cmp", a.string(), b.string()});
}
BENCHMARK(BM_DiffBesideCmp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ExportJsonBesideInfo(benchmark::State& state)
{
    const fs::path file = scratch().path / "full.pcg";
    writeFull(file, "Program 0");
    sideBySide(state, {QUORVEX_CLI_PATH, "export", file.string(), "--format", "json"},
               {QUORVEX_CLI_PATH, "info", file.string()});
}
BENCHMARK(BM_ExportJsonBesideInfo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

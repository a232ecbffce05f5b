// quorvex-cli grep over a collection of 60,000 full files (522541 bytes each,
// every bank full of patterned records) in 60 folders, as a whole process,
// beside cat of the same files to /dev/null. The files are 60 distinct ones
// with a thousand hard links each, so that the collection takes 30 MB of disk
// and stays in the page cache. The text matches no item: every line is
// looked at, none printed.
//
// Counters: quorvex_ms and other_ms (wall time of grep and of cat), ratio
// (grep over cat), peak_rss_mb (the grep process's largest resident size,
// from wait4) and matches (lines grep printed, once, to show what it found).
// The goal: a ratio of at most 0.7, and peak_rss_mb at most 150.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/document/RecordFields.h"

// bench
#include "BenchFiles.h"
#include "BenchProcesses.h"

// std
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// benchmark
#include <benchmark/benchmark.h>

using namespace quorvex;
namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 60;
constexpr int kFilesPerFolder = 1000;

/// Every bank full of patterned records, with a seed in the first program's
/// name so the files differ.
void writeFullFile(const fs::path& path, int seed)
{
    CMDIDoc doc = fullPatternedDocument(seed + 1);
    saveDocument(doc, path.string());
}

/// The collection, made once: folder NN holds file 0000 to 0999, all links to one file.
const fs::path& collection()
{
    static Scratch scratch;
    static const fs::path root = [] {
        const fs::path top = scratch.path / "collection";
        for (int f = 0; f < kFolders; ++f) {
            char folderName[16];
            std::snprintf(folderName, sizeof folderName, "set%02d", f);
            const fs::path folder = top / folderName;
            fs::create_directories(folder);
            const fs::path first = folder / "file0000.pcg";
            writeFullFile(first, f);
            for (int i = 1; i < kFilesPerFolder; ++i) {
                char name[32];
                std::snprintf(name, sizeof name, "file%04d.pcg", i);
                fs::create_hard_link(first, folder / name);
            }
        }
        return top;
    }();
    return root;
}

long countLines(const fs::path& path)
{
    long lines = 0;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;)
            lines += c == '\n';
        std::fclose(f);
    }
    return lines;
}

void BM_GrepSixtyThousandFiles(benchmark::State& state)
{
    const fs::path& root = collection();
    const std::vector<std::string> grep{QUORVEX_CLI_PATH, "grep", "gram", root.string()};
    const std::vector<std::string> cat{"/bin/sh", "-c", "find \"$0\" -type f -exec cat {} +", root.string()};
    // Once through with the output kept, so the page cache holds every file
    // and the matches are counted.
    const fs::path output = root.parent_path() / "grep.out";
    (void)runMeasured(grep, output.string());
    const long matches = countLines(output);
    fs::remove(output);

    double oursTotal = 0;
    double theirsTotal = 0;
    double peak = 0;
    for (auto _ : state) {
        const MeasuredRun theirs = runMeasured(cat);
        const MeasuredRun ours = runMeasured(grep);
        theirsTotal += theirs.seconds;
        oursTotal += ours.seconds;
        peak = std::max(peak, ours.peakMegabytes);
        state.SetIterationTime(ours.seconds);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["quorvex_ms"] = oursTotal / n * 1e3;
    state.counters["other_ms"] = theirsTotal / n * 1e3;
    state.counters["ratio"] = oursTotal / theirsTotal;
    state.counters["peak_rss_mb"] = peak;
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_GrepSixtyThousandFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

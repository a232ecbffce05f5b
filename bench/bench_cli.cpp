// quorvex-cli on one or two full files (every bank full of patterned records,
// 522541 bytes each, in the page cache) as whole processes, each beside the
// system tool that does the least of the same work, in one run:
// - info of a file beside cat of it: the goal, a ratio of at most 1.0;
// - save of a file to another beside cp of it and a flush of the copy to
//   disk (sync of that file): at most 1.0;
// - diff of two files that differ in the first program of every bank beside
//   cmp of them: at most 1.5;
// - --version beside cat of an empty file: the start-up every command pays,
//   at most 1.2.
// Each iteration runs both processes once, theirs first; the counters give
// both mean times, their ratio and the smallest ratio of a pair.

// bench
#include "BenchFiles.h"
#include "BenchProcesses.h"

// core
#include "core/document/DocumentFile.h"

// std
#include <filesystem>
#include <string>

// benchmark
#include <benchmark/benchmark.h>

using namespace quorvex;
namespace fs = std::filesystem;

namespace {

/// A full patterned file made once; seeds give files that differ.
std::string fullFile(const std::string& name, int seed)
{
    const fs::path path = scratch().path / name;
    if (!fs::exists(path)) {
        CMDIDoc doc = fullPatternedDocument(seed);
        saveDocument(doc, path.string());
        runTimed({"cat", path.string()});
    }
    return path.string();
}

void BM_InfoBesideCat(benchmark::State& state)
{
    const std::string file = fullFile("a.pcg", 0);
    sideBySide(state, {QUORVEX_CLI_PATH, "info", file}, {"cat", file});
}
BENCHMARK(BM_InfoBesideCat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_SaveBesideCopyAndSync(benchmark::State& state)
{
    const std::string file = fullFile("a.pcg", 0);
    const std::string ours = (scratch().path / "saved.pcg").string();
    const std::string theirs = (scratch().path / "copied.pcg").string();
    sideBySide(state, {QUORVEX_CLI_PATH, "save", file, "-o", ours},
               {"sh", "-c", "cp \"$0\" \"$1\" && sync \"$1\"", file, theirs});
}
BENCHMARK(BM_SaveBesideCopyAndSync)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_DiffBesideCmpPatterned(benchmark::State& state)
{
    const std::string a = fullFile("a.pcg", 0);
    const std::string b = fullFile("b.pcg", 7);
    sideBySide(state, {QUORVEX_CLI_PATH, "diff", a, b}, {"cmp", a, b});
}
BENCHMARK(BM_DiffBesideCmpPatterned)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_VersionBesideCat(benchmark::State& state)
{
    sideBySide(state, {QUORVEX_CLI_PATH, "--version"}, {"cat", "/dev/null"});
}
BENCHMARK(BM_VersionBesideCat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

// The Library's catalog at the size of a large collection: 2,000 full files
// (copies, not links; 1,176 named items each, about 2.4 million in all),
// their names drawn from a vocabulary in which "pad" is in a third of them.
//
// - FirstScan: `quorvex-cli library scan` into a new catalog, beside cat of
//   the same files and the collection search over them (`quorvex-cli grep`,
//   which reads and parses every file too), in the same run. Counters:
//   quorvex_ms, cat_ms, ratio, grep_ms, ratio_to_grep,
//   peak_rss_mb (the scan process's largest resident size, from wait4),
//   bytes_per_item (the catalog's file and its WAL over the items).
//   Goals: ratio at most 2, peak_rss_mb at most 300.
// - Rescan: the same scan again with nothing changed. Counter rescan_ms;
//   the goal is under 500 ms, with no file read (the summary says so).
// - Search: the first 200 results for typed texts, selective and common,
//   alone and with filters, on one connection as the Library window holds
//   it. Counters: median_ms and p99_ms per kind of text. Goals: 20 ms
//   median, 50 ms at the 99th percentile.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/document/RecordFields.h"
#include "core/library/Catalog.h"

// bench
#include "BenchFiles.h"
#include "BenchProcesses.h"

// std
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// benchmark
#include <benchmark/benchmark.h>

using namespace quorvex;
using namespace quorvex::library;
namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 2000;
constexpr int kFilesPerFolder = 100;

constexpr std::array kAdjectives{"Warm", "Dark", "Soft", "Big", "Thin", "Wide", "Cold", "Old", "New", "Deep",
                                 "Airy", "Hard", "Slow", "Fast", "Glass", "Lush", "Dry", "Wet", "Low", "High"};
constexpr std::array kNouns{"Pad", "Piano", "Organ", "Bass", "Lead", "Strings", "Brass", "Bell", "Choir", "Kit",
                            "Flute", "Sweep"};

/// A name of at most 16 characters; "Pad" in a third of them (4 of 12 nouns draws).
std::string benchName(std::mt19937& random)
{
    const int noun = static_cast<int>(random() % 18);
    const char* word = noun < 6 ? "Pad" : kNouns[static_cast<std::size_t>(1 + noun % 11)];
    std::string name = std::string(kAdjectives[random() % kAdjectives.size()]) + " " + word + " "
        + std::to_string(random() % 100);
    return name.substr(0, 16);
}

/// Every bank full, named from the vocabulary, the bytes of each record
/// differing from file to file.
void writeBenchFile(const fs::path& path, int seed)
{
    CMDIDoc doc = namedFullDocument();
    std::mt19937 random(static_cast<unsigned>(seed));
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        if (!hasNames(bank))
            continue;
        RecordStore* store = bankStore(doc, bank);
        for (std::size_t i = 0; i < store->size(); ++i) {
            std::uint8_t* record = store->recordBytes(i);
            setRecordName(record, benchName(random));
            record[store->recordSize() - 1] = static_cast<std::uint8_t>(seed);
            record[store->recordSize() - 2] = static_cast<std::uint8_t>(seed >> 8);
        }
    }
    saveDocument(doc, path.string());
}

struct Collection {
    Scratch scratch;
    fs::path root;
    fs::path database;
    long items = 0;
};

Collection& collection()
{
    static Collection made = [] {
        Collection c;
        c.root = c.scratch.path / "sounds";
        c.database = c.scratch.path / "library.sqlite3";
        for (int f = 0; f < kFiles; ++f) {
            char folder[16];
            std::snprintf(folder, sizeof folder, "set%02d", f / kFilesPerFolder);
            fs::create_directories(c.root / folder);
            char name[32];
            std::snprintf(name, sizeof name, "file%04d.pcg", f);
            writeBenchFile(c.root / folder / name, f);
        }
        return c;
    }();
    return made;
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void removeCatalog(const fs::path& database)
{
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(database.string() + suffix);
}

std::vector<std::string> scanCommand(const Collection& c)
{
    return {QUORVEX_CLI_PATH, "library", "scan", "--database", c.database.string()};
}

void BM_LibraryFirstScan(benchmark::State& state)
{
    Collection& c = collection();
    const std::vector<std::string> cat{"/bin/sh", "-c", "find \"$0\" -type f -exec cat {} +", c.root.string()};
    (void)runMeasured(cat); // the page cache holds every file from here on
    // The collection search reads and parses the same files, and keeps nothing.
    const std::vector<std::string> grep{QUORVEX_CLI_PATH, "grep", "Qzx7", c.root.string()};
    double oursTotal = 0;
    double catTotal = 0;
    double grepTotal = 0;
    double peak = 0;
    double bytes = 0;
    for (auto _ : state) {
        removeCatalog(c.database);
        (void)runMeasured({QUORVEX_CLI_PATH, "library", "add", c.root.string(), "--database", c.database.string()});
        const MeasuredRun theirs = runMeasured(cat);
        grepTotal += runMeasured(grep).seconds;
        const MeasuredRun ours = runMeasured(scanCommand(c));
        catTotal += theirs.seconds;
        oursTotal += ours.seconds;
        peak = std::max(peak, ours.peakMegabytes);
        state.SetIterationTime(ours.seconds);
        Catalog catalog(c.database.string());
        c.items = catalog.soundCount();
        bytes = static_cast<double>(fs::file_size(c.database));
        if (fs::exists(c.database.string() + "-wal"))
            bytes += static_cast<double>(fs::file_size(c.database.string() + "-wal"));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["quorvex_ms"] = oursTotal / n * 1e3;
    state.counters["cat_ms"] = catTotal / n * 1e3;
    state.counters["ratio"] = oursTotal / catTotal;
    state.counters["grep_ms"] = grepTotal / n * 1e3;
    state.counters["ratio_to_grep"] = oursTotal / grepTotal;
    state.counters["peak_rss_mb"] = peak;
    state.counters["items"] = static_cast<double>(c.items);
    state.counters["bytes_per_item"] = bytes / static_cast<double>(std::max(1L, c.items));
}
BENCHMARK(BM_LibraryFirstScan)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LibraryRescan(benchmark::State& state)
{
    Collection& c = collection();
    if (!fs::exists(c.database)) {
        (void)runMeasured({QUORVEX_CLI_PATH, "library", "add", c.root.string(), "--database", c.database.string()});
        (void)runMeasured(scanCommand(c));
    }
    const fs::path summary = c.scratch.path / "rescan.out";
    double total = 0;
    for (auto _ : state) {
        const MeasuredRun ours = runMeasured(scanCommand(c), summary.string());
        total += ours.seconds;
        state.SetIterationTime(ours.seconds);
    }
    // Nothing read: every file unchanged.
    const std::string said = readText(summary);
    if (said.find(std::to_string(kFiles) + " unchanged") == std::string::npos)
        state.SkipWithError(("the rescan read files: " + said).c_str());
    state.counters["rescan_ms"] = total / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK(BM_LibraryRescan)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

struct Latency {
    double median = 0;
    double p99 = 0;
};

Latency measure(Catalog& catalog, const std::vector<LibraryQuery>& queries, int rounds)
{
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r)
        for (const LibraryQuery& query : queries) {
            const auto start = std::chrono::steady_clock::now();
            const std::vector<Sound> found = catalog.search(query);
            benchmark::DoNotOptimize(found.data());
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 99 / 100)]};
}

/// The texts a user types, letter by letter: each prefix is a query.
std::vector<LibraryQuery> typed(const std::vector<std::string>& words, const LibraryQuery& filters = {})
{
    std::vector<LibraryQuery> queries;
    for (const std::string& word : words)
        for (std::size_t n = 1; n <= word.size(); ++n) {
            LibraryQuery query = filters;
            query.text = word.substr(0, n);
            query.limit = 200;
            queries.push_back(query);
        }
    return queries;
}

void BM_LibrarySearch(benchmark::State& state)
{
    Collection& c = collection();
    if (!fs::exists(c.database)) {
        (void)runMeasured({QUORVEX_CLI_PATH, "library", "add", c.root.string(), "--database", c.database.string()});
        (void)runMeasured(scanCommand(c));
    }
    Catalog catalog(c.database.string());
    // Common: "pad" is in a third of all names; selective: a word and number
    // that few names hold, and a text no name holds.
    const std::vector<LibraryQuery> common = typed({"pad", "warm pad", "PAD 4"});
    const std::vector<LibraryQuery> selective = typed({"glass sweep 17", "deep choir 3", "qzx"});
    LibraryQuery programs;
    programs.kind = static_cast<int>(BankKind::Program);
    LibraryQuery bankD;
    bankD.bank = 3;
    std::vector<LibraryQuery> filtered = typed({"pad", "glass sweep 17"}, programs);
    for (const LibraryQuery& q : typed({"pad", "deep choir"}, bankD))
        filtered.push_back(q);
    Latency commonLatency, selectiveLatency, filteredLatency;
    for (auto _ : state) {
        commonLatency = measure(catalog, common, 10);
        selectiveLatency = measure(catalog, selective, 10);
        filteredLatency = measure(catalog, filtered, 10);
        state.SetIterationTime(commonLatency.median / 1e3);
    }
    state.counters["common_median_ms"] = commonLatency.median;
    state.counters["common_p99_ms"] = commonLatency.p99;
    state.counters["selective_median_ms"] = selectiveLatency.median;
    state.counters["selective_p99_ms"] = selectiveLatency.p99;
    state.counters["filtered_median_ms"] = filteredLatency.median;
    state.counters["filtered_p99_ms"] = filteredLatency.p99;
    state.counters["items"] = static_cast<double>(catalog.soundCount());
}
BENCHMARK(BM_LibrarySearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

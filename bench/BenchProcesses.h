#pragma once
// Whole processes timed, alone or side by side: each run's wall time, from
// its start to its exit, and its largest resident size.

// std
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

// POSIX
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// benchmark
#include <benchmark/benchmark.h>

extern char** environ;

namespace quorvex {

/// One whole run of a program: its wall time and its largest resident size.
struct MeasuredRun {
    double seconds = 0;
    double peakMegabytes = 0;
};

/// Runs a program with stdout to `out` and stderr to /dev/null; its wall time
/// and peak resident size (from wait4). Throws when it cannot start or exits
/// with more than `highestExit`.
inline MeasuredRun runMeasured(const std::vector<std::string>& command, const std::string& out = "/dev/null",
                               int highestExit = 0)
{
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + command[0]);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > highestExit)
        throw std::runtime_error(command[0] + " failed");
    return {std::chrono::duration<double>(end - start).count(), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

/// Runs a program with its output to /dev/null; its wall time in seconds.
/// Throws when it cannot start or exits with more than 1 (diff and cmp say
/// "different" with 1).
inline double runTimed(const std::vector<std::string>& command)
{
    return runMeasured(command, "/dev/null", 1).seconds;
}

/// Times `ours` and `theirs` in turn, once each per iteration; ours is the
/// measured time. Counters: quorvex_ms, other_ms, and ratio (the sum of ours
/// over the sum of theirs), with min_ratio, the smallest ratio of a pair.
inline void sideBySide(benchmark::State& state, const std::vector<std::string>& ours,
                       const std::vector<std::string>& theirs)
{
    double oursTotal = 0;
    double theirsTotal = 0;
    double minRatio = 1e9;
    for (auto _ : state) {
        const double theirsTime = runTimed(theirs);
        const double oursTime = runTimed(ours);
        theirsTotal += theirsTime;
        oursTotal += oursTime;
        minRatio = std::min(minRatio, oursTime / theirsTime);
        state.SetIterationTime(oursTime);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["quorvex_ms"] = oursTotal / n * 1e3;
    state.counters["other_ms"] = theirsTotal / n * 1e3;
    state.counters["ratio"] = oursTotal / theirsTotal;
    state.counters["min_ratio"] = minRatio;
}

} // namespace quorvex

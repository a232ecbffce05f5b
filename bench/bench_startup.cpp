// Start-up, two ways.
//
// BM_StartupToFirstWindow starts the program itself as a new process, with
// no argument, and takes the time until its main window is first exposed
// (mapped, ready to paint), side by side with a bare Qt Widgets program whose
// main window holds an empty QMdiArea: the two alternate, 20 starts each,
// and the counters give both medians and their ratio. Both start the same
// way, with the same environment but for a profile folder of their own, and
// are ended by the same probe, preloaded into both, that reports the window.
// The counters ending in _painted_ms give the time until that window has
// also been painted whole for the first time, which is when its contents
// are there to see. It runs under a virtual X server of its own where Xvfb
// is installed, offscreen otherwise (the label says which).
//
// BM_StartupWithoutArgument and BM_StartupWithFullFile start the shell
// inside this process, offscreen, as main() does it: the profile read, the
// main window with its menus, toolbar and status bar built, the command line
// acted on (a new document, or a full PCG file of 522541 bytes read), the
// main window shown and its first paint delivered. Each iteration starts one
// whole shell; its end and teardown are not timed. QApplication lives on
// until main() ends it. The goal: the program's first window, exposed and
// painted, at most 1.3 times the bare program's; a start inside the process
// within 16.7 ms, one 60 Hz frame.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/document/RecordFields.h"

// bench
#include "BenchQt.h"

// Qt
#include "qt/ApplicationShell.h"
#include "qt/CChildFrame.h"
#include "qt/CMainFrame.h"

#include <QApplication>
#include <QTemporaryDir>

// std
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// POSIX
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// benchmark
#include <benchmark/benchmark.h>

using namespace quorvex;

namespace {

// --- the program as a process ---

/// The descriptor the probe writes to in the started program.
constexpr int kProbeDescriptor = 3;
constexpr int kStartTimeoutMs = 20'000;

/// Starts program with argv and environment; -1 when it cannot be started.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const posix_spawn_file_actions_t* actions, bool searchPath = false)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& entry : environment)
        env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    pid_t pid = -1;
    const int error = searchPath ? posix_spawnp(&pid, args[0], actions, nullptr, args.data(), env.data())
                                 : posix_spawn(&pid, args[0], actions, nullptr, args.data(), env.data());
    return error == 0 ? pid : -1;
}

/// Reads one line from fd within timeoutMs; empty on end of file or time-out.
std::string readLine(int fd, int timeoutMs)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd waiting{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&waiting, 1, int(left.count())) <= 0)
            return {};
        char c = 0;
        const ssize_t got = read(fd, &c, 1);
        if (got <= 0)
            return {};
        if (c == '\n')
            return line;
        line += c;
    }
}

/// A virtual X server of the benchmark's own, for as long as the process
/// runs; without Xvfb, nothing (the programs then start offscreen).
class VirtualDisplay {
public:
    static const VirtualDisplay& instance()
    {
        static const VirtualDisplay display;
        return display;
    }
    ~VirtualDisplay()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    /// ":N", or empty without a server.
    [[nodiscard]] const std::string& name() const { return m_name; }

private:
    VirtualDisplay()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], kProbeDescriptor);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
            environment.emplace_back(*entry);
        m_pid = spawn({"Xvfb", "-displayfd", std::to_string(kProbeDescriptor), "-nolisten", "tcp", "-screen", "0",
                       "1280x1024x24"},
                      environment, &actions, true);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // Xvfb writes its display number once it takes connections.
        const std::string number = m_pid > 0 ? readLine(fds[0], 10'000) : std::string();
        close(fds[0]);
        if (number.empty()) {
            if (m_pid > 0) {
                kill(m_pid, SIGTERM);
                waitpid(m_pid, nullptr, 0);
            }
            m_pid = -1;
            return;
        }
        m_name = ":" + number;
    }

    pid_t m_pid = -1;
    std::string m_name;
};

/// The environment of a started program: this one's, with the display,
/// the probe and a profile folder of its own.
std::vector<std::string> programEnvironment(const std::string& configHome)
{
    static const char* const replaced[] = {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY=", "LD_PRELOAD=",
                                           "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=", "QUORVEX_PROBE_FD="};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::none_of(std::begin(replaced), std::end(replaced),
                         [entry](const char* name) { return std::strncmp(*entry, name, std::strlen(name)) == 0; }))
            environment.emplace_back(*entry);
    const std::string& display = VirtualDisplay::instance().name();
    if (display.empty()) {
        environment.emplace_back("QT_QPA_PLATFORM=offscreen");
    } else {
        environment.emplace_back("QT_QPA_PLATFORM=xcb");
        environment.push_back("DISPLAY=" + display);
    }
    environment.emplace_back("LD_PRELOAD=" QUORVEX_FIRST_WINDOW_PROBE);
    environment.push_back("XDG_CONFIG_HOME=" + configHome);
    // A runtime folder of its own: a Quorvex the user runs on that display
    // would take the start's files instead of showing a window.
    const std::string runtime = configHome + "/runtime";
    ::mkdir(runtime.c_str(), 0700);
    environment.push_back("XDG_RUNTIME_DIR=" + runtime);
    environment.push_back("QUORVEX_PROBE_FD=" + std::to_string(kProbeDescriptor));
    return environment;
}

/// Seconds from starting a program to its first window exposed, and painted.
struct FirstWindow {
    double exposed = 0;
    double painted = 0;
};

/// The times of one start of program; nothing when it ended, or showed
/// nothing in time, without a window.
std::optional<FirstWindow> firstWindow(const char* program)
{
    static QTemporaryDir configHome;
    const std::vector<std::string> environment = programEnvironment(configHome.path().toStdString());
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kProbeDescriptor);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = spawn({program}, environment, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    // The probe writes one byte when the window is exposed, one when it is painted.
    std::optional<FirstWindow> times;
    if (pid > 0) {
        pollfd waiting{fds[0], POLLIN, 0};
        char byte = 0;
        if (poll(&waiting, 1, kStartTimeoutMs) > 0 && read(fds[0], &byte, 1) == 1) {
            const auto exposed = std::chrono::steady_clock::now();
            if (poll(&waiting, 1, kStartTimeoutMs) > 0 && read(fds[0], &byte, 1) == 1) {
                const auto painted = std::chrono::steady_clock::now();
                times = FirstWindow{std::chrono::duration<double>(exposed - started).count(),
                                    std::chrono::duration<double>(painted - started).count()};
            }
        }
    }
    close(fds[0]);
    if (pid > 0) {
        if (!times)
            kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return times;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_StartupToFirstWindow(benchmark::State& state)
{
    state.SetLabel(VirtualDisplay::instance().name().empty() ? "offscreen" : "Xvfb");
    // One start of each first, untimed, so both find their files in the cache.
    if (!firstWindow(QUORVEX_PROGRAM) || !firstWindow(QUORVEX_BARE_MDI_PROGRAM)) {
        state.SkipWithError("a program showed no window");
        return;
    }
    std::vector<FirstWindow> program;
    std::vector<FirstWindow> bare;
    bool bareFirst = true;
    for (auto _ : state) {
        std::optional<FirstWindow> ours;
        std::optional<FirstWindow> theirs;
        // Alternating, so that neither always starts on the heels of the other.
        if (bareFirst) {
            theirs = firstWindow(QUORVEX_BARE_MDI_PROGRAM);
            ours = firstWindow(QUORVEX_PROGRAM);
        } else {
            ours = firstWindow(QUORVEX_PROGRAM);
            theirs = firstWindow(QUORVEX_BARE_MDI_PROGRAM);
        }
        bareFirst = !bareFirst;
        if (!ours || !theirs) {
            state.SkipWithError("a program showed no window");
            return;
        }
        program.push_back(*ours);
        bare.push_back(*theirs);
        state.SetIterationTime(ours->exposed);
    }
    const auto medianOf = [](const std::vector<FirstWindow>& times, double FirstWindow::*which) {
        std::vector<double> values;
        for (const FirstWindow& time : times)
            values.push_back(time.*which);
        return median(values);
    };
    state.counters["quorvex_ms"] = medianOf(program, &FirstWindow::exposed) * 1000;
    state.counters["bare_mdi_ms"] = medianOf(bare, &FirstWindow::exposed) * 1000;
    state.counters["ratio"] = medianOf(program, &FirstWindow::exposed) / medianOf(bare, &FirstWindow::exposed);
    state.counters["quorvex_painted_ms"] = medianOf(program, &FirstWindow::painted) * 1000;
    state.counters["bare_mdi_painted_ms"] = medianOf(bare, &FirstWindow::painted) * 1000;
    state.counters["painted_ratio"] = medianOf(program, &FirstWindow::painted) / medianOf(bare, &FirstWindow::painted);
}
BENCHMARK(BM_StartupToFirstWindow)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// --- the shell inside this process ---

QApplication& application()
{
    static QTemporaryDir configHome;
    static int argc = 1;
    static char name[] = "bench_startup";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The recent-file list of the runs stays out of the user's profile.
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    std::unique_ptr<QApplication>& app = applicationHolder();
    if (!app) {
        app = std::make_unique<QApplication>(argc, argv);
        QApplication::setOrganizationName(QStringLiteral("Halverd Inc."));
        QApplication::setApplicationName(QStringLiteral("Quorvex"));
    }
    return *app;
}

/// A file with every bank full, written once.
const std::string& fullFile()
{
    static QTemporaryDir dir;
    static const std::string path = [] {
        CMDIDoc doc;
        for (int i = 0; i < 128; ++i) {
            ProgramRecord program{};
            setRecordName(program.data(), "Program " + std::to_string(i));
            for (auto& bank : doc.m_programBanks)
                bank.append(program);
            CombinationRecord combination{};
            setRecordName(combination.data(), "Combination " + std::to_string(i));
            for (auto& bank : doc.m_combinationBanks)
                bank.append(combination);
            doc.m_soloBank.append(SoloRecord{});
        }
        for (int i = 0; i < 24; ++i)
            doc.m_drumKits.append(DrumKitRecord{});
        doc.m_globals.append(GlobalRecord{});
        const std::string file = dir.filePath("full.pcg").toStdString();
        saveDocument(doc, file);
        return file;
    }();
    return path;
}

void startUp(benchmark::State& state, const std::vector<std::string>& arguments)
{
    application();
    for (auto _ : state) {
        auto shell = std::make_unique<ApplicationShell>();
        if (!shell->start(arguments)) {
            state.SkipWithError("start-up failed");
            return;
        }
        shell->frame()->show();
        // The first paint of the main window and its document window.
        QApplication::processEvents();
        QApplication::processEvents();
        if (shell->frame()->childFrames().empty() || !shell->frame()->childFrames().front()->isVisible()) {
            state.SkipWithError("no document window shown");
            return;
        }
        state.PauseTiming();
        shell->end();
        shell.reset();
        state.ResumeTiming();
    }
}

void BM_StartupWithoutArgument(benchmark::State& state)
{
    startUp(state, {});
}
BENCHMARK(BM_StartupWithoutArgument)->Unit(benchmark::kMillisecond);

void BM_StartupWithFullFile(benchmark::State& state)
{
    startUp(state, {fullFile()});
}
BENCHMARK(BM_StartupWithFullFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}

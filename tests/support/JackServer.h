#pragma once

// std
#include <filesystem>
#include <string>
#include <vector>

// POSIX
#include <sys/types.h>

/// A JACK server of a test's own, and programs kept running beside it, for
/// the tests that talk MIDI through the real library.
namespace quorvex::test {

/// A program started in the background and ended, by its process id, when
/// this goes (or by stop()). Its output goes to files in `logFolder`.
class BackgroundProcess {
public:
    BackgroundProcess(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& logFolder, const std::string& logName);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    /// True while the program has not ended.
    [[nodiscard]] bool running();
    /// Ends it (SIGTERM, then SIGKILL when it does not end within a few
    /// seconds) and waits for it; its exit code, -1 when a signal ended it.
    int stop();
    /// What it wrote to stdout and stderr so far.
    [[nodiscard]] std::string output() const;
    [[nodiscard]] pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_exitCode = -1;
    std::filesystem::path m_outPath;
};

/// `jackd -n NAME -r -t 30000 -d dummy` under a name no other run uses, ready when
/// constructed (it polls for the server to answer, within a bounded time,
/// and throws when it does not). JACK_DEFAULT_SERVER is set to the name, so
/// the test's own clients and the programs it starts find this server.
class JackServer {
public:
    /// `driverOptions` follow "-d dummy" (such as "-p", "256" for a shorter period).
    explicit JackServer(const std::filesystem::path& logFolder, const std::vector<std::string>& driverOptions = {});
    ~JackServer();
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    [[nodiscard]] const std::string& name() const { return m_name; }
    /// What the server printed so far, for a test's failure message.
    [[nodiscard]] std::string log() const { return m_server.output(); }
    /// The names of the server's MIDI ports now.
    [[nodiscard]] std::vector<std::string> midiPorts() const;
    /// Waits (bounded) until a MIDI port whose name holds `part` exists; false when none appears.
    [[nodiscard]] bool waitForPort(const std::string& part) const;

private:
    std::string m_name;
    BackgroundProcess m_server;
    /// One client of the server for every question: a client made for each
    /// poll would flood the server, which tells every client of each one.
    void* m_probe = nullptr;
};

} // namespace quorvex::test

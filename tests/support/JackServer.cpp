/*
 * Runs a child program with its output sent to a log file and, on top of that, a private jackd for
 * tests. JackServer picks a fresh name, starts the server and polls with a client until one
 * connects; that client then answers the port queries. running() is also the step that collects an
 * ended child, so stop() is built on it. On the way out the client is closed first, while the
 * server can still answer, and then the server is stopped.
 */
#include "JackServer.h"

// library
#include <jack/jack.h>

// std
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

// POSIX
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvex::test {

namespace {

constexpr auto kStartDeadline = std::chrono::seconds(20);
constexpr auto kStopDeadline = std::chrono::seconds(5);
constexpr auto kPollInterval = std::chrono::milliseconds(20);

// Replaces the library's own printing, so that failed attempts while the server comes up do not
// fill the test's output.
void silent(const char*) {}

/// A client of the named server, or null while it does not answer.
jack_client_t* openClient(const std::string& server)
{
    jack_set_error_function(&silent);
    jack_set_info_function(&silent);
    jack_status_t status{};
    // JackNoStartServer makes the call fail instead of launching a server itself; JackServerName
    // makes the library read the extra argument as the server's name.
    return jack_client_open("quorvex-test-probe", jack_options_t(JackNoStartServer | JackServerName), &status,
                            server.c_str());
}

// The process id separates test programs running at once, the counter separates servers within one
// of them, and the clock digits help when a process id comes round again.
std::string uniqueServerName()
{
    static int counter = 0;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return "quorvex-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
           std::to_string(now % 1000000);
}

} // namespace

BackgroundProcess::BackgroundProcess(const std::string& program, const std::vector<std::string>& args,
                                     const std::filesystem::path& logFolder, const std::string& logName)
    : m_outPath(logFolder / (logName + ".log"))
{
    // Built before the fork, so the child only has to make system calls. The pointers refer to the
    // caller's strings, which outlive the exec.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        // Both streams share one open file and its position, so they interleave instead of
        // overwriting each other. A failure in the child does not throw in the parent: it shows as
        // exit code 127.
        const int out = ::open(m_outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0)
            ::_exit(127);
        ::execvp(program.c_str(), argv.data());
        ::_exit(127);
    }
    if (m_pid < 0)
        throw std::runtime_error("cannot start " + program);
}

BackgroundProcess::~BackgroundProcess()
{
    stop();
}

bool BackgroundProcess::running()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
    if (done == 0)
        return true;
    m_exitCode = done == m_pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Once collected, the id may be given to another process, so it must not be waited for or
    // signalled again.
    m_pid = -1;
    return false;
}

int BackgroundProcess::stop()
{
    if (!running())
        return m_exitCode;
    ::kill(m_pid, SIGTERM);
    const auto giveUp = std::chrono::steady_clock::now() + kStopDeadline;
    while (running()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(m_pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait collects the child.
            int status = 0;
            ::waitpid(m_pid, &status, 0);
            m_pid = -1;
            m_exitCode = -1;
            break;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return m_exitCode;
}

std::string BackgroundProcess::output() const
{
    std::ifstream in(m_outPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {

std::vector<std::string> serverArguments(const std::string& name, const std::vector<std::string>& driverOptions)
{
    // A client that stalls for a moment on a busy machine is given time
    // before the server drops it (the default is half a second).
    std::vector<std::string> args{"-n", name, "-r", "-t", "30000", "-d", "dummy"};
    args.insert(args.end(), driverOptions.begin(), driverOptions.end());
    return args;
}

} // namespace

// The name is declared before the server and so is initialised first; the server's arguments
// depend on that.
JackServer::JackServer(const std::filesystem::path& logFolder, const std::vector<std::string>& driverOptions)
    : m_name(uniqueServerName()), m_server("jackd", serverArguments(m_name, driverOptions), logFolder, "jackd")
{
    ::setenv("JACK_DEFAULT_SERVER", m_name.c_str(), 1);
    const auto giveUp = std::chrono::steady_clock::now() + kStartDeadline;
    for (;;) {
        if (jack_client_t* client = openClient(m_name)) {
            m_probe = client;
            return;
        }
        // A server that has already ended fails at once, without using up the 20 seconds. Throwing
        // here still stops a live one, through the destructor of m_server.
        if (!m_server.running() || std::chrono::steady_clock::now() > giveUp)
            throw std::runtime_error("the JACK server " + m_name + " did not start:\n" + m_server.output());
        std::this_thread::sleep_for(kPollInterval);
    }
}

JackServer::~JackServer()
{
    if (m_probe)
        jack_client_close(static_cast<jack_client_t*>(m_probe));
    m_server.stop();
    ::unsetenv("JACK_DEFAULT_SERVER");
}

std::vector<std::string> JackServer::midiPorts() const
{
    std::vector<std::string> names;
    auto* client = static_cast<jack_client_t*>(m_probe);
    // The list is null when no port matches, which leaves the result empty. Flags of 0 select
    // inputs and outputs alike.
    if (const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, 0)) {
        for (const char** p = ports; *p; ++p)
            names.emplace_back(*p);
        jack_free(ports);
    }
    return names;
}

bool JackServer::waitForPort(const std::string& part) const
{
    const auto giveUp = std::chrono::steady_clock::now() + kStartDeadline;
    for (;;) {
        for (const std::string& name : midiPorts())
            if (name.find(part) != std::string::npos)
                return true;
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

} // namespace quorvex::test

/*
 * Runs a program in a forked child whose stdout and stderr go into two files in a fresh temporary
 * folder, then reads them back once the child has ended and deletes the folder. The order matters:
 * the files are complete only after the wait, and must be read before the folder goes. A separate
 * helper cuts such output into lines.
 */
#include "ProcessRunner.h"

// std
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

// POSIX: starting a process and waiting for it
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvex::test {

namespace {

std::string slurp(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty string, so a child that failed before
    // creating its files gives empty output, not an exception.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args)
{
    // Output goes to files rather than pipes, so a chatty program cannot block
    // on a full pipe while we wait for it.
    char folder[] = "/tmp/quorvex-run-XXXXXX";
    if (::mkdtemp(folder) == nullptr)
        throw std::runtime_error("cannot make a folder for the output");
    const std::filesystem::path outPath = std::filesystem::path(folder) / "out";
    const std::filesystem::path errPath = std::filesystem::path(folder) / "err";

    // The pointers borrow the strings of program and args, which outlive the call; execv needs the
    // null entry as the end mark.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit ends the child without flushing stdio buffers copied from the parent, which would
        // print them twice. A failed redirection or start thus shows as exit code 127.
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ProcessResult result;
    int status = 0;
    // A failed fork, a failed wait or death by a signal leaves exitCode at -1.
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    result.out = slurp(outPath);
    result.err = slurp(errPath);
    // With an error code remove_all reports failure without throwing, so a failed clean-up does
    // not lose the result.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    // A final line feed adds no empty line: "a\n\nb\n" gives "a", "" and "b". A carriage return
    // stays in its line.
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace quorvex::test

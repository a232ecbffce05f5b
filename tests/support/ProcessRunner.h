#pragma once

// std
#include <string>
#include <vector>

/// Runs a program to its end and collects what it printed, for tests of the
/// command-line tool.
namespace quorvex::test {

/// What a finished program left: its exit code (-1 when a signal ended it)
/// and everything it wrote to stdout and stderr.
struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs `program` with the arguments (no shell involved) and waits for it.
[[nodiscard]] ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args);

/// The lines of a program's output, without their line ends.
[[nodiscard]] std::vector<std::string> splitLines(const std::string& text);

} // namespace quorvex::test

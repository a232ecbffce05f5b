#pragma once

// std
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

/// What the window program's command line asks for, read before the window
/// system is reached, so that help, version and usage errors work without
/// a display.
struct ProgramCommandLine {
    enum class Action {
        Start,   ///< start (or hand the files to the running program)
        Help,    ///< -h, --help: print the help, exit 0
        Version, ///< --version: print the version, exit 0
        Usage,   ///< an option the program does not know: error and usage, exit 2
    };
    Action action = Action::Start;
    /// The files to open, in order, as given.
    std::vector<std::string> files;
    /// For Usage: what was wrong ("unknown option '--bogus'").
    std::string error;
};

/// The usage line printed after a usage error.
inline constexpr std::string_view kProgramUsage = "Usage: quorvex [FILE.pcg|FILE.syx...]\n"
                                                   "Try 'quorvex --help' for more information.\n";

/// Reads the arguments after the program's name. Qt's own options (-platform
/// NAME, -style NAME, -reverse, ...) are left for Qt and are no files; "--"
/// ends the options, so a file whose name starts with '-' follows it; "-"
/// alone is a file name. The first help or version option decides.
[[nodiscard]] ProgramCommandLine parseProgramCommandLine(const std::vector<std::string>& arguments);

} // namespace quorvex

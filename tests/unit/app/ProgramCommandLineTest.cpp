// core
#include "core/app/ProgramCommandLine.h"

// std
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using Action = ProgramCommandLine::Action;

namespace {

// The error is expected to be empty except for Usage, where it quotes the offending argument.
struct CommandLineCase {
    std::vector<std::string> arguments;
    Action action;
    std::vector<std::string> files;
    std::string error;
};

TEST(ProgramCommandLine, ReadsFilesOptionsAndQtsOwnOptions)
{
    // "-platform" takes the next argument as its value, so "offscreen" is not a file, while
    // "-reverse" takes none and is unknown with "=1". The first argument that settles the action
    // wins: "--help" before "--bogus" gives Help, the other order Usage. Files named before that
    // point are kept.
    const std::vector<CommandLineCase> cases{
        {{}, Action::Start, {}, ""},
        {{"a.pcg", "b.pcg"}, Action::Start, {"a.pcg", "b.pcg"}, ""},
        {{"-platform", "offscreen", "a.pcg", "--style=Fusion", "-reverse"}, Action::Start, {"a.pcg"}, ""},
        {{"a.pcg", "--help", "--bogus"}, Action::Help, {"a.pcg"}, ""},
        {{"-h"}, Action::Help, {}, ""},
        {{"--version"}, Action::Version, {}, ""},
        {{"a.pcg", "--bogus", "--help"}, Action::Usage, {"a.pcg"}, "unknown option '--bogus'"},
        {{"-reverse=1"}, Action::Usage, {}, "unknown option '-reverse=1'"},
        // "--" ends the options; "-" alone is a name.
        {{"--", "-x.pcg", "--help"}, Action::Start, {"-x.pcg", "--help"}, ""},
        {{"-"}, Action::Start, {"-"}, ""},
    };
    for (const CommandLineCase& c : cases) {
        const ProgramCommandLine parsed = parseProgramCommandLine(c.arguments);
        // Labels a failure with the first argument, and guards against front() on an empty vector.
        const std::string where = c.arguments.empty() ? std::string("(none)") : c.arguments.front();
        EXPECT_EQ(parsed.action, c.action) << where;
        EXPECT_EQ(parsed.files, c.files) << where;
        EXPECT_EQ(parsed.error, c.error) << where;
    }
}

} // namespace

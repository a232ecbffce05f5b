// quorvex-cli: the librarian's commands for scripts and batch work.

// cli
#include "Subcommand.h"

// std
#include <array>
#include <iostream>
#include <string>
#include <vector>

using namespace quorvex::cli;

namespace {

std::vector<Subcommand> allSubcommands()
{
    std::vector<Subcommand> all;
    for (const auto table : {fileSubcommands(), itemSubcommands(), categorySubcommands()})
        all.insert(all.end(), table.begin(), table.end());
    return all;
}

void printUsage(std::ostream& out)
{
    out << "Usage: quorvex-cli COMMAND [ARGS...]\n"
           "       quorvex-cli --help | --version\n\nCommands:\n";
    for (const Subcommand& s : allSubcommands())
        out << "  " << s.usage << "\n      " << s.summary << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printUsage(std::cerr);
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        printUsage(std::cout);
        return kExitOk;
    }
    if (args[0] == "--version") {
        std::cout << "quorvex-cli 1.1\n";
        return kExitOk;
    }
    for (const Subcommand& s : allSubcommands())
        if (s.name == args[0])
            return s.run(std::span<const std::string>(args).subspan(1));
    std::cerr << "quorvex-cli: unknown command '" << args[0] << "'\n";
    printUsage(std::cerr);
    return kExitUsage;
}

// quorvex-cli: the librarian's commands for scripts and batch work.

// cli
#include "CliSupport.h"
#include "Subcommand.h"

// core
#include "core/document/BankIndex.h"

// std
#include <array>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace quorvex::cli;

namespace {

// Writes to whichever stream the caller hands in: standard output for --help, a string stream when
// the text is part of an error message.
void printUsage(std::ostream& out)
{
    out << "Usage: quorvex-cli COMMAND [ARGS...]\n"
           "       quorvex-cli --help | --version\n"
           "\n"
           "quorvex-cli does the work of the Quorvex librarian on PCG files from scripts.\n"
           "A command that changes a file saves it as the program's Save does, to OUT or\n"
           "back to FILE; questions are answered Yes. Messages go to stderr; the exit\n"
           "status is 0 on success, 1 on failure and 2 on a usage error.\n"
           "\n"
           "Commands:\n";
    // The tables registered themselves before main() began, so a subcommand shows up here without
    // this file naming it.
    for (const Subcommand& s : allSubcommands())
        out << "  " << s.usage << "\n      " << s.summary << "\n";
    out << "\nBANK is a bank's label, letter case ignored, or its number 0-" << quorvex::kBankCount - 1 << ":\n ";
    // The loop variable must stay a reference: the last bank is recognised by its address, and a
    // copy would never match, leaving the list without its closing newline.
    for (const quorvex::BankInfo& bank : quorvex::kBanks)
        out << " \"" << bank.label << "\"" << (&bank == &quorvex::kBanks.back() ? "\n" : ",");
    // Each its own paragraph, so that the manual page keeps them apart.
    out << "\nITEMS is a list of item numbers and ranges from 0 to 127, such as 0-3,7,12.\n";
    out << "\n--keep-links, in a program bank or Solo, makes every combination of the file keep\n"
           "playing its programs where they move, and prints how many timbres followed; in Drums,\n"
           "every drum program of Program A to D keeps playing its kit.\n";
    out << "\n" << kNameRule << "\n";
    out << "\nExamples:\n"
           "  quorvex-cli list set10.pcg --bank \"Program A\"\n"
           "      prints the items of Program A with their categories\n"
           "  quorvex-cli sort set10.pcg --bank \"Program A\" --keep-links -o sorted.pcg\n"
           "      sorts Program A into sorted.pcg; the combinations keep playing their programs\n"
           "  quorvex-cli check ~/sounds\n"
           "      opens every PCG file under the folder and names those that cannot be opened\n"
           "  quorvex-cli grep Piano ~/sounds --json\n"
           "      every item with Piano in its list line, in every PCG file under the folder\n"
           "  quorvex-cli export set10.pcg --format csv -o set10.csv\n"
           "      the list of every bank for a spreadsheet\n";
}

} // namespace

// The return value is the process's exit status: kExitUsage for a missing or unknown command,
// otherwise whatever runSubcommand or the chosen subcommand returns.
int main(int argc, char** argv)
{
    writeMessagesWhole();
    // The program's own name is skipped, so args[0] is the command.
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Must come before the first use of args[0], which does not exist in an empty list.
    if (args.empty()) {
        // Gathered first so that std::cerr receives the whole text in one insertion.
        std::ostringstream usage;
        printUsage(usage);
        std::cerr << usage.str();
        return kExitUsage;
    }
    // Through runSubcommand, so that a failed write is an error here too.
    if (args[0] == "--help" || args[0] == "-h")
        return runSubcommand(args[0], [] {
            printUsage(std::cout);
            return kExitOk;
        });
    if (args[0] == "--version")
        return runSubcommand(args[0], [] {
            // QUORVEX_VERSION has to be a string literal, since it is joined to its neighbours at
            // compile time.
            std::cout << "quorvex-cli " QUORVEX_VERSION "\n";
            return kExitOk;
        });
    // The first match wins, so of two subcommands with one name the table with the lower order is
    // served. The name itself is dropped: "syx-info a.syx --json" runs syxInfo with "a.syx" and
    // "--json".
    for (const Subcommand& s : allSubcommands())
        if (s.name == args[0])
            return s.run(std::span<const std::string>(args).subspan(1));
    // One message: the complaint and the usage together.
    std::ostringstream message;
    message << "quorvex-cli: unknown command '" << args[0] << "'\n";
    printUsage(message);
    std::cerr << message.str();
    return kExitUsage;
}

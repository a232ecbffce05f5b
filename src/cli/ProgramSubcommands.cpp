// The program subcommand of quorvex-cli: show, what Tools > Program Details
// shows of one program (core/reports/ProgramDetails), as lines or as JSON.

// cli
#include "CliSession.h"
#include "CliSupport.h"
#include "Subcommand.h"

// core
#include "core/reports/ProgramDetails.h"
#include "core/document/CMDIDoc.h"

// std
#include <array>
#include <iostream>
#include <string>
#include <vector>

namespace quorvex::cli {

namespace {

// Prints the details of one program from a file, as text lines or as JSON. The item number is
// checked first, then the session opens the file and takes the item, and only then is the record
// read and handed to the report functions. Nothing is changed or saved.
constexpr std::string_view kShowUsage = "show FILE --bank BANK --item N [--json]";

int show(std::span<const std::string> args)
{
    return runSubcommand(kShowUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--item"}, {"--json"}});
        const int item = parseNumber(requiredValue(parsed, "--item", "N"), "--item", 0, 127);
        CliSession session("show");
        // The order counts: takeItems runs only if open succeeded, and a failure of either ends
        // the command before the record is looked up.
        if (!session.open(parsed, CliSession::kBank) || !session.takeItems({item}))
            return kExitFailure;
        if (!isProgramBank(session.bank()))
            return session.fail("only programs of Program A to D have details");
        // A raw pointer obtained through the session's document, so the session has to stay alive
        // and the document unchanged while the report functions read from it.
        const std::uint8_t* program = bankStore(session.document(), session.bank())->recordBytes(static_cast<std::size_t>(item));
        if (parsed.has("--json")) {
            std::cout << reports::programDetailsJson(onePositional(parsed), session.bank(), item, program) << "\n";
            return kExitOk;
        }
        std::cout << reports::programDetailsHeader(session.bank(), item, program) << "\n";
        for (const std::string& line : reports::programDetailLines(program))
            std::cout << line << "\n";
        return kExitOk;
    });
}

const std::array kProgramSubcommands{
    Subcommand{"show", kShowUsage,
               "prints what a program of Program A to D is made of, as Tools > Program Details shows it: "
               "oscillator mode, multisamples or drum kit, levels, pitch, filters and amp",
               show},
};
const SubcommandTable kProgramTable{55, kProgramSubcommands};

} // namespace

} // namespace quorvex::cli

// Paste With Programs for copy and paste-over, and initialize: items put in
// places without shifting the rest.

// cli
#include "PlacingSubcommands.h"
#include "CliSession.h"
#include "CliSupport.h"
#include "Subcommand.h"

// core
#include "core/placing/ItemPlacing.h"
#include "core/placing/ProgramPlan.h"

// std
#include <array>
#include <cctype>
#include <iostream>
#include <string>

namespace quorvex::cli {

namespace {

// Empties items in place, and finishes a copy or paste-over that brings programs along. The
// initialize subcommand opens its own session, while finishWithPrograms works on a session its
// caller has already prepared. Both change the session's document in memory and write it only
// through saveChanges, so a refusal before that call saves nothing.
constexpr std::string_view kInitializeUsage = "initialize FILE --bank BANK --items ITEMS [-o OUT]";

int initialize(std::span<const std::string> args)
{
    return runSubcommand(kInitializeUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--items", "-o"}, {}});
        CliSession session("initialize");
        if (!session.open(parsed, CliSession::kBankAndItems, CliSession::kUpdate))
            return kExitFailure;
        // Checked before the items are touched, since emptying an item includes blanking its name.
        if (!hasNames(session.bank()))
            return session.fail("not available on the Globals bank, whose block has no name");
        const InitializeResult result = initializeItems(session.document(), session.bank(), session.items());
        std::cout << initializeText(result) << "\n";
        return session.saveChanges();
    });
}

const std::array kPlacingSubcommands{
    Subcommand{"initialize", kInitializeUsage,
               "makes the items empty in place (their names sixteen spaces), as Tools > Initialize does; nothing "
               "shifts. Prints how many combinations now play an empty program; saves to OUT or FILE",
               initialize},
};

const SubcommandTable kPlacingTable{25, kPlacingSubcommands};

} // namespace

BankIndex programBankArgument(const ParsedArguments& parsed)
{
    const auto text = parsed.value("--program-bank");
    if (!text)
        return kProgramsWhereTheyCameFrom;
    if (!parsed.has("--with-programs"))
        throw UsageError("--program-bank is for --with-programs");
    // A single letter is matched in either case, so "c" finds the bank whose letter is C. Any
    // other text goes on to parseBank. The cast is needed because toupper is undefined for
    // negative char values.
    for (BankIndex bank = 0; bank < kBankCount; ++bank)
        if (isProgramBank(bank) && text->size() == 1 && (std::toupper(static_cast<unsigned char>((*text)[0])) == bankLetter(bank)))
            return bank;
    const BankIndex bank = parseBank(*text);
    if (!isProgramBank(bank))
        throw UsageError("--program-bank takes a program bank, A to D, not '" + *text + "'");
    return bank;
}

int finishWithPrograms(CliSession& destination, const CarriedItems& items, int first, BankIndex programBank)
{
    CMDIDoc& doc = destination.document();
    const BankIndex bank = destination.bank();
    // The plan is printed before anything is placed, so its lines are on stdout even when the
    // placing is then refused.
    for (const std::string& line : planLines(planWithPrograms(doc, bank, items, first, programBank)))
        std::cout << line << "\n";
    const WithProgramsResult result
        = placeWithPrograms(doc, bank, items, first, programBank, false, destination.keepLinks());
    // Any outcome but Placed returns here, ahead of saveChanges, so the file is not written.
    if (result.outcome != WithProgramsResult::Outcome::Placed)
        return destination.fail(withProgramsRefusal(result, items.bank, bank, static_cast<int>(items.records.size())));
    // Only the links are filled in, to let printEdit word them as it does for other edits.
    if (result.links) {
        EditResult links;
        links.links = result.links;
        destination.printEdit(links);
    }
    // The line is left open so that a count of placeholders can follow after "; ", and is ended
    // below in either case.
    std::cout << broughtAlongText(result.plan);
    if (result.placeholders > 0)
        std::cout << "; " << copiedPlaceholdersText(result.placeholders, result.over);
    std::cout << "\n";
    return destination.saveChanges();
}

} // namespace quorvex::cli

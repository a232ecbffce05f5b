// Paste With Programs for copy and paste-over, and initialize: items put in
// places without shifting the rest.

// cli
#include "PlacingSubcommands.h"
#include "CliSession.h"
#include "CliSupport.h"
#include "Subcommand.h"

// core
#include "core/placing/PlacingCommands.h"
#include "core/resources/CommandIds.h"
#include "core/view/CMyFormView.h"

// std
#include <array>
#include <cctype>
#include <iostream>
#include <string>

namespace quorvex::cli {

namespace {

constexpr std::string_view kInitializeUsage = "initialize FILE --bank BANK --items ITEMS [-o OUT]";

int initialize(std::span<const std::string> args)
{
    return runSubcommand(kInitializeUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--items", "-o"}, {}});
        CliSession session("initialize");
        if (!session.open(parsed, CliSession::kBankAndItems, CliSession::kUpdate))
            return kExitFailure;
        return session.runAndSave(ID_TOOLS_INITIALIZE);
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
    for (BankIndex bank = 0; bank < kBankCount; ++bank)
        if (isProgramBank(bank) && text->size() == 1 && (std::toupper(static_cast<unsigned char>((*text)[0])) == bankLetter(bank)))
            return bank;
    const BankIndex bank = parseBank(*text);
    if (!isProgramBank(bank))
        throw UsageError("--program-bank takes a program bank, A to D, not '" + *text + "'");
    return bank;
}

int finishWithPrograms(CliSession& destination, int first, BankIndex programBank)
{
    CMyFormView& view = destination.view();
    const CarriedItems items = clipboardItems(view);
    for (const std::string& line : planLines(planWithPrograms(view, items, first, programBank)))
        std::cout << line << "\n";
    WithProgramsResult result;
    view.RunAsStep("Paste With Programs",
                   [&] { result = placeWithPrograms(view, items, first, programBank, false); });
    if (result.outcome != WithProgramsResult::Outcome::Placed)
        return destination.fail(
            withProgramsRefusal(result, items.bank, view.currentBank(), static_cast<int>(items.records.size())));
    destination.printMessages(std::cout);
    return destination.saveChanges();
}

} // namespace quorvex::cli

// The link subcommands of quorvex-cli: unused and broken-links. Each runs the
// Tools menu's selection command in a headless view and prints what it selected.

// cli
#include "CliSession.h"
#include "CliSupport.h"
#include "Subcommand.h"

// core
#include "core/document/BankIndex.h"
#include "core/document/RecordFields.h"
#include "core/resources/CommandIds.h"

// std
#include <array>
#include <iostream>
#include <string>

namespace quorvex::cli {

namespace {

constexpr std::string_view kUnusedUsage = "unused FILE --bank BANK";
constexpr std::string_view kBrokenLinksUsage = "broken-links FILE [--bank BANK]";

int unused(std::span<const std::string> args)
{
    return runSubcommand(kUnusedUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank"}, {}});
        CliSession session("unused");
        if (!session.open(parsed, CliSession::kBank) || !session.run(ID_TOOLS_SELECT_UNUSED))
            return kExitFailure;
        for (int item : session.selection())
            std::cout << itemNumberText(item) << "\n";
        return kExitOk;
    });
}

int brokenLinks(std::span<const std::string> args)
{
    return runSubcommand(kBrokenLinksUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank"}, {}});
        CliSession session("broken-links");
        if (parsed.value("--bank")) {
            if (!session.open(parsed, CliSession::kBank) || !session.run(ID_TOOLS_SELECT_BROKEN_LINKS))
                return kExitFailure;
            for (int item : session.selection())
                std::cout << itemNumberText(item) << "\n";
            return kExitOk;
        }
        if (!session.open(parsed, CliSession::kFileOnly))
            return kExitFailure;
        // Every combination bank, each number after its bank's letter ("B 007").
        for (BankIndex bank = 0; bank < kBankCount; ++bank) {
            if (!isCombinationBank(bank))
                continue;
            session.showBank(bank);
            if (session.lines().empty())
                continue;
            if (!session.run(ID_TOOLS_SELECT_BROKEN_LINKS))
                return kExitFailure;
            for (int item : session.selection())
                std::cout << bankLetter(bank) << ' ' << itemNumberText(item) << "\n";
        }
        return kExitOk;
    });
}

const std::array kLinkSubcommands{
    Subcommand{"unused", kUnusedUsage,
               "prints the numbers of the items of a program bank or Solo that no INT timbre of any combination "
               "plays, or of the drum kits that no drum program plays, one per line",
               unused},
    Subcommand{"broken-links", kBrokenLinksUsage,
               "prints the combinations with an INT timbre that plays a program past the end of its bank (or "
               "names no bank), one per line: as 'A 005' for every combination bank, or the numbers of BANK; "
               "for a program bank, the drum programs whose kit is past the end of the Drums bank",
               brokenLinks},
};
const SubcommandTable kLinkTable{50, kLinkSubcommands};

} // namespace

} // namespace quorvex::cli

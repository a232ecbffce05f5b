// The link subcommands of quorvex-cli: unused and broken-links. Each prints
// what the Tools menu's selection command selects (core/links).

// cli
#include "CliSession.h"
#include "CliSupport.h"
#include "Subcommand.h"

// core
#include "core/document/BankIndex.h"
#include "core/document/NameText.h"
#include "core/document/RecordFields.h"
#include "core/document/CMDIDoc.h"
#include "core/links/CombinationLinks.h"
#include "core/links/DrumKitLinks.h"
#include "core/links/ToolsCommands.h"

// std
#include <array>
#include <iostream>
#include <string>
#include <vector>

namespace quorvex::cli {

namespace {

constexpr std::string_view kUnusedUsage = "unused FILE --bank BANK";
constexpr std::string_view kBrokenLinksUsage = "broken-links FILE [--bank BANK]";

/// An item of the session's bank as a line names it: its number and, when it
/// has one, its name without the padding ("014 Warm Pad").
std::string itemText(CliSession& session, BankIndex bank, int item)
{
    std::string text = itemNumberText(item);
    const RecordStore* store = bankStore(session.document(), bank);
    if (store && item >= 0 && static_cast<std::size_t>(item) < store->size()) {
        const std::string name = unpaddedName(recordName(store->recordBytes(static_cast<std::size_t>(item))));
        if (!name.empty())
            text += ' ' + nameText(name);
    }
    return text;
}

/// What Select Unused selects on a bank: the programs or solos no INT
/// timbre plays, or the drum kits no drum program plays.
std::vector<int> unusedOf(const CMDIDoc& doc, BankIndex bank)
{
    return bank == kBankDrums ? unusedKits(doc) : unusedItems(doc, timbreBankOfBankIndex(bank));
}

/// A combination with broken links: "009 Big Stack: timbre 3 plays B 200";
/// a drum program whose kit is gone: "003 Big Kit: plays drum kit 020".
std::string brokenText(CliSession& session, BankIndex bank, int item)
{
    return itemText(session, bank, item) + ": " + brokenLinksOf(session.document(), bank, item);
}

int unused(std::span<const std::string> args)
{
    return runSubcommand(kUnusedUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank"}, {}});
        CliSession session("unused");
        if (!session.open(parsed, CliSession::kBank))
            return kExitFailure;
        const BankIndex bank = session.bank();
        if (timbreBankOfBankIndex(bank) < 0 && bank != kBankDrums)
            return session.fail("only programs, solos and drum kits are played by other items");
        if (!session.requireItems())
            return kExitFailure;
        for (int item : unusedOf(session.document(), bank))
            std::cout << itemText(session, bank, item) << "\n";
        return kExitOk;
    });
}

int brokenLinks(std::span<const std::string> args)
{
    return runSubcommand(kBrokenLinksUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank"}, {}});
        CliSession session("broken-links");
        if (parsed.value("--bank")) {
            if (!session.open(parsed, CliSession::kBank))
                return kExitFailure;
            const BankIndex bank = session.bank();
            if (!isCombinationBank(bank) && !isProgramBank(bank))
                return session.fail("only combinations and programs have links to break");
            if (!session.requireItems())
                return kExitFailure;
            for (int item : itemsWithBrokenLinks(session.document(), bank))
                std::cout << brokenText(session, bank, item) << "\n";
            return kExitOk;
        }
        if (!session.open(parsed, CliSession::kFileOnly))
            return kExitFailure;
        // Every combination bank, each number after its bank's letter ("B 007").
        for (BankIndex bank = 0; bank < kBankCount; ++bank) {
            if (!isCombinationBank(bank))
                continue;
            for (int item : itemsWithBrokenLinks(session.document(), bank))
                std::cout << bankLetter(bank) << ' ' << brokenText(session, bank, item) << "\n";
        }
        return kExitOk;
    });
}

const std::array kLinkSubcommands{
    Subcommand{"unused", kUnusedUsage,
               "prints the items of a program bank or Solo that no INT timbre of any combination plays, or the "
               "drum kits that no drum program plays, one per line: the number and the name, as '014 Warm Pad'",
               unused},
    Subcommand{"broken-links", kBrokenLinksUsage,
               "prints the combinations with an INT timbre that plays a program past the end of its bank (or "
               "names no bank), one per line with what those timbres play: as 'A 009 Big Stack: timbre 3 plays "
               "B 200' for every combination bank, or without the letter for BANK; for a program bank, the "
               "drum programs whose kit is past the end of the Drums bank, as '003 Big Kit: plays drum kit 020'",
               brokenLinks},
};
const SubcommandTable kLinkTable{50, kLinkSubcommands};

} // namespace

} // namespace quorvex::cli

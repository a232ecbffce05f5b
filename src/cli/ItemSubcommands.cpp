// The item subcommands of quorvex-cli: list, find, rename, clear,
// clear-empties, move, sort, duplicate, copy and paste-over. The ones that
// change a file call its edit (core/edits) and print the result as the
// program shows it; list and find read the lines of a headless library view
// (find matching them as Find does).

// cli
#include "CliSupport.h"
#include "CliSession.h"
#include "PlacingSubcommands.h"
#include "Subcommand.h"

// core
#include "core/clipboard/ClipboardCommands.h"
#include "core/edits/ItemEdits.h"
#include "core/placing/CarriedItems.h"
#include "core/placing/ItemPlacing.h"
#include "core/document/RecordFields.h"
#include "core/view/FindText.h"

// std
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace quorvex::cli {

namespace {

// Each usage text here is used twice: by its function, which hands it to runSubcommand, and by its
// row in kItemSubcommands. Changing an option means changing the text here and the option lists
// given to parseArguments, since the two are not tied together.
constexpr std::string_view kListUsage = "list FILE [--bank BANK]";
constexpr std::string_view kFindUsage = "find FILE --bank BANK --text TEXT";
constexpr std::string_view kRenameUsage = "rename FILE --bank BANK --items ITEMS --name TEXT [-o OUT]";
constexpr std::string_view kClearUsage = "clear FILE --bank BANK --items ITEMS [--keep-links] [-o OUT]";
constexpr std::string_view kClearEmptiesUsage = "clear-empties FILE --bank BANK [--keep-links] [-o OUT]";
constexpr std::string_view kMoveUsage =
    "move FILE --bank BANK --items ITEMS --to top|up|down|bottom [--keep-links] [-o OUT]";
constexpr std::string_view kSortUsage = "sort FILE --bank BANK [--descending] [--keep-links] [-o OUT]";
constexpr std::string_view kDuplicateUsage = "duplicate FILE --bank BANK --items ITEMS [-o OUT]";
// The compiler joins the two literals into one text, so the space that ends the first piece is
// what separates the options.
constexpr std::string_view kCopyUsage = "copy SRC --bank BANK --items ITEMS --into DEST [--to-bank BANK2] "
                                        "[--with-programs [--program-bank B]] [-o OUT]";
// Both files are positional here and their order counts, source before destination, while copy
// names its destination with --into.
constexpr std::string_view kPasteOverUsage = "paste-over FROM --bank BANK --items ITEMS TO --at N [--to-bank BANK2] "
                                             "[--keep-links] [--partial] [--with-programs [--program-bank B]] [-o OUT]";



// Walks every bank in index order and skips the unwanted ones, so that one loop serves both the
// single bank and the whole file.
int list(std::span<const std::string> args)
{
    return runSubcommand(kListUsage, [&] {
        // The first braces name the options that take a value, the second those that stand alone.
        // The other subcommands fill the pair the same way.
        const auto parsed = parseArguments(args, {{"--bank"}, {}});
        const std::string path = onePositional(parsed, "FILE");
        const auto bankText = parsed.value("--bank");
        // -1 stands for no --bank and so for every bank; it lies outside the loop's range, which
        // starts at 0.
        const BankIndex only = bankText ? parseBank(*bankText) : -1;
        CliSession session("list");
        if (!session.open(path))
            return kExitFailure;
        for (BankIndex bank = 0; bank < kBankCount; ++bank) {
            if (only != -1 && bank != only)
                continue;
            // The session has one current bank, and lines() takes no bank of its own, so the bank
            // must be set before the lines are read.
            session.showBank(bank);
            if (only == -1)
                std::cout << "# " << kBanks[static_cast<std::size_t>(bank)].label << "\n";
            for (const std::string& line : session.lines())
                std::cout << line << "\n";
        }
        return kExitOk;
    });
}

// Prints item numbers rather than lines. It matches against the shown lines, not the stored names,
// so a text that appears elsewhere in a line also counts.
int find(std::span<const std::string> args)
{
    return runSubcommand(kFindUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--text"}, {}});
        // The text is taken before the file is opened, so a mistake in it is reported without
        // reading anything.
        const std::string text = nameArgument(parsed, "--text");
        CliSession session("find");
        // Opened without kUpdate, as nothing is saved. kBank tells the session to take the bank
        // from the arguments, so no showBank call is needed here.
        if (!session.open(parsed, CliSession::kBank))
            return kExitFailure;
        const std::vector<std::string> lines = session.lines();
        // An empty bank is a failure with a message, unlike a bank with items where none match:
        // that prints nothing and returns kExitOk.
        if (lines.empty())
            return session.fail(session.bankLabel() + " holds no items");
        // What Find selects: every item whose whole shown line holds the text.
        const FindText find(text);
        // The index into lines is the item's index in the bank, and itemNumberText turns it into
        // the number as written for the user. Matches therefore come out in bank order.
        for (std::size_t item = 0; item < lines.size(); ++item)
            if (find.matches(lines[item]))
                std::cout << itemNumberText(static_cast<int>(item)) << "\n";
        return kExitOk;
    });
}

// Shows the pattern the editing subcommands follow: parse, open for update, run the edit on the
// session's document, and give its result to saveEdit, whose return value becomes the exit status.
int rename(std::span<const std::string> args)
{
    return runSubcommand(kRenameUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--items", "--name", "-o"}, {}});
        const std::string name = nameArgument(parsed, "--name");
        CliSession session("rename");
        // kBankAndItems makes the session read --bank and --items itself, so the edit below takes
        // both from the session and not from the parsed arguments.
        if (!session.open(parsed, CliSession::kBankAndItems, CliSession::kUpdate))
            return kExitFailure;
        return session.saveEdit(renameItems(session.document(), session.bank(), session.items(), name));
    });
}

// The edit gets the session's keepLinks(), which open() has to have settled from the parsed
// arguments, as nothing here sets it.
int clear(std::span<const std::string> args)
{
    return runSubcommand(kClearUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--items", "-o"}, {"--keep-links"}});
        CliSession session("clear");
        if (!session.open(parsed, CliSession::kBankAndItems, CliSession::kUpdate))
            return kExitFailure;
        return session.saveEdit(clearItems(session.document(), session.bank(), session.items(), session.keepLinks()));
    });
}

// Takes no --items, since the edit looks through the whole bank and picks the items itself.
int clearEmpties(std::span<const std::string> args)
{
    return runSubcommand(kClearEmptiesUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "-o"}, {"--keep-links"}});
        CliSession session("clear-empties");
        if (!session.open(parsed, CliSession::kBank, CliSession::kUpdate))
            return kExitFailure;
        // This function's own name hides the edit of the same name from ordinary lookup. The call
        // still reaches the edit because its arguments' types bring their namespace into the
        // search.
        const EditResult result = clearEmpties(session.document(), session.bank(), session.keepLinks());
        // The count is printed just for a result that tests true; a refused one goes straight to
        // saveEdit.
        if (result)
            std::cout << result.count << " items were cleared.\n";
        return session.saveEdit(result);
    });
}

// Turns the word after --to into a MoveTo through a small local table, before any file is opened.
int move(std::span<const std::string> args)
{
    return runSubcommand(kMoveUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--items", "--to", "-o"}, {"--keep-links"}});
        const std::string to = requiredValue(parsed, "--to", "top|up|down|bottom");
        // A new direction needs a row here, and its word in the two messages and in kMoveUsage.
        const struct {
            std::string_view name;
            MoveTo to;
        } directions[] = {{"top", MoveTo::Top}, {"up", MoveTo::Up}, {"down", MoveTo::Down},
                          {"bottom", MoveTo::Bottom}};
        // The comparison is exact, letter case included: 'up' finds the second row and gives
        // MoveTo::Up, while 'Up' finds none. The result points into the local table, which lives
        // until the lambda returns.
        const auto direction = std::find_if(std::begin(directions), std::end(directions),
                                            [&](const auto& d) { return d.name == to; });
        // This must come before direction is used, because the end position points at no row.
        if (direction == std::end(directions))
            throw UsageError("--to takes top, up, down or bottom, not '" + to + "'");
        CliSession session("move");
        if (!session.open(parsed, CliSession::kBankAndItems, CliSession::kUpdate))
            return kExitFailure;
        return session.saveEdit(
            moveItems(session.document(), session.bank(), session.items(), direction->to, session.keepLinks()));
    });
}

// Works on the whole bank, so the session is opened with kBank alone and --items is not among the
// options.
int sort(std::span<const std::string> args)
{
    return runSubcommand(kSortUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "-o"}, {"--descending", "--keep-links"}});
        CliSession session("sort");
        if (!session.open(parsed, CliSession::kBank, CliSession::kUpdate))
            return kExitFailure;
        // Ascending is what the user gets without a flag; there is no option that asks for it by
        // name.
        const SortOrder order = parsed.has("--descending") ? SortOrder::Descending : SortOrder::Ascending;
        return session.saveEdit(sortBank(session.document(), session.bank(), order, session.keepLinks()));
    });
}

/// Saves a paste's result, first saying what became of the placeholders it carried.
int saveWithPlaceholders(CliSession& session, const EditResult& result, bool over)
{
    // A refused paste changed nothing, so its placeholders are not mentioned and saveEdit alone
    // reports on it. With none carried there is no line either.
    if (!result.refusal && result.placeholders > 0)
        std::cout << copiedPlaceholdersText(result.placeholders, over) << "\n";
    return session.saveEdit(result);
}

// The copies go into the bank they come from, so one session is enough, unlike copy, which needs a
// source and a destination.
int duplicate(std::span<const std::string> args)
{
    return runSubcommand(kDuplicateUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--items", "-o"}, {}});
        CliSession session("duplicate");
        if (!session.open(parsed, CliSession::kBankAndItems, CliSession::kUpdate))
            return kExitFailure;
        // The false says that the copies were added and did not replace items; it only chooses the
        // wording about placeholders.
        return saveWithPlaceholders(session, duplicateItems(session.document(), session.bank(), session.items()), false);
    });
}

// Where copy and paste-over save the destination: OUT, or the destination
// itself. Saving the destination is the command's purpose; writing over the
// source, when it is another file, is not.
std::string destinationOutput(const ParsedArguments& parsed, const std::string& sourcePath,
                              const std::string& destinationPath)
{
    // The destination is the fallback when -o is absent, so the path checked below is the one that
    // will really be written.
    std::string output = outputPath(parsed, destinationPath);
    // With an error code, equivalent() does not throw and returns false when it cannot compare the
    // files, so the check then runs. Copying a file into itself skips it, or the default output
    // would be refused as the source. Copying A into B with -o A is caught, since A and B differ.
    if (std::error_code ec; !std::filesystem::equivalent(sourcePath, destinationPath, ec))
        refuseOutputOntoInput(output, {sourcePath});
    return output;
}

/// The first half of copy and paste-over: opens SOURCE and copies its ITEMS
/// of BANK, with what they play there (for --with-programs), then opens
/// DESTINATION for update with TO_BANK taken, ready for the paste. Empty
/// when a step failed (its message is already printed).
std::optional<CarriedItems> copyAcross(CliSession& source, const std::string& sourcePath, BankIndex bank,
                                       const std::vector<int>& items, CliSession& destination,
                                       const std::string& destinationPath, BankIndex toBank)
{
    // The source is opened without kUpdate, as it is only read.
    if (!source.open(sourcePath))
        return std::nullopt;
    // takeItems is given bare numbers, so the bank they belong to must be current first. The
    // destination gets the same treatment below.
    source.showBank(bank);
    if (!source.takeItems(items))
        return std::nullopt;
    // The records are gathered before the destination is opened, so a bad source or a wrong item
    // number ends the command without touching the other file. The result holds both the records
    // and their placeholders.
    CarriedItems records = carryItems(source.document(), bank, source.items());

    // This open() gets a path and not the parsed arguments, so the callers must set the output,
    // and paste-over its keep-links choice, on the session themselves.
    if (!destination.open(destinationPath, CliSession::kUpdate))
        return std::nullopt;
    destination.showBank(toBank);
    return records;
}

// Reads and checks all its arguments first, then lets copyAcross load both files, and last appends
// the records with or without their programs.
int copy(std::span<const std::string> args)
{
    return runSubcommand(kCopyUsage, [&] {
        const auto parsed = parseArguments(
            args, {{"--bank", "--items", "--into", "--to-bank", "--program-bank", "-o"}, {"--with-programs"}});
        const std::string sourcePath = onePositional(parsed, "SRC");
        const BankIndex bank = parseBank(requiredValue(parsed, "--bank", "BANK"));
        const std::vector<int> items = parseItems(requiredValue(parsed, "--items", "ITEMS"));
        const std::string destinationPath = requiredValue(parsed, "--into", "DEST");
        const auto toBankText = parsed.value("--to-bank");
        // Without --to-bank the items go to the bank of the same index in the destination.
        const BankIndex toBank = toBankText ? parseBank(*toBankText) : bank;
        // Settled before either session opens a file, so an output that would overwrite the source
        // stops the command at once.
        const std::string output = destinationOutput(parsed, sourcePath, destinationPath);
        // Read whether or not --with-programs is given, though only finishWithPrograms uses the
        // value.
        const BankIndex programBank = programBankArgument(parsed);

        CliSession source("copy");
        CliSession destination("copy");
        // Has to be told to the session separately, because copyAcross opens the destination by
        // path and never sees -o.
        destination.setOutput(output);
        const auto records = copyAcross(source, sourcePath, bank, items, destination, destinationPath, toBank);
        // Nothing is printed here, as the step that failed has already given its message.
        if (!records)
            return kExitFailure;
        // The -1 means no target item, so the records are appended; paste-over passes an item
        // number in the same place.
        if (parsed.has("--with-programs"))
            return finishWithPrograms(destination, *records, -1, programBank);
        // The banks go in as destination first, source second. Both are of the same type, so the
        // compiler would not notice a swap.
        return saveWithPlaceholders(
            destination, pasteItems(destination.document(), toBank, bank, records->records, records->placeholders),
            false);
    });
}

// Follows copy up to copyAcross, then adds what replacing needs: a target item in the destination
// and a check of how many records fit from there to the bank's end.
int pasteOver(std::span<const std::string> args)
{
    return runSubcommand(kPasteOverUsage, [&] {
        const auto parsed
            = parseArguments(args, {{"--bank", "--items", "--at", "--to-bank", "--program-bank", "-o"},
                                    {"--keep-links", "--partial", "--with-programs"}});
        if (parsed.positionals.size() != 2)
            throw UsageError("paste-over takes two files, FROM and TO");
        // These are references into parsed, which lives as long as the lambda, so no copies are
        // needed.
        const std::string& sourcePath = parsed.positionals[0];
        const std::string& destinationPath = parsed.positionals[1];
        const BankIndex bank = parseBank(requiredValue(parsed, "--bank", "BANK"));
        const std::vector<int> items = parseItems(requiredValue(parsed, "--items", "ITEMS"));
        // Parsed as a list so that the number is written just as in --items; the check below then
        // narrows it to one.
        const std::vector<int> at = parseItems(requiredValue(parsed, "--at", "N"));
        // Refuses an empty list as well as a longer one, which is what allows at.front() further
        // down.
        if (at.size() != 1)
            throw UsageError("--at takes one item number");
        const auto toBankText = parsed.value("--to-bank");
        const BankIndex toBank = toBankText ? parseBank(*toBankText) : bank;
        const std::string output = destinationOutput(parsed, sourcePath, destinationPath);
        const BankIndex programBank = programBankArgument(parsed);

        CliSession source("paste-over");
        CliSession destination("paste-over");
        destination.setOutput(output);
        const auto records = copyAcross(source, sourcePath, bank, items, destination, destinationPath, toBank);
        if (!records)
            return kExitFailure;
        // Set by hand for the same reason as the output: this session was not opened from the
        // parsed arguments.
        destination.setKeepLinks(parsed.has("--keep-links"));
        // Lets the session check that the target item exists in TO_BANK, which copyAcross has made
        // current. It must pass before at.front() is used as a position.
        if (!destination.takeItems(at))
            return kExitFailure;
        // Items given by number are all pasted, or none unless --partial says so.
        const int copied = static_cast<int>(records->records.size());
        // Measured against the destination bank's present size, since a paste over items does not
        // lengthen the bank. With five records copied and room for three, fits is 3 and the branch
        // below is taken.
        const int fits
            = pasteOverFits(copied, static_cast<int>(bankStore(destination.document(), toBank)->size()), at.front());
        if (fits < copied) {
            if (!parsed.has("--partial"))
                return destination.fail(pasteOverShortText(copied, fits)
                                        + ": nothing written. --partial pastes the ones that fit.");
            // Here fail() only prints: its return value is dropped and the paste goes on.
            destination.fail(pasteOverShortText(copied, fits) + ": the rest are left out.");
        }
        // Takes over the printing and saving, so the placeholder line of the plain paste is not
        // reached on this path.
        if (parsed.has("--with-programs"))
            return finishWithPrograms(destination, *records, at.front(), programBank);
        // The records are passed whole, not cut down to fits, so leaving out the rest is up to the
        // edit. As in clearEmpties, the edit with this function's name is found through its
        // arguments' types.
        return saveWithPlaceholders(destination,
                                    pasteOver(destination.document(), toBank, at.front(), bank, records->records,
                                              destination.keepLinks(), records->placeholders),
                                    true);
    });
}

// Each row ties a name to its usage, help text and function. The array's length is worked out from
// the rows, so a new subcommand needs only its function, its usage text and a row.
const std::array kItemSubcommands{
    Subcommand{"list", kListUsage,
               "prints the list lines of BANK, or of all eleven banks each after a line '# LABEL', exactly as the "
               "view shows them (tabs and trailing spaces kept), in UTF-8: names with the characters the list "
               "shows (Windows-1252, and a control picture such as U+2409 for each control byte)",
               list},
    Subcommand{"find", kFindUsage,
               "prints the numbers of the items that Find selects for TEXT, one per line", find},
    Subcommand{"rename", kRenameUsage, "renames the items to TEXT (padded with spaces); saves to OUT or FILE",
               rename},
    Subcommand{"clear", kClearUsage, "removes the items from the bank; saves to OUT or FILE", clear},
    Subcommand{"clear-empties", kClearEmptiesUsage,
               "removes every item whose name is sixteen spaces and prints how many were cleared; saves to OUT or FILE", clearEmpties},
    Subcommand{"move", kMoveUsage, "moves the items to the top, up one place, down one place or to the bottom; saves to OUT or FILE", move},
    Subcommand{"sort", kSortUsage, "sorts the whole bank by name, ascending or descending; saves to OUT or FILE", sort},
    Subcommand{"duplicate", kDuplicateUsage, "appends copies of the items at the end of the bank; saves to OUT or FILE", duplicate},
    Subcommand{"copy", kCopyUsage,
               "copies the items of SRC's BANK and pastes them at the end of DEST's BANK2 (default BANK); saves "
               "DEST to OUT or DEST and leaves SRC alone. --with-programs brings along the programs and drum kits "
               "the items play in SRC (see paste-over)",
               copy},
    Subcommand{"paste-over", kPasteOverUsage,
               "copies the items of FROM's BANK and puts them in place of the items of TO's BANK2 (default BANK) "
               "from item N down; nothing shifts. Items that do not fit before the bank's end refuse the paste "
               "unless --partial pastes those that fit. Saves TO to OUT or TO and leaves FROM alone. "
               "--with-programs brings along the programs and drum kits the items play in FROM: "
               "one already in TO is reused, the others go to its free places (items named with sixteen spaces, "
               "then room at the bank's end) of the bank they come from or of --program-bank, and the items are "
               "rewritten to play them there; the plan is printed first, and nothing is pasted when any has no room",
               pasteOver},
};

// Built from the array above, which must stay defined first: objects in one file are initialised
// in the order they are written.
const SubcommandTable kItemTable{20, kItemSubcommands};

} // namespace

} // namespace quorvex::cli

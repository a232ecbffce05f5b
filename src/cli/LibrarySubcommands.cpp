// The library subcommands of quorvex-cli: the catalog of every sound in the
// folders added to it. The catalog, its scan and its queries are made in
// core/library, as for the program's Library window; these functions sort
// out the arguments and print.

// cli
#include "CliSupport.h"
#include "Subcommand.h"

// core
#include "core/document/DocumentFile.h"
#include "core/document/NameText.h"
#include "core/library/Catalog.h"
#include "core/library/LibraryReport.h"
#include "core/library/Scanner.h"
#include "core/reports/DocumentListing.h"

// std
#include <array>
#include <filesystem>
#include <iostream>
#include <memory>

namespace quorvex::cli {

namespace {

using namespace quorvex::library;

// These texts are for the single actions, each given to runSubcommand by its own function. The
// subcommand table at the end has one joint usage text instead, so an option changed here may need
// changing there too.
constexpr std::string_view kAddUsage = "library add DIR [--database PATH]";
constexpr std::string_view kRemoveUsage = "library remove DIR [--database PATH]";
constexpr std::string_view kScanUsage = "library scan [--database PATH]";
constexpr std::string_view kFoldersUsage = "library list-folders [--database PATH]";
// TEXT is optional, so a search can be made with filters alone or with nothing at all.
constexpr std::string_view kSearchUsage =
    "library search [TEXT] [--kind K] [--bank BANK] [--category NAME] [--multisample N] [--kit N] [--favourite] "
    "[--tag T] [--json] [--database PATH]";
constexpr std::string_view kWhereUsage = "library where FILE --bank BANK --item N [--database PATH]";
constexpr std::string_view kTagUsage =
    "library tag FILE --bank BANK --items ITEMS --add T | --remove T [--database PATH]";
constexpr std::string_view kFavouriteUsage = "library favourite FILE --bank BANK --items ITEMS [--off] [--database PATH]";

/// The options every action takes besides its own.
OptionSet withDatabase(OptionSet options)
{
    // The set is taken by value, so the caller's list is not changed. withDatabase({}) gives a set
    // with --database as its one option.
    options.withValue.push_back("--database");
    return options;
}

/// Opens the catalog of --database, or the one in the user's data folder;
/// what happened to the file on the way goes to stderr.
std::unique_ptr<Catalog> openCatalog(const ParsedArguments& parsed)
{
    // A missing option and an empty one are kept apart: the first falls back to the default path,
    // the second is an error.
    const auto given = parsed.value("--database");
    if (given && given->empty())
        throw UsageError("option --database needs a file name");
    auto catalog = std::make_unique<Catalog>(given ? *given : defaultCatalogPath());
    // The note goes to stderr so that stdout holds nothing but results, which matters when --json
    // output is read by another program.
    if (!catalog->notice().empty())
        std::cerr << "quorvex-cli: library: note: " << printableText(catalog->notice()) << "\n";
    return catalog;
}

/// A folder as the catalog keeps it: its full path, which must name a folder.
std::string folderArgument(const ParsedArguments& parsed)
{
    const std::string folder = onePositional(parsed, "DIR");
    // Checked before the path is made full, so the complaint is about what the user typed.
    if (folder.empty())
        throw UsageError("DIR is empty");
    // Adding and removing compare folders as text, so both need the same form of a path. Added as
    // a relative name and removed by its absolute path, a folder is still found.
    return DocumentFile::fullPath(folder);
}

// Adding a folder only records it; its sounds come in with a later scan.
int add(std::span<const std::string> args)
{
    return runSubcommand(kAddUsage, [&] {
        const auto parsed = parseArguments(args, withDatabase({}));
        const std::string folder = folderArgument(parsed);
        std::error_code ec;
        // The form with an error code does not throw: a path that is missing or cannot be read
        // gives false and ends in the message below.
        if (!std::filesystem::is_directory(folder, ec)) {
            std::cerr << "quorvex-cli: library add: " << printableText(folder) << " is no folder\n";
            return kExitFailure;
        }
        // A folder already present gets a note and still kExitOk, so a script may add the same
        // folder again. The catalog lives only for this condition and is closed before the note is
        // printed.
        if (!openCatalog(parsed)->addFolder(folder))
            std::cerr << "quorvex-cli: library add: note: " << printableText(folder) << " is in the library already\n";
        return kExitOk;
    });
}

// Does not ask whether the folder exists on disk, so one that has since been deleted can still be
// taken out of the catalog.
int remove(std::span<const std::string> args)
{
    return runSubcommand(kRemoveUsage, [&] {
        const auto parsed = parseArguments(args, withDatabase({}));
        const std::string folder = folderArgument(parsed);
        // Unlike a repeated add, removing a folder that is not there counts as a failure.
        if (!openCatalog(parsed)->removeFolder(folder)) {
            std::cerr << "quorvex-cli: library remove: " << printableText(folder) << " is not in the library\n";
            return kExitFailure;
        }
        return kExitOk;
    });
}

int scan(std::span<const std::string> args)
{
    return runSubcommand(kScanUsage, [&] {
        const auto parsed = parseArguments(args, withDatabase({}));
        // Without this check a folder name after 'scan' would be silently ignored and all folders
        // scanned.
        if (!parsed.positionals.empty())
            throw UsageError("too many arguments");
        const auto catalog = openCatalog(parsed);
        const ScanSummary summary = scanFolders(*catalog);
        // Failures are collected in the summary and listed after the scan has returned. Only the
        // error text is printed; the path is named just because the binding must name both parts.
        for (const auto& [path, error] : summary.failures)
            std::cerr << "quorvex-cli: library scan: " << printableText(error) << "\n";
        std::cout << summary.added << " added, " << summary.changed << " read again, " << summary.moved
                  << " moved, " << summary.removed << " removed, " << summary.unchanged << " unchanged, "
                  << summary.failures.size() << " failed\n";
        // The counts are printed either way, so a caller that sees kExitFailure here still has the
        // full summary line.
        return summary.failures.empty() ? kExitOk : kExitFailure;
    });
}

// Prints the paths as they are stored, without printableText, one to a line, so they can be passed
// back to 'library remove'.
int listFolders(std::span<const std::string> args)
{
    return runSubcommand(kFoldersUsage, [&] {
        const auto parsed = parseArguments(args, withDatabase({}));
        if (!parsed.positionals.empty())
            throw UsageError("too many arguments");
        for (const std::string& folder : openCatalog(parsed)->folders())
            std::cout << folder << "\n";
        return kExitOk;
    });
}

// Builds one LibraryQuery from the arguments, then fetches and prints the matches in pages, so
// that a large library need not be held in memory at once.
int search(std::span<const std::string> args)
{
    return runSubcommand(kSearchUsage, [&] {
        const auto parsed = parseArguments(
            args, withDatabase({{"--kind", "--bank", "--category", "--multisample", "--kit", "--tag"},
                                {"--favourite", "--json"}}));
        // An unquoted name of two words arrives as two positionals, hence the hint about quotes.
        if (parsed.positionals.size() > 1)
            throw UsageError("too many arguments: give TEXT in quotes when it holds spaces");
        // Only the fields whose options were given are filled in below; the others keep the
        // defaults of LibraryQuery.
        LibraryQuery query;
        if (!parsed.positionals.empty())
            query.text = parsed.positionals.front();
        if (const auto kind = parsed.value("--kind")) {
            // kindNamed gives nothing for a word it does not know, and that is reported as a usage
            // error instead of dropping the filter.
            const auto named = kindNamed(*kind);
            if (!named)
                throw UsageError("unknown kind '" + printableText(*kind) + "': program, combination, solo or drum kit");
            query.kind = *named;
        }
        if (const auto bank = parsed.value("--bank"))
            query.bank = parseBank(*bank);
        if (const auto category = parsed.value("--category"))
            query.category = *category;
        if (const auto multisample = parsed.value("--multisample"))
            query.multisample = parseNumber(*multisample, "--multisample", 0, 32767);
        if (const auto kit = parsed.value("--kit"))
            query.kit = parseNumber(*kit, "--kit", 0, 32767);
        if (const auto tag = parsed.value("--tag"))
            query.tag = *tag;
        query.favourite = parsed.has("--favourite");
        // Opened after the last argument is read, so a mistyped filter is reported without opening
        // the catalog.
        const auto catalog = openCatalog(parsed);
        // Must come before report.start(), so that a search that cannot run leaves stdout empty.
        if (!catalog->indexed()) {
            std::cerr << "quorvex-cli: library search: a scan is building the library; try again when it ends\n";
            return kExitFailure;
        }

        // A page at a time, printed as it comes.
        SoundReport report(parsed.has("--json"));
        // The report only returns text and this function prints it. start() comes once before the
        // sounds and end() once after them, also when nothing matched.
        std::cout << report.start();
        // The page size doubles as the loop's end test. For 2500 matches the pages hold 1000, 1000
        // and 500, and the short one ends the loop. For exactly 2000 a third, empty page does.
        query.limit = 1000;
        while (true) {
            const std::vector<Sound> page = catalog->search(query);
            for (const Sound& sound : page)
                std::cout << report.add(sound);
            if (static_cast<int>(page.size()) < query.limit)
                break;
            // Moves on by a whole page, which is right because only a full page gets this far.
            query.offset += query.limit;
        }
        std::cout << report.end();
        return kExitOk;
    });
}

/// FILE --bank BANK and its items, as the catalog names them.
struct Place {
    // The full path, as the catalog looks sounds up by it; a relative one would not match.
    std::string path;
    BankIndex bank = 0;
    // Holds exactly one number when it comes from --item, and the whole parsed list when it comes
    // from --items.
    std::vector<int> items;
};

// Shared by where, which takes one item, and by tag and favourite, which take several. The flag
// decides which of the two options is required: with --item 5 the list becomes just 5.
Place placeArguments(const ParsedArguments& parsed, bool oneItem)
{
    Place place;
    place.path = DocumentFile::fullPath(onePositional(parsed, "FILE"));
    place.bank = parseBank(requiredValue(parsed, "--bank", "BANK"));
    if (oneItem)
        place.items.push_back(parseNumber(requiredValue(parsed, "--item", "N"), "--item", 0, 32767));
    else
        place.items = parseItems(requiredValue(parsed, "--items", "ITEMS"));
    return place;
}

/// The catalog's sounds at the places; false, with a message, when it has none at one of them.
bool soundsAt(Catalog& catalog, const Place& place, std::string_view action, std::vector<Sound>& sounds)
{
    // Stops at the first item without a sound. The callers then return before changing anything,
    // so a list with one wrong number marks none of its items. On false, sounds may already hold
    // the earlier ones.
    for (int item : place.items) {
        const auto sound = catalog.soundAt(place.path, place.bank, item);
        if (!sound) {
            std::cerr << "quorvex-cli: library " << action << ": the library has no sound at "
                      << printableText(place.path) << " " << reports::itemLabel(place.bank, item)
                      << "; add its folder and scan\n";
            return false;
        }
        sounds.push_back(*sound);
    }
    return true;
}

// Looks up the sound at the given place, then uses its identity to find the places that hold the
// same sound.
int where(std::span<const std::string> args)
{
    return runSubcommand(kWhereUsage, [&] {
        const auto parsed = parseArguments(args, withDatabase({{"--bank", "--item"}, {"--json"}}));
        const Place place = placeArguments(parsed, true);
        const auto catalog = openCatalog(parsed);
        std::vector<Sound> sounds;
        if (!soundsAt(*catalog, place, "where", sounds))
            return kExitFailure;
        SoundReport report(parsed.has("--json"));
        std::cout << report.start();
        // front() is there because placeArguments was asked for one item and soundsAt returned
        // true, which means one sound for each item.
        for (const Sound& sound : catalog->whereElse(sounds.front().identity))
            std::cout << report.add(sound);
        std::cout << report.end();
        return kExitOk;
    });
}

// Adds or removes one tag on several sounds. The tag belongs to a sound's identity and not to its
// place in the file, so the same sound elsewhere is marked with it.
int tag(std::span<const std::string> args)
{
    return runSubcommand(kTagUsage, [&] {
        const auto parsed = parseArguments(args, withDatabase({{"--bank", "--items", "--add", "--remove"}, {}}));
        const Place place = placeArguments(parsed, false);
        const auto added = parsed.value("--add");
        const auto removed = parsed.value("--remove");
        // True both when neither option is given and when both are, so past this point exactly one
        // has a value. That makes reading *removed below valid whenever added is empty.
        if (added.has_value() == removed.has_value())
            throw UsageError("give --add T or --remove T");
        const std::string text = added ? *added : *removed;
        if (text.empty())
            throw UsageError("a tag holds at least one character");
        const auto catalog = openCatalog(parsed);
        std::vector<Sound> sounds;
        // The sounds are looked up before the transaction starts, so a missing one never leaves it
        // half done.
        if (!soundsAt(*catalog, place, "tag", sounds))
            return kExitFailure;
        // One transaction spans all the sounds, and commit() is reached only after the last one.
        // An SqliteError in the loop leaves before it and is reported by library().
        Transaction transaction(catalog->database());
        for (const Sound& sound : sounds) {
            if (added)
                catalog->addTag(sound.identity, text);
            else
                catalog->removeTag(sound.identity, text);
        }
        transaction.commit();
        return kExitOk;
    });
}

// Works like tag, but sets a mark that is either on or off, so a single flag is enough to choose.
int favourite(std::span<const std::string> args)
{
    return runSubcommand(kFavouriteUsage, [&] {
        const auto parsed = parseArguments(args, withDatabase({{"--bank", "--items"}, {"--off"}}));
        const Place place = placeArguments(parsed, false);
        const auto catalog = openCatalog(parsed);
        std::vector<Sound> sounds;
        if (!soundsAt(*catalog, place, "favourite", sounds))
            return kExitFailure;
        Transaction transaction(catalog->database());
        // Without --off the value is true and each sound is marked; with it the value is false and
        // the mark is taken away. Setting the same value twice does no harm to the meaning.
        for (const Sound& sound : sounds)
            catalog->setFavourite(sound.identity, !parsed.has("--off"));
        transaction.commit();
        return kExitOk;
    });
}

// A plain function pointer is enough, since the actions are free functions that capture nothing,
// and it lets the table below be constexpr.
struct LibraryAction {
    std::string_view name;
    int (*run)(std::span<const std::string> args);
};

// The names here are what the user types after 'library'. A new action also needs its name in the
// two lists of actions in the usage texts below.
constexpr std::array kLibraryActions{
    LibraryAction{"add", add},       LibraryAction{"remove", remove}, LibraryAction{"scan", scan},
    LibraryAction{"list-folders", listFolders}, LibraryAction{"search", search}, LibraryAction{"where", where},
    LibraryAction{"tag", tag},       LibraryAction{"favourite", favourite},
};

// Picks the action by the first argument and passes on the rest. It also catches the database
// errors of all actions in one place, so they need no handling of their own.
int library(std::span<const std::string> args)
{
    if (!args.empty())
        for (const LibraryAction& action : kLibraryActions)
            if (action.name == args[0]) {
                try {
                    // Drops the action's name: from 'scan --database X' the scan function sees
                    // only '--database X'.
                    return action.run(args.subspan(1));
                } catch (const SqliteError& error) {
                    // A busy database is told apart from other errors because the user can simply
                    // try again; the rest show the text of the database error.
                    std::cerr << "quorvex-cli: library " << action.name << ": "
                              << (error.busy() ? std::string("the library is in use by another program; try again")
                                               : printableText(error.what()))
                              << "\n";
                }
                // Reached only after an SqliteError was caught, as the try block otherwise
                // returns. Without it the loop would go on and end in the unknown command message.
                return kExitFailure;
            }
    // Comes here with no arguments or an unknown name. Throwing inside runSubcommand gives the
    // mistake the same treatment as any other usage error.
    return runSubcommand("library add | remove | scan | list-folders | search | where | tag | favourite ...",
                         [&]() -> int {
                             // The return type has to be written out, because a body that only
                             // throws would be taken to return void. args[0] is read only when
                             // there is one.
                             throw UsageError(args.empty() ? "missing what to do"
                                                           : "unknown library command '" + printableText(args[0]) + "'");
                         });
}

// The whole family is a single row: the command line knows just 'library', and library() sorts out
// the actions.
const std::array kLibrarySubcommands{
    Subcommand{"library",
               "library add|remove|scan|list-folders|search|where|tag|favourite [DIR|FILE|TEXT] [--kind K] "
               "[--bank BANK] [--category NAME] [--multisample N] [--kit N] [--favourite] [--tag T] [--item N] "
               "[--items ITEMS] [--add T] [--remove T] [--off] [--json] [--database PATH]",
               "the catalog of every sound in the folders added to it: 'library add DIR' and 'library remove DIR' "
               "add and remove a folder, 'library list-folders' lists them, 'library scan' reads what changed in "
               "them (new, changed, moved and vanished files); 'library search [TEXT]' prints every sound whose "
               "name holds TEXT, letter case ignored, with the filters given (--kind program|combination|solo|"
               "drum kit); 'library where FILE --bank BANK --item N' lists every file and place that holds the "
               "same sound; 'library tag FILE --bank BANK --items ITEMS --add T | --remove T' and 'library "
               "favourite FILE --bank BANK --items ITEMS [--off]' mark sounds, in every file that holds them. "
               "--database names the catalog's file ($XDG_DATA_HOME/Quorvex/library.sqlite3 unless given)",
               library},
};
// Has to stay below the array it is built from, as initialisation follows the order in the file.
const SubcommandTable kLibraryTable{80, kLibrarySubcommands};

} // namespace

} // namespace quorvex::cli

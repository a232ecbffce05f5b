// The category and combination subcommands of quorvex-cli: links, categories,
// rename-category, set-categories, find-category and edit-timbre. Those that
// change the file call its edit (core/edits); the others print what core's
// reports and rules give.

// cli
#include "CliSupport.h"
#include "CliSession.h"
#include "Subcommand.h"

// core
#include "core/categories/CategoryRules.h"
#include "core/categories/CategorySelectMode.h"
#include "core/edits/CategoryEdits.h"
#include "core/edits/TimbreEdits.h"
#include "core/links/LinkReport.h"
#include "core/document/NameText.h"
#include "core/document/RecordFields.h"
#include "core/document/CMDIDoc.h"

// std
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace quorvex::cli {

namespace {

// Each usage text is used twice, by runSubcommand in its handler and by its entry in
// kCategorySubcommands. A new or renamed option has to be changed here and in the handler's
// parseArguments list as well.
constexpr std::string_view kLinksUsage = "links FILE --bank BANK --items ITEMS";
constexpr std::string_view kCategoriesUsage = "categories FILE";
constexpr std::string_view kRenameCategoryUsage =
    "rename-category FILE --table program-factory|program-user|combination-factory|combination-user "
    "--index N[,N...] --name TEXT [-o OUT]";
constexpr std::string_view kSetCategoriesUsage =
    "set-categories FILE --bank BANK --items ITEMS [--factory N] [--user N] [-o OUT]";
constexpr std::string_view kFindCategoryUsage =
    "find-category FILE --bank BANK --mode a|b|and|or [--factory N] [--user N]";
constexpr std::string_view kEditTimbreUsage =
    "edit-timbre FILE --bank BANK --item N --timbre T [--mode INT|OFF|EXT] [--program-bank A|B|C|D|S] "
    "[--program N] [--channel 1-16|G] [-o OUT]";

// --- arguments ---



std::optional<int> categoryOption(const ParsedArguments& parsed, const std::string& option)
{
    // An option left out stays nullopt instead of becoming 0, because 0 is a valid category and
    // the callers must tell the two apart.
    const auto text = parsed.value(option);
    if (!text)
        return std::nullopt;
    return parseNumber(*text, option, 0, kCategoriesPerTable - 1);
}

// Takes its text by value, so the caller's copy keeps its letter case for error messages.
std::string lowered(std::string text)
{
    // The cast to unsigned char is needed: std::tolower is undefined for negative values, which a
    // plain char holds for non-ASCII bytes where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

/// The position of text among the entries, letter case ignored; throws UsageError.
template <std::size_t N>
int choice(const std::string& text, const std::string& option, const std::array<std::string_view, N>& entries)
{
    // Only whole words match, not prefixes. The position found is the value the callers work with,
    // so reordering an entry list changes what a word means to them.
    for (std::size_t i = 0; i < N; ++i)
        if (lowered(text) == lowered(std::string(entries[i])))
            return static_cast<int>(i);
    // Joins the entries for the message, with no bar before the first: for --mode this gives
    // "a|b|and|or".
    std::string all;
    for (std::string_view entry : entries)
        all += (all.empty() ? "" : "|") + std::string(entry);
    throw UsageError(option + " takes " + all + ", not '" + text + "'");
}

/// Whether the file has category names to print or rename; when it has
/// none, the reason Edit Categories gives is printed.
bool requireCategoryNames(CliSession& session)
{
    // Must pass before categories reads m_globals[0], which a file without a global block does not
    // have.
    if (const auto refusal = categoryNamesRefusal(session.document())) {
        session.fail(*refusal);
        return false;
    }
    return true;
}


// --- links ---

int links(std::span<const std::string> args)
{
    return runSubcommand(kLinksUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--items"}, {}});
        CliSession session("links");
        // Access is left at kRead, so the session asks for no write lock on a file it only prints
        // from.
        if (!session.open(parsed, CliSession::kBankAndItems))
            return kExitFailure;
        const BankIndex bank = session.bank();
        // The bank can be judged only here, since session.bank() is set by open(). An unsuitable
        // bank is therefore reported after the file has been read.
        if (!isProgramBank(bank) && !isCombinationBank(bank) && bank != kBankSolo && bank != kBankDrums)
            return session.fail("only programs, solos, combinations and drum kits have links");
        const LinkReport report = BuildLinkReport(session.document(), bank, session.items());
        // An empty report is a valid answer: the message goes to stdout and the exit code stays
        // kExitOk.
        if (report.lines.empty())
            std::cout << "No links to view.\n";
        for (const std::string& line : report.lines)
            std::cout << line << "\n";
        return kExitOk;
    });
}

// --- the category name tables ---

struct TableInfo {
    std::string_view option;   ///< the value of --table
    std::string_view title;    ///< the heading of `categories`
    CategoryTable table;
};

// The order of the rows is the order in which categories prints the tables. The option words must
// be in lower case, because rename-category lowers only the typed text before comparing.
constexpr std::array<TableInfo, 4> kTables{{
    {"program-factory", "Program Factory", CategoryTable::ProgramFactory},
    {"program-user", "Program User", CategoryTable::ProgramUser},
    {"combination-factory", "Combination Factory", CategoryTable::CombinationFactory},
    {"combination-user", "Combination User", CategoryTable::CombinationUser},
}};

int categories(std::span<const std::string> args)
{
    return runSubcommand(kCategoriesUsage, [&] {
        const auto parsed = parseArguments(args, {{}, {}});
        CliSession session("categories");
        // The order of the two tests matters: the names may be asked for only once the document
        // has opened.
        if (!session.open(parsed, CliSession::kFileOnly) || !requireCategoryNames(session))
            return kExitFailure;
        // The names the view shows: those of the first global block.
        for (const TableInfo& table : kTables) {
            std::cout << "# " << table.title << "\n";
            for (int n = 0; n < kCategoriesPerTable; ++n)
                std::cout << n << "\t"
                          << nameText(categoryName(session.document().m_globals[0].data(), table.table, n)) << "\n";
        }
        return kExitOk;
    });
}

int renameCategory(std::span<const std::string> args)
{
    return runSubcommand(kRenameCategoryUsage, [&] {
        const auto parsed = parseArguments(args, {{"--table", "--index", "--name", "-o"}, {}});
        // Kept as typed, so that the error below quotes the user's own spelling, while the
        // comparison uses a lowered copy.
        const std::string tableText = requiredValue(parsed, "--table", "TABLE");
        const auto table = std::find_if(kTables.begin(), kTables.end(),
                                        [&](const TableInfo& t) { return t.option == lowered(tableText); });
        if (table == kTables.end())
            throw UsageError("--table takes program-factory, program-user, combination-factory or "
                             "combination-user, not '" + tableText + "'");
        // parseItems lets through numbers above the category range, so the upper limit is checked
        // here. With "--index 3,16", 3 passes and 16 throws, and since the file is not open yet,
        // neither name is changed.
        const std::vector<int> indexes = parseItems(requiredValue(parsed, "--index", "N"));
        for (int n : indexes)
            if (n >= kCategoriesPerTable)
                throw UsageError("--index takes numbers from 0 to 15, not " + std::to_string(n));
        const std::string name = nameArgument(parsed, "--name");

        // The table, the indexes and the name are settled before this point, so an error in them
        // is reported without waiting for the file's lock.
        CliSession session("rename-category");
        if (!session.open(parsed, CliSession::kFileOnly, CliSession::kUpdate))
            return kExitFailure;
        // The names the program edits: those of the first global block.
        session.showBank(kCategoryNamesBank);
        // The 0 is the first global block, the one categories prints. The bank had to be taken
        // first: a kFileOnly open leaves the session on bank 0, and a refusal that names the bank
        // would otherwise speak of Program A.
        return session.saveEdit(renameCategoryNames(session.document(), 0, table->table, indexes, name));
    });
}

// --- item categories ---

int setCategories(std::span<const std::string> args)
{
    return runSubcommand(kSetCategoriesUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--items", "--factory", "--user", "-o"}, {}});
        // Both numbers are read before the file is opened. Either may be missing, but with neither
        // there would be nothing to set.
        const auto factory = categoryOption(parsed, "--factory");
        const auto user = categoryOption(parsed, "--user");
        if (!factory && !user)
            throw UsageError("give --factory N, --user N or both");

        CliSession session("set-categories");
        if (!session.open(parsed, CliSession::kBankAndItems, CliSession::kUpdate))
            return kExitFailure;
        // Where Edit Categories edits the category names instead, which is
        // rename-category's work.
        if (categoryEditOn(session.bank()) == CategoryEdit::CategoryNames)
            return session.fail("Globals items have no categories (rename-category edits the category names)");
        // This calls the edit of core, not this function again: the five-argument setCategories is
        // found through its document argument. A category that was not given is passed on as
        // nullopt, so it can be told from category 0.
        return session.saveEdit(setCategories(session.document(), session.bank(), session.items(), factory, user));
    });
}

int findCategory(std::span<const std::string> args)
{
    return runSubcommand(kFindCategoryUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--mode", "--factory", "--user"}, {}});
        // The position in this list is the mode number used below, and kModeValues must keep the
        // same order.
        constexpr std::array<std::string_view, 4> kModes{"a", "b", "and", "or"};
        const int mode = choice(requiredValue(parsed, "--mode", "MODE"), "--mode", kModes);
        const auto factory = categoryOption(parsed, "--factory");
        const auto user = categoryOption(parsed, "--user");
        // Mode 0 (a) needs only the factory category and mode 1 (b) only the user one; 2 (and) and
        // 3 (or) need both. So "--mode and --factory 3" passes the first check and throws at the
        // second for want of --user.
        const bool needsFactory = mode != 1;
        const bool needsUser = mode != 0;
        if (needsFactory && !factory)
            throw UsageError("--mode " + std::string(kModes[static_cast<std::size_t>(mode)]) + " needs --factory N");
        if (needsUser && !user)
            throw UsageError("--mode " + std::string(kModes[static_cast<std::size_t>(mode)]) + " needs --user N");
        // Translates the position in kModes into core's selection constant, entry for entry.
        constexpr std::array<int, 4> kModeValues{kSelectFactory, kSelectUser, kSelectBoth, kSelectEither};

        CliSession session("find-category");
        if (!session.open(parsed, CliSession::kBank))
            return kExitFailure;
        const BankIndex bank = session.bank();
        if (categoryEditOn(bank) != CategoryEdit::ItemCategories)
            return session.fail(session.bankLabel() + " items have no categories");
        if (const auto refusal = categoryNamesRefusal(session.document()))
            return session.fail(*refusal);
        // An empty bank is a failure, unlike a search without a match, which prints nothing and
        // ends with kExitOk.
        if (bankStore(session.document(), bank)->size() == 0)
            return session.fail(session.bankLabel() + " holds no items");
        // The 0 can stand in only for a category the mode does not need, since the checks above
        // have thrown for a needed one that is missing.
        for (int item : itemsInCategories(session.document(), bank, kModeValues[static_cast<std::size_t>(mode)],
                                          factory.value_or(0), user.value_or(0)))
            std::cout << itemNumberText(item) << "\n";
        return kExitOk;
    });
}

// --- the combination editor ---

int editTimbre(std::span<const std::string> args)
{
    return runSubcommand(kEditTimbreUsage, [&] {
        const auto parsed = parseArguments(
            args, {{"--bank", "--item", "--timbre", "--mode", "--program-bank", "--program", "--channel", "-o"}, {}});
        const int item = parseNumber(requiredValue(parsed, "--item", "N"), "--item", 0, 127);
        // Timbres are numbered from 1 on the command line and from 0 in the edit: "--timbre 3"
        // gives row 2. CliSession::refuse adds the 1 back in its messages.
        const int row = parseNumber(requiredValue(parsed, "--timbre", "T"), "--timbre", 1, kTimbreCount) - 1;
        // Each field stays nullopt unless its option is given, so the edit can tell a field to
        // leave alone from one set to 0. The word options become positions in core's word lists.
        std::optional<int> mode, programBank, program, channel;
        if (const auto text = parsed.value("--mode"))
            mode = choice(*text, "--mode", kTimbreModeWords);
        if (const auto text = parsed.value("--program-bank"))
            programBank = choice(*text, "--program-bank", kTimbreBankWords);
        if (const auto text = parsed.value("--program"))
            program = parseNumber(*text, "--program", 0, 127);
        if (const auto text = parsed.value("--channel"))
            channel = choice(*text, "--channel", kTimbreChannelWords);
        if (!mode && !programBank && !program && !channel)
            throw UsageError("give at least one of --mode, --program-bank, --program and --channel");

        CliSession session("edit-timbre");
        // The option here is --item, not --items, so open() takes only the bank, and takeItems
        // then checks the one number against the bank's real size. A number within 0 to 127 can
        // still lie beyond the end of a short bank.
        if (!session.open(parsed, CliSession::kBank, CliSession::kUpdate) || !session.takeItems({item}))
            return kExitFailure;
        // The rules that depend on the document, such as a timbre that is OFF or a program its
        // bank does not hold, come back as a refusal, which saveEdit prints without writing the
        // file.
        return session.saveEdit(
            setTimbre(session.document(), session.bank(), item, row, TimbreChange{mode, programBank, program, channel}));
    });
}

// The array's size follows from its entries, so a new subcommand needs only its handler, its usage
// text and an entry here.
constexpr std::array kCategorySubcommands{
    Subcommand{"links", kLinksUsage,
               "prints the link report of the items: the combinations that use the programs or solos, the "
               "programs and solos that the combinations use, or the drum programs that play the drum kits",
               links},
    Subcommand{"categories", kCategoriesUsage, "prints the 64 category names, table by table", categories},
    Subcommand{"rename-category", kRenameCategoryUsage, "renames names of one category table; saves to OUT or FILE", renameCategory},
    Subcommand{"set-categories", kSetCategoriesUsage, "sets the factory category, the user category or both of the items; saves to OUT or FILE",
               setCategories},
    Subcommand{"find-category", kFindCategoryUsage, "prints the numbers of the items in the given categories",
               findCategory},
    Subcommand{"edit-timbre", kEditTimbreUsage,
               "changes the given fields of timbre T (1-8) of combination N and presses the editor's OK; saves to "
               "OUT or FILE",
               editTimbre},
};

const SubcommandTable kCategoryTable{30, kCategorySubcommands};

} // namespace

} // namespace quorvex::cli

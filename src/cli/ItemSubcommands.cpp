// The item subcommands of quorvex-cli: list, find, rename, clear,
// clear-empties, move, sort, duplicate and copy. Each one opens its file in a
// headless library view and runs the view's own command, as the menu does.

// cli
#include "CliSupport.h"
#include "CliView.h"
#include "Subcommand.h"

// core
#include "core/resources/CommandIds.h"
#include "core/document/RecordFields.h"
#include "core/ui/HeadlessDialogWindow.h"

// std
#include <array>
#include <cstdio>
#include <iostream>
#include <string>

namespace quorvex::cli {

namespace {

constexpr std::string_view kListUsage = "list FILE [--bank BANK]";
constexpr std::string_view kFindUsage = "find FILE --bank BANK --text TEXT";
constexpr std::string_view kRenameUsage = "rename FILE --bank BANK --items ITEMS --name TEXT [-o OUT]";
constexpr std::string_view kClearUsage = "clear FILE --bank BANK --items ITEMS [-o OUT]";
constexpr std::string_view kClearEmptiesUsage = "clear-empties FILE --bank BANK [-o OUT]";
constexpr std::string_view kMoveUsage = "move FILE --bank BANK --items ITEMS --to top|up|down|bottom [-o OUT]";
constexpr std::string_view kSortUsage = "sort FILE --bank BANK [--descending] [-o OUT]";
constexpr std::string_view kDuplicateUsage = "duplicate FILE --bank BANK --items ITEMS [-o OUT]";
constexpr std::string_view kCopyUsage = "copy SRC --bank BANK --items ITEMS --into DEST [--to-bank BANK2] [-o OUT]";



/// The text of --name or --text: what the dialog's field would take.
std::string entryText(const ParsedArguments& parsed, const std::string& option)
{
    const std::string text = requiredValue(parsed, option, "TEXT");
    if (text.empty())
        throw UsageError(option + " needs a text");
    if (text.size() > kNameLength)
        throw UsageError(option + " takes at most 16 characters");
    return text;
}



/// The file named FILE, opened and shown at --bank; --items selected when asked for.
struct Session {
    ItemClipboard clipboard;
    CliView view{clipboard};
    std::string path;
    std::string output; ///< -o OUT, or the file itself
};

bool openSession(Session& session, const ParsedArguments& parsed, bool withItems)
{
    session.path = onePositional(parsed, "FILE");
    session.output = parsed.value("-o").value_or(session.path);
    const BankIndex bank = parseBank(requiredValue(parsed, "--bank", "BANK"));
    const std::vector<int> items = withItems ? parseItems(requiredValue(parsed, "--items", "ITEMS")) : std::vector<int>{};
    if (!session.view.open(session.path))
        return false;
    session.view.showBank(bank);
    return !withItems || session.view.selectItems(items);
}


/// Paste and Duplicate add nothing when the bank has no room; the document
/// then stays unmodified, the capacity message goes to stderr and nothing is written.
int runAddingAndSave(Session& session, std::string_view name, int commandId)
{
    if (!session.view.runCommand(commandId))
        return session.view.printDisabled(name, commandId);
    if (!session.view.document().IsModified()) {
        std::cerr << "quorvex-cli: " << name << ": ";
        session.view.printMessages(std::cerr);
        return kExitFailure;
    }
    session.view.printMessages(std::cout);
    return session.view.save(session.output) ? kExitOk : kExitFailure;
}

int list(std::span<const std::string> args)
{
    return runSubcommand(kListUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank"}, {}});
        const std::string path = onePositional(parsed, "FILE");
        const auto bankText = parsed.value("--bank");
        const BankIndex only = bankText ? parseBank(*bankText) : -1;
        ItemClipboard clipboard;
        CliView session(clipboard);
        if (!session.open(path))
            return kExitFailure;
        for (BankIndex bank = 0; bank < kBankCount; ++bank) {
            if (only != -1 && bank != only)
                continue;
            session.showBank(bank);
            if (only == -1)
                std::cout << "# " << kBanks[static_cast<std::size_t>(bank)].label << "\n";
            for (const std::string& line : session.lines())
                std::cout << printableText(line) << "\n";
        }
        return kExitOk;
    });
}

int find(std::span<const std::string> args)
{
    return runSubcommand(kFindUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--text"}, {}});
        const std::string text = entryText(parsed, "--text");
        Session session;
        if (!openSession(session, parsed, false))
            return kExitFailure;
        session.view.port().queueDialog(IDD_FIND, [&](HeadlessDialogWindow& w) {
            w.setEditText(IDC_FIND_ENTRY, text);
            w.click(IDOK);
        });
        if (!session.view.runCommand(ID_EDIT_FIND))
            return session.view.printDisabled("find", ID_EDIT_FIND);
        for (int item : session.view.selection())
            std::cout << itemNumberText(item) << "\n";
        return kExitOk;
    });
}

int rename(std::span<const std::string> args)
{
    return runSubcommand(kRenameUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--items", "--name", "-o"}, {}});
        const std::string name = entryText(parsed, "--name");
        Session session;
        if (!openSession(session, parsed, true))
            return kExitFailure;
        session.view.port().queueDialog(IDD_RENAME, [&](HeadlessDialogWindow& w) {
            w.setEditText(IDC_RENAME_ENTRY, name);
            w.click(IDOK);
        });
        return session.view.runAndSave("rename", ID_EDIT_RENAME, session.output);
    });
}

int clear(std::span<const std::string> args)
{
    return runSubcommand(kClearUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--items", "-o"}, {}});
        Session session;
        if (!openSession(session, parsed, true))
            return kExitFailure;
        return session.view.runAndSave("clear", ID_EDIT_CLEAR, session.output);
    });
}

int clearEmpties(std::span<const std::string> args)
{
    return runSubcommand(kClearEmptiesUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "-o"}, {}});
        Session session;
        if (!openSession(session, parsed, false))
            return kExitFailure;
        return session.view.runAndSave("clear-empties", ID_EDIT_CLEAR_ALL, session.output);
    });
}

int move(std::span<const std::string> args)
{
    return runSubcommand(kMoveUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--items", "--to", "-o"}, {}});
        const std::string to = requiredValue(parsed, "--to", "top|up|down|bottom");
        const struct {
            std::string_view name;
            int command;
        } directions[] = {{"top", ID_MOVE_TOTOP}, {"up", ID_MOVE_UP}, {"down", ID_MOVE_DOWN},
                          {"bottom", ID_MOVE_TOBOTTOM}};
        int command = 0;
        for (const auto& d : directions)
            if (d.name == to)
                command = d.command;
        if (command == 0)
            throw UsageError("--to takes top, up, down or bottom, not '" + to + "'");
        Session session;
        if (!openSession(session, parsed, true))
            return kExitFailure;
        const std::size_t tonesBefore = session.view.port().tones().size();
        if (!session.view.runCommand(command))
            return session.view.printDisabled("move", command);
        if (session.view.port().tones().size() != tonesBefore) {
            // The program sounds its tone here: nothing moved, nothing is written.
            std::cerr << "quorvex-cli: move: every item of "
                      << kBanks[static_cast<std::size_t>(session.view.bank())].label
                      << " is selected, so nothing can move\n";
            return kExitFailure;
        }
        return session.view.save(session.output) ? kExitOk : kExitFailure;
    });
}

int sort(std::span<const std::string> args)
{
    return runSubcommand(kSortUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "-o"}, {"--descending"}});
        Session session;
        if (!openSession(session, parsed, false))
            return kExitFailure;
        const int command = parsed.has("--descending") ? ID_SORT_DESCENDING : ID_SORT_ASCENDING;
        return session.view.runAndSave("sort", command, session.output);
    });
}

int duplicate(std::span<const std::string> args)
{
    return runSubcommand(kDuplicateUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--items", "-o"}, {}});
        Session session;
        if (!openSession(session, parsed, true))
            return kExitFailure;
        return runAddingAndSave(session, "duplicate", ID_EDIT_DUPLICATE);
    });
}

int copy(std::span<const std::string> args)
{
    return runSubcommand(kCopyUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--items", "--into", "--to-bank", "-o"}, {}});
        const std::string sourcePath = onePositional(parsed, "SRC");
        const BankIndex bank = parseBank(requiredValue(parsed, "--bank", "BANK"));
        const std::vector<int> items = parseItems(requiredValue(parsed, "--items", "ITEMS"));
        const std::string destinationPath = requiredValue(parsed, "--into", "DEST");
        const auto toBankText = parsed.value("--to-bank");
        const BankIndex toBank = toBankText ? parseBank(*toBankText) : bank;

        // Two files open side by side, sharing the program's one clipboard.
        Session destination;
        destination.path = destinationPath;
        destination.output = parsed.value("-o").value_or(destinationPath);
        CliView source(destination.clipboard);
        if (!source.open(sourcePath))
            return kExitFailure;
        source.showBank(bank);
        if (!source.selectItems(items))
            return kExitFailure;
        if (!source.runCommand(ID_EDIT_COPY))
            return source.printDisabled("copy", ID_EDIT_COPY);

        if (!destination.view.open(destinationPath))
            return kExitFailure;
        destination.view.showBank(toBank);
        return runAddingAndSave(destination, "copy", ID_EDIT_PASTE);
    });
}

const std::array kItemSubcommands{
    Subcommand{"list", kListUsage,
               "prints the list lines of BANK, or of all eleven banks each after a line '# LABEL', exactly as the "
               "view shows them (tabs and trailing spaces kept); a backslash is printed as \\\\ and every byte "
               "outside printable ASCII but the tab as \\xNN, so the output is plain ASCII",
               list},
    Subcommand{"find", kFindUsage,
               "prints the numbers of the items that Find selects for TEXT (at most 16 characters), one per line", find},
    Subcommand{"rename", kRenameUsage, "renames the items to TEXT (at most 16 characters, padded with spaces); saves to OUT or FILE",
               rename},
    Subcommand{"clear", kClearUsage, "removes the items from the bank; saves to OUT or FILE", clear},
    Subcommand{"clear-empties", kClearEmptiesUsage,
               "removes every item whose name is sixteen spaces and prints how many were cleared; saves to OUT or FILE", clearEmpties},
    Subcommand{"move", kMoveUsage, "moves the items to the top, up one place, down one place or to the bottom; saves to OUT or FILE", move},
    Subcommand{"sort", kSortUsage, "sorts the whole bank by name, ascending or descending; saves to OUT or FILE", sort},
    Subcommand{"duplicate", kDuplicateUsage, "appends copies of the items at the end of the bank; saves to OUT or FILE", duplicate},
    Subcommand{"copy", kCopyUsage,
               "copies the items of SRC's BANK and pastes them at the end of DEST's BANK2 (default BANK); saves "
               "DEST to OUT or DEST and leaves SRC alone",
               copy},
};

} // namespace

std::span<const Subcommand> itemSubcommands()
{
    return kItemSubcommands;
}

} // namespace quorvex::cli

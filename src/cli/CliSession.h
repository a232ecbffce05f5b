#pragma once

// core
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/document/BankIndex.h"
#include "core/edits/EditResult.h"

// std
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::cli {

struct ParsedArguments;

/// One open file of a subcommand of quorvex-cli: the document, and the bank
/// and items the arguments name. A subcommand that changes the file calls an
/// edit of core/edits on it and prints the result as the program shows it;
/// one that reads asks core's reports and rules. No view, dialog or command
/// of the program's window is involved: the CLI and the program share the
/// edits and the rules, not the gestures.
///
/// A typical editing subcommand:
///
///     const auto parsed = parseArguments(args, {{"--bank", "--items", "-o"}, {}});
///     CliSession session("clear");
///     if (!session.open(parsed, CliSession::kBankAndItems, CliSession::kUpdate)) // usage errors thrown, open failures printed
///         return kExitFailure;
///     return session.saveEdit(clearItems(session.document(), session.bank(), session.items(), session.keepLinks()));
///
/// Every message on stderr starts "quorvex-cli: NAME: " with the subcommand's name.
class CliSession {
public:
    /// What open() takes from the arguments besides FILE and -o.
    enum Arguments { kFileOnly, kBank, kBankAndItems };
    /// Whether the subcommand will save the file it opens. One that will
    /// holds the file's exclusive lock from before it is read until the
    /// session ends, so that no other writer saves in between; it waits up to
    /// ten seconds for another writer to finish, and is refused with the
    /// sharing message before reading anything when that one does not.
    enum Access { kRead, kUpdate };

    explicit CliSession(std::string_view name);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    /// Takes FILE (the one positional argument), -o OUT (the output; FILE
    /// without it) and, as `what` asks, --bank and --items, throwing
    /// UsageError for any of them before the file is read; then opens FILE
    /// and takes the bank and items. False, with the reason printed, when
    /// the file does not open or an item does not exist.
    [[nodiscard]] bool open(const ParsedArguments& parsed, Arguments what, Access access = kRead);

    /// Opens the file as the program's Open does, with Program A taken. On
    /// failure prints why and returns false; the session is then unusable.
    [[nodiscard]] bool open(const std::string& path, Access access = kRead);

    /// Where save() writes: -o OUT or FILE after open(parsed).
    void setOutput(std::string path) { m_output = std::move(path); }
    [[nodiscard]] const std::string& output() const { return m_output; }

    /// Takes the bank the edits and reports act on.
    void showBank(BankIndex bank);
    /// Takes these item numbers of the bank as the items the edits act on.
    /// An item beyond the bank's end takes nothing: the message goes to
    /// stderr and the result is false.
    [[nodiscard]] bool takeItems(const std::vector<int>& items);
    /// The items taken, ascending.
    [[nodiscard]] const std::vector<int>& items() const { return m_items; }
    /// The items taken, ascending (as the program would have them selected).
    [[nodiscard]] const std::vector<int>& selection() const { return m_items; }
    /// False, with the message "Program C holds no items", when the bank is
    /// empty: what the program's rules say of a command on an empty list.
    [[nodiscard]] bool requireItems() const;
    /// Whether --keep-links was given.
    [[nodiscard]] KeepLinks keepLinks() const { return m_keepLinks; }
    void setKeepLinks(bool on);

    /// The common end of a subcommand that edits the file: a refusal in the
    /// CLI's words on stderr (kExitFailure, nothing written); otherwise what
    /// the edit has to say (printEdit), then saveChanges(). The exit code.
    [[nodiscard]] int saveEdit(const EditResult& result);
    /// What an edit has to say, as the program says it in its status bar:
    /// what became of the links, on stdout; the word on timbres that now play other
    /// programs goes to stderr instead, naming --keep-links.
    void printEdit(const EditResult& result);
    /// Prints why an edit changed nothing; kExitFailure.
    int refuse(const Refusal& refusal);

    /// Saves to output() when the document's history says the edit left
    /// a change to save (DocumentHistory::hasChangesToSave); otherwise, as
    /// after a sort of a sorted bank, nothing is written and stderr says so.
    /// The exit code.
    [[nodiscard]] int saveChanges();
    /// Saves the document as Save does, to `path`; on failure prints why and returns false.
    [[nodiscard]] bool save(const std::string& path);

    /// Prints "quorvex-cli: NAME: message" to stderr; returns kExitFailure.
    int fail(std::string_view message) const;

    /// The lines of the bank, exactly as the view shows them.
    [[nodiscard]] std::vector<std::string> lines() const;
    /// The bank the arguments name.
    [[nodiscard]] BankIndex bank() const { return m_bank; }
    /// Its label: "Program A".
    [[nodiscard]] std::string bankLabel() const;

    [[nodiscard]] std::string_view name() const { return m_name; }
    [[nodiscard]] CMDIDoc& document() { return m_doc; }

private:
    std::string m_name;
    std::string m_output;
    WriteLock m_lock;
    CMDIDoc m_doc;
    BankIndex m_bank = 0;
    std::vector<int> m_items;
    KeepLinks m_keepLinks = KeepLinks::Off;
};

} // namespace quorvex::cli

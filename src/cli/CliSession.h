#pragma once

// core
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/ui/HeadlessPort.h"
#include "core/ui/HeadlessViewWindow.h"
#include "core/features/HeadlessView.h"
#include "core/document/BankIndex.h"
#include "core/view/ItemClipboard.h"

// std
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {
class CMyFormView;
}

namespace quorvex::cli {

struct ParsedArguments;

/// One PCG file shown in a library view without a screen: what a subcommand
/// of quorvex-cli drives instead of a window. The session does what a user
/// does in the program, in the same order, so the CLI runs the very handlers
/// and enable rules the menus run and adds no logic of its own.
///
/// A typical editing subcommand:
///
///     const auto parsed = parseArguments(args, {{"--bank", "--items", "-o"}, {}});
///     CliSession session("clear");
///     if (!session.open(parsed, CliSession::kBankAndItems, CliSession::kUpdate)) // usage errors thrown, open failures printed
///         return kExitFailure;
///     return session.runAndSave(ID_EDIT_CLEAR);               // the rule's reason printed when refused
///
/// Questions (Clear, Clear Empties) are answered Yes. Dialogs are cancelled
/// unless a script was queued on port() first, for instance
///     session.port().queueDialog(IDD_RENAME, [&](HeadlessDialogWindow& w) {
///         w.setEditText(IDC_RENAME_ENTRY, name); w.click(IDOK); });
/// Message boxes with only an OK button are the command's own messages: they
/// are collected for printMessages(); questions are not.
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

    /// A session of the subcommand `name` with a clipboard of its own.
    explicit CliSession(std::string_view name);
    /// A session whose view copies to and pastes from the clipboard of
    /// `sharing`, as two windows of one program do; `sharing` must outlive it.
    CliSession(std::string_view name, CliSession& sharing);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    /// Takes FILE (the one positional argument), -o OUT (the output; FILE
    /// without it) and, as `what` asks, --bank and --items, throwing
    /// UsageError for any of them before the file is read; then opens FILE,
    /// shows the bank and selects the items. False, with the reason printed,
    /// when the file does not open or an item does not exist.
    [[nodiscard]] bool open(const ParsedArguments& parsed, Arguments what, Access access = kRead);

    /// Opens the file as the program's Open does and gives it its view, which
    /// then shows Program A. On failure prints why and returns false; the
    /// session is then unusable.
    [[nodiscard]] bool open(const std::string& path, Access access = kRead);

    /// Where save() writes: -o OUT or FILE after open(parsed).
    void setOutput(std::string path) { m_output = std::move(path); }
    [[nodiscard]] const std::string& output() const { return m_output; }

    /// Picks the bank in the bank selector, as the user does.
    void showBank(BankIndex bank);
    /// Selects exactly these item numbers of the shown bank. An item beyond the
    /// bank's end selects nothing: the message goes to stderr and the result is false.
    [[nodiscard]] bool selectItems(const std::vector<int>& items);

    /// Runs a command as a menu item does, through the command route. When
    /// its enable rule refuses it, prints the rule's reason
    /// ("quorvex-cli: clear: no items are selected") and returns false.
    [[nodiscard]] bool run(int commandId);

    /// The common end of a subcommand that changes the file: run(), the
    /// command's messages on stdout, then saveChanges(). The exit code.
    [[nodiscard]] int runAndSave(int commandId);
    /// For Paste and Duplicate, which add nothing when the bank has no room:
    /// run(); when the document stays unmodified the capacity message goes
    /// to stderr, nothing is written and the result is kExitFailure;
    /// otherwise as runAndSave().
    [[nodiscard]] int runAddingAndSave(int commandId);

    /// Saves to output() when the document's history says the command left
    /// a change to save (DocumentHistory::hasChangesToSave); otherwise, as
    /// after a sort of a sorted bank, nothing is written and stderr says so.
    /// The exit code.
    [[nodiscard]] int saveChanges();
    /// Saves the document as Save does, to `path`; on failure prints why and returns false.
    [[nodiscard]] bool save(const std::string& path);

    /// Prints "quorvex-cli: NAME: message" to stderr; returns kExitFailure.
    int fail(std::string_view message) const;

    /// The texts of the OK message boxes shown since the last call, in order.
    [[nodiscard]] std::vector<std::string> takeMessages();
    /// Writes takeMessages() to `out`, one message per line, and after them
    /// the status bar's texts shown since the last call; the word on timbres
    /// that now play other programs goes to stderr instead, naming --keep-links.
    void printMessages(std::ostream& out);

    /// The lines of the item list, exactly as the view shows them.
    [[nodiscard]] std::vector<std::string> lines() const;
    /// The item numbers selected in the list, ascending.
    [[nodiscard]] std::vector<int> selection() const;
    /// The bank the view shows.
    [[nodiscard]] BankIndex bank() const;

    [[nodiscard]] std::string_view name() const { return m_name; }
    [[nodiscard]] CMDIDoc& document() { return m_doc; }
    [[nodiscard]] CMyFormView& view() { return m_headless->view(); }
    [[nodiscard]] HeadlessPort& port() { return m_port; }
    [[nodiscard]] HeadlessViewWindow& window() { return m_headless->window(); }

private:
    std::string m_name;
    ItemClipboard m_ownClipboard;
    ItemClipboard& m_clipboard;
    std::string m_output;
    WriteLock m_lock;
    CMDIDoc m_doc;
    HeadlessPort m_port;
    std::unique_ptr<HeadlessView> m_headless;
    std::size_t m_messagesTaken = 0;
    std::size_t m_statusTaken = 0;
};

} // namespace quorvex::cli

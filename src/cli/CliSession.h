#pragma once

// core
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/ui/HeadlessPort.h"
#include "core/ui/HeadlessViewWindow.h"
#include "core/features/HeadlessView.h"
#include "core/document/BankIndex.h"
#include "core/view/ItemClipboard.h"
#include "core/edits/EditResult.h"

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

/// One open file of a subcommand of quorvex-cli: the document, the bank and
/// items the arguments name, and, for the subcommands that run a command of
/// the program's views, a library view without a screen (made when first
/// needed), which runs the very handlers and enable rules the menus run.
///
/// A typical editing subcommand calls an edit of core/edits and prints its
/// result, as the program shows it:
///
///     const auto parsed = parseArguments(args, {{"--bank", "--items", "-o"}, {}});
///     CliSession session("clear");
///     if (!session.open(parsed, CliSession::kBankAndItems, CliSession::kUpdate)) // usage errors thrown, open failures printed
///         return kExitFailure;
///     return session.saveEdit(clearItems(session.document(), session.bank(), session.items(), session.keepLinks()));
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
    /// UsageError for any of them before the file is read; then opens FILE
    /// and takes the bank and items (a view shows and selects them). False,
    /// with the reason printed, when the file does not open or an item does
    /// not exist.
    [[nodiscard]] bool open(const ParsedArguments& parsed, Arguments what, Access access = kRead);

    /// Opens the file as the program's Open does; its view, when one is
    /// needed, then shows Program A. On failure prints why and returns false;
    /// the session is then unusable.
    [[nodiscard]] bool open(const std::string& path, Access access = kRead);

    /// Where save() writes: -o OUT or FILE after open(parsed).
    void setOutput(std::string path) { m_output = std::move(path); }
    [[nodiscard]] const std::string& output() const { return m_output; }

    /// Picks the bank in the bank selector, as the user does.
    void showBank(BankIndex bank);
    /// Selects exactly these item numbers of the shown bank. An item beyond the
    /// bank's end selects nothing: the message goes to stderr and the result is false.
    [[nodiscard]] bool selectItems(const std::vector<int>& items);
    /// Takes these item numbers of the bank as the items the edits act on
    /// (and the view selects); false, with the message, as selectItems.
    [[nodiscard]] bool takeItems(const std::vector<int>& items);
    /// The items taken, ascending.
    [[nodiscard]] const std::vector<int>& items() const { return m_items; }
    /// Whether --keep-links was given.
    [[nodiscard]] KeepLinks keepLinks() const { return m_keepLinks; }
    void setKeepLinks(bool on);

    /// The common end of a subcommand that edits the file: a refusal in the
    /// CLI's words on stderr (kExitFailure, nothing written); otherwise what
    /// the edit has to say (printEdit), then saveChanges(). The exit code.
    [[nodiscard]] int saveEdit(const EditResult& result);
    /// What an edit has to say, as the program says it in its message box
    /// and status bar: how many items Clear Empties cleared, and what became
    /// of the links, on stdout; the word on timbres that now play other
    /// programs goes to stderr instead, naming --keep-links.
    void printEdit(const EditResult& result);
    /// Prints why an edit changed nothing; kExitFailure.
    int refuse(const Refusal& refusal);

    /// Runs a command as a menu item does, through the command route. When
    /// its enable rule refuses it, prints the rule's reason
    /// ("quorvex-cli: clear: no items are selected") and returns false.
    [[nodiscard]] bool run(int commandId);

    /// The common end of a subcommand that changes the file: run(), the
    /// command's messages on stdout, then saveChanges(). The exit code.
    [[nodiscard]] int runAndSave(int commandId);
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
    /// Writes takeMessages() to `out`, one message per line.
    void printMessages(std::ostream& out);

    /// The lines of the item list, exactly as the view shows them.
    [[nodiscard]] std::vector<std::string> lines() const;
    /// The item numbers selected in the list, ascending.
    [[nodiscard]] std::vector<int> selection() const;
    /// The bank the arguments name (the view shows).
    [[nodiscard]] BankIndex bank() const { return m_bank; }
    /// Its label: "Program A".
    [[nodiscard]] std::string bankLabel() const;

    [[nodiscard]] std::string_view name() const { return m_name; }
    [[nodiscard]] CMDIDoc& document() { return m_doc; }
    [[nodiscard]] CMyFormView& view() { return headless().view(); }
    [[nodiscard]] HeadlessPort& port() { return m_port; }
    [[nodiscard]] HeadlessViewWindow& window() { return headless().window(); }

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
    BankIndex m_bank = 0;
    std::vector<int> m_items;
    bool m_selected = false; ///< m_items are to be selected in the view
    KeepLinks m_keepLinks = KeepLinks::Off;

    /// The view, made and shown on first use with the bank and items taken.
    [[nodiscard]] HeadlessView& headless();
    [[nodiscard]] const HeadlessView& headless() const { return const_cast<CliSession*>(this)->headless(); }
};

} // namespace quorvex::cli

#pragma once

// core
#include "core/routing/CommandRouter.h"
#include "core/view/ItemClipboard.h"
#include "core/document/CMDIDoc.h"
#include "core/ui/HeadlessPort.h"
#include "core/ui/HeadlessViewWindow.h"
#include "core/view/BankIndex.h"

// std
#include <memory>
#include <string>
#include <vector>

namespace quorvex {
class CMyFormView;
}

namespace quorvex::cli {

/// One PCG file shown in a library view without a screen: what a subcommand
/// of quorvex-cli drives instead of a window. The session does what a user
/// does in the program, in the same order, so the CLI runs the very handlers
/// and enable rules the menus run and adds no logic of its own.
///
/// A typical editing subcommand:
///
///     ItemClipboard clipboard;          // one per process, as in the program
///     CliView session(clipboard);
///     if (!session.open(path))          // the open failure is already printed
///         return kExitFailure;
///     session.showBank(bank);           // through the bank selector
///     if (!session.selectItems(items))  // "item 12 does not exist in ..." printed
///         return kExitFailure;
///     if (!session.runCommand(ID_EDIT_CLEAR))
///         return session.printDisabled("clear", ID_EDIT_CLEAR);
///     session.printMessages(std::cout); // "%d items were cleared." and the like
///     return session.save(out) ? kExitOk : kExitFailure;
///
/// Questions (Clear, Clear Empties) are answered Yes. Dialogs are cancelled
/// unless a script was queued on port() first, for instance
///     session.port().queueDialog(IDD_RENAME, [&](HeadlessDialogWindow& w) {
///         w.setEditText(IDC_RENAME_ENTRY, name); w.click(IDOK); });
/// Message boxes with only an OK button are the command's own messages: they
/// are collected for printMessages(); questions are not.
class CliView {
public:
    /// A session whose view copies to and pastes from `clipboard`; two
    /// sessions on the same clipboard exchange items as two windows do.
    explicit CliView(ItemClipboard& clipboard);
    ~CliView();
    CliView(const CliView&) = delete;
    CliView& operator=(const CliView&) = delete;

    /// Opens the file as the program's Open does and gives it its view, which
    /// then shows Program A. On failure prints the program's message to
    /// stderr and returns false; the session is then unusable.
    [[nodiscard]] bool open(const std::string& path);

    /// Picks the bank in the bank selector, as the user does.
    void showBank(BankIndex bank);
    /// Selects exactly these item numbers of the shown bank. An item beyond the
    /// bank's end selects nothing: the message goes to stderr and the result is false.
    [[nodiscard]] bool selectItems(const std::vector<int>& items);

    /// The command's enable state, asked along the command route as the menu asks it.
    [[nodiscard]] bool isEnabled(int commandId);
    /// Runs a command as a menu item does, through the command route: its
    /// enable rule is asked first and a disabled command is dropped (false).
    [[nodiscard]] bool runCommand(int commandId);

    /// Prints to stderr why a command that runCommand dropped was disabled and
    /// returns kExitFailure; `name` is the subcommand's name.
    [[nodiscard]] int printDisabled(std::string_view name, int commandId);

    /// The texts of the OK message boxes shown since the last call, in order.
    [[nodiscard]] std::vector<std::string> takeMessages();
    /// Writes takeMessages() to `out`, one message per line.
    void printMessages(std::ostream& out);

    /// The common end of a subcommand that changes the file: runs the command
    /// through its enable rule, prints its messages and saves to `output`.
    /// Returns the exit code (kExitFailure when the command was disabled or the save failed).
    [[nodiscard]] int runAndSave(std::string_view name, int commandId, const std::string& output);

    /// Saves the document as Save does, to `path`; on failure prints the
    /// program's message to stderr and returns false.
    [[nodiscard]] bool save(const std::string& path);

    /// The lines of the item list, exactly as the view shows them.
    [[nodiscard]] std::vector<std::string> lines() const;
    /// The item numbers selected in the list, ascending.
    [[nodiscard]] std::vector<int> selection() const;

    [[nodiscard]] CMDIDoc& document() { return m_doc; }
    [[nodiscard]] CMyFormView& view() { return *m_view; }
    [[nodiscard]] HeadlessPort& port() { return m_port; }
    [[nodiscard]] HeadlessViewWindow& window() { return m_window; }
    /// The bank the view shows.
    [[nodiscard]] BankIndex bank() const;

private:
    ItemClipboard& m_clipboard;
    CMDIDoc m_doc;
    HeadlessPort m_port;
    HeadlessViewWindow m_window;
    std::unique_ptr<CMyFormView> m_view;
    CommandRouter m_router;
    std::size_t m_messagesTaken = 0;
};

} // namespace quorvex::cli

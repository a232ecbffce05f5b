#include "CliSession.h"

// cli
#include "CliSupport.h"
#include "Subcommand.h"

// core
#include "core/resources/CommandIds.h"
#include "core/view/CMyFormView.h"
#include "core/links/CombinationLinks.h"
#include "core/links/LinkKeeper.h"

// std
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

namespace quorvex::cli {

CliSession::CliSession(std::string_view name) : m_name(name), m_clipboard(m_ownClipboard) {}

CliSession::CliSession(std::string_view name, CliSession& sharing) : m_name(name), m_clipboard(sharing.m_clipboard) {}

CliSession::~CliSession() = default;

bool CliSession::open(const ParsedArguments& parsed, Arguments what, Access access)
{
    // Every argument is checked before the file is read.
    const std::string path = onePositional(parsed, "FILE");
    m_output = outputPath(parsed, path);
    const BankIndex bank = what == kFileOnly ? 0 : parseBank(requiredValue(parsed, "--bank", "BANK"));
    const std::vector<int> items
        = what == kBankAndItems ? parseItems(requiredValue(parsed, "--items", "ITEMS")) : std::vector<int>{};
    if (!open(path, access))
        return false;
    // --keep-links turns Keep Combination Links on, as the Tools menu does.
    LinkKeeper::setOn(m_port.profile(), parsed.has("--keep-links"));
    if (what == kFileOnly)
        return true;
    showBank(bank);
    return what != kBankAndItems || selectItems(items);
}

bool CliSession::open(const std::string& path, Access access)
{
    if (!openDocumentForCli(m_doc, path, nullptr, access == kUpdate ? &m_lock : nullptr))
        return false;
    m_headless = std::make_unique<HeadlessView>(m_doc, m_port, m_clipboard);
    m_headless->show();
    return true;
}

void CliSession::showBank(BankIndex bank)
{
    window().selectComboEntry(IDC_BANK, bank);
}

BankIndex CliSession::bank() const
{
    return m_headless->view().currentBank();
}

bool CliSession::selectItems(const std::vector<int>& items)
{
    const int count = window().listBox(IDC_ITEMS).count();
    for (int item : items) {
        if (item >= count) {
            fail("item " + std::to_string(item) + " does not exist in " + view().bankLabel() + " (it holds "
                 + std::to_string(count) + (count == 1 ? " item)" : " items)"));
            return false;
        }
    }
    window().selectListEntries(IDC_ITEMS, items);
    return true;
}

bool CliSession::run(int commandId)
{
    // The state is asked once, as a menu asks it before it runs the command;
    // the router asks again on arrival and would drop it just the same.
    const CCmdUI state = m_headless->state(commandId);
    if (state.enabled && m_headless->run(commandId))
        return true;
    fail(state.reason.empty() ? kNotAvailableHere : state.reason);
    return false;
}

int CliSession::runAndSave(int commandId)
{
    if (!run(commandId))
        return kExitFailure;
    printMessages(std::cout);
    return saveChanges();
}

int CliSession::runAddingAndSave(int commandId)
{
    if (!run(commandId))
        return kExitFailure;
    if (!m_doc.IsModified()) {
        for (const std::string& message : takeMessages())
            fail(message);
        return kExitFailure;
    }
    printMessages(std::cout);
    return saveChanges();
}

int CliSession::saveChanges()
{
    // Sort and the Move commands mark the document modified even when no
    // record moved; saving then would still fill short banks and grow the
    // file, for a command that changed nothing. The history knows.
    if (!m_doc.history().hasChangesToSave(m_doc)) {
        std::cerr << "quorvex-cli: " << m_name << ": nothing changed, so " << m_output << " was not written\n";
        return kExitOk;
    }
    return save(m_output) ? kExitOk : kExitFailure;
}

bool CliSession::save(const std::string& path)
{
    return saveDocumentForCli(m_doc, path, &m_lock);
}

int CliSession::fail(std::string_view message) const
{
    std::cerr << "quorvex-cli: " << m_name << ": " << message << "\n";
    return kExitFailure;
}

namespace {

/// The program's messages as a command line says them: advice that names a
/// menu names the subcommand instead, and the message stays on one line.
std::string commandLineWording(std::string text)
{
    static const std::pair<std::string_view, std::string_view> kAdvice[] = {
        {"Select Clear Empties from the Edit menu to make more space or Clear other items.",
         "Run quorvex-cli clear-empties to make more space, or quorvex-cli clear on other items."},
    };
    for (const auto& [menuAdvice, commandAdvice] : kAdvice)
        if (const std::size_t at = text.find(menuAdvice); at != std::string::npos)
            text.replace(at, menuAdvice.size(), commandAdvice);
    for (std::size_t at = text.find("\n\n"); at != std::string::npos; at = text.find("\n\n", at))
        text.replace(at, 2, " ");
    return text;
}

} // namespace

std::vector<std::string> CliSession::takeMessages()
{
    std::vector<std::string> texts;
    const auto& boxes = m_port.messageBoxes();
    for (; m_messagesTaken < boxes.size(); ++m_messagesTaken)
        if (boxes[m_messagesTaken].buttons == MessageBoxButtons::Ok)
            texts.push_back(commandLineWording(boxes[m_messagesTaken].text));
    return texts;
}

void CliSession::printMessages(std::ostream& out)
{
    for (const std::string& text : takeMessages())
        out << text << "\n";
    // What the status bar said: Keep Combination Links' counts. The word on
    // timbres that now play other programs is a warning: stderr, naming the option.
    const auto& status = m_port.statusTexts();
    for (; m_statusTaken < status.size(); ++m_statusTaken) {
        if (const int others = LinkKeeper::otherProgramsIn(status[m_statusTaken]))
            fail(otherProgramsText(others, "--keep-links"));
        else
            out << status[m_statusTaken] << "\n";
    }
}

std::vector<std::string> CliSession::lines() const
{
    return m_headless->window().listBox(IDC_ITEMS).entries();
}

std::vector<int> CliSession::selection() const
{
    return m_headless->window().listBox(IDC_ITEMS).selection();
}

} // namespace quorvex::cli

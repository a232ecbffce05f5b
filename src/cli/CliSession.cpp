#include "CliView.h"

// cli
#include "CliSupport.h"
#include "Subcommand.h"

// core
#include "core/resources/CommandIds.h"
#include "core/view/CMyFormView.h"

// std
#include <iostream>
#include <string>

namespace quorvex::cli {

namespace {

std::string label(BankIndex bank)
{
    return isBank(bank) ? std::string(kBanks[static_cast<std::size_t>(bank)].label) : "no bank";
}

} // namespace

CliView::CliView(ItemClipboard& clipboard) : m_clipboard(clipboard) {}

CliView::~CliView() = default;

bool CliView::open(const std::string& path)
{
    if (!openDocumentForCli(m_doc, path))
        return false;
    m_view = std::make_unique<CMyFormView>(m_doc, m_port, m_clipboard);
    m_view->Create(m_window);
    m_window.setEventHandler([this](int id, ControlEvent event) { m_view->OnControlEvent(id, event); });
    m_window.setSizeHandler([this] { m_view->OnSize(); });
    m_router.setRoute(CommandRoute{m_view.get()});
    // A command picked from a scripted context menu takes the menu's road.
    m_port.setCommandSink([this](int id) { m_router.execute(id, CommandSource::Menu); });
    m_view->OnInitialUpdate();
    return true;
}

void CliView::showBank(BankIndex bank)
{
    m_window.selectComboEntry(IDC_BANK, bank);
}

BankIndex CliView::bank() const
{
    return m_view->m_nBank;
}

bool CliView::selectItems(const std::vector<int>& items)
{
    const int count = m_window.listBox(IDC_ITEMS).count();
    for (int item : items) {
        if (item >= count) {
            std::cerr << "quorvex-cli: item " << item << " does not exist in " << label(bank()) << " (it holds "
                      << count << (count == 1 ? " item)\n" : " items)\n");
            return false;
        }
    }
    m_window.selectListEntries(IDC_ITEMS, items);
    return true;
}

bool CliView::isEnabled(int commandId)
{
    return m_router.query(commandId).enabled;
}

bool CliView::runCommand(int commandId)
{
    return m_router.execute(commandId, CommandSource::Menu);
}

int CliView::runAndSave(std::string_view name, int commandId, const std::string& output)
{
    if (!runCommand(commandId))
        return printDisabled(name, commandId);
    printMessages(std::cout);
    return save(output) ? kExitOk : kExitFailure;
}

int CliView::printDisabled(std::string_view name, int commandId)
{
    const BankIndex shown = bank();
    const int count = m_window.listBox(IDC_ITEMS).count();
    std::string reason;
    if (commandId == ID_EDIT_PASTE) {
        if (m_clipboard.clipboardItems.empty())
            reason = "nothing was copied";
        else
            reason = "items copied from " + label(m_clipboard.clipboardBank) + " cannot be pasted into "
                + label(shown);
    } else if (shown == kBankGlobals && (commandId == ID_EDIT_RENAME || commandId == ID_EDIT_CLEAR_ALL)) {
        reason = "not available on the Globals bank, whose block has no name";
    } else if (count == 0) {
        reason = label(shown) + " holds no items";
    } else if (m_window.listBox(IDC_ITEMS).selectedCount() == 0) {
        reason = "no items are selected";
    } else {
        reason = "not available for " + label(shown) + " and these items";
    }
    std::cerr << "quorvex-cli: " << name << ": " << reason << "\n";
    return kExitFailure;
}

std::vector<std::string> CliView::takeMessages()
{
    std::vector<std::string> texts;
    const auto& boxes = m_port.messageBoxes();
    for (; m_messagesTaken < boxes.size(); ++m_messagesTaken)
        if (boxes[m_messagesTaken].buttons == MessageBoxButtons::Ok)
            texts.push_back(boxes[m_messagesTaken].text);
    return texts;
}

void CliView::printMessages(std::ostream& out)
{
    for (const std::string& text : takeMessages())
        out << text << "\n";
}

bool CliView::save(const std::string& path)
{
    return saveDocumentForCli(m_doc, path);
}

std::vector<std::string> CliView::lines() const
{
    return m_window.listBox(IDC_ITEMS).entries();
}

std::vector<int> CliView::selection() const
{
    return m_window.listBox(IDC_ITEMS).selection();
}

} // namespace quorvex::cli

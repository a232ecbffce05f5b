/*
 * Carries a subcommand from its parsed arguments to its exit code. open() settles the output path,
 * the bank and the items; the handler then runs an edit on the document, and saveEdit() either
 * prints the refusal or reports the result and saves. The bank and the items are shared state:
 * item checks and messages go by the current bank, and changing it drops the items, so the bank
 * has to be taken first.
 */
#include "CliSession.h"

// cli
#include "CliSupport.h"
#include "Subcommand.h"

// core
#include "core/view/ListLine.h"
#include "core/links/CombinationLinks.h"
#include "core/links/DrumKitLinks.h"
#include "core/links/LinkKeeper.h"

// std
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

namespace quorvex::cli {

CliSession::CliSession(std::string_view name) : m_name(name) {}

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
    setKeepLinks(parsed.has("--keep-links"));
    if (what == kFileOnly)
        return true;
    // Must come before takeItems, which measures the numbers against the current bank; the other
    // way round, showBank would clear the items just taken.
    showBank(bank);
    return what != kBankAndItems || takeItems(items);
}

bool CliSession::open(const std::string& path, Access access)
{
    // Only an updating session hands over its lock to be taken; a reading one passes null.
    return openDocumentForCli(m_doc, path, nullptr, access == kUpdate ? &m_lock : nullptr);
}

void CliSession::setKeepLinks(bool on)
{
    m_keepLinks = on ? KeepLinks::On : KeepLinks::Off;
}

void CliSession::showBank(BankIndex bank)
{
    // Item numbers mean something only within their bank, so those taken for the previous one are
    // dropped.
    m_bank = bank;
    m_items.clear();
}

std::string CliSession::bankLabel() const
{
    return std::string(kBanks[static_cast<std::size_t>(m_bank)].label);
}

bool CliSession::takeItems(const std::vector<int>& items)
{
    // The numbers are all checked before m_items is assigned, so one bad number leaves the earlier
    // items in place. In a bank of 10 items, 9 is accepted and 10 refused.
    const int count = static_cast<int>(bankStore(m_doc, m_bank)->size());
    for (int item : items) {
        if (item >= count) {
            fail("item " + std::to_string(item) + " does not exist in " + bankLabel() + " (it holds "
                 + std::to_string(count) + (count == 1 ? " item)" : " items)"));
            return false;
        }
    }
    m_items = items;
    return true;
}

bool CliSession::requireItems() const
{
    if (bankStore(m_doc, m_bank)->size() > 0)
        return true;
    fail(bankLabel() + " holds no items");
    return false;
}

int CliSession::saveEdit(const EditResult& result)
{
    // Returns before anything is saved, so a refused edit leaves the output file as it was.
    if (result.refusal)
        return refuse(*result.refusal);
    printEdit(result);
    return saveChanges();
}

int CliSession::refuse(const Refusal& refusal)
{
    // What refusal.item holds depends on the reason: an item number, a bank for OtherKind, a
    // timbre row for TimbreIsOff, a program for NoSuchProgram, whose timbre row is in wanted. Rows
    // count from 0, so row 2 is printed as timbre 3.
    switch (refusal.reason) {
    case RefusalReason::NoSuchBank: return fail("no bank is shown");
    case RefusalReason::NoNames: return fail("not available on the Globals bank, whose block has no name");
    case RefusalReason::NoItems: return fail(bankLabel() + " holds no items");
    case RefusalReason::NoSuchItem:
        return fail("item " + std::to_string(refusal.item) + " does not exist in " + bankLabel() + " (it holds "
                    + std::to_string(refusal.count) + (refusal.count == 1 ? " item)" : " items)"));
    case RefusalReason::EveryItemSelected:
        return fail("every item of " + bankLabel() + " is selected, so nothing can move");
    case RefusalReason::NoRoom:
        return fail("You have " + std::to_string(refusal.wanted) + " item(s) to paste or duplicate but only "
                    + std::to_string(refusal.room)
                    + " space(s) available. Run quorvex-cli clear-empties to make more space, or quorvex-cli "
                      "clear on other items.");
    case RefusalReason::OtherKind:
        return fail("items copied from " + std::string(kBanks[static_cast<std::size_t>(refusal.item)].label)
                    + " cannot be pasted into " + bankLabel());
    case RefusalReason::NoCategories: return fail(bankLabel() + " items have no categories");
    case RefusalReason::NoCategoryNames: return fail("the file has no global block, so there are no category names");
    case RefusalReason::NoTimbres: return fail("only combinations have timbres to edit");
    case RefusalReason::TimbreIsOff:
        return fail("timbre " + std::to_string(refusal.item + 1)
                    + " is OFF, so its bank and program can not be changed (give --mode INT or EXT)");
    case RefusalReason::NoSuchProgram:
        return fail("program " + std::to_string(refusal.item) + " does not exist in the bank of timbre "
                    + std::to_string(refusal.wanted + 1) + " (it holds " + std::to_string(refusal.count)
                    + (refusal.count == 1 ? " item)" : " items)"));
    }
    // Reached only by a reason that has no case above.
    return fail("not available here");
}

void CliSession::printEdit(const EditResult& result)
{
    if (!result.links)
        return;
    // fail() is used here for its prefix and stderr only. Its result is dropped, so the edit is
    // still saved and the exit code is that of the save.
    if (const int others = LinkKeeper::otherPrograms(*result.links))
        fail(otherProgramsText(others, "--keep-links"));
    else if (result.links->kept)
        std::cout << (result.links->kits ? followKitsText(result.links->counts) : followText(result.links->counts))
                  << "\n";
}

int CliSession::saveChanges()
{
    // Sort and the Move commands mark the document modified even when no
    // record moved; saving then would still fill short banks and grow the
    // file, for a command that changed nothing. The history knows.
    if (!m_doc.history().hasChangesToSave(m_doc)) {
        // Doing nothing counts as success. With -o OUT this means that OUT is not written, even as
        // a copy of FILE.
        std::cerr << "quorvex-cli: " << m_name << ": nothing changed, so " << m_output << " was not written\n";
        return kExitOk;
    }
    return save(m_output) ? kExitOk : kExitFailure;
}

bool CliSession::save(const std::string& path)
{
    // Passes on the lock that open() took for kUpdate, so that reading and saving fall under one
    // hold of it.
    return saveDocumentForCli(m_doc, path, &m_lock);
}

int CliSession::fail(std::string_view message) const
{
    // Returns the failure code so that a handler can print its reason and end in one statement.
    std::cerr << "quorvex-cli: " << m_name << ": " << message << "\n";
    return kExitFailure;
}

std::vector<std::string> CliSession::lines() const
{
    return listLines(m_doc, m_bank);
}

} // namespace quorvex::cli

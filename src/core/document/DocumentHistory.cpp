/*
 * Records a document's edits as steps by comparing its banks with a remembered copy of them, and
 * moves the document back and forth along those steps. Both commit and amend take the differences
 * from changes(), then bring m_current up to date so that the next comparison starts from there.
 * Undo and redo call amend first, so stray edits are absorbed before a step is replayed. m_done
 * splits m_steps into done and redoable steps, and m_saved is a position on the same scale, so
 * dropping steps has to adjust both.
 */
#include "DocumentHistory.h"

// core
#include "CMDIDoc.h"
#include "RecordContainer.h"

// std
#include <algorithm>
#include <unordered_set>

namespace quorvex {

namespace {

HistoryStep::Placeholders placeholdersOf(const RecordStore& store)
{
    std::vector<bool> marks = store.placeholders();
    return marks.empty() ? nullptr : std::make_shared<const std::vector<bool>>(std::move(marks));
}

// Null marks and an empty vector mean the same thing here, matching placeholdersOf, which stores
// null for an empty one.
bool samePlaceholders(const RecordStore& store, const HistoryStep::Placeholders& marks)
{
    const std::vector<bool> now = store.placeholders();
    return marks ? now == *marks : now.empty();
}

} // namespace

BankSet HistoryStep::changedBanks() const
{
    BankSet set;
    for (const Bank& bank : banks)
        set.set(static_cast<std::size_t>(bank.bank));
    return set;
}

void DocumentHistory::reset(const CMDIDoc& doc)
{
    // The banks are shared, not copied: a bank is copied only when it is
    // first written after this, so opening a file touches its records once.
    m_current.clear();
    m_currentPlaceholders.clear();
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        // One entry is pushed for each bank in BankIndex order, because the other methods index
        // both vectors by bank number. A filled m_current is also the sign that the history has
        // begun.
        m_current.push_back(bankStore(doc, bank)->state());
        m_currentPlaceholders.push_back(placeholdersOf(*bankStore(doc, bank)));
    }
    m_steps.clear();
    m_done = 0;
    m_saved = 0;
}

void DocumentHistory::begin(const CMDIDoc& doc)
{
    if (!m_current.empty())
        return;
    const bool modified = doc.IsModified();
    // reset sets m_saved to 0, so clearing it for a modified document has to come afterwards.
    reset(doc);
    // A document changed before its history began was never saved as it is.
    if (modified)
        m_saved.reset();
}

void DocumentHistory::restartUnsaved(const CMDIDoc& doc)
{
    reset(doc);
    m_saved.reset();
}

std::vector<HistoryStep::Bank> DocumentHistory::changes(const CMDIDoc& doc) const
{
    std::vector<HistoryStep::Bank> changed;
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        const RecordStore& store = *bankStore(doc, bank);
        const HistoryStep::Bytes& current = m_current[static_cast<std::size_t>(bank)];
        const HistoryStep::Placeholders& marks = m_currentPlaceholders[static_cast<std::size_t>(bank)];
        if (!store.holds(current) || !samePlaceholders(store, marks))
            changed.push_back({bank, current, store.state(), marks, placeholdersOf(store)});
    }
    return changed;
}

BankSet DocumentHistory::commit(CMDIDoc& doc, std::string name, HistorySelection before, HistorySelection after)
{
    if (m_current.empty()) {
        // Nothing is known of the document before this command.
        begin(doc);
        return {};
    }
    std::vector<HistoryStep::Bank> changed = changes(doc);
    // With no difference the redoable steps survive, since dropRedo runs only once there is
    // something to record.
    if (changed.empty())
        return {};
    dropRedo();
    HistoryStep step{std::move(name), std::move(changed), std::move(before), std::move(after)};
    for (const HistoryStep::Bank& bank : step.banks) {
        m_current[static_cast<std::size_t>(bank.bank)] = bank.after;
        m_currentPlaceholders[static_cast<std::size_t>(bank.bank)] = bank.placeholdersAfter;
    }
    // Taken before the move below, which leaves the step's bank list unusable.
    const BankSet banks = step.changedBanks();
    m_steps.push_back(std::move(step));
    ++m_done;
    trim();
    // dropRedo left m_saved at or below the old m_done, and m_done has since grown by one, so this
    // sets the modified flag.
    followSavedState(doc);
    return banks;
}

void DocumentHistory::amend(CMDIDoc& doc)
{
    if (m_current.empty()) {
        begin(doc);
        return;
    }
    const std::vector<HistoryStep::Bank> changed = changes(doc);
    if (changed.empty())
        return;
    dropRedo();
    for (const HistoryStep::Bank& change : changed) {
        if (m_done > 0) {
            auto& banks = m_steps[m_done - 1].banks;
            // A bank already in the step keeps its `before` and gets a new `after`, so one undo
            // takes back both changes. A bank new to the step brings the `before` from m_current,
            // which is how it stood when the step was done. With no step done, the change simply
            // becomes part of the starting state.
            const auto it = std::ranges::find(banks, change.bank, &HistoryStep::Bank::bank);
            if (it != banks.end()) {
                it->after = change.after;
                it->placeholdersAfter = change.placeholdersAfter;
            } else {
                banks.push_back(change);
            }
        }
        m_current[static_cast<std::size_t>(change.bank)] = change.after;
        m_currentPlaceholders[static_cast<std::size_t>(change.bank)] = change.placeholdersAfter;
    }
    // The amended states can hold more bytes than the ones they replace, so the limits are checked
    // although no step was added.
    trim();
}

std::string DocumentHistory::undoName() const
{
    return canUndo() ? m_steps[m_done - 1].name : std::string();
}

std::string DocumentHistory::redoName() const
{
    return canRedo() ? m_steps[m_done].name : std::string();
}

const HistoryStep* DocumentHistory::undo(CMDIDoc& doc)
{
    // Changes made outside any command belong to the step before them.
    amend(doc);
    if (!canUndo())
        return nullptr;
    // With m_done at 3 this takes m_steps[2] and leaves m_done at 2, so the same step is the next
    // one to redo.
    const HistoryStep& step = m_steps[--m_done];
    put(doc, step, false);
    followSavedState(doc);
    return &step;
}

const HistoryStep* DocumentHistory::redo(CMDIDoc& doc)
{
    // If the document was changed since the last step, this drops the redoable steps and the call
    // returns null: their `before` states no longer match the document.
    amend(doc);
    if (!canRedo())
        return nullptr;
    const HistoryStep& step = m_steps[m_done++];
    put(doc, step, true);
    followSavedState(doc);
    return &step;
}

void DocumentHistory::put(CMDIDoc& doc, const HistoryStep& step, bool after)
{
    for (const HistoryStep::Bank& bank : step.banks) {
        const HistoryStep::Bytes& bytes = after ? bank.after : bank.before;
        const HistoryStep::Placeholders& marks = after ? bank.placeholdersAfter : bank.placeholdersBefore;
        RecordStore& store = *bankStore(doc, bank.bank);
        store.restore(bytes);
        store.setPlaceholders(marks ? *marks : std::vector<bool>());
        // Keeps the remembered copy in line with the document; otherwise the next commit or amend
        // would record the undo itself as a change.
        m_current[static_cast<std::size_t>(bank.bank)] = bytes;
        m_currentPlaceholders[static_cast<std::size_t>(bank.bank)] = marks;
    }
}

void DocumentHistory::markSaved()
{
    m_saved = m_done;
}

bool DocumentHistory::hasChangesToSave(const CMDIDoc& doc) const
{
    if (!doc.IsModified())
        return false;
    // Nothing is known of the document before its history began.
    if (m_current.empty())
        return true;
    if (!atSavedState())
        return true;
    // Even at the saved position a bank may have been written without a commit or amend, so the
    // banks themselves are compared.
    for (BankIndex bank = 0; bank < kBankCount; ++bank)
        if (!bankStore(doc, bank)->holds(m_current[static_cast<std::size_t>(bank)])
            || !samePlaceholders(*bankStore(doc, bank), m_currentPlaceholders[static_cast<std::size_t>(bank)]))
            return true;
    return false;
}

std::size_t DocumentHistory::bytesHeld() const
{
    std::unordered_set<const void*> seen;
    std::size_t bytes = 0;
    const auto count = [&](const HistoryStep::Bytes& copy) {
        // States are told apart by their storage, so one shared by neighbouring steps or by
        // m_current adds its size once. Placeholder marks are not counted.
        if (copy.storage() && seen.insert(copy.storage()).second)
            bytes += copy.bytes().size();
    };
    for (const HistoryStep::Bytes& copy : m_current)
        count(copy);
    for (const HistoryStep& step : m_steps) {
        for (const HistoryStep::Bank& bank : step.banks) {
            count(bank.before);
            count(bank.after);
        }
    }
    return bytes;
}

// New limits apply at once to the steps already held; even a maxSteps of 0 leaves one step.
void DocumentHistory::setLimits(std::size_t maxSteps, std::size_t maxBytes)
{
    m_maxSteps = maxSteps;
    m_maxBytes = maxBytes;
    trim();
}

void DocumentHistory::dropRedo()
{
    // A saved position equal to m_done stays reachable and is kept. If the save was at 3 and
    // m_done is 2, it must be forgotten: the next commit brings m_done to 3 again, with different
    // contents.
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_done), m_steps.end());
    if (m_saved && *m_saved > m_done)
        m_saved.reset(); // the saved state was among the dropped steps
}

void DocumentHistory::trim()
{
    // The newest step always stays: it is what the user just did.
    while (m_steps.size() > 1 && m_done > 0 && (m_steps.size() > m_maxSteps || bytesHeld() > m_maxBytes)) {
        // Positions count from the front, so both move down by one: saved 2 and done 3 become 1
        // and 2. A save at 0 was the state before the dropped step, which can't be reached any
        // more. bytesHeld is recomputed on each pass because a dropped step frees only states that
        // no other step or m_current shares.
        m_steps.pop_front();
        --m_done;
        if (m_saved)
            m_saved = *m_saved == 0 ? std::nullopt : std::optional<std::size_t>(*m_saved - 1);
    }
}

void DocumentHistory::followSavedState(CMDIDoc& doc) const
{
    doc.SetModifiedFlag(!atSavedState());
}

} // namespace quorvex

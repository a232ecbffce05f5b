#pragma once

// core
#include "BankIndex.h"
#include "RecordContainer.h"

// std
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

class CMDIDoc;

/// Banks by their BankIndex.
using BankSet = std::bitset<kBankCount>;

/// Which items a view had selected, and in which bank, around one step.
struct HistorySelection {
    int bank = -1;              ///< -1: no bank was shown
    std::vector<int> positions; ///< ascending
};

/// One change of a document that Undo takes back: the banks it changed, each
/// as it was before and after, and the selection around it.
struct HistoryStep {
    /// What one bank held at one moment. Consecutive steps share the state
    /// between them, so a bank changed twice is held three times, not four;
    /// the newest is shared with the document itself until it changes again.
    using Bytes = BankState;
    /// Which records of a bank are placeholders (RecordStore::placeholders);
    /// null when none is, as in nearly every bank.
    using Placeholders = std::shared_ptr<const std::vector<bool>>;
    struct Bank {
        BankIndex bank;
        Bytes before;
        Bytes after;
        Placeholders placeholdersBefore{};
        Placeholders placeholdersAfter{};
    };

    std::string name; ///< "Sort", "Paste": what the Edit menu names
    std::vector<Bank> banks;
    HistorySelection selectionBefore;
    HistorySelection selectionAfter;

    [[nodiscard]] BankSet changedBanks() const;
};

/// Undo and Redo of one document. The history keeps the banks as they stood
/// after the last step (or when it began) and, at the end of each command,
/// compares the document with them: the banks that differ make the step, so
/// a command is recorded whichever way it wrote its records. What it keeps
/// is shared with the document (BankState): beginning copies nothing, a bank
/// is copied when it is first written after that, and a bank nobody wrote is
/// known to be unchanged without comparing its bytes. It holds at most
/// kMaxSteps steps and kMaxBytes of bank copies, dropping the oldest steps
/// first (the newest always stays). The document's modified flag follows the
/// step it was saved at.
class DocumentHistory {
public:
    static constexpr std::size_t kMaxSteps = 100;
    static constexpr std::size_t kMaxBytes = std::size_t{64} * 1024 * 1024;

    /// The document as it is now becomes the start: no steps, and saved here.
    void reset(const CMDIDoc& doc);
    /// Takes the document as it is now as the start, unless the history has
    /// begun already; every command calls it before it runs.
    void begin(const CMDIDoc& doc);
    /// As reset, for a document that was never saved as it is now (a
    /// received one): saving it has a change to keep.
    void restartUnsaved(const CMDIDoc& doc);

    /// Records what changed in doc since the last step as one step; a bank
    /// that is byte for byte as it was is not part of it. Nothing changed:
    /// no step, and the modified flag stays as the command left it. A step
    /// drops every step that could be redone, and sets the modified flag.
    /// Returns the banks of the step.
    BankSet commit(CMDIDoc& doc, std::string name, HistorySelection before, HistorySelection after);

    /// Folds what changed since the last step into that step, without a
    /// step of its own (the filler records a save adds). The steps that
    /// could be redone no longer fit the document and are dropped.
    void amend(CMDIDoc& doc);

    [[nodiscard]] bool canUndo() const { return m_done > 0; }
    [[nodiscard]] bool canRedo() const { return m_done < m_steps.size(); }
    /// The name of the step Undo (Redo) would take; empty when there is none.
    [[nodiscard]] std::string undoName() const;
    [[nodiscard]] std::string redoName() const;

    /// Puts the banks of the last step back as they were before it and sets
    /// the modified flag; the step undone, or null when there is none. The
    /// pointer is valid until the history next changes.
    const HistoryStep* undo(CMDIDoc& doc);
    /// Does the step after the last one again; null when there is none.
    const HistoryStep* redo(CMDIDoc& doc);

    /// The document was written as it is now (after any amend).
    void markSaved();
    /// True while the document stands where it was last saved (or opened).
    [[nodiscard]] bool atSavedState() const { return m_saved && *m_saved == m_done; }
    /// Whether saving doc would keep a change: it is marked modified, and
    /// either a step has been done or undone since it was last saved (or
    /// opened) or a bank differs from the history's copy. A command that
    /// marked it and changed no record (a sort of a sorted bank, a Move Down
    /// of the last item) leaves nothing to save.
    [[nodiscard]] bool hasChangesToSave(const CMDIDoc& doc) const;

    [[nodiscard]] std::size_t stepCount() const { return m_steps.size(); }
    /// The bytes of bank copies the history holds, each shared copy counted once.
    [[nodiscard]] std::size_t bytesHeld() const;

    /// Smaller bounds, for tests.
    void setLimits(std::size_t maxSteps, std::size_t maxBytes);

private:
    /// The banks of doc that differ from m_current, with their new bytes.
    [[nodiscard]] std::vector<HistoryStep::Bank> changes(const CMDIDoc& doc) const;
    void put(CMDIDoc& doc, const HistoryStep& step, bool after);
    void dropRedo();
    void trim();
    void followSavedState(CMDIDoc& doc) const;

    std::vector<HistoryStep::Bytes> m_current; ///< the banks after the last step; empty until begin
    std::vector<HistoryStep::Placeholders> m_currentPlaceholders; ///< their placeholder marks, beside them
    std::deque<HistoryStep> m_steps;
    std::size_t m_done = 0;                  ///< steps done; m_steps[m_done] is the next to redo
    std::optional<std::size_t> m_saved = 0;  ///< m_done when last saved; none when no longer reachable
    std::size_t m_maxSteps = kMaxSteps;
    std::size_t m_maxBytes = kMaxBytes;
};

} // namespace quorvex

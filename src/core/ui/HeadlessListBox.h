#pragma once

// core
#include "HeadlessControl.h"

// std
#include <vector>

namespace quorvex {

/// An in-memory list box. With the extended-selection style any set of
/// entries may be selected; with the no-selection style none; otherwise at
/// most one. With the sorted style entries go to their place in the order of
/// sortsBefore. It keeps a caret (focus) position as the platform's does.
class HeadlessListBox : public HeadlessControl, public IListBox {
public:
    using HeadlessControl::HeadlessControl;

    void removeAll() override;
    int addEntry(std::string_view text) override;
    void setTabStopDistance(int dialogUnits) override { m_tabStopDistance = dialogUnits; }
    [[nodiscard]] int count() const override { return static_cast<int>(m_entries.size()); }
    [[nodiscard]] int selectedCount() const override;
    [[nodiscard]] std::vector<int> selectedPositions(int maximum) const override;
    [[nodiscard]] bool isSelected(int position) const override;
    void setSelected(int position, bool selected) override;
    void setRangeSelected(int first, int last, bool selected) override;
    [[nodiscard]] std::string entryText(int position) const override;
    [[nodiscard]] int caretIndex() const override;
    void scrollToEntry(int position) override;

    // --- for tests and scripts ---
    /// Moves the caret; a position outside the list does nothing.
    void setCaretIndex(int position);
    /// The entry last scrolled into view since the list was last emptied; -1 for none.
    [[nodiscard]] int scrolledTo() const { return m_scrolledTo; }
    /// 0 until the program sets one.
    [[nodiscard]] int tabStopDistance() const { return m_tabStopDistance; }
    [[nodiscard]] const std::vector<std::string>& entries() const { return m_entries; }
    /// Every selected position, ascending.
    [[nodiscard]] std::vector<int> selection() const { return selectedPositions(count()); }
    [[nodiscard]] bool allowsSelection() const { return (style() & kNoSelect) == 0; }
    [[nodiscard]] bool allowsMultipleSelection() const { return (style() & kExtendedSel) != 0; }

private:
    [[nodiscard]] bool contains(int position) const { return position >= 0 && position < count(); }

    std::vector<std::string> m_entries;
    std::vector<bool> m_selected;
    int m_caret = -1; ///< -1 until the caret is put on an entry
    int m_tabStopDistance = 0;
    int m_scrolledTo = -1;
};

} // namespace quorvex

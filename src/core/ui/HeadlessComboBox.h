/*
 * Keeps the entries of a combo box and the index of the chosen one in memory. Entries are added at
 * the end, setCurrentIndex picks one, and text() reads it back through entryText, which yields an
 * empty string while nothing is chosen.
 */
#pragma once

// core
#include "HeadlessControl.h"

// std
#include <vector>

namespace quorvex {

/// An in-memory drop-down list combo box; its text is the selected entry's.
class HeadlessComboBox : public HeadlessControl, public IComboBox {
public:
    using HeadlessControl::HeadlessControl;

    void removeAll() override;
    int addEntry(std::string_view text) override;
    [[nodiscard]] int count() const override { return static_cast<int>(m_entries.size()); }
    [[nodiscard]] int currentIndex() const override { return m_current; }
    void setCurrentIndex(int position) override;
    [[nodiscard]] std::string entryText(int position) const override;
    [[nodiscard]] std::string text() const override { return entryText(m_current); }

    [[nodiscard]] const std::vector<std::string>& entries() const { return m_entries; }

private:
    std::vector<std::string> m_entries;
    // Either -1 for no selection or a valid index, since setCurrentIndex checks the range and
    // removeAll resets it.
    int m_current = -1;
};

} // namespace quorvex

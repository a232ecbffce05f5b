// core
#include "HeadlessListBox.h"

// std
#include <algorithm>

namespace quorvex {

void HeadlessListBox::removeAll()
{
    m_entries.clear();
    m_selected.clear();
    // The old caret and scroll positions would point at entries that no longer exist.
    m_caret = -1;
    m_scrolledTo = -1;
}

void HeadlessListBox::scrollToEntry(int position)
{
    if (contains(position))
        m_scrolledTo = position;
}

int HeadlessListBox::addEntry(std::string_view text)
{
    auto place = m_entries.end();
    // upper_bound puts a new entry after those that rank equal to it, so equal entries keep the
    // order in which they were added. The list must already be sorted for the search to work.
    if (style() & kSorted)
        place = std::ranges::upper_bound(m_entries, text, sortsBefore,
                                         [](const std::string& entry) { return std::string_view(entry); });
    // The index is taken before emplace, which invalidates the iterator. The same index then goes
    // into m_selected, because both vectors must stay parallel; with the caret on 2, an insertion
    // at 1 moves it to 3.
    const auto position = place - m_entries.begin();
    m_entries.emplace(place, text);
    m_selected.insert(m_selected.begin() + position, false);
    // A caret that has been put on an entry stays on it.
    if (m_caret >= 0 && position <= m_caret)
        ++m_caret;
    return static_cast<int>(position);
}

int HeadlessListBox::selectedCount() const
{
    return static_cast<int>(std::ranges::count(m_selected, true));
}

std::vector<int> HeadlessListBox::selectedPositions(int maximum) const
{
    std::vector<int> positions;
    // Stops at the end of the list or once maximum positions are found, so a maximum of 0 or less
    // gives an empty result.
    for (int position = 0; position < count() && static_cast<int>(positions.size()) < maximum; ++position) {
        if (m_selected[static_cast<std::size_t>(position)])
            positions.push_back(position);
    }
    return positions;
}

bool HeadlessListBox::isSelected(int position) const
{
    return contains(position) && m_selected[static_cast<std::size_t>(position)];
}

void HeadlessListBox::setSelected(int position, bool selected)
{
    if (!contains(position) || !allowsSelection())
        return;
    // Selecting in a single-selection list replaces the old entry and brings the caret along. In
    // an extended-selection list the caret stays, and callers move it themselves.
    if (selected && !allowsMultipleSelection()) {
        std::fill(m_selected.begin(), m_selected.end(), false);
        m_caret = position;
    }
    m_selected[static_cast<std::size_t>(position)] = selected;
}

void HeadlessListBox::setRangeSelected(int first, int last, bool selected)
{
    // Ranges are for lists that hold several selected entries.
    if (!allowsMultipleSelection() || count() == 0)
        return;
    // Reversed and oversized ranges are accepted: with 5 entries, (7, -2) becomes (0, 4). A range
    // wholly past the end, such as (6, 8), becomes (6, 4) and the loop does not run.
    if (first > last)
        std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, count() - 1);

    for (int position = first; position <= last; ++position)
        m_selected[static_cast<std::size_t>(position)] = selected;
}

std::string HeadlessListBox::entryText(int position) const
{
    return contains(position) ? m_entries[static_cast<std::size_t>(position)] : std::string{};
}

int HeadlessListBox::caretIndex() const
{
    // This test must come first, since std::clamp needs an upper bound that is not below the lower
    // one.
    if (m_entries.empty())
        return -1;
    // Until it is put somewhere, the caret rests on the first entry.
    return std::clamp(m_caret, 0, count() - 1);
}

void HeadlessListBox::setCaretIndex(int position)
{
    if (contains(position))
        m_caret = position;
}

} // namespace quorvex

// core
#include "HeadlessComboBox.h"

namespace quorvex {

void HeadlessComboBox::removeAll()
{
    m_entries.clear();
    m_current = -1;
}

int HeadlessComboBox::addEntry(std::string_view text)
{
    m_entries.emplace_back(text);
    // The new entry is the last one, so the first call returns 0.
    return count() - 1;
}

void HeadlessComboBox::setCurrentIndex(int position)
{
    // A position outside the list clears the selection: with 3 entries, 2 is kept but 3 becomes
    // -1.
    m_current = position >= 0 && position < count() ? position : -1;
}

std::string HeadlessComboBox::entryText(int position) const
{
    return position >= 0 && position < count() ? m_entries[static_cast<std::size_t>(position)] : std::string{};
}

} // namespace quorvex

#include "FindText.h"

// std
#include <algorithm>

namespace quorvex {

FindText::FindText(std::string_view text) : m_folded(text)
{
    std::transform(m_folded.begin(), m_folded.end(), m_folded.begin(), fold);
}

bool FindText::matches(std::string_view line) const
{
    // Folds the line as it goes, so that no folded copy of it is made.
    return std::search(line.begin(), line.end(), m_folded.begin(), m_folded.end(),
                       [](char lineChar, char textChar) { return fold(lineChar) == textChar; })
        != line.end();
}

} // namespace quorvex

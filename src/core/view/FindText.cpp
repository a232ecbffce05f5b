#include "FindText.h"

// std
#include <algorithm>

namespace quorvex {

namespace {

char foldToCapital(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

} // namespace

FindText::FindText(std::string_view text) : m_folded(text)
{
    std::transform(m_folded.begin(), m_folded.end(), m_folded.begin(), foldToCapital);
}

bool FindText::matches(std::string_view line) const
{
    // Folds the line as it goes, so that no folded copy of it is made.
    return std::search(line.begin(), line.end(), m_folded.begin(), m_folded.end(),
                       [](char lineChar, char textChar) { return foldToCapital(lineChar) == textChar; })
        != line.end();
}

} // namespace quorvex

#pragma once

// std
#include <string>
#include <string_view>

namespace quorvex {

/// Find's comparison of a text with a list line: both folded to capitals
/// (only the letters a-z change), the text matches when it occurs anywhere in
/// the line as one piece. An empty text matches every line.
class FindText {
public:
    explicit FindText(std::string_view text);

    [[nodiscard]] bool matches(std::string_view line) const;
    /// The same for a line already folded (fold): a plain search, for a
    /// caller that folds as it puts its lines together.
    [[nodiscard]] bool matchesFolded(std::string_view foldedLine) const
    {
        return foldedLine.find(m_folded) != std::string_view::npos;
    }

    /// A character as the comparison folds it.
    [[nodiscard]] static constexpr char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

private:
    std::string m_folded;
};

} // namespace quorvex

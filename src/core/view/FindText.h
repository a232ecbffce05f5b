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

private:
    std::string m_folded;
};

} // namespace quorvex

#include "TypeToSelect.h"

// std
#include <algorithm>

namespace quorvex {

namespace {

char folded(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool beginsWith(std::string_view name, std::string_view text)
{
    return name.size() >= text.size()
           && std::equal(text.begin(), text.end(), name.begin(),
                         [](char a, char b) { return folded(a) == folded(b); });
}

/// The first name from `from` on, round the end, that begins with text.
std::optional<int> firstFrom(const std::vector<std::string>& names, int from, std::string_view text)
{
    const int count = static_cast<int>(names.size());
    for (int step = 0; step < count; ++step) {
        const int position = (from + step) % count;
        if (beginsWith(names[static_cast<std::size_t>(position)], text))
            return position;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> typeToSelectTarget(const std::vector<std::string>& names, int current, std::string_view typed)
{
    if (names.empty() || typed.empty())
        return std::nullopt;
    const int count = static_cast<int>(names.size());
    const int next = current < 0 || current >= count ? 0 : (current + 1) % count;
    if (typed.size() == 1)
        return firstFrom(names, next, typed);
    if (const auto found = firstFrom(names, current < 0 || current >= count ? 0 : current, typed))
        return found;
    // "ggg": the same letter over and over steps through the names beginning with it.
    if (std::ranges::all_of(typed, [&](char c) { return folded(c) == folded(typed.front()); }))
        return firstFrom(names, next, typed.substr(0, 1));
    return std::nullopt;
}

} // namespace quorvex

#pragma once

// std
#include <cstdio>
#include <string>

namespace quorvex {

/// printf-style formatting into a string, so that the program's line and
/// header formats can be written exactly as they read.
template <class... Args>
[[nodiscard]] std::string formatText(const char* format, Args... args)
{
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

} // namespace quorvex

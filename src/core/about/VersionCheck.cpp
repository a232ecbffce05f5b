/*
 * Takes the version check's address and timeout from the environment, with built-in fallbacks, and
 * cuts the server's answer down to one line. The functions share no state and need no order of
 * calls.
 */
#include "VersionCheck.h"

// std
#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace quorvex {

std::string versionCheckUrl()
{
    // An empty value counts as unset: `VAR= program` is how a shell clears it.
    const char* value = std::getenv(kVersionCheckUrlVariable);
    if (value == nullptr || *value == '\0')
        return std::string(kDefaultVersionCheckUrl);
    return value;
}

std::chrono::milliseconds httpTransferTimeout()
{
    constexpr std::chrono::milliseconds kStandardTimeout{60'000};
    const char* value = std::getenv(kHttpTimeoutVariable);
    if (value == nullptr)
        return kStandardTimeout;
    char* end = nullptr;
    const long milliseconds = std::strtol(value, &end, 10);
    // strtol stops at the first character it cannot use: "500ms" leaves end on the 'm', so the
    // standard 60 seconds apply, as they do for "", "0" and "-5".
    if (end == value || *end != '\0' || milliseconds <= 0)
        return kStandardTimeout;
    return std::chrono::milliseconds(milliseconds);
}

std::string firstLineOfBody(std::string_view body)
{
    const auto lineFeed = body.find('\n');
    // With no line feed, find gives npos and substr takes the whole body.
    const std::string_view line = body.substr(0, lineFeed);
    std::string result;
    result.reserve(line.size());
    std::copy_if(line.begin(), line.end(), std::back_inserter(result), [](char c) { return c != '\r'; });
    return result;
}

} // namespace quorvex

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

std::string firstLineOfBody(std::string_view body)
{
    const auto lineFeed = body.find('\n');
    const std::string_view line = body.substr(0, lineFeed);
    std::string result;
    result.reserve(line.size());
    std::copy_if(line.begin(), line.end(), std::back_inserter(result), [](char c) { return c != '\r'; });
    return result;
}

} // namespace quorvex

#include "QtHttp.h"

// qt
#include "ProgramPart.h"
#include "parts/Parts.h"

// std
#include <cstdlib>

namespace quorvex {

namespace {

constexpr std::chrono::milliseconds kStandardTimeout{60'000};

} // namespace

std::chrono::milliseconds defaultHttpTimeout()
{
    const char* value = std::getenv("QUORVEX_HTTP_TIMEOUT_MS");
    if (value == nullptr)
        return kStandardTimeout;
    char* end = nullptr;
    const long milliseconds = std::strtol(value, &end, 10);
    if (end == value || *end != '\0' || milliseconds <= 0)
        return kStandardTimeout;
    return std::chrono::milliseconds(milliseconds);
}

HttpResponse qtHttpGet(const std::string& url, const std::string& userAgent)
{
    return qtHttpGet(url, userAgent, defaultHttpTimeout());
}

HttpResponse qtHttpGet(const std::string& url, const std::string& userAgent,
                       std::chrono::milliseconds transferTimeout)
{
    // The network libraries come with the part, on the first check.
    static const auto get = reinterpret_cast<HttpGetFunction>(resolvePartFunction(kNetworkPartName, kHttpGetSymbol));
    HttpResponse response;
    if (get)
        get(url, userAgent, transferTimeout.count(), response);
    else
        response.outcome = HttpResponse::Outcome::NoResponse;
    return response;
}

} // namespace quorvex

#include "QtHttp.h"

// core
#include "core/about/VersionCheck.h"

// qt
#include "ProgramPart.h"
#include "parts/Parts.h"

namespace quorvex {

HttpResponse qtHttpGet(const std::string& url, const std::string& userAgent)
{
    return qtHttpGet(url, userAgent, httpTransferTimeout());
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

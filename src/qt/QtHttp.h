#pragma once

// core
#include "core/ui/UiPort.h"

// std
#include <chrono>
#include <string>

namespace quorvex {

// One blocking HTTP GET through QtNetwork, for the version check. QtNetwork
// is loaded with the network part on the first GET, not at start-up; without
// the part every GET gives NoResponse.

/// GETs an http or https address with the given user agent and the system's
/// proxy settings, and no other header lines of its own. It waits in a local
/// event loop that takes no user input, so the program answers nothing until
/// the request ends.
///
/// Ok: a response arrived, whatever its status code; body holds it, or, when
/// it has a line feed, at least everything up to that one: the transfer stops
/// there, since the version check reads only the first line.
/// NoResponse: an address this layer cannot handle (not valid, no host, or a
/// scheme other than http and https).
/// Error: connecting, requesting or reading failed; errorCode is the number of
/// QNetworkReply::NetworkError, QNetworkReply::TimeoutError when the transfer
/// stalled for longer than transferTimeout.
HttpResponse qtHttpGet(const std::string& url, const std::string& userAgent,
                       std::chrono::milliseconds transferTimeout);

/// The same with the version check's time-out (httpTransferTimeout).
HttpResponse qtHttpGet(const std::string& url, const std::string& userAgent);

} // namespace quorvex

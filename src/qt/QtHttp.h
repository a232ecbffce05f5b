#pragma once

// core
#include "core/ui/UiPort.h"

// std
#include <string>

namespace quorvex {

/// One blocking HTTP GET through QtNetwork, for the version check.
HttpResponse qtHttpGet(const std::string& url, const std::string& userAgent);

} // namespace quorvex

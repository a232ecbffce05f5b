#pragma once

// std
#include <chrono>
#include <string>
#include <string_view>

namespace quorvex {

// The version check of the About box: where the version text lives and how
// its answer is read.

/// The maker's address of the version text, used when nothing overrides it.
inline constexpr std::string_view kDefaultVersionCheckUrl = "http://www.example.com/quorvex/version.txt";

/// The environment variable that points the check elsewhere without a rebuild
/// (tests, packagers, mirrors).
inline constexpr const char* kVersionCheckUrlVariable = "QUORVEX_VERSION_CHECK_URL";

/// The setting versionCheckUrl: the value of QUORVEX_VERSION_CHECK_URL when it
/// is set and not empty, otherwise kDefaultVersionCheckUrl. Read on each call,
/// so a changed environment takes effect at the next check.
[[nodiscard]] std::string versionCheckUrl();

/// The environment variable that sets how long the check's transfer may go
/// without any data, in milliseconds (tests, slow networks).
inline constexpr const char* kHttpTimeoutVariable = "QUORVEX_HTTP_TIMEOUT_MS";

/// How long the check's transfer may go without any data before it is given
/// up: the value of QUORVEX_HTTP_TIMEOUT_MS when it is a positive number of
/// milliseconds, otherwise 60 seconds, a desktop HTTP layer's usual default.
/// Read on each call.
[[nodiscard]] std::chrono::milliseconds httpTransferTimeout();

/// The first line of a response body: the bytes up to the first line feed,
/// without that line feed and without any carriage return before it. A body
/// without a line feed is one line; an empty body gives an empty line.
[[nodiscard]] std::string firstLineOfBody(std::string_view body);

} // namespace quorvex

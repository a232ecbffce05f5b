#pragma once

// std
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvex {
class CMDIDoc;
}

namespace quorvex::reports {

/// What a document read from `path` holds, as `info` prints it: the path,
/// the bytes it was read from (`size`: what was read, as a pipe has no size),
/// each bank's record count, and the bytes kept from behind the last section
/// with the MOSS programs among them. Lines, each with its line end:
///     File: PATH / Size: N bytes / LABEL: N for every bank / Trailing bytes: N
///     / MOSS programs: N (when there are any)
[[nodiscard]] std::string documentInfoText(std::string_view path, std::size_t size, const CMDIDoc& doc);

/// The same as one JSON object and a line end: {"file", "size",
/// "trailingBytes", "mossPrograms", "banks": {LABEL: count, ...}}, the path as
/// jsonQuoted writes it.
[[nodiscard]] std::string documentInfoJson(std::string_view path, std::size_t size, const CMDIDoc& doc);

} // namespace quorvex::reports

#pragma once

// std
#include <ctime>
#include <string>
#include <string_view>

namespace quorvex::reports {

/// Writes a report to a file, replacing what was there only once the whole
/// text is written: the text goes to a new file beside the target, which is
/// then renamed over it. On failure nothing is left behind and the old file
/// is unchanged. Throws FileError with the target's full path:
/// InvalidFilename (empty path, missing folder, a folder as target),
/// AccessDenied (a folder or file that may not be written), DiskFull.
void writeReportFile(const std::string& path, std::string_view text);

/// A moment as a report shows it: the local date and time, "2026-12-24 15:40".
[[nodiscard]] std::string reportDate(std::time_t when);

} // namespace quorvex::reports

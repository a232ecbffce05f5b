#pragma once

// std
#include <ctime>
#include <string>
#include <string_view>

namespace quorvex::reports {

/// Writes a report to a file as a document is saved (DocumentFile::saveBytes):
/// the old file is replaced only once the whole text is written, and on
/// failure it is unchanged and nothing is left behind; a symbolic link is
/// followed, the replaced file's permission bits are kept, a read-only file or
/// folder is refused. Throws FileError with the target's full path:
/// InvalidFilename (empty path, missing folder), AccessDenied (a read-only
/// file or folder, a folder as target), DiskFull, SaveFailed.
void writeReportFile(const std::string& path, std::string_view text);

/// A moment as a report shows it: the local date and time, "2026-12-24 15:40".
[[nodiscard]] std::string reportDate(std::time_t when);

} // namespace quorvex::reports

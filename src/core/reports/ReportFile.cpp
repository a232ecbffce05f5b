/*
 * Saves finished report text and formats the local time that reports show.
 */
#include "ReportFile.h"

// core
#include "core/document/DocumentFile.h"

namespace quorvex::reports {

void writeReportFile(const std::string& path, std::string_view text)
{
    DocumentFile().saveBytes(path, text);
}

std::string reportDate(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    // A four-digit year needs 17 bytes with the terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

} // namespace quorvex::reports

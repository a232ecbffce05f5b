#include "ReportFile.h"

// core
#include "core/document/DocumentFile.h"
#include "core/document/FileError.h"

// std
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>

namespace quorvex::reports {

namespace fs = std::filesystem;

namespace {

FileError failure(FileErrorCode code, const std::string& path)
{
    FileError error(code, "writing the report to " + path);
    error.setPath(DocumentFile::fullPath(path));
    return error;
}

/// A name beside the target that no other file has.
fs::path temporaryBeside(const fs::path& target)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = target;
        candidate += ".tmp" + std::to_string(random() % 1000000);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec)))
            return candidate;
    }
    return target.string() + ".tmp";
}

} // namespace

void writeReportFile(const std::string& path, std::string_view text)
{
    if (path.empty())
        throw failure(FileErrorCode::InvalidFilename, path);
    const fs::path target(path);
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec))
        throw failure(FileErrorCode::InvalidFilename, path);
    if (fs::is_directory(target, ec))
        throw failure(FileErrorCode::AccessDenied, path);

    const fs::path temporary = temporaryBeside(target);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            throw failure(FileErrorCode::AccessDenied, path);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            fs::remove(temporary, ec);
            throw failure(FileErrorCode::DiskFull, path);
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        throw failure(FileErrorCode::AccessDenied, path);
    }
}

std::string reportDate(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

} // namespace quorvex::reports

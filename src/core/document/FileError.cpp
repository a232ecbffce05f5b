/*
 * Turns failure codes into the user's message and system error numbers into failure codes.
 */
#include "FileError.h"

// std
#include <cerrno>

namespace quorvex {

std::string fileErrorMessage(FileErrorCode code, const std::string& path)
{
    std::string text;
    // There is no default case, so a value outside the enumeration would give an empty text.
    switch (code) {
    case FileErrorCode::BadFormat: text = "Unexpected file format."; break;
    case FileErrorCode::NotFound: text = "%1 was not found."; break;
    case FileErrorCode::AccessDenied: text = "Access to %1 was denied."; break;
    case FileErrorCode::SharingViolation: text = "A sharing violation occurred while accessing %1."; break;
    case FileErrorCode::DiskFull: text = "Disk full while accessing %1."; break;
    case FileErrorCode::InvalidFilename: text = "Invalid filename."; break;
    case FileErrorCode::OpenFailed: text = "Failed to open document."; break;
    case FileErrorCode::SaveFailed: text = "Failed to save document."; break;
    }
    // Only the first "%1" is replaced and the result is not searched again, so a path that itself
    // contains "%1" stays intact. Messages without the marker ignore the path.
    if (const auto at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, path);
    return text;
}

FileErrorCode openErrorCode(int systemError)
{
    // ENOTDIR means that a part of the path is not a directory, so the file can't exist there
    // either.
    if (systemError == ENOENT || systemError == ENOTDIR || systemError == ENAMETOOLONG)
        return FileErrorCode::NotFound;
    return (systemError == EACCES || systemError == EPERM) ? FileErrorCode::AccessDenied : FileErrorCode::OpenFailed;
}

} // namespace quorvex

#pragma once

// std
#include <stdexcept>
#include <string>

namespace quorvex {

/// The failures that reading and writing a document can end in, each with one
/// message for the user. "%1" stands for the file's path.
enum class FileErrorCode {
    BadFormat,         ///< "Unexpected file format."
    NotFound,          ///< "%1 was not found."
    AccessDenied,      ///< "Access to %1 was denied."
    SharingViolation,  ///< "A sharing violation occurred while accessing %1."
    DiskFull,          ///< "Disk full while accessing %1."
    InvalidFilename,   ///< "Invalid filename."
    OpenFailed,        ///< "Failed to open document."
    SaveFailed,        ///< "Failed to save document."
};

/// The user's message for a code, with "%1" replaced by the path.
[[nodiscard]] std::string fileErrorMessage(FileErrorCode code, const std::string& path);

/// The code of a failure to open a file for reading, from the system's
/// error number (errno): NotFound, AccessDenied or OpenFailed.
[[nodiscard]] FileErrorCode openErrorCode(int systemError);

/// Thrown by byte streams and the PCG reader; the open and save procedures
/// catch it and report it once. `detail` says where and what went wrong, for
/// diagnostics (`quorvex-cli check`), never for the message box.
class FileError : public std::runtime_error {
public:
    FileError(FileErrorCode code, std::string detail)
        : std::runtime_error(detail), m_code(code), m_detail(std::move(detail)) {}

    [[nodiscard]] FileErrorCode code() const { return m_code; }
    [[nodiscard]] const std::string& detail() const { return m_detail; }

    /// The full path of the file the failure concerns; the open and save
    /// procedures set it, byte streams and the reader leave it empty.
    [[nodiscard]] const std::string& path() const { return m_path; }
    void setPath(std::string path) { m_path = std::move(path); }

    /// The user's message: fileErrorMessage() of the code and the path.
    [[nodiscard]] std::string message() const { return fileErrorMessage(m_code, m_path); }
    /// The message with the file named: as message() when its text names the
    /// path already, else the path, ": " and the message ("/x/a.pcg:
    /// Unexpected file format."), so that a failure among several files says
    /// which one it was.
    [[nodiscard]] std::string messageNamingFile() const
    {
        std::string text = message();
        if (!m_path.empty() && text.find(m_path) == std::string::npos)
            text = m_path + ": " + text;
        return text;
    }

private:
    FileErrorCode m_code;
    std::string m_detail;
    std::string m_path;
};

} // namespace quorvex

#pragma once

// core
#include "FileError.h"

// std
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvex {

/// A file or folder opened for a collection search: opened without waiting
/// (a FIFO opens at once, with or without a writer), then asked what it is.
/// Reading never waits either. Closed when destroyed.
class SearchHandle {
public:
    enum class Kind { Failed, Folder, Regular, Other };
    /// An entry of a folder as the folder lists it.
    struct Entry {
        enum class Kind { Folder, Regular, Link, Other, Unknown };
        std::string name;
        Kind kind = Kind::Unknown;
    };

    SearchHandle() = default;
    ~SearchHandle();
    SearchHandle(SearchHandle&& other) noexcept;
    SearchHandle& operator=(SearchHandle&& other) noexcept;
    SearchHandle(const SearchHandle&) = delete;
    SearchHandle& operator=(const SearchHandle&) = delete;

    /// Opens a path as given, following links. A FIFO, socket or device is
    /// not opened at all: its kind is Other.
    [[nodiscard]] static SearchHandle open(const std::string& path);
    /// Opens an entry of this folder by name: through a link only when
    /// `followLink`; what is no folder or plain file (also a link's target)
    /// is not opened (Other).
    [[nodiscard]] SearchHandle child(const std::string& name, bool followLink) const;
    /// This folder's parent, "..".
    [[nodiscard]] SearchHandle parent() const;
    /// The entries of this folder but "." and "..", in the folder's order;
    /// false when it cannot be read (then error() says why).
    [[nodiscard]] bool list(std::vector<Entry>& entries);

    [[nodiscard]] Kind kind() const { return m_kind; }
    /// Why it did not open: the code of the program's message and the
    /// system's text.
    [[nodiscard]] FileErrorCode errorCode() const;
    [[nodiscard]] std::string errorText() const;
    /// Whether the path or name was too long for the system.
    [[nodiscard]] bool tooLong() const;
    /// Whether the failure was that nothing exists there.
    [[nodiscard]] bool missing() const;
    /// The file's size when it was opened.
    [[nodiscard]] std::uint64_t size() const { return m_size; }
    /// When its contents last changed, in nanoseconds since the epoch.
    [[nodiscard]] std::int64_t modified() const { return m_modified; }
    /// Which file or folder it is: device and inode, which outlive the handle.
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        friend bool operator==(const Identity&, const Identity&) = default;
    };
    [[nodiscard]] Identity identity() const { return {m_device, m_inode}; }
    /// Reads up to n bytes from the start without waiting; 0 for none.
    [[nodiscard]] std::size_t readStart(unsigned char* buffer, std::size_t n) const;

private:
    friend class DocumentFile;
    /// Fills kind and identity from fstat of m_fd.
    void identify();

    int m_fd = -1;
    int m_error = 0;
    Kind m_kind = Kind::Failed;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
    std::uint64_t m_size = 0;
    std::int64_t m_modified = 0;
};

} // namespace quorvex

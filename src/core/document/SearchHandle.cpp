#include "SearchHandle.h"

// std
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

// POSIX: the collection search's opens and reads that never wait, which the
// C++ standard library has not. This file and DocumentFile.cpp are the only
// two of the core that call the operating system.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvex {

SearchHandle::~SearchHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

SearchHandle::SearchHandle(SearchHandle&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_error(other.m_error), m_kind(other.m_kind), m_device(other.m_device),
      m_inode(other.m_inode), m_size(other.m_size), m_modified(other.m_modified)
{
}

SearchHandle& SearchHandle::operator=(SearchHandle&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_error = other.m_error;
        m_kind = other.m_kind;
        m_device = other.m_device;
        m_inode = other.m_inode;
        m_size = other.m_size;
        m_modified = other.m_modified;
    }
    return *this;
}

namespace {

/// What a stat says about a file a search may open: a folder, a plain file or other.
SearchHandle::Kind searchKind(const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return SearchHandle::Kind::Folder;
    return S_ISREG(st.st_mode) ? SearchHandle::Kind::Regular : SearchHandle::Kind::Other;
}

} // namespace

void SearchHandle::identify()
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        m_error = errno;
        m_kind = Kind::Failed;
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_kind = searchKind(st);
    m_device = static_cast<std::uint64_t>(st.st_dev);
    m_inode = static_cast<std::uint64_t>(st.st_ino);
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    // Swapped for a FIFO or device since it was looked at: never read.
    if (m_kind == Kind::Other) {
        ::close(m_fd);
        m_fd = -1;
    }
}

SearchHandle SearchHandle::open(const std::string& path)
{
    SearchHandle handle;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        handle.m_error = errno;
        return handle;
    }
    if (searchKind(st) == Kind::Other) {
        handle.m_kind = Kind::Other;
        return handle;
    }
    handle.m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (handle.m_fd < 0) {
        handle.m_error = errno;
        return handle;
    }
    handle.identify();
    return handle;
}

SearchHandle SearchHandle::child(const std::string& name, bool followLink) const
{
    SearchHandle handle;
    struct stat st {};
    if (::fstatat(m_fd, name.c_str(), &st, followLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        handle.m_error = errno;
        return handle;
    }
    if (searchKind(st) == Kind::Other) {
        handle.m_kind = Kind::Other;
        return handle;
    }
    handle.m_fd = ::openat(m_fd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW));
    if (handle.m_fd < 0) {
        handle.m_error = errno;
        // O_NOFOLLOW meets a link put in since the look: not searched.
        if (handle.m_error == ELOOP && !followLink)
            handle.m_kind = Kind::Other;
        return handle;
    }
    handle.identify();
    return handle;
}

SearchHandle SearchHandle::parent() const
{
    SearchHandle handle;
    handle.m_fd = ::openat(m_fd, "..", O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (handle.m_fd < 0) {
        handle.m_error = errno;
        return handle;
    }
    handle.identify();
    return handle;
}

bool SearchHandle::list(std::vector<Entry>& entries)
{
    // A copy of the descriptor (opening "." would need the right to search
    // the folder, which reading it does not); it shares the position, so
    // the stream starts from the beginning.
    const int fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        m_error = errno;
        return false;
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        m_error = errno;
        ::close(fd);
        return false;
    }
    ::rewinddir(dir);
    while (true) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            m_error = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        Entry::Kind kind = Entry::Kind::Unknown;
        switch (entry->d_type) {
        case DT_DIR: kind = Entry::Kind::Folder; break;
        case DT_REG: kind = Entry::Kind::Regular; break;
        case DT_LNK: kind = Entry::Kind::Link; break;
        case DT_UNKNOWN: kind = Entry::Kind::Unknown; break;
        default: kind = Entry::Kind::Other; break;
        }
        if (kind == Entry::Kind::Unknown) {
            struct stat st {};
            if (::fstatat(m_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                kind = S_ISLNK(st.st_mode) ? Entry::Kind::Link
                    : S_ISDIR(st.st_mode)  ? Entry::Kind::Folder
                    : S_ISREG(st.st_mode)  ? Entry::Kind::Regular
                                           : Entry::Kind::Other;
        }
        entries.push_back({std::string(name), kind});
    }
    ::closedir(dir);
    return m_error == 0;
}

FileErrorCode SearchHandle::errorCode() const
{
    return openErrorCode(m_error);
}

std::string SearchHandle::errorText() const
{
    return std::strerror(m_error);
}

bool SearchHandle::tooLong() const
{
    return m_error == ENAMETOOLONG;
}

bool SearchHandle::missing() const
{
    return m_error == ENOENT || m_error == ENOTDIR;
}

std::size_t SearchHandle::readStart(unsigned char* buffer, std::size_t n) const
{
    if (m_fd < 0)
        return 0;
    while (true) {
        const ssize_t got = ::pread(m_fd, buffer, n, 0);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return 0;
    }
}

} // namespace quorvex

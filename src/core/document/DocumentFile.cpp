#include "DocumentFile.h"

// core
#include "ByteStream.h"
#include "CMDIDoc.h"
#include "SyxFile.h"

// std
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>
#include <utility>
#include <vector>

// POSIX: the C++ standard library has no advisory lock, no flush to disk, no
// way to give a file the permission bits of another and no open that cannot
// wait, so the calls to the operating system's file interface are kept in
// this file (safe saving, opening and locking) and SearchHandle.cpp (the
// collection search's file access), the only two of the core that make them.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvex {

namespace {

std::string errorText(int error)
{
    return std::strerror(error);
}

/// The failure of a write, flush or rename.
FileError writeError(int error, const std::string& what)
{
    const bool full = error == ENOSPC
#ifdef EDQUOT
        || error == EDQUOT
#endif
        || error == EFBIG;
    return FileError(full ? FileErrorCode::DiskFull : FileErrorCode::SaveFailed, what + ": " + errorText(error));
}

/// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    [[nodiscard]] int get() const { return m_fd; }
    [[nodiscard]] bool valid() const { return m_fd >= 0; }
    /// Closes now and reports close's own result (a delayed write error shows here).
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd >= 0 ? ::close(fd) : 0;
    }
    void reset() { (void)close(); }
    void adopt(int fd)
    {
        reset();
        m_fd = fd;
    }
    /// Hands the descriptor over, no longer closing it.
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

/// Reads a file descriptor, retrying interrupted reads.
class FileReadStream final : public ByteStream {
public:
    explicit FileReadStream(int fd) : m_fd(fd)
    {
        // Only a plain file has a length to go by; a pipe or device has none.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
            m_length = static_cast<std::size_t>(st.st_size);
    }

    [[nodiscard]] std::optional<std::size_t> remaining() const override
    {
        if (!m_length)
            return std::nullopt;
        return *m_length > m_delivered ? *m_length - m_delivered : 0;
    }

    std::size_t read(std::uint8_t* buffer, std::size_t n) override
    {
        std::size_t delivered = 0;
        while (delivered < n) {
            const ssize_t got = ::read(m_fd, buffer + delivered, n - delivered);
            if (got == 0)
                break;
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                throw FileError(FileErrorCode::OpenFailed, "read: " + errorText(errno));
            }
            delivered += static_cast<std::size_t>(got);
        }
        m_delivered += delivered;
        return delivered;
    }

    void write(const std::uint8_t*, std::size_t) override
    {
        throw FileError(FileErrorCode::SaveFailed, "write to a file opened for reading");
    }

private:
    int m_fd;
    std::optional<std::size_t> m_length;
    std::size_t m_delivered = 0;
};

/// Passes reads through up to a limit. Input that goes on beyond it is no
/// file this program can hold (a device such as /dev/zero, or a pipe that
/// never ends): it is refused once the limit is reached, so memory never
/// grows past it.
class BoundedReadStream final : public ByteStream {
public:
    BoundedReadStream(ByteStream& inner, std::size_t limit) : m_inner(inner), m_limit(limit) {}

    [[nodiscard]] std::optional<std::size_t> remaining() const override { return m_inner.remaining(); }

    std::size_t read(std::uint8_t* buffer, std::size_t n) override
    {
        const std::size_t wanted = std::min(n, m_limit - m_delivered);
        const std::size_t got = wanted > 0 ? m_inner.read(buffer, wanted) : 0;
        m_delivered += got;
        if (m_delivered == m_limit && got < n) {
            // The reader wants more than the limit: one byte tells an input
            // that ends right here from one that goes on.
            std::uint8_t probe = 0;
            if (m_inner.read(&probe, 1) == 1)
                throw FileError(FileErrorCode::BadFormat, "the input goes on beyond " + std::to_string(m_limit)
                                    + " bytes, more than any PCG file holds");
        }
        return got;
    }

    void write(const std::uint8_t*, std::size_t) override
    {
        throw FileError(FileErrorCode::SaveFailed, "write to a file opened for reading");
    }

    /// The bytes delivered so far.
    [[nodiscard]] std::size_t delivered() const { return m_delivered; }

private:
    ByteStream& m_inner;
    std::size_t m_limit;
    std::size_t m_delivered = 0;
};

/// Writes to a file descriptor through a buffer, so that a document of many
/// small blocks becomes few system calls.
class FileWriteStream final : public ByteStream {
public:
    explicit FileWriteStream(int fd) : m_fd(fd) { m_buffer.reserve(kBufferSize); }

    std::size_t read(std::uint8_t*, std::size_t) override { return 0; }

    void write(const std::uint8_t* buffer, std::size_t n) override
    {
        if (m_buffer.size() + n > kBufferSize)
            flush();
        if (n >= kBufferSize)
            writeAll(buffer, n);
        else
            m_buffer.insert(m_buffer.end(), buffer, buffer + n);
    }

    void flush() override
    {
        if (m_buffer.empty())
            return;
        writeAll(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }

private:
    static constexpr std::size_t kBufferSize = 1 << 16;

    void writeAll(const std::uint8_t* bytes, std::size_t n)
    {
        while (n > 0) {
            const ssize_t put = ::write(m_fd, bytes, n);
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                throw writeError(errno, "write");
            }
            bytes += put;
            n -= static_cast<std::size_t>(put);
        }
    }

    int m_fd;
    std::vector<std::uint8_t> m_buffer;
};

bool isReadOnly(const std::string& path, const struct stat& st)
{
    // The permission bits count even for a user whom the system lets write
    // anyway (root), as a read-only attribute would.
    return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

/// A name for the temporary file of a save in `folder`: a dot and the
/// target's name, so a left-over one is recognisable, a random suffix and
/// ".tmp". isTemporaryName() knows the pattern.
std::string temporaryName(const std::filesystem::path& folder, const std::string& name, std::mt19937& random)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(6, 'x');
    for (char& c : suffix)
        c = kLetters[random() % (sizeof kLetters - 1)];
    // Cut a long name so the temporary one still fits the folder's limit.
    return (folder / ("." + name.substr(0, 200) + "." + suffix + ".tmp")).string();
}

/// Creates a new, empty file in `folder` with a temporary name; returns its
/// descriptor and sets `tempPath`. The mode 0666 is narrowed by the user's
/// umask, as for any new file.
int createTemporaryFile(const std::filesystem::path& folder, const std::string& name, std::string& tempPath)
{
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = temporaryName(folder, name, random);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            tempPath = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

/// Creates a file without a name in `folder` (O_TMPFILE), or -1 where the
/// file system cannot.
int createUnnamedFile(const std::filesystem::path& folder)
{
#ifdef O_TMPFILE
    // The name is given through /proc (nameUnnamedFile); without it the
    // file could get none.
    if (::access("/proc/self/fd", X_OK) != 0)
        return -1;
    return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    (void)folder;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

/// Gives the unnamed file `fd` a temporary name in `folder`; 0 with
/// `tempPath` set, or -1 with errno set.
int nameUnnamedFile(int fd, const std::filesystem::path& folder, const std::string& name, std::string& tempPath)
{
    std::random_device seed;
    std::mt19937 random(seed());
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = temporaryName(folder, name, random);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            tempPath = candidate;
            return 0;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/// Waits a moment before a lock is tried again.
void pauseBeforeRetry()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

/// The failure of creating the file a save writes to.
FileError createError(int error, const std::string& what)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return FileError(FileErrorCode::AccessDenied, what + ": " + errorText(error));
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return FileError(FileErrorCode::DiskFull, what + ": " + errorText(error));
    default:
        return FileError(FileErrorCode::InvalidFilename, what + ": " + errorText(error));
    }
}

/// The folder holding the file that a save replaces or creates.
std::filesystem::path folderOf(const std::filesystem::path& target)
{
    const auto parent = target.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

/// A folder as messages name it: absolute, without "." or "..", so that
/// "(the folder . is read-only)" says which folder it is.
std::string folderName(const std::filesystem::path& folder)
{
    std::string name = std::filesystem::absolute(folder).lexically_normal().string();
    if (name.size() > 1 && name.back() == '/')
        name.pop_back();
    return name;
}

/// Makes a finished rename last across a crash; a folder that cannot be
/// flushed changes nothing about the save's success.
void flushFolder(const std::filesystem::path& folder)
{
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        (void)::fsync(fd.get());
}

/// The file a save writes: the path itself, or through a chain of symbolic
/// links the path the last one names, whether that file exists or not (so a
/// dangling link gets its file and stays a link).
std::filesystem::path linkTarget(const std::filesystem::path& path)
{
    std::filesystem::path target = path;
    // The system's own limit on links followed in one lookup.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(target, error))
            return target;
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error)
            throw FileError(FileErrorCode::InvalidFilename, "read link: " + error.message());
        target = next.is_absolute() ? next : folderOf(target) / next;
    }
    throw FileError(FileErrorCode::InvalidFilename, "link: " + errorText(ELOOP));
}

} // namespace

std::string DocumentFile::fullPath(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code ignored;
    const auto absolute = std::filesystem::absolute(path, ignored);
    return absolute.empty() ? path : absolute.lexically_normal().string();
}

std::string DocumentFile::fileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

namespace {

/// Runs an open or save procedure; a failure leaves it with the file's full path.
template <class Function>
auto namingFailures(const std::string& path, FileErrorCode general, Function&& procedure)
{
    try {
        return procedure();
    } catch (FileError& e) {
        e.setPath(DocumentFile::fullPath(path));
        throw;
    } catch (const std::exception& failure) {
        // Memory exhaustion, mostly: the general text.
        FileError e(general, failure.what());
        e.setPath(DocumentFile::fullPath(path));
        throw e;
    }
}

/// Opens a file for reading without waiting for a FIFO's writer.
int openForReading(const std::string& path)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer, forever if
    // none comes; with it the open returns at once and a FIFO without a
    // writer reads as empty. Reads block again afterwards (readFrom), so a
    // pipe whose writer is still writing is read to its end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        throw FileError(openErrorCode(error), "open: " + errorText(error));
    }
    return fd;
}

} // namespace

namespace {

/// What every read does before the first byte: a folder is refused, a file
/// longer than any document at once by its size, reads block again (a pipe
/// is read to its end), and readers share the file; a writer holding it
/// exclusively is another program (or window) saving it right now.
struct stat beforeReading(int fd, bool locked)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw FileError(FileErrorCode::OpenFailed, "stat: " + errorText(errno));
    if (S_ISDIR(st.st_mode))
        throw FileError(FileErrorCode::AccessDenied, "is a folder");
    if (const int flags = ::fcntl(fd, F_GETFL); flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
        throw FileError(FileErrorCode::OpenFailed, "fcntl: " + errorText(errno));
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > DocumentFile::kMaxReadBytes)
        throw FileError(FileErrorCode::BadFormat, "the file is " + std::to_string(st.st_size)
                            + " bytes long, more than any PCG file holds ("
                            + std::to_string(DocumentFile::kMaxReadBytes) + ")");
    if (!locked && ::flock(fd, LOCK_SH | LOCK_NB) != 0)
        throw FileError(errno == EWOULDBLOCK ? FileErrorCode::SharingViolation : FileErrorCode::OpenFailed,
                        "lock: " + errorText(errno));
    return st;
}

} // namespace

std::size_t DocumentFile::readFrom(CMDIDoc& doc, int fd, bool locked, const std::string& path)
{
    const struct stat st = beforeReading(fd, locked);
    std::size_t bytesRead = 0;
    doc.SetModifiedFlag(true);
    if (!(S_ISREG(st.st_mode) && st.st_size == 0)) {
        const auto stream = readStream(fd);
        BoundedReadStream bounded(*stream, kMaxReadBytes);
        CArchive ar(bounded, CArchive::load, path);
        doc.Serialize(ar);
        bytesRead = bounded.delivered();
    } else if (isSyxContent({}, path)) {
        // An empty .syx file stays one when it is saved again.
        doc.m_format = DocumentFormat::Syx;
    }
    doc.SetModifiedFlag(false);
    doc.history().reset(doc);
    doc.SetPathName(path);
    doc.SetTitle(fileName(path));
    return bytesRead;
}

std::size_t DocumentFile::open(CMDIDoc& doc, const std::string& path)
{
    return namingFailures(path, FileErrorCode::OpenFailed, [&] {
        Descriptor fd(openForReading(path));
        return readFrom(doc, fd.get(), false, path);
    });
}

std::vector<std::uint8_t> DocumentFile::readBytes(const std::string& path)
{
    return namingFailures(path, FileErrorCode::OpenFailed, [&] {
        Descriptor fd(openForReading(path));
        const struct stat st = beforeReading(fd.get(), false);
        std::vector<std::uint8_t> bytes;
        if (S_ISREG(st.st_mode))
            bytes.reserve(static_cast<std::size_t>(st.st_size));
        const auto stream = readStream(fd.get());
        BoundedReadStream bounded(*stream, kMaxReadBytes);
        std::uint8_t chunk[65536];
        while (const std::size_t got = bounded.read(chunk, sizeof chunk))
            bytes.insert(bytes.end(), chunk, chunk + got);
        return bytes;
    });
}

std::size_t DocumentFile::open(CMDIDoc& doc, SearchHandle& file, const std::string& path)
{
    return namingFailures(path, FileErrorCode::OpenFailed, [&] { return readFrom(doc, file.m_fd, false, path); });
}

std::size_t DocumentFile::openForUpdate(CMDIDoc& doc, const std::string& path, WriteLock& lock)
{
    lock.release();
    return namingFailures(path, FileErrorCode::OpenFailed, [&] {
        const auto deadline = std::chrono::steady_clock::now() + m_lockWait;
        while (true) {
            Descriptor fd(openForReading(path));
            struct stat st {};
            if (::fstat(fd.get(), &st) != 0)
                throw FileError(FileErrorCode::OpenFailed, "stat: " + errorText(errno));
            // A pipe or device has no contents that a save could replace.
            if (!S_ISREG(st.st_mode))
                return readFrom(doc, fd.get(), false, path);
            if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
                // The writer we waited for may have replaced the file: then
                // its new contents are what is to be read, under a new lock.
                struct stat now {};
                if (::stat(path.c_str(), &now) == 0 && sameFile(now, st)) {
                    const std::size_t read = readFrom(doc, fd.get(), true, path);
                    lock.m_fd = fd.release();
                    lock.m_device = static_cast<std::uint64_t>(st.st_dev);
                    lock.m_inode = static_cast<std::uint64_t>(st.st_ino);
                    return read;
                }
            } else if (errno != EWOULDBLOCK) {
                throw FileError(FileErrorCode::OpenFailed, "lock: " + errorText(errno));
            }
            if (std::chrono::steady_clock::now() >= deadline)
                throw FileError(FileErrorCode::SharingViolation, "lock: " + errorText(EWOULDBLOCK));
            pauseBeforeRetry();
        }
    });
}

DocumentFormat DocumentFile::saveFormat(const CMDIDoc& doc, const std::string& path)
{
    // Saving onto its own file keeps the file's format, whatever its name.
    if (path == doc.GetPathName())
        return doc.m_format;
    return isSyxPath(path) ? DocumentFormat::Syx : DocumentFormat::Pcg;
}

SyxLeftOut DocumentFile::leftOutBySave(const CMDIDoc& doc, const std::string& path)
{
    return saveFormat(doc, path) == DocumentFormat::Syx ? syxLeftOut(doc, path) : SyxLeftOut{};
}

void DocumentFile::save(CMDIDoc& doc, const std::string& path, WriteLock* lock)
{
    const DocumentFormat previous = doc.m_format;
    doc.m_format = saveFormat(doc, path);
    try {
        writeSafely(path, [&doc](ByteStream& stream) {
            CArchive ar(stream, CArchive::store);
            doc.Serialize(ar);
        }, lock);
    } catch (...) {
        doc.m_format = previous;
        throw;
    }
    // The history stays: undoing after a save is undoing, and undoing back
    // here makes the document unmodified again.
    doc.history().markSaved();
    doc.SetModifiedFlag(false);
    doc.SetPathName(path);
    doc.SetTitle(fileName(path));
}

void DocumentFile::saveBytes(const std::string& path, std::string_view bytes)
{
    writeSafely(path, [bytes](ByteStream& stream) {
        stream.write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }, nullptr);
}

void DocumentFile::checkSaveTarget(const std::string& path)
{
    try {
        if (path.empty())
            throw FileError(FileErrorCode::InvalidFilename, "no file name");
        const std::filesystem::path target = linkTarget(path);
        if (struct stat st {}; ::stat(target.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                throw FileError(FileErrorCode::AccessDenied, "is a folder");
            if (!S_ISREG(st.st_mode))
                throw FileError(FileErrorCode::InvalidFilename, "not a plain file");
            if (isReadOnly(target.string(), st))
                throw FileError(FileErrorCode::AccessDenied, "the file is read-only");
        } else if (errno != ENOENT) {
            throw createError(errno, "stat");
        }
        const std::filesystem::path folder = folderOf(target);
        if (struct stat folderStat {}; ::stat(folder.c_str(), &folderStat) == 0 && S_ISDIR(folderStat.st_mode)
            && isReadOnly(folder.string(), folderStat))
            throw FileError(FileErrorCode::AccessDenied, "the folder " + folderName(folder) + " is read-only");
        // The file the save will write, made and let go at once: a folder
        // that is missing or on a read-only file system says so here.
        Descriptor probe(createUnnamedFile(folder));
        std::string probePath;
        if (!probe.valid())
            probe.adopt(createTemporaryFile(folder, target.filename().string(), probePath));
        if (!probe.valid())
            throw createError(errno, "create a file in " + folderName(folder));
        if (!probePath.empty())
            ::unlink(probePath.c_str());
    } catch (FileError& e) {
        e.setPath(fullPath(path));
        throw;
    }
}

bool DocumentFile::isTemporaryName(std::string_view name)
{
    // "." NAME "." six letters or digits ".tmp"
    constexpr std::string_view kEnd = ".tmp";
    constexpr std::size_t kSuffix = 6;
    if (name.size() < 1 + 1 + kSuffix + kEnd.size() || name.front() != '.' || !name.ends_with(kEnd))
        return false;
    const std::string_view suffix = name.substr(name.size() - kEnd.size() - kSuffix, kSuffix);
    return name[name.size() - kEnd.size() - kSuffix - 1] == '.'
        && std::all_of(suffix.begin(), suffix.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

void DocumentFile::writeSafely(const std::string& path, const std::function<void(ByteStream&)>& write,
                               WriteLock* lock)
{
    std::string tempPath;
    try {
        if (path.empty())
            throw FileError(FileErrorCode::InvalidFilename, "no file name");

        const std::filesystem::path target = linkTarget(path);

        // The old file stays locked until it has been replaced, so that a
        // reader elsewhere gets a sharing violation instead of a half state,
        // and another writer waits. A writer that replaced the file while we
        // waited leaves a new file to lock.
        Descriptor oldFile;
        struct stat oldStat {};
        bool replacing = false;
        const auto deadline = std::chrono::steady_clock::now() + m_lockWait;
        while (true) {
            replacing = ::stat(target.c_str(), &oldStat) == 0;
            if (!replacing) {
                if (errno != ENOENT)
                    throw createError(errno, "stat");
                break;
            }
            if (S_ISDIR(oldStat.st_mode))
                throw FileError(FileErrorCode::AccessDenied, "is a folder");
            if (!S_ISREG(oldStat.st_mode))
                throw FileError(FileErrorCode::InvalidFilename, "not a plain file");
            if (isReadOnly(target.string(), oldStat))
                throw FileError(FileErrorCode::AccessDenied, "the file is read-only");
            if (lock && lock->held() && lock->m_device == static_cast<std::uint64_t>(oldStat.st_dev)
                && lock->m_inode == static_cast<std::uint64_t>(oldStat.st_ino))
                break; // locked since it was read
            oldFile.adopt(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
            if (!oldFile.valid())
                throw FileError(FileErrorCode::AccessDenied, "open: " + errorText(errno));
            struct stat opened {};
            if (::flock(oldFile.get(), LOCK_EX | LOCK_NB) == 0) {
                if (::fstat(oldFile.get(), &opened) == 0 && sameFile(opened, oldStat)) {
                    struct stat now {};
                    if (::stat(target.c_str(), &now) == 0 && sameFile(now, oldStat))
                        break;
                }
            } else if (errno != EWOULDBLOCK) {
                throw FileError(FileErrorCode::SaveFailed, "lock: " + errorText(errno));
            }
            oldFile.reset();
            if (std::chrono::steady_clock::now() >= deadline)
                throw FileError(FileErrorCode::SharingViolation, "lock: " + errorText(EWOULDBLOCK));
            pauseBeforeRetry();
        }

        // A folder counts as read-only by its permission bits as a file does,
        // also for a user whom the system would let write it anyway.
        const std::filesystem::path folder = folderOf(target);
        if (struct stat folderStat {}; ::stat(folder.c_str(), &folderStat) == 0 && S_ISDIR(folderStat.st_mode)
            && isReadOnly(folder.string(), folderStat))
            throw FileError(FileErrorCode::AccessDenied, "the folder " + folderName(folder) + " is read-only");

        // A file without a name cannot be left behind by a kill; elsewhere
        // the temporary file has its name from the start.
        Descriptor temp(createUnnamedFile(folder));
        const bool unnamed = temp.valid();
        if (!unnamed)
            temp.adopt(createTemporaryFile(folder, target.filename().string(), tempPath));
        if (!temp.valid()) {
            const int error = errno;
            throw createError(error, "create a file in " + folderName(folder));
        }
        if (::flock(temp.get(), LOCK_EX | LOCK_NB) != 0)
            throw FileError(FileErrorCode::SaveFailed, "lock: " + errorText(errno));
        if (replacing) {
            // The owner can be kept only where the system allows it (root, or
            // a group the user belongs to); the permission bits always.
            [[maybe_unused]] const int ownerKept = ::fchown(temp.get(), oldStat.st_uid, oldStat.st_gid);
            if (::fchmod(temp.get(), oldStat.st_mode & 07777) != 0)
                throw FileError(FileErrorCode::SaveFailed, "permissions: " + errorText(errno));
        }

        {
            const auto stream = writeStream(temp.get());
            write(*stream);
            stream->flush();
        }
        if (flushToDisk(temp.get()) != 0)
            throw writeError(errno, "flush");
        if (unnamed && nameUnnamedFile(temp.get(), folder, target.filename().string(), tempPath) != 0)
            throw writeError(errno, "link");
        if (temp.close() != 0)
            throw writeError(errno, "close");
        if (replaceFile(tempPath, target.string()) != 0)
            throw writeError(errno, "rename");
        tempPath.clear();
        flushFolder(folderOf(target));
    } catch (FileError& e) {
        if (!tempPath.empty())
            ::unlink(tempPath.c_str());
        e.setPath(fullPath(path));
        throw;
    } catch (const std::exception& failure) {
        if (!tempPath.empty())
            ::unlink(tempPath.c_str());
        FileError e(FileErrorCode::SaveFailed, failure.what());
        e.setPath(fullPath(path));
        throw e;
    }
}

bool DocumentFile::saveNeedsNewName(const CDocument& doc)
{
    const std::string& path = doc.GetPathName();
    if (path.empty())
        return true;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    return isReadOnly(path, st);
}

std::string DocumentFile::proposedSaveAsName(const CDocument& doc)
{
    if (!doc.GetPathName().empty())
        return doc.GetPathName();
    const std::string& title = doc.GetTitle();
    return title.substr(0, title.find_first_of(" #%;/\\")) + ".pcg";
}

std::unique_ptr<ByteStream> DocumentFile::readStream(int fd)
{
    return std::make_unique<FileReadStream>(fd);
}

std::unique_ptr<ByteStream> DocumentFile::writeStream(int fd)
{
    return std::make_unique<FileWriteStream>(fd);
}

int DocumentFile::flushToDisk(int fd)
{
    return ::fsync(fd);
}

int DocumentFile::replaceFile(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str());
}

std::size_t openDocument(CMDIDoc& doc, const std::string& path)
{
    return DocumentFile().open(doc, path);
}

void saveDocument(CMDIDoc& doc, const std::string& path, WriteLock* lock)
{
    DocumentFile().save(doc, path, lock);
}

// WriteLock

WriteLock::~WriteLock()
{
    release();
}

WriteLock::WriteLock(WriteLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_device(other.m_device), m_inode(other.m_inode)
{
}

WriteLock& WriteLock::operator=(WriteLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_device = other.m_device;
        m_inode = other.m_inode;
    }
    return *this;
}

void WriteLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace quorvex

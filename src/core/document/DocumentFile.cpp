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
#include <vector>

// POSIX: the C++ standard library has no advisory lock, no flush to disk and no
// way to give a file the permission bits of another, so every call to the
// operating system's file interface is kept in this file.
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

/// Creates a new, empty file in `folder` whose name starts with a dot and the
/// target's name, so a left-over one is recognisable; returns its descriptor
/// and sets `tempPath`. The mode 0666 is narrowed by the user's umask, as for
/// any new file.
int createTemporaryFile(const std::filesystem::path& folder, const std::string& name, std::string& tempPath)
{
    std::random_device seed;
    std::mt19937 random(seed());
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(6, 'x');
        for (char& c : suffix)
            c = kLetters[random() % (sizeof kLetters - 1)];
        // Cut a long name so the temporary one still fits the folder's limit.
        const std::string candidate = (folder / ("." + name.substr(0, 200) + "." + suffix + ".tmp")).string();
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

std::size_t DocumentFile::open(CMDIDoc& doc, const std::string& path)
{
    std::size_t bytesRead = 0;
    try {
        // Without O_NONBLOCK, opening a FIFO waits for a writer, forever if
        // none comes; with it the open returns at once and a FIFO without a
        // writer reads as empty. Reads block again afterwards, so a pipe
        // whose writer is still writing is read to its end.
        Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (!fd.valid()) {
            const int error = errno;
            const auto code = (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG)
                ? FileErrorCode::NotFound
                : (error == EACCES || error == EPERM) ? FileErrorCode::AccessDenied : FileErrorCode::OpenFailed;
            throw FileError(code, "open: " + errorText(error));
        }
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0)
            throw FileError(FileErrorCode::OpenFailed, "stat: " + errorText(errno));
        if (S_ISDIR(st.st_mode))
            throw FileError(FileErrorCode::AccessDenied, "is a folder");
        if (const int flags = ::fcntl(fd.get(), F_GETFL); flags == -1 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) == -1)
            throw FileError(FileErrorCode::OpenFailed, "fcntl: " + errorText(errno));
        if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > kMaxReadBytes)
            throw FileError(FileErrorCode::BadFormat, "the file is " + std::to_string(st.st_size)
                                + " bytes long, more than any PCG file holds (" + std::to_string(kMaxReadBytes) + ")");
        // Readers share the file; a writer holding it exclusively is another
        // program (or window) saving it right now.
        if (::flock(fd.get(), LOCK_SH | LOCK_NB) != 0)
            throw FileError(errno == EWOULDBLOCK ? FileErrorCode::SharingViolation : FileErrorCode::OpenFailed,
                            "lock: " + errorText(errno));

        doc.SetModifiedFlag(true);
        if (!(S_ISREG(st.st_mode) && st.st_size == 0)) {
            const auto stream = readStream(fd.get());
            BoundedReadStream bounded(*stream, kMaxReadBytes);
            CArchive ar(bounded, CArchive::load);
            doc.Serialize(ar);
            bytesRead = bounded.delivered();
        }
        doc.SetModifiedFlag(false);
        doc.SetPathName(path);
        doc.SetTitle(fileName(path));
    } catch (FileError& e) {
        e.setPath(fullPath(path));
        throw;
    } catch (const std::exception& failure) {
        // Memory exhaustion, mostly: the open fails with the general text.
        FileError e(FileErrorCode::OpenFailed, failure.what());
        e.setPath(fullPath(path));
        throw e;
    }
    return bytesRead;
}

DocumentFormat DocumentFile::saveFormat(const CMDIDoc& doc, const std::string& path)
{
    // Saving onto its own file keeps the file's format, whatever its name.
    if (path == doc.GetPathName())
        return doc.m_format;
    return isSyxPath(path) ? DocumentFormat::Syx : DocumentFormat::Pcg;
}

void DocumentFile::save(CMDIDoc& doc, const std::string& path)
{
    const DocumentFormat previous = doc.m_format;
    doc.m_format = saveFormat(doc, path);
    try {
        writeSafely(path, [&doc](ByteStream& stream) {
            CArchive ar(stream, CArchive::store);
            doc.Serialize(ar);
        });
    } catch (...) {
        doc.m_format = previous;
        throw;
    }
    doc.SetModifiedFlag(false);
    doc.SetPathName(path);
    doc.SetTitle(fileName(path));
}

void DocumentFile::saveBytes(const std::string& path, std::string_view bytes)
{
    writeSafely(path, [bytes](ByteStream& stream) {
        stream.write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    });
}

void DocumentFile::writeSafely(const std::string& path, const std::function<void(ByteStream&)>& write)
{
    std::string tempPath;
    try {
        if (path.empty())
            throw FileError(FileErrorCode::InvalidFilename, "no file name");

        const std::filesystem::path target = linkTarget(path);

        Descriptor oldFile;
        struct stat oldStat {};
        const bool replacing = ::stat(target.c_str(), &oldStat) == 0;
        if (replacing) {
            if (S_ISDIR(oldStat.st_mode))
                throw FileError(FileErrorCode::AccessDenied, "is a folder");
            if (!S_ISREG(oldStat.st_mode))
                throw FileError(FileErrorCode::InvalidFilename, "not a plain file");
            if (isReadOnly(target.string(), oldStat))
                throw FileError(FileErrorCode::AccessDenied, "the file is read-only");
            // The old file stays locked until it has been replaced, so that a
            // reader elsewhere gets a sharing violation instead of a half state.
            oldFile.adopt(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
            if (!oldFile.valid())
                throw FileError(FileErrorCode::AccessDenied, "open: " + errorText(errno));
            if (::flock(oldFile.get(), LOCK_EX | LOCK_NB) != 0)
                throw FileError(errno == EWOULDBLOCK ? FileErrorCode::SharingViolation : FileErrorCode::SaveFailed,
                                "lock: " + errorText(errno));
        } else if (errno != ENOENT) {
            throw createError(errno, "stat");
        }

        // A folder counts as read-only by its permission bits as a file does,
        // also for a user whom the system would let write it anyway.
        const std::filesystem::path folder = folderOf(target);
        if (struct stat folderStat {}; ::stat(folder.c_str(), &folderStat) == 0 && S_ISDIR(folderStat.st_mode)
            && isReadOnly(folder.string(), folderStat))
            throw FileError(FileErrorCode::AccessDenied, "the folder " + folderName(folder) + " is read-only");

        Descriptor temp(createTemporaryFile(folder, target.filename().string(), tempPath));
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

void saveDocument(CMDIDoc& doc, const std::string& path)
{
    DocumentFile().save(doc, path);
}

} // namespace quorvex

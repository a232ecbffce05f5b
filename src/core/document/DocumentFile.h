#pragma once

// core
#include "FileError.h"
#include "SearchHandle.h"
#include "SyxFile.h"

// std
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

class ByteStream;
class CDocument;
class CMDIDoc;
enum class DocumentFormat;

/// How long a save waits for another writer's exclusive lock before it gives
/// up with SharingViolation.
inline constexpr std::chrono::milliseconds kLockWait{10000};

/// The exclusive lock on a document's file that a command which will save it
/// takes before it reads it (DocumentFile::openForUpdate) and holds until its
/// save has ended, so that a second writer cannot read the old contents
/// meanwhile and save over the first one's work. Released when destroyed.
class WriteLock {
public:
    WriteLock() = default;
    ~WriteLock();
    WriteLock(WriteLock&& other) noexcept;
    WriteLock& operator=(WriteLock&& other) noexcept;
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    [[nodiscard]] bool held() const { return m_fd >= 0; }
    /// Lets the file go.
    void release();

private:
    friend class DocumentFile;
    int m_fd = -1;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
};

/// Opens and saves documents on disk: the open and save procedures without
/// their dialogs and message boxes.
///
/// Every failure is thrown as a FileError whose path() is the file's full path,
/// so the caller shows `error.message()` once. A failure never leaves a
/// document half-saved on disk: saving writes a temporary file next to the
/// target and renames it over the target only when everything was written.
///
/// The protected virtual functions are the only places where the file system
/// is touched after the file was opened; tests override them to make a write
/// fail at a given byte or a rename fail. Use one object per call or share one;
/// it keeps no state.
class DocumentFile {
public:
    /// The largest file the format can describe (the header, four program
    /// and four combination banks, 128 solo programs, and as many drum kits
    /// and global blocks as a directory count can name, 32767 each) plus
    /// 16 MiB for what may follow the last section. open() reads no further:
    /// longer input is refused as BadFormat.
    static constexpr std::size_t kMaxReadBytes = 80 + 4 * (2 + 128 * 433) + (2 + 128 * 521)
        + 4 * (2 + 128 * 388) + (2 + 32767 * 1426) + 32767 * 1177 + (std::size_t{16} << 20);

    /// `lockWait` is how long open and save wait for another writer's lock.
    explicit DocumentFile(std::chrono::milliseconds lockWait = kLockWait) : m_lockWait(lockWait) {}
    virtual ~DocumentFile() = default;

    /// Reads the file at `path` into `doc`, which must be new and empty.
    /// The file is held with a shared advisory lock while it is read; a file
    /// that another process is writing gives SharingViolation. A file of zero
    /// bytes gives a document without records. The modified flag is set while
    /// reading and cleared after success; on success the document also takes
    /// the path and the file's name as its title. On failure the document may
    /// hold part of the file and must be thrown away.
    /// Throws FileError: NotFound, AccessDenied (also for a folder),
    /// SharingViolation, BadFormat, OpenFailed (I/O error, out of memory).
    /// Reads at most kMaxReadBytes; longer input gives BadFormat. A FIFO
    /// without a writer reads as empty instead of waiting for one.
    /// Returns the number of bytes read, which for a pipe is the only size there is.
    std::size_t open(CMDIDoc& doc, const std::string& path);

    /// Opens as open() does for a command that will save the document:
    /// first takes the file's exclusive lock, waiting up to the lock wait for
    /// another writer to finish (and, if that writer replaced the file
    /// meanwhile, locks the new one), then reads; `lock` keeps it until the
    /// save to the same file (save() with `lock`) has ended. A writer that
    /// does not let go in time gives SharingViolation before anything is read.
    std::size_t openForUpdate(CMDIDoc& doc, const std::string& path, WriteLock& lock);

    /// The bytes of the file at `path`, opened and read as open() reads a
    /// document: a FIFO without a writer is empty, a file longer than
    /// kMaxReadBytes is refused by its size before anything is read (other
    /// input once the limit is passed), with the same failures.
    [[nodiscard]] std::vector<std::uint8_t> readBytes(const std::string& path);

    /// Reads a plain file that a collection search opened, as open() reads
    /// `path`; `file` must be a plain file.
    std::size_t open(CMDIDoc& doc, SearchHandle& file, const std::string& path);

    /// Writes `doc` to `path` (Save and Save As alike), filling its short banks
    /// first as the writer does. The bytes go to a new file in the target's
    /// folder, which is flushed to disk, given the permission bits of the file
    /// it replaces and renamed over the target; a symbolic link is followed, so
    /// the file it points to is the one replaced, or created when it does not
    /// exist yet, and the link stays. While this runs the old file
    /// carries an exclusive advisory lock: taken here, waiting up to the lock
    /// wait for another writer, or the one in `lock` when it holds this file.
    /// The file's other hard links, if any, keep the old contents.
    /// Where the file system can make a file without a name (O_TMPFILE), the
    /// new file gets its name only just before the rename, so a save killed
    /// on the way leaves nothing behind.
    /// On success the modified flag is cleared and the document takes the path
    /// and the file's name as its title. On failure the old file is unchanged,
    /// the temporary file is gone, no new file exists at `path`, the document
    /// stays modified and keeps the filler records the writer added.
    /// Throws FileError: InvalidFilename (empty path, missing folder, not a
    /// plain file), AccessDenied (read-only file or folder, a folder as target),
    /// SharingViolation, DiskFull, SaveFailed.
    /// The format is saveFormat(doc, path), and the document keeps it after
    /// success (after a failure, the one it had).
    void save(CMDIDoc& doc, const std::string& path, WriteLock* lock = nullptr);

    /// The format saving `doc` to `path` writes: the document's own format
    /// when saved to its own path (Save of a document read from a .syx file,
    /// whatever the names); else .syx for a name ending in ".syx" (any case)
    /// and PCG for any other.
    [[nodiscard]] static DocumentFormat saveFormat(const CMDIDoc& doc, const std::string& path);

    /// What saving `doc` to `path` leaves out: what syxLeftOut says when the
    /// save writes .syx (saveFormat), nothing when it writes a PCG file, which
    /// holds everything. Asked before the save, which gives the document its
    /// new path and format.
    [[nodiscard]] static SyxLeftOut leftOutBySave(const CMDIDoc& doc, const std::string& path);

    /// Writes `bytes` to `path` exactly as save() writes a document: through a
    /// temporary file renamed over the target, following a symbolic link,
    /// keeping the replaced file's permission bits, refusing a read-only file
    /// or folder, with the same failures. For files other than documents,
    /// such as exported lists.
    void saveBytes(const std::string& path, std::string_view bytes);

    /// Checks, without writing anything, that a save to `path` can begin:
    /// the folder exists and takes a new file, and what is there already is
    /// a plain file that may be replaced. For a command that takes minutes
    /// before it saves (a receive), so that it fails first. Throws FileError
    /// as save() would (InvalidFilename, AccessDenied, DiskFull).
    static void checkSaveTarget(const std::string& path);

    /// Whether a name is one that save() gives its temporary file
    /// (".NAME.xxxxxx.tmp"), which no search should take for a document.
    [[nodiscard]] static bool isTemporaryName(std::string_view name);

    /// Whether Save must ask for a name as Save As does: the document has no
    /// path yet, its file no longer exists, or the file is read-only (it has no
    /// write permission bit, or this user may not write it).
    [[nodiscard]] static bool saveNeedsNewName(const CDocument& doc);

    /// The name Save As proposes: the document's path, or for a document without
    /// one its title cut before the first space, '#', '%', ';', '/' or '\' with
    /// ".pcg" appended ("Untitled PCG1" gives "Untitled.pcg").
    [[nodiscard]] static std::string proposedSaveAsName(const CDocument& doc);

    /// The absolute, normalised form of a path, as messages show it.
    [[nodiscard]] static std::string fullPath(const std::string& path);

    /// The last component of a path: a document's title after open and save.
    [[nodiscard]] static std::string fileName(const std::string& path);

private:
    /// The procedure of save(): `write` puts the contents into the stream of
    /// the temporary file.
    void writeSafely(const std::string& path, const std::function<void(ByteStream&)>& write, WriteLock* lock);
    /// Reads the document from `fd` (open, not yet locked unless `locked`).
    std::size_t readFrom(CMDIDoc& doc, int fd, bool locked, const std::string& path);

    std::chrono::milliseconds m_lockWait;

protected:
    /// The stream a document is read from; `fd` is open for reading. Its reads
    /// throw FileError(OpenFailed) on an I/O error.
    virtual std::unique_ptr<ByteStream> readStream(int fd);
    /// The stream a document is written to; `fd` is the temporary file. Its
    /// writes and flush throw FileError (DiskFull, SaveFailed).
    virtual std::unique_ptr<ByteStream> writeStream(int fd);
    /// Flushes a file's data to disk: 0, or -1 with errno set (fsync).
    virtual int flushToDisk(int fd);
    /// Renames `from` over `to` in one step: 0, or -1 with errno set (rename).
    virtual int replaceFile(const std::string& from, const std::string& to);
};

/// Opens with a plain DocumentFile; see DocumentFile::open.
std::size_t openDocument(CMDIDoc& doc, const std::string& path);

/// Saves with a plain DocumentFile; see DocumentFile::save.
void saveDocument(CMDIDoc& doc, const std::string& path, WriteLock* lock = nullptr);

} // namespace quorvex

#pragma once

// core
#include "FileError.h"

// std
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quorvex {

class ByteStream;
class CDocument;
class CMDIDoc;
enum class DocumentFormat;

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

    /// Writes `doc` to `path` (Save and Save As alike), filling its short banks
    /// first as the writer does. The bytes go to a new file in the target's
    /// folder, which is flushed to disk, given the permission bits of the file
    /// it replaces and renamed over the target; a symbolic link is followed, so
    /// the file it points to is the one replaced, or created when it does not
    /// exist yet, and the link stays. While this runs the old file
    /// carries an exclusive advisory lock.
    /// On success the modified flag is cleared and the document takes the path
    /// and the file's name as its title. On failure the old file is unchanged,
    /// the temporary file is gone, no new file exists at `path`, the document
    /// stays modified and keeps the filler records the writer added.
    /// Throws FileError: InvalidFilename (empty path, missing folder, not a
    /// plain file), AccessDenied (read-only file or folder, a folder as target),
    /// SharingViolation, DiskFull, SaveFailed.
    /// The format is saveFormat(doc, path), and the document keeps it after
    /// success (after a failure, the one it had).
    void save(CMDIDoc& doc, const std::string& path);

    /// The format saving `doc` to `path` writes: the document's own format
    /// when saved to its own path (Save of a document read from a .syx file,
    /// whatever the names); else .syx for a name ending in ".syx" (any case)
    /// and PCG for any other.
    [[nodiscard]] static DocumentFormat saveFormat(const CMDIDoc& doc, const std::string& path);

    /// Writes `bytes` to `path` exactly as save() writes a document: through a
    /// temporary file renamed over the target, following a symbolic link,
    /// keeping the replaced file's permission bits, refusing a read-only file
    /// or folder, with the same failures. For files other than documents,
    /// such as exported lists.
    void saveBytes(const std::string& path, std::string_view bytes);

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
    void writeSafely(const std::string& path, const std::function<void(ByteStream&)>& write);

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
void saveDocument(CMDIDoc& doc, const std::string& path);

} // namespace quorvex

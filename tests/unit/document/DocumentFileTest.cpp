// core
#include "core/document/ByteStream.h"
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"

// support
#include "PcgBuilder.h"

// std
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

// POSIX: locks and permission bits
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

/// Passes bytes on until `limit` were written, then fails as a full disk does.
class FailingStream final : public ByteStream {
public:
    // Takes over the inner stream. The limit counts bytes over the stream's whole life, not for
    // one write.
    FailingStream(std::unique_ptr<ByteStream> inner, std::size_t limit) : m_inner(std::move(inner)), m_left(limit) {}
    std::size_t read(std::uint8_t*, std::size_t) override { return 0; }
    // The part that still fits reaches the inner stream before the throw, so a failing save has a
    // partly written file to deal with. A write that exactly uses up the limit succeeds; the next
    // non-empty one fails.
    void write(const std::uint8_t* buffer, std::size_t n) override
    {
        const std::size_t now = std::min(n, m_left);
        m_inner->write(buffer, now);
        m_left -= now;
        if (now < n)
            throw FileError(FileErrorCode::DiskFull, "no space left");
    }
    void flush() override { m_inner->flush(); }

private:
    std::unique_ptr<ByteStream> m_inner;
    std::size_t m_left;
};

/// A DocumentFile whose file system fails where a test says.
class FaultyFile : public DocumentFile {
public:
    // Optional because 0 is a case of its own: it fails on the first byte, while no value means no
    // fault.
    std::optional<std::size_t> failWriteAt;
    // For this and fsyncErrno, zero passes the call on to the real file system; another value
    // becomes errno with a result of -1, without the call being made.
    int renameErrno = 0;
    int fsyncErrno = 0;
    std::function<void()> whileWriting; ///< runs when the write stream is made
    std::function<void()> whileReading;
    bool failReading = false;

protected:
    // The hook runs before the stream exists, so a test sees the folder and the locks as they are
    // before the first byte is written.
    std::unique_ptr<ByteStream> writeStream(int fd) override
    {
        if (whileWriting)
            whileWriting();
        auto stream = DocumentFile::writeStream(fd);
        if (failWriteAt)
            return std::make_unique<FailingStream>(std::move(stream), *failWriteAt);
        return stream;
    }
    std::unique_ptr<ByteStream> readStream(int fd) override
    {
        if (whileReading)
            whileReading();
        if (failReading) {
            // A medium that breaks after the header, as a failing disk would.
            struct BrokenStream final : ByteStream {
                std::unique_ptr<ByteStream> inner;
                // Goes by the size of one request, not by the bytes read so far: the 80-byte
                // header passes, and a larger request throws. It works only while the header is
                // asked for by itself.
                std::size_t read(std::uint8_t* buffer, std::size_t n) override
                {
                    if (n > 80)
                        throw FileError(FileErrorCode::OpenFailed, "read: Input/output error");
                    return inner->read(buffer, n);
                }
                void write(const std::uint8_t*, std::size_t) override {}
            };
            auto broken = std::make_unique<BrokenStream>();
            broken->inner = DocumentFile::readStream(fd);
            return broken;
        }
        return DocumentFile::readStream(fd);
    }
    int flushToDisk(int fd) override
    {
        if (fsyncErrno) {
            errno = fsyncErrno;
            return -1;
        }
        return DocumentFile::flushToDisk(fd);
    }
    int replaceFile(const std::string& from, const std::string& to) override
    {
        if (renameErrno) {
            errno = renameErrno;
            return -1;
        }
        return DocumentFile::replaceFile(from, to);
    }
};

/// The code a call fails with, or nothing when it succeeds.
std::optional<FileErrorCode> failure(const std::function<void()>& call, std::string* message = nullptr)
{
    // Only FileError becomes a result. Another exception passes through and fails the test, so an
    // unexpected error cannot look like an expected code.
    try {
        call();
    } catch (const FileError& e) {
        if (message)
            *message = e.message();
        return e.code();
    }
    return std::nullopt;
}

/// The code a call fails with when it runs as a user without privileges:
/// root passes every permission check, so as root the call runs in a child
/// process that has become the user "nobody" (65534). -1: it succeeded.
int failureWithoutPrivileges(const std::function<void()>& call)
{
    if (::geteuid() != 0) {
        const auto code = failure(call);
        return code ? static_cast<int>(*code) : -1;
    }
    // The child works on a copy of the memory, so what the call does to a document does not reach
    // the test; only the exit status comes back. Checks of the file system still hold, as both
    // processes share it.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        // _exit leaves without running destructors or test reporting a second time in the child.
        // Statuses 100, 101 and 102 stand for privileges not dropped, success and a child that did
        // not exit normally, so error codes must stay below 100.
        const auto code = failure(call);
        ::_exit(code ? static_cast<int>(*code) : 101);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 102;
    return code == 101 ? -1 : code;
}

/// Holds an advisory lock on a file, as another program would.
class HeldLock {
public:
    // Read access is enough to take either kind of flock. The lock belongs to this opening of the
    // file, so it conflicts with a lock taken through another opening even in the same process,
    // and no second program is needed.
    HeldLock(const fs::path& path, int operation) : m_fd(::open(path.c_str(), O_RDONLY))
    {
        EXPECT_EQ(::flock(m_fd, operation | LOCK_NB), 0);
    }
    ~HeldLock() { ::close(m_fd); }

private:
    int m_fd;
};

// Tests call this again to get the expected bytes of an untouched file, so it must give the same
// bytes each time. It names its programs Old to differ from the records later saves write.
Bytes smallFile()
{
    CMDIDoc doc;
    fillBank(doc, 0, 128, "Old");
    fillBank(doc, kBankGlobals, 1);
    return fileBytes(doc);
}

} // namespace

TEST(DocumentFileOpen, ReadsTheFileAndClearsTheModifiedFlag)
{
    TempDir dir;
    const auto path = dir.file("bank.pcg");
    writeFile(path, smallFile());

    FaultyFile file;
    CMDIDoc doc;
    bool modifiedWhileReading = false;
    // Samples the flag while the read stream is being made, which shows that the document counts
    // as modified during reading and is cleared only after that.
    file.whileReading = [&] { modifiedWhileReading = doc.IsModified(); };
    file.open(doc, path.string());
    EXPECT_TRUE(modifiedWhileReading);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.m_programBanks[0].size(), 128u);
    EXPECT_EQ(doc.GetPathName(), path.string());
    EXPECT_EQ(doc.GetTitle(), "bank.pcg");
}

TEST(DocumentFileOpen, ZeroBytesGiveAnEmptyDocument)
{
    TempDir dir;
    const auto path = dir.file("zero.pcg");
    writeFile(path, Bytes{});
    CMDIDoc doc;
    openDocument(doc, path.string());
    for (BankIndex bank = 0; bank < kBankCount; ++bank)
        EXPECT_EQ(bankStore(doc, bank)->size(), 0u);
    EXPECT_FALSE(doc.IsModified());
}

TEST(DocumentFileOpen, FailuresGiveTheTextForTheCause)
{
    TempDir dir;
    writeFile(dir.file("bad.pcg"), RawPcg().entry(4, 4, 1, 1177).bytes()); // globals missing
    fs::create_directory(dir.file("folder"));
    const std::string full = dir.path().string() + "/";
    struct Case {
        std::string name;
        FileErrorCode code;
        std::string message;
    };
    // A missing folder on the way counts as not found here, while saving to such a path gives
    // InvalidFilename. A folder opened as a file counts as denied access.
    const Case cases[] = {
        {"missing.pcg", FileErrorCode::NotFound, full + "missing.pcg was not found."},
        {"no/such/folder.pcg", FileErrorCode::NotFound, full + "no/such/folder.pcg was not found."},
        {"folder", FileErrorCode::AccessDenied, "Access to " + full + "folder was denied."},
        {"bad.pcg", FileErrorCode::BadFormat, "Unexpected file format."},
    };
    for (const Case& c : cases) {
        CMDIDoc doc;
        std::string message;
        EXPECT_EQ(failure([&] { openDocument(doc, dir.file(c.name).string()); }, &message), c.code) << c.name;
        EXPECT_EQ(message, c.message);
    }
}

TEST(DocumentFileOpen, ReadingIsBounded)
{
    TempDir dir;
    // A FIFO without a writer reads as empty rather than waiting for one.
    const auto fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CMDIDoc fromFifo;
    // A zero-byte regular file opens as an empty document, but an empty FIFO is refused as a bad
    // format.
    EXPECT_EQ(failure([&] { openDocument(fromFifo, fifo.string()); }), FileErrorCode::BadFormat);

    // A file longer than any PCG file is refused before it is read.
    const auto huge = dir.file("huge.pcg");
    writeFile(huge, smallFile());
    // Growing the file adds zero bytes after valid content, so its length is the only reason to
    // refuse it.
    fs::resize_file(huge, DocumentFile::kMaxReadBytes + 1);
    CMDIDoc fromHuge;
    EXPECT_EQ(failure([&] { openDocument(fromHuge, huge.string()); }), FileErrorCode::BadFormat);
    EXPECT_TRUE(fromHuge.m_trailingBytes.empty());

    // Endless input stops at the bound.
    CMDIDoc fromZero;
    // This device never reaches an end, so the limit has to work while bytes are being read.
    EXPECT_EQ(failure([&] { openDocument(fromZero, "/dev/zero"); }), FileErrorCode::BadFormat);
    EXPECT_LE(fromZero.m_trailingBytes.size(), DocumentFile::kMaxReadBytes);

    // Exactly at the bound is still a file.
    fs::resize_file(huge, DocumentFile::kMaxReadBytes);
    CMDIDoc atBound;
    EXPECT_EQ(openDocument(atBound, huge.string()), DocumentFile::kMaxReadBytes);
}

TEST(DocumentFileOpen, ReadErrorIsFailedToOpen)
{
    TempDir dir;
    const auto path = dir.file("bank.pcg");
    writeFile(path, smallFile());
    FaultyFile file;
    file.failReading = true;
    CMDIDoc doc;
    std::string message;
    EXPECT_EQ(failure([&] { file.open(doc, path.string()); }, &message), FileErrorCode::OpenFailed);
    EXPECT_EQ(message, "Failed to open document.");
    EXPECT_TRUE(doc.GetPathName().empty());
}

TEST(DocumentFileOpen, FileWithoutReadPermissionIsAccessDenied)
{
    TempDir dir;
    // The user nobody must be able to pass through the folder; otherwise the refusal could come
    // from the folder and not from the file.
    fs::permissions(dir.path(), fs::perms::all);
    const auto path = dir.file("locked.pcg");
    writeFile(path, smallFile());
    fs::permissions(path, fs::perms::owner_write);
    CMDIDoc doc;
    EXPECT_EQ(failureWithoutPrivileges([&] { openDocument(doc, path.string()); }),
              static_cast<int>(FileErrorCode::AccessDenied));
}

TEST(DocumentFileOpen, FileBeingWrittenIsASharingViolation)
{
    TempDir dir;
    const auto path = dir.file("busy.pcg");
    writeFile(path, smallFile());
    HeldLock writer(path, LOCK_EX);
    CMDIDoc doc;
    std::string message;
    EXPECT_EQ(failure([&] { openDocument(doc, path.string()); }, &message), FileErrorCode::SharingViolation);
    EXPECT_EQ(message, "A sharing violation occurred while accessing " + path.string() + ".");
}

TEST(DocumentFileSave, NewDocumentSavesAsTheEmptyFileAndReopens)
{
    TempDir dir;
    const auto path = dir.file("new.pcg");
    CMDIDoc doc;
    doc.OnNewDocument();
    doc.SetTitle("Untitled PCG1");
    doc.SetModifiedFlag();
    saveDocument(doc, path.string());
    EXPECT_EQ(fs::file_size(path), 80u);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path.string());
    EXPECT_EQ(doc.GetTitle(), "new.pcg");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"new.pcg"});

    CMDIDoc back;
    openDocument(back, path.string());
    EXPECT_FALSE(back.IsModified());
    EXPECT_TRUE(back.m_globals.empty());
}

TEST(DocumentFileSave, ReplacesTheFileKeepingItsPermissionBits)
{
    TempDir dir;
    const auto path = dir.file("bank.pcg");
    writeFile(path, smallFile());
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    CMDIDoc doc;
    openDocument(doc, path.string());
    fillBank(doc, kBankSolo, 3);
    doc.SetModifiedFlag();
    saveDocument(doc, path.string());
    EXPECT_FALSE(doc.IsModified());
    // Saving fills the bank in the document too: the 3 records become 64. The comparison after it
    // must therefore use the document as it is after the save.
    EXPECT_EQ(doc.m_soloBank.size(), 64u);
    EXPECT_EQ(readFileBytes(path), fileBytes(doc));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"bank.pcg"});
}

TEST(DocumentFileSave, KeepsTheOwnerWhereTheSystemAllows)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    TempDir dir;
    const auto path = dir.file("theirs.pcg");
    writeFile(path, smallFile());
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    CMDIDoc doc;
    // The save puts a new file in place of the old one, and a file made by root belongs to root,
    // so the owner has to be carried over.
    saveDocument(doc, path.string());
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
}

TEST(DocumentFileSave, LongestFileNameStillSaves)
{
    TempDir dir;
    // 251 + 4 = 255 bytes is the usual limit for one name. A temporary name made by adding a dot,
    // six characters and .tmp to the whole name would be too long.
    const auto path = dir.file(std::string(251, 'n') + ".pcg");
    writeFile(path, smallFile());
    CMDIDoc doc;
    saveDocument(doc, path.string());
    EXPECT_EQ(fs::file_size(path), 80u);
    EXPECT_EQ(dir.entries().size(), 1u);
}

TEST(DocumentFileSave, SymbolicLinkIsFollowed)
{
    TempDir dir;
    writeFile(dir.file("real.pcg"), smallFile());
    fs::create_symlink("real.pcg", dir.file("link.pcg"));
    CMDIDoc doc;
    fillBank(doc, kBankDrums, 1);
    // Replacing the name link.pcg itself would turn the link into a plain file and leave real.pcg
    // old, so the save has to work on the link's target.
    saveDocument(doc, dir.file("link.pcg").string());
    EXPECT_TRUE(fs::is_symlink(dir.file("link.pcg")));
    EXPECT_EQ(readFileBytes(dir.file("real.pcg")), fileBytes(doc));
}

TEST(DocumentFileSave, DanglingLinksGetTheFileTheyName)
{
    // Relative targets count from the folder of the link that holds them.
    TempDir dir;
    fs::create_directory(dir.file("sub"));
    // first.pcg leads to sub/next.pcg, whose target new.pcg counts from sub, so the file appears
    // as sub/new.pcg and not beside first.pcg.
    fs::create_symlink("sub/next.pcg", dir.file("first.pcg"));
    fs::create_symlink("new.pcg", dir.file("sub/next.pcg"));
    CMDIDoc doc;
    fillBank(doc, 0, 3);
    saveDocument(doc, dir.file("first.pcg").string());
    EXPECT_TRUE(fs::is_symlink(dir.file("first.pcg")));
    EXPECT_TRUE(fs::is_symlink(dir.file("sub/next.pcg")));
    EXPECT_EQ(readFileBytes(dir.file("sub/new.pcg")), fileBytes(doc));

    // A loop of links names no file.
    fs::create_symlink("b.pcg", dir.file("a.pcg"));
    fs::create_symlink("a.pcg", dir.file("b.pcg"));
    EXPECT_EQ(failure([&] { saveDocument(doc, dir.file("a.pcg").string()); }), FileErrorCode::InvalidFilename);
    EXPECT_TRUE(fs::is_symlink(dir.file("a.pcg")));
}

TEST(DocumentFileSave, ReadOnlyFolderIsAccessDeniedEvenForRoot)
{
    TempDir dir;
    fs::create_directory(dir.file("sealed"));
    const auto path = dir.file("sealed/in.pcg");
    writeFile(path, smallFile());
    // Root could write here in spite of these bits, so the refusal has to come from looking at the
    // bits themselves.
    fs::permissions(dir.file("sealed"), fs::perms::owner_read | fs::perms::owner_exec);
    CMDIDoc doc;
    fillBank(doc, 1, 1);
    const auto code = failure([&] { saveDocument(doc, path.string()); });
    // The detail names the folder in full, however the path came.
    std::string detail;
    try {
        saveDocument(doc, dir.file("sealed/../sealed/./in.pcg").string());
    } catch (const FileError& e) {
        detail = e.detail();
    }
    // The write permission comes back before the checks, since an ordinary user cannot remove
    // files from a sealed folder. For that reason the results are kept in variables first.
    fs::permissions(dir.file("sealed"), fs::perms::owner_all);
    EXPECT_EQ(code, FileErrorCode::AccessDenied);
    EXPECT_EQ(detail, "the folder " + dir.file("sealed").string() + " is read-only");
    EXPECT_EQ(readFileBytes(path), smallFile());
}

// Every failing save leaves the old file byte-identical, no temporary file,
// the document modified and the fillers in it, and its views showing them.
TEST(DocumentFileSave, FailuresLeaveTheOldFileUntouched)
{
    struct Case {
        const char* what;
        std::function<void(FaultyFile&)> arrange;
        FileErrorCode code;
    };
    // A failWriteAt value is the number of bytes that get through. The last-byte case allows 80 +
    // 221704 + 1177 - 1 = 222960 of 222961 bytes; if the file became shorter, the save would
    // succeed and the row would fail. A failed flush is told apart by errno: ENOSPC means a full
    // disk, EIO a failed save.
    const Case cases[] = {
        {"disk full at once", [](FaultyFile& f) { f.failWriteAt = 0; }, FileErrorCode::DiskFull},
        {"disk full after the header", [](FaultyFile& f) { f.failWriteAt = 80; }, FileErrorCode::DiskFull},
        {"disk full inside a bank", [](FaultyFile& f) { f.failWriteAt = 5000; }, FileErrorCode::DiskFull},
        {"disk full at the last byte", [](FaultyFile& f) { f.failWriteAt = 80 + 4 * 55426 + 1177 - 1; },
         FileErrorCode::DiskFull},
        {"flush to disk fails", [](FaultyFile& f) { f.fsyncErrno = EIO; }, FileErrorCode::SaveFailed},
        {"flush finds the disk full", [](FaultyFile& f) { f.fsyncErrno = ENOSPC; }, FileErrorCode::DiskFull},
        {"rename fails", [](FaultyFile& f) { f.renameErrno = EIO; }, FileErrorCode::SaveFailed},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto path = dir.file("bank.pcg");
        const auto old = smallFile();
        writeFile(path, old);

        CMDIDoc doc;
        openDocument(doc, path.string());
        fillBank(doc, 2, 5, "New"); // bank C short: the writer fills C and D
        doc.SetModifiedFlag();
        // A view that notes how many records bank D held when it was last told.
        struct BankDView final : IDocumentView {
            const CMDIDoc* doc = nullptr;
            std::size_t shown = 0;
            // Changes only when the document tells its views, so 128 at the end shows they were
            // told after the fillers went in, although the save failed.
            void OnUpdate(IDocumentView*, long, void*) override { shown = doc->m_programBanks[3].size(); }
        } view;
        view.doc = &doc;
        doc.AddView(&view);
        FaultyFile file;
        c.arrange(file);
        std::string message;
        EXPECT_EQ(failure([&] { file.save(doc, path.string()); }, &message), c.code) << c.what;
        EXPECT_EQ(readFileBytes(path), old) << c.what;
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"bank.pcg"}) << c.what;
        EXPECT_TRUE(doc.IsModified()) << c.what;
        // Bank C went from 5 records to 128 and bank D from none to 128; the failure does not take
        // the fillers out again.
        EXPECT_EQ(doc.m_programBanks[2].size(), 128u) << c.what;
        EXPECT_EQ(doc.m_programBanks[3].size(), 128u) << c.what;
        EXPECT_EQ(view.shown, 128u) << c.what;
        // The view is declared after the document and is destroyed first, so the document must let
        // go of it here.
        doc.RemoveView(&view);
        if (c.code == FileErrorCode::DiskFull)
            EXPECT_EQ(message, "Disk full while accessing " + path.string() + ".");
        else
            EXPECT_EQ(message, "Failed to save document.");
    }
}

TEST(DocumentFileSave, FailedSaveAsLeavesNoNewFile)
{
    TempDir dir;
    CMDIDoc doc;
    fillBank(doc, 0, 2);
    FaultyFile file;
    file.failWriteAt = 100;
    EXPECT_EQ(failure([&] { file.save(doc, dir.file("new.pcg").string()); }), FileErrorCode::DiskFull);
    EXPECT_TRUE(dir.entries().empty());
}

TEST(DocumentFileSave, TargetsThatCannotBeWritten)
{
    TempDir dir;
    fs::create_directory(dir.file("folder"));
    writeFile(dir.file("readonly.pcg"), smallFile());
    // A rename needs write permission on the folder only, so the file's own bits have to be
    // examined for this save to be refused.
    fs::permissions(dir.file("readonly.pcg"), fs::perms::owner_read | fs::perms::group_read);
    struct Case {
        std::string path;
        FileErrorCode code;
    };
    const Case cases[] = {
        {"", FileErrorCode::InvalidFilename},
        {dir.file("no/such/folder.pcg").string(), FileErrorCode::InvalidFilename},
        {dir.file("folder").string(), FileErrorCode::AccessDenied},
        {dir.file("readonly.pcg").string(), FileErrorCode::AccessDenied},
    };
    for (const Case& c : cases) {
        CMDIDoc doc;
        fillBank(doc, kBankGlobals, 1);
        EXPECT_EQ(failure([&] { saveDocument(doc, c.path); }), c.code) << c.path;
    }
    EXPECT_EQ(readFileBytes(dir.file("readonly.pcg")), smallFile());
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"folder", "readonly.pcg"}));
}

TEST(DocumentFileSave, FolderWithoutWritePermissionIsAccessDenied)
{
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
    CMDIDoc doc;
    EXPECT_EQ(failureWithoutPrivileges([&] { saveDocument(doc, dir.file("new.pcg").string()); }),
              static_cast<int>(FileErrorCode::AccessDenied));
    EXPECT_TRUE(dir.entries().empty());
}

TEST(DocumentFileSave, FileLockedByAReaderIsASharingViolation)
{
    TempDir dir;
    const auto path = dir.file("bank.pcg");
    writeFile(path, smallFile());
    HeldLock reader(path, LOCK_SH);
    CMDIDoc doc;
    // With no time to wait, the save gives up at the first refusal. A reader's shared lock is
    // enough to keep a writer out.
    DocumentFile impatient(std::chrono::milliseconds(0));
    EXPECT_EQ(failure([&] { impatient.save(doc, path.string()); }), FileErrorCode::SharingViolation);
    EXPECT_EQ(readFileBytes(path), smallFile());
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"bank.pcg"});
}

TEST(DocumentFileSave, FileBeingSavedCannotBeOpenedMeanwhile)
{
    TempDir dir;
    const auto path = dir.file("bank.pcg");
    writeFile(path, smallFile());
    FaultyFile file;
    std::optional<FileErrorCode> openMeanwhile;
    // Runs inside save, so the saver cannot let go of the file while the other open is tried.
    // Success and a hook that never ran both leave openMeanwhile empty, and both fail the check.
    file.whileWriting = [&] {
        CMDIDoc other;
        openMeanwhile = failure([&] { openDocument(other, path.string()); });
    };
    CMDIDoc doc;
    file.save(doc, path.string());
    EXPECT_EQ(openMeanwhile, FileErrorCode::SharingViolation);
}

TEST(DocumentFileSave, SaveAsksForANameWithoutAWritableFile)
{
    TempDir dir;
    writeFile(dir.file("plain.pcg"), smallFile());
    writeFile(dir.file("readonly.pcg"), smallFile());
    fs::permissions(dir.file("readonly.pcg"), fs::perms::owner_read);
    struct Case {
        std::string path;
        bool asks;
    };
    // The name is asked for when the path is empty, gone, read-only or a folder; only the existing
    // writable file is saved without asking.
    const Case cases[] = {
        {"", true},
        {dir.file("gone.pcg").string(), true},
        {dir.file("readonly.pcg").string(), true},
        {dir.path().string(), true},
        {dir.file("plain.pcg").string(), false},
    };
    for (const Case& c : cases) {
        CMDIDoc doc;
        doc.SetPathName(c.path);
        EXPECT_EQ(DocumentFile::saveNeedsNewName(doc), c.asks) << c.path;
    }
}

TEST(DocumentFileSave, ProposedSaveAsName)
{
    const std::pair<std::string, std::string> titles[] = {
        {"Untitled PCG1", "Untitled.pcg"}, {"Plain", "Plain.pcg"}, {"a#b", "a.pcg"}, {"a%b", "a.pcg"},
        {"a;b", "a.pcg"},                  {"a/b", "a.pcg"},       {"a\\b", "a.pcg"}, {"ab;c d", "ab.pcg"},
    };
    for (const auto& [title, proposed] : titles) {
        CMDIDoc doc;
        doc.SetTitle(title);
        EXPECT_EQ(DocumentFile::proposedSaveAsName(doc), proposed) << title;
    }
    CMDIDoc withPath;
    withPath.SetTitle("bank.pcg");
    withPath.SetPathName("/music/bank.pcg");
    EXPECT_EQ(DocumentFile::proposedSaveAsName(withPath), "/music/bank.pcg");
}

TEST(DocumentFileUpdate, TheLockHeldFromReadingToSavingKeepsOtherWritersAndReadersOut)
{
    TempDir dir;
    const auto path = dir.file("bank.pcg");
    writeFile(path, smallFile());
    DocumentFile file;
    CMDIDoc doc;
    WriteLock lock;
    file.openForUpdate(doc, path.string(), lock);
    ASSERT_TRUE(lock.held());

    DocumentFile impatient(std::chrono::milliseconds(0));
    CMDIDoc other;
    WriteLock otherLock;
    EXPECT_EQ(failure([&] { impatient.openForUpdate(other, path.string(), otherLock); }),
              FileErrorCode::SharingViolation);
    EXPECT_FALSE(otherLock.held());
    EXPECT_EQ(failure([&] { impatient.open(other, path.string()); }), FileErrorCode::SharingViolation);
    EXPECT_EQ(failure([&] { impatient.save(other, path.string()); }), FileErrorCode::SharingViolation);

    // Its own save goes through under the lock it holds.
    CMDIDoc changed;
    fillBank(changed, 0, 128, "New");
    // Without the lock passed in, this save would be refused by the lock its own caller holds.
    file.save(changed, path.string(), &lock);
    lock.release();
    EXPECT_EQ(readFileBytes(path), fileBytes(changed));
}

TEST(DocumentFileUpdate, AWaitingWriterReadsWhatTheFirstOneSaved)
{
    TempDir dir;
    const auto path = dir.file("bank.pcg");
    writeFile(path, smallFile());
    CMDIDoc first;
    WriteLock firstLock;
    DocumentFile().openForUpdate(first, path.string(), firstLock);

    // The second writer starts while the first holds the file; whenever it
    // gets its turn, it must read the first one's save, not the old file.
    CMDIDoc second;
    // Written by the thread and read only after join, so no mutex is needed; the same goes for
    // second.
    std::optional<FileErrorCode> secondFailure;
    std::thread waiting([&] {
        WriteLock lock;
        secondFailure = failure([&] { DocumentFile().openForUpdate(second, path.string(), lock); });
    });
    CMDIDoc changed;
    fillBank(changed, 0, 128, "First");
    // The result is kept and asserted only after join: leaving the test with the thread still
    // joinable would end the whole process.
    const auto saved = failure([&] { DocumentFile().save(changed, path.string(), &firstLock); });
    // Must come before join, or the test would wait for a thread that is waiting for this lock.
    firstLock.release();
    waiting.join();
    ASSERT_EQ(saved, std::nullopt);
    EXPECT_EQ(secondFailure, std::nullopt);
    // The save replaces the file under its name, so a waiter that had opened the old file before
    // would get its lock on stale contents. It has to read what the path names now.
    EXPECT_EQ(fileBytes(second), readFileBytes(path));
    EXPECT_NE(fileBytes(second), smallFile());
}

TEST(DocumentFileSave, WritesIntoAFileWithoutANameUntilJustBeforeTheRename)
{
    TempDir dir;
    const auto path = dir.file("bank.pcg");
    writeFile(path, smallFile());
    // Another name of the same file: a save replaces the name saved to.
    fs::create_hard_link(path, dir.file("other-name.pcg"));
    FaultyFile file;
    std::vector<std::string> whileWriting;
    // Lists the folder once the file to write to is open, so a temporary file with a name would
    // show up here.
    file.whileWriting = [&] { whileWriting = dir.entries(); };
    CMDIDoc doc;
    fillBank(doc, 0, 2, "New");
    file.save(doc, path.string());
    // A kill while writing would have left nothing behind.
    EXPECT_EQ(whileWriting, (std::vector<std::string>{"bank.pcg", "other-name.pcg"}));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"bank.pcg", "other-name.pcg"}));
    EXPECT_EQ(readFileBytes(path), fileBytes(doc));
    // The other name still leads to the old contents because the save swaps which file the name
    // refers to and does not write into the old one.
    EXPECT_EQ(readFileBytes(dir.file("other-name.pcg")), smallFile());
}

TEST(DocumentFileSave, TemporaryNamesAreRecognised)
{
    // A temporary name starts with a dot and ends in six lower-case letters or digits and .tmp:
    // a1b2c3 and 000000 pass, A1B2C3 and the five characters a1b2c do not.
    const struct {
        std::string_view name;
        bool temporary;
    } cases[] = {
        {".bank.pcg.a1b2c3.tmp", true}, {".x.000000.tmp", true},  {"bank.pcg.a1b2c3.tmp", false},
        {".bank.pcg.A1B2C3.tmp", false}, {".bank.pcg.a1b2c.tmp", false}, {".bank.pcg", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentFile::isTemporaryName(c.name), c.temporary) << c.name;
}

// The search across a folder tree of PCG files.

// core
#include "core/reports/CollectionSearch.h"
#include "core/reports/DocumentListing.h"
#include "core/view/FindText.h"

// tests
#include "ReportsFixtures.h"

// POSIX
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// std
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::reports;
using namespace quorvex::test;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> pcgWith(BankIndex bank, const std::vector<std::string>& names)
{
    CMDIDoc doc;
    fillBank(doc, bank, names);
    return fileBytes(doc);
}

/// What a search found, one line per file: "path: B NNN, ..." or "path: error".
std::vector<std::string> summary(const std::vector<SearchedFile>& files, const fs::path& root)
{
    std::vector<std::string> out;
    for (const SearchedFile& f : files) {
        std::string line = fs::path(f.path).lexically_relative(root).string() + ":";
        if (!f.readable)
            line += " unreadable";
        for (const SearchMatch& m : f.matches)
            line += " " + std::to_string(m.bank) + "/" + std::to_string(m.number) + " " + m.name;
        out.push_back(line);
    }
    return out;
}

/// A collection: PCG files at the top, in a nested folder, without the .pcg
/// ending and inside a folder named like a PCG file; a text file, a text file
/// named .pcg, a truncated PCG file, a broken link and a link to a folder;
/// a Trinity .syx file and another maker's.
class Collection : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path root = m_dir.path();
        fs::create_directories(root / "nested" / "deeper");
        fs::create_directories(root / "folder.pcg");
        writeFile(root / "b.pcg", pcgWith(0, {"Piano", "Organ", "Grand piano"}));
        writeFile(root / "a.pcg", pcgWith(5, {"Bass", "PIANO PAD"}));
        writeFile(root / "nested" / "deeper" / "no-ending", pcgWith(kBankSolo, {"Lead", "E.Piano"}));
        writeFile(root / "folder.pcg" / "c.PCG", pcgWith(kBankDrums, {"Piano Kit"}));
        std::ofstream(root / "notes.txt") << "Piano notes\n";
        CMDIDoc syx;
        fillBank(syx, 1, {"Syx Piano"});
        syx.m_format = DocumentFormat::Syx;
        writeFile(root / "sounds.syx", fileBytes(syx));
        writeFile(root / "roland.syx", std::vector<std::uint8_t>{0xF0, 0x41, 0x10, 0x42, 'P', 'i', 'a', 'n', 'o', 0xF7});
        std::ofstream(root / "nested" / "text.pcg") << "KORG\n but not one\n";
        std::vector<std::uint8_t> truncated = pcgWith(0, {"Piano"});
        truncated.resize(80 + 1000);
        writeFile(root / "nested" / "truncated.pcg", truncated);
        fs::create_symlink(root / "missing.pcg", root / "nested" / "broken.pcg");
        fs::create_directory_symlink(root / "nested", root / "loop");
        // Opening a pipe would wait for a writer: it must be passed over.
        ASSERT_EQ(::mkfifo((root / "nested" / "pipe.pcg").c_str(), 0600), 0);
        fs::create_symlink(root / "nested" / "pipe.pcg", root / "pipe-link.pcg");
    }
    TempDir m_dir;
};


TEST_F(Collection, FindsItemsInEveryPcgFileInPathOrderAndReportsUnreadableOnes)
{
    const std::vector<std::string> paths{m_dir.path().string()};
    const auto found = searchCollection(paths, "piano");
    EXPECT_EQ(summary(found, m_dir.path()), (std::vector<std::string>{
                                                "a.pcg: 5/1 PIANO PAD       ",
                                                "b.pcg: 0/0 Piano            0/2 Grand piano     ",
                                                "folder.pcg/c.PCG: 9/0 Piano Kit       ",
                                                "nested/broken.pcg: unreadable",
                                                "nested/deeper/no-ending: 8/1 E.Piano         ",
                                                "nested/truncated.pcg: unreadable",
                                                "sounds.syx: 1/0 Syx Piano       ",
                                            }));
    EXPECT_EQ(found[3].error, (m_dir.path() / "nested" / "broken.pcg").string() + " was not found.");
    EXPECT_EQ(found[5].error, (m_dir.path() / "nested" / "truncated.pcg").string() + ": Unexpected file format.");
}

TEST_F(Collection, OneThreadOrManyGiveTheSameResult)
{
    const std::vector<std::string> paths{(m_dir.path() / "nested").string(), (m_dir.path() / "b.pcg").string(),
                                         (m_dir.path() / "gone").string()};
    const auto one = summary(searchCollection(paths, "a", {-1, 1}), m_dir.path());
    const auto many = summary(searchCollection(paths, "a", {-1, 8}), m_dir.path());
    EXPECT_EQ(one, many);
    EXPECT_EQ(one, (std::vector<std::string>{
                       "b.pcg: 0/0 Piano            0/1 Organ            0/2 Grand piano     ",
                       "gone: unreadable",
                       "nested/broken.pcg: unreadable",
                       "nested/deeper/no-ending: 8/0 Lead             8/1 E.Piano         ",
                       "nested/truncated.pcg: unreadable",
                   }));
}

TEST_F(Collection, TheWholeListLineIsSearchedAndOneBankCanBeChosen)
{
    const std::vector<std::string> paths{(m_dir.path() / "b.pcg").string()};
    // "001." is the start of the second item's line; no name holds it. (The
    // file was saved, so Program B holds 128 blank fillers, whose lines too
    // have numbers: one bank only.)
    EXPECT_EQ(summary(searchCollection(paths, "001.", {0, 0}), m_dir.path()),
              std::vector<std::string>{"b.pcg: 0/1 Organ           "});
    EXPECT_EQ(summary(searchCollection(paths, "piano", {1, 0}), m_dir.path()), std::vector<std::string>{"b.pcg:"});
}

TEST_F(Collection, AFifoSwappedInWhileSearchingIsPassedOverAndTheSearchEnds)
{
    // Files "f00" ... "f09", read in this order with one worker: by the
    // time the first is handed over, the last is listed but not yet opened.
    const fs::path folder = m_dir.path() / "swap";
    fs::create_directory(folder);
    for (int i = 0; i < 10; ++i)
        writeFile(folder / ("f0" + std::to_string(i)), pcgWith(0, {"Piano"}));
    // A save's temporary file, left by a kill, is no document of the collection.
    writeFile(folder / ".f00.ab12cd.tmp", pcgWith(0, {"Piano"}));
    std::vector<std::string> seen;
    const std::vector<std::string> paths{folder.string()};
    searchCollection(paths, "piano", {-1, 1}, [&](SearchedFile& file) {
        seen.push_back(fs::path(file.path).filename().string());
        if (seen.size() == 1) {
            fs::remove(folder / "f09");
            ASSERT_EQ(::mkfifo((folder / "f09").c_str(), 0600), 0);
        }
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"f00", "f01", "f02", "f03", "f04", "f05", "f06", "f07", "f08"}));
}

TEST_F(Collection, APathGivenTwiceIsSearchedOnceWithANote)
{
    const std::string b = (m_dir.path() / "b.pcg").string();
    const std::string link = (m_dir.path() / "b-link.pcg").string();
    fs::create_symlink(b, link);
    const std::vector<std::string> paths{b, link, b};
    const auto found = searchCollection(paths, "organ");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].path, link);
    EXPECT_EQ(found[0].matches.size(), 1u);
    EXPECT_EQ(found[1].note, b + " is " + link + " again; it is searched once");
    EXPECT_TRUE(found[1].matches.empty());
    EXPECT_EQ(found[2].note, b + " is " + link + " again; it is searched once");
}

TEST(CollectionSearch, AFifoSocketOrDeviceGivenAsAPathIsReported)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    std::vector<std::string> paths{dir.file("pipe").string(), "/dev/null"};
    const auto found = searchCollection(paths, "x");
    // Paths given are searched in sorted order, and where the temporary folder sorts depends on
    // the machine.
    std::sort(paths.begin(), paths.end());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].error, paths[0] + " is no file or folder to search.");
    EXPECT_EQ(found[1].error, paths[1] + " is no file or folder to search.");
}

/// Gives up the capabilities by which root reads and searches folders and
/// files whatever their permission bits; false when the system refuses.
bool dropPermissionOverrides()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned overrides = 1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH;
    data[0].effective &= ~overrides;
    data[0].permitted &= ~overrides;
    data[0].inheritable &= ~overrides;
    return ::syscall(SYS_capset, &header, data) == 0;
}

TEST(CollectionSearch, AFolderThatMayBeReadButNotSearchedIsReportedAndTheSearchGoesOn)
{
    TempDir dir;
    const fs::path root = dir.path();
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                              | fs::perms::others_read | fs::perms::others_exec);
    writeFile(root / "a.pcg", pcgWith(0, {"Piano"}));
    fs::create_directory(root / "locked");
    writeFile(root / "locked" / "b.pcg", pcgWith(0, {"Piano"}));
    writeFile(root / "z.pcg", pcgWith(0, {"Piano"}));
    for (const char* name : {"a.pcg", "locked/b.pcg", "z.pcg"})
        fs::permissions(root / name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto searchAsSomeone = [&] {
        const std::vector<std::string> paths{root.string()};
        const auto found = searchCollection(paths, "piano");
        return summary(found, root)
            == std::vector<std::string>{"a.pcg: 0/0 Piano           ", "locked/b.pcg: unreadable",
                                        "z.pcg: 0/0 Piano           "}
            && found[1].error == "Access to " + (root / "locked" / "b.pcg").string() + " was denied.";
    };
    // Root may search any folder: the search runs in a child that has given
    // up that right (and the right to read anything), so the folder's own
    // bits hold for it as for its owner. Another user could not be sure to
    // reach the folder at all: a checkout may lie below one only its owner
    // may enter.
    bool asExpected = false;
    if (::geteuid() != 0) {
        asExpected = searchAsSomeone();
    } else {
        const pid_t child = ::fork();
        if (child == 0) {
            if (!dropPermissionOverrides())
                ::_exit(2);
            ::_exit(searchAsSomeone() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        asExpected = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    fs::permissions(root / "locked", fs::perms::owner_all);
    EXPECT_TRUE(asExpected);
}

/// A chain of folders "d/d/d/..." `depth` deep under `root` with a PCG file
/// at the bottom, made and removed one level at a time, since its paths are
/// longer than the system takes whole.
class DeepTree {
public:
    DeepTree(const fs::path& root, int depth, const std::vector<std::uint8_t>& bottom) : m_root(root), m_depth(depth)
    {
        int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < depth; ++i) {
            EXPECT_EQ(::mkdirat(fd, "d", 0700), 0);
            const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = next;
        }
        const int file = ::openat(fd, "deep.pcg", O_WRONLY | O_CREAT, 0600);
        EXPECT_EQ(::write(file, bottom.data(), bottom.size()), static_cast<ssize_t>(bottom.size()));
        ::close(file);
        ::close(fd);
    }
    ~DeepTree()
    {
        int fd = ::open(m_root.c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < m_depth; ++i) {
            const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = next;
        }
        ::unlinkat(fd, "deep.pcg", 0);
        for (int i = 0; i < m_depth; ++i) {
            const int up = ::openat(fd, "..", O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = up;
            ::unlinkat(fd, "d", AT_REMOVEDIR);
        }
        ::close(fd);
    }

private:
    fs::path m_root;
    int m_depth;
};

TEST(CollectionSearch, ATreeThreeThousandFoldersDeepIsSearchedToTheBottom)
{
    TempDir dir;
    constexpr int kDepth = 3000;
    const DeepTree tree(dir.path(), kDepth, pcgWith(0, {"Deep down"}));
    std::string expected = dir.path().string();
    for (int i = 0; i < kDepth; ++i)
        expected += "/d";
    expected += "/deep.pcg";
    const std::vector<std::string> paths{dir.path().string()};
    const auto found = searchCollection(paths, "deep");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].readable) << found[0].error;
    EXPECT_EQ(found[0].path, expected);
    ASSERT_EQ(found[0].matches.size(), 1u);

    // A path longer than the system takes, given as a PATH, is reported as too long.
    const std::vector<std::string> tooLong{expected};
    const auto refused = searchCollection(tooLong, "deep");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].error, expected + ": the path is too long.");
}

namespace {

/// What a report prints for the files, in order, from its start to its end.
std::string printed(SearchReport report, const std::vector<SearchedFile>& files)
{
    std::string out = report.start();
    for (const SearchedFile& file : files)
        out += report.matches(file);
    return out + report.end();
}

} // namespace

TEST(SearchReport, PrintsTheMatchesFileByFileAsLinesOrOneJsonArray)
{
    // Files without matches before and between those with them, as the search reports them.
    const SearchedFile first{"a.pcg", true, "", {{0, 1, "Piano"}, {kBankSolo, 12, "Caf\xE9"}}, "", ""};
    const SearchedFile none{"b.pcg", true, "", {}, "", ""};
    const SearchedFile last{"c\xE9.pcg", true, "", {{kBankGlobals, 0, ""}}, "", ""};

    EXPECT_EQ(printed(SearchReport(false), {first, none, last}),
              "a.pcg\tProgram A\t001\tPiano\na.pcg\tSolo\t012\tCaf\u00E9\nc\xE9.pcg\tGlobals\t000\t\n");
    EXPECT_EQ(printed(SearchReport(true), {none, first, none, last}),
              "[\n  {\"file\": \"a.pcg\", \"bank\": \"Program A\", \"number\": 1, \"name\": \"Piano\"},\n"
              "  {\"file\": \"a.pcg\", \"bank\": \"Solo\", \"number\": 12, \"name\": \"Caf\u00E9\"},\n"
              "  {\"file\": \"c\\udce9.pcg\", \"bank\": \"Globals\", \"number\": 0, \"name\": \"\"}\n]\n");
    EXPECT_EQ(printed(SearchReport(true), {none}), "[]\n");
    EXPECT_EQ(printed(SearchReport(false), {none}), "");
}

TEST(DistinctFiles, KeepsTheFirstPathOfEachFileAndSaysWhichOnesRepeatIt)
{
    TempDir dir;
    const std::string a = dir.file("a.pcg").string();
    const std::string b = dir.file("b.pcg").string();
    writeFile(a, pcgWith(0, {"A"}));
    writeFile(b, pcgWith(0, {"B"}));
    fs::create_symlink(a, dir.file("link.pcg"));
    fs::create_hard_link(b, dir.file("hard.pcg"));
    const std::string missing = dir.file("missing.pcg").string();
    const std::string other = dir.file("other.pcg").string();

    // Paths that name no file are the same only when spelled alike: each is the command's to report.
    const std::vector<std::string> paths{a,       b, dir.file("link.pcg").string(), missing, dir.file("hard.pcg").string(),
                                         missing, other, dir.file(".").string() + "/a.pcg"};
    std::vector<RepeatedPath> repeated;
    EXPECT_EQ(distinctFiles(paths, repeated), (std::vector<std::string>{a, b, missing, other}));
    ASSERT_EQ(repeated.size(), 4u);
    EXPECT_EQ(repeated[0].path, paths[2]);
    EXPECT_EQ(repeated[0].earlier, a);
    EXPECT_EQ(repeated[1].earlier, b);
    EXPECT_EQ(repeated[2].path, missing);
    EXPECT_EQ(repeated[3].earlier, a);
}

namespace {

/// Every bank with a few records of random bytes behind names that hold a
/// zero byte, bytes above 127, a tab and what a list line's number looks
/// like; the category names random too (zero bytes among them), two of them
/// chosen. Saved, so the banks also hold their fillers.
CMDIDoc unusualNames()
{
    std::mt19937 random(32);
    CMDIDoc doc;
    const std::vector<std::string> names{"Piano", std::string("Pi\0no Hidden", 13), "\xE9t\xE9 Pad", "001.  Piano",
                                         "Tab\there", "pIaNo \t x"};
    for (BankIndex bank = 0; bank < kBankCount; ++bank)
        fillBankRandom(doc, bank, bank == kBankGlobals ? std::vector<std::string>{""} : names, random);
    setCategoryName(doc.m_globals[0].data(), CategoryTable::ProgramFactory, 3, "Keys");
    setCategoryName(doc.m_globals[0].data(), CategoryTable::CombinationUser, 7, std::string("Sp\0lit", 6));
    for (auto& bank : doc.m_programBanks)
        bank[0].bytes[kCategoriesOffset] = 0x03;
    for (auto& bank : doc.m_combinationBanks)
        bank[0].bytes[kCategoriesOffset] = 0x70;
    return doc;
}

} // namespace

TEST(CollectionSearch, FindsExactlyTheItemsWhoseListLineFindMatches)
{
    TempDir dir;
    CMDIDoc doc = unusualNames();
    const fs::path path = dir.path() / "unusual.pcg";
    writeFile(path, fileBytes(doc));
    CMDIDoc read;
    readBytes(read, fileBytes(doc));
    const DocumentListing listing(read);
    const std::vector<std::string> paths{path.string()};
    // Texts within a name, across the number and the name, across the
    // columns, in a category name, before and after a zero byte, of bytes
    // above 127, in a global block's line, and one in every line.
    for (const std::string text : {"piano", "1.  p", "0.  pi", "no \t", " \t ", "\t k", "keys", "sp", "hidden",
                                   "\xE9t", "\t", "globals 1", "s 1", "001.  piano", "tab", "."}) {
        const FindText find(text);
        std::vector<SearchMatch> expected;
        for (BankIndex bank = 0; bank < kBankCount; ++bank)
            for (int i = 0; i < listing.itemCount(bank); ++i)
                if (find.matches(listing.line(bank, i)))
                    expected.push_back({bank, i, listing.name(bank, i)});
        SearchOptions lines{-1, 1};
        lines.print = SearchOptions::Print::Lines;
        SearchOptions json{-1, 1};
        json.print = SearchOptions::Print::Json;
        const auto found = searchCollection(paths, text, lines);
        ASSERT_EQ(found.size(), 1u) << text;
        ASSERT_EQ(found[0].matches.size(), expected.size()) << text;
        for (std::size_t m = 0; m < expected.size(); ++m) {
            EXPECT_EQ(found[0].matches[m].bank, expected[m].bank) << text;
            EXPECT_EQ(found[0].matches[m].number, expected[m].number) << text;
            EXPECT_EQ(found[0].matches[m].name, expected[m].name) << text;
        }
        // What the search threads print is what the report prints of the matches.
        SearchedFile plain = found[0];
        plain.printed.clear();
        EXPECT_EQ(printed(SearchReport(false), found), printed(SearchReport(false), {plain})) << text;
        const auto foundJson = searchCollection(paths, text, json);
        EXPECT_EQ(printed(SearchReport(true), {foundJson[0], foundJson[0]}),
                  printed(SearchReport(true), {plain, plain}))
            << text;
    }
}

} // namespace

// quorvex-cli's library subcommands end to end: folders, scan, search, where, tag, favourite.

// core
#include "core/document/CMDIDoc.h"

// tests
#include "CliTestSupport.h"

// std
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
namespace fs = std::filesystem;

namespace {

using test::runCli;

/// A folder of two files (the second a copy of the first under another
/// name) and a catalog beside it; every run names the catalog.
class CliLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Creates the parent folder as well; the nested one makes the scan prove that it goes into
        // subfolders.
        fs::create_directories(m_dir.file("sounds/sub"));
        CMDIDoc doc;
        // The fixed seed gives the same records on every run.
        std::mt19937 random(5);
        test::fillBankRandom(doc, 0, {"Warm Pad", "It's 100%_", "Bass"}, random);
        test::fillBank(doc, 0, 125, "Prog");
        test::fillBank(doc, 1, 128, "More");
        m_first = m_dir.file("sounds/first.pcg").string();
        test::writeFile(m_first, test::fileBytes(doc));
        m_second = m_dir.file("sounds/sub/second.pcg").string();
        // The copy is byte for byte, so each sound is in both files and a search that matches one
        // sound gives two lines.
        fs::copy_file(m_first, m_second);
    }

    // Takes the arguments by value because it puts the subcommand in front and the catalog path at
    // the end. The catalog stays on disk between calls, so the commands of one test build on each
    // other and their order matters.
    test::ProcessResult library(std::vector<std::string> args)
    {
        args.insert(args.begin(), "library");
        args.push_back("--database");
        args.push_back(m_dir.file("library.sqlite3").string());
        return runCli(args);
    }

    test::TempDir m_dir;
    std::string m_first;
    // Names no file any more once the rename test has moved it.
    std::string m_second;
};

} // namespace

TEST_F(CliLibrary, AddScanSearchAndFindTheSoundsAgainAfterARename)
{
    // Adding only registers the folder; the files are read by the scan that follows.
    ASSERT_EQ(library({"add", m_dir.file("sounds").string()}).exitCode, 0);
    EXPECT_EQ(library({"list-folders"}).out, m_dir.file("sounds").string() + "\n");
    const auto scanned = library({"scan"});
    EXPECT_EQ(scanned.exitCode, 0) << scanned.err;
    // The counts are of files, not of sounds.
    EXPECT_EQ(scanned.out, "2 added, 0 read again, 0 moved, 0 removed, 0 unchanged, 0 failed\n");

    const auto found = library({"search", "PAD"});
    EXPECT_EQ(found.exitCode, 0);
    // Fields are separated by tabs: file, bank, item number, the name padded to 16 characters, and
    // a last field that is empty here.
    EXPECT_EQ(found.out, m_first + "\tProgram A\t000\tWarm Pad        \t\n" + m_second
                             + "\tProgram A\t000\tWarm Pad        \t\n");
    // A hostile name is found as text.
    EXPECT_EQ(test::splitLines(library({"search", "100%_"}).out).size(), 2u);
    EXPECT_TRUE(library({"search", "%"}).out.find("It's") != std::string::npos);
    // In an SQL LIKE pattern "_" matches any single character and would hit every name in Program
    // B. No name there contains an underscore, so empty output shows that it is taken literally.
    EXPECT_EQ(library({"search", "_", "--bank", "Program B"}).out, "");

    // Star two, tag one; they follow the sound into both files.
    EXPECT_EQ(library({"favourite", m_first, "--bank", "Program A", "--items", "0,2"}).exitCode, 0);
    // The stars were given through the first file and the tag through the second, so both
    // directions are covered by the counts below.
    EXPECT_EQ(library({"tag", m_second, "--bank", "Program A", "--items", "2", "--add", "low"}).exitCode, 0);
    // Two starred sounds in two files give four lines; the single tagged sound gives two.
    EXPECT_EQ(test::splitLines(library({"search", "--favourite"}).out).size(), 4u);
    EXPECT_EQ(test::splitLines(library({"search", "--tag", "low"}).out).size(), 2u);

    // A renamed file keeps its entries; the stars stay with the sounds.
    fs::rename(m_second, m_dir.file("sounds/renamed.pcg"));
    // The file under the new name is recognised as the old one, so it counts as moved rather than
    // as one removed and one added.
    EXPECT_EQ(library({"scan"}).out, "0 added, 0 read again, 1 moved, 0 removed, 1 unchanged, 0 failed\n");
    const auto where = library({"where", m_first, "--bank", "Program A", "--item", "0"});
    EXPECT_EQ(where.exitCode, 0);
    EXPECT_EQ(where.out, m_first + "\tProgram A\t000\tWarm Pad        \t\n" + m_dir.file("sounds/renamed.pcg").string()
                             + "\tProgram A\t000\tWarm Pad        \t\n");
    const auto json = library({"search", "warm", "--favourite", "--json"});
    EXPECT_NE(json.out.find("\"favourite\": true"), std::string::npos) << json.out;
    EXPECT_EQ(json.out.front(), '[');
    const auto jsonFile = m_dir.file("search.json");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next line reads it.
    std::ofstream(jsonFile, std::ios::binary) << library({"search", "", "--json"}).out;
    // With sh -c the first argument after the script becomes $0, which hands over the path without
    // building it into the script text. Needs python3 on the path.
    EXPECT_EQ(test::runProcess("/bin/sh", {"-c", "python3 -m json.tool \"$0\" >/dev/null", jsonFile.string()}).exitCode, 0);
    // The range includes item 1, which was never starred; taking off a star that is not there is
    // no error.
    EXPECT_EQ(library({"favourite", m_first, "--bank", "Program A", "--items", "0-2", "--off"}).exitCode, 0);
    EXPECT_EQ(library({"search", "--favourite"}).out, "");

    EXPECT_EQ(library({"remove", m_dir.file("sounds").string()}).exitCode, 0);
    // Removing a folder drops its entries at once, with no scan in between.
    EXPECT_EQ(library({"search", "warm"}).out, "");
}

TEST_F(CliLibrary, ErrorsAndUsage)
{
    ASSERT_EQ(library({"add", m_dir.file("sounds").string()}).exitCode, 0);
    // A damaged file is listed with its reason and the scan fails; the others are indexed.
    std::vector<std::uint8_t> broken = test::readFileBytes(m_first);
    // Cuts a copy of the first file to 300 bytes; the original stays intact and must still be
    // indexed.
    broken.resize(300);
    test::writeFile(m_dir.file("sounds/broken.pcg"), broken);
    const auto scanned = library({"scan"});
    EXPECT_EQ(scanned.exitCode, 1);
    EXPECT_NE(scanned.err.find("broken.pcg"), std::string::npos) << scanned.err;
    // One line from each of the two good files.
    EXPECT_EQ(test::splitLines(library({"search", "warm"}).out).size(), 2u);

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        // Looked for as a part of stderr.
        std::string error;
    };
    // Exit code 2 stands for a wrong command line and 1 for a request that cannot be met, such as
    // an unknown folder or an empty slot in Program D.
    const Case cases[] = {
        {{"nonsense"}, 2, "unknown library command"},
        {{"add", m_dir.file("nowhere").string()}, 1, "is no folder"},
        {{"remove", m_dir.file("nowhere").string()}, 1, "is not in the library"},
        {{"search", "--kind", "voice"}, 2, "unknown kind"},
        {{"search", "a", "b"}, 2, "too many arguments"},
        {{"where", m_first, "--bank", "Program A"}, 2, "--item"},
        {{"where", m_first, "--bank", "Program D", "--item", "5"}, 1, "has no sound at"},
        {{"tag", m_first, "--bank", "Program A", "--items", "0"}, 2, "give --add T or --remove T"},
        {{"favourite", m_first, "--items", "0"}, 2, "--bank"},
    };
    // Called directly, because library() would add --database and the command line would no longer
    // be bare.
    const auto bare = runCli({"library"});
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_NE(bare.err.find("missing what to do"), std::string::npos);
    for (const Case& c : cases) {
        const auto result = library(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.size() << " " << result.err;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
    }
}

TEST_F(CliLibrary, ADamagedDatabaseIsRebuiltWithANote)
{
    // A page of the letter z lacks the header every SQLite file starts with, so it cannot be
    // opened as a database.
    std::ofstream(m_dir.file("library.sqlite3"), std::ios::binary) << std::string(4096, 'z');
    const auto result = library({"list-folders"});
    // The command goes on with a new catalog and succeeds; the damage is only reported on stderr,
    // and the old file is kept under another name.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.err.find("is damaged"), std::string::npos) << result.err;
    EXPECT_TRUE(fs::exists(m_dir.file("library.sqlite3.damaged")));
}

// The search across a folder tree of PCG files.

// core
#include "core/reports/CollectionSearch.h"

// tests
#include "ReportsFixtures.h"

// POSIX
#include <sys/stat.h>

// std
#include <filesystem>
#include <fstream>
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

} // namespace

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

TEST(PcgSignature, IsTheKorgLettersAndTheTrinitysByte)
{
    const unsigned char good[] = {'K', 'O', 'R', 'G', 0x3B, 0x00};
    const unsigned char other[] = {'K', 'O', 'R', 'G', 0x50, 0x00};
    EXPECT_TRUE(hasPcgSignature(good));
    EXPECT_FALSE(hasPcgSignature(other));
    EXPECT_FALSE(hasPcgSignature(std::span(good, 4)));

    const unsigned char syx[] = {0xF0, 0x42, 0x35, 0x3B, 0x4C};
    const unsigned char otherModel[] = {0xF0, 0x42, 0x30, 0x50, 0x4C};
    EXPECT_TRUE(hasSyxSignature(syx));
    EXPECT_FALSE(hasSyxSignature(otherModel));
    EXPECT_FALSE(hasSyxSignature(std::span(syx, 3)));
}

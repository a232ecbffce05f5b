// Comparing two documents place by place.

// core
#include "core/reports/Difference.h"

// tests
#include "ReportsFixtures.h"

// std
#include <array>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::reports;
using namespace quorvex::test;

namespace {

std::vector<std::string> lines(const Comparison& c)
{
    std::vector<std::string> out;
    for (const Difference& d : c.differences)
        out.push_back(differenceLine(d));
    return out;
}

/// Program A with ten patterned programs, Combination A with three.
CMDIDoc base()
{
    CMDIDoc doc;
    fillBank(doc, 0, 10, "Prog");
    fillBank(doc, 4, 3, "Combi");
    return doc;
}

} // namespace

TEST(Difference, IdenticalDocumentsHaveNoDifferences)
{
    const CMDIDoc a = base();
    const CMDIDoc b = base();
    const Comparison c = compareDocuments(a, b);
    EXPECT_TRUE(c.identical());
    EXPECT_EQ(c.same, 13);
    EXPECT_EQ(comparisonSummary(c), "13 same, 0 renamed, 0 changed, 0 only in A, 0 only in B, 0 moved");
}

TEST(Difference, RenameChangeAddAndRemove)
{
    const CMDIDoc a = base();
    CMDIDoc b = base();
    setRecordName(recordAt(b, 0, 1), "Grand");
    recordAt(b, 0, 2)[200] ^= 0x01;            // one byte past the name
    recordAt(b, 4, 0)[kCategoriesOffset] ^= 1; // the categories byte is no name
    bankStore(b, 4)->remove(2);                // Combination A 002 gone
    fillBank(b, 1, 1, "New");                  // Program B 000 added
    const Comparison c = compareDocuments(a, b);
    EXPECT_EQ(lines(c), (std::vector<std::string>{
                            "Program A 001\trenamed\tProg 001         -> Grand           ",
                            "Program A 002\tchanged\tProg 002        ",
                            "Program B 000\tonly in B\tNew 000         ",
                            "Combination A 000\tchanged\tCombi 000       ",
                            "Combination A 002\tonly in A\tCombi 002       ",
                        }));
    EXPECT_EQ(c.same, 9);
    EXPECT_FALSE(c.identical());

    // One bank only.
    EXPECT_EQ(compareDocuments(a, b, 1).differences.size(), 1u);
}

TEST(Difference, MovesAreFoundUnchangedAtAnotherPlace)
{
    const CMDIDoc a = base();
    CMDIDoc b = base();
    // Program A 003 goes to the end of Program B, which moves the rest of the
    // bank up; then 005 and 006 change places, which puts 005 back in place.
    ProgramRecord moved = b.m_programBanks[0][3];
    b.m_programBanks[0].remove(3);
    b.m_programBanks[1].append(moved);
    std::swap(b.m_programBanks[0][4], b.m_programBanks[0][5]);
    const Comparison c = compareDocuments(a, b);
    EXPECT_EQ(lines(c), (std::vector<std::string>{
                            "Program A 003\tmoved\tfrom Program A 004  Prog 004        ",
                            "Program A 004\tmoved\tfrom Program A 006  Prog 006        ",
                            "Program A 006\tmoved\tfrom Program A 007  Prog 007        ",
                            "Program A 007\tmoved\tfrom Program A 008  Prog 008        ",
                            "Program A 008\tmoved\tfrom Program A 009  Prog 009        ",
                            "Program B 000\tmoved\tfrom Program A 003  Prog 003        ",
                        }));
    EXPECT_EQ(c.same, 3 + 1 + 3);
}

TEST(Difference, WhatFollowsTheLastSectionCountsOnlyWithAllBanks)
{
    // entry 5 of a V3 file: kind 5, one bank, 2 + 521 bytes of MOSS programs.
    const std::array<std::uint8_t, 8> moss{0x00, 0x05, 0x00, 0x01, 0x00, 0x00, 0x02, 0x0B};
    const std::vector<std::uint8_t> programs(523, 0x11);
    std::vector<std::uint8_t> otherPrograms = programs;
    otherPrograms.back() = 0x12;
    const struct {
        const char* what;
        std::vector<std::uint8_t> a, b;
        std::array<std::uint8_t, 8> entryA, entryB;
        const char* line; ///< empty when the documents are the same
    } cases[] = {
        {"no bytes on either side", {}, {}, kAbsentEntryBytes, kAbsentEntryBytes, ""},
        {"the same MOSS programs", programs, programs, moss, moss, ""},
        {"one byte behind B", {}, {0x00}, kAbsentEntryBytes, kAbsentEntryBytes,
         "After the last section\tchanged\tnone -> 1 byte"},
        {"one MOSS byte changed", programs, otherPrograms, moss, moss,
         "After the last section\tchanged\t523 bytes (1 MOSS program) -> 523 bytes (1 MOSS program)"},
        {"the same bytes, another entry", programs, programs, moss, kAbsentEntryBytes,
         "After the last section\tchanged\t523 bytes (1 MOSS program) -> 523 bytes"},
    };
    for (const auto& c : cases) {
        CMDIDoc a = base();
        CMDIDoc b = base();
        a.m_trailingBytes = c.a;
        b.m_trailingBytes = c.b;
        a.m_header.entry5Bytes = c.entryA;
        b.m_header.entry5Bytes = c.entryB;
        const Comparison all = compareDocuments(a, b);
        const std::string line = c.line;
        EXPECT_EQ(all.identical(), line.empty()) << c.what;
        EXPECT_EQ(differenceLines(all), line.empty() ? std::vector<std::string>{} : std::vector<std::string>{line})
            << c.what;
        EXPECT_EQ(comparisonSummary(all).ends_with(", what follows the last section differs"), !line.empty()) << c.what;
        // One bank compared says nothing about the rest of the file.
        EXPECT_TRUE(compareDocuments(a, b, 0).identical()) << c.what;
    }
}

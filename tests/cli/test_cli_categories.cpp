// quorvex-cli's category and combination subcommands, end to end on generated files.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"

// tests
#include "DialogFixtures.h"
#include "CliTestSupport.h"

// std
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
namespace fs = std::filesystem;

namespace {

using Result = test::ProcessResult;
using test::runCli;
using test::slurp;
using test::splitLines;

/// The named category tables, Program A with 8 programs whose categories
/// bytes are 0x00-0x07 plus 0x50 for program 5, Solo with 16 solos, and
/// Combination B with 10 combinations, all OFF but combination 7, which plays
/// program A 005 in timbres 1 and 3 and solo 12 in timbre 5.
class CliCategories : public test::CliFileTest {
protected:
    // Builds the document in memory and saves it as in.pcg, which the tests reach through file().
    // The global record has to be there for the category commands to work at all: without one they
    // exit with 1, as the last test here shows.
    void SetUp() override
    {
        CMDIDoc doc;
        doc.m_globals.append(test::namedGlobal());
        test::fillBank(doc, 0, 8, "Prog");
        // The low four bits of this byte hold the factory category and the high four the user
        // category, so programs 0 to 7 get factory 0 to 7, all with user 0.
        for (std::size_t i = 0; i < 8; ++i)
            doc.m_programBanks[0][i].bytes[kCategoriesOffset] = static_cast<std::uint8_t>(i);
        // 0x52 is user category 5 with factory category 2. Program 5 thus shares factory 2 with
        // program 2 and alone has a user category other than 0, which the expected matches of
        // find-category rely on.
        doc.m_programBanks[0][5].bytes[kCategoriesOffset] = 0x52;
        test::fillBank(doc, kBankSolo, 16, "Solo");
        // Bank number 5 is Combination B, read back elsewhere as m_combinationBanks[1]. Timbres
        // count from 0 in these calls but from 1 on the command line, so 0, 2 and 4 below are
        // timbres 1, 3 and 5.
        test::fillSilentCombinations(doc, 5, 10);
        test::setTimbre(doc, 5, 7, 0, kTimbreInt, 0, 5, 0);
        test::setTimbre(doc, 5, 7, 2, kTimbreInt, 0, 5, 1);
        test::setTimbre(doc, 5, 7, 4, kTimbreInt, kTimbreBankSolo, 12, 9);
        writeInput(doc);
    }
};

} // namespace

// Follows links from both ends: from a program to the combinations that use it, and from a
// combination to what its timbres play. Names are compared with their padding to 16 characters, so
// a trimmed name fails.
TEST_F(CliCategories, LinksPrintsTheReportLinesOrTheMessage)
{
    // Combination 7 plays this program in two timbres, yet it is expected once.
    Result r = runCli({"links", file(), "--bank", "Program A", "--items", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "A 005\tB 007  Combi 007       \n");

    // From this side each timbre in use gives its own line, so program 5 comes twice, for timbres
    // 1 and 3.
    r = runCli({"links", file(), "--bank", "Combination B", "--items", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"B 007\tA 005  Prog 005        ",
                                                          "B 007\tA 005  Prog 005        ",
                                                          "B 007\tS 012  Solo 012        "}));

    // The combinations use solo 12 alone. Finding no link is a normal answer, with exit code 0 and
    // the message on standard output.
    r = runCli({"links", file(), "--bank", "Solo", "--items", "3,4"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "No links to view.\n");

    // This bank is turned down with 1, not with the 2 of a usage error.
    r = runCli({"links", file(), "--bank", "Drums", "--items", "0"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err, "");
}

// Four tables of one heading and 16 names make 4 * 17 = 68 lines, so the headings stand at 0, 17,
// 34 and 51 and the last name at 51 + 16 = 67.
TEST_F(CliCategories, CategoriesPrintsTheFourTables)
{
    const Result r = runCli({"categories", file()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = splitLines(r.out);
    // Must end the test on a mismatch, because the indexes below reach up to 67.
    ASSERT_EQ(lines.size(), 68u);
    EXPECT_EQ(lines[0], "# Program Factory");
    EXPECT_EQ(lines[1], "0\tPF 00           ");
    EXPECT_EQ(lines[16], "15\tPF 15           ");
    EXPECT_EQ(lines[17], "# Program User");
    EXPECT_EQ(lines[34], "# Combination Factory");
    EXPECT_EQ(lines[35], "0\tCF 00           ");
    EXPECT_EQ(lines[51], "# Combination User");
    EXPECT_EQ(lines[67], "15\tCU 15           ");
}

TEST_F(CliCategories, RenameCategoryChangesTheChosenNamesOnly)
{
    const auto before = slurp(m_file);
    const Result r = runCli({"rename-category", file(), "--table", "combination-user", "--index", "3,5",
                                    "--name", "Pads", "-o", out()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(slurp(m_file), before);
    // Starts from the same record the fixture saved and applies the two renames in memory.
    // Comparing whole records then also catches a change to any other name or table.
    GlobalRecord expected = test::namedGlobal();
    setCategoryName(expected.data(), CategoryTable::CombinationUser, 3, "Pads");
    setCategoryName(expected.data(), CategoryTable::CombinationUser, 5, "Pads");
    const CMDIDoc doc = load(out());
    ASSERT_EQ(doc.m_globals.size(), 1u);
    EXPECT_TRUE(doc.m_globals[0] == expected);
}

// Setting one category must leave the other half of the byte alone: user 7 turns 0x52 into 0x72,
// and factory 3 turns it into 0x53. With both options nothing of the old byte remains, so both
// items end as 0x73.
TEST_F(CliCategories, SetCategoriesByMode)
{
    struct Case {
        std::vector<std::string> options;
        std::uint8_t item1, item5;
    };
    // Items 1 and 5 start as 0x01 and 0x52.
    const Case cases[] = {
        {{"--user", "7"}, 0x71, 0x72},
        {{"--factory", "3"}, 0x03, 0x53},
        {{"--factory", "3", "--user", "7"}, 0x73, 0x73},
    };
    // Each case reads the untouched input and overwrites the same output file, so no case builds
    // on the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.front());
        std::vector<std::string> args{"set-categories", file(), "--bank", "Program A", "--items", "1,5", "-o", out()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Result r = runCli(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const CMDIDoc doc = load(out());
        EXPECT_EQ(doc.m_programBanks[0][1].bytes[kCategoriesOffset], c.item1);
        EXPECT_EQ(doc.m_programBanks[0][5].bytes[kCategoriesOffset], c.item5);
        // Program 2 is not among the items and keeps its byte.
        EXPECT_EQ(doc.m_programBanks[0][2].bytes[kCategoriesOffset], 0x02);
    }
}

// Mode a compares the factory category, b the user category, "and" wants both to match and "or"
// either. Factory 2 alone finds programs 2 and 5, while adding user 0 drops program 5, whose user
// category is 5. No match gives empty output and still exit code 0.
TEST_F(CliCategories, FindCategoryPrintsTheMatches)
{
    struct Case {
        std::vector<std::string> options;
        std::string out;
    };
    const Case cases[] = {
        {{"--mode", "a", "--factory", "2"}, "002\n005\n"},
        {{"--mode", "b", "--user", "5"}, "005\n"},
        {{"--mode", "and", "--factory", "2", "--user", "0"}, "002\n"},
        {{"--mode", "or", "--factory", "3", "--user", "5"}, "003\n005\n"},
        {{"--mode", "a", "--factory", "15"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"find-category", file(), "--bank", "Program A"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Result r = runCli(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.options[1];
    }
}

// The first command turns on timbre 2, which the fixture left OFF, by giving every field. The
// second changes a single field of timbre 5 and starts again from the input, not from the first
// result.
TEST_F(CliCategories, EditTimbreChangesTheGivenFields)
{
    const Result r = runCli({"edit-timbre", file(), "--bank", "Combination B", "--item", "7", "--timbre", "2",
                                    "--mode", "int", "--program-bank", "S", "--program", "9", "--channel", "G", "-o",
                                    out()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const CMDIDoc before = load(file());
    const CMDIDoc after = load(out());
    // The expected record is the input's with the same four values set at index 1, which is timbre
    // 2 on the command line. The whole record is compared, so a change to another timbre or to the
    // name fails.
    CombinationRecord expected = before.m_combinationBanks[1][7];
    setTimbreModeChannel(expected.data(), 1, kTimbreInt, kTimbreChannelGlobal);
    setTimbreBank(expected.data(), 1, kTimbreBankSolo);
    setTimbreProgram(expected.data(), 1, 9);
    EXPECT_TRUE(after.m_combinationBanks[1][7] == expected);

    // Only the channel: the rest of the timbre keeps its values.
    const Result channel = runCli({"edit-timbre", file(), "--bank", "Combination B", "--item", "7",
                                          "--timbre", "5", "--channel", "16", "-o", out()});
    ASSERT_EQ(channel.exitCode, 0) << channel.err;
    const CMDIDoc edited = load(out());
    const auto& timbres = edited.m_combinationBanks[1][7];
    // Channel 16 on the command line is stored as 15.
    EXPECT_EQ(timbreChannel(timbres.data(), 4), 15);
    EXPECT_EQ(timbreBank(timbres.data(), 4), kTimbreBankSolo);
    EXPECT_EQ(timbreProgram(timbres.data(), 4), 12);
}

// Exit code 1 means the arguments are well formed but do not fit the document or the bank; 2 means
// an option is missing or its value is out of range. For the latter the message has to name the
// option at fault.
TEST_F(CliCategories, EditTimbreRefusesWhatTheEditorWouldNotTake)
{
    const auto before = slurp(m_file);
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {{"--item", "7", "--timbre", "4", "--program", "3"}, 1, "timbre 4 is OFF"},
        // the saved file's Program C is empty
        {{"--item", "7", "--timbre", "1", "--program-bank", "C", "--program", "3"}, 1, "program 3 does not exist"},
        {{"--item", "7", "--timbre", "1", "--program", "200"}, 2, "--program"},
        {{"--item", "7", "--timbre", "9"}, 2, "--timbre"},
        {{"--item", "7", "--timbre", "1", "--mode", "ON"}, 2, "--mode"},
        {{"--item", "7", "--timbre", "1", "--channel", "17"}, 2, "--channel"},
        {{"--item", "7", "--timbre", "1", "--program-bank", "E"}, 2, "--program-bank"},
        {{"--timbre", "1"}, 2, "--item"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"edit-timbre", file(), "--bank", "Combination B"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = runCli(args);
        EXPECT_EQ(r.exitCode, c.code) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Program A holds no combinations, so there is no timbre to edit, though each option by itself
    // is valid.
    const Result program = runCli({"edit-timbre", file(), "--bank", "Program A", "--item", "1", "--timbre", "1",
                                          "--mode", "OFF"});
    EXPECT_EQ(program.exitCode, 1);
    EXPECT_EQ(slurp(m_file), before);
}

TEST_F(CliCategories, UsageErrors)
{
    // Among these are values just past a limit: category and index 16 where 15 is the last, and a
    // name of 17 characters where 16 fit. Mode "and" fails for lack of --user, and set-categories
    // for lack of any category.
    const std::vector<std::vector<std::string>> cases = {
        {"set-categories", file(), "--bank", "Program A", "--items", "1"},
        {"set-categories", file(), "--bank", "Program A", "--items", "1", "--factory", "16"},
        {"find-category", file(), "--bank", "Program A", "--mode", "xor", "--factory", "1"},
        {"find-category", file(), "--bank", "Program A", "--mode", "and", "--factory", "1"},
        {"rename-category", file(), "--table", "program", "--index", "1", "--name", "X"},
        {"rename-category", file(), "--table", "program-user", "--index", "16", "--name", "X"},
        {"rename-category", file(), "--table", "program-user", "--index", "1", "--name", ""},
        {"rename-category", file(), "--table", "program-user", "--index", "1", "--name", "seventeen chars!!"},
        {"links", file(), "--bank", "Program A"},
        {"categories"},
    };
    const auto before = slurp(m_file);
    for (const auto& args : cases) {
        const Result r = runCli(args);
        // The sixth argument tells apart cases of the same command; the shorter ones have none,
        // hence the size check.
        EXPECT_EQ(r.exitCode, 2) << args[0] << " " << (args.size() > 5 ? args[5] : "");
        EXPECT_NE(r.err.find("Usage: quorvex-cli"), std::string::npos);
    }
    EXPECT_EQ(slurp(m_file), before);
}

// Uses no fixture, as the fixture's file has a global record. The arguments are all valid, so the
// exit code is 1 and not 2, and even the commands that work on a program's own byte need the
// block.
TEST(CliCategoriesWithoutGlobals, CategoryCommandsExplainTheMissingBlock)
{
    test::TempDir dir;
    CMDIDoc doc;
    test::fillBank(doc, 0, 4);
    const fs::path path = dir.file("bare.pcg");
    test::writeFile(path, test::fileBytes(doc));

    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"categories", path.string()},
             {"set-categories", path.string(), "--bank", "Program A", "--items", "1", "--user", "2"},
             {"find-category", path.string(), "--bank", "Program A", "--mode", "a", "--factory", "0"},
             {"rename-category", path.string(), "--table", "program-user", "--index", "1", "--name", "X"}}) {
        const Result r = runCli(args);
        EXPECT_EQ(r.exitCode, 1) << args[0];
        EXPECT_NE(r.err.find("no global block"), std::string::npos) << r.err;
    }
}

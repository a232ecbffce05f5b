// quorvex-cli's --keep-links, unused and broken-links, end to end on generated files.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"

// tests
#include "LinkFixture.h"
#include "CliTestSupport.h"

// std
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

/// Program A full, items 2 and 3 with empty names; Combination A plays A 0,
/// 4, 5 and 127 (and B 5, and A 5 from an OFF timbre), then a C program of an
/// empty bank; Combination B names a bank that does not exist. The last
/// combination of each bank is all OFF, so the copies a save fills the
/// banks with play nothing.
class CliLinks : public CliFileTest {
protected:
    void SetUp() override
    {
        CMDIDoc doc;
        std::vector<std::string> names;
        // Counting from 1000 gives all names the same length, so name order equals slot order and
        // sorting moves only the programs around the two empty ones.
        for (int i = 0; i < 128; ++i)
            names.push_back(i == 2 || i == 3 ? "" : "Prog " + std::to_string(1000 + i));
        fillBank(doc, 0, names);
        fillBank(doc, 1, 128, "Other");
        addCombination(doc, 4, "First",
                       {{kTimbreInt, 0, 5}, {kTimbreInt, 0, 0}, {kTimbreInt, 0, 4}, {kTimbreOff, 0, 5},
                        {kTimbreInt, 1, 5}});
        addCombination(doc, 4, "Second", {{kTimbreInt, 0, 127}});
        addCombination(doc, 4, "To C", {{kTimbreInt, 2, 3}});
        addCombination(doc, 4, "Quiet", {});
        // Bank 7 is the number broken-links has to print, since there is no bank to name.
        addCombination(doc, 5, "No bank", {{kTimbreInt, 7, 0}});
        addCombination(doc, 5, "Quiet", {});
        writeInput(doc);
    }

    /// The program numbers of the first timbres of Combination A's first two combinations.
    std::vector<int> timbres(const std::string& path)
    {
        const CMDIDoc doc = load(path);
        // The first combination bank is index 0 here but bank number 4 in the calls that fill it.
        const auto& bank = doc.m_combinationBanks[0];
        std::vector<int> out;
        // Includes the OFF timbre and the one on Program B, whose numbers must stay 5 whatever
        // happens to Program A.
        for (int t = 0; t < 5; ++t)
            out.push_back(timbreProgram(bank[0].data(), t));
        out.push_back(timbreProgram(bank[1].data(), 0));
        return out;
    }
};

TEST_F(CliLinks, KeepLinksOnTheCommandsThatMovePrograms)
{
    const std::vector<int> before{5, 0, 4, 5, 5, 127};
    // Checks the fixture after a save and load, so a failure further down is due to the command.
    ASSERT_EQ(timbres(file()), before);
    // The fields out and after hold what is expected with --keep-links. Moving 5 to the top turns
    // 5 into 0, 0 into 1 and 4 into 5. Clearing 0 and 1 lowers 5, 4 and 127 by two, while the
    // timbre on the removed program 0 keeps its number. Sorting puts the two nameless programs
    // first, so 0 becomes 2 and 4, 5 and 127 stay.
    const struct {
        std::vector<std::string> args;
        std::string out;
        std::vector<int> after;
        std::string warning; ///< on stderr without --keep-links
    } cases[] = {
        {{"move", "--items", "5", "--to", "top"}, "3 timbres follow their programs\n", {0, 1, 5, 5, 5, 127},
         "3 timbres now play other programs (--keep-links keeps them)"},
        {{"clear", "--items", "0-1"}, "3 timbres follow their programs; 1 used removed programs\n",
         {3, 0, 2, 5, 5, 125}, "4 timbres now play other programs (--keep-links keeps them)"},
        {{"clear-empties"}, "2 items were cleared.\n3 timbres follow their programs\n", {3, 0, 2, 5, 5, 125},
         "3 timbres now play other programs (--keep-links keeps them)"},
        {{"sort"}, "1 timbres follow their programs\n", {5, 2, 4, 5, 5, 127},
         "1 timbre now plays another program (--keep-links keeps it)"},
    };
    for (const auto& c : cases) {
        for (const bool keep : {false, true}) {
            // Each run starts from the unchanged input and overwrites the output, so neither the
            // cases nor the two modes affect each other.
            std::vector<std::string> args{c.args[0], file(), "--bank", "Program A", "-o", out()};
            args.insert(args.end(), c.args.begin() + 1, c.args.end());
            if (keep)
                args.push_back("--keep-links");
            const ProcessResult result = runCli(args);
            ASSERT_EQ(result.exitCode, 0) << c.args[0] << result.err;
            // Without --keep-links only clear-empties prints anything to stdout.
            const std::string shown = keep || c.args[0] != "clear-empties" ? "" : "2 items were cleared.\n";
            EXPECT_EQ(result.out, keep ? c.out : shown) << c.args[0];
            const std::string warning = "quorvex-cli: " + c.args[0] + ": " + c.warning + "\n";
            // One comparison covers both modes: the warning must be there without the option and
            // must not be there with it.
            EXPECT_EQ(result.err.find(warning) != std::string::npos, !keep) << result.err;
            // Without the option the stored numbers stay as they were, although other programs now
            // sit in those slots.
            EXPECT_EQ(timbres(out()), keep ? c.after : before) << c.args[0] << (keep ? " kept" : "");
        }
    }
}

TEST_F(CliLinks, UnusedPrintsTheProgramsNoCombinationPlays)
{
    const ProcessResult result = runCli({"unused", file(), "--bank", "program a"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto lines = splitLines(result.out);
    // 128 programs less the four that are played: 0, 4, 5 and 127.
    ASSERT_EQ(lines.size(), 124u);
    // Nameless programs are listed by number alone, with no space after it.
    EXPECT_EQ((std::vector<std::string>(lines.begin(), lines.begin() + 4)),
              (std::vector<std::string>{"001 Prog 1001", "002", "003", "006 Prog 1006"}));
    EXPECT_EQ(lines.back(), "126 Prog 1126");

    const ProcessResult everyOne = runCli({"unused", file(), "--bank", "Program B"});
    EXPECT_EQ(splitLines(everyOne.out).size(), 127u); // only B 5 is played

    const ProcessResult wrongBank = runCli({"unused", file(), "--bank", "Combination A"});
    EXPECT_EQ(wrongBank.exitCode, 1);
    EXPECT_EQ(wrongBank.out, "");
    EXPECT_NE(wrongBank.err.find("only programs, solos and drum kits are played by other items"), std::string::npos)
        << wrongBank.err;
}

TEST_F(CliLinks, BrokenLinksInEveryCombinationBankOrInOne)
{
    const ProcessResult all = runCli({"broken-links", file()});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    // An empty slot is named by bank and number, a bank that does not exist by its raw number.
    // Timbres are counted from 1, items from 0. Finding broken links still exits with 0.
    EXPECT_EQ(all.out, "A 002 To C: timbre 1 plays C 003\nB 000 No bank: timbre 1 plays no bank (7)\n");

    const ProcessResult one = runCli({"broken-links", file(), "--bank", "combination a"});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    // With one bank chosen, the bank letter in front of the item number is dropped.
    EXPECT_EQ(one.out, "002 To C: timbre 1 plays C 003\n");

    const ProcessResult wrongBank = runCli({"broken-links", file(), "--bank", "Solo"});
    EXPECT_EQ(wrongBank.exitCode, 1);
    EXPECT_NE(wrongBank.err.find("only combinations and programs have links to break"), std::string::npos)
        << wrongBank.err;
}

} // namespace

// quorvex-cli copy and paste-over --with-programs, and initialize.

// tests
#include "CliTestSupport.h"
#include "LinkFixture.h"

// core
#include "core/document/RecordFields.h"

namespace fs = std::filesystem;
using namespace quorvex;
using namespace quorvex::test;
using Result = ProcessResult;

namespace {

// Copies combinations between two library files together with the programs they play, and checks
// that their timbres then point to where those programs ended up. SetUp() writes both files, a
// source whose combinations play known programs and a target with just a few free places. Each
// test runs a command on them, then loads the result again and compares it record by record with
// the source or with the target as it was. The remaining tests cover pasting from a file with
// gaps, wrong options, and emptying items in place.
class CliPlacing : public CliFileTest {
protected:
    void SetUp() override
    {
        // The source: combinations playing A 002, A 003 and B 001.
        CMDIDoc source;
        fillBank(source, 0, 128, "Src A");
        fillBank(source, 1, 128, "Src B");
        // Each timbre is given as mode, bank and program, so {kTimbreInt, 0, 2} plays A 002. Pad
        // and Shares both play A 003, which makes three different programs for four timbres.
        addCombination(source, 4, "Pad", {{kTimbreInt, 0, 2}, {kTimbreInt, 0, 3}});
        addCombination(source, 4, "Shares", {{kTimbreInt, 0, 3}, {kTimbreInt, 1, 1}});
        // The rest play nothing, so that a save fills no bank with players.
        for (int i = 2; i < 128; ++i)
            addCombination(source, 4, "Quiet", {});
        for (int i = 0; i < 128; ++i)
            addCombination(source, 5, "Quiet", {});
        fillBank(source, kBankGlobals, 1);
        writeInput(source);
        // The target: full banks with free places at A 040 and C 008, C 009;
    // Combination C and D are empty, so a save leaves them so.
        CMDIDoc target;
        // The four program banks are filled completely, so the places emptied below are the only
        // free ones.
        for (BankIndex bank = 0; bank < 4; ++bank)
            fillBank(target, bank, 128, "Dst");
        fillBank(target, 4, 128, "Dst Combi");
        // A place counts as free by the name in its record. The record itself stays, so the banks
        // keep their 128 items.
        for (const auto& [bank, item] : {std::pair{0, 40}, {2, 8}, {2, 9}})
            setEmptyName(target.m_programBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(item)].data());
        m_target = m_dir.file("target.pcg");
        writeFile(m_target, fileBytes(target));
    }

    // The file the commands paste into. Without -o they rewrite it in place, so tests that expect
    // no change compare its bytes.
    fs::path m_target;
};

TEST_F(CliPlacing, PasteOverWithProgramsPrintsThePlanAndRewritesTheTimbres)
{
    // The two combinations need three programs, and Program C has only 008 and 009 free.
    Result r = runCli({"paste-over", file(), "--bank", "Combination A", "--items", "0,1", m_target.string(), "--at",
                       "20", "--with-programs", "--program-bank", "C"});
    ASSERT_EQ(r.exitCode, 1) << "C has two free places for three programs";
    // The plan is printed although nothing is pasted, so the user sees which program lacks a
    // place. A 003 appears once, though both combinations play it.
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"A 002 Src A 002 \u2192 C 008 (new)",
                                                         "A 003 Src A 003 \u2192 C 009 (new)",
                                                         "B 001 Src B 001 \u2192 no room in Program C"}));
    EXPECT_NE(r.err.find("1 of them has no room, so nothing was pasted"), std::string::npos) << r.err;
    const auto before = slurp(m_target);

    // Without --program-bank a program goes to the bank of its own letter. A has one free place,
    // 040, for two programs and B has none, so two are without room.
    r = runCli({"paste-over", file(), "--bank", "Combination A", "--items", "0,1", m_target.string(), "--at", "20",
                "--with-programs", "-o", out()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"A 002 Src A 002 \u2192 A 040 (new)",
                                                         "A 003 Src A 003 \u2192 no room in Program A",
                                                         "B 001 Src B 001 \u2192 no room in Program B"}))
        << "where they came from, only A has a free place";
    EXPECT_NE(r.err.find("2 of them have no room, so nothing was pasted"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(m_target), before);
    // The refused run was given an output name and must not create that file.
    EXPECT_FALSE(fs::exists(out()));
}

TEST_F(CliPlacing, WithRoomTheProgramsComeAlong)
{
    // Make room: C has two free places, and B 001 is in the target already.
    CMDIDoc target = load(m_target);
    const CMDIDoc source = load(m_file);
    // The source's B 001 is put at D 064, another bank and number, so the command can only
    // recognise it by its content.
    target.m_programBanks[3][64] = source.m_programBanks[1][1];
    // A third free place in C gives room for all three programs, so the plan below shows that the
    // known one is reused by choice and not for lack of space.
    setEmptyName(target.m_programBanks[2][10].data());
    writeFile(m_target, fileBytes(target));

    Result r = runCli({"paste-over", file(), "--bank", "Combination A", "--items", "0,1", m_target.string(), "--at",
                       "20", "--with-programs", "--program-bank", "Program C"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"A 002 Src A 002 \u2192 C 008 (new)",
                                                         "A 003 Src A 003 \u2192 C 009 (new)",
                                                         "B 001 Src B 001 \u2192 D 064 (already there)",
                                                         "2 programs brought along, 1 already there"}));
    const CMDIDoc doc = load(m_target);
    // The programs must arrive as whole records, unchanged by the move from A 002 and A 003 to C
    // 008 and C 009.
    EXPECT_EQ(doc.m_programBanks[2][8], source.m_programBanks[0][2]);
    EXPECT_EQ(doc.m_programBanks[2][9], source.m_programBanks[0][3]);
    // Two combinations pasted at 20 take 20 and 21, so Shares is the one at 21.
    const std::uint8_t* shares = doc.m_combinationBanks[0][21].data();
    EXPECT_EQ(recordName(shares), padName("Shares"));
    // Shares played A 003, which went to C 009, so its first timbre must now hold bank 2, program
    // 9.
    EXPECT_EQ(std::pair(timbreBank(shares, 0), timbreProgram(shares, 0)), std::pair(2, 9));
    // The second timbre played B 001, found at D 064, so it must point to bank 3, program 64,
    // where nothing was copied.
    EXPECT_EQ(std::pair(timbreBank(shares, 1), timbreProgram(shares, 1)), std::pair(3, 64));
    EXPECT_EQ(doc.m_combinationBanks[0][22], target.m_combinationBanks[0][22]) << "nothing shifts";
}

TEST_F(CliPlacing, CopyWithProgramsAppendsWhereTheBankHasRoom)
{
    // Combination C is empty in the target, so the copy lands at 0. The bank letter is given in
    // lower case here and must work like the capital.
    Result r = runCli({"copy", file(), "--bank", "Combination A", "--items", "0", "--into", m_target.string(),
                       "--to-bank", "Combination C", "--with-programs", "--program-bank", "c"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const CMDIDoc doc = load(m_target);
    const std::uint8_t* pad = doc.m_combinationBanks[2][0].data();
    EXPECT_EQ(recordName(pad), padName("Pad"));
    // Pad's two programs fill both free places in C, and its second timbre, A 003, follows to C
    // 009.
    EXPECT_EQ(std::pair(timbreBank(pad, 1), timbreProgram(pad, 1)), std::pair(2, 9));

    // With no --to-bank the copy goes to Combination A, whose 128 items leave no space. Unlike
    // paste-over, copy needs free places for the combinations themselves.
    r = runCli({"copy", file(), "--bank", "Combination A", "--items", "0", "--into", m_target.string(),
                "--with-programs"});
    EXPECT_EQ(r.exitCode, 1) << "Combination A is full";
    EXPECT_NE(r.err.find("You have 1 item(s) to paste or duplicate but only 0 space(s) available."), std::string::npos)
        << r.err;
}

TEST_F(CliPlacing, PasteOverFromASyxWithGapsLeavesTheItemsAtItsGaps)
{
    // A 002 and A 004 exported alone: the .syx leaves A 000, 001 and 003 empty.
    const std::string syx = m_dir.file("two.syx").string();
    Result r = runCli({"export-syx", file(), "--bank", "Program A", "--items", "2,4", "-o", syx});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const CMDIDoc source = load(syx);
    const CMDIDoc before = load(m_target);

    // Item n of the selection goes to 10 + n. Only 2 and 4 are in the file, so 12 and 14 are
    // written while 10, 11 and 13 keep what they had.
    r = runCli({"paste-over", syx, "--bank", "Program A", "--items", "0-4", m_target.string(), "--at", "10"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "3 places not in the copied file were left as they were\n");
    const CMDIDoc after = load(m_target);
    // The first twelve records, 0 to 11, take in the untouched places 10 and 11.
    EXPECT_EQ(bankRecordBytes(after, 0, 0, 12), bankRecordBytes(before, 0, 0, 12));
    EXPECT_EQ(bankRecordBytes(after, 0, 12, 1), bankRecordBytes(source, 0, 2, 1));
    EXPECT_EQ(bankRecordBytes(after, 0, 13, 1), bankRecordBytes(before, 0, 13, 1));
    EXPECT_EQ(bankRecordBytes(after, 0, 14, 1), bankRecordBytes(source, 0, 4, 1));
    EXPECT_EQ(bankRecordBytes(after, 0, 15), bankRecordBytes(before, 0, 15));

    // Only places the file left empty: nothing to write, so nothing is written.
    const auto bytes = slurp(m_target);
    r = runCli({"paste-over", syx, "--bank", "Program A", "--items", "0,1,3", m_target.string(), "--at", "50"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(slurp(m_target), bytes);
}

TEST_F(CliPlacing, UsageErrors)
{
    // These are mistakes in the arguments, so each gives exit code 2, where a command that is well
    // formed but cannot be carried out gives 1.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"copy", file(), "--bank", "Combination A", "--items", "0", "--into", m_target.string(), "--program-bank",
          "C"},
         "--program-bank is for --with-programs"},
        {{"paste-over", file(), "--bank", "Combination A", "--items", "0", m_target.string(), "--at", "3",
          "--with-programs", "--program-bank", "Solo"},
         "--program-bank takes a program bank, A to D, not 'Solo'"},
        {{"initialize", file(), "--bank", "Program A"}, "--items"},
    };
    for (const auto& c : cases) {
        const Result r = runCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST_F(CliPlacing, InitializeEmptiesItemsInPlace)
{
    const CMDIDoc source = load(m_file);
    Result r = runCli({"initialize", file(), "--bank", "Program A", "--items", "2,5", "-o", out()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Of the two emptied programs only A 002 is played, and only by Pad, so one combination is
    // counted.
    EXPECT_EQ(r.out, "2 items initialized; 1 combination now plays an empty program\n");
    const CMDIDoc doc = load(out());
    // The bank keeps its length, and item 4, between the two emptied ones, keeps its place.
    // Removing the items would have shifted it.
    ASSERT_EQ(doc.m_programBanks[0].size(), 128u);
    EXPECT_TRUE(isEmptyName(doc.m_programBanks[0][2].data()));
    EXPECT_EQ(doc.m_programBanks[0][4], source.m_programBanks[0][4]);

    r = runCli({"initialize", file(), "--bank", "Globals", "--items", "0"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("not available on the Globals bank"), std::string::npos) << r.err;
}

} // namespace

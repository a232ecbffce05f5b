// quorvex-cli's item subcommands, end to end on generated files.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"

// tests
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

/// A file as a save leaves it, so nothing is filled when the CLI saves it
/// again: Program A and Combination A full, Solo 64, one global block,
/// Program C and D empty (room to paste).
class CliItems : public test::CliFileTest {
protected:
    void SetUp() override
    {
        CMDIDoc doc;
        // The names carry their index, so a listed line shows which table and which entry a
        // record's category was looked up in.
        std::vector<std::uint8_t> global = test::makeRecordBytes(kBankGlobals, "");
        for (int n = 0; n < 16; ++n) {
            setCategoryName(global.data(), CategoryTable::ProgramFactory, n, "Keys" + std::to_string(n));
            setCategoryName(global.data(), CategoryTable::ProgramUser, n, "User" + std::to_string(n));
        }
        doc.m_globals.appendBytes(global.data());
        // Six named records and the 122 below make 128. The test of list expects Keys1 and User2
        // for records filled with 0x21, so change them together. \xE9 is a single Latin-1 byte,
        // which the CLI has to print as UTF-8.
        test::fillBank(doc, 0, {"Piano", "PIANO BRIGHT", "Organ", "", "Back\\slash", "Caf\xE9"}, 0x21);
        // The number in a name follows the slot, not the count: these records start at slot 6, and
        // the last is "Prog 127", which the descending sort relies on.
        test::fillBank(doc, 0, 122, "Prog");
        test::fillBank(doc, 4, 128, "Combi");
        // 64 records are left as they are by a save, while 66 are filled up to 128, as the
        // duplicate test shows.
        test::fillBank(doc, kBankSolo, 64, "Solo");
        writeInput(doc);
    }
};

} // namespace

TEST_F(CliItems, ListPrintsTheViewsLines)
{
    const Result one = runCli({"list", file(), "--bank", "program a"});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const auto lines = splitLines(one.out);
    // With one bank named there is no header line, so line n is item n.
    ASSERT_EQ(lines.size(), 128u);
    EXPECT_EQ(lines[0], "000.  " + padName("Piano") + " \t " + padName("Keys1") + " \t " + padName("User2"));
    // Names as the program's list shows them.
    EXPECT_EQ(lines[4].substr(0, 17), "004.  Back\\slash ");
    // Counted in bytes: six for the number and its spaces, three for "Caf", two for the UTF-8 é
    // and six of padding make 17. The backslash name above has ten characters and one space after
    // the same six.
    EXPECT_EQ(lines[5].substr(0, 17), "005.  Caf\u00E9      ");

    const Result all = runCli({"list", file()});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    const auto allLines = splitLines(all.out);
    std::vector<std::string> headers;
    for (const std::string& line : allLines)
        if (line.rfind("# ", 0) == 0)
            headers.push_back(line);
    // One header for each bank number from 0 to 10. The fixture fills just four banks, so a bank
    // needs no items of its own to be headed.
    EXPECT_EQ(headers.size(), 11u);
    EXPECT_EQ(headers.front(), "# Program A");
    EXPECT_EQ(allLines[1], lines[0]);
    EXPECT_EQ(allLines.back(), "Globals 1");
    EXPECT_EQ(allLines[allLines.size() - 2], "# Globals");
}

TEST_F(CliItems, FindPrintsTheSelectedItemNumbers)
{
    // The bank is given by number here and by name below. "ian" has to match both "Piano" and
    // "PIANO BRIGHT", so case is ignored.
    const Result r = runCli({"find", file(), "--bank", "0", "--text", "ian"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "000\n001\n");
    const Result none = runCli({"find", file(), "--bank", "Program A", "--text", "zzz"});
    // Finding nothing is a success with empty output, not a refusal.
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "");
}

TEST_F(CliItems, RenameWritesToTheOutputAndLeavesTheInputAlone)
{
    const auto before = slurp(m_file);
    // The list mixes a range and a single number and means 2, 3 and 7. Slot 3 has an empty name
    // and is renamed like the others.
    const Result r = runCli({"rename", file(), "--bank", "Program A", "--items", "2-3,7", "--name", "Bass",
                                    "-o", out()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(slurp(m_file), before);
    const CMDIDoc doc = load(out());
    const auto names = test::bankNames(doc, 0);
    for (int i : {2, 3, 7})
        EXPECT_EQ(names[static_cast<std::size_t>(i)], padName("Bass")) << i;
    // The neighbour just below the range keeps its name. Names are compared padded, because a
    // record stores them at a fixed width of 16.
    EXPECT_EQ(names[1], padName("PIANO BRIGHT"));
}

TEST_F(CliItems, ClearAndClearEmptiesSaveBackToTheFile)
{
    // Without -o the input file itself is rewritten, so the next command in this test works on the
    // result of this one.
    Result r = runCli({"clear", file(), "--bank", "Program A", "--items", "0,1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // Clearing closes the gap: with 0 and 1 gone, "Organ" moves from slot 2 to slot 0.
    EXPECT_EQ(test::bankNames(load(m_file), 0)[0], padName("Organ"));

    // The writer fills the bank again with two nameless records; with the
    // empty item those three are cleared.
    r = runCli({"clear-empties", file(), "--bank", "Program A"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "3 items were cleared.\n");
    // "Back\slash" started in slot 4, moved to 2 with the first clear and reaches 1 once the empty
    // item before it is gone.
    EXPECT_EQ(test::bankNames(load(m_file), 0)[1], padName("Back\\slash"));

    r = runCli({"clear-empties", file(), "--bank", "Solo", "-o", out()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // All 64 solos have names, so there is nothing to clear, and that still counts as success.
    EXPECT_EQ(r.out, "0 items were cleared.\n");
}

TEST_F(CliItems, MoveSortAndDuplicate)
{
    // Every command in this test reads the untouched input and writes to the same output, so each
    // result is independent of the one before and replaces it.
    Result r = runCli({"move", file(), "--bank", "Program A", "--items", "2,4", "--to", "top", "-o", out()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto names = test::bankNames(load(out()), 0);
    // The moved items land in reverse, as if each were put on top in turn: "Organ" from 2 goes
    // first, then "Back\slash" from 4 lands above it. "Piano" is pushed from 0 to 2.
    EXPECT_EQ(names[0], padName("Back\\slash"));
    EXPECT_EQ(names[1], padName("Organ"));
    EXPECT_EQ(names[2], padName("Piano"));

    r = runCli({"sort", file(), "--bank", "Program A", "--descending", "-o", out()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    names = test::bankNames(load(out()), 0);
    EXPECT_EQ(names[0], padName("Prog 127"));
    // The nameless record sorts lowest, so in descending order it ends in the last slot.
    EXPECT_EQ(names[127], std::string(16, ' '));

    r = runCli({"duplicate", file(), "--bank", "Solo", "--items", "5,9", "-o", out()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // 66 solo records: the writer fills them up to 128.
    const CMDIDoc doc = load(out());
    ASSERT_EQ(doc.m_soloBank.size(), 128u);
    // Copies go after the 64 existing solos in the order of the item list, and the whole record is
    // compared, not just the name.
    EXPECT_EQ(doc.m_soloBank[64], doc.m_soloBank[5]);
    EXPECT_EQ(doc.m_soloBank[65], doc.m_soloBank[9]);
}

TEST_F(CliItems, RefusalsExitWithOneAndWriteNothing)
{
    // The message is looked for as a part of stderr, so a case may give the full text or only the
    // words that identify the reason. The first case relies on Program A being full, the "10" case
    // on Globals being selected by number, and the Program C and Drums cases on those banks being
    // empty.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"duplicate", file(), "--bank", "Program A", "--items", "0", "-o", out()},
         "quorvex-cli: duplicate: You have 1 item(s) to paste or duplicate but only 0 space(s) available. Run "
         "quorvex-cli clear-empties to make more space, or quorvex-cli clear on other items.\n"},
        {{"move", file(), "--bank", "Globals", "--items", "0", "--to", "up", "-o", out()}, "nothing can move"},
        {{"clear-empties", file(), "--bank", "Globals", "-o", out()}, "not available on the Globals bank"},
        {{"rename", file(), "--bank", "10", "--items", "0", "--name", "X", "-o", out()},
         "not available on the Globals bank"},
        {{"sort", file(), "--bank", "Program C", "-o", out()}, "Program C holds no items"},
        {{"clear", file(), "--bank", "Drums", "--items", "0", "-o", out()}, "item 0 does not exist in Drums"},
        {{"copy", file(), "--bank", "Program A", "--items", "0", "--into", file(), "--to-bank", "Solo", "-o",
          out()},
         "items copied from Program A cannot be pasted into Solo"},
        {{"list", m_dir.file("missing.pcg").string()}, "missing.pcg"},
    };
    const auto before = slurp(m_file);
    for (const auto& c : cases) {
        const Result r = runCli(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args[0] << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args[0] << ": " << r.err;
        // No case may succeed in writing, so the output must still be missing after each run; a
        // file left by one case would make the later ones fail too.
        EXPECT_FALSE(fs::exists(out())) << c.args[0];
    }
    // This also covers the copy case, which names the input as its destination.
    EXPECT_EQ(slurp(m_file), before);
}

TEST_F(CliItems, UsageErrorsExitWithTwo)
{
    // Exit code 2 means the command line itself is wrong, while 1 is for a valid request that
    // cannot be carried out. The long name has 17 characters, one more than a record holds; "3-1"
    // is a range that runs backwards; the copy case names no destination.
    const std::vector<std::vector<std::string>> cases = {
        {"clear", file(), "--items", "0"},
        {"clear", file(), "--bank", "Program E", "--items", "0"},
        {"clear", file(), "--bank", "0", "--items", "3-1"},
        {"move", file(), "--bank", "0", "--items", "1", "--to", "sideways"},
        {"rename", file(), "--bank", "0", "--items", "1", "--name", "seventeen chars!!"},
        {"find", file(), "--bank", "0", "--text", ""},
        {"sort", file(), "--bank", "0", "--reverse"},
        {"copy", file(), "--bank", "0", "--items", "1"},
    };
    for (const auto& args : cases) {
        const Result r = runCli(args);
        EXPECT_EQ(r.exitCode, 2) << args[0] << " " << args.back();
        // The usage text shown must be that of the subcommand in use, which is why its name is
        // part of the match.
        EXPECT_NE(r.err.find("Usage: quorvex-cli " + args[0]), std::string::npos) << r.err;
    }
}

TEST_F(CliItems, CopyPastesIntoAnotherFile)
{
    // Only Combination A is filled, which leaves Program C empty to paste into and gives a bank
    // whose survival can be checked at the end.
    CMDIDoc other;
    test::fillBank(other, 4, 128, "Theirs");
    const fs::path destination = m_dir.file("dest.pcg");
    test::writeFile(destination, test::fileBytes(other));
    const auto sourceBefore = slurp(m_file);

    // Without -o the result is saved to the file named by --into, and the source is only read.
    const Result r = runCli({"copy", file(), "--bank", "Program A", "--items", "0,2", "--into",
                                    destination.string(), "--to-bank", "Program C"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(slurp(m_file), sourceBefore);
    const CMDIDoc source = load(m_file);
    const CMDIDoc doc = load(destination);
    // Two records pasted into an empty bank, which the writer fills to 128.
    ASSERT_EQ(doc.m_programBanks[2].size(), 128u);
    EXPECT_EQ(doc.m_programBanks[2][0], source.m_programBanks[0][0]);
    // Items 0 and 2 are pasted side by side, so source slot 2 ends up in destination slot 1.
    EXPECT_EQ(doc.m_programBanks[2][1], source.m_programBanks[0][2]);
    // Bank number 4 is Combination A here, whereas the document's own arrays count each kind from
    // 0.
    EXPECT_EQ(test::bankNames(doc, 4)[0], padName("Theirs 000"));
}

TEST_F(CliItems, PasteOverReplacesInPlaceWithinAndBetweenFiles)
{
    CMDIDoc other;
    test::fillBank(other, 0, 128, "Theirs");
    test::fillBank(other, 4, 128, "Theirs");
    const fs::path destination = m_dir.file("dest.pcg");
    test::writeFile(destination, test::fileBytes(other));
    const auto sourceBefore = slurp(m_file);
    const CMDIDoc source = load(m_file);

    // Between files, three items into the full Program A from 126 down: two
    // fit, and the paste is refused whole unless --partial pastes those.
    const auto destinationBefore = slurp(destination);
    // Slots 126 and 127 are the last two of 128, so the third item would need slot 128. No
    // --to-bank is given, and the paste goes to the bank named by --bank.
    Result r = runCli({"paste-over", file(), "--bank", "Program A", "--items", "0,2,5", destination.string(),
                       "--at", "126"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "quorvex-cli: paste-over: 3 items copied; 2 fit before the end of the bank: nothing written. "
                     "--partial pastes the ones that fit.\n");
    EXPECT_EQ(slurp(destination), destinationBefore);
    r = runCli({"paste-over", file(), "--bank", "Program A", "--items", "0,2,5", destination.string(), "--at", "126",
                "--partial"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A partial paste exits with 0 but still says on stderr that something was left out.
    EXPECT_EQ(r.err, "quorvex-cli: paste-over: 3 items copied; 2 fit before the end of the bank: the rest are left "
                     "out.\n");
    EXPECT_EQ(slurp(m_file), sourceBefore);
    CMDIDoc doc = load(destination);
    ASSERT_EQ(doc.m_programBanks[0].size(), 128u);
    // Slot 125 lies just before the target and must keep the destination's own record.
    EXPECT_EQ(doc.m_programBanks[0][125], other.m_programBanks[0][125]);
    EXPECT_EQ(doc.m_programBanks[0][126], source.m_programBanks[0][0]);
    EXPECT_EQ(doc.m_programBanks[0][127], source.m_programBanks[0][2]);

    // Within one file, into another bank of the same kind, to -o.
    r = runCli({"paste-over", file(), "--bank", "Program A", "--items", "1", file(), "--to-bank", "Program A",
                "--at", "7", "-o", out()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    doc = load(out());
    // Slot 7 takes record 1 and every other slot keeps its own, which shows that paste-over
    // replaces and never shifts.
    for (std::size_t i = 0; i < 128; ++i)
        EXPECT_EQ(doc.m_programBanks[0][i], source.m_programBanks[0][i == 7 ? 1 : i]) << i;
}

TEST_F(CliItems, PasteOverRefusals)
{
    // Solo holds 64 items, so item 64 is the first that does not exist. In the last case -o names
    // the source file, and that is refused as a usage error although the destination file does not
    // exist either.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    } cases[] = {
        {{"paste-over", file(), "--bank", "Program A", "--items", "0", file(), "--to-bank", "Combination A",
          "--at", "0", "-o", out()},
         1, "items copied from Program A cannot be pasted into Combination A"},
        {{"paste-over", file(), "--bank", "Program A", "--items", "0", file(), "--to-bank", "Solo", "--at", "64",
          "-o", out()},
         1, "item 64 does not exist in Solo"},
        {{"paste-over", file(), "--bank", "Program A", "--items", "0", "--at", "3"}, 2, "two files"},
        {{"paste-over", file(), "--bank", "Program A", "--items", "0", file(), "--at", "3-4"}, 2,
         "--at takes one item number"},
        {{"paste-over", file(), "--bank", "Program A", "--items", "0", file()}, 2, "--at"},
        {{"paste-over", file(), "--bank", "Program A", "--items", "0", out(), "--at", "0", "-o", file()}, 2,
         "is the input"},
    };
    const auto before = slurp(m_file);
    for (const auto& c : cases) {
        const Result r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out()));
    }
    // The last case asks for the input to be overwritten, so its bytes are compared once all cases
    // have run.
    EXPECT_EQ(slurp(m_file), before);
}

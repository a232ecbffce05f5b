// quorvex-cli keeps every item at its place and leaves nothing out without a
// word: an exported selection sent back lands where it came from, items
// given by number go all or, with --partial, as many as can; against the
// fake instrument on a JACK server of the test's own.

// tests
#include "CliTestSupport.h"

// core
#include "core/document/DocumentFile.h"
#include "core/sysex/SyxStream.h"

// gtest
#include <gtest/gtest.h>

namespace quorvex::test {
namespace {

/// A library file with 30 drum kits and two global blocks.
class CliPlacesTest : public CliInstrumentTest {
protected:
    // The two fills put the library over the instrument's limits: 6 kits bring Drums to 30 where
    // the instrument has 24, and one more block brings Globals to 2 where it has one. file.pcg
    // must be written after both, or the commands would read a file that differs from m_file.
    CliPlacesTest() : CliInstrumentTest("fake-places-")
    {
        fillBank(m_file, kBankDrums, 6, "Kit");
        fillBank(m_file, kBankGlobals, 1, "Global");
        writeFile(m_dir.file("file.pcg"), fileBytes(m_file));
    }

    /// `midi send` with the instrument's ports and --no-pacing after `args`.
    ProcessResult send(std::vector<std::string> args) const
    {
        // The subcommand goes in front and the ports at the end, so args must begin with the file
        // to send, followed by its options.
        args.insert(args.begin(), {"midi", "send"});
        args.insert(args.end(), {"--port", m_name + "-in:in", "--input", m_name + "-out:out", "--no-pacing"});
        return runCli(args);
    }

    [[nodiscard]] std::string path(const char* name) const { return m_dir.file(name).string(); }
};

TEST_F(CliPlacesTest, AnExportedSelectionSentBackLandsWhereItCameFrom)
{
    startInstrument();
    struct Export {
        const char* bank;
        const char* items;
        const char* file;
    };
    // Three shapes of selection: a run of four, a single item, and two kits with a gap at 6
    // between them.
    for (const Export& e : {Export{"Program A", "8-11", "a.syx"}, Export{"Combination C", "9", "c.syx"},
                            Export{"Drums", "5,7", "kits.syx"}}) {
        const ProcessResult exported = runCli({"export-syx", path("file.pcg"), "--bank", e.bank, "--items", e.items,
                                               "-o", path(e.file)});
        ASSERT_EQ(exported.exitCode, 0) << exported.err;
        // No bank or place is given with --all, so the items can only find their way by the
        // addresses stored in the .syx file.
        const ProcessResult sent = send({path(e.file), "--all", "--yes"});
        ASSERT_EQ(sent.exitCode, 0) << sent.err;
    }
    // The list shows the places between as not in the file.
    const ProcessResult listed = runCli({"list", path("c.syx"), "--bank", "Combination C"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const std::vector<std::string> lines = splitLines(listed.out);
    // The one combination in the file is number 9, so the list runs from 000 to 009: nine places
    // marked as not in the file, and then the item.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "000  (not in this file)");
    EXPECT_EQ(lines[9].rfind("009.  ", 0), 0u);

    const CMDIDoc after = instrumentMemory();
    EXPECT_EQ(bankRecordBytes(after, 0, 0, 8), bankRecordBytes(m_memory, 0, 0, 8));
    // A 008 to 011 are four items from 8 on and must be the file's. The checks before and after it
    // show that the rest of the bank was left alone.
    EXPECT_EQ(bankRecordBytes(after, 0, 8, 4), bankRecordBytes(m_file, 0, 8, 4));
    EXPECT_EQ(bankRecordBytes(after, 0, 12), bankRecordBytes(m_memory, 0, 12));
    EXPECT_EQ(bankRecordBytes(after, 6, 0, 9), bankRecordBytes(m_memory, 6, 0, 9));
    // Bank index 6 is Combination C, where only item 9 was sent.
    EXPECT_EQ(bankRecordBytes(after, 6, 9, 1), bankRecordBytes(m_file, 6, 9, 1));
    EXPECT_EQ(bankRecordBytes(after, 6, 10), bankRecordBytes(m_memory, 6, 10));
    EXPECT_EQ(bankRecordBytes(after, kBankDrums, 5, 1), bankRecordBytes(m_file, kBankDrums, 5, 1));
    // Kit 6 was not exported. It must keep the instrument's content although both its neighbours
    // were replaced.
    EXPECT_EQ(bankRecordBytes(after, kBankDrums, 6, 1), bankRecordBytes(m_memory, kBankDrums, 6, 1));
    EXPECT_EQ(bankRecordBytes(after, kBankDrums, 7, 1), bankRecordBytes(m_file, kBankDrums, 7, 1));
}

TEST_F(CliPlacesTest, ItemsGivenByNumberGoAllOrWithPartialAsManyAsCan)
{
    startInstrument();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    };
    // Items given by number are all or nothing: of kits 20 to 29 only 20 to 23 fit, so six are
    // left out and the command fails unless --partial is given. In the second case programs 126
    // and 127 start at place 127, so the second would need place 128; the message names it by its
    // number in the file. With --all no numbers were asked for, so what does not fit is reported
    // and the exit code is 0.
    const std::vector<Case> cases{
        {{path("file.pcg"), "--bank", "Drums", "--items", "20-29", "--yes"},
         1,
         "quorvex-cli: midi send: nothing sent. 6 drum kits (024\u2013029) are left out: the instrument's Drums "
         "ends at 023. --partial sends the rest.\n"},
        {{path("file.pcg"), "--bank", "Program A", "--items", "126,127", "--at", "127", "--to-bank", "Program D",
          "--yes"},
         1,
         "quorvex-cli: midi send: nothing sent. 1 program (127) is left out: the instrument's Program D ends at "
         "127. --partial sends the rest.\n"},
        {{path("file.pcg"), "--all", "--yes"},
         0,
         "6 drum kits were left out: the instrument has 24. 1 global block was left out: the instrument has one.\n"},
        {{path("file.pcg"), "--bank", "Drums", "--items", "20-29", "--partial", "--yes"},
         0,
         "quorvex-cli: midi send: 6 drum kits (024\u2013029) are left out: the instrument's Drums ends at 023.\n"},
        {{path("file.pcg"), "--bank", "Program A", "--items", "8-11", "--at", "0", "--to-bank", "Program B", "--yes"},
         0, ""},
    };
    // Each case on the memory the cases before it left: the whole file, then
    // Program A 008-011 over Program B 000-003.
    for (const Case& c : cases) {
        const ProcessResult r = send(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        if (c.err.empty()) {
            // An empty text is found in any output, so the check above says nothing for such a
            // case. This one demands that nothing was reported as left out.
            EXPECT_EQ(r.err.find("left out"), std::string::npos) << r.err;
        }
    }
    // Without --yes the question alone names what is left out, once.
    const ProcessResult asked = send({path("file.pcg"), "--bank", "Drums", "--items", "20-29", "--partial"});
    EXPECT_EQ(asked.exitCode, 2);
    // Of kits 20 to 29 the instrument has places for 20 to 23, so the question is about four.
    EXPECT_EQ(asked.err.rfind("quorvex-cli: midi send: Send 4 drum kits", 0), 0u) << asked.err;
    const std::size_t leftOut = asked.err.find("left out");
    EXPECT_NE(leftOut, std::string::npos) << asked.err;
    // The second search starts one character after the first hit, so it can only find a
    // repetition.
    EXPECT_EQ(asked.err.find("left out", leftOut + 1), std::string::npos) << asked.err;
    const CMDIDoc after = instrumentMemory();
    // The instrument's whole Drums bank must equal the first 24 of the file's 30 kits.
    EXPECT_EQ(bankRecordBytes(after, kBankDrums), bankRecordBytes(m_file, kBankDrums, 0, 24));
    EXPECT_EQ(bankRecordBytes(after, 0), bankRecordBytes(m_file, 0));
    // The last case put A 008 to 011 over B 000 to 003. From B 004 on, the next check expects what
    // the earlier --all case sent.
    EXPECT_EQ(bankRecordBytes(after, 1, 0, 4), bankRecordBytes(m_file, 0, 8, 4));
    EXPECT_EQ(bankRecordBytes(after, 1, 4), bankRecordBytes(m_file, 1, 4));
    // The file has two global blocks and the instrument one, so only the first block is compared.
    EXPECT_EQ(bankRecordBytes(after, kBankGlobals), bankRecordBytes(m_file, kBankGlobals, 0, 1));
}

TEST_F(CliPlacesTest, WhatCannotBeExportedOrSavedAsSyxIsNamedOrRefused)
{
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
        std::size_t messages; ///< in the output; none written when 0
    };
    const std::string out = path("out.syx");
    // The refusals mirror those of a send, but here the limit is what SysEx can address: 24 kits
    // and one global block. A request with nothing left to export, such as global block 1 alone,
    // fails even with --partial. A save of the whole file leaves the surplus out, says so and
    // succeeds.
    const std::vector<Case> cases{
        {{"export-syx", path("file.pcg"), "--bank", "Drums", "--items", "20-29", "-o", out},
         1,
         "quorvex-cli: export-syx: nothing exported to " + out
             + ". 6 drum kits are left out: SysEx addresses 24. --partial exports the rest.\n",
         0},
        {{"export-syx", path("file.pcg"), "--bank", "Drums", "--items", "20-29", "-o", out, "--partial"},
         0,
         "quorvex-cli: export-syx: 6 drum kits are left out: SysEx addresses 24.\n",
         4},
        {{"export-syx", path("file.pcg"), "--bank", "Globals", "--items", "1", "-o", out, "--partial"},
         1,
         "quorvex-cli: export-syx: nothing exported to " + out + ". 1 global block is left out: SysEx carries one.\n",
         0},
        {{"export-syx", path("file.pcg"), "--bank", "Program A", "--items", "0", "-o", path("no/such/dir/x.syx")},
         1,
         "quorvex-cli: export-syx: cannot export to " + path("no/such/dir/x.syx"),
         0},
        {{"save", path("file.pcg"), "-o", out},
         0,
         "6 drum kits are left out: SysEx addresses 24. 1 global block is left out: SysEx carries one.",
         8 + 24 + 1},
    };
    for (const Case& c : cases) {
        // Nearly all cases write to the same name, so a file from an earlier one would spoil the
        // check that none was written.
        std::filesystem::remove(out);
        const ProcessResult r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        if (c.messages == 0) {
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        // Counts the messages in the file: kits 20 to 23 give 4, and the whole library gives 33,
        // which is 8 for the program and combination banks, 24 for the kits and 1 for the global
        // block.
        EXPECT_EQ(sysex::readStream(readFileBytes(out)).entries.size(), c.messages);
    }
}

} // namespace
} // namespace quorvex::test

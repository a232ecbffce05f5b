// quorvex-cli with .syx files: converting both ways, what is said on stderr,
// --channel, export-syx and syx-info.

// core
#include "core/document/CMDIDoc.h"
#include "core/sysex/Message.h"
#include "core/sysex/SyxStream.h"

// support
#include "CliTestSupport.h"
#include "PcgBuilder.h"

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

// Runs the command-line program on a document and checks exit codes, stderr, stdout and the files
// it writes. The fixture writes a fresh input file before each test, and a test may replace it
// with a document of its own. Within a test the order of the steps matters: a command writes a
// .syx file, and later steps read it back, alter its bytes or save over it. Exit code 0 goes with
// success even when something was left out, 1 with faulty messages or a bank that cannot be
// exported, and 2 with a command line that is refused.
class CliSyx : public CliFileTest {
protected:
    void SetUp() override
    {
        CMDIDoc doc;
        fillBank(doc, 0, 128, "Prog");
        fillBank(doc, 4, 128, "Combi");
        fillBank(doc, kBankDrums, 12, "Kit");
        fillBank(doc, kBankGlobals, 1);
        writeInput(doc);
    }
    // Gives only the path; the file exists once a command or the test has written it.
    [[nodiscard]] std::string syx() const { return m_dir.file("out.syx").string(); }
};

} // namespace

TEST_F(CliSyx, SaveConvertsToSyxAndBackByteForByte)
{
    const auto toSyx = runCli({"save", file(), "-o", syx(), "--channel", "16"});
    // ASSERT rather than EXPECT, because the lines below read the file this command should have
    // written.
    ASSERT_EQ(toSyx.exitCode, 0) << toSyx.err;
    EXPECT_EQ(toSyx.err, "");
    const auto contents = sysex::readStream(slurp(syx()));
    // Four bank dumps (the file holds B beside A), the kits, the global block.
    ASSERT_EQ(contents.entries.size(), 4u + 12u + 1u);
    // The command line counts channels from 1 and the stream from 0, so 16 comes back as 15.
    EXPECT_EQ(contents.channel, 15);

    const auto back = runCli({"save", syx(), "-o", out()});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(slurp(out()), slurp(file()));

    // A .syx saved onto itself keeps its format and its channel.
    const auto again = runCli({"save", syx()});
    // No --channel is given here, so the 15 below can only come from the file being read.
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(sysex::readStream(slurp(syx())).channel, 15);

    const auto bad = runCli({"save", file(), "-o", syx(), "--channel", "17"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--channel takes a MIDI channel from 1 to 16"), std::string::npos);
}

TEST_F(CliSyx, StderrSaysWhatWasPassedOverAndWhatIsLeftOut)
{
    CMDIDoc doc;
    fillBank(doc, 0, 2, "Prog");
    // The message expected below counts 64 programs, not the three filled in here.
    fillBank(doc, kBankSolo, 3, "Solo");
    writeInput(doc);
    const auto saved = runCli({"save", file(), "-o", syx()});
    ASSERT_EQ(saved.exitCode, 0);
    EXPECT_EQ(saved.err, "quorvex-cli: " + syx()
                             + ": 64 solo programs are left out: the Solo bank has no SysEx address.\n");

    auto bytes = slurp(syx());
    // 0x55 stands outside any message and is the one stray byte; F0 41 F7 is a complete message
    // with another maker's ID, so each count below is 1.
    bytes.insert(bytes.end(), {0x55, 0xF0, 0x41, 0xF7});
    writeFile(syx(), bytes);
    const auto listed = runCli({"list", syx(), "--bank", "Program A"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.err, "quorvex-cli: " + syx() + ": 1 message of other makers or models passed over\n"
                              "quorvex-cli: " + syx() + ": 1 byte outside messages passed over\n");
}

TEST_F(CliSyx, ExportSyxAndSyxInfo)
{
    const std::string two = m_dir.file("two.syx").string();
    // Items 5 and 7 leave a gap, which shows that each message carries its own place instead of
    // being numbered on from the first.
    const auto exported = runCli({"export-syx", file(), "--bank", "Combination A", "--items", "5,7", "-o", two});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const auto info = runCli({"syx-info", two});
    EXPECT_EQ(info.exitCode, 0);
    // Each message is 454 bytes long, so the second starts at byte 454. Names keep their padding
    // to 16 characters.
    EXPECT_EQ(info.out, "1  byte 0  combination dump  channel 1  A 005\n"
                        "    Combi 005       \n"
                        "2  byte 454  combination dump  channel 1  A 007\n"
                        "    Combi 007       \n"
                        "2 messages, 0 of other makers or models, 0 faults, 0 bytes outside messages\n");
    const auto infoJson = runCli({"syx-info", two, "--json"});
    EXPECT_EQ(infoJson.exitCode, 0);
    EXPECT_EQ(infoJson.out, "{\"file\": \"" + two + "\", \"messages\": ["
                            "{\"number\": 1, \"offset\": 0, \"length\": 454, \"function\": \"combination dump\", "
                            "\"channel\": 1, \"bank\": \"A\", \"place\": \"005\", \"names\": [\"Combi 005       \"], "
                            "\"fault\": null}, "
                            "{\"number\": 2, \"offset\": 454, \"length\": 454, \"function\": \"combination dump\", "
                            "\"channel\": 1, \"bank\": \"A\", \"place\": \"007\", \"names\": [\"Combi 007       \"], "
                            "\"fault\": null}], \"strayBytes\": 0, \"otherMessages\": 0, \"faults\": 0}\n");

    auto cut = slurp(two);
    // Two messages of 454 bytes make 908; without the last byte the file ends at 907, the offset
    // the fault names.
    cut.pop_back();
    writeFile(two, cut);
    const auto faulty = runCli({"syx-info", two, "--json"});
    // A fault changes the exit code, but the report still goes to stdout.
    EXPECT_EQ(faulty.exitCode, 1);
    EXPECT_NE(faulty.out.find("\"fault\": \"message 2, byte 907: truncated: the file ends inside the message\""),
              std::string::npos)
        << faulty.out;

    const auto solo = runCli({"export-syx", file(), "--bank", "Solo", "--items", "0", "-o", two});
    EXPECT_EQ(solo.exitCode, 1);
    // Without -o there is no default output to fall back on.
    const auto missing = runCli({"export-syx", file(), "--bank", "Program A", "--items", "0"});
    EXPECT_EQ(missing.exitCode, 2);
    const auto ontoInput = runCli({"export-syx", file(), "--bank", "Program A", "--items", "0", "-o", file()});
    EXPECT_EQ(ontoInput.exitCode, 2);
    const auto toStdout = runCli({"export-syx", file(), "--bank", "Program A", "--items", "0", "-o", "-"});
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;
    // The size is exact, so any other text on stdout beside the one program dump would fail the
    // test.
    EXPECT_EQ(toStdout.out.size(), 505u);
}

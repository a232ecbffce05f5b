// quorvex-cli's midi commands end to end: the real MIDI part on a JACK server
// of the test's own, and the fake instrument as a program on its ports.

// tests
#include "CliTestSupport.h"

// core
#include "core/document/DocumentFile.h"

// gtest
#include <gtest/gtest.h>

// std
#include <cctype>
#include <thread>

namespace quorvex::test {
namespace {

// Runs the command-line program against a fake instrument, a separate process reached through JACK
// ports. A test starts the instrument, runs a command to its end, then compares exit code and
// printed text, and often the saved file or the instrument's memory. m_memory is what the
// instrument is expected to hold at the start, while m_file is the content of file.pcg, so a
// record equal to one or the other shows whether a transfer touched it. Commands that name ports
// take them from portArgs(), and the instrument must be running before a command can reach those
// ports.
class CliMidiTest : public CliInstrumentTest {
protected:
    CliMidiTest() : CliInstrumentTest("fake-trinity-") {}

    /// Starts the fake instrument, its program edit buffer kept in edit.bin,
    /// with these extra options.
    void startInstrument(const std::vector<std::string>& options = {})
    {
        // The edit buffer goes to a file in the test's own directory, so that a test can compare
        // it byte for byte after an audition.
        std::vector<std::string> args{"--program-edit", m_dir.file("edit.bin").string()};
        args.insert(args.end(), options.begin(), options.end());
        // The class name is needed here: this method hides the base one, so an unqualified call
        // would call itself without end.
        CliInstrumentTest::startInstrument(args);
    }

    // The directions cross over: what the program sends enters the instrument at its "-in:in"
    // port, and what the program listens to is the instrument's "-out:out" port.
    [[nodiscard]] std::vector<std::string> portArgs() const
    {
        return {"--port", m_name + "-in:in", "--input", m_name + "-out:out"};
    }

    // Takes the first list by value, so it can be extended and returned while the caller's own
    // list stays as it was. The order is kept: the arguments in a come first, so the subcommand
    // must be in a.
    static std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_F(CliMidiTest, PortsAndDetectFindTheInstrument)
{
    // Channel 3 is given here so that the detect line below has a known number to report.
    startInstrument({"--channel", "3"});
    const ProcessResult ports = runCli({"midi", "ports"});
    ASSERT_EQ(ports.exitCode, 0) << ports.err;
    const auto lines = splitLines(ports.out);
    // Only the first line has a fixed position. The two port lines are searched for, because the
    // server can list other ports before, between or after them.
    EXPECT_EQ(lines.front(), "system\tJACK");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "output\t" + m_name + "-in:in"), lines.end()) << ports.out;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "input\t" + m_name + "-out:out"), lines.end()) << ports.out;

    const ProcessResult detect = runCli({"midi", "detect", "--wait", "5000"});
    ASSERT_EQ(detect.exitCode, 0) << detect.err << m_instrument->output() << s_server->log();
    // The whole output is compared, so exactly one instrument may be reported. Its fields are
    // separated by tabs: the port to send to, the port to listen to, the channel and the model.
    EXPECT_EQ(detect.out, m_name + "-in:in\t" + m_name + "-out:out\tchannel 3\tTrinity\n");
}

TEST_F(CliMidiTest, ReceiveEverythingMakesTheInstrumentsMemoryAFile)
{
    startInstrument({"--channel", "5"});
    // Without ports named, the instrument is found and its channel taken.
    const ProcessResult result = runCli({"midi", "receive", "all", "-o", m_dir.file("received.pcg").string(), "--wait", "5000"});
    ASSERT_EQ(result.exitCode, 0) << result.err << m_instrument->output() << s_server->log();
    // The comparison uses a document read back from disk, so it covers the saving of the file as
    // well as the transfer.
    CMDIDoc received;
    readFile(received, m_dir.file("received.pcg"));
    for (BankIndex bank = 0; bank < kBankCount; ++bank)
        if (bank != kBankSolo) {
            // Bank by bank, the label tells which one differs. Solo is skipped because it cannot
            // be received, as the last part of this test shows.
            EXPECT_EQ(bankRecordBytes(received, bank), bankRecordBytes(m_memory, bank)) << kBanks[std::size_t(bank)].label;
        }

    // As .syx, on the instrument's channel.
    const ProcessResult syx = runCli({"midi", "receive", "Program B", "-o", m_dir.file("b.syx").string(), "--channel",
                                      "5", "--port", m_name + "-in:in", "--input", m_name + "-out:out"});
    ASSERT_EQ(syx.exitCode, 0) << syx.err;
    const std::vector<std::uint8_t> bytes = readFileBytes(m_dir.file("b.syx"));
    // Stops the test on a truncated file, before the byte at index 2 is read.
    ASSERT_GE(bytes.size(), 4u);
    // The low half of this byte is the channel counted from 0, so channel 5 is stored as 4.
    EXPECT_EQ(bytes[2], 0x34); // channel 5
    CMDIDoc bankB;
    DocumentFile().open(bankB, m_dir.file("b.syx").string());
    // Bank index 1 is Program B: indexes 0 to 3 are Program A to D, and 4 to 7 are Combination A
    // to D.
    EXPECT_EQ(bankRecordBytes(bankB, 1), bankRecordBytes(m_memory, 1));

    // Solo has no address to ask for: refused before any port is opened.
    const ProcessResult solo = runCli({"midi", "receive", "solo", "-o", m_dir.file("solo.pcg").string()});
    EXPECT_EQ(solo.exitCode, 2);
    // Searching backwards from position 0 can only match at the very start, so this demands that
    // the error output begins with the message but lets more text follow.
    EXPECT_EQ(solo.err.rfind("quorvex-cli: the Solo bank cannot be received: the instrument's MIDI implementation "
                             "gives it no address\n", 0), 0u) << solo.err;
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("solo.pcg")));
}

TEST_F(CliMidiTest, SendStoresTheItemsAtTheirPlacesAndAuditionFillsTheEditBuffer)
{
    startInstrument();
    const std::string file = m_dir.file("file.pcg").string();
    // Without --yes the command puts its question on the error output and ends with 2 instead of
    // sending.
    const ProcessResult unconfirmed = runCli(join({"midi", "send", file, "--bank", "Program B", "--items", "3-7"}, portArgs()));
    EXPECT_EQ(unconfirmed.exitCode, 2);
    // Items 3 to 7 are five programs, both ends included, and the numbers are printed with three
    // digits.
    EXPECT_NE(unconfirmed.err.find("Send 5 programs to Program B 003\u2013007 in the instrument?"), std::string::npos)
        << unconfirmed.err;

    const ProcessResult sent = runCli(join({"midi", "send", file, "--bank", "Program B", "--items", "3-7", "--yes"}, portArgs()));
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    // The range 0-127 is the whole of Combination D, sent with --no-pacing, while the five
    // programs above went with pacing.
    const ProcessResult bank = runCli(join({"midi", "send", file, "--bank", "Combination D", "--items", "0-127", "--yes",
                                            "--no-pacing"}, portArgs()));
    ASSERT_EQ(bank.exitCode, 0) << bank.err;
    // An audition stores nothing at a place: program 9 should appear in the edit buffer alone,
    // which the last two checks of this test confirm.
    const ProcessResult played = runCli(join({"midi", "audition", file, "--bank", "Program A", "--item", "9"}, portArgs()));
    ASSERT_EQ(played.exitCode, 0) << played.err;

    // Read once, after all three commands, so a stray write by any of them shows in the
    // comparisons below.
    const CMDIDoc after = instrumentMemory();
    EXPECT_EQ(bankRecordBytes(after, 1, 0, 3), bankRecordBytes(m_memory, 1, 0, 3));
    // The last two arguments are the first item and the count: 3 and 5 cover B 003 to 007, which
    // must now be the file's. The lines around this one cover 000 to 002 and everything from 008
    // on, which must still be the instrument's.
    EXPECT_EQ(bankRecordBytes(after, 1, 3, 5), bankRecordBytes(m_file, 1, 3, 5));
    EXPECT_EQ(bankRecordBytes(after, 1, 8), bankRecordBytes(m_memory, 1, 8));
    EXPECT_EQ(bankRecordBytes(after, 7), bankRecordBytes(m_file, 7));
    // Program A is the bank the audition read from in the file. The instrument's own Program A
    // must not have changed.
    EXPECT_EQ(bankRecordBytes(after, 0), bankRecordBytes(m_memory, 0));
    EXPECT_EQ(readFileBytes(m_dir.file("edit.bin")), bankRecordBytes(m_file, 0, 9, 1));
}

TEST_F(CliMidiTest, TheInstrumentsRefusalsReachTheUserInWords)
{
    // The instrument is started with its protection on, so the store that follows is refused by
    // the instrument and not by the command line.
    startInstrument({"--protect", "1"});
    const std::string file = m_dir.file("file.pcg").string();
    const ProcessResult protectedMemory =
        runCli(join({"midi", "send", file, "--bank", "Program A", "--items", "0", "--yes"}, portArgs()));
    EXPECT_EQ(protectedMemory.exitCode, 1);
    // The user must read what to change on the instrument, not just that the transfer failed.
    EXPECT_NE(protectedMemory.err.find("Turn Memory Protect Program off"), std::string::npos) << protectedMemory.err;

    // The instrument was started without a channel option and is addressed here on channel 9. The
    // message must then point to the instrument's setting as something to check.
    const ProcessResult wrongChannel = runCli(join({"midi", "audition", file, "--bank", "Program A", "--item", "0",
                                                    "--channel", "9"}, portArgs()));
    EXPECT_EQ(wrongChannel.exitCode, 1);
    EXPECT_NE(wrongChannel.err.find("Enable Exclusive is on"), std::string::npos) << wrongChannel.err;
    // After one refused store and one failed audition, Program A must be as it was at the start.
    EXPECT_EQ(bankRecordBytes(instrumentMemory(), 0), bankRecordBytes(m_memory, 0));
}

TEST_F(CliMidiTest, OutIsCheckedBeforeAnythingIsAskedFor)
{
    // A port that is not there: a transfer begun would fail on it instead.
    const std::vector<std::string> noPort{"--port", "no such port", "--input", "no such port either"};
    const std::filesystem::path existing = m_dir.file("lib.pcg");
    const std::filesystem::path readOnly = m_dir.path() / "read-only";
    std::filesystem::create_directory(readOnly);
    // With read and search rights but no write right, the directory can be entered and looked
    // into, but no file can be created in it.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    struct Case {
        std::string out;
        std::vector<std::string> extra;
        int exitCode;
        std::string words;
    };
    // Exit code 2 stands for an output that exists and was not to be replaced, 1 for one that
    // cannot be written or for a transfer that failed. /dev/full appears twice: it exists, so it
    // needs --force, and with --force it is still refused because it is not a plain file.
    const Case cases[] = {
        {existing.string(), {}, 2, existing.string() + " exists; --force replaces it"},
        {"/dev/full", {}, 2, "/dev/full exists; --force replaces it"},
        {"/dev/full", {"--force"}, 1, "quorvex-cli: /dev/full: Invalid filename. (not a plain file)"},
        {(m_dir.path() / "missing" / "x.pcg").string(), {}, 1, (m_dir.path() / "missing").string()},
        {(readOnly / "x.pcg").string(), {}, 1, "read-only"},
        // Nothing in the way: the transfer begins, and meets the missing port.
        {existing.string(), {"--force"}, 1, "There is no MIDI output port named \"no such port\""},
        {m_dir.file("new.pcg").string(), {}, 1, "There is no MIDI output port named \"no such port\""},
    };
    const std::vector<std::uint8_t> before = readFileBytes(m_dir.file("file.pcg"));
    writeFile(existing, before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out + (c.extra.empty() ? "" : " " + c.extra.front()));
        // Each case names the missing ports, so the message tells how far the command got: words
        // about the output mean it stopped at the check, words about the port mean it went on to
        // the transfer.
        const ProcessResult result = runCli(join(join({"midi", "receive", "all", "-o", c.out}, c.extra), noPort));
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(c.words), std::string::npos) << result.err;
        // This holds for the --force case too: permission to replace the file must not empty it
        // before there is something to put in its place.
        EXPECT_EQ(readFileBytes(existing), before);
    }
    // The case for new.pcg passed the output check and failed at the port, and must not leave an
    // empty file behind.
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("new.pcg")));
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);

    // With --force, what arrives replaces the file.
    startInstrument();
    // The same existing file as above, now with ports that are there, so the transfer completes
    // and the replacement really happens.
    const ProcessResult forced = runCli(join({"midi", "receive", "Globals", "-o", existing.string(), "--force"}, portArgs()));
    ASSERT_EQ(forced.exitCode, 0) << forced.err;
    CMDIDoc received;
    readFile(received, existing);
    EXPECT_EQ(bankRecordBytes(received, kBankGlobals), bankRecordBytes(m_memory, kBankGlobals));
}

TEST_F(CliMidiTest, PortsAreNamedByAPartOfTheirNameThatNamesOne)
{
    startInstrument();
    const std::string out = m_dir.file("g.pcg").string();
    // Letter case aside, any part that names one port.
    std::string upper = m_name + "-IN";
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // The output port is given in capitals and without its ending ":in", the input port without
    // ":out". Each part still fits only one port while a single instrument runs.
    const ProcessResult part = runCli({"midi", "receive", "Globals", "-o", out, "--port", upper, "--input",
                                       m_name + "-out"});
    ASSERT_EQ(part.exitCode, 0) << part.err;

    // A second instrument whose names hold the first one's.
    BackgroundProcess twin(QUORVEX_FAKE_INSTRUMENT_PATH, {"--name", m_name + "-twin"}, m_dir.path(), "twin");
    // The twin's port must be registered before the command runs. Otherwise the short name would
    // still fit one port only and the receive would succeed.
    ASSERT_TRUE(s_server->waitForPort(m_name + "-twin-in:in")) << twin.output();
    // Only --port is ambiguous here. The text given for --input ends in "-out:out" directly after
    // the name, which the twin's "-twin-out:out" does not contain.
    const ProcessResult several = runCli({"midi", "receive", "Globals", "-o", m_dir.file("h.pcg").string(),
                                          "--port", m_name, "--input", m_name + "-out:out"});
    EXPECT_EQ(several.exitCode, 2);
    EXPECT_NE(several.err.find("\"" + m_name + "\" is in the names of 2 MIDI output ports"), std::string::npos)
        << several.err;
    // The candidates are listed one to a line, so that the user can copy the full name of the one
    // that is meant.
    EXPECT_NE(several.err.find("\n  " + m_name + "-in:in\n  " + m_name + "-twin-in:in\n"), std::string::npos)
        << several.err;
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("h.pcg")));
}

TEST_F(CliMidiTest, TwoReceivesOnOnePortEachGetTheirOwnBank)
{
    startInstrument();
    const std::string a = m_dir.file("a.pcg").string(), b = m_dir.file("b.pcg").string();
    ProcessResult first;
    // The thread only runs the command and stores its result. The checks stay on the test's own
    // thread.
    std::thread other([&] { first = runCli(join({"midi", "receive", "Program A", "-o", a}, portArgs())); });
    const ProcessResult second = runCli(join({"midi", "receive", "Program B", "-o", b}, portArgs()));
    // Must come before the first check: it makes the thread's write to first visible here, and a
    // failing ASSERT returns from the function, which would destroy a thread still joinable and
    // end the whole test program.
    other.join();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    CMDIDoc bankA, bankB;
    readFile(bankA, a);
    readFile(bankB, b);
    // Both commands listen to the same instrument port, so each could take the other's answer for
    // its own. Bank A in file a and bank B in file b show that neither did.
    EXPECT_EQ(bankRecordBytes(bankA, 0), bankRecordBytes(m_memory, 0));
    EXPECT_EQ(bankRecordBytes(bankB, 1), bankRecordBytes(m_memory, 1));
}

TEST_F(CliMidiTest, AReceiveStoppedPartWaySavesWhatArrivedOnlyWithPartial)
{
    const std::string out = m_dir.file("part.pcg").string();
    // The order matters: the run without --partial comes first and must leave no file, then the
    // run with it creates the file that is read after the loop.
    for (const bool partial : {false, true}) {
        SCOPED_TRACE(partial);
        // The instrument answers three requests, then falls silent.
        startInstrument({"--answers", "3"});
        std::vector<std::string> args = join({"midi", "receive", "all", "-o", out}, portArgs());
        if (partial)
            args.push_back("--partial");
        const ProcessResult result = runCli(args);
        EXPECT_EQ(result.exitCode, 1) << result.err;
        // Ten requests are the four program banks, the four combination banks, Drums and Globals.
        // With three answered, the fourth, Program D, is the one that fails.
        EXPECT_NE(result.err.find("quorvex-cli: midi receive: The instrument stopped answering: Program D did not "
                                  "come (request 4 of 10).\n"),
                  std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find("Program A, Program B and Program C arrived whole; Program D, Combination A, "
                                  "Combination B, Combination C, Combination D, Drums and Globals did not."),
                  std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find(partial ? "What arrived is in " + out + "."
                                          : "Nothing was saved: --partial saves what arrived."),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(std::filesystem::exists(out), partial);
        // The next round starts an instrument under the same name, so this one is let go first.
        m_instrument.reset();
    }
    CMDIDoc received;
    readFile(received, out);
    for (const BankIndex bank : {0, 1, 2})
        EXPECT_EQ(bankRecordBytes(received, bank), bankRecordBytes(m_memory, bank)) << bank;
    // Samples of the banks that did not come, Program D and Combination A among them. They must
    // differ from the instrument's, or the file would hold data the message says never arrived.
    for (const BankIndex bank : {3, 4, kBankDrums, kBankGlobals})
        EXPECT_NE(bankRecordBytes(received, bank), bankRecordBytes(m_memory, bank)) << bank;
}

} // namespace
} // namespace quorvex::test

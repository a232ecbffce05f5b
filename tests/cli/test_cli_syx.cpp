// quorvex-cli with .syx files: converting both ways, what is said on stderr,
// --channel, export-syx and syx-info; which files every command reads as
// SysEx, and how a document read from one is saved.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/sysex/Message.h"
#include "core/sysex/SyxStream.h"

// support
#include "CliTestSupport.h"
#include "PcgBuilder.h"

// gtest
#include <gtest/gtest.h>

// std
#include <filesystem>

// POSIX
#include <sys/stat.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

// Each test starts from a fresh document that SetUp writes to disk, and drives the command line
// program on it through runCli. A test that needs other contents calls writeInput again with its
// own document.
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
    // Only names a path in the test's folder; the file exists once a command or writeFile has
    // written it.
    [[nodiscard]] std::string syx() const { return m_dir.file("out.syx").string(); }
};

} // namespace

TEST_F(CliSyx, SaveConvertsToSyxAndBackByteForByte)
{
    const auto toSyx = runCli({"save", file(), "-o", syx(), "--channel", "16"});
    ASSERT_EQ(toSyx.exitCode, 0) << toSyx.err;
    // Silence matters here: this document fills no Solo bank, so nothing is left out of the SysEx
    // and no note is due.
    EXPECT_EQ(toSyx.err, "");
    const auto contents = sysex::readStream(slurp(syx()));
    // Four bank dumps (the file holds B beside A), the kits, the global block.
    ASSERT_EQ(contents.entries.size(), 4u + 12u + 1u);
    // The option counts channels from 1 and the stream from 0, so --channel 16 is read back as 15.
    EXPECT_EQ(contents.channel, 15);

    const auto back = runCli({"save", syx(), "-o", out()});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(slurp(out()), slurp(file()));

    // A .syx saved onto itself keeps its format and its channel.
    const auto again = runCli({"save", syx()});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // No --channel was given this time, so 15 can only come from the file that was read. Falling
    // back to the default would give 0, which syx-info prints as channel 1.
    EXPECT_EQ(sysex::readStream(slurp(syx())).channel, 15);

    // 17 is the first value past the range. Exit code 2 marks a command line that is refused, as
    // against 1 for work that failed.
    const auto bad = runCli({"save", file(), "-o", syx(), "--channel", "17"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--channel takes a MIDI channel from 1 to 16"), std::string::npos);
}

TEST_F(CliSyx, StderrSaysWhatWasPassedOverAndWhatIsLeftOut)
{
    CMDIDoc doc;
    fillBank(doc, 0, 2, "Prog");
    fillBank(doc, kBankSolo, 3, "Solo");
    writeInput(doc);
    const auto saved = runCli({"save", file(), "-o", syx()});
    ASSERT_EQ(saved.exitCode, 0);
    // The note counts the whole Solo bank, 64 places, although only three names were given to
    // fillBank. Leaving it out is no failure: the exit code stays 0.
    EXPECT_EQ(saved.err, "quorvex-cli: " + syx()
                             + ": 64 solo programs are left out: the Solo bank has no SysEx address.\n");

    auto bytes = slurp(syx());
    // 0x55 stands outside any F0 to F7 pair and gives the one stray byte. F0 41 F7 is a complete
    // message, but its maker byte is 0x41 where Trinity messages have 0x42, so it counts as
    // another maker's and not as a fault.
    bytes.insert(bytes.end(), {0x55, 0xF0, 0x41, 0xF7});
    writeFile(syx(), bytes);
    const auto listed = runCli({"list", syx(), "--bank", "Program A"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // The whole of stderr is compared, so the order counts as well: messages first, then bytes,
    // each with a singular noun for one.
    EXPECT_EQ(listed.err, "quorvex-cli: " + syx() + ": 1 message of other makers or models passed over\n"
                              "quorvex-cli: " + syx() + ": 1 byte outside messages passed over\n");
}

TEST_F(CliSyx, ExportSyxAndSyxInfo)
{
    const std::string two = m_dir.file("two.syx").string();
    // Items 5 and 7 leave a gap on purpose: each must become a message of its own that carries its
    // own place, not a run that starts at 5.
    const auto exported = runCli({"export-syx", file(), "--bank", "Combination A", "--items", "5,7", "-o", two});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const auto info = runCli({"syx-info", two});
    EXPECT_EQ(info.exitCode, 0);
    // Offsets count from 0, so the second message starts at 454, the length of the first. Names
    // are shown at their full 16 characters: the nine of "Combi 005" and seven spaces.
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
    // Takes away the closing F7 of the second message. Of 2 x 454 = 908 bytes 907 remain, and the
    // fault names byte 907, the offset at which the file ends. One fault is enough for exit code
    // 1, though the first message is still whole.
    cut.pop_back();
    writeFile(two, cut);
    const auto faulty = runCli({"syx-info", two, "--json"});
    EXPECT_EQ(faulty.exitCode, 1);
    EXPECT_NE(faulty.out.find("\"fault\": \"message 2, byte 907: truncated: the file ends inside the message\""),
              std::string::npos)
        << faulty.out;

    const auto solo = runCli({"export-syx", file(), "--bank", "Solo", "--items", "0", "-o", two});
    EXPECT_EQ(solo.exitCode, 1);
    const auto missing = runCli({"export-syx", file(), "--bank", "Program A", "--items", "0"});
    EXPECT_EQ(missing.exitCode, 2);
    // Unlike save, which may write a .syx onto itself, export-syx refuses its own input as the
    // target, with the same code as a missing -o.
    const auto ontoInput = runCli({"export-syx", file(), "--bank", "Program A", "--items", "0", "-o", file()});
    EXPECT_EQ(ontoInput.exitCode, 2);
    const auto toStdout = runCli({"export-syx", file(), "--bank", "Program A", "--items", "0", "-o", "-"});
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;
    // Exactly one program dump of 505 bytes: a status line or a translated line ending on stdout
    // would change the size.
    EXPECT_EQ(toStdout.out.size(), 505u);
}

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes joined(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

/// One program, "Found Piano", as a single dump at A000.
Bytes pianoDump()
{
    CMDIDoc doc;
    fillBank(doc, 0, std::vector<std::string>{"Found Piano"});
    // The format set here makes fileBytes write SysEx messages instead of a PCG file.
    doc.m_format = DocumentFormat::Syx;
    return fileBytes(doc);
}

} // namespace

TEST(CliSyxRecognition, EveryCommandThatReadsFilesTakesTheSameBytesAsSysex)
{
    const Bytes piano = pianoDump();
    // 0x42 does occur in this message, but three bytes in. The maker byte is the one right after
    // F0, here 0x41, so a reader that merely looked for 0x42 would take it wrongly.
    const Bytes roland{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    const Bytes universal{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    const Bytes reply = sysex::encode(sysex::deviceInquiryReply(0, 0x0001));
    // Half a dump has its F0 but no F7. The division rounds down: 505 bytes would give 252, and
    // the expected fault below names that size as the place where the file ends.
    Bytes half(piano.begin(), piano.begin() + static_cast<std::ptrdiff_t>(piano.size() / 2));
    Bytes broken;
    // Each message is properly closed, so the reader can go on to the next and count all 1000.
    // After the function byte 0x4C comes one parameter byte where four are expected; the fault is
    // placed at offset 6, the F7 that ends the message too early.
    for (int i = 0; i < 1000; ++i)
        broken.insert(broken.end(), {0xF0, 0x42, 0x30, 0x3B, 0x4C, 0x00, 0xF7});
    const std::string truncated = ": truncated: the file ends inside the message).";
    // openExit is 0 in every row: even a file with nothing but faults opens, as a document without
    // the program, and of the commands run here check alone answers 1.
    struct Case {
        const char* name;
        Bytes bytes;
        bool piano;        ///< every command reads it and finds the program
        int openExit;      ///< of list and info
        std::string check; ///< check's line after "PATH: "
    };
    // Either the name or the first byte is enough. "roland-first" has no extension but begins with
    // F0, so it is read as SysEx; the stray bytes begin with 00, so they need the .syx name, and
    // under .bin the program is not found.
    const std::vector<Case> cases{
        {"stray.syx", joined({{0x00, 0x7F, 0xF7}, piano}), true, 0, "OK"},
        // Without the name the bytes are what the PCG reader makes of them.
        {"stray.bin", joined({{0x00, 0x7F, 0xF7}, piano}), false, 0, "OK"},
        {"roland-first.syx", joined({roland, piano}), true, 0, "OK"},
        {"roland-first", joined({roland, piano}), true, 0, "OK"},
        {"universal-first.syx", joined({universal, piano}), true, 0, "OK"},
        {"reply-first.syx", joined({reply, piano}), true, 0, "OK"},
        {"empty.syx", {}, false, 0, "OK"},
        {"lone.syx", {0xF0}, false, 0, "No usable Trinity message (message 1, byte 1" + truncated},
        {"half.syx", half, false, 0,
         "No usable Trinity message (message 1, byte " + std::to_string(half.size()) + truncated},
        {"broken.syx", broken, false, 0,
         "No usable Trinity message: all 1000 have faults (the first: message 1, byte 6: bad parameter: "
         "1 parameter bytes, 4 expected)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that the folder search below meets just this file and its
        // copy.
        TempDir dir;
        const std::string path = dir.file(c.name).string();
        // The prefix goes in front to keep the extension, since the copy must be recognised in the
        // same way as the file itself.
        const std::string copy = dir.file(std::string("copy-") + c.name).string();
        writeFile(path, c.bytes);
        writeFile(copy, c.bytes);

        const auto list = runCli({"list", path, "--bank", "Program A"});
        EXPECT_EQ(list.exitCode, c.openExit) << list.err;
        // Comparing with c.piano tests both directions: the program must be found in some rows and
        // must not turn up in the others.
        EXPECT_EQ(list.out.find("Found Piano") != std::string::npos, c.piano) << list.out;
        const auto info = runCli({"info", path});
        EXPECT_EQ(info.exitCode, c.openExit) << info.err;
        EXPECT_EQ(info.out.find("Program A: 1\n") != std::string::npos, c.piano) << info.out;

        const auto check = runCli({"check", path});
        EXPECT_EQ(check.out, path + ": " + c.check + "\n");
        EXPECT_EQ(check.exitCode, c.check == "OK" ? 0 : 1);

        // The search takes the file as opening does, named and in a folder;
        // a file of no bytes and one that is no document are passed over.
        const auto named = runCli({"grep", "Found Piano", path});
        const auto folder = runCli({"grep", "Found Piano", dir.path().string()});
        EXPECT_EQ(named.exitCode, 0) << named.err;
        EXPECT_EQ(folder.exitCode, 0) << folder.err;
        EXPECT_EQ(named.out.find(path + "\t") != std::string::npos, c.piano) << named.out;
        EXPECT_EQ(folder.out.find(copy + "\t") != std::string::npos, c.piano) << folder.out;
        // Nothing is said about stray bytes or faults when a folder is searched, whereas list does
        // report stray bytes on stderr.
        EXPECT_EQ(folder.err, "");

        const auto duplicates = runCli({"duplicates", path, copy});
        EXPECT_EQ(duplicates.exitCode, c.openExit) << duplicates.err;
        EXPECT_EQ(duplicates.out.find(copy + "\tProgram A") != std::string::npos, c.piano) << duplicates.out;
        const auto diff = runCli({"diff", path, copy});
        EXPECT_EQ(diff.exitCode, c.openExit == 0 ? 0 : 2) << diff.err;
    }
}

TEST(CliSyxRecognition, SyxInfoCountsStrayBytesAndOpensAsTheOtherCommandsDo)
{
    TempDir dir;
    const std::string path = dir.file("stray.syx").string();
    // The F7 counts as stray too, as no F0 came before it. That makes three bytes, and the dump is
    // reported at byte 3 because offsets count from the start of the file, stray bytes included.
    writeFile(path, joined({{0x00, 0x7F, 0xF7}, pianoDump()}));
    const auto info = runCli({"syx-info", path});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("1  byte 3  program dump  channel 1  A 000\n    Found Piano     \n"), std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find("1 message, 0 of other makers or models, 0 faults, 3 bytes outside messages\n"),
              std::string::npos);
    const auto listed = runCli({"list", path});
    EXPECT_EQ(listed.err, "quorvex-cli: " + path + ": 3 bytes outside messages passed over\n");

    // A FIFO without a writer is empty at once; a file longer than any the
    // program reads is refused by its size, before it is read.
    const std::string fifo = dir.file("fifo.syx").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A plain blocking open for reading waits until a writer appears, and would hang the test
    // here.
    const auto empty = runCli({"syx-info", fifo});
    EXPECT_EQ(empty.exitCode, 0) << empty.err;
    EXPECT_EQ(empty.out, "0 messages, 0 of other makers or models, 0 faults, 0 bytes outside messages\n");
    // Opened as a document it is refused, as a pipe that ends before a header is:
    // only a plain file of no bytes is an empty .syx file.
    const auto checked = runCli({"check", fifo});
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_EQ(checked.out, fifo + ": Unexpected file format.\n");
    const std::string huge = dir.file("huge.syx").string();
    std::filesystem::copy_file(path, huge);
    // The copy still begins with a valid dump, so its size is the only reason left to refuse it;
    // one byte over the limit is the smallest size that must fail.
    std::filesystem::resize_file(huge, DocumentFile::kMaxReadBytes + 1);
    const auto refused = runCli({"syx-info", huge});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("bytes long, more than any PCG file holds"), std::string::npos) << refused.err;
}

TEST(CliSyxRecognition, SyxInfoJsonWritesNamesAsEveryOtherJsonOutputDoes)
{
    TempDir dir;
    CMDIDoc doc;
    // E9 is é as a single byte, and the tab is a control character that JSON may not hold raw.
    fillBank(doc, 0, std::vector<std::string>{std::string("Caf\xE9\tOne")});
    doc.m_format = DocumentFormat::Syx;
    const std::string path = dir.file("names.syx").string();
    writeFile(path, fileBytes(doc));
    const auto info = runCli({"syx-info", path, "--json"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    const auto exported = runCli({"export", path, "--format", "json"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // The same name text in both: é, and the tab as its picture.
    const std::string name = "\"Caf\xC3\xA9\xE2\x90\x89One";
    EXPECT_NE(exported.out.find(name), std::string::npos) << exported.out;
    // The name has eight characters, so eight spaces fill it to 16 before the closing quote. The
    // check on export stops short of the quote and leaves open whether padding follows.
    EXPECT_NE(info.out.find(name + "        \""), std::string::npos) << info.out;
}

TEST(CliSyxRecognition, ADocumentReadFromSysexIsSavedAsSysexByItsName)
{
    TempDir dir;
    const std::string source = dir.file("source.syx").string();
    writeFile(source, pianoDump());
    // An empty .syx file that an edit fills is written as SysEx.
    const std::string empty = dir.file("x.syx").string();
    // With no bytes to go by, the .syx name alone can tell copy to write SysEx.
    writeFile(empty, Bytes{});
    const auto copied = runCli({"copy", source, "--bank", "Program A", "--items", "0", "--into", empty});
    ASSERT_EQ(copied.exitCode, 0) << copied.err;
    const Bytes written = slurp(empty);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written[0], 0xF0);

    // A truncated .syx saved onto itself would become an empty file: refused, the file kept.
    const std::string cut = dir.file("t.syx").string();
    Bytes half = pianoDump();
    half.resize(half.size() / 2);
    writeFile(cut, half);
    const auto saved = runCli({"save", cut});
    EXPECT_EQ(saved.exitCode, 1);
    EXPECT_NE(saved.err.find("Failed to save document. (the document holds nothing that SysEx messages carry)"),
              std::string::npos)
        << saved.err;
    // The refusal has to come before the target is touched: the half dump must still be there byte
    // for byte.
    EXPECT_EQ(slurp(cut), half);
}

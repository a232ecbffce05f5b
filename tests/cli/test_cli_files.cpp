// quorvex-cli info, check and save, run as a program on generated files.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"
#include "core/reports/ListExport.h"

// support
#include "PcgBuilder.h"
#include "CliTestSupport.h"

// cli: the shared parsing is compiled in here, so it is tested without a process
#include "../../src/cli/CliSupport.cpp"

// gtest
#include <gtest/gtest.h>

// std
#include <thread>
#include <utility>

// POSIX: pipes and FIFOs
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvex;
using namespace quorvex::test;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;


/// Program A with 5 records, 10 solo programs and one global block, then
/// three bytes after the globals that entry 5 does not describe.
Bytes sampleFile()
{
    CMDIDoc doc;
    // These counts are full banks. Saving fills short ones, for example 10 solos up to 64, so only
    // full banks let the tests below expect a saved copy that equals these bytes exactly.
    fillBank(doc, 0, 128);
    fillBank(doc, 1, 128);
    fillBank(doc, kBankSolo, 64);
    fillBank(doc, kBankGlobals, 1);
    auto bytes = fileBytes(doc);
    bytes.insert(bytes.end(), {7, 8, 9});
    return bytes;
}

/// Every bank full, and a MOSS section of two programs described by entry 5.
Bytes v3File()
{
    CMDIDoc doc;
    fillAllBanks(doc);
    auto bytes = fileBytes(doc);
    // The last four bytes are the section size, high byte first: 0x0414 is 1044, which is 2 + 2 *
    // 521. The bytes appended below must add up to the same number.
    const std::uint8_t entry5[8] = {0x00, 0x05, 0x00, 0x01, 0x00, 0x00, 0x04, 0x14}; // size 2 + 2 * 521
    // Overwrites the eight bytes of the table entry in place, so the sections behind the table
    // keep their offsets.
    std::copy(entry5, entry5 + 8, bytes.begin() + 72);
    // The section opens with a two-byte word, followed by the two programs of 521 bytes each.
    bytes.insert(bytes.end(), {0x00, 0x04});
    bytes.insert(bytes.end(), 2 * 521, 0x5C);
    return bytes;
}

} // namespace

TEST(CliFiles, InfoListsEveryBank)
{
    TempDir dir;
    const auto path = dir.file("sample.pcg").string();
    writeFile(path, sampleFile());
    const auto r = runCli({"info", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The whole output is compared, so empty banks must be listed with 0 and the order of the
    // lines is fixed. There is no MOSS line here, as this file has only three stray bytes at its
    // end.
    EXPECT_EQ(r.out, "File: " + path + "\nSize: " + std::to_string(sampleFile().size())
                         + " bytes\n"
                           "Program A: 128\nProgram B: 128\nProgram C: 0\nProgram D: 0\n"
                           "Combination A: 0\nCombination B: 0\nCombination C: 0\nCombination D: 0\n"
                           "Solo: 64\nDrums: 0\nGlobals: 1\nTrailing bytes: 3\n");
}

TEST(CliFiles, InfoJsonCountsTheTrailingPrograms)
{
    TempDir dir;
    const auto path = dir.file("v3.pcg").string();
    writeFile(path, v3File());
    const auto r = runCli({"info", "--json", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The 1044 trailing bytes are counted in full, including the two-byte word in front of the
    // programs, while mossPrograms gives the two programs inside them.
    EXPECT_EQ(r.out, "{\"file\": \"" + path + "\", \"size\": 523585, \"trailingBytes\": 1044, \"mossPrograms\": 2, "
                     "\"banks\": {\"Program A\": 128, \"Program B\": 128, \"Program C\": 128, \"Program D\": 128, "
                     "\"Combination A\": 128, \"Combination B\": 128, \"Combination C\": 128, \"Combination D\": 128, "
                     "\"Solo\": 128, \"Drums\": 24, \"Globals\": 1}}\n");
    const auto text = runCli({"info", path});
    EXPECT_NE(text.out.find("Trailing bytes: 1044\nMOSS programs: 2\n"), std::string::npos) << text.out;
}

TEST(CliFiles, InfoReadsAPipeToItsEndAndReportsWhatItRead)
{
    // As `cat FILE | quorvex-cli info /dev/stdin`: the tool gets the read end
    // of a pipe, which has no size of its own, while this process writes.
    int ends[2];
    // Close-on-exec matters for the write end: if the tool inherited a copy of it, the pipe would
    // stay open for writing after the thread closes its own end, and the tool would wait for more
    // data without end.
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ASSERT_EQ(::fcntl(ends[0], F_SETFD, 0), 0); // the read end stays open in the tool
    const Bytes bytes = sampleFile();
    // A pipe holds a limited amount, so writing everything before the tool starts could block
    // forever. The thread feeds it while runCli waits, and closing the write end at the end is
    // what lets the tool see the end of its input.
    std::thread writer([&] {
        for (std::size_t done = 0; done < bytes.size();) {
            // One write may take only part of the data, so the loop moves on by the count that was
            // really written and stops at an error.
            const ssize_t put = ::write(ends[1], bytes.data() + done, bytes.size() - done);
            if (put <= 0)
                break;
            done += static_cast<std::size_t>(put);
        }
        ::close(ends[1]);
    });
    // The descriptor keeps its number in the child, so this path opens the inherited read end.
    const auto r = runCli({"info", "/dev/fd/" + std::to_string(ends[0])});
    writer.join();
    ::close(ends[0]);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The size must come from counting what was read, since the pipe itself reports none.
    EXPECT_NE(r.out.find("\nSize: " + std::to_string(bytes.size()) + " bytes\n"), std::string::npos) << r.out;
}

TEST(CliFiles, EndlessOrSilentInputIsRefused)
{
    TempDir dir;
    const auto fifo = dir.file("fifo").string();
    // Nobody opens this FIFO for writing, so a plain blocking open in the tool would hang. The
    // other path, /dev/zero, opens at once but never ends.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo}) {
        const auto r = runCli({"info", path});
        EXPECT_EQ(r.exitCode, 1) << path;
        // Searching backwards from position 0 can only match at the start, so this is a "begins
        // with" test. The cause in the parentheses differs between the two inputs and is left
        // open.
        EXPECT_EQ(r.err.rfind("quorvex-cli: " + path + ": Unexpected file format. (", 0), 0u) << r.err;
    }
}

TEST(CliFiles, InfoJsonIsValidUtf8WhateverTheFileName)
{
    TempDir dir;
    // Latin-1 "é" is no UTF-8; each such byte becomes \udcNN. UTF-8 stays as it is.
    for (const auto& [name, shown] : {std::pair<std::string, std::string>{"caf\xE9.pcg", "caf\\udce9.pcg"},
                                      {"caf\xC3\xA9.pcg", "caf\xC3\xA9.pcg"}}) {
        const auto path = dir.file(name).string();
        writeFile(path, sampleFile());
        const auto r = runCli({"info", "--json", path});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out.rfind("{\"file\": \"" + dir.path().string() + "/" + shown + "\", \"size\": ", 0), 0u) << r.out;
    }
}

TEST(CliSupport, JsonQuotingEscapesEveryByteThatIsNoUtf8)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain \"q\" \\ \t\x01", "\"plain \\\"q\\\" \\\\ \\t\\u0001\""},
        {"\xF0\x9F\x8E\xB9 \xE2\x82\xAC \xC3\xA9", "\"\xF0\x9F\x8E\xB9 \xE2\x82\xAC \xC3\xA9\""}, // 4, 3, 2 bytes
        {"\xC0\x80", "\"\\udcc0\\udc80\""},                 // overlong NUL
        {"\xED\xA0\x80", "\"\\udced\\udca0\\udc80\""},     // a surrogate in UTF-8
        {"\xF4\x90\x80\x80", "\"\\udcf4\\udc90\\udc80\\udc80\""}, // beyond U+10FFFF
        {"\xE2\x82", "\"\\udce2\\udc82\""},                 // cut short
        {"\x80x", "\"\\udc80x\""},                            // a stray continuation byte
    };
    for (const auto& [text, json] : cases)
        EXPECT_EQ(reports::jsonQuoted(text), json);
}

TEST(CliFiles, SavingThroughADanglingLinkCreatesTheFileItNames)
{
    TempDir dir;
    const auto in = dir.file("in.pcg").string();
    writeFile(in, sampleFile());
    // The link's target is relative, so it counts from the link's folder and not from where the
    // tool runs. Nothing exists there yet.
    fs::create_symlink("target.pcg", dir.file("link.pcg"));
    const auto r = runCli({"save", in, "-o", dir.file("link.pcg").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The link must survive. Writing a new file over the path given with -o would turn it into a
    // regular file and leave the target missing.
    EXPECT_TRUE(fs::is_symlink(dir.file("link.pcg")));
    EXPECT_EQ(readFileBytes(dir.file("target.pcg")), sampleFile());
}

TEST(CliFiles, CheckReportsEachFile)
{
    TempDir dir;
    const auto good = dir.file("good.pcg").string();
    const auto bad = dir.file("bad.pcg").string();
    const auto missing = dir.file("missing.pcg").string();
    writeFile(good, sampleFile());
    // The table entry announces two solo banks, which the reader does not accept. The message
    // checked further down names this as the cause.
    writeFile(bad, RawPcg().entry(1, 1, 2, 2).bytes());

    // The same path twice gives two lines: check reports on each argument and does not merge
    // repeated ones.
    const auto allGood = runCli({"check", good, good});
    EXPECT_EQ(allGood.exitCode, 0);
    EXPECT_EQ(allGood.out, good + ": OK\n" + good + ": OK\n");

    const auto mixed = runCli({"check", good, bad, missing});
    EXPECT_EQ(mixed.exitCode, 1);
    // A bad file does not stop the run, and each argument keeps its line in the order given.
    // Standard output has the short verdict; the exact cause goes to standard error.
    EXPECT_EQ(mixed.out, good + ": OK\n" + bad + ": Unexpected file format.\n" + missing + ": " + missing
                             + " was not found.\n");
    EXPECT_NE(mixed.err.find("quorvex-cli: check: " + bad + ": solo section announces 2 banks"), std::string::npos)
        << mixed.err;

    // A folder: every PCG file below it by its first bytes, other files passed over.
    fs::create_directories(dir.file("sub/deeper"));
    writeFile(dir.file("sub/deeper/z.pcg"), sampleFile());
    writeFile(dir.file("sub/notes.txt"), std::vector<std::uint8_t>{'h', 'i'});
    fs::copy_file(bad, dir.file("sub/a.bin"));
    const auto folder = runCli({"check", dir.file("sub").string()});
    EXPECT_EQ(folder.exitCode, 1);
    // The damaged a.bin is reported although its name does not end in .pcg, and notes.txt is left
    // out without a message. One bad file in the folder is enough for exit code 1.
    EXPECT_EQ(folder.out, dir.file("sub/a.bin").string() + ": Unexpected file format.\n"
                              + dir.file("sub/deeper/z.pcg").string() + ": OK\n");
}

TEST(CliFiles, SaveFillsShortBanksAndKeepsTrailingBytes)
{
    TempDir dir;
    const auto in = dir.file("in.pcg").string();
    const auto out = dir.file("out.pcg").string();
    // Short solo and drum kit sections, as the writer never leaves them.
    const auto shortFile = RawPcg()
                               .entry(1, 1, 1, 2 + 10 * 521)
                               .entry(3, 3, 13, 2 + 13 * 1426)
                               .word(4)
                               .records(10, 521)
                               .word(0)
                               .records(13, 1426);
    writeFile(in, shortFile.bytes());

    auto r = runCli({"save", in, "-o", out});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFileBytes(in), shortFile.bytes());
    CMDIDoc saved;
    readFile(saved, out);
    // The 10 solos were filled up to 64 and the 13 drum kits to 24. Kit 23 is one of the added
    // ones, and its name is 16 spaces.
    EXPECT_EQ(saved.m_soloBank.size(), 64u);
    EXPECT_EQ(saved.m_drumKits.size(), 24u);
    EXPECT_EQ(recordName(saved.m_drumKits[23].data()), std::string(16, ' '));

    // Trailing bytes come back byte for byte, also when saved in place.
    writeFile(in, v3File());
    r = runCli({"save", in});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFileBytes(in), v3File());
    writeFile(in, sampleFile());
    r = runCli({"save", in, "-o", out});
    EXPECT_EQ(readFileBytes(out), sampleFile());
    // Also shows that saving, in place or to another file, leaves no helper file behind in the
    // folder.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pcg", "out.pcg"}));
}

TEST(CliFiles, SaveFailures)
{
    TempDir dir;
    const auto in = dir.file("in.pcg").string();
    writeFile(in, sampleFile());

    // Each message names the file and the cause the system gave.
    auto r = runCli({"save", in, "-o", dir.file("no/folder/out.pcg").string()});
    EXPECT_EQ(r.exitCode, 1);
    // The parentheses name the step that failed and the folder it failed in, followed by the
    // system's own text.
    EXPECT_EQ(r.err, "quorvex-cli: " + dir.file("no/folder/out.pcg").string() + ": Invalid filename. (create a file in "
                         + dir.file("no/folder").string() + ": No such file or directory)\n");

    r = runCli({"save", dir.file("missing.pcg").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "quorvex-cli: " + dir.file("missing.pcg").string()
                         + " was not found. (open: No such file or directory)\n");

    // A folder without write permission, for root as for anyone: the file in
    // it is not replaced.
    const auto readOnly = dir.file("sealed");
    fs::create_directory(readOnly);
    const auto sealed = (readOnly / "in.pcg").string();
    writeFile(sealed, sampleFile());
    // Execute permission stays so that the file inside can still be reached and read; only write
    // permission on the folder is taken away.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    r = runCli({"clear", sealed, "--bank", "Program A", "--items", "0"});
    // Given back before the checks, because the file in the folder could not be deleted while the
    // folder is read-only.
    fs::permissions(readOnly, fs::perms::owner_all);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "quorvex-cli: Access to " + sealed + " was denied. (the folder " + readOnly.string()
                         + " is read-only)\n");
    EXPECT_EQ(readFileBytes(sealed), sampleFile());
}

TEST(CliFiles, UsageErrors)
{
    // None of these files exists. Code 2 and the usage text show that the arguments are judged
    // before any file is opened. The empty list at the end is a call without a subcommand.
    const std::vector<std::vector<std::string>> cases = {
        {"info"},
        {"info", "a.pcg", "b.pcg"},
        {"info", "a.pcg", "--bank", "x"},
        {"check"},
        {"save", "a.pcg", "-o"},
        {"save", "a.pcg", "--json"},
        {"frobnicate"},
        {},
    };
    for (const auto& args : cases) {
        const auto r = runCli(args);
        EXPECT_EQ(r.exitCode, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("Usage: quorvex-cli"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_EQ(runCli({"--version"}).exitCode, 0);
    // Help that was asked for goes to standard output with code 0, unlike the usage text after an
    // error, which must leave standard output empty.
    const auto help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* usage : {"info FILE [--json]", "check PATH...", "save FILE [-o OUT]"})
        EXPECT_NE(help.out.find(usage), std::string::npos) << usage;
}

TEST(CliSupport, ParseBank)
{
    // A bank is given by name, in any case and with spaces around it, or by its index: 0 to 3 for
    // programs, 4 to 7 for combinations, then Solo, Drums and Globals.
    const std::pair<const char*, BankIndex> good[] = {
        {"Program A", 0}, {"program d", 3}, {"COMBINATION B", 5}, {" Solo ", 8}, {"drums", 9}, {"Globals", 10},
        {"0", 0},         {"10", 10},
    };
    for (const auto& [text, bank] : good)
        EXPECT_EQ(cli::parseBank(text), bank) << text;
    // The number must fill the whole text, so "1x" is not read as 1, and 11 is one past the last
    // bank.
    for (const char* text : {"", "11", "-1", "Program E", "ProgramA", "1x"})
        EXPECT_THROW((void)cli::parseBank(text), cli::UsageError) << text;
}

TEST(CliSupport, ParseItems)
{
    EXPECT_EQ(cli::parseItems("0-3,7,12"), (std::vector<int>{0, 1, 2, 3, 7, 12}));
    // The result is sorted and free of duplicates: 12, 3, 3 and the range 2 to 4 become 2, 3, 4,
    // 12.
    EXPECT_EQ(cli::parseItems("12,3,3,2-4"), (std::vector<int>{2, 3, 4, 12}));
    EXPECT_EQ(cli::parseItems("127"), (std::vector<int>{127}));
    // Items end at 127, a range may not run backwards, and a number too large for an int must be
    // reported as a usage error as well.
    for (const char* text : {"", ",", "1,", "a", "3-1", "1-", "-2", "128", "0-200", "1.5", "99999999999"})
        EXPECT_THROW((void)cli::parseItems(text), cli::UsageError) << text;
}

TEST(CliSupport, ParseArguments)
{
    // The first list holds the options that take a value, the second the plain switches.
    const cli::OptionSet options{{"--bank", "-o"}, {"--json", "--descending"}};
    const std::vector<std::string> args{"in.pcg", "--bank", "Program B", "--json", "-o", "out.pcg", "--", "--json"};
    const auto parsed = cli::parseArguments(args, options);
    // After "--" everything is positional, so the second "--json" is taken as a file name.
    EXPECT_EQ(parsed.positionals, (std::vector<std::string>{"in.pcg", "--json"}));
    EXPECT_EQ(parsed.value("--bank"), "Program B");
    EXPECT_EQ(parsed.value("-o"), "out.pcg");
    EXPECT_TRUE(parsed.has("--json"));
    EXPECT_FALSE(parsed.has("--descending"));
    // A value may also follow an equals sign, and a single "-" is no option and raises no error.
    EXPECT_EQ(cli::parseArguments(std::vector<std::string>{"--bank=Solo", "-"}, options).value("--bank"), "Solo");

    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--nope"}, {"--bank"}, {"--json=1"}, {"-x"}})
        EXPECT_THROW((void)cli::parseArguments(bad, options), cli::UsageError) << bad[0];
}

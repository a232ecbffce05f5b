// quorvex-cli's report subcommands end to end: export, duplicates, diff, grep.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"

// tests
#include "CliTestSupport.h"

// std
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
namespace fs = std::filesystem;

namespace {

using Result = test::ProcessResult;
using test::runCli;
using test::splitLines;

/// Whether python3 reads the text as JSON.
bool isJson(const test::TempDir& dir, const std::string& text)
{
    // One fixed name for each call, so a later text replaces the earlier one.
    const auto path = dir.file("check.json");
    // The stream is a temporary: it is closed, and its text flushed, at the end of this statement,
    // before python3 opens the file.
    std::ofstream(path, std::ios::binary) << text;
    // After -c and the script, sh takes the next argument as $0. The path thus reaches python3
    // without being parsed as shell text. A missing python3 also gives a non-zero code, so the
    // check then fails rather than passes.
    return test::runProcess("/bin/sh", {"-c", "python3 -m json.tool \"$0\" >/dev/null", path.string()}).exitCode == 0;
}

std::string readText(const fs::path& path)
{
    // Reads raw bytes, so that a written file can be compared with what a command printed.
    const std::vector<std::uint8_t> bytes = test::readFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

/// A file as a save leaves it: Program A and B full (A 000 "Piano", A 001
/// "Organ", A 002 a copy of A 000, B 000 a copy of A 001; the rest patterned,
/// each record unlike every other), Combination A and B full, one global block.
CMDIDoc savedDocument()
{
    // fillBank appends, so the order of the calls sets the item numbers: three named programs take
    // 000 to 002 and the 125 patterned ones start at "Prog 003". Each program and combination bank
    // used ends at 128 items, which leaves a save nothing to fill up. The total is 4 * 128 + 1 =
    // 513 items, the number the diff test counts on.
    CMDIDoc doc;
    test::fillBank(doc, kBankGlobals, 1);
    test::fillBank(doc, 0, {"Piano", "Organ", "Piano"});
    test::fillBank(doc, 0, 125, "Prog");
    test::fillBank(doc, 1, {"Organ"});
    test::fillBank(doc, 1, 127, "More");
    test::fillBank(doc, 4, 128, "Combi");
    test::fillBank(doc, 5, 128, "Combo");
    return doc;
}

class CliReports : public test::CliFileTest {
protected:
    void SetUp() override
    {
        CMDIDoc doc = savedDocument();
        writeInput(doc);
    }
    /// Writes a document as another file of the test's folder.
    std::string write(const std::string& name, CMDIDoc& doc)
    {
        // Returns the path as text, since the tests pass it to the command and also look for it in
        // the output.
        const auto path = m_dir.file(name);
        test::writeFile(path, test::fileBytes(doc));
        return path.string();
    }
};

} // namespace

TEST_F(CliReports, ExportPrintsEachFormatOrWritesIt)
{
    // The bank is given in lower case on purpose: bank names are matched without regard to case.
    const Result text = runCli({"export", file(), "--bank", "program a", "--format", "text"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const auto lines = splitLines(text.out);
    // Has to hold before lines[1] is read.
    ASSERT_EQ(lines.size(), 128u);
    // The number with its dot and two spaces takes 6 characters and the padded name 16, together
    // 22. What follows in the line is left open.
    EXPECT_EQ(lines[1].substr(0, 22), "001.  " + padName("Organ"));

    const Result csv = runCli({"export", file(), "--format", "csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    // Header, 4 x 128 items and the global block.
    EXPECT_EQ(splitLines(csv.out).size(), 1u + 4 * 128 + 1);

    const Result json = runCli({"export", file(), "--format", "json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // A failure prints the first 400 characters, not the list of 513 items.
    EXPECT_TRUE(isJson(m_dir, json.out)) << json.out.substr(0, 400);

    const std::string page = m_dir.file("list.html").string();
    const Result html = runCli({"export", file(), "--format", "html", "-o", page});
    ASSERT_EQ(html.exitCode, 0) << html.err;
    // With -o the page goes to the file alone.
    EXPECT_EQ(html.out, "");
    // tidy gives 0 only for a page without warnings or errors; -e makes it check without printing
    // the page.
    const Result tidy = test::runProcess("/bin/sh", {"-c", "tidy -e -q \"$0\"", page});
    EXPECT_EQ(tidy.exitCode, 0) << tidy.err;
}

// Separates the two kinds of failure: 2 for a format that is unknown or not given, 1 for an output
// or input path that cannot be used.
TEST_F(CliReports, ExportRefusesWhatItCannotDo)
{
    EXPECT_EQ(runCli({"export", file(), "--format", "xml"}).exitCode, 2);
    EXPECT_EQ(runCli({"export", file()}).exitCode, 2);
    // The folders on the way to the output are not created.
    const Result missingFolder =
        runCli({"export", file(), "--format", "csv", "-o", m_dir.file("no/such/folder.csv").string()});
    EXPECT_EQ(missingFolder.exitCode, 1);
    EXPECT_NE(missingFolder.err.find("Invalid filename."), std::string::npos) << missingFolder.err;
    const Result noFile = runCli({"export", m_dir.file("none.pcg").string(), "--format", "csv"});
    EXPECT_EQ(noFile.exitCode, 1);
    EXPECT_NE(noFile.err.find("was not found."), std::string::npos);
    // After four refusals the folder holds the input alone: no partial output, no new folder.
    EXPECT_EQ(m_dir.entries(), (std::vector<std::string>{"in.pcg"}));
}

TEST_F(CliReports, ExportWritesOutAsSaveWritesAFile)
{
    const auto exportTo = [&](const fs::path& out) {
        return runCli({"export", file(), "--bank", "0", "--format", "text", "-o", out.string()});
    };
    // The list as printed is the reference for the list as written.
    const std::string list = runCli({"export", file(), "--bank", "0", "--format", "text"}).out;

    // A link is followed: the file it names gets the list and keeps its
    // permission bits, the link stays.
    const fs::path target = m_dir.file("target.txt");
    std::ofstream(target) << "old\n";
    // Read and write for the owner, read for the group, nothing for others. A new file under the
    // common umask 022 would be readable by others too, so a target replaced without carrying its
    // bits over is noticed.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(target, m_dir.file("link.txt"));
    const Result linked = exportTo(m_dir.file("link.txt"));
    ASSERT_EQ(linked.exitCode, 0) << linked.err;
    // is_symlink looks at the link itself. An export that put a regular file in its place would
    // fail here even with the right contents.
    EXPECT_TRUE(fs::is_symlink(m_dir.file("link.txt")));
    EXPECT_EQ(readText(target), list);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A read-only file and a read-only folder are refused by their
    // permission bits, also for root, and stay as they were.
    const fs::path readOnlyFile = m_dir.file("kept.txt");
    std::ofstream(readOnlyFile) << "kept\n";
    fs::permissions(readOnlyFile, fs::perms::owner_read);
    const Result toFile = exportTo(readOnlyFile);
    EXPECT_EQ(toFile.exitCode, 1);
    // The whole message is compared: it names the file and gives the read-only state as the cause.
    EXPECT_EQ(toFile.err, "quorvex-cli: Access to " + readOnlyFile.string() + " was denied. (the file is read-only)\n");
    EXPECT_EQ(readText(readOnlyFile), "kept\n");

    const fs::path readOnly = m_dir.file("ro");
    fs::create_directory(readOnly);
    // The execute bit stays, so paths inside the folder can still be resolved and writing is the
    // one thing refused.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    const Result toFolder = exportTo(readOnly / "list.txt");
    // Write permission comes back before the checks, so the folder can be cleared whatever they
    // find.
    fs::permissions(readOnly, fs::perms::owner_all);
    EXPECT_EQ(toFolder.exitCode, 1);
    EXPECT_NE(toFolder.err.find("(the folder " + readOnly.string() + " is read-only)"), std::string::npos)
        << toFolder.err;
    EXPECT_TRUE(fs::is_empty(readOnly));
    fs::permissions(readOnlyFile, fs::perms::owner_all);
}

TEST_F(CliReports, DuplicatesWithinABankAcrossBanksAndAcrossFiles)
{
    const std::string in = file();
    // One line of the report: path, bank, three-digit number and the name padded to 16 characters,
    // with tabs between them.
    const auto line = [](const std::string& path, const char* bank, const char* number, const char* name) {
        return path + "\t" + bank + "\t" + number + "\t" + padName(name);
    };
    const Result oneBank = runCli({"duplicates", in, "--bank", "0"});
    ASSERT_EQ(oneBank.exitCode, 0) << oneBank.err;
    // "Organ" is not listed: its copy is in Program B, outside the one bank compared.
    EXPECT_EQ(splitLines(oneBank.out), (std::vector<std::string>{line(in, "Program A", "000", "Piano"),
                                                                 line(in, "Program A", "002", "Piano")}));
    const Result allBanks = runCli({"duplicates", in});
    ASSERT_EQ(allBanks.exitCode, 0) << allBanks.err;
    // An empty line separates the groups, and there is none after the last. Groups stand in the
    // order of their first items, so the one starting at A 000 precedes the one starting at A 001.
    EXPECT_EQ(splitLines(allBanks.out),
              (std::vector<std::string>{line(in, "Program A", "000", "Piano"), line(in, "Program A", "002", "Piano"), "",
                                        line(in, "Program A", "001", "Organ"), line(in, "Program B", "000", "Organ")}));

    // second.pcg: Program C 000 "Piano" as in.pcg's, 001 the same record
    // renamed and with other categories, the rest patterned; saving gives
    // Program D 128 copies of C 000 with a blank name.
    CMDIDoc other;
    // Three calls make up the 128 programs: 1 + 1 + 126. The second passes another value so that
    // more than the name differs from C 000.
    test::fillBank(other, 2, {"Piano"});
    test::fillBank(other, 2, {"Piano renamed"}, 0x55);
    test::fillBank(other, 2, 126, "Other");
    const std::string second = write("second.pcg", other);

    const Result twoFiles = runCli({"duplicates", in, second});
    ASSERT_EQ(twoFiles.exitCode, 0) << twoFiles.err;
    const auto exact = splitLines(twoFiles.out);
    // Three pianos, a separator, two organs, a separator and the 128 blank copies: 135 lines. The
    // renamed piano is absent because an exact comparison includes name and categories. For the
    // same reason the blank copies form a group apart from the pianos.
    ASSERT_EQ(exact.size(), 3u + 1 + 2 + 1 + 128);
    EXPECT_EQ(std::vector<std::string>(exact.begin(), exact.begin() + 7),
              (std::vector<std::string>{line(in, "Program A", "000", "Piano"), line(in, "Program A", "002", "Piano"),
                                        line(second, "Program C", "000", "Piano"), "",
                                        line(in, "Program A", "001", "Organ"), line(in, "Program B", "000", "Organ"),
                                        ""}));
    EXPECT_EQ(exact[7], line(second, "Program D", "000", ""));

    // Without names and categories the pianos, the organs, the renamed
    // piano and the blank copies are one record.
    const Result loose = runCli({"duplicates", in, second, "--ignore-names"});
    ASSERT_EQ(loose.exitCode, 0) << loose.err;
    const auto looseLines = splitLines(loose.out);
    // Finds the end of the group whether another group follows or not: without an empty line the
    // result is the end of the list.
    const auto firstGroupEnd = std::find(looseLines.begin(), looseLines.end(), "");
    // Four from in.pcg, two from Program C and 128 from Program D, 134 in all.
    EXPECT_EQ(firstGroupEnd - looseLines.begin(), 4 + 2 + 128);
    // Within a group the order is file, bank, number. A 001 therefore stands between the two
    // pianos of Program A, although its name differs.
    EXPECT_EQ(std::vector<std::string>(looseLines.begin(), looseLines.begin() + 6),
              (std::vector<std::string>{line(in, "Program A", "000", "Piano"), line(in, "Program A", "001", "Organ"),
                                        line(in, "Program A", "002", "Piano"), line(in, "Program B", "000", "Organ"),
                                        line(second, "Program C", "000", "Piano"),
                                        line(second, "Program C", "001", "Piano renamed")}));

    // A folder stands for the PCG files below it, in the order of their paths.
    const fs::path folder = m_dir.file("folder");
    fs::create_directories(folder / "b");
    fs::copy_file(in, folder / "a.pcg");
    fs::copy_file(second, folder / "b" / "second.pcg");
    // A file of another kind below the folder is passed over without a line or a failure.
    test::writeFile(folder / "b" / "notes.txt", std::vector<std::uint8_t>{'n', 'o'});
    const Result inFolder = runCli({"duplicates", folder.string()});
    ASSERT_EQ(inFolder.exitCode, 0) << inFolder.err;
    const auto folderLines = splitLines(inFolder.out);
    // The same two files under other paths must give the same groups, so the count from the run
    // with two arguments is reused.
    ASSERT_EQ(folderLines.size(), exact.size());
    EXPECT_EQ(folderLines[0], line((folder / "a.pcg").string(), "Program A", "000", "Piano"));
    EXPECT_EQ(folderLines[2], line((folder / "b" / "second.pcg").string(), "Program C", "000", "Piano"));

    // No path at all is a usage error, while a path that does not exist is a failure at work.
    EXPECT_EQ(runCli({"duplicates"}).exitCode, 2);
    EXPECT_EQ(runCli({"duplicates", in, m_dir.file("none.pcg").string()}).exitCode, 1);
}

// The codes follow the diff tool: 0 for no difference, 1 for differences, 2 for trouble. A caller
// can so tell a difference from a file that could not be compared.
TEST_F(CliReports, DiffReportsEachKindWithDiffsExitCodes)
{
    CMDIDoc same = savedDocument();
    const Result identical = runCli({"diff", file(), write("same.pcg", same)});
    EXPECT_EQ(identical.exitCode, 0) << identical.err;
    EXPECT_EQ(identical.out, "513 same, 0 renamed, 0 changed, 0 only in A, 0 only in B, 0 moved\n");

    CMDIDoc b = savedDocument();
    // Changes the name and nothing else; any further difference would make the item count as
    // changed.
    setRecordName(b.m_programBanks[0][1].data(), "Organ 2");   // renamed
    // One flipped bit outside the name is enough for a change. As the name is equal on both sides,
    // the report gives it once, without an arrow.
    b.m_programBanks[0][3].bytes[300] ^= 0x80;                 // changed
    // The contents still exist on the other side, so each of the two is reported as moved, with
    // the place it came from, and not as changed.
    std::swap(b.m_combinationBanks[0][5], b.m_combinationBanks[0][9]); // moved both ways
    b.m_combinationBanks[1].remove(127); // saved again: refilled as 126 with a blank name
    const std::string changed = write("changed.pcg", b);
    const Result diff = runCli({"diff", file(), changed});
    EXPECT_EQ(diff.exitCode, 1) << diff.err;
    // The summary adds up to the 513 items: 508 + 1 + 2 + 2. The last combination counts as
    // changed, not renamed, because its contents differ from those of "Combo 127" as well as its
    // name.
    EXPECT_EQ(splitLines(diff.out), (std::vector<std::string>{
                                        "Program A 001\trenamed\tOrgan            -> Organ 2         ",
                                        "Program A 003\tchanged\tProg 003        ",
                                        "Combination A 005\tmoved\tfrom Combination A 009  Combi 009       ",
                                        "Combination A 009\tmoved\tfrom Combination A 005  Combi 005       ",
                                        "Combination B 127\tchanged\tCombo 127        ->                 ",
                                        "508 same, 1 renamed, 2 changed, 0 only in A, 0 only in B, 2 moved",
                                    }));
    // Limited to one bank, and still 1 because the two moves lie in it. In JSON the numbers are
    // plain, 9 and not "009".
    const Result json = runCli({"diff", file(), changed, "--json", "--bank", "Combination A"});
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_TRUE(isJson(m_dir, json.out)) << json.out;
    EXPECT_NE(json.out.find("{\"kind\": \"moved\", \"a\": {\"bank\": \"Combination A\", \"number\": 9, "
                            "\"name\": \"Combi 009       \"}, \"b\": {\"bank\": \"Combination A\", \"number\": 5"),
              std::string::npos)
        << json.out;

    // Items only in one file: an empty file holds none of A's.
    CMDIDoc empty;
    const std::string none = write("empty.pcg", empty);
    const Result removed = runCli({"diff", file(), none, "--bank", "Program A"});
    EXPECT_EQ(removed.exitCode, 1);
    // One line for each of the 128 programs and the summary.
    EXPECT_EQ(splitLines(removed.out).size(), 129u);
    EXPECT_EQ(splitLines(removed.out)[0], "Program A 000\tonly in A\tPiano           ");
    // The same pair in reverse order: the items now belong to the second file, so the wording
    // changes sides.
    const Result added = runCli({"diff", none, file(), "--bank", "Program A"});
    EXPECT_EQ(splitLines(added.out)[0], "Program A 000\tonly in B\tPiano           ");

    EXPECT_EQ(runCli({"diff", file()}).exitCode, 2);
    // A file that is not there gives 2 here, where the duplicates command gives 1, because 1
    // already means "different".
    EXPECT_EQ(runCli({"diff", file(), m_dir.file("none.pcg").string()}).exitCode, 2);
    EXPECT_EQ(runCli({"diff", file(), file(), "--bank", "Program Z"}).exitCode, 2);
}

TEST_F(CliReports, GrepSearchesAFolderTreeAndReportsWhatItCannotRead)
{
    const fs::path tree = m_dir.file("tree");
    fs::create_directories(tree / "nested" / "deeper");
    CMDIDoc a;
    test::fillBank(a, 0, {"Bass", "Piano"});
    test::writeFile(tree / "z.pcg", test::fileBytes(a));
    CMDIDoc b;
    test::fillBank(b, kBankSolo, {"E.PIANO"});
    // Found in spite of its extension and its depth. The text file beside it contains the word too
    // but is neither a match nor an error.
    test::writeFile(tree / "nested" / "deeper" / "solo.dat", test::fileBytes(b));
    std::ofstream(tree / "nested" / "piano.txt") << "piano piano\n";
    std::vector<std::uint8_t> truncated = test::fileBytes(a);
    // The start of a valid file, broken off after 2000 bytes, so that the tree has a file which
    // can be opened but not read as a document.
    truncated.resize(2000);
    test::writeFile(tree / "nested" / "cut.pcg", truncated);

    const Result found = runCli({"grep", "piano", tree.string(), file()});
    // One unreadable file makes the code 1, yet the search goes on and the matches from the other
    // files are printed.
    EXPECT_EQ(found.exitCode, 1);
    // The lines go by path, not by argument: in.pcg comes first although the tree was named before
    // it. "E.PIANO" matches because case is ignored.
    EXPECT_EQ(found.out, file() + "\tProgram A\t000\tPiano           \n" + file() + "\tProgram A\t002\tPiano           \n"
                             + (tree / "nested/deeper/solo.dat").string() + "\tSolo\t000\tE.PIANO         \n"
                             + (tree / "z.pcg").string() + "\tProgram A\t001\tPiano           \n");
    EXPECT_EQ(found.err, "quorvex-cli: grep: " + (tree / "nested/cut.pcg").string() + ": Unexpected file format.\n");

    // Without this, the broken file would keep the exit code of the next runs at 1.
    fs::remove(tree / "nested" / "cut.pcg");
    const Result none = runCli({"grep", "no such name", tree.string(), "--json"});
    // Finding nothing is a success, unlike with the grep tool, which gives 1. The JSON output is
    // then an empty array, still a valid document.
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(none.out, "[]\n");
    // --bank leaves out the match in z.pcg, which is in Program A.
    const Result json = runCli({"grep", "piano", tree.string(), "--json", "--bank", "solo"});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out, "[\n  {\"file\": \"" + (tree / "nested/deeper/solo.dat").string()
                            + "\", \"bank\": \"Solo\", \"number\": 0, \"name\": \"E.PIANO         \"}\n]\n");

    // The text is read as the reports write names: "é" finds the byte 0xE9.
    // A path that is no UTF-8 (a Latin-1 name) still names its file: as it
    // stands in a line, and in JSON as info --json writes it.
    CMDIDoc accented;
    // In the record é is the single byte E9; the report writes it in UTF-8 as two. The padding
    // counts characters: 10 for "Café Piano" and 6 spaces.
    test::fillBank(accented, 0, {"Caf\xE9 Piano"});
    const fs::path latin1 = tree / "nested" / "caf\xE9.pcg";
    test::writeFile(latin1, test::fileBytes(accented));
    const Result cafe = runCli({"grep", "CAF\u00E9", (tree / "nested").string()});
    EXPECT_EQ(cafe.exitCode, 0) << cafe.err;
    EXPECT_EQ(cafe.out, latin1.string() + "\tProgram A\t000\tCaf\u00E9 Piano      \n");
    const Result cafeJson = runCli({"grep", "caf\u00E9", (tree / "nested").string(), "--json"});
    // The stray byte is written as a lone surrogate: DC00 + E9 = DCE9. The JSON text stays plain
    // ASCII at that place and the byte can be recovered from it.
    EXPECT_NE(cafeJson.out.find("{\"file\": \"" + (tree / "nested").string() + "/caf\\udce9.pcg\", \"bank\": "
                                "\"Program A\", \"number\": 0, \"name\": \"Caf\u00E9 Piano      \"}"),
              std::string::npos)
        << cafeJson.out;
    // Refused as a usage error, because a search for a character outside the name's character set
    // could never match.
    const Result kanji = runCli({"grep", "\u6F22", tree.string()});
    EXPECT_EQ(kanji.exitCode, 2);
    EXPECT_NE(kanji.err.find("TEXT holds a character that no name can hold"), std::string::npos) << kanji.err;
    fs::remove(latin1);

    // A broken link is a file that cannot be read.
    fs::create_symlink(tree / "gone.pcg", tree / "link.pcg");
    const Result broken = runCli({"grep", "piano", tree.string()});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(broken.err, "quorvex-cli: grep: " + (tree / "link.pcg").string() + " was not found.\n");
    EXPECT_EQ(runCli({"grep", "piano"}).exitCode, 2);
}

// Fixes the complete JSON text, spaces and line breaks included, so any change in the layout has
// to be made here too.
TEST_F(CliReports, DiffJsonIsWrittenByteForByte)
{
    // Drums hold a change, a rename (to a name outside ASCII) and a move; only
    // B has a global block and two MOSS programs behind its last section.
    CMDIDoc a;
    test::fillBank(a, kBankDrums, {"Kit", "Snare", "Toms", "Hats"});
    CMDIDoc b;
    // Two names change places against the first document, and one differs in its last letter.
    // Together with the bit flipped below, each of the first four kits has one difference.
    test::fillBank(b, kBankDrums, {"Kit", "Snar\xE9", "Hats", "Toms"});
    b.m_drumKits[0].bytes[100] ^= 0x01;
    test::fillBank(b, kBankGlobals, 1);
    std::vector<std::uint8_t> withMoss = test::fileBytes(b);
    const std::uint8_t entry5[8] = {0x00, 0x05, 0x00, 0x01, 0x00, 0x00, 0x04, 0x14}; // size 2 + 2 * 521
    // Overwrites eight bytes in place, so the sections behind them keep their offsets. The size in
    // the last four bytes, 0x414 = 1044, must equal the number of bytes appended below: 2 + 1042.
    std::copy(entry5, entry5 + 8, withMoss.begin() + 72);
    withMoss.insert(withMoss.end(), {0x00, 0x04});
    withMoss.insert(withMoss.end(), 2 * 521, 0x5C);
    const std::string pathA = write("a.pcg", a);
    // Not through write(), which would produce the bytes from the document again and lose the part
    // added by hand.
    const std::string pathB = m_dir.file("b.pcg").string();
    test::writeFile(pathB, withMoss);

    const Result json = runCli({"diff", pathA, pathB, "--json"});
    EXPECT_EQ(json.exitCode, 1) << json.err;
    // Builds the object for one drum kit; the caller passes the name already padded to 16
    // characters.
    const auto drum = [](int number, const std::string& name) {
        return "{\"bank\": \"Drums\", \"number\": " + std::to_string(number) + ", \"name\": \"" + name + "\"}";
    };
    // Of the 12 kits, which the last check of this test counts, 4 differ and 8 are the same. The
    // moves are listed by their place in b: "Hats" at 2 before "Toms" at 3. An item found on one
    // side has null on the other. The appended part is reported as 1044 bytes and 1044 = 2 + 2 *
    // 521 gives the two programs.
    EXPECT_EQ(json.out,
              "{\"a\": \"" + pathA + "\", \"b\": \"" + pathB + "\", \"same\": 8, \"differences\": [\n"
              "  {\"kind\": \"changed\", \"a\": " + drum(0, "Kit             ") + ", \"b\": " + drum(0, "Kit             ") + "},\n"
              "  {\"kind\": \"renamed\", \"a\": " + drum(1, "Snare           ") + ", \"b\": " + drum(1, "Snar\u00E9           ") + "},\n"
              "  {\"kind\": \"moved\", \"a\": " + drum(3, "Hats            ") + ", \"b\": " + drum(2, "Hats            ") + "},\n"
              "  {\"kind\": \"moved\", \"a\": " + drum(2, "Toms            ") + ", \"b\": " + drum(3, "Toms            ") + "},\n"
              "  {\"kind\": \"only in B\", \"a\": null, \"b\": {\"bank\": \"Globals\", \"number\": 0, \"name\": \"\"}}\n"
              "], \"afterLastSection\": {\"same\": false, \"a\": {\"bytes\": 0, \"mossPrograms\": 0}, "
              "\"b\": {\"bytes\": 1044, \"mossPrograms\": 2}}}\n");
    // One bank compared: nothing about what follows the last section.
    const Result same = runCli({"diff", pathA, pathA, "--json", "--bank", "Drums"});
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(same.out, "{\"a\": \"" + pathA + "\", \"b\": \"" + pathA + "\", \"same\": 12, \"differences\": []}\n");
}

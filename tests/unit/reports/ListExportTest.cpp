// The list export: the one mapping of name bytes, the four formats.

// core
#include "core/reports/ListExport.h"
#include "core/reports/ReportText.h"

// tests
#include "../view/ViewHarness.h"
#include "ProcessRunner.h"
#include "ReportsFixtures.h"

// std
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::reports;
using namespace quorvex::test;

namespace {

// The file is opened in binary, so the CRLF line ends reach the comparison as they are. A file
// that cannot be opened gives an empty string, and then the comparison in the test fails.
std::string golden(const std::string& name)
{
    std::ifstream in(std::filesystem::path(QUORVEX_TEST_AREA_DIR) / "golden" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Program A: three items whose names hold a comma, a quote and the byte 0xE9.
CMDIDoc threeItemDocument()
{
    CMDIDoc doc;
    addNamedGlobals(doc);
    // The categories byte 0x21 goes to all three records. The low half is the factory category and
    // the high half the user category: the JSON test below finds "PF 1" and "PU 2" for it.
    fillBank(doc, 0, {"Piano, Grand", "Say \"Hi\"", "Caf\xE9"}, 0x21);
    return doc;
}

} // namespace

TEST(ReportText, EveryByteHasItsOwnCharacter)
{
    // The cases take both ends and the odd places of each range. Control bytes become U+2400 plus
    // the byte, so 0x09 gives U+2409, and 0x7F gives U+2421. 0x80 to 0x9F follow Windows-1252,
    // where 0x81 has no character and stays U+0081. From 0xA0 on, byte and code point are equal.
    const struct {
        unsigned char byte;
        const char* expected;
    } cases[] = {
        {'A', "A"}, {' ', " "}, {'~', "~"}, {0x00, "\u2400"}, {0x09, "\u2409"}, {0x0A, "\u240A"},
        {0x1F, "\u241F"}, {0x7F, "\u2421"}, {0x80, "\u20AC"}, {0x81, "\u0081"}, {0x9F, "\u0178"},
        {0xA0, "\u00A0"}, {0xE9, "\u00E9"}, {0xFF, "\u00FF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reportText(std::string(1, static_cast<char>(c.byte))), c.expected) << int(c.byte);

    // A set drops repeats, so 256 entries mean that no two bytes share a character. Without that,
    // reportBytes could not turn report text back into bytes.
    std::set<char32_t> characters;
    for (int b = 0; b < 256; ++b)
        characters.insert(reportCharacter(static_cast<unsigned char>(b)));
    EXPECT_EQ(characters.size(), 256u);
}

TEST(ReportText, TextAsTheReportsShowItTurnsBackIntoTheBytes)
{
    // Byte 0 is part of the string too: it is appended as a char, so it does not end the text as
    // it would in a literal.
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    EXPECT_EQ(reportBytes(reportText(everyByte)), everyByte);
    EXPECT_EQ(reportBytes("Caf\u00E9 \u20ACuro\u2409"), "Caf\xE9 \x80uro\t");
    // Bytes that are no UTF-8 are taken as they are; a character that no
    // byte stands for gives none.
    EXPECT_EQ(reportBytes("Caf\xE9"), "Caf\xE9");
    // These are the first two bytes of the three-byte euro sign, so the sequence is cut short and
    // counts as bytes, not as a character.
    EXPECT_EQ(reportBytes("\xE2\x82"), "\xE2\x82");
    // One character without a byte makes the whole result empty, although "Kanji " alone could be
    // mapped.
    EXPECT_EQ(reportBytes("Kanji \u6F22"), std::nullopt);
    // U+0100 is the first code point after U+00FF, the character of the last byte.
    EXPECT_EQ(reportBytes("\u0100"), std::nullopt);
}

// The format is the point here: RFC 4180 quoting, CRLF, the header row, the
// mapped byte, the empty timbre fields of a program bank.
TEST(ListExport, CsvOfAThreeItemBankMatchesTheGoldenFile)
{
    const CMDIDoc doc = threeItemDocument();
    const std::string csv = exportList(doc, {ListFormat::Csv, 0, "three.pcg", ""});
    EXPECT_EQ(csv, golden("three-items.csv"));
}

TEST(ListExport, CsvCellsThatASpreadsheetWouldTakeForFormulasBecomeText)
{
    CMDIDoc doc;
    // A tab byte is shown as U+2409 in report text, so it starts no cell.
    fillBank(doc, 0, {"=HYPERLINK(A2)", "+1+1", "-2", "@SUM(A1)", "\tTab", "a=b", "=x,y", "Plain"});
    const std::string csv = exportList(doc, {ListFormat::Csv, 0, "", ""});
    std::vector<std::string> names;
    // Each round starts at the CRLF before a row, so the header row is passed over. The last row
    // ends in CRLF as well; there at + 2 equals the size and the loop stops.
    for (std::size_t at = csv.find("\r\n"); at + 2 < csv.size(); at = csv.find("\r\n", at + 2)) {
        const std::string row = csv.substr(at + 2, csv.find("\r\n", at + 2) - at - 2);
        // The name is the third field, found after the second comma. This holds only while the two
        // fields before it contain no comma.
        const std::size_t name = row.find(',', row.find(',') + 1) + 1;
        // A quoted cell ends at its closing quote; the others at the next comma.
        const std::size_t end = row[name] == '"' ? row.find('"', name + 1) + 1 : row.find(',', name);
        names.push_back(row.substr(name, end - name));
    }
    // Only the first character of a name counts, so "a=b" stays as it is. For "=x,y" the
    // apostrophe goes in first and the comma then has the whole cell quoted, which puts the
    // apostrophe inside the quotes.
    EXPECT_EQ(names, (std::vector<std::string>{"'=HYPERLINK(A2)", "'+1+1", "'-2", "'@SUM(A1)", "\u2409Tab", "a=b",
                                               "\"'=x,y\"", "Plain"}));
    // The other formats keep names as stored, without their padding in JSON.
    EXPECT_NE(exportList(doc, {ListFormat::Json, 0, "", ""}).find("\"=HYPERLINK(A2)\""), std::string::npos);
}

TEST(ListExport, TextIsTheViewsLinesWithNamesMapped)
{
    CMDIDoc doc = threeItemDocument();
    // The name with a tab goes into a bank that the harness does not show, because the loop below
    // takes the first tab of a line as the end of the name column.
    fillBank(doc, kBankDrums, {"Kit\tTab"});
    ViewHarness h(doc);
    const std::string text = exportList(doc, {ListFormat::Text, 0, "", ""});
    std::string expected;
    // Only the part before the first tab is mapped; reportText would turn the column tabs into
    // U+2409 too. Each line must hold a tab, since substr throws when find returns npos.
    for (const std::string& line : h.lines())
        expected += reportText(line.substr(0, line.find('\t'))) + line.substr(line.find('\t')) + "\n";
    EXPECT_EQ(text, expected);

    // All banks: each after "# LABEL"; a tab inside a name is no column break.
    const std::string all = exportList(doc, {ListFormat::Text, -1, "", ""});
    EXPECT_NE(all.find("# Program A\n000.  Piano, Grand"), std::string::npos);
    // The name is padded to 16 characters with the mapped tab counted as one: 7 characters and 9
    // spaces.
    EXPECT_NE(all.find("# Drums\n000.  Kit\u2409Tab         \n# Globals\nGlobals 1\n"), std::string::npos);
}

TEST(ListExport, JsonHoldsEveryBankUnderItsLabelWithTheTimbres)
{
    CMDIDoc doc = threeItemDocument();
    fillBank(doc, 4, {"Combi"}, 0x12);
    // All eight timbres are set to OFF first, so the fourth, which the expected text ends on, has
    // a known value.
    for (int t = 0; t < 8; ++t)
        setTimbre(doc, 4, 0, t, kTimbreOff, 0, 0, 0);
    setTimbre(doc, 4, 0, 0, kTimbreInt, 0, 2, 0);  // A 002, which exists
    // A timbre counts banks in its own way: 4 is S here, while bank 4 of the document is
    // Combination A. The stored channel starts at 0, so 0 is shown as "1", and 16 as "G".
    setTimbre(doc, 4, 0, 1, kTimbreExt, 4, 9, 16); // S 009, which does not
    // Mode 3, bank 7 and channel 20 have no label, so they come out as numbers in brackets and the
    // export still succeeds.
    setTimbre(doc, 4, 0, 2, 3, 7, 0, 20);          // values the program never writes
    const std::string json = exportList(doc, {ListFormat::Json, -1, "dir/x \"1\".pcg", ""});

    // 48 is the length of the expected opening. The quotes in the path are escaped and its folder
    // is kept.
    EXPECT_EQ(json.substr(0, 48), "{\n  \"file\": \"dir/x \\\"1\\\".pcg\",\n  \"banks\": {\n    ");
    EXPECT_NE(json.find("\"Program A\": [\n      {\"number\": 0, \"name\": \"Piano, Grand\", "
                        "\"factoryCategory\": \"PF 1\", \"userCategory\": \"PU 2\"}"),
              std::string::npos);
    EXPECT_NE(json.find("{\"number\": 2, \"name\": \"Caf\u00E9\""), std::string::npos);
    EXPECT_NE(json.find("\"factoryCategory\": \"CF 2\", \"userCategory\": \"CU 1\", "
                        "\"timbres\": [{\"mode\": \"INT\", \"bank\": \"A\", \"program\": 2, "
                        "\"programName\": \"Caf\u00E9\", \"channel\": \"1\"}, "
                        "{\"mode\": \"EXT\", \"bank\": \"S\", \"program\": 9, \"programName\": null, "
                        "\"channel\": \"G\"}, {\"mode\": \"[3]\", \"bank\": \"[7]\", \"program\": 0, "
                        "\"programName\": null, \"channel\": \"[20]\"}, {\"mode\": \"OFF\""),
              std::string::npos);
    EXPECT_NE(json.find("\"Program B\": [],\n"), std::string::npos);
    EXPECT_NE(json.find("\"Globals\": [\n      {\"number\": 0}\n    ]\n  }\n}\n"), std::string::npos);

    const std::string one = exportList(doc, {ListFormat::Json, 1, "x.pcg", ""});
    EXPECT_EQ(one, "{\n  \"file\": \"x.pcg\",\n  \"banks\": {\n    \"Program B\": []\n  }\n}\n");
}

TEST(ListExport, HtmlPageHasNoTidyErrorsAndNoOutsideResources)
{
    CMDIDoc doc = threeItemDocument();
    // These two are appended after the three items of Program A. They bring markup and control
    // bytes into the page that tidy checks.
    fillBank(doc, 0, {"<b>&amp;", std::string("Ctl\x01\x7F\x9D", 6)});
    fillBank(doc, 4, {"Combi"});
    setTimbre(doc, 4, 0, 0, kTimbreInt, 0, 1, 3);
    fillBank(doc, kBankDrums, {"Kit"});
    const std::string html = exportList(doc, {ListFormat::Html, -1, "my <file>.pcg", "2026-12-24 15:40"});

    EXPECT_NE(html.find("<title>my &lt;file&gt;.pcg</title>"), std::string::npos);
    EXPECT_NE(html.find("<p class=\"date\">2026-12-24 15:40</p>"), std::string::npos);
    // The padding is counted on the stored name, before escaping: "<b>&amp;" has 8 characters, so
    // 8 spaces follow, however long the escaped form is.
    EXPECT_NE(html.find("<td class=\"text\">&lt;b&gt;&amp;amp;        </td>"), std::string::npos);
    EXPECT_NE(html.find("1 INT A 001  Say &quot;Hi&quot;          ch 4"), std::string::npos);
    EXPECT_NE(html.find("<h2>Program B</h2>\n<p>No items.</p>"), std::string::npos);
    for (const char* outside : {"<script", "src=", "href=", "@import", "url("})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;

    TempDir dir;
    const auto page = dir.file("list.html");
    // The stream is a temporary that closes at the end of this statement, so the page is complete
    // on disk before tidy reads it.
    std::ofstream(page, std::ios::binary) << html;
    // Through the shell, which finds tidy on the PATH.
    const ProcessResult tidy = runProcess("/bin/sh", {"-c", "tidy -e -q \"$0\"", page.string()});
    EXPECT_EQ(tidy.exitCode, 0) << tidy.err << tidy.out;
    EXPECT_EQ(tidy.err, "");
}

TEST(ListExport, FormatsByNameAndByExtension)
{
    // A format name must match in case, while the extension of a file may be in either case.
    EXPECT_EQ(listFormatNamed("csv"), ListFormat::Csv);
    EXPECT_EQ(listFormatNamed("CSV"), std::nullopt);
    EXPECT_EQ(listFormatOfFile("/a/b/List.HTM"), ListFormat::Html);
    EXPECT_EQ(listFormatOfFile("/a/b/list.json"), ListFormat::Json);
    // The dot belongs to the folder, so the file has no extension.
    EXPECT_EQ(listFormatOfFile("/a.b/list"), std::nullopt);
    EXPECT_EQ(listFormatOfFile("list.pcg"), std::nullopt);
    EXPECT_EQ(displayPath("caf\xC3\xA9.pcg"), "caf\u00E9.pcg");
    // A path that is not valid UTF-8 has its bytes mapped like those of a name, so both spellings
    // are shown alike.
    EXPECT_EQ(displayPath("caf\xE9.pcg"), "caf\u00E9.pcg");
}

// core
#include "core/items/ItemCommands.h"
#include "core/resources/CommandIds.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"
#include "core/view/CMyFormView.h"

// tests
#include "ViewHarness.h"
#include "PcgBuilder.h"

// std
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using quorvex::test::bankNames;
using quorvex::test::fillBank;
using quorvex::test::makeRecordBytes;

namespace {

const char* const kClearQuestion = "Are you sure you want to clear the selected items?";
const char* const kClearEmptiesQuestion = "Are you sure you want to clear the empty items?";

// Stored names are filled up with spaces, so "Bass" is held as "Bass" plus 12 spaces. Expected
// lists need the same padding before they can be compared with bankNames.
std::vector<std::string> padded(const std::vector<std::string>& names)
{
    std::vector<std::string> out;
    for (const std::string& name : names)
        out.push_back(padName(name));
    return out;
}

/// The first letters of a bank's names, for the short banks of the move tests.
std::string initials(const CMDIDoc& doc, int bank)
{
    std::string out;
    for (const std::string& name : bankNames(doc, bank))
        out += name[0];
    return out;
}

// Gives bank 0 one record per letter, so "ABC" becomes three records whose order initials() can
// read back as a string.
void fillLetters(CMDIDoc& doc, std::string_view letters)
{
    std::vector<std::string> names;
    for (char c : letters)
        names.emplace_back(1, c);
    fillBank(doc, 0, names);
}

} // namespace

TEST(ItemCommands, EnableRulesReadTheList)
{
    // Paste is in neither list: it also depends on something having been copied, so it is checked
    // on its own at the end.
    const int needsSelection[] = {ID_EDIT_SELECTNONE, ID_EDIT_RENAME, ID_EDIT_CLEAR, ID_MOVE_TOTOP, ID_MOVE_UP,
                                  ID_MOVE_DOWN, ID_MOVE_TOBOTTOM, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_DUPLICATE};
    const int needsEntries[] = {ID_EDIT_SELECT_ALL, ID_EDIT_FIND, ID_EDIT_CLEAR_ALL, ID_SORT_ASCENDING,
                                ID_SORT_DESCENDING};
    CMDIDoc doc;
    fillBank(doc, 0, 3);
    ViewHarness h(doc);

    h.showBank(1); // empty
    for (int id : needsSelection)
        EXPECT_FALSE(h.enabled(id)) << id;
    for (int id : needsEntries)
        EXPECT_FALSE(h.enabled(id)) << id;

    h.showBank(0); // entries, none selected
    for (int id : needsSelection)
        EXPECT_FALSE(h.enabled(id)) << id;
    for (int id : needsEntries)
        EXPECT_TRUE(h.enabled(id)) << id;

    h.select({1});
    for (int id : needsSelection)
        EXPECT_TRUE(h.enabled(id)) << id;
    EXPECT_FALSE(h.enabled(ID_EDIT_PASTE)) << "nothing copied yet";
}

TEST(ItemCommands, RenameAndClearEmptiesStayOffOnTheGlobalsBank)
{
    CMDIDoc doc;
    // A global block whose first 16 bytes happen to be spaces.
    doc.m_globals.appendBytes(makeRecordBytes(kBankGlobals, "", 0, 0x20).data());
    ViewHarness h(doc);
    h.showBank(kBankGlobals);
    h.select({0});
    EXPECT_FALSE(h.enabled(ID_EDIT_RENAME));
    EXPECT_FALSE(h.enabled(ID_EDIT_CLEAR_ALL));
    EXPECT_FALSE(h.run(ID_EDIT_CLEAR_ALL));
    // An answer is prepared so that a rename which did get through would write "Bass" and show up
    // in the byte check below.
    h.answerRename("Bass");
    EXPECT_FALSE(h.run(ID_EDIT_RENAME));
    // Called directly, without the rule, they refuse as well.
    OnEditRename(h.view());
    OnEditClearEmpties(h.view());
    EXPECT_TRUE(h.messages().empty());
    // A clear would have removed the only block, and a rename would have replaced the leading 0x20
    // with the "B" of "Bass".
    EXPECT_EQ(doc.m_globals.size(), 1u);
    EXPECT_EQ(doc.m_globals[0].bytes[0], 0x20);
    EXPECT_FALSE(doc.IsModified());
    // The rest of the bank's commands work as anywhere else.
    EXPECT_TRUE(h.enabled(ID_EDIT_CLEAR));
    EXPECT_TRUE(h.enabled(ID_EDIT_COPY));
    EXPECT_TRUE(h.enabled(ID_SORT_ASCENDING));
}

TEST(ItemCommands, SelectAllAndSelectNone)
{
    CMDIDoc doc;
    fillBank(doc, 0, 128);
    ViewHarness h(doc);
    ASSERT_TRUE(h.run(ID_EDIT_SELECT_ALL));
    EXPECT_EQ(h.selected().size(), 128u);
    EXPECT_EQ(h.status(), "128 items * 128 selected");
    ASSERT_TRUE(h.run(ID_EDIT_SELECTNONE));
    EXPECT_TRUE(h.selected().empty());
    EXPECT_EQ(h.status(), "128 items * 0 selected");
    EXPECT_FALSE(doc.IsModified());
}

TEST(ItemCommands, FindSearchesTheWholeShownLineAndOnlyAdds)
{
    CMDIDoc doc;
    // Only factory name 3 and user name 2 differ from the rest, so a match on "001" or "bright" in
    // a category column can be traced to the one record that uses that name.
    std::vector<std::uint8_t> global = makeRecordBytes(kBankGlobals, "");
    for (int n = 0; n < 16; ++n) {
        setCategoryName(global.data(), CategoryTable::ProgramFactory, n, n == 3 ? "Keys001" : "Keys");
        setCategoryName(global.data(), CategoryTable::ProgramUser, n, n == 2 ? "Bright" : "User");
    }
    doc.m_globals.appendBytes(global.data());
    //                  0        1               2       3        4      5
    fillBank(doc, 0, {"Piano", "PIANO BRIGHT", "Organ", "Synth", "Pno", "Strings"});
    fillBank(doc, 1, {"x", "y"});
    // The byte holds the factory index in its low bits and the user index from bit 4 up. So 0x03
    // is factory 3 with user 0, and 0x20 is user 2 with factory 0.
    doc.m_programBanks[0][2].bytes[kCategoriesOffset] = 0x03; // factory "Keys001"
    doc.m_programBanks[0][5].bytes[kCategoriesOffset] = 0x20; // user "Bright"
    ViewHarness h(doc);

    // Matching ignores case and needs the letters side by side: "pno" finds "Pno" but not "Piano".
    // In the first case item 3, "Synth", does not match "ian" but stays selected because it was
    // selected before, giving 0, 1 and 3.
    const struct {
        const char* text;
        std::vector<int> selectedBefore;
        std::vector<int> expected;
    } cases[] = {
        {"ian", {3}, {0, 1, 3}},
        {"pno", {}, {4}},
        {"001", {}, {1, 2}},       // item number 001 and the category name "Keys001"
        {"bright", {}, {1, 5}},    // the name, and the user category column
    };
    for (const auto& c : cases) {
        h.showBank(0);
        h.select(c.selectedBefore);
        h.answerFind(c.text);
        ASSERT_TRUE(h.run(ID_EDIT_FIND)) << c.text;
        EXPECT_EQ(h.selected(), c.expected) << c.text;
        EXPECT_EQ(h.status(), "6 items * " + std::to_string(c.expected.size()) + " selected");
    }
    EXPECT_FALSE(doc.IsModified());

    // 'a' matches wherever the line has an a or A, category columns included: "Keys" has none, so
    // only the names and the item numbers decide here.
    h.showBank(0);
    h.answerFind("a");
    h.run(ID_EDIT_FIND);
    EXPECT_EQ(h.selected(), (std::vector<int>{0, 1, 2}));

    // Cancel and an empty text change nothing.
    h.showBank(0);
    h.answerFindCancel();
    h.run(ID_EDIT_FIND);
    h.answerFind("");
    h.run(ID_EDIT_FIND);
    EXPECT_TRUE(h.selected().empty());
    // Four searches from the table and the one for "a" make five. The cancelled and the empty
    // search show no wait cursor.
    EXPECT_EQ(h.waitCursorsShown(), 5);
}

TEST(ItemCommands, RenameWritesThePaddedNameAndKeepsTheSelection)
{
    CMDIDoc doc;
    fillBank(doc, 0, 5, "Old");
    // This is a copy of the whole bank, taken before the command changes the records in place, so
    // that names and remaining bytes can be compared afterwards.
    const auto before = doc.m_programBanks[0];
    ViewHarness h(doc);
    h.select({1, 3});
    h.answerRename("Bass");
    ASSERT_TRUE(h.run(ID_EDIT_RENAME));

    for (std::size_t i = 0; i < 5; ++i) {
        const bool renamed = i == 1 || i == 3;
        EXPECT_EQ(recordName(doc.m_programBanks[0][i].data()),
                  renamed ? "Bass" + std::string(12, ' ') : recordName(before[i].data()));
        // Every byte after the name is as it was.
        EXPECT_TRUE(std::equal(before[i].bytes.begin() + 16, before[i].bytes.end(),
                               doc.m_programBanks[0][i].bytes.begin() + 16));
    }
    EXPECT_EQ(h.selected(), (std::vector<int>{1, 3}));
    // The first 22 characters are the six of "001.  " and the 16 of the padded name.
    EXPECT_EQ(h.lines()[1].substr(0, 22), "001.  Bass            ");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(h.itemList().isVisible());
    // One wait cursor covers the whole command, although two records are renamed.
    EXPECT_EQ(h.waitCursorsShown(), 1);
}

TEST(ItemCommands, RenameToSpacesMakesEmptyItemsThatClearEmptiesRemoves)
{
    CMDIDoc doc;
    fillBank(doc, 0, {"A", "B", "C", "D"});
    ViewHarness h(doc);
    h.select({0, 2});
    // Sixteen spaces count as a real entry and are written, unlike the empty text, which leaves
    // the names alone.
    h.answerRename(std::string(16, ' '));
    ASSERT_TRUE(h.run(ID_EDIT_RENAME));
    EXPECT_TRUE(isEmptyName(doc.m_programBanks[0][0].data()));

    // No answer is set for the question, and the harness's default lets the clear go ahead. A and
    // C now have blank names, hence the count of 2.
    ASSERT_TRUE(h.run(ID_EDIT_CLEAR_ALL));
    EXPECT_EQ(bankNames(doc, 0), padded({"B", "D"}));
    EXPECT_EQ(h.messages(), (std::vector<std::string>{kClearEmptiesQuestion, "2 items were cleared."}));
}

TEST(ItemCommands, CancelledOrEmptyRenameChangesNothing)
{
    CMDIDoc doc;
    fillBank(doc, 0, {"A", "B"});
    ViewHarness h(doc);
    h.select({0});
    h.answerRenameCancel();
    h.run(ID_EDIT_RENAME);
    // OK with an empty text must have the same effect as Cancel: names, selection and the modified
    // state stay as they were, and no message appears.
    h.answerRename("");
    h.run(ID_EDIT_RENAME);
    EXPECT_EQ(bankNames(doc, 0), padded({"A", "B"}));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(h.selected(), (std::vector<int>{0}));
    EXPECT_TRUE(h.messages().empty());
}

TEST(ItemCommands, ClearAsksAndRemovesTheSelectedRecords)
{
    CMDIDoc doc;
    fillBank(doc, 0, {"A", "B", "C", "D"});
    ViewHarness h(doc);
    h.select({1, 2});
    // This answer serves one question only. The second run below gets the default answer, which
    // confirms.
    h.answerNextQuestion(IDNO);
    ASSERT_TRUE(h.run(ID_EDIT_CLEAR));
    EXPECT_EQ(bankNames(doc, 0), padded({"A", "B", "C", "D"}));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(h.selected(), (std::vector<int>{1, 2}));

    // The selection survived the refusal, so B and C are still the targets without being selected
    // again. Each run asks once, which gives the two equal questions below.
    ASSERT_TRUE(h.run(ID_EDIT_CLEAR));
    EXPECT_EQ(bankNames(doc, 0), padded({"A", "D"}));
    EXPECT_TRUE(h.selected().empty());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(h.messages(), (std::vector<std::string>{kClearQuestion, kClearQuestion}));
}

TEST(ItemCommands, ClearEmptiesTestsEveryItemOnlyForSixteenSpaces)
{
    CMDIDoc doc;
    // Seven spaces, a zero byte and eight more spaces: the name has no visible letter, but it is
    // not sixteen spaces and must therefore survive.
    std::string zeroName(16, ' ');
    zeroName[7] = '\0';
    // Items 0 and 3 are the only empty ones, so two are removed and three stay in their old order.
    // The selected item is not empty, which shows that the command works on the whole bank and not
    // on the selection.
    fillBank(doc, 0, {"", "Keep", zeroName, "", "."});
    ViewHarness h(doc);
    h.select({1});

    h.answerNextQuestion(IDNO);
    h.run(ID_EDIT_CLEAR_ALL);
    EXPECT_EQ(doc.m_programBanks[0].size(), 5u);
    // After No there is no report, only the question.
    EXPECT_EQ(h.messages(), (std::vector<std::string>{kClearEmptiesQuestion}));

    ASSERT_TRUE(h.run(ID_EDIT_CLEAR_ALL));
    EXPECT_EQ(bankNames(doc, 0), (std::vector<std::string>{padName("Keep"), zeroName, padName(".")}));
    EXPECT_EQ(h.messages().back(), "2 items were cleared.");
    // "Keep" itself survives, but its selection is lost once items have been removed.
    EXPECT_TRUE(h.selected().empty());
    EXPECT_TRUE(doc.IsModified());
}

TEST(ItemCommands, ClearEmptiesWithoutEmptyItemsOnlyReports)
{
    CMDIDoc doc;
    fillBank(doc, 0, {"A", "B"});
    ViewHarness h(doc);
    h.select({1});
    ASSERT_TRUE(h.run(ID_EDIT_CLEAR_ALL));
    // The count is reported even when it is zero, but the document is not marked as modified.
    EXPECT_EQ(h.messages().back(), "0 items were cleared.");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(h.selected(), (std::vector<int>{1})) << "the list is not rebuilt";
}

TEST(ItemCommands, MoveCommandsWithDAndHSelected)
{
    // D is item 3 and H item 7. Moving to the top or bottom reverses the selected records: at the
    // top D goes first, then H is put in front of it, giving "HD". Up and Down swap each one with
    // its neighbour, so Up takes D past C to 2 and H past G to 6. The selection follows the moved
    // records.
    const struct {
        int command;
        std::string order;
        std::vector<int> selected;
    } cases[] = {
        {ID_MOVE_TOTOP, "HDABCEFGIJ", {0, 1}},
        {ID_MOVE_TOBOTTOM, "ABCEFGIJHD", {8, 9}},
        {ID_MOVE_UP, "ABDCEFHGIJ", {2, 6}},
        {ID_MOVE_DOWN, "ABCEDFGIHJ", {4, 8}},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh document, because a move changes the order the next case would
        // start from.
        CMDIDoc doc;
        fillLetters(doc, "ABCDEFGHIJ");
        ViewHarness h(doc);
        h.select({3, 7});
        ASSERT_TRUE(h.run(c.command));
        EXPECT_EQ(initials(doc, 0), c.order) << c.command;
        EXPECT_EQ(h.selected(), c.selected) << c.command;
        // The list line must show the letter now stored first, so the list has to follow the
        // document.
        EXPECT_EQ(h.lines()[0].substr(0, 7), std::string("000.  ") + c.order[0]);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(h.tones().empty());
    }
}

TEST(ItemCommands, MovesAtTheEdges)
{
    // A record already at the edge stays, but its selected neighbour still swaps with it. With A
    // and B selected, Up leaves A at 0, then moves B in front of it: the order is "BACDE" and only
    // item 0, now B, remains selected. To Top with A, C and E goes "ABCDE", "CABDE", "ECABD".
    const struct {
        int command;
        std::vector<int> select;
        std::string order;
        std::vector<int> selected;
    } cases[] = {
        {ID_MOVE_UP, {0, 1}, "BACDE", {0}},
        {ID_MOVE_DOWN, {3, 4}, "ABCED", {4}},
        {ID_MOVE_DOWN, {4}, "ABCDE", {4}},
        {ID_MOVE_UP, {0}, "ABCDE", {0}},
        {ID_MOVE_TOTOP, {0, 2, 4}, "ECABD", {0, 1, 2}},
        {ID_MOVE_TOBOTTOM, {0, 2, 4}, "BDECA", {2, 3, 4}},
    };
    for (const auto& c : cases) {
        CMDIDoc doc;
        fillLetters(doc, "ABCDE");
        ViewHarness h(doc);
        h.select(c.select);
        // A selection counts as unable to move only when it covers the whole list. Item 4 alone
        // moved down goes nowhere, yet it still runs as a normal move.
        EXPECT_FALSE(selectionCannotMove(h.view())) << c.command;
        ASSERT_TRUE(h.run(c.command));
        EXPECT_EQ(initials(doc, 0), c.order) << c.command;
        EXPECT_EQ(h.selected(), c.selected) << c.command;
        // Even when nothing could move, the list is rebuilt and the document marked.
        EXPECT_TRUE(doc.IsModified()) << c.command;
    }
}

TEST(ItemCommands, MovingEverythingOnlySoundsTheTone)
{
    for (int command : {ID_MOVE_TOTOP, ID_MOVE_UP, ID_MOVE_DOWN, ID_MOVE_TOBOTTOM}) {
        // A single record is the smallest list in which everything is selected, and it must be
        // treated like the longer one.
        for (std::string_view letters : {"ABC", "A"}) {
            CMDIDoc doc;
            fillLetters(doc, letters);
            ViewHarness h(doc);
            h.run(ID_EDIT_SELECT_ALL);
            EXPECT_TRUE(selectionCannotMove(h.view()));
            // The command still counts as run, so the refusal shows only in the single tone and in
            // the unchanged order, selection and modified state.
            ASSERT_TRUE(h.run(command));
            EXPECT_EQ(h.tones(), (std::vector<std::pair<int, int>>{{440, 250}}));
            EXPECT_EQ(initials(doc, 0), letters);
            EXPECT_FALSE(doc.IsModified());
            EXPECT_EQ(h.selected().size(), letters.size());
        }
    }
}

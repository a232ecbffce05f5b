// Undo and Redo of every kind of command: the document's bytes, its modified
// flag and the selection come back exactly, in every window of the document.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/document/RecordFields.h"
#include "core/resources/CommandIds.h"
#include "core/links/LinkKeeper.h"

// tests
#include "DialogFixtures.h"
#include "LinkFixture.h"
#include "ViewHarness.h"
#include "PcgBuilder.h"

// std
#include <functional>
#include <random>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

constexpr BankIndex kCombinationA = 4;

using Snapshot = std::vector<std::vector<std::uint8_t>>;

/// Every bank's records, one run of bytes per bank.
Snapshot snapshot(const CMDIDoc& doc)
{
    Snapshot banks;
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        const RecordStore& store = *bankStore(doc, bank);
        const std::uint8_t* first = store.size() == 0 ? nullptr : store.recordBytes(0);
        banks.emplace_back(first, first + store.size() * store.recordSize());
    }
    return banks;
}

/// Program A of eight records whose other bytes all differ (two of them
/// empty), Program B of four, combinations in Combination A that play Program
/// A through INT timbres, and a global block with category names.
void makeDocument(CMDIDoc& doc)
{
    std::mt19937 random(22);
    fillBankRandom(doc, 0, {"Pad", "", "Brass", "Organ", "", "Bass", "Choir", "Arp"}, random);
    fillBankRandom(doc, 1, {"Bell", "Flute", "Harp", "Drone"}, random);
    addCombination(doc, kCombinationA, "First", {{kTimbreInt, 0, 0}, {kTimbreInt, 0, 2}, {kTimbreInt, 0, 7}});
    addCombination(doc, kCombinationA, "Second", {{kTimbreInt, 0, 5}, {kTimbreInt, 1, 1}});
    doc.m_globals.append(namedGlobal());
}

void copyFromProgramB(ViewHarness& h, const std::vector<int>& items)
{
    h.showBank(1);
    h.select(items);
    ASSERT_TRUE(h.run(ID_EDIT_COPY));
    h.showBank(0);
}

struct Case {
    const char* step; ///< what Undo and Redo name
    int command;
    BankIndex bank;
    std::vector<int> select;
    std::function<void(ViewHarness&)> prepare = {}; ///< runs after the selection: copies, dialog answers
    bool keepLinks = false;
};

const Case kCases[] = {
    {"Rename", ID_EDIT_RENAME, 0, {1, 3}, [](ViewHarness& h) { h.answerRename("Bass"); }},
    {"Clear", ID_EDIT_CLEAR, 0, {0, 6}},
    {"Clear Empties", ID_EDIT_CLEAR_ALL, 0, {2}},
    {"Cut", ID_EDIT_CUT, 0, {3}},
    {"Paste", ID_EDIT_PASTE, 0, {}, [](ViewHarness& h) { copyFromProgramB(h, {0, 2}); }},
    {"Duplicate", ID_EDIT_DUPLICATE, 0, {1, 2}},
    {"Paste Over", ID_TOOLS_PASTE_OVER, 0, {},
     [](ViewHarness& h) {
         copyFromProgramB(h, {1, 3});
         h.select({6});
     }},
    {"Move To Top", ID_MOVE_TOTOP, 0, {2, 5}},
    {"Move Up", ID_MOVE_UP, 0, {2, 5}},
    {"Move Down", ID_MOVE_DOWN, 0, {2, 5}},
    {"Move To Bottom", ID_MOVE_TOBOTTOM, 0, {2, 5}},
    {"Sort", ID_SORT_ASCENDING, 0, {4}},
    {"Sort", ID_SORT_DESCENDING, 0, {}},
    // Keep Links rewrites Combination A's timbres within the same step.
    {"Sort", ID_SORT_ASCENDING, 0, {}, {}, true},
    {"Move To Bottom", ID_MOVE_TOBOTTOM, 0, {0}, {}, true},
    {"Edit Categories", ID_EDIT_CATEGORIES, 0, {0, 7},
     [](ViewHarness& h) {
         h.port().queueDialog(IDD_SET_CATEGORIES, [](HeadlessDialogWindow& w) {
             w.click(IDC_RADIO_A_AND_B);
             w.selectComboEntry(IDC_FACTORY_COMBO, 3);
             w.selectComboEntry(IDC_USER_COMBO, 9);
             w.click(IDOK);
         });
     }},
    // The category names: the Globals bank, and every list's names with it.
    {"Edit Categories", ID_EDIT_CATEGORIES, kBankGlobals, {0},
     [](ViewHarness& h) {
         h.port().queueDialog(IDD_CATEGORY_NAMES, [](HeadlessDialogWindow& w) {
             w.selectListEntries(IDC_PROGRAM_FACTORY, {0, 3});
             w.click(IDC_RENAME_SELECTED);
             w.click(IDOK);
         });
         h.answerRename("Keys");
     }},
    {"Edit Combination", ID_EDIT_ITEM, kCombinationA, {1},
     [](ViewHarness& h) {
         h.port().queueDialog(IDD_EDIT_COMBINATION, [](HeadlessDialogWindow& w) {
             w.selectComboEntry(IDC_TIMBRE_PROGRAM1, 6);
             w.click(IDOK);
         });
     }},
};

TEST(UndoRedo, EveryCommandKindComesBackExactly)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.step << " (" << c.command << (c.keepLinks ? ", keeping links)" : ")"));
        CMDIDoc doc;
        makeDocument(doc);
        ViewHarness h(doc);
        LinkKeeper::setOn(h.port().profile(), c.keepLinks);
        h.showBank(c.bank);
        h.select(c.select);
        if (c.prepare)
            c.prepare(h);
        const Snapshot before = snapshot(doc);
        const std::vector<int> selectedBefore = h.selected();
        const std::vector<std::string> linesBefore = h.lines();
        ASSERT_FALSE(h.enabled(ID_EDIT_UNDO));

        ASSERT_TRUE(h.run(c.command));
        ASSERT_EQ(h.port().pendingDialogs(), 0u);
        const Snapshot after = snapshot(doc);
        const std::vector<int> selectedAfter = h.selected();
        ASSERT_NE(after, before);
        if (c.keepLinks) {
            EXPECT_NE(after[kCombinationA], before[kCombinationA]) << "the timbres followed";
        }
        EXPECT_TRUE(doc.IsModified());
        EXPECT_FALSE(h.enabled(ID_EDIT_REDO));
        const CCmdUI undo = h.state(ID_EDIT_UNDO);
        ASSERT_TRUE(undo.enabled);
        EXPECT_EQ(undo.prompt, "Undo " + std::string(c.step));
        EXPECT_EQ(undo.text, "&Undo " + std::string(c.step) + "\tCtrl+Z");

        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(h.run(ID_EDIT_UNDO));
            EXPECT_EQ(snapshot(doc), before);
            EXPECT_FALSE(doc.IsModified()) << "back where it was opened";
            EXPECT_EQ(h.view().currentBank(), c.bank);
            EXPECT_EQ(h.selected(), selectedBefore);
            EXPECT_EQ(h.lines(), linesBefore);
            EXPECT_FALSE(h.enabled(ID_EDIT_UNDO));
            EXPECT_EQ(h.state(ID_EDIT_REDO).text, "Red&o " + std::string(c.step) + "\tCtrl+Y");

            ASSERT_TRUE(h.run(ID_EDIT_REDO));
            EXPECT_EQ(snapshot(doc), after);
            EXPECT_TRUE(doc.IsModified());
            EXPECT_EQ(h.selected(), selectedAfter);
            EXPECT_FALSE(h.enabled(ID_EDIT_REDO));
        }
    }
}

TEST(UndoRedo, CommandsThatChangeNothingMakeNoStep)
{
    CMDIDoc doc;
    makeDocument(doc);
    ViewHarness h(doc);
    h.select({7});
    ASSERT_TRUE(h.run(ID_MOVE_DOWN)); // the last item cannot move down
    EXPECT_TRUE(doc.IsModified());     // yet the document is marked modified, as ever
    for (int command : {ID_EDIT_SELECT_ALL, ID_EDIT_COPY, ID_EDIT_SELECTNONE})
        ASSERT_TRUE(h.run(command));
    h.answerFind("a");
    ASSERT_TRUE(h.run(ID_EDIT_FIND));
    h.answerNextQuestion(IDNO);
    ASSERT_TRUE(h.run(ID_EDIT_CLEAR));
    EXPECT_FALSE(h.enabled(ID_EDIT_UNDO));
    EXPECT_EQ(h.state(ID_EDIT_UNDO).reason, "there is nothing to undo");
    EXPECT_EQ(doc.history().stepCount(), 0u);
}

TEST(UndoRedo, EveryWindowOfTheDocumentShowsTheResult)
{
    CMDIDoc doc;
    makeDocument(doc);
    ViewHarness first(doc);
    ViewHarness second(doc);
    const std::vector<std::string> programA = first.lines();
    second.showBank(1);
    first.select({2, 4});
    ASSERT_TRUE(first.run(ID_SORT_ASCENDING));
    EXPECT_NE(first.lines(), programA);

    // The history is the document's: the other window undoes the sort, shows
    // Program A where it was made, with the selection of before the sort.
    ASSERT_TRUE(second.enabled(ID_EDIT_UNDO));
    ASSERT_TRUE(second.run(ID_EDIT_UNDO));
    EXPECT_EQ(second.view().currentBank(), 0);
    EXPECT_EQ(second.lines(), programA);
    EXPECT_EQ(second.selected(), (std::vector<int>{2, 4}));
    // The first window shows the result too, without a selection that could
    // point at items that moved.
    EXPECT_EQ(first.lines(), programA);
    EXPECT_TRUE(first.selected().empty());
    ASSERT_TRUE(first.run(ID_EDIT_REDO));
    EXPECT_EQ(second.lines(), first.lines());
    EXPECT_NE(first.lines(), programA);
}

TEST(UndoRedo, ModifiedFollowsTheSavedState)
{
    TempDir dir;
    const std::string path = dir.file("undo.pcg").string();
    CMDIDoc doc;
    makeDocument(doc);
    fillBank(doc, 2, 128, "Full"); // Program C: a full bank
    saveDocument(doc, path);
    ViewHarness h(doc);
    const Snapshot opened = snapshot(doc);

    h.showBank(2);
    h.select({5, 6});
    ASSERT_TRUE(h.run(ID_EDIT_CUT));
    saveDocument(doc, path);
    // The save filled Program C to 128 again; those fillers belong to the cut.
    const Snapshot saved = snapshot(doc);
    ASSERT_EQ(doc.m_programBanks[2].size(), 128u);
    EXPECT_FALSE(doc.IsModified());

    // A step after the save holds only its own change, not the fillers.
    h.showBank(0);
    ASSERT_TRUE(h.run(ID_SORT_ASCENDING));
    ASSERT_TRUE(h.run(ID_EDIT_UNDO));
    EXPECT_EQ(snapshot(doc), saved);
    EXPECT_FALSE(doc.IsModified());

    ASSERT_TRUE(h.run(ID_EDIT_UNDO)); // the history outlives the save
    EXPECT_EQ(snapshot(doc), opened);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(h.run(ID_EDIT_REDO));
    EXPECT_EQ(snapshot(doc), saved);
    EXPECT_FALSE(doc.IsModified()) << "redone to what was saved";

    // A new step after an undo leaves the saved state behind for good.
    ASSERT_TRUE(h.run(ID_EDIT_UNDO));
    h.select({0});
    ASSERT_TRUE(h.run(ID_MOVE_DOWN));
    EXPECT_FALSE(h.enabled(ID_EDIT_REDO));
    ASSERT_TRUE(h.run(ID_EDIT_UNDO));
    EXPECT_EQ(snapshot(doc), opened);
    EXPECT_TRUE(doc.IsModified()) << "the file holds the cut, which no step leads to any more";
    ASSERT_TRUE(h.run(ID_EDIT_REDO));
    EXPECT_TRUE(doc.IsModified());
}

TEST(UndoRedo, TheHistoryIsBoundedDroppingTheOldestSteps)
{
    CMDIDoc doc;
    fillBank(doc, 0, 6);
    ViewHarness h(doc);
    h.select({0});
    // Item 0 walks down and back up: 105 steps of one small bank each.
    for (int i = 0; i < 105; ++i)
        ASSERT_TRUE(h.run(i % 10 < 5 ? ID_MOVE_DOWN : ID_MOVE_UP));
    EXPECT_EQ(doc.history().stepCount(), DocumentHistory::kMaxSteps);
    const Snapshot afterFive = [&] {
        CMDIDoc replay;
        fillBank(replay, 0, 6);
        ViewHarness r(replay);
        r.select({0});
        for (int i = 0; i < 5; ++i)
            r.run(ID_MOVE_DOWN);
        return snapshot(replay);
    }();
    int undone = 0;
    while (h.run(ID_EDIT_UNDO))
        ++undone;
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(snapshot(doc), afterFive) << "the five oldest steps were dropped";
    EXPECT_TRUE(doc.IsModified()) << "the state it was opened in is out of reach";

    // The byte bound drops old steps too, but never the newest.
    doc.history().setLimits(DocumentHistory::kMaxSteps, 1);
    EXPECT_EQ(doc.history().stepCount(), 100u) << "no step can be dropped while all wait to be redone";
    ASSERT_TRUE(h.run(ID_EDIT_REDO));
    h.select({3});
    ASSERT_TRUE(h.run(ID_MOVE_UP));
    EXPECT_EQ(doc.history().stepCount(), 1u);
    ASSERT_TRUE(h.run(ID_EDIT_UNDO));
    EXPECT_FALSE(h.enabled(ID_EDIT_UNDO));
}

} // namespace

// Drops onto a view's list: a move within it, a copy over the items of
// another, each one step of the history; and Initialize.

// core
#include "core/placing/PlacingCommands.h"
#include "core/links/LinkKeeper.h"
#include "core/resources/CommandIds.h"
#include "core/view/ItemClipboard.h"

// tests
#include "PlacingFixture.h"
#include "ViewHarness.h"

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

// Drops carried items on lists, moves items within a bank and empties items with Initialize.
// carryItems takes the records from a source bank, previewDrop tells what would land without
// changing anything, and dropItems writes into the bank the view shows. The tests look at records,
// selection, messages and history together, because a command that changes something has to be one
// undo step and one that changes nothing must add none. namesOf lists a bank's names in order,
// without padding.
std::vector<std::string> namesOf(const CMDIDoc& doc, BankIndex bank)
{
    std::vector<std::string> names;
    for (int i = 0; i < static_cast<int>(bankStore(doc, bank)->size()); ++i)
        names.push_back(itemName(doc, bank, i));
    return names;
}

TEST(MoveItemsTo, PutsTheItemsTogetherAtTheGap)
{
    const struct {
        const char* what;
        std::vector<int> moving;
        // The gap is counted before anything is taken out: 0 is the top, 6 the end. For {0, 1}
        // before 4 the gap lies between d and e; two of the moved items stood above it, so they
        // land at 4 - 2 = 2 and 3, giving cdabef.
        int before;
        std::string order; ///< the six items a-f afterwards
        std::vector<int> positions;
    } cases[] = {
        {"three to the top", {2, 3, 5}, 0, "cdfabe", {0, 1, 2}},
        {"to the end", {0, 2}, 6, "bdefac", {4, 5}},
        {"down past others", {0, 1}, 4, "cdabef", {2, 3}},
        {"into their own middle", {1, 3}, 2, "abdcef", {1, 2}},
        {"where they stand", {2, 3}, 3, "abcdef", {2, 3}},
        {"a gap beyond the end counts as the end", {0}, 99, "bcdefa", {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMDIDoc doc;
        fillBank(doc, 0, {"a", "b", "c", "d", "e", "f"});
        const EditResult result = moveItemsTo(doc, 0, c.moving, c.before, KeepLinks::Off);
        std::string order;
        for (const std::string& name : namesOf(doc, 0))
            order += name;
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(result.positions, c.positions);
        // A move that leaves the order as it was reports no changed bank and makes no step, as in
        // the "where they stand" row.
        EXPECT_EQ(result.banks.any(), order != "abcdef");
        EXPECT_EQ(doc.history().canUndo(), order != "abcdef") << "a move is a step of its own";
    }
}

TEST(DropWithinList, MovesTheItemsAsOneStepWithTheirLinks)
{
    CMDIDoc doc;
    fillBank(doc, 0, 10, "Prog");
    addCombination(doc, 4, "Plays 7", {{kTimbreInt, 0, 7}, {kTimbreInt, 0, 1}});
    ViewHarness view(doc);
    // The timbres are expected to be renumbered below, which is what this setting in the view's
    // profile turns on.
    LinkKeeper::setOn(view.port().profile(), true);
    view.select({5, 7, 8});
    const std::vector<std::uint8_t> seven = itemBytes(doc, 0, 7);

    ASSERT_TRUE(dropItems(view.view(), carryItems(doc, 0, view.selected()), 0, DropAction::Move));
    // Taking 5, 7 and 8 to the top gives the order 5 7 8 0 1 2 3 4 6 9, so old 7 stands at 1 and
    // old 1 at 4. The two timbres checked below must name those places.
    EXPECT_EQ(itemBytes(doc, 0, 1), seven);
    EXPECT_EQ(view.selected(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(timbreProgram(doc.m_combinationBanks[0][0].data(), 0), 1) << "the link follows its program";
    EXPECT_EQ(timbreProgram(doc.m_combinationBanks[0][0].data(), 1), 4);
    EXPECT_EQ(doc.history().undoName(), "Move");
    EXPECT_TRUE(doc.IsModified());

    ASSERT_TRUE(view.run(ID_EDIT_UNDO));
    EXPECT_EQ(itemBytes(doc, 0, 7), seven);
    EXPECT_EQ(timbreProgram(doc.m_combinationBanks[0][0].data(), 0), 7);
    // One undo took back both the order of the programs and the timbres' numbers.
    EXPECT_FALSE(doc.history().canUndo());

    // A drop where the items stand changes nothing and makes no step.
    view.select({3, 4});
    // Gap 4 lies between the two selected items 3 and 4.
    EXPECT_FALSE(dropItems(view.view(), carryItems(doc, 0, view.selected()), 4, DropAction::Move));
    EXPECT_FALSE(doc.history().canUndo());
}

// Two documents with a view each, sharing one clipboard. Members are constructed in the order they
// are declared, so the documents and the clipboard must stay above the views built from them. The
// constructor body fills the banks only after both views are open.
struct TwoFiles {
    CMDIDoc source;
    CMDIDoc target;
    ItemClipboard clipboard;
    ViewHarness from{source, clipboard};
    ViewHarness to{target, clipboard};
    TwoFiles()
    {
        fillBank(source, 0, 20, "Source");
        fillBank(source, 4, 20, "Source");
        fillBank(target, 0, 128, "Target");
        fillBank(target, 1, 128, "Target");
    }
};

TEST(DropOnAnotherList, ReplacesInPlaceAsOneStep)
{
    TwoFiles files;
    files.to.showBank(1);
    const CarriedItems items = carryItems(files.source, 0, std::vector<int>{3, 4});
    // The preview needs no records: it gets the source bank, the number of items and the position
    // under the pointer. Source bank 0 and shown bank 1 are both program banks, so the kinds
    // agree.
    const DropPreview preview = previewDrop(files.to.view(), 0, 2, 50, DropAction::Copy);
    EXPECT_TRUE(preview.accepted);
    EXPECT_EQ(preview.first, 50);
    EXPECT_EQ(preview.count, 2);

    ASSERT_TRUE(dropItems(files.to.view(), items, 50, DropAction::Copy));
    EXPECT_EQ(bankStore(files.target, 1)->size(), 128u) << "nothing shifts: the bank keeps its size";
    EXPECT_EQ(itemBytes(files.target, 1, 50), items.records[0]);
    EXPECT_EQ(itemBytes(files.target, 1, 51), items.records[1]);
    // The first item behind the two dropped ones keeps its place and name.
    EXPECT_EQ(itemName(files.target, 1, 52), "Target 052");
    EXPECT_EQ(files.to.selected(), (std::vector<int>{50, 51}));
    EXPECT_EQ(files.target.history().undoName(), "Drop");
    EXPECT_FALSE(files.source.history().canUndo());

    // The same drop again changes nothing: no second step.
    EXPECT_FALSE(dropItems(files.to.view(), items, 50, DropAction::Copy));
    ASSERT_TRUE(files.to.run(ID_EDIT_UNDO));
    EXPECT_EQ(itemName(files.target, 1, 50), "Target 050");
    // The single undo emptied the history, so the repeated drop had added nothing to it.
    EXPECT_FALSE(files.target.history().canUndo());
}

TEST(DropOnAnotherList, SaysWhatDoesNotFitBeforeAnythingChanges)
{
    TwoFiles files;
    const CarriedItems items = carryItems(files.source, 0, std::vector<int>{0, 1, 2});
    // Three items from 126 on would need 126 to 128, but the last position is 127: two fit and one
    // is left out.
    const DropPreview preview = previewDrop(files.to.view(), 0, 3, 126, DropAction::Copy);
    EXPECT_EQ(preview.count, 2);
    EXPECT_EQ(preview.leftOut, 1);

    // The answer is queued before the drop, because the question comes up inside the call.
    files.to.answerNextQuestion(IDNO);
    EXPECT_FALSE(dropItems(files.to.view(), items, 126, DropAction::Copy));
    EXPECT_EQ(files.to.messages().back(), "Only 2 of the 3 items fit before the end of Program A.\n\nDrop those 2?");
    EXPECT_FALSE(files.target.history().canUndo());

    files.to.answerNextQuestion(IDYES);
    EXPECT_TRUE(dropItems(files.to.view(), items, 126, DropAction::Copy));
    EXPECT_EQ(itemBytes(files.target, 0, 127), items.records[1]);
    EXPECT_EQ(bankStore(files.target, 0)->size(), 128u);
}

TEST(DropOnAnotherList, AnotherKindIsRefusedInPasteOversWords)
{
    TwoFiles files;
    const CarriedItems combinations = carryItems(files.source, 4, std::vector<int>{0});
    const DropPreview preview = previewDrop(files.to.view(), 4, 1, 3, DropAction::Copy);
    EXPECT_FALSE(preview.accepted);
    EXPECT_EQ(preview.refusal, "items copied from Combination A cannot be pasted into Program A");
    EXPECT_FALSE(dropItems(files.to.view(), combinations, 3, DropAction::Copy));
    // The refused drop shows the same words in the status line that the preview gave.
    EXPECT_EQ(files.to.port().statusTexts().back(), preview.refusal);
    EXPECT_FALSE(files.target.history().canUndo());
    // Position 128 is one past the last of 128 items. A copy replaces items, so it needs one to
    // land on.
    EXPECT_FALSE(previewDrop(files.to.view(), 0, 1, 128, DropAction::Copy).accepted) << "no item under the pointer";
}

TEST(Initialize, EmptiesTheItemsInPlaceAndCountsWhatPlaysThem)
{
    CMDIDoc doc;
    fillBank(doc, 0, 10, "Prog");
    fillBank(doc, kBankDrums, 3, "Kit");
    addDrumProgram(doc, 1, "Drums", 2);
    addCombination(doc, 4, "Plays 2", {{kTimbreInt, 0, 2}, {kTimbreInt, 0, 5}});
    addCombination(doc, 4, "Plays 5", {{kTimbreInt, 0, 5}});
    // Neither timbre counts as playing A 2: the first names Program B, and the second is OFF.
    addCombination(doc, 4, "Plays B 2", {{kTimbreInt, 1, 2}, {kTimbreOff, 0, 2}});
    makeEmpty(doc, 0, 7);
    ViewHarness view(doc);
    view.select({2, 5, 7});
    const std::vector<std::uint8_t> before = itemBytes(doc, 0, 5);

    ASSERT_TRUE(view.run(ID_TOOLS_INITIALIZE));
    EXPECT_EQ(bankStore(doc, 0)->size(), 10u);
    EXPECT_TRUE(isEmptyName(itemBytes(doc, 0, 2).data()));
    std::vector<std::uint8_t> blank = before;
    setEmptyName(blank.data());
    EXPECT_EQ(itemBytes(doc, 0, 5), blank) << "the blank item a save fills banks with: only the name changes";
    // Item 7 was empty before, so two of the three selected are counted. "Plays 2" plays both of
    // them but counts as one combination, and "Plays 5" is the other.
    EXPECT_EQ(view.port().statusTexts().back(), "2 items initialized; 2 combinations now play an empty program");
    EXPECT_EQ(view.selected(), (std::vector<int>{2, 5, 7}));
    EXPECT_EQ(doc.history().undoName(), "Initialize");
    ASSERT_TRUE(view.run(ID_EDIT_UNDO));
    EXPECT_EQ(itemBytes(doc, 0, 5), before);

    view.showBank(kBankDrums);
    view.select({2});
    ASSERT_TRUE(view.run(ID_TOOLS_INITIALIZE));
    // The kit is played by the drum program in Program B, so here programs are counted instead of
    // combinations.
    EXPECT_EQ(view.port().statusTexts().back(), "1 item initialized; 1 drum program now plays an empty kit");

    // Items already empty: nothing changes, no step.
    const std::size_t steps = doc.history().stepCount();
    // The command still counts as run when it finds nothing to do; only the status text and the
    // unchanged step count tell the difference.
    ASSERT_TRUE(view.run(ID_TOOLS_INITIALIZE));
    EXPECT_EQ(view.port().statusTexts().back(), "Nothing to initialize: the items are empty");
    EXPECT_EQ(doc.history().stepCount(), steps);
}

TEST(Initialize, GlobalsAreRefusedAsClearEmptiesRefusesThem)
{
    CMDIDoc doc;
    fillBank(doc, kBankGlobals, 1);
    ViewHarness view(doc);
    view.showBank(kBankGlobals);
    view.select({0});
    const CCmdUI state = view.state(ID_TOOLS_INITIALIZE);
    EXPECT_FALSE(state.enabled);
    EXPECT_EQ(state.reason, view.state(ID_EDIT_CLEAR_ALL).reason);
    // The function refuses Globals by itself too, without the command's enable state in front of
    // it.
    EXPECT_TRUE(initializeItems(doc, kBankGlobals, std::vector<int>{0}).initialized.empty());
}

} // namespace

// core
#include "core/resources/CommandIds.h"
#include "core/view/ItemClipboard.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"
#include "core/view/CMyFormView.h"

// tests
#include "../view/ViewHarness.h"
#include "PcgBuilder.h"

// std
#include <memory>
#include <string>
#include <utility>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using quorvex::test::bankNames;
using quorvex::test::fillBank;
using quorvex::test::makeRecordBytes;

namespace {

// Tests cut, copy, paste and duplicate by running the commands on headless views and comparing
// whole records byte by byte. Views share an ItemClipboard passed in by the test, which is how
// items travel between banks and documents. Copy, cut and duplicate fill it with copies of the
// selected records; paste appends them to the shown bank and leaves the clipboard filled. An
// operation that does not fit is refused as a whole, with a message built from the number of items
// and the free spaces.
std::string capacityMessage(int k, int free)
{
    return "You have " + std::to_string(k) + " item(s) to paste or duplicate but only " + std::to_string(free)
        + " space(s) available.\n\nSelect Clear Empties from the Edit menu to make more space or Clear other items.";
}

// Copies the record out, so the result stays valid when the store later changes or is destroyed.
// The two pointers select the vector's range constructor, giving recordSize() bytes. The index
// must be within the store.
std::vector<std::uint8_t> bytesOf(const RecordStore& store, std::size_t i)
{
    return {store.recordBytes(i), store.recordBytes(i) + store.recordSize()};
}

} // namespace

TEST(ClipboardCommands, CopyTakesTheSelectionInBankOrderAndChangesNothing)
{
    CMDIDoc doc;
    fillBank(doc, 0, 50);
    ItemClipboard clipboard;
    ViewHarness h(doc, clipboard);
    // Selected out of order on purpose: the clipboard must hold 2, 7, 40, whatever order the items
    // were picked in.
    h.select({40, 7, 2});
    ASSERT_TRUE(h.run(ID_EDIT_COPY));

    EXPECT_EQ(clipboard.clipboardBank, 0);
    ASSERT_EQ(clipboard.clipboardItems.size(), 3u);
    const std::size_t order[] = {2, 7, 40};
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(clipboard.clipboardItems[k], bytesOf(doc.m_programBanks[0], order[k]));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(h.selected(), (std::vector<int>{2, 7, 40}));

    // Bank 1 starts empty, so the pasted records take positions 0 to 2 and can be compared
    // directly.
    h.showBank(1);
    ASSERT_TRUE(h.run(ID_EDIT_PASTE));
    ASSERT_EQ(doc.m_programBanks[1].size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(bytesOf(doc.m_programBanks[1], k), bytesOf(doc.m_programBanks[0], order[k]));
    // Pasted items do not become the new selection.
    EXPECT_TRUE(h.selected().empty());
    EXPECT_TRUE(doc.IsModified());
}

TEST(ClipboardCommands, PasteIsEnabledInTheSourceGroupOfEveryDocument)
{
    CMDIDoc first;
    CMDIDoc second;
    fillBank(first, 0, 3);
    ItemClipboard clipboard;
    ViewHarness a(first, clipboard);
    ViewHarness b(second, clipboard);
    a.select({0});
    a.run(ID_EDIT_COPY);

    for (ViewHarness* h : {&a, &b}) {
        for (int bank = 0; bank < kBankCount; ++bank) {
            h->showBank(bank);
            // Banks 0 to 3 form the group of the copied program. Paste is enabled there even in
            // the second document, whose banks are all empty, so it needs neither items nor a
            // selection.
            EXPECT_EQ(h->enabled(ID_EDIT_PASTE), bank <= 3) << "bank " << bank;
        }
    }
    // A paste that its rule refuses does nothing, from a key as from the menu.
    b.showBank(4);
    EXPECT_FALSE(b.run(ID_EDIT_PASTE));
    EXPECT_TRUE(second.m_combinationBanks[0].empty());
    EXPECT_FALSE(second.IsModified());
}

TEST(ClipboardCommands, PasteIntoAnotherDocumentAndAfterTheSourceClosed)
{
    ItemClipboard clipboard;
    CMDIDoc target;
    fillBank(target, 7, {"Existing"});
    // Expected bytes are kept apart from the source document, which no longer exists when the last
    // comparisons are made.
    std::vector<std::vector<std::uint8_t>> copied;
    {
        auto source = std::make_unique<CMDIDoc>();
        fillBank(*source, 5, 4, "Combi");
        for (std::size_t i : {1, 3})
            copied.push_back(bytesOf(source->m_combinationBanks[1], i));
        const auto before = source->m_combinationBanks[1];
        {
            // Both views live in an inner scope, so the one on the source is gone before the
            // source document is destroyed.
            ViewHarness s(*source, clipboard);
            s.showBank(5);
            s.select({1, 3});
            s.run(ID_EDIT_COPY);

            ViewHarness t(target, clipboard);
            t.showBank(7);
            ASSERT_TRUE(t.run(ID_EDIT_PASTE));
            // One existing record plus two pasted ones.
            EXPECT_EQ(t.lines().size(), 3u);
        }
        EXPECT_TRUE(std::equal(before.begin(), before.end(), source->m_combinationBanks[1].begin()));
        EXPECT_FALSE(source->IsModified());
        // The source document closes without saving; the clipboard holds copies.
    }
    EXPECT_TRUE(target.IsModified());

    ViewHarness t(target, clipboard);
    t.showBank(6);
    ASSERT_TRUE(t.run(ID_EDIT_PASTE));
    // Pasting twice shows that the clipboard is not used up: the four records alternate between
    // the two copied ones, hence i % 2 below.
    ASSERT_TRUE(t.run(ID_EDIT_PASTE));
    ASSERT_EQ(target.m_combinationBanks[2].size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(bytesOf(target.m_combinationBanks[2], i), copied[i % 2]) << i;
    // Position 0 still holds the record that was there before, since paste appends.
    EXPECT_EQ(bytesOf(target.m_combinationBanks[3], 1), copied[0]);
}

TEST(ClipboardCommands, PasteStopsAtTheCapacity)
{
    CMDIDoc doc;
    fillBank(doc, 0, 3, "Source");
    fillBank(doc, 1, 125, "Target");
    ItemClipboard clipboard;
    ViewHarness h(doc, clipboard);
    // Three items on top of 125 make exactly 128, so the bank may be filled to the last place
    // without a message.
    h.run(ID_EDIT_SELECT_ALL);
    h.run(ID_EDIT_COPY);

    h.showBank(1);
    ASSERT_TRUE(h.run(ID_EDIT_PASTE));
    EXPECT_EQ(doc.m_programBanks[1].size(), 128u);
    EXPECT_TRUE(h.messages().empty());

    h.showBank(0);
    h.select({0});
    h.run(ID_EDIT_COPY);
    // The successful paste above marked the document modified; clearing the flag lets the later
    // check show that the refused one did not.
    doc.SetModifiedFlag(false);
    h.showBank(1);
    h.select({5});
    ASSERT_TRUE(h.run(ID_EDIT_PASTE));
    EXPECT_EQ(h.messages(), (std::vector<std::string>{capacityMessage(1, 0)}));
    EXPECT_EQ(doc.m_programBanks[1].size(), 128u);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(h.selected(), (std::vector<int>{5})) << "a refused paste leaves the list alone";
    // Refusal leaves the clipboard filled, so the item can still be pasted elsewhere.
    EXPECT_EQ(clipboard.clipboardItems.size(), 1u);
}

// A file may hold more drum kits or global blocks than the commands allow:
// such a bank has no room at all, and Paste and Duplicate add nothing to it.
TEST(ClipboardCommands, ABankBeyondItsCapacityTakesNothing)
{
    for (const auto& [bank, count] : {std::pair{kBankDrums, 25}, {kBankGlobals, 2}}) {
        CMDIDoc doc;
        fillBank(doc, bank, count);
        ItemClipboard clipboard;
        ViewHarness h(doc, clipboard);
        h.showBank(bank);
        h.select({0});
        // Duplicate goes first because it fills the clipboard even when refused, which gives the
        // following paste its one item.
        ASSERT_TRUE(h.run(ID_EDIT_DUPLICATE));
        ASSERT_TRUE(h.run(ID_EDIT_PASTE));
        // The free space is reported as 0, not as a negative number: two global blocks where one
        // is allowed would otherwise give 1 - 2 = -1.
        EXPECT_EQ(h.messages(), (std::vector<std::string>{capacityMessage(1, 0), capacityMessage(1, 0)})) << bank;
        EXPECT_EQ(bankStore(doc, bank)->size(), static_cast<std::size_t>(count));
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(h.lines().size(), static_cast<std::size_t>(count));

        // Clear makes no room while the bank stays above its capacity.
        h.select({0});
        ASSERT_TRUE(h.run(ID_EDIT_CLEAR));
        ASSERT_TRUE(h.run(ID_EDIT_PASTE));
        // Two global blocks drop to one by the clear, and the paste then leaves it at one because
        // that place is taken.
        EXPECT_EQ(bankStore(doc, bank)->size(), static_cast<std::size_t>(count - 1)) << bank;
    }
}

TEST(ClipboardCommands, GlobalsPasteGivesADocumentItsCategoryNames)
{
    // The filler byte 0x31 is the character '1', so each name that the loop does not write reads
    // as sixteen ones.
    std::vector<std::uint8_t> global = makeRecordBytes(kBankGlobals, "", 0, 0x31);
    for (int n = 0; n < 16; ++n)
        setCategoryName(global.data(), CategoryTable::ProgramFactory, n, "Pasted" + std::to_string(n));
    CMDIDoc withGlobals;
    withGlobals.m_globals.appendBytes(global.data());
    CMDIDoc without;
    fillBank(without, 0, {"Piano"}, 0x02);
    ItemClipboard clipboard;
    ViewHarness source(withGlobals, clipboard);
    ViewHarness target(without, clipboard);

    source.showBank(kBankGlobals);
    source.select({0});
    source.run(ID_EDIT_COPY);
    // Checked before the paste, so that the names found later must have come from it.
    EXPECT_EQ(target.lines()[0].find("Pasted"), std::string::npos);

    target.showBank(kBankGlobals);
    ASSERT_TRUE(target.run(ID_EDIT_PASTE));
    ASSERT_EQ(without.m_globals.size(), 1u);
    EXPECT_EQ(bytesOf(without.m_globals, 0), global);
    EXPECT_EQ(target.lines(), (std::vector<std::string>{"Globals 1"}));
    EXPECT_TRUE(target.view().HasGlobals());
    target.showBank(0);
    // The program's byte 0x02 means factory 2 and user 0: the first gives "Pasted2", the second a
    // name that was left as filler.
    EXPECT_EQ(target.lines()[0], "000.  " + padName("Piano") + " \t " + padName("Pasted2") + " \t "
                                     + std::string(16, '1'));

    // A document that already has its block has no room for another.
    source.run(ID_EDIT_PASTE);
    EXPECT_EQ(source.messages(), (std::vector<std::string>{capacityMessage(1, 0)}));
    EXPECT_EQ(withGlobals.m_globals.size(), 1u);
}

TEST(ClipboardCommands, CutRemovesWithoutAskingAndPasteAppends)
{
    CMDIDoc doc;
    fillBank(doc, 0, 128);
    // Copied before the cut, because removing the records shifts those behind them and leaves
    // nothing to compare with.
    const auto moved = std::vector{bytesOf(doc.m_programBanks[0], 10), bytesOf(doc.m_programBanks[0], 20)};
    ItemClipboard clipboard;
    ViewHarness h(doc, clipboard);
    h.select({10, 20});
    ASSERT_TRUE(h.run(ID_EDIT_CUT));
    EXPECT_TRUE(h.messages().empty());
    EXPECT_EQ(doc.m_programBanks[0].size(), 126u);
    EXPECT_EQ(h.status(), "126 items * 0 selected");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(clipboard.clipboardItems, moved);

    ASSERT_TRUE(h.run(ID_EDIT_PASTE));
    // The records return at the end, positions 126 and 127, not at their old places 10 and 20.
    EXPECT_EQ(bytesOf(doc.m_programBanks[0], 126), moved[0]);
    EXPECT_EQ(bytesOf(doc.m_programBanks[0], 127), moved[1]);
}

TEST(ClipboardCommands, DuplicateAppendsCopiesAndKeepsTheSelection)
{
    CMDIDoc doc;
    fillBank(doc, 0, 20);
    ItemClipboard clipboard;
    ViewHarness h(doc, clipboard);
    h.select({5, 9});
    ASSERT_TRUE(h.run(ID_EDIT_DUPLICATE));
    ASSERT_EQ(doc.m_programBanks[0].size(), 22u);
    EXPECT_EQ(bytesOf(doc.m_programBanks[0], 20), bytesOf(doc.m_programBanks[0], 5));
    EXPECT_EQ(bytesOf(doc.m_programBanks[0], 21), bytesOf(doc.m_programBanks[0], 9));
    // The selection stays on the originals, although their copies now stand at positions 20 and
    // 21.
    EXPECT_EQ(h.selected(), (std::vector<int>{5, 9}));
    EXPECT_EQ(h.status(), "22 items * 2 selected");
    EXPECT_TRUE(doc.IsModified());
}

TEST(ClipboardCommands, RefusedDuplicateStillFillsTheClipboard)
{
    CMDIDoc doc;
    fillBank(doc, 0, 126);
    ItemClipboard clipboard;
    ViewHarness h(doc, clipboard);
    h.select({0, 1, 2});
    // Three copies do not fit into the 128 - 126 = 2 free places. None is added, rather than the
    // two that would fit.
    ASSERT_TRUE(h.run(ID_EDIT_DUPLICATE));
    EXPECT_EQ(h.messages(), (std::vector<std::string>{capacityMessage(3, 2)}));
    EXPECT_EQ(doc.m_programBanks[0].size(), 126u);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(h.selected(), (std::vector<int>{0, 1, 2}));

    h.showBank(3);
    // No copy command was run: the three items come from the refused duplicate, and bank 3 accepts
    // them as another program bank.
    ASSERT_TRUE(h.run(ID_EDIT_PASTE));
    ASSERT_EQ(doc.m_programBanks[3].size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(bytesOf(doc.m_programBanks[3], i), bytesOf(doc.m_programBanks[0], i));
}

// core
#include "core/view/ItemClipboard.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"
#include "core/view/CMyFormView.h"

// tests
#include "PcgBuilder.h"
#include "ViewHarness.h"

// std
#include <cstring>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using quorvex::test::bankNames;
using quorvex::test::fillBank;
using quorvex::test::makeRecordBytes;

namespace {

// Records store names in padded form, so expected names must be padded before they are compared
// with bankNames().
std::string padded(std::string_view name)
{
    return padName(name);
}

/// A global block whose four tables hold recognisable names: "<prefix>PF n",
/// "<prefix>PU n", "<prefix>CF n", "<prefix>CU n".
std::vector<std::uint8_t> globalWithNames(std::string_view prefix)
{
    // The fill byte 0x47 is 'G', which becomes the first byte of the block. The reordering test
    // relies on it to tell this block from one starting with 'A'.
    std::vector<std::uint8_t> global = makeRecordBytes(kBankGlobals, "", 0, 0x47);
    // The order must match the values of CategoryTable, since the loop index is cast straight to
    // that type.
    const char* tables[] = {"PF", "PU", "CF", "CU"};
    for (int t = 0; t < 4; ++t)
        for (int n = 0; n < 16; ++n)
            setCategoryName(global.data(), static_cast<CategoryTable>(t), n,
                            std::string(prefix) + tables[t] + " " + std::to_string(n));
    return global;
}

} // namespace

TEST(BankAccess, ItemCountResolvesTheCurrentBankAndRejectsOthers)
{
    CMDIDoc doc;
    fillBank(doc, 0, 5);
    fillBank(doc, kBankSolo, 3);
    ViewHarness h(doc);
    ASSERT_EQ(h.view().currentBank(), 0);

    const struct {
        int bank;
        int expected;
    } cases[] = {{8, 3}, {-1, 5}, {0, 5}, {9, 0}, {11, -1}, {-2, -1}};
    // Bank -1 means the current bank, here 0 with 5 records. An existing but empty bank, such as
    // 9, counts 0, while numbers outside the banks, such as 11 and -2, give -1.
    for (const auto& c : cases)
        EXPECT_EQ(h.view().GetItemCount(c.bank), c.expected) << "bank " << c.bank;
}

TEST(BankAccess, GetItemCopiesTheWholeRecordFromAnyBank)
{
    CMDIDoc doc;
    fillBank(doc, 0, 2);
    fillBank(doc, kBankDrums, 2, "Kit");
    ViewHarness h(doc);

    RecordBuffer buffer{};
    h.view().GetItem(1, buffer, kBankDrums);
    EXPECT_EQ(0, std::memcmp(buffer.data(), doc.m_drumKits[1].data(), DrumKitRecord::kSize));

    // A filler the checks can recognise: any byte GetItem() leaves alone still reads 0xEE.
    buffer.fill(0xEE);
    h.view().GetItem(1, buffer, -1);
    EXPECT_EQ(0, std::memcmp(buffer.data(), doc.m_programBanks[0][1].data(), ProgramRecord::kSize));
    // Bytes beyond the record's size stay as the caller left them.
    EXPECT_EQ(buffer[ProgramRecord::kSize], 0xEE);

    // A bank that names none, and positions outside the bank, leave the buffer alone.
    const RecordBuffer before = buffer;
    // Bank 0 holds two records, so position 2 is just past its end. The globals bank is valid but
    // empty, so even position 0 names nothing there.
    for (const auto& [position, bank] : {std::pair{0, 11}, {2, 0}, {-1, 0}, {0, kBankGlobals}}) {
        h.view().GetItem(position, buffer, bank);
        EXPECT_EQ(buffer, before) << position << " in bank " << bank;
    }
}

TEST(BankAccess, InsertItemOnlyWithinTheBankOrAtItsEnd)
{
    CMDIDoc doc;
    fillBank(doc, 0, {"One", "Two", "Three"});
    ViewHarness h(doc);
    const auto record = makeRecordBytes(0, "New", 0x21, 0x5C);

    // Beyond the end nothing is inserted: a gap of zero records would be
    // records the bank never held.
    h.view().InsertItem(5, record.data());
    EXPECT_EQ(doc.m_programBanks[0].size(), 3u);
    // Right after the last record it appends.
    h.view().InsertItem(3, record.data());
    ASSERT_EQ(doc.m_programBanks[0].size(), 4u);
    EXPECT_EQ(0, std::memcmp(doc.m_programBanks[0][3].data(), record.data(), record.size()));

    CMDIDoc other;
    fillBank(other, 0, {"One", "Two", "Three"});
    ViewHarness g(other);
    // Inserting at the front moves each record up one place; nothing is overwritten.
    g.view().InsertItem(0, record.data());
    EXPECT_EQ(bankNames(other, 0),
              (std::vector<std::string>{padded("New"), padded("One"), padded("Two"), padded("Three")}));

    // For InsertItem() -1 is simply out of range, unlike PutItem(), where it means append.
    g.view().InsertItem(-1, record.data());
    EXPECT_EQ(other.m_programBanks[0].size(), 4u);
}

TEST(BankAccess, PutItemOverwritesOrAppendsWithoutLimit)
{
    CMDIDoc doc;
    // 128 is the capacity of this bank, so the append that follows goes past it. PutItem() does
    // not check; callers must compare against GetCapacity() themselves.
    fillBank(doc, 0, 128);
    ViewHarness h(doc);
    const auto record = makeRecordBytes(0, "Put", 0x13, 0x99);

    h.view().PutItem(-1, record.data());
    EXPECT_EQ(doc.m_programBanks[0].size(), 129u) << "the refusal is the caller's";
    EXPECT_EQ(0, std::memcmp(doc.m_programBanks[0][128].data(), record.data(), record.size()));

    h.view().PutItem(7, record.data());
    EXPECT_EQ(doc.m_programBanks[0].size(), 129u);
    EXPECT_EQ(0, std::memcmp(doc.m_programBanks[0][7].data(), record.data(), record.size()));

    // Positions that name no record change nothing.
    const auto before = doc.m_programBanks[0];
    // The bank now holds 129 records, so 129 is one past the last. PutItem() ignores it, although
    // InsertItem() would append at that position; here only -1 appends.
    for (int position : {129, 500, -2})
        h.view().PutItem(position, record.data());
    EXPECT_EQ(doc.m_programBanks[0].size(), 129u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), doc.m_programBanks[0].begin()));
}

TEST(BankAccess, RemoveItemClosesTheGap)
{
    CMDIDoc doc;
    fillBank(doc, 0, {"A", "B", "C"});
    ViewHarness h(doc);

    h.view().RemoveItem(2);
    EXPECT_EQ(bankNames(doc, 0), (std::vector<std::string>{padded("A"), padded("B")}));
    h.view().RemoveItem(0);
    EXPECT_EQ(bankNames(doc, 0), (std::vector<std::string>{padded("B")}));
    // One record is left at position 0, so 1 and -1 both miss and must change nothing.
    h.view().RemoveItem(1);
    h.view().RemoveItem(-1);
    EXPECT_EQ(bankNames(doc, 0), (std::vector<std::string>{padded("B")}));
}

TEST(BankAccess, BeforeTheFirstFillNoBankIsCurrent)
{
    CMDIDoc doc;
    fillBank(doc, 0, {"A"});
    ItemClipboard clipboard;
    // The clipboard gets a record that bank 0 could take, so CanPaste() can be false below only
    // because no bank is current.
    clipboard.clipboardItems.push_back(makeRecordBytes(0, "Copied"));
    clipboard.clipboardBank = 0;
    // NotUpdated leaves the view before its first fill, with currentBank() at -1. The edits below
    // must then do nothing, rather than use -1 as an index or fall back to bank 0.
    ViewHarness h(doc, clipboard, ViewHarness::NotUpdated);
    CMyFormView& view = h.view();
    ASSERT_EQ(view.currentBank(), -1);

    const auto record = makeRecordBytes(0, "X");
    view.PutItem(-1, record.data());
    view.InsertItem(0, record.data());
    view.RemoveItem(0);
    EXPECT_EQ(bankNames(doc, 0), (std::vector<std::string>{padded("A")}));
    EXPECT_EQ(view.GetCapacity(), -1);
    EXPECT_FALSE(view.CanPaste());
    // -1 asks for the current bank, which is itself -1 here, so the answer is that of an invalid
    // bank and not 0.
    EXPECT_EQ(view.GetItemCount(-1), -1);
}

TEST(BankAccess, CapacityOfEveryBank)
{
    CMDIDoc doc;
    ViewHarness h(doc);
    for (int bank = 0; bank < kBankCount; ++bank) {
        h.showBank(bank);
        // Banks 0 to 8 hold 128 records, the drum bank 24 and the remaining globals bank 1.
        const int expected = bank <= 8 ? 128 : bank == kBankDrums ? 24 : 1;
        EXPECT_EQ(h.view().GetCapacity(), expected) << "bank " << bank;
    }
}

TEST(BankAccess, CanPasteFollowsThePasteGroups)
{
    const struct {
        int sourceBank; // -1: nothing copied yet
        bool items;
        // Banks 0 to 3 exchange records among themselves, as do 4 to 7; the other banks accept
        // only their own. A source bank without items, as in the sixth case, permits no paste at
        // all.
        std::vector<int> pasteable;
    } cases[] = {
        {1, true, {0, 1, 2, 3}},
        {7, true, {4, 5, 6, 7}},
        {8, true, {8}},
        {9, true, {9}},
        {10, true, {10}},
        {1, false, {}},
        {-1, false, {}},
    };
    for (const auto& c : cases) {
        CMDIDoc doc;
        ItemClipboard clipboard;
        clipboard.clipboardBank = c.sourceBank;
        if (c.items)
            clipboard.clipboardItems.push_back(makeRecordBytes(c.sourceBank, "Copied"));
        ViewHarness h(doc, clipboard);
        for (int bank = 0; bank < kBankCount; ++bank) {
            h.showBank(bank);
            // Each source is tried against every bank, so a paste wrongly allowed fails just as
            // one wrongly refused does.
            const bool expected = std::find(c.pasteable.begin(), c.pasteable.end(), bank) != c.pasteable.end();
            EXPECT_EQ(h.view().CanPaste(), expected) << "from " << c.sourceBank << " into " << bank;
        }
    }
}

TEST(BankAccess, CategoryNamesComeFromTheFirstGlobalBlock)
{
    CMDIDoc doc;
    // This view is built while the document has no global block. Any category byte then yields
    // names of 16 spaces, including 0xFF, the highest index in both halves.
    ViewHarness none(doc);
    EXPECT_FALSE(none.view().HasGlobals());
    std::string factory;
    std::string user;
    for (int categories : {0x00, 0x5A, 0xFF}) {
        none.view().GetProgramCategoryNames(static_cast<std::uint8_t>(categories), factory, user);
        EXPECT_EQ(factory, std::string(16, ' '));
        EXPECT_EQ(user, std::string(16, ' '));
    }

    doc.m_globals.appendBytes(globalWithNames("").data());
    doc.m_globals.appendBytes(globalWithNames("2nd").data());
    ViewHarness h(doc);
    EXPECT_TRUE(h.view().HasGlobals());
    // The low four bits choose the factory name and the high four the user name: 0x5A gives
    // factory 10 and user 5. 0xF0 below gives 0 and 15.
    h.view().GetProgramCategoryNames(0x5A, factory, user);
    EXPECT_EQ(factory, padded("PF 10"));
    EXPECT_EQ(user, padded("PU 5"));
    h.view().GetCombinationCategoryNames(0x5A, factory, user);
    EXPECT_EQ(factory, padded("CF 10"));
    EXPECT_EQ(user, padded("CU 5"));
    h.view().GetCombinationCategoryNames(0xF0, factory, user);
    EXPECT_EQ(factory, padded("CF 0"));
    EXPECT_EQ(user, padded("CU 15"));

    // The cache is the view's own: a change to the document shows only after a reload.
    doc.m_globals.remove(0);
    h.view().GetProgramCategoryNames(0x00, factory, user);
    EXPECT_EQ(factory, padded("PF 0"));
    // With the first block removed, the former second one is now at position 0, and the reload
    // takes its names.
    h.view().LoadCategoryNames();
    h.view().GetProgramCategoryNames(0x00, factory, user);
    EXPECT_EQ(factory, padded("2ndPF 0"));
}

TEST(BankAccess, ReorderingTheGlobalBlocksReloadsTheCategoryNames)
{
    // A file with two global blocks: the names come from whichever is first,
    // so a Move or Sort in the Globals bank changes them, also in the view that ran it.
    const struct {
        int command;
        // Positions selected before the command. Sorting needs none because it works on the whole
        // bank.
        std::vector<int> select;
    } cases[] = {
        {ID_MOVE_TOTOP, {1}}, {ID_MOVE_UP, {1}}, {ID_MOVE_DOWN, {0}}, {ID_MOVE_TOBOTTOM, {0}}, {ID_SORT_ASCENDING, {}},
    };
    for (const auto& c : cases) {
        CMDIDoc doc;
        fillBank(doc, 0, {"Piano"});
        doc.m_globals.appendBytes(globalWithNames("").data());
        std::vector<std::uint8_t> second = globalWithNames("2nd");
        second[0] = 'A'; // sorts before the first block's 'G'
        doc.m_globals.appendBytes(second.data());
        ViewHarness h(doc);
        h.showBank(kBankGlobals);
        h.select(c.select);
        ASSERT_TRUE(h.run(c.command)) << c.command;
        // Confirms that the command really moved the second block to the front; otherwise the name
        // checks below would prove nothing about the reload.
        ASSERT_EQ(doc.m_globals[0].bytes[0], 'A') << c.command;
        // The names are read through a program's line in the list, so this covers what the user
        // sees and not just the cache.
        h.showBank(0);
        ASSERT_EQ(h.lines().size(), 1u);
        EXPECT_NE(h.lines()[0].find("2ndPF 0"), std::string::npos) << c.command << ": " << h.lines()[0];
        EXPECT_NE(h.lines()[0].find("2ndPU 0"), std::string::npos) << c.command << ": " << h.lines()[0];
    }
}

TEST(BankAccess, SortOrdersByFoldedBytesInBothDirections)
{
    // Letters are compared as lower case, which puts '[' (0x5B) and '_' (0x5F) before 'a' (0x61);
    // folding to upper case would put them after the letters. The empty name is all spaces and
    // comes first.
    const std::vector<std::string> names = {"beta", "Alpha", "_x", "alpha", "", "Piano2", "Piano", "ZZ", "[x"};
    const struct {
        int command;
        std::vector<std::string> expected;
    } cases[] = {
        {ID_SORT_ASCENDING, {"", "[x", "_x", "Alpha", "alpha", "beta", "Piano", "Piano2", "ZZ"}},
        {ID_SORT_DESCENDING, {"ZZ", "Piano2", "Piano", "beta", "Alpha", "alpha", "_x", "[x", ""}},
    };
    for (const auto& c : cases) {
        CMDIDoc doc;
        fillBank(doc, 0, names);
        ViewHarness h(doc);
        // A partial selection, to show that sorting ignores it, orders all the records and then
        // clears it.
        h.select({0, 3});
        ASSERT_TRUE(h.run(c.command));
        std::vector<std::string> expected;
        for (const std::string& name : c.expected)
            expected.push_back(padded(name));
        EXPECT_EQ(bankNames(doc, 0), expected) << c.command;
        EXPECT_TRUE(h.selected().empty());
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(h.waitCursorsShown(), 1);
    }
}

TEST(BankAccess, SortKeysEndAtAZeroByteAndHighBytesComeLast)
{
    CMDIDoc doc;
    std::string withZero = padded("ab");
    withZero[1] = '\0'; // the key is "a"
    // 0xC9 and 0xE9 are the two cases of one letter in Latin-1, but they are not folded together,
    // so 0xC9 sorts first although it was added later. "b" and "B" do fold to one key and stay in
    // the order they were added.
    fillBank(doc, 0, {"\xE9t\xE9", "b", withZero, "a", "\xC9T\xC9", "B"});
    ViewHarness h(doc);
    h.view().SortItems(+1);
    EXPECT_EQ(bankNames(doc, 0),
              (std::vector<std::string>{withZero, padded("a"), padded("b"), padded("B"), padded("\xC9T\xC9"),
                                        padded("\xE9t\xE9")}));
}

TEST(BankAccess, SortingOneRecordStillMarksTheDocument)
{
    CMDIDoc doc;
    fillBank(doc, 0, {"Only"});
    const auto before = doc.m_programBanks[0][0];
    ViewHarness h(doc);
    h.select({0});
    // The sign gives the direction, -1 for descending. One record cannot move, yet the document is
    // still marked modified and the selection cleared, as after any other sort.
    h.view().SortItems(-1);
    EXPECT_EQ(doc.m_programBanks[0][0], before);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(h.selected().empty());
}

TEST(BankAccess, DeleteSelectedItemsKeepsTheOthersInOrder)
{
    CMDIDoc doc;
    fillBank(doc, 0, {"0", "1", "2", "3", "4", "5", "6", "7"});
    ViewHarness h(doc);
    // Positions refer to the bank before deletion. Removing 2 first would shift the record at 5
    // down to 4, so the deletion must allow for that or "6" would go instead of "5".
    h.select({2, 5});
    h.view().DeleteSelectedItems();
    std::vector<std::string> expected;
    for (const char* name : {"0", "1", "3", "4", "6", "7"})
        expected.push_back(padded(name));
    EXPECT_EQ(bankNames(doc, 0), expected);
    EXPECT_TRUE(h.selected().empty());
    EXPECT_EQ(h.status(), "6 items * 0 selected");
    EXPECT_TRUE(doc.IsModified());
}

TEST(BankAccess, DeletingTheOnlyGlobalBlockClearsTheCategoryNames)
{
    CMDIDoc doc;
    doc.m_globals.appendBytes(globalWithNames("").data());
    ViewHarness h(doc);
    h.showBank(kBankGlobals);
    h.select({0});
    // Deleting in the globals bank must also refresh the cached names, or the view would keep
    // showing those of a block that is gone.
    h.view().DeleteSelectedItems();
    EXPECT_TRUE(doc.m_globals.empty());
    EXPECT_FALSE(h.view().HasGlobals());
    std::string factory;
    std::string user;
    h.view().GetProgramCategoryNames(0x11, factory, user);
    EXPECT_EQ(factory + user, std::string(32, ' '));
    EXPECT_TRUE(h.lines().empty());
}

TEST(BankAccess, SavedSelectionHoldsAtMost128AndRestoresWhatStillExists)
{
    CMDIDoc doc;
    // Two more than the saved selection can hold. All 130 are selected, but positions 0 to 127 are
    // what gets saved.
    fillBank(doc, 0, 130);
    ViewHarness h(doc);
    h.run(ID_EDIT_SELECT_ALL);
    h.view().SaveSelection();
    ASSERT_EQ(h.view().savedSelection().size(), 128u);
    EXPECT_EQ(h.view().savedSelection()[127], 127);

    doc.m_programBanks[0].resize(100);
    // The document was shortened behind the view's back, so the list has to be refilled before
    // restoring. Saved positions 100 to 127 no longer exist and are skipped.
    h.view().OnSelchangeBank();
    h.view().RestoreSelection();
    EXPECT_EQ(h.selected().size(), 100u);
    EXPECT_EQ(h.status(), "100 items * 100 selected");
}

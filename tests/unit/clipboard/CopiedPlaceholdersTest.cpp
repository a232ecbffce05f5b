// Placeholders on the item clipboard and in a drop: a copied place its file
// left empty never writes a blank item over a real one, and stays a
// placeholder where it is added.

// core
#include "core/placing/CarriedItems.h"
#include "core/placing/PlacingCommands.h"
#include "core/resources/CommandIds.h"
#include "core/view/ItemClipboard.h"

// tests
#include "PcgBuilder.h"
#include "ViewHarness.h"

// std
#include <functional>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

namespace quorvex::test {
namespace {

// Checks how items copied from a bank with placeholders arrive in a bank of real items, and that
// the placeholders overwrite nothing there. A source and a target document are shown by two view
// harnesses that share one clipboard, so what is copied in the first can be pasted in the second.
// The pasting tests snapshot the record bytes, run a command and compare the bank with a table or
// with the snapshot. Marks are compared apart from the records, because the bytes alone do not
// show them.
std::vector<std::uint8_t> recordOf(const CMDIDoc& doc, BankIndex bank, int i)
{
    const RecordStore& store = *bankStore(doc, bank);
    const std::uint8_t* bytes = store.recordBytes(static_cast<std::size_t>(i));
    return {bytes, bytes + store.recordSize()};
}

// The bytes are copied out, so a snapshot taken before a command still holds the old records after
// it.
std::vector<std::vector<std::uint8_t>> recordsOf(const CMDIDoc& doc, BankIndex bank)
{
    std::vector<std::vector<std::uint8_t>> records;
    for (int i = 0; i < static_cast<int>(bankStore(doc, bank)->size()); ++i)
        records.push_back(recordOf(doc, bank, i));
    return records;
}

// Positions come out in ascending order, so they can be compared directly with a written list such
// as {1, 3, 7, 9}.
std::vector<int> placeholdersOf(const CMDIDoc& doc, BankIndex bank)
{
    std::vector<int> marked;
    const RecordStore& store = *bankStore(doc, bank);
    for (std::size_t i = 0; i < store.size(); ++i)
        if (store.isPlaceholder(i))
            marked.push_back(static_cast<int>(i));
    return marked;
}

/// Program A of a .syx file with gaps: six items, 1 and 3 not in the file.
void fillSourceWithGaps(CMDIDoc& doc)
{
    // The history is reset last, once the marks are set, so that undo starts from the finished
    // bank.
    fillBank(doc, 0, 6, "Source");
    bankStore(doc, 0)->setPlaceholder(1, true);
    bankStore(doc, 0)->setPlaceholder(3, true);
    doc.history().reset(doc);
}

TEST(CopiedPlaceholders, NeverOverwriteAnItemAndStayPlaceholdersWhereAdded)
{
    // Source items 0-4 are copied (1 and 3 placeholders) and put into a
    // target of eight items, over item 2 or at the end.
    enum class Into { Source, Target };
    // Over existing items, source item k goes to place 2 + k: items 0, 2 and 4 land on 2, 4 and 6,
    // while placeholders 1 and 3 would land on 3 and 5, which therefore keep their records. Added
    // behind the eight target items, item k of the plain paste goes to place 8 + k, so the marks
    // of 1 and 3 appear at 9 and 11.
    const struct {
        const char* what;
        Into into;
        std::vector<int> copied;
        std::function<bool(ViewHarness&)> paste;
        std::vector<int> fromSource;  ///< target place i holds source item fromSource[i], or -1: as it was
        std::vector<int> placeholders; ///< of the bank afterwards
        std::string status;           ///< the last status text; empty: none
    } cases[] = {
        {"paste over", Into::Target, {0, 1, 2, 3, 4},
         [](ViewHarness& to) {
             to.select({2});
             return to.run(ID_TOOLS_PASTE_OVER);
         },
         {-1, -1, 0, -1, 2, -1, 4, -1}, {}, "2 places not in the copied file were left as they were"},
        {"a drop", Into::Target, {0, 1, 2, 3, 4},
         [](ViewHarness& to) {
             // The drop gets its place, 2, as an argument, so this case selects nothing in the
             // target.
             return dropItems(to.view(), clipboardItems(to.view()), 2, DropAction::Copy);
         },
         {-1, -1, 0, -1, 2, -1, 4, -1}, {}, "2 places not in the copied file were left as they were"},
        {"paste with programs over", Into::Target, {0, 1, 2, 3, 4},
         [](ViewHarness& to) {
             // The selection decides where this command writes: with item 2 selected it goes over
             // items, and without a selection, as in the case at the end, it adds them.
             to.select({2});
             return to.run(ID_TOOLS_PASTE_WITH_PROGRAMS);
         },
         {-1, -1, 0, -1, 2, -1, 4, -1}, {},
         "0 programs brought along, 0 already there; 2 places not in the copied file were left as they were"},
        {"paste", Into::Target, {0, 1, 2, 3, 4}, [](ViewHarness& to) { return to.run(ID_EDIT_PASTE); },
         {-1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 2, 3, 4}, {9, 11},
         "2 places not in the copied file were pasted as places not in this file"},
        {"paste with programs at the end", Into::Target, {1, 2},
         [](ViewHarness& to) { return to.run(ID_TOOLS_PASTE_WITH_PROGRAMS); },
         {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2}, {8},
         "0 programs brought along, 0 already there; 1 place not in the copied file was pasted as a place not "
         "in this file"},
        {"duplicate", Into::Source, {0, 1, 2, 3, 4},
         [](ViewHarness& from) {
             // The copies go behind the whole bank, not behind the selection: item 5 stays at 5,
             // the copies take places 6 to 10, and the marks of 1 and 3 are repeated at 7 and 9.
             from.select({0, 1, 2, 3, 4});
             return from.run(ID_EDIT_DUPLICATE);
         },
         {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4}, {1, 3, 7, 9},
         "2 places not in the copied file were pasted as places not in this file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMDIDoc source;
        fillSourceWithGaps(source);
        CMDIDoc target;
        fillBank(target, 0, 8, "Target");
        target.history().reset(target);
        ItemClipboard clipboard;
        ViewHarness from(source, clipboard);
        ViewHarness to(target, clipboard);
        from.select(c.copied);
        ASSERT_TRUE(from.run(ID_EDIT_COPY));

        CMDIDoc& changed = c.into == Into::Source ? source : target;
        ViewHarness& view = c.into == Into::Source ? from : to;
        // Taken before the paste, because for a duplicate the source is also the document that
        // changes.
        const auto sourceBefore = recordsOf(source, 0);
        const auto before = recordsOf(changed, 0);
        const std::vector<int> marksBefore = placeholdersOf(changed, 0);
        ASSERT_TRUE(c.paste(view));

        const auto after = recordsOf(changed, 0);
        // This must hold before the loop, which indexes fromSource by the new size. An entry of -1
        // fits only a place that existed before, since the snapshot has no record for an added
        // one.
        ASSERT_EQ(after.size(), c.fromSource.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            const int from_ = c.fromSource[i];
            EXPECT_EQ(after[i], from_ < 0 ? before[i] : sourceBefore[static_cast<std::size_t>(from_)]) << i;
        }
        EXPECT_EQ(placeholdersOf(changed, 0), c.placeholders);
        // Calling back() on an empty list is undefined, so the case ends here if no status text
        // came.
        ASSERT_FALSE(view.port().statusTexts().empty());
        EXPECT_EQ(view.port().statusTexts().back(), c.status);

        // A single undo must take back the whole command, added places and marks included.
        ASSERT_TRUE(view.run(ID_EDIT_UNDO));
        EXPECT_EQ(recordsOf(changed, 0), before);
        EXPECT_EQ(placeholdersOf(changed, 0), marksBefore);
    }
}

TEST(CopiedPlaceholders, OnlyPlaceholdersOverItemsChangeNothing)
{
    CMDIDoc source;
    fillSourceWithGaps(source);
    CMDIDoc target;
    fillBank(target, 0, 8, "Target");
    // The canUndo check at the end relies on the target starting without an undo step.
    target.history().reset(target);
    ItemClipboard clipboard;
    ViewHarness from(source, clipboard);
    ViewHarness to(target, clipboard);
    from.select({1, 3});
    ASSERT_TRUE(from.run(ID_EDIT_COPY));
    const auto before = recordsOf(target, 0);

    to.select({0});
    // The result of this command is not checked; the unchanged bytes, history and modified flag
    // below judge it together with the drop.
    to.run(ID_TOOLS_PASTE_OVER);
    EXPECT_FALSE(dropItems(to.view(), clipboardItems(to.view()), 4, DropAction::Copy));
    EXPECT_EQ(recordsOf(target, 0), before);
    EXPECT_FALSE(target.history().canUndo()) << "no step for a paste that wrote nothing";
    EXPECT_FALSE(target.IsModified());
}

TEST(CopiedPlaceholders, ACopyOfItemsOnlyCarriesNoMarks)
{
    // A copy without placeholders leaves no marks behind from an earlier one.
    CMDIDoc source;
    fillSourceWithGaps(source);
    ItemClipboard clipboard;
    ViewHarness from(source, clipboard);
    from.select({0, 1});
    ASSERT_TRUE(from.run(ID_EDIT_COPY));
    // There is one flag per copied item, in the order copied: item 0 is real, item 1 is a
    // placeholder.
    EXPECT_EQ(clipboard.clipboardPlaceholders, (std::vector<bool>{false, true}));
    from.select({4, 5});
    ASSERT_TRUE(from.run(ID_EDIT_COPY));
    // Without placeholders the list is empty rather than two false flags, so a reader of it cannot
    // count on one flag per item.
    EXPECT_TRUE(clipboard.clipboardPlaceholders.empty());
}

} // namespace
} // namespace quorvex::test

// Paste Over, and the commands whose items end where the list must show them.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"
#include "core/resources/CommandIds.h"
#include "core/view/ItemClipboard.h"
#include "core/links/LinkKeeper.h"

// tests
#include "LinkFixture.h"
#include "ViewHarness.h"
#include "PcgBuilder.h"

// std
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

// Checks that pasting over items replaces records in place, when the command is enabled, what it
// reports about timbres, and where the list scrolls after commands that add or move items. The
// tests drive commands through view harnesses and compare raw record bytes, selection, scroll
// position and status texts. Expected banks are built from bytes read before the paste, since
// source and target can be the same document.
std::vector<std::uint8_t> bytesOf(const CMDIDoc& doc, BankIndex bank, std::size_t i)
{
    const RecordStore& store = *bankStore(doc, bank);
    return {store.recordBytes(i), store.recordBytes(i) + store.recordSize()};
}

struct Case {
    const char* what;
    int sourceBank;
    std::vector<int> copied;
    int targetBank; ///< of the other document; -1: the source bank of the same one
    std::vector<int> select;
    int first;      ///< the first item replaced
    // This can be less than the number copied: three items pasted at 126 in a bank of 128 fill
    // only 126 and 127, so two are replaced.
    int replaced;   ///< how many
};

// The places assume full banks of 128 items. With the selection {50, 20, 90} the lowest item, 20,
// is where the paste starts, not the one named first.
const Case kCases[] = {
    {"into a full bank of the same file", 0, {3, 9}, -1, {20}, 20, 2},
    {"the first selected item counts", 0, {3, 9}, -1, {50, 20, 90}, 20, 2},
    {"more than the room below the selection", 0, {1, 2, 3}, -1, {126}, 126, 2},
    {"into the last item", 0, {7}, -1, {127}, 127, 1},
    {"between files, into another program bank", 2, {0, 1, 2}, 1, {0}, 0, 3},
    {"between files, combinations", 4, {5}, 6, {64}, 64, 1},
};

TEST(PasteOver, ReplacesInPlaceWithoutShifting)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        CMDIDoc source;
        CMDIDoc target;
        // These are the banks that the cases copy from or paste into; a case using another bank
        // needs it filled here too.
        for (BankIndex bank : {0, 1, 2, 4, 6}) {
            fillBank(source, bank, 128, "Source");
            fillBank(target, bank, 128, "Target");
        }
        ItemClipboard clipboard;
        ViewHarness from(source, clipboard);
        // For a paste within one file both harnesses show the source document, each with its own
        // bank and selection, and the shared clipboard joins them.
        ViewHarness to(c.targetBank < 0 ? source : target, clipboard);
        CMDIDoc& changed = c.targetBank < 0 ? source : target;
        const BankIndex bank = c.targetBank < 0 ? c.sourceBank : c.targetBank;
        from.showBank(c.sourceBank);
        from.select(c.copied);
        ASSERT_TRUE(from.run(ID_EDIT_COPY));
        // Read before the paste, because within one file the command writes into the very bank the
        // copies come from.
        std::vector<std::vector<std::uint8_t>> copies;
        for (int item : c.copied)
            copies.push_back(bytesOf(source, c.sourceBank, static_cast<std::size_t>(item)));
        const std::vector<std::vector<std::uint8_t>> untouchedSource = [&] {
            std::vector<std::vector<std::uint8_t>> all;
            for (std::size_t i = 0; i < 128; ++i)
                all.push_back(bytesOf(source, c.sourceBank, i));
            return all;
        }();
        // The expected bank is the old one with only the replaced run exchanged. Copies beyond the
        // end of the bank are left out: in the case at 126, items 1 and 2 are used and item 3 is
        // not.
        std::vector<std::vector<std::uint8_t>> expected;
        for (std::size_t i = 0; i < 128; ++i)
            expected.push_back(bytesOf(changed, bank, i));
        for (int k = 0; k < c.replaced; ++k)
            expected[static_cast<std::size_t>(c.first + k)] = copies[static_cast<std::size_t>(k)];

        to.showBank(bank);
        to.select(c.select);
        ASSERT_TRUE(to.run(ID_TOOLS_PASTE_OVER));

        // The bank must neither grow nor shift, even when more was copied than fits.
        ASSERT_EQ(bankStore(changed, bank)->size(), 128u);
        for (std::size_t i = 0; i < 128; ++i)
            EXPECT_EQ(bytesOf(changed, bank, i), expected[i]) << i;
        // Afterwards the replaced run is selected, whatever was selected before: {50, 20, 90}
        // becomes {20, 21}.
        std::vector<int> selected;
        for (int k = 0; k < c.replaced; ++k)
            selected.push_back(c.first + k);
        EXPECT_EQ(to.selected(), selected);
        EXPECT_EQ(to.itemList().scrolledTo(), c.first);
        EXPECT_TRUE(changed.IsModified());
        EXPECT_EQ(clipboard.clipboardItems.size(), c.copied.size()) << "the clipboard keeps what it holds";
        // Only a paste between files can leave the source untouched; within one file it is the
        // document that was changed.
        if (c.targetBank >= 0) {
            EXPECT_FALSE(source.IsModified());
            for (std::size_t i = 0; i < 128; ++i)
                EXPECT_EQ(bytesOf(source, c.sourceBank, i), untouchedSource[i]);
        }
    }
}

// Each step leaves one condition unmet, so that the reason given can only be that one: first
// nothing is copied, then nothing is selected, then the copied kind does not fit the shown bank.
TEST(PasteOver, EnabledOnlyForItemsOfTheShownKindAndASelection)
{
    CMDIDoc doc;
    fillBank(doc, 0, 4);
    fillBank(doc, 4, 4);
    ViewHarness h(doc);
    h.select({0});
    EXPECT_EQ(h.state(ID_TOOLS_PASTE_OVER).reason, "nothing was copied");
    ASSERT_TRUE(h.run(ID_EDIT_COPY));
    EXPECT_TRUE(h.enabled(ID_TOOLS_PASTE_OVER));
    h.select({});
    EXPECT_EQ(h.state(ID_TOOLS_PASTE_OVER).reason, "no items are selected");
    h.showBank(4);
    // An item is selected here so that the missing selection cannot be the reason again.
    h.select({1});
    EXPECT_EQ(h.state(ID_TOOLS_PASTE_OVER).reason, "items copied from Program A cannot be pasted into Combination A");
    EXPECT_FALSE(h.run(ID_TOOLS_PASTE_OVER));
    EXPECT_FALSE(doc.IsModified());
}

TEST(PasteOver, TellsWhenTimbresNowPlayOtherPrograms)
{
    // The setting changes only the status text; the combination's bytes must be the same after
    // both runs.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "off");
        CMDIDoc doc;
        fillBank(doc, 0, 6);
        // Programs 2 and 3 are about to be replaced and 5 is not, so the report must count two
        // timbres, not three.
        addCombination(doc, 4, "Uses two", {{kTimbreInt, 0, 2}, {kTimbreInt, 0, 3}, {kTimbreInt, 0, 5}});
        const auto combinations = bytesOf(doc, 4, 0);
        ViewHarness h(doc);
        LinkKeeper::setOn(h.port().profile(), keep);
        h.select({0, 4});
        ASSERT_TRUE(h.run(ID_EDIT_COPY));
        h.select({2});
        ASSERT_TRUE(h.run(ID_TOOLS_PASTE_OVER)); // 2 and 3 replaced: their two timbres play the copies now
        EXPECT_EQ(bytesOf(doc, 4, 0), combinations) << "nothing follows a program that was replaced";
        // The whole list is compared, so the copy before the paste must not have added a text of
        // its own.
        EXPECT_EQ(h.port().statusTexts(),
                  std::vector<std::string>{keep ? "0 timbres follow their programs; 2 used removed programs"
                                                : "2 timbres now play other programs (Tools > Keep Combination "
                                                  "Links keeps them)"});
    }
}

struct SeenCase {
    const char* what;
    int command;
    std::vector<int> select;
    int seen; ///< the entry scrolled into view afterwards
};

TEST(ItemsAreSeen, AfterPasteDuplicateAndTheMoves)
{
    // The bank has 100 entries. Two items moved to the bottom end at 98 and 99, so 98 is shown;
    // moving 70 and 90 by one shows 71 or 69; pasted items are added behind entry 99, so the first
    // is 100.
    const SeenCase cases[] = {
        {"Move To Bottom", ID_MOVE_TOBOTTOM, {3, 40}, 98},
        {"Move To Top", ID_MOVE_TOTOP, {70, 90}, 0},
        {"Move Down", ID_MOVE_DOWN, {70, 90}, 71},
        {"Move Up", ID_MOVE_UP, {70, 90}, 69},
        {"Duplicate: the first item still selected", ID_EDIT_DUPLICATE, {60, 62}, 60},
        {"Paste: the first pasted item, with nothing selected", ID_EDIT_PASTE, {60, 62}, 100},
    };
    for (const SeenCase& c : cases) {
        SCOPED_TRACE(c.what);
        CMDIDoc doc;
        fillBank(doc, 0, 100);
        ViewHarness h(doc);
        h.select(c.select);
        // Only the paste case needs something on the clipboard, but the copy runs for each case to
        // keep the steps alike.
        ASSERT_TRUE(h.run(ID_EDIT_COPY));
        ASSERT_TRUE(h.run(c.command));
        EXPECT_EQ(h.itemList().scrolledTo(), c.seen);
        // For the other commands the entry scrolled to must also be the first one selected; for
        // the paste only the scrolling is checked.
        if (c.command != ID_EDIT_PASTE) {
            EXPECT_EQ(h.selected().front(), c.seen);
        }
    }
}

} // namespace

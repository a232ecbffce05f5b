// core
#include "core/resources/CommandIds.h"
#include "core/view/ItemClipboard.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"
#include "core/view/CMyFormView.h"

// tests
#include "PcgBuilder.h"
#include "ViewHarness.h"

// std
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using quorvex::test::fillBank;
using quorvex::test::makeRecordBytes;

namespace {

// Drives the library view on a headless window and compares its list lines, status text, geometry
// and selection with fixed expectations. A test fills a CMDIDoc, then builds a ViewHarness on it,
// which creates the view and runs its initial update unless told not to. From there bank picks,
// selections and menu commands act as a user would, and the harness reads back what the controls
// hold. The later tests put two harnesses on one document and one clipboard, to pin down which
// changes reach the other view and what happens to its selection.
const std::string kSixteenSpaces(16, ' ');

// Each table gets its own prefix and each slot its own number, so a line that takes its category
// from the wrong table or slot shows a different text and fails the comparison.
std::vector<std::uint8_t> globalWithProgramNames()
{
    std::vector<std::uint8_t> global = makeRecordBytes(kBankGlobals, "");
    for (int n = 0; n < 16; ++n) {
        setCategoryName(global.data(), CategoryTable::ProgramFactory, n, "Fac" + std::to_string(n));
        setCategoryName(global.data(), CategoryTable::ProgramUser, n, "Usr" + std::to_string(n));
        setCategoryName(global.data(), CategoryTable::CombinationFactory, n, "CFac" + std::to_string(n));
        setCategoryName(global.data(), CategoryTable::CombinationUser, n, "CUsr" + std::to_string(n));
    }
    return global;
}

} // namespace

// The document has no global block here, so both category columns are expected as sixteen blanks,
// not as names.
TEST(FormView, ANewViewShowsProgramAWithItsStatus)
{
    CMDIDoc doc;
    fillBank(doc, 0, 128, "Piano");
    ViewHarness h(doc);

    EXPECT_EQ(h.view().currentBank(), 0);
    EXPECT_EQ(h.bankSelector().currentIndex(), 0);
    ASSERT_EQ(h.bankSelector().count(), 11);
    EXPECT_EQ(h.bankSelector().entryText(0), "Program A");
    EXPECT_EQ(h.bankSelector().entryText(10), "Globals");
    const std::vector<std::string> lines = h.lines();
    // Stops the test on a short list, because entries 0 and 127 are indexed below.
    ASSERT_EQ(lines.size(), 128u);
    EXPECT_EQ(lines[0].substr(0, 6), "000.  ");
    EXPECT_EQ(lines[0], "000.  " + padName("Piano 000") + " \t " + kSixteenSpaces + " \t " + kSixteenSpaces);
    EXPECT_EQ(lines[127].substr(0, 5), "127. ");
    EXPECT_EQ(h.status(), "128 items * 0 selected");
    EXPECT_TRUE(h.itemList().isVisible());
    EXPECT_EQ(h.itemList().tabStopDistance(), 100);
}

TEST(FormView, BeforeItsInitialUpdateTheViewShowsNothing)
{
    CMDIDoc doc;
    fillBank(doc, 0, 3);
    // NotUpdated creates the view but skips OnInitialUpdate. The selector already has its entries
    // at that point, but no bank is chosen and the three records stay unlisted.
    ViewHarness h(doc, ViewHarness::NotUpdated);
    EXPECT_EQ(h.bankSelector().count(), 11);
    EXPECT_EQ(h.bankSelector().currentIndex(), -1);
    EXPECT_TRUE(h.lines().empty());
    EXPECT_EQ(h.status(), "0 items * 0 selected");
    for (int id : {ID_EDIT_SELECT_ALL, ID_EDIT_PASTE, ID_SORT_ASCENDING})
        EXPECT_FALSE(h.enabled(id)) << id;
}

TEST(FormView, DoubleClickRunsEditCategoriesWithoutItsRule)
{
    // Without a global block Edit Categories is disabled, yet a double click opens its dialog.
    CMDIDoc doc;
    fillBank(doc, 0, 3);
    ViewHarness h(doc);
    h.select({1});
    EXPECT_FALSE(h.enabled(ID_EDIT_CATEGORIES));
    // The event goes from the list to the view's control handler and not through the router, which
    // would drop the command because its rule disables it.
    h.window().doubleClickListEntry(IDC_ITEMS, 1);
    EXPECT_EQ(h.port().dialogsRun(), (std::vector<int>{IDD_SET_CATEGORIES}));
    EXPECT_EQ(h.selected(), (std::vector<int>{1}));
}

// The category byte holds two numbers: the low half picks the factory name and the high half the
// user name. With 0x5A that is 10 and 5, so the line reads Fac10 and Usr5; 0x21 gives CFac1 and
// CUsr2, and 0xF0 gives Fac0 and Usr15.
TEST(FormView, LineFormatsOfEveryKindOfBank)
{
    CMDIDoc doc;
    doc.m_globals.appendBytes(globalWithProgramNames().data());
    fillBank(doc, 2, {"Prog"}, 0x5A);
    fillBank(doc, 5, {"Combi"}, 0x21);
    fillBank(doc, kBankSolo, {"Solo"}, 0xF0);
    fillBank(doc, kBankDrums, {"Kit", "Kit2"});
    std::string zeroInside = padName("Bro");
    // A zero byte ends the displayed name: the line shows just "Bro", without padding, and the 'x'
    // placed behind the zero must not appear.
    zeroInside[3] = '\0';
    zeroInside[5] = 'x';
    fillBank(doc, 3, {zeroInside});
    ViewHarness h(doc);

    const struct {
        int bank;
        std::vector<std::string> lines;
    } cases[] = {
        {2, {"000.  " + padName("Prog") + " \t " + padName("Fac10") + " \t " + padName("Usr5")}},
        {3, {"000.  Bro \t " + padName("Fac0") + " \t " + padName("Usr0")}},
        {5, {"000.  " + padName("Combi") + " \t " + padName("CFac1") + " \t " + padName("CUsr2")}},
        {kBankSolo, {"000.  " + padName("Solo") + " \t " + padName("Fac0") + " \t " + padName("Usr15")}},
        {kBankDrums, {"000.  " + padName("Kit"), "001.  " + padName("Kit2")}},
        {kBankGlobals, {"Globals 1"}},
        {6, {}},
    };
    for (const auto& c : cases) {
        h.showBank(c.bank);
        EXPECT_EQ(h.lines(), c.lines) << "bank " << c.bank;
        EXPECT_EQ(h.status(), std::to_string(c.lines.size()) + " items * 0 selected");
    }
}

TEST(FormView, StatusCountsTheSelection)
{
    CMDIDoc doc;
    fillBank(doc, 0, 128);
    ViewHarness h(doc);
    h.select({3, 9, 100});
    EXPECT_EQ(h.status(), "128 items * 3 selected");
    // Select All changes the selection by command, not by a click in the list, and the status has
    // to follow that as well.
    h.run(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(h.status(), "128 items * 128 selected");

    // Switching banks leaves no selection.
    h.showBank(1);
    EXPECT_EQ(h.status(), "0 items * 0 selected");
    h.showBank(0);
    EXPECT_EQ(h.status(), "128 items * 0 selected");
}

// The list starts 46 below the client's top and ends 30 above its bottom; the status line is 18
// high and ends 6 above the bottom; both keep 6 at the sides. For a height of 200 that gives 46 to
// 170 and 176 to 194. In the 8 by 50 client the right edge would be 2 and the list's bottom 20, so
// they stop at the left edge 6 and the top 46.
TEST(FormView, LayoutFollowsTheClientArea)
{
    const struct {
        Rect client;
        Rect list;
        Rect status;
    } cases[] = {
        {{0, 0, 300, 200}, {6, 46, 294, 170}, {6, 176, 294, 194}},
        {{10, 20, 110, 120}, {16, 66, 104, 90}, {16, 96, 104, 114}},
        // Too small for the formulas: the extents stop at nothing.
        {{0, 0, 8, 50}, {6, 46, 6, 46}, {6, 26, 6, 44}},
    };
    for (const auto& c : cases) {
        const FormLayout layout = CMyFormView::LayoutFor(c.client);
        EXPECT_EQ(layout.list, c.list);
        EXPECT_EQ(layout.status, c.status);
    }

    CMDIDoc doc;
    ViewHarness h(doc);
    // Goes through the size handler to OnSize, so this checks that the computed layout is really
    // applied to the controls.
    h.resize(300, 200);
    EXPECT_EQ(h.itemList().geometry(), (Rect{6, 46, 294, 170}));
    EXPECT_EQ(h.statusControl().geometry(), (Rect{6, 176, 294, 194}));
}

TEST(FormView, ContextMenuLeavesTheSelectionAlone)
{
    CMDIDoc doc;
    fillBank(doc, 0, 10);
    ViewHarness h(doc);
    h.select({1, 4});
    h.window().requestContextMenu(Point{120, 340});
    ASSERT_EQ(h.contextMenus().size(), 1u);
    EXPECT_EQ(h.contextMenus()[0].first, IDR_CONTEXT_MENU);
    EXPECT_EQ(h.contextMenus()[0].second, (Point{120, 340}));
    EXPECT_EQ(h.selected(), (std::vector<int>{1, 4}));

    // Clear chosen there takes the menu's road and acts on that selection.
    h.port().queueContextMenuChoice(ID_EDIT_CLEAR);
    h.window().requestContextMenu(Point{5, 5});
    // Items 1 and 4 are gone from the ten, so position 1 now holds "Item 002".
    EXPECT_EQ(doc.m_programBanks[0].size(), 8u);
    EXPECT_EQ(test::bankNames(doc, 0)[1], padName("Item 002"));
}

TEST(FormView, OneDocumentInTwoViews)
{
    CMDIDoc doc;
    doc.m_globals.appendBytes(globalWithProgramNames().data());
    fillBank(doc, 0, {"A", "B", "C"});
    fillBank(doc, 1, {"Other"});
    ItemClipboard clipboard;
    ViewHarness first(doc, clipboard);
    ViewHarness second(doc, clipboard);
    second.showBank(1);
    first.select({0});
    second.select({0});

    first.run(ID_EDIT_CLEAR);
    EXPECT_EQ(first.lines().size(), 2u);
    // Each view keeps its own bank: the other one still shows Program B, whose
    // records did not change, with its selection.
    EXPECT_EQ(second.view().currentBank(), 1);
    EXPECT_EQ(second.selected(), (std::vector<int>{0}));
    second.showBank(0);
    EXPECT_EQ(second.lines().size(), 2u);

    // A change of the shown bank rebuilds the other view's list at once,
    // without the selection, whose positions would now name other items.
    second.select({1});
    first.select({0});
    first.run(ID_EDIT_CLEAR);
    EXPECT_EQ(second.lines(), first.lines());
    EXPECT_TRUE(second.selected().empty());
    EXPECT_EQ(second.status(), "1 items * 0 selected");

    // The category names follow the Globals bank in every view.
    second.select({0});
    first.showBank(kBankGlobals);
    first.select({0});
    first.run(ID_EDIT_CLEAR);
    EXPECT_FALSE(first.view().HasGlobals());
    EXPECT_NE(second.lines()[0].find(kSixteenSpaces + " \t " + kSixteenSpaces), std::string::npos);
    EXPECT_EQ(second.selected(), (std::vector<int>{0})) << "the same item, with new names";
    first.showBank(0);
    EXPECT_EQ(first.lines(), second.lines());
}

// Shows the two halves of such a notification: lists are rebuilt from the current records, while
// category names still come from what the view read earlier.
TEST(FormView, ASaveNotificationRebuildsEveryViewButKeepsTheCache)
{
    CMDIDoc doc;
    doc.m_globals.appendBytes(globalWithProgramNames().data());
    fillBank(doc, 0, {"A", "B"});
    ItemClipboard clipboard;
    ViewHarness first(doc, clipboard);
    ViewHarness second(doc, clipboard);
    first.select({0});
    second.select({1});

    // This record and the new category name go straight into the document, so no command tells the
    // views; only the UpdateAllViews call does.
    fillBank(doc, 0, {"C"});
    setCategoryName(doc.m_globals[0].data(), CategoryTable::ProgramFactory, 0, "Renamed");
    doc.UpdateAllViews(nullptr);

    for (ViewHarness* h : {&first, &second}) {
        EXPECT_EQ(h->lines().size(), 3u);
        EXPECT_TRUE(h->selected().empty());
        // The first line still reads Fac0, although the document's slot 0 now says "Renamed".
        EXPECT_NE(h->lines()[0].find(padName("Fac0")), std::string::npos);
    }
}

// The view leaves the document's list when its harness is destroyed, so the document has to
// outlive it. The tests keep to this by declaring the document first.
TEST(FormView, DestroyingAViewDetachesItFromTheDocument)
{
    CMDIDoc doc;
    {
        ViewHarness h(doc);
        EXPECT_EQ(doc.GetViews().size(), 1u);
    }
    EXPECT_TRUE(doc.GetViews().empty());
}

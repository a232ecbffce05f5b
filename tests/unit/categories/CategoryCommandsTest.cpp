// core
#include "core/categories/CategoryRules.h"
#include "core/resources/CommandIds.h"
#include "core/document/RecordFields.h"

// tests
#include "ViewHarness.h"
#include "DialogFixtures.h"

// std
#include <cstdint>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

// Drives the set and find category dialogs through a view harness and checks the records,
// selection, status line and messages they leave. A test fills a document, queues a handler that
// plays the user, then runs the command, which calls that handler while the dialog is open. Both
// dialogs work on one byte per record, with the factory category in the low four bits and the user
// category in the high four. The category names come from the document's global block, so the
// commands depend on it being there. The last tests cover when the commands are enabled and the
// rules that tie banks to what can be edited.
const char* const kNeedA = "You must select an item in combo box A to continue.";
const char* const kNeedB = "You must select an item in combo box B to continue.";
const char* const kNeedBoth = "You must select an item in both combo boxes to continue.";

// The store returned for the bank is used without a null check, so the bank must have one and the
// item must lie within it. A result of 0x72 means factory 2, user 7.
std::uint8_t categoriesOf(const CMDIDoc& doc, int bank, int item)
{
    return bankStore(doc, bank)->recordBytes(static_cast<std::size_t>(item))[kCategoriesOffset];
}

// Writes one byte per record from item 0 up, so the bank must already hold at least that many
// records; records past the end of the list keep their byte. It leaves the document's modified
// flag alone, which the find test relies on when it expects an unmodified document.
void setCategories(CMDIDoc& doc, int bank, const std::vector<std::uint8_t>& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bankStore(doc, bank)->recordBytes(i)[kCategoriesOffset] = bytes[i];
}

/// A document with the named global block and eight patterned records in
/// Program A, Combination A and Solo.
struct CategoryFixture : ::testing::Test {
    CMDIDoc doc;

    void SetUp() override
    {
        // Without this block the category commands would be disabled and the tests could not run
        // them.
        doc.m_globals.append(namedGlobal());
        for (int bank : {0, 4, kBankSolo})
            fillBank(doc, bank, 8);
    }

    /// Answers dialog 135 (or 136) with a radio button and combo positions (-1: leave as opened).
    static void answer(ViewHarness& h, int dialog, int radio, int factory, int user)
    {
        // Captures by value because the handler runs later, from the command, when this function's
        // parameters are gone.
        h.port().queueDialog(dialog, [=](HeadlessDialogWindow& w) {
            w.click(radio);
            if (factory >= 0)
                w.selectComboEntry(IDC_FACTORY_COMBO, factory);
            if (user >= 0)
                w.selectComboEntry(IDC_USER_COMBO, user);
            w.click(IDOK);
        });
    }
};


struct SetCase {
    int radio;
    int factory, user;
    // Category bytes of items 0 to 3. The test selects items 1 and 2, so the first and last values
    // must be the same in both lists.
    std::vector<std::uint8_t> before, after;
};

// Adds the parameter interface to the shared fixture, so the same document setup serves the plain
// tests and the table of modes.
class SetCategories : public CategoryFixture, public ::testing::WithParamInterface<SetCase> {};

// Each mode rewrites only its half of the byte, on the selected items only;
// every other byte of the records stays.
TEST_P(SetCategories, RewritesTheSelectedItemsByMode)
{
    const SetCase& c = GetParam();
    setCategories(doc, 0, c.before);
    // Copied after the starting bytes are set and before the command runs, so it is the baseline
    // for the comparison below.
    const CMDIDoc untouched = doc;
    ViewHarness h(doc);
    h.select({1, 2});
    answer(h, IDD_SET_CATEGORIES, c.radio, c.factory, c.user);
    ASSERT_TRUE(h.run(ID_EDIT_CATEGORIES));

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(categoriesOf(doc, 0, i), c.after[static_cast<std::size_t>(i)]) << i;
    for (int i = 0; i < 8; ++i) {
        auto record = doc.m_programBanks[0][static_cast<std::size_t>(i)];
        // Puts the old category byte back into the copy, so that the whole-record comparison tells
        // about the other bytes alone.
        record.bytes[kCategoriesOffset] = untouched.m_programBanks[0][static_cast<std::size_t>(i)].bytes[kCategoriesOffset];
        EXPECT_TRUE(record == untouched.m_programBanks[0][static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(h.selected(), (std::vector<int>{1, 2}));
    EXPECT_EQ(h.status(), "8 items * 2 selected");
}

// Mode B with user 7 turns 0x12 into 0x72 and 0x3F into 0x7F, keeping the low half. Mode A with
// factory 3 turns 0x5A into 0x53, keeping the high half. With both, 0x5A and 0xFF alike become
// 0x73.
INSTANTIATE_TEST_SUITE_P(Modes, SetCategories,
                         ::testing::Values(SetCase{IDC_RADIO_B, -1, 7, {0x00, 0x12, 0x3F, 0x44}, {0x00, 0x72, 0x7F, 0x44}},
                                           SetCase{IDC_RADIO_A, 3, -1, {0x00, 0x5A, 0x5A, 0x44}, {0x00, 0x53, 0x53, 0x44}},
                                           SetCase{IDC_RADIO_A_AND_B, 3, 7, {0x00, 0x5A, 0xFF, 0x44}, {0x00, 0x73, 0x73, 0x44}}));

TEST_F(CategoryFixture, SetCategoriesShowsTheNewNamesInTheList)
{
    ViewHarness h(doc);
    h.select({0});
    // Different positions in the two combo boxes, so swapped columns would show up in the line.
    answer(h, IDD_SET_CATEGORIES, IDC_RADIO_A_AND_B, 14, 9);
    ASSERT_TRUE(h.run(ID_EDIT_CATEGORIES));
    // Cuts off the number and program name before the first tab and compares the two category
    // columns.
    EXPECT_EQ(h.lines()[0].substr(h.lines()[0].find('\t')), "\t PF 14            \t PU 09           ");
}

struct ValidationCase {
    int radio;
    int factory, user;
    const char* message;
};

// Runs the shared document through one incomplete choice per case.
class SetCategoriesValidation : public CategoryFixture, public ::testing::WithParamInterface<ValidationCase> {};

// OK without the choice the mode needs shows its message and keeps the dialog
// open; the user may then correct the choice.
TEST_P(SetCategoriesValidation, KeepsTheDialogOpenUntilTheChoiceIsComplete)
{
    const ValidationCase& c = GetParam();
    setCategories(doc, 0, {0x11});
    ViewHarness h(doc);
    h.select({0});
    // Capturing by reference is enough here, since the handler runs inside the run call below
    // while the case is still alive.
    h.port().queueDialog(IDD_SET_CATEGORIES, [&](HeadlessDialogWindow& w) {
        w.click(c.radio);
        if (c.factory >= 0)
            w.selectComboEntry(IDC_FACTORY_COMBO, c.factory);
        if (c.user >= 0)
            w.selectComboEntry(IDC_USER_COMBO, c.user);
        w.click(IDOK);
        EXPECT_FALSE(w.hasEnded());
        // Fills both combo boxes, which satisfies whichever mode the case chose.
        w.selectComboEntry(IDC_FACTORY_COMBO, 2);
        w.selectComboEntry(IDC_USER_COMBO, 3);
        w.click(IDOK);
        EXPECT_TRUE(w.hasEnded());
    });
    ASSERT_TRUE(h.run(ID_EDIT_CATEGORIES));
    // Exactly one message: the first OK was refused and the second went through silently.
    ASSERT_EQ(h.messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(h.port().messageBoxes()[0].buttons, MessageBoxButtons::Ok);
    EXPECT_TRUE(doc.IsModified());
}

// The single modes are given a choice in the other combo box, which must not count. The combined
// mode shows the same message whichever of the two is missing.
INSTANTIATE_TEST_SUITE_P(Messages, SetCategoriesValidation,
                         ::testing::Values(ValidationCase{IDC_RADIO_A, -1, 4, kNeedA},
                                           ValidationCase{IDC_RADIO_B, 4, -1, kNeedB},
                                           ValidationCase{IDC_RADIO_A_AND_B, 4, -1, kNeedBoth},
                                           ValidationCase{IDC_RADIO_A_AND_B, -1, 4, kNeedBoth}));

TEST_F(CategoryFixture, CancelChangesNothing)
{
    const CMDIDoc untouched = doc;
    ViewHarness h(doc);
    h.select({0, 1});
    h.port().queueDialog(IDD_SET_CATEGORIES, [](HeadlessDialogWindow& w) {
        w.selectComboEntry(IDC_FACTORY_COMBO, 5);
        w.click(IDCANCEL);
    });
    // The run succeeds even when the dialog is cancelled, so its result does not tell whether
    // anything changed.
    ASSERT_TRUE(h.run(ID_EDIT_CATEGORIES));
    EXPECT_TRUE(doc.m_programBanks[0][0] == untouched.m_programBanks[0][0]);
    EXPECT_FALSE(doc.IsModified());
}

// Each dialog opens on radio "A" with the names of the shown bank's kind;
// 135 with no selection and "A or B" disabled, 136 on the first names.
TEST_F(CategoryFixture, DialogsOpenWithTheNamesOfTheBanksKind)
{
    struct Case {
        int bank;
        int dialog;
        int command;
        const char* firstFactory;
        const char* lastUser;
        const char* caption;
    };
    const Case cases[] = {
        {0, IDD_SET_CATEGORIES, ID_EDIT_CATEGORIES, "PF 00", "PU 15", "Edit Categories"},
        {kBankSolo, IDD_SET_CATEGORIES, ID_EDIT_CATEGORIES, "PF 00", "PU 15", "Edit Categories"},
        {4, IDD_SET_CATEGORIES, ID_EDIT_CATEGORIES, "CF 00", "CU 15", "Edit Categories"},
        {kBankSolo, IDD_FIND_BY_CATEGORY, ID_EDIT_FINDBYCATEGORY, "PF 00", "PU 15", "Find By Category"},
        {4, IDD_FIND_BY_CATEGORY, ID_EDIT_FINDBYCATEGORY, "CF 00", "CU 15", "Find By Category"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bank " << c.bank << " dialog " << c.dialog);
        ViewHarness h(doc);
        h.showBank(c.bank);
        h.select({0});
        const bool find = c.dialog == IDD_FIND_BY_CATEGORY;
        h.port().queueDialog(c.dialog, [&](HeadlessDialogWindow& w) {
            EXPECT_EQ(w.caption(), c.caption);
            EXPECT_TRUE(w.radioButton(IDC_RADIO_A).isChecked());
            EXPECT_EQ(w.radioButton(IDC_RADIO_A_OR_B).isEnabled(), find);
            const auto& factory = w.comboBox(IDC_FACTORY_COMBO);
            const auto& user = w.comboBox(IDC_USER_COMBO);
            // A fatal assertion leaves just this handler, not the test. Sixteen entries match the
            // sixteen values that four bits can hold.
            ASSERT_EQ(factory.count(), 16);
            ASSERT_EQ(user.count(), 16);
            EXPECT_EQ(factory.entryText(0), padded(c.firstFactory));
            EXPECT_EQ(user.entryText(15), padded(c.lastUser));
            EXPECT_EQ(factory.currentIndex(), find ? 0 : -1);
            EXPECT_EQ(user.currentIndex(), find ? 0 : -1);
            w.click(IDCANCEL);
        });
        ASSERT_TRUE(h.run(c.command));
        // Shows that the queued handler really ran; otherwise the expectations inside it would be
        // skipped unnoticed.
        EXPECT_EQ(h.port().pendingDialogs(), 0u);
    }
}

// Find By Category only ever adds to the selection: two runs leave the union
// of their matches together with what was selected before.
TEST_F(CategoryFixture, FindByCategoryAddsMatchesToTheSelection)
{
    // Factory 1 matches 0x01 and 0x31, items 0 and 2, whatever the user half says. Factory 2
    // matches items 1 and 4. Item 7 holds 0x00, matches neither search and stays selected from
    // before.
    setCategories(doc, 0, {0x01, 0x02, 0x31, 0x03, 0x02, 0x00, 0x00, 0x00});
    ViewHarness h(doc);
    h.select({7});
    answer(h, IDD_FIND_BY_CATEGORY, IDC_RADIO_A, 1, -1);
    ASSERT_TRUE(h.run(ID_EDIT_FINDBYCATEGORY));
    EXPECT_EQ(h.selected(), (std::vector<int>{0, 2, 7}));
    answer(h, IDD_FIND_BY_CATEGORY, IDC_RADIO_A, 2, -1);
    ASSERT_TRUE(h.run(ID_EDIT_FINDBYCATEGORY));
    EXPECT_EQ(h.selected(), (std::vector<int>{0, 1, 2, 4, 7}));
    EXPECT_EQ(h.status(), "8 items * 5 selected");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(CategoryFixture, FindByCategoryMatchesByMode)
{
    // factory (low nibble), user (high nibble)
    setCategories(doc, 4, {0x35, 0x53, 0x55, 0x33, 0x00, 0x00, 0x00, 0x00});
    // Item 0 has factory 5 and user 3, item 1 the reverse pairing of factory 3 and user 5, item 2
    // has 5 in both halves and item 3 in neither. The zero bytes after them match no mode.
    struct Case {
        int radio;
        std::vector<int> expected;
    };
    // Looking for factory 5 and user 5.
    const Case cases[] = {
        {IDC_RADIO_A, {0, 2}},
        {IDC_RADIO_B, {1, 2}},
        {IDC_RADIO_A_AND_B, {2}},
        {IDC_RADIO_A_OR_B, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        // A fresh view for each mode, because matches are added to the selection and would carry
        // over.
        ViewHarness h(doc);
        h.showBank(4);
        answer(h, IDD_FIND_BY_CATEGORY, c.radio, 5, 5);
        ASSERT_TRUE(h.run(ID_EDIT_FINDBYCATEGORY));
        EXPECT_EQ(h.selected(), c.expected);
    }
}

TEST_F(CategoryFixture, FindByCategoryCancelSelectsNothing)
{
    ViewHarness h(doc);
    h.port().queueDialog(IDD_FIND_BY_CATEGORY, [](HeadlessDialogWindow& w) { w.click(IDCANCEL); });
    ASSERT_TRUE(h.run(ID_EDIT_FINDBYCATEGORY));
    EXPECT_TRUE(h.selected().empty());
}

TEST_F(CategoryFixture, EnableRules)
{
    ViewHarness h(doc);
    EXPECT_FALSE(h.enabled(ID_EDIT_CATEGORIES)); // nothing selected
    EXPECT_TRUE(h.enabled(ID_EDIT_FINDBYCATEGORY));
    h.select({3});
    EXPECT_TRUE(h.enabled(ID_EDIT_CATEGORIES));

    // Filled and selected so that the commands are disabled by the kind of bank, not by an empty
    // list.
    fillBank(doc, kBankDrums, 2);
    h.showBank(kBankDrums);
    h.select({0});
    EXPECT_FALSE(h.enabled(ID_EDIT_CATEGORIES));
    EXPECT_FALSE(h.enabled(ID_EDIT_FINDBYCATEGORY));

    h.showBank(kBankGlobals);
    h.select({0});
    // On Globals this command edits the category names themselves, while there are no item
    // categories to search.
    EXPECT_TRUE(h.enabled(ID_EDIT_CATEGORIES));
    EXPECT_FALSE(h.enabled(ID_EDIT_FINDBYCATEGORY));

    h.showBank(1); // empty
    EXPECT_FALSE(h.enabled(ID_EDIT_CATEGORIES));
    EXPECT_FALSE(h.enabled(ID_EDIT_FINDBYCATEGORY));
}

// Without a global block both commands are disabled, yet a double click on a
// program still opens dialog 135 with sixteen blank names in each combo box;
// on Drums a double click does nothing.
TEST(CategoryCommands, WithoutGlobalsOnlyTheDoubleClickOpensTheDialog)
{
    // Uses its own document because the fixture would add a global block.
    CMDIDoc doc;
    fillBank(doc, 0, 3);
    fillBank(doc, kBankDrums, 3);
    ViewHarness h(doc);
    // With an item selected, the missing global block is what disables the edit command.
    h.select({1});
    EXPECT_FALSE(h.enabled(ID_EDIT_CATEGORIES));
    EXPECT_FALSE(h.enabled(ID_EDIT_FINDBYCATEGORY));

    std::vector<std::string> factory, user;
    h.port().queueDialog(IDD_SET_CATEGORIES, [&](HeadlessDialogWindow& w) {
        factory = w.comboBox(IDC_FACTORY_COMBO).entries();
        user = w.comboBox(IDC_USER_COMBO).entries();
        w.click(IDCANCEL);
    });
    h.window().doubleClickListEntry(IDC_ITEMS, 1);
    EXPECT_EQ(h.port().pendingDialogs(), 0u);
    EXPECT_EQ(factory, std::vector<std::string>(16, std::string(16, ' ')));
    EXPECT_EQ(user, std::vector<std::string>(16, std::string(16, ' ')));

    h.showBank(kBankDrums);
    h.window().doubleClickListEntry(IDC_ITEMS, 0);
    // Still the one dialog from the program bank, so the double click on Drums opened none.
    EXPECT_EQ(h.port().dialogsRun().size(), 1u);
    EXPECT_FALSE(doc.IsModified());
}

// The rules quorvex-cli asks before it drives the dialogs: which banks hold
// item categories and where the names are edited, and whether a file has names.
TEST(CategoryRules, EditCategoriesEditsItemsOrNamesByBankAndNamesNeedAGlobalBlock)
{
    // Runs one step past each end, so that -1 and kBankCount test the answer for numbers that are
    // no bank.
    for (BankIndex bank = -1; bank <= kBankCount; ++bank) {
        const CategoryEdit expected = bank == kBankGlobals                      ? CategoryEdit::CategoryNames
            : bank == kBankDrums || !isBank(bank)                              ? CategoryEdit::Nothing
                                                                               : CategoryEdit::ItemCategories;
        EXPECT_EQ(categoryEditOn(bank), expected) << bank;
    }
    EXPECT_EQ(kCategoryNamesBank, kBankGlobals);

    CMDIDoc without;
    fillBank(without, 0, 2);
    ViewHarness bare(without);
    EXPECT_EQ(categoryNamesRefusal(bare.view()), "the file has no global block, so there are no category names");
    CMDIDoc with;
    with.m_globals.append(namedGlobal());
    // This document has names but no programs, so the global block alone decides the answer.
    ViewHarness named(with);
    EXPECT_EQ(categoryNamesRefusal(named.view()), std::nullopt);
}

} // namespace

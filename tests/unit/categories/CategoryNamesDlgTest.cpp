// core
#include "core/categories/CategoryCommands.h"
#include "core/resources/CommandIds.h"
#include "core/document/RecordFields.h"

// tests
#include "ViewHarness.h"
#include "DialogFixtures.h"

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

/// A document with the named global block and one program whose categories
/// byte is 0x03 (factory 3, user 0).
struct NamesEditorFixture : ::testing::Test {
    CMDIDoc doc;
    GlobalRecord original = namedGlobal();

    void SetUp() override
    {
        doc.m_globals.append(original);
        fillBank(doc, 0, {"Grand"}, 0x03);
    }
};


TEST_F(NamesEditorFixture, OpensWithTheFourTablesInOrder)
{
    ViewHarness h(doc);
    h.showBank(kBankGlobals);
    h.select({0});
    std::vector<std::string> programFactory, combinationUser;
    h.port().queueDialog(IDD_CATEGORY_NAMES, [&](HeadlessDialogWindow& w) {
        programFactory = w.listBox(IDC_PROGRAM_FACTORY).entries();
        combinationUser = w.listBox(IDC_COMBINATION_USER).entries();
        EXPECT_EQ(w.listBox(IDC_PROGRAM_USER).entryText(15), padded("PU 15"));
        EXPECT_EQ(w.listBox(IDC_COMBINATION_FACTORY).entryText(0), padded("CF 00"));
        w.click(IDCANCEL);
    });
    ASSERT_TRUE(h.run(ID_EDIT_CATEGORIES));
    ASSERT_EQ(programFactory.size(), 16u);
    ASSERT_EQ(combinationUser.size(), 16u);
    EXPECT_EQ(programFactory[7], padded("PF 07"));
    EXPECT_EQ(combinationUser[12], padded("CU 12"));
}

// One rename gives every selected entry of every list the same padded text,
// drops the selection, and OK stores exactly those names: the bytes outside
// the tables stay, the view's cache follows and program lines show the name.
TEST_F(NamesEditorFixture, RenameSelectedEntriesAndOkStoresTheCopy)
{
    ViewHarness h(doc);
    h.showBank(kBankGlobals);
    h.select({0});
    h.port().queueDialog(IDD_CATEGORY_NAMES, [&](HeadlessDialogWindow& w) {
        w.selectListEntries(IDC_PROGRAM_FACTORY, {3});
        w.selectListEntries(IDC_COMBINATION_USER, {0});
        w.click(IDC_RENAME_SELECTED);
        EXPECT_EQ(w.listBox(IDC_PROGRAM_FACTORY).entryText(3), "Keys            ");
        EXPECT_EQ(w.listBox(IDC_COMBINATION_USER).entryText(0), "Keys            ");
        for (int id : {IDC_PROGRAM_FACTORY, IDC_PROGRAM_USER, IDC_COMBINATION_FACTORY, IDC_COMBINATION_USER})
            EXPECT_TRUE(w.listBox(id).selection().empty()) << id;
        w.click(IDOK);
    });
    h.answerRename("Keys");
    ASSERT_TRUE(h.run(ID_EDIT_CATEGORIES));
    EXPECT_EQ(h.port().pendingDialogs(), 0u);

    GlobalRecord expected = original;
    setCategoryName(expected.data(), CategoryTable::ProgramFactory, 3, "Keys");
    setCategoryName(expected.data(), CategoryTable::CombinationUser, 0, "Keys");
    EXPECT_TRUE(doc.m_globals[0] == expected);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(h.view().categoryName(CategoryTable::ProgramFactory, 3), "Keys            ");
    EXPECT_EQ(h.view().categoryName(CategoryTable::CombinationUser, 0), "Keys            ");

    // The Globals list is not refilled; a program bank shows the new name when it is.
    EXPECT_EQ(h.selected(), std::vector<int>{0});
    h.showBank(0);
    EXPECT_EQ(h.lines()[0], "000.  Grand            \t Keys             \t PU 00           ");
}

// A double click renames every selected entry of all lists, not only the one
// clicked; Cancel afterwards leaves the document as it was.
TEST_F(NamesEditorFixture, DoubleClickRenamesAllSelectedAndCancelKeepsTheDocument)
{
    ViewHarness h(doc);
    h.showBank(kBankGlobals);
    h.select({0});
    h.port().queueDialog(IDD_CATEGORY_NAMES, [&](HeadlessDialogWindow& w) {
        w.selectListEntries(IDC_COMBINATION_FACTORY, {2, 9});
        w.doubleClickListEntry(IDC_PROGRAM_USER, 5);
        EXPECT_EQ(w.listBox(IDC_PROGRAM_USER).entryText(5), padded("Strings"));
        EXPECT_EQ(w.listBox(IDC_COMBINATION_FACTORY).entryText(2), padded("Strings"));
        EXPECT_EQ(w.listBox(IDC_COMBINATION_FACTORY).entryText(9), padded("Strings"));
        EXPECT_EQ(w.listBox(IDC_COMBINATION_FACTORY).entryText(3), padded("CF 03"));
        w.click(IDCANCEL);
    });
    h.answerRename("Strings");
    ASSERT_TRUE(h.run(ID_EDIT_CATEGORIES));
    EXPECT_EQ(h.port().pendingDialogs(), 0u);
    EXPECT_TRUE(doc.m_globals[0] == original);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(h.view().categoryName(CategoryTable::ProgramUser, 5), padded("PU 05"));
}

// A cancelled or empty rename changes nothing and keeps the selection; Select
// None drops it.
TEST_F(NamesEditorFixture, EmptyOrCancelledRenameChangesNothingAndSelectNoneClears)
{
    ViewHarness h(doc);
    h.showBank(kBankGlobals);
    h.select({0});
    h.port().queueDialog(IDD_CATEGORY_NAMES, [&](HeadlessDialogWindow& w) {
        w.selectListEntries(IDC_PROGRAM_FACTORY, {1, 4});
        w.click(IDC_RENAME_SELECTED); // answered with an empty text
        w.click(IDC_RENAME_SELECTED); // cancelled
        EXPECT_EQ(w.listBox(IDC_PROGRAM_FACTORY).selection(), (std::vector<int>{1, 4}));
        EXPECT_EQ(w.listBox(IDC_PROGRAM_FACTORY).entryText(1), padded("PF 01"));
        w.click(IDC_SELECT_NONE);
        EXPECT_TRUE(w.listBox(IDC_PROGRAM_FACTORY).selection().empty());
        EXPECT_EQ(w.listBox(IDC_PROGRAM_FACTORY).count(), 16);
        w.click(IDOK);
    });
    h.answerRename("");
    h.answerRenameCancel();
    ASSERT_TRUE(h.run(ID_EDIT_CATEGORIES));
    EXPECT_EQ(h.port().pendingDialogs(), 0u);
    EXPECT_TRUE(doc.m_globals[0] == original);
}

// Other views of the document take the new names into their caches at once
// and show them; their selections stay, since every line still names the
// same item.
TEST_F(NamesEditorFixture, OtherViewsOfTheDocumentReloadTheirNames)
{
    ViewHarness editor(doc);
    ViewHarness other(doc);
    other.select({0});
    editor.showBank(kBankGlobals);
    editor.select({0});
    editor.port().queueDialog(IDD_CATEGORY_NAMES, [](HeadlessDialogWindow& w) {
        w.selectListEntries(IDC_PROGRAM_FACTORY, {3});
        w.click(IDC_RENAME_SELECTED);
        w.click(IDOK);
    });
    editor.answerRename("Keys");
    ASSERT_TRUE(editor.run(ID_EDIT_CATEGORIES));

    EXPECT_EQ(other.view().categoryName(CategoryTable::ProgramFactory, 3), padded("Keys"));
    EXPECT_EQ(other.lines()[0], "000.  Grand            \t Keys             \t PU 00           ");
    EXPECT_EQ(other.selected(), std::vector<int>{0});
}

TEST(NamesEditor, DoubleClickOnAnEmptyGlobalsBankDoesNothing)
{
    CMDIDoc doc;
    ViewHarness h(doc);
    h.showBank(kBankGlobals);
    OnEditCategories(h.view());
    EXPECT_TRUE(h.port().dialogsRun().empty());
    EXPECT_FALSE(doc.IsModified());
}

} // namespace

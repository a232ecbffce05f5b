// core
#include "core/document/CMDIDoc.h"
#include "core/resources/CommandIds.h"

// tests
#include "LinkFixture.h"
#include "ViewHarness.h"
#include "PcgBuilder.h"

// std
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

// Runs Select Unused and Select Broken Links through a view and checks when they are enabled and
// what they select. Each test fills banks of a document, opens a ViewHarness on it, shows a bank
// and runs a command. The view works on the live document, so records added or taken away later
// count in the next run. These constants are bank indexes of the document, not the bank codes
// inside a timbre: index 4 is Combination A, while code 4 in a timbre means Solo.
constexpr BankIndex kProgramB = 1;
constexpr BankIndex kCombinationA = 4;
constexpr BankIndex kCombinationC = 6;

TEST(ToolsCommands, EnableStatesFollowTheBank)
{
    CMDIDoc doc;
    // Banks 2 and 5 are left empty, so the table below has an empty program bank and an empty
    // combination bank to look at.
    for (BankIndex bank : {0, kProgramB, kCombinationA, kBankSolo, kBankDrums, kBankGlobals})
        fillBank(doc, bank, bank == kBankGlobals ? 1 : 3);
    ViewHarness h(doc);
    const struct {
        BankIndex bank;
        bool unused, broken;
    } cases[] = {
        {0, true, true},      {kProgramB, true, true},      {2, false, false}, // Program C is empty
        {kCombinationA, false, true}, {5, false, false},        {kBankSolo, true, false},
        {kBankDrums, true, false},    {kBankGlobals, false, false},
    };
    for (const auto& c : cases) {
        h.showBank(c.bank);
        EXPECT_EQ(h.enabled(ID_TOOLS_SELECT_UNUSED), c.unused) << c.bank;
        EXPECT_EQ(h.enabled(ID_TOOLS_SELECT_BROKEN_LINKS), c.broken) << c.bank;
    }
}

TEST(ToolsCommands, SelectUnusedNoneSomeAll)
{
    CMDIDoc doc;
    fillBank(doc, kProgramB, 5);
    fillBank(doc, kBankSolo, 3);
    // Program B 1 and 3 are played, from two combination banks; 4 only by an
    // OFF and an EXT timbre; Program A 0 and Solo 0 share B 0's number.
    addCombination(doc, kCombinationA, "One", {{kTimbreInt, 1, 1}, {kTimbreOff, 1, 4}, {kTimbreInt, 0, 0}});
    addCombination(doc, kCombinationC, "Two", {{kTimbreExt, 1, 4}, {kTimbreInt, 1, 3}, {kTimbreInt, 4, 0}});
    ViewHarness h(doc);

    h.showBank(kProgramB);
    h.select({1});
    ASSERT_TRUE(h.run(ID_TOOLS_SELECT_UNUSED));
    EXPECT_EQ(h.selected(), (std::vector<int>{0, 2, 4})) << "the selection is replaced";
    EXPECT_EQ(h.status(), "5 items * 3 selected");

    h.showBank(kBankSolo);
    ASSERT_TRUE(h.run(ID_TOOLS_SELECT_UNUSED));
    EXPECT_EQ(h.selected(), (std::vector<int>{1, 2}));

    // Every Solo program played: nothing selected.
    addCombination(doc, kCombinationA, "Three", {{kTimbreInt, 4, 1}, {kTimbreInt, 4, 2}});
    // Selecting an item first makes the empty result below mean that the command cleared the
    // selection.
    h.select({0});
    ASSERT_TRUE(h.run(ID_TOOLS_SELECT_UNUSED));
    EXPECT_TRUE(h.selected().empty());

    // No combination at all: every program is unused.
    CMDIDoc bare;
    fillBank(bare, 0, 4);
    ViewHarness b(bare);
    ASSERT_TRUE(b.run(ID_TOOLS_SELECT_UNUSED));
    EXPECT_EQ(b.selected(), (std::vector<int>{0, 1, 2, 3}));
    // Changing the selection is no edit of the document.
    EXPECT_FALSE(bare.IsModified());
}

TEST(ToolsCommands, SelectBrokenLinksNoneSomeAll)
{
    CMDIDoc doc;
    fillBank(doc, 0, 4);  // Program A 0-3
    fillBank(doc, kBankSolo, 2);
    addCombination(doc, kCombinationA, "Fine", {{kTimbreInt, 0, 3}, {kTimbreInt, 4, 1}});
    addCombination(doc, kCombinationA, "Past A", {{kTimbreInt, 0, 0}, {kTimbreInt, 0, 4}});
    addCombination(doc, kCombinationA, "Off past", {{kTimbreOff, 0, 90}, {kTimbreExt, 4, 90}});
    addCombination(doc, kCombinationA, "Empty B", {{kTimbreInt, 1, 0}});
    addCombination(doc, kCombinationA, "Past Solo", {{kTimbreInt, 4, 2}});
    addCombination(doc, kCombinationA, "Bad code", {{kTimbreInt, 7, 0}});
    ViewHarness h(doc);

    h.showBank(kCombinationA);
    ASSERT_TRUE(h.run(ID_TOOLS_SELECT_BROKEN_LINKS));
    // Combination 1 asks for A 4 where A ends at 3, and one such timbre is enough although its
    // other one is fine. 3 names the empty Program B, 4 asks for Solo 2 of two, and 5 has a bank
    // code without a bank. 2 is not broken, because its numbers past the end belong to OFF and EXT
    // timbres.
    EXPECT_EQ(h.selected(), (std::vector<int>{1, 3, 4, 5}));

    CMDIDoc fine;
    fillBank(fine, 0, 4);
    addCombination(fine, kCombinationC, "Fine", {{kTimbreInt, 0, 3}});
    addCombination(fine, kCombinationC, "Also", {{kTimbreInt, 0, 0}});
    ViewHarness f(fine);
    f.showBank(kCombinationC);
    f.select({0});
    ASSERT_TRUE(f.run(ID_TOOLS_SELECT_BROKEN_LINKS));
    EXPECT_TRUE(f.selected().empty());

    // Nothing left to play: every combination with an INT timbre is broken.
    fine.m_programBanks[0].resize(0);
    ASSERT_TRUE(f.run(ID_TOOLS_SELECT_BROKEN_LINKS));
    EXPECT_EQ(f.selected(), (std::vector<int>{0, 1}));
}

} // namespace

// core
#include "core/resources/CommandIds.h"
#include "core/document/RecordFields.h"

// tests
#include "ViewHarness.h"
#include "DialogFixtures.h"

// std
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

/// What the report dialog showed.
struct Shown {
    std::string caption, text, itemTitle, linkedTitle;
    std::vector<std::string> lines;
    bool okVisible = true, okEnabled = true, listSelectable = true;
};

/// Runs View Links on the selected items and returns what its dialog showed.
Shown viewLinks(ViewHarness& h)
{
    Shown shown;
    h.port().queueDialog(IDD_VIEW_LINKS, [&](HeadlessDialogWindow& w) {
        shown = Shown{w.caption(),
                      w.staticText(IDC_LINKS_TEXT).text(),
                      w.staticText(IDC_LINKS_ITEM_TITLE).text(),
                      w.staticText(IDC_LINKS_LINKED_TITLE).text(),
                      w.listBox(IDC_LINKS).entries(),
                      w.button(IDOK).isVisible(),
                      w.button(IDOK).isEnabled(),
                      w.listBox(IDC_LINKS).allowsSelection()};
        w.click(IDCANCEL);
    });
    EXPECT_TRUE(h.run(ID_EDIT_VIEWLINKS));
    EXPECT_EQ(h.port().pendingDialogs(), 0u) << "no report dialog opened";
    return shown;
}

/// Runs View Links and expects the message "No links to view." instead of a dialog.
void expectNoLinks(ViewHarness& h)
{
    const std::size_t dialogs = h.port().dialogsRun().size();
    const std::size_t messages = h.port().messageBoxes().size();
    EXPECT_TRUE(h.run(ID_EDIT_VIEWLINKS));
    EXPECT_EQ(h.port().dialogsRun().size(), dialogs);
    ASSERT_EQ(h.port().messageBoxes().size(), messages + 1);
    EXPECT_EQ(h.port().lastMessage(), "No links to view.");
    EXPECT_EQ(h.port().messageBoxes().back().buttons, MessageBoxButtons::Ok);
}

/// Program A with 8 programs ("Item 000".."Item 007"), Solo with 16, four
/// combination banks of 10 silent combinations each.
struct LinkFixture : ::testing::Test {
    CMDIDoc doc;

    void SetUp() override
    {
        fillBank(doc, 0, 8);
        fillBank(doc, kBankSolo, 16, "Solo");
        for (int bank = 4; bank <= 7; ++bank)
            fillSilentCombinations(doc, bank, 10, "Combi " + std::string(1, static_cast<char>('A' + bank - 4)));
    }
};


// Combination B 007 plays program A 005 in timbres 1 and 3: one line from the
// program's side, two from the combination's.
TEST_F(LinkFixture, ProgramAndCombinationReportBothDirections)
{
    setTimbre(doc, 5, 7, 0, kTimbreInt, 0, 5);
    setTimbre(doc, 5, 7, 2, kTimbreInt, 0, 5);

    ViewHarness h(doc);
    h.select({5});
    const auto programs = viewLinks(h);
        EXPECT_EQ(programs.lines, std::vector<std::string>{"A 005\tB 007  Combi B 007     "});
    EXPECT_EQ(programs.caption, "View Program Links");
    EXPECT_EQ(programs.text, "The selected programs are used in the following combinations:");
    EXPECT_EQ(programs.itemTitle, "Prog.");
    EXPECT_EQ(programs.linkedTitle, "Used In Combination");
    EXPECT_FALSE(programs.okVisible);
    EXPECT_FALSE(programs.okEnabled);
    EXPECT_FALSE(programs.listSelectable);

    h.showBank(5);
    h.select({7});
    const auto combinations = viewLinks(h);
        EXPECT_EQ(combinations.lines,
              (std::vector<std::string>{"B 007\tA 005  Item 005        ", "B 007\tA 005  Item 005        "}));
    EXPECT_EQ(combinations.caption, "View Combination Links");
    EXPECT_EQ(combinations.text, "The selected combinations use the following programs/solos:");
    EXPECT_EQ(combinations.itemTitle, "Combi.");
    EXPECT_EQ(combinations.linkedTitle, "Uses Program/Solo");
    EXPECT_FALSE(doc.IsModified());
}

// OFF, EXT and the mode value 3 use no program, whatever their bank and number.
TEST_F(LinkFixture, OnlyIntTimbresAreReported)
{
    setTimbre(doc, 4, 1, 0, kTimbreOff, 0, 2);
    setTimbre(doc, 4, 1, 1, kTimbreExt, 0, 2);
    setTimbre(doc, 4, 1, 2, 3, 0, 2);
    ViewHarness h(doc);
    h.select({2});
    expectNoLinks(h);
    h.showBank(4);
    h.select({1});
    expectNoLinks(h);
}

// Bank code 4 is the Solo bank: S 012 both ways, with the solo report's texts.
TEST_F(LinkFixture, SoloTimbres)
{
    setTimbre(doc, 6, 3, 4, kTimbreInt, kTimbreBankSolo, 12);
    setTimbre(doc, 6, 4, 0, kTimbreInt, 0, 12); // program A 012 does not exist; not a solo link
    ViewHarness h(doc);
    h.showBank(kBankSolo);
    h.select({12});
    const auto solos = viewLinks(h);
        EXPECT_EQ(solos.lines, std::vector<std::string>{"S 012\tC 003  Combi C 003     "});
    EXPECT_EQ(solos.caption, "View Solo Links");
    EXPECT_EQ(solos.text, "The selected solos are used in the following combinations:");
    EXPECT_EQ(solos.itemTitle, "Solo");
    EXPECT_EQ(solos.linkedTitle, "Used In Combination");

    h.showBank(6);
    h.select({3});
    const auto combination = viewLinks(h);
        EXPECT_EQ(combination.lines, std::vector<std::string>{"C 003\tS 012  Solo 012        "});
}

// A timbre naming an item the document does not have gives its line without a
// name: a number beyond a short bank, or a bank code above 4, which shows as
// '?' and never matches from the program side.
TEST_F(LinkFixture, ReferencesOutsideTheDocumentGiveLinesWithoutNames)
{
    fillBank(doc, 1, 64, "B prog");
    setTimbre(doc, 4, 0, 0, kTimbreInt, 1, 120);
    setTimbre(doc, 4, 0, 1, kTimbreInt, 7, 5);
    setTimbre(doc, 4, 0, 2, kTimbreInt, 255, 200);
    setTimbre(doc, 4, 0, 3, kTimbreInt, 1, 63);
    ViewHarness h(doc);
    h.showBank(4);
    h.select({0});
    const auto shown = viewLinks(h);
        EXPECT_EQ(shown.lines,
              (std::vector<std::string>{"A 000\tB 120", "A 000\t? 005", "A 000\t? 200", "A 000\tB 063  B prog 063      "}));

    h.showBank(0);
    h.select({5});
    expectNoLinks(h);
}

// Programs to combinations: selected items in list order, then Combination
// A-D, then ascending numbers. Combinations to programs: selected
// combinations in list order, then timbres 1-8.
TEST_F(LinkFixture, LinesFollowTheSelectionThenBanksThenNumbers)
{
    setTimbre(doc, 7, 0, 0, kTimbreInt, 0, 1);
    setTimbre(doc, 4, 9, 7, kTimbreInt, 0, 1);
    setTimbre(doc, 4, 2, 0, kTimbreInt, 0, 1);
    setTimbre(doc, 4, 2, 5, kTimbreInt, 0, 0);
    setTimbre(doc, 4, 2, 1, kTimbreInt, kTimbreBankSolo, 3);
    setTimbre(doc, 5, 0, 0, kTimbreInt, 0, 0);
    ViewHarness h(doc);
    h.select({0, 1, 4}); // program 4 is used nowhere
    const auto programs = viewLinks(h);
        EXPECT_EQ(programs.lines, (std::vector<std::string>{
                                   "A 000\tA 002  Combi A 002     ",
                                   "A 000\tB 000  Combi B 000     ",
                                   "A 001\tA 002  Combi A 002     ",
                                   "A 001\tA 009  Combi A 009     ",
                                   "A 001\tD 000  Combi D 000     ",
                               }));

    h.showBank(4);
    h.select({2, 9});
    const auto combinations = viewLinks(h);
        EXPECT_EQ(combinations.lines, (std::vector<std::string>{
                                       "A 002\tA 001  Item 001        ",
                                       "A 002\tS 003  Solo 003        ",
                                       "A 002\tA 000  Item 000        ",
                                       "A 009\tA 001  Item 001        ",
                                   }));
}

TEST_F(LinkFixture, EnableRule)
{
    fillBank(doc, kBankDrums, 2);
    doc.m_globals.append(namedGlobal());
    ViewHarness h(doc);
    EXPECT_FALSE(h.enabled(ID_EDIT_VIEWLINKS)); // nothing selected
    for (int bank : {0, 4, 7, kBankSolo, kBankDrums, kBankGlobals}) {
        h.showBank(bank);
        h.select({0});
        EXPECT_EQ(h.enabled(ID_EDIT_VIEWLINKS), bank != kBankGlobals) << bank;
    }
    h.showBank(2); // empty
    EXPECT_FALSE(h.enabled(ID_EDIT_VIEWLINKS));
}

} // namespace

// Program Details and Select By Multisample in a headless view.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/ProgramFields.h"
#include "core/programs/CSelectByMultisampleDlg.h"
#include "core/programs/ProgramDetailsWindow.h"
#include "core/resources/CommandIds.h"

// tests
#include "ViewHarness.h"
#include "PcgBuilder.h"

// std
#include <optional>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

/// A program of the mode with the four multisample fields given (oscillator
/// 1 low and high, oscillator 2 low and high), each with the offset bit set.
ProgramRecord program(std::string_view name, int mode, std::array<int, 4> multisamples)
{
    // The array is a copy, so the caller's numbers stay as given. With the bit set 300 (0x12C) is
    // stored as 0x812C, so a search for 300 has to compare the number without that bit.
    for (int& word : multisamples)
        word |= 0x8000;
    return makeProgram(name, mode, multisamples);
}

// The tests name these programs by index, 0 to 3 in the order of appending, so a program added in
// between would shift their expectations. Program B stays empty, which two tests rely on. gtest
// builds a new fixture for each test, so what one test adds to the document doesn't reach the
// next.
class ProgramCommands : public testing::Test {
protected:
    void SetUp() override
    {
        auto& a = doc.m_programBanks[0];
        a.append(program("Single", kOscillatorSingle, {6, 7, 300, 300}));    // osc 2 not in use
        // Multisample 300 stands in the last field alone, so finding this program proves that
        // oscillator 2's high field is searched.
        a.append(program("Double", kOscillatorDouble, {1, 2, 3, 300}));
        a.append(program("Drum", kOscillatorDrum, {300, 300, 300, 300}));     // plays a kit, not multisample 300
        a.append(program("Single 300", kOscillatorSingle, {5, 300, 0, 0}));
        fillBank(doc, kBankSolo, 2);
        fillBank(doc, 4, 2);
    }

    /// Runs Select By Multisample with the text typed.
    std::vector<int> selectByMultisample(ViewHarness& h, const std::string& text)
    {
        // The answer is queued before the command runs, because the dialog opens and closes within
        // that run.
        h.port().queueDialog(IDD_SELECT_BY_MULTISAMPLE, [text](HeadlessDialogWindow& w) {
            w.setEditText(IDC_MULTISAMPLE_ENTRY, text);
            w.click(IDOK);
        });
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns a vector. The command counts as run even when the text typed
        // is refused.
        EXPECT_TRUE(h.run(ID_TOOLS_SELECT_BY_MULTISAMPLE));
        return h.selected();
    }

    CMDIDoc doc;
};

TEST_F(ProgramCommands, EnableRulesAskForOneProgramOfBanksAToD)
{
    ViewHarness h(doc);
    EXPECT_EQ(h.state(ID_TOOLS_PROGRAM_DETAILS).reason, "no items are selected");
    h.select({1});
    EXPECT_TRUE(h.enabled(ID_TOOLS_PROGRAM_DETAILS));
    h.select({1, 2});
    EXPECT_EQ(h.state(ID_TOOLS_PROGRAM_DETAILS).reason, "details are shown for one program at a time");
    // The search does not work on the selection, so two selected programs don't disable it.
    EXPECT_TRUE(h.enabled(ID_TOOLS_SELECT_BY_MULTISAMPLE));
    // Both banks hold items and one is selected, so the reason given must come from the kind of
    // bank and not from an empty selection.
    for (BankIndex bank : {kBankSolo, BankIndex{4}}) {
        h.showBank(bank);
        h.select({0});
        EXPECT_EQ(h.state(ID_TOOLS_PROGRAM_DETAILS).reason, "only programs of Program A to D have details");
        EXPECT_EQ(h.state(ID_TOOLS_SELECT_BY_MULTISAMPLE).reason, "only programs of Program A to D play multisamples");
    }
    // An empty bank searches the others.
    h.showBank(1);
    EXPECT_TRUE(h.enabled(ID_TOOLS_SELECT_BY_MULTISAMPLE));
    CMDIDoc none;
    ViewHarness empty(none);
    EXPECT_EQ(empty.state(ID_TOOLS_SELECT_BY_MULTISAMPLE).reason, "the file has no programs in Program A to D");
}

TEST_F(ProgramCommands, ProgramDetailsShowsTheSelectedProgram)
{
    ViewHarness h(doc);
    h.select({1});
    std::string header;
    std::vector<std::string> lines;
    h.port().queueDialog(IDD_PROGRAM_DETAILS, [&](HeadlessDialogWindow& w) {
        header = w.staticText(IDC_DETAILS_HEADER).text();
        lines = w.listBox(IDC_DETAILS).entries();
        w.click(IDCANCEL);
    });
    // A copy, not a reference: a reference would compare the record with itself after the command.
    const ProgramRecord before = doc.m_programBanks[0][1];
    ASSERT_TRUE(h.run(ID_TOOLS_PROGRAM_DETAILS));
    EXPECT_EQ(header, "A 001  Double          ");
    // OSC1 starts at entry 1 and OSC2 at entry 6. The count is asserted since the entries are
    // indexed next.
    ASSERT_EQ(lines.size(), 11u);
    // rfind from position 0 finds the text at the very start or not at all, so this checks the
    // beginning and leaves the rest of the line open.
    EXPECT_EQ(lines[1].rfind("OSC1 multisample 1 offset / 2 offset, ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[6].rfind("OSC2 multisample 3 offset / 300 offset, ", 0), 0u) << lines[6];
    EXPECT_EQ(doc.m_programBanks[0][1], before);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ProgramCommands, TheDetailsWindowStaysOpenAndFollowsTheSelection)
{
    // The kits get numbers 0 to 3 in this order, so kit 3, set in the drum program below, is Jazz
    // Kit.
    for (const char* name : {"Standard Kit", "Room Kit", "Big Kit", "Jazz Kit"}) {
        DrumKitRecord kit{};
        setRecordName(kit.data(), name);
        doc.m_drumKits.append(kit);
    }
    setDrumKit(doc.m_programBanks[0][2].data(), 3);
    ViewHarness h(doc);
    // Declared after the harness whose port it is given, so it is destroyed first.
    ProgramDetailsWindow details(h.port());
    h.select({1});
    details.open(h.view());
    // This pointer is used just until the window is closed below; after reopening, the window is
    // looked up again.
    HeadlessDialogWindow* window = h.port().modelessWindow(IDD_PROGRAM_DETAILS);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(details.isOpen());
    EXPECT_EQ(window->staticText(IDC_DETAILS_HEADER).text(), "A 001  Double          ");

    h.select({2});
    details.follow(&h.view());
    EXPECT_EQ(window->staticText(IDC_DETAILS_HEADER).text(), "A 002  Drum            ");
    const std::vector<std::string> lines = window->listBox(IDC_DETAILS).entries();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "OSC1 drum kit Drums 003 Jazz Kit offset");
    window->click(IDC_DETAILS_COPY);
    ASSERT_EQ(h.port().copiedTexts().size(), 1u);
    // 11 characters of header, a line break and 21 of the mode line make 33. The copied header has
    // lost the blanks that pad the name in the window.
    EXPECT_EQ(h.port().copiedTexts().back().substr(0, 33), "A 002  Drum\nOscillator mode: drum");

    h.select({1, 2});
    details.follow(&h.view());
    EXPECT_EQ(window->listBox(IDC_DETAILS).entries(),
              std::vector<std::string>{"Select one program of Program A to D to see what it is made of."});
    details.follow(nullptr);
    EXPECT_EQ(window->listBox(IDC_DETAILS).entries(), std::vector<std::string>{"No document window is open."});

    // Closed, it follows nothing until the command opens it again.
    window->click(IDCANCEL);
    EXPECT_FALSE(details.isOpen());
    EXPECT_EQ(h.port().modelessWindow(IDD_PROGRAM_DETAILS), nullptr);
    details.follow(&h.view());
    h.select({3});
    details.open(h.view());
    ASSERT_NE(h.port().modelessWindow(IDD_PROGRAM_DETAILS), nullptr);
    EXPECT_EQ(h.port().modelessWindow(IDD_PROGRAM_DETAILS)->staticText(IDC_DETAILS_HEADER).text(),
              "A 003  Single 300      ");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ProgramCommands, SelectByMultisampleSelectsTheProgramsThatPlayIt)
{
    ViewHarness h(doc);
    h.select({0});
    // The oscillators in use only: not oscillator 2 of a single program, not a drum program's kit.
    EXPECT_EQ(selectByMultisample(h, "300"), (std::vector<int>{1, 3}));
    EXPECT_EQ(selectByMultisample(h, " 7 "), (std::vector<int>{0}));
    // Low and high are two separate multisamples, not the ends of a range: 4 lies between the 3
    // and 300 of program 1, yet doesn't match. A valid number without a match clears the
    // selection.
    EXPECT_EQ(selectByMultisample(h, "4"), (std::vector<int>{}));

    // A text that is no multisample number says so and leaves the selection.
    h.select({2});
    // A letter, a number below the range, the first one above it (0x8000, the offset bit) and two
    // numbers in one text.
    for (const char* text : {"x1", "-1", "32768", "1 2"}) {
        EXPECT_EQ(selectByMultisample(h, text), (std::vector<int>{2})) << text;
        EXPECT_EQ(h.messages().back(), "A multisample number is a number from 0 to 32767.") << text;
    }
    // Counted before the dialog is cancelled, to show that cancelling adds no message.
    const std::size_t shown = h.messages().size();
    h.port().queueDialog(IDD_SELECT_BY_MULTISAMPLE, [](HeadlessDialogWindow& w) { w.click(IDCANCEL); });
    ASSERT_TRUE(h.run(ID_TOOLS_SELECT_BY_MULTISAMPLE));
    EXPECT_EQ(h.selected(), (std::vector<int>{2}));
    EXPECT_EQ(h.messages().size(), shown);
    EXPECT_EQ(CSelectByMultisampleDlg::multisampleNumber("32767"), std::optional<int>(32767));
}

TEST_F(ProgramCommands, SelectByMultisampleSearchesEveryProgramBankAndShowsTheFirstWithOne)
{
    auto& c = doc.m_programBanks[2];
    // The fillers take indexes 0 to 99, so the program appended next is number 100.
    fillBank(doc, 2, 100, "Filler");
    // Three of its fields hold 9, yet the status text below counts it as one program.
    c.append(program("Late 300", kOscillatorDouble, {9, 9, 300, 9}));
    ViewHarness h(doc);
    h.showBank(1); // empty: the search still covers A to D
    h.port().queueDialog(IDD_SELECT_BY_MULTISAMPLE, [](HeadlessDialogWindow& w) {
        w.setEditText(IDC_MULTISAMPLE_ENTRY, "300");
        w.click(IDOK);
    });
    ASSERT_TRUE(h.run(ID_TOOLS_SELECT_BY_MULTISAMPLE));
    // Program A comes before Program C, so it is the bank shown. The selection covers that bank's
    // matches, while the status text counts those of both: 2 + 1 = 3.
    EXPECT_EQ(h.view().currentBank(), 0);
    EXPECT_EQ(h.selected(), (std::vector<int>{1, 3}));
    EXPECT_EQ(h.port().statusTexts().back(), "3 programs play multisample 300: 2 in Program A, 1 in Program C");

    // Only in Program C: it is shown, scrolled to its one program.
    EXPECT_EQ(selectByMultisample(h, "9"), std::vector<int>{100});
    EXPECT_EQ(h.view().currentBank(), 2);
    EXPECT_EQ(h.itemList().scrolledTo(), 100);
    EXPECT_EQ(h.port().statusTexts().back(), "1 program plays multisample 9: 1 in Program C");
    EXPECT_EQ(selectByMultisample(h, "4"), std::vector<int>{});
    EXPECT_EQ(h.port().statusTexts().back(), "No program plays multisample 4");
    EXPECT_FALSE(doc.IsModified());
}

} // namespace

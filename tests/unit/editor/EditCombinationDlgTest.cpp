// core
#include "core/resources/CommandIds.h"
#include "core/document/RecordFields.h"

// tests
#include "ViewHarness.h"
#include "DialogFixtures.h"

// std
#include <functional>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

constexpr int kBankC = 6;

/// Program A with 8 programs, Program B with 3, Solo with 4, and Combination
/// C with 13 patterned combinations.
struct EditorFixture : ::testing::Test {
    CMDIDoc doc;

    void SetUp() override
    {
        fillBank(doc, 0, 8, "Prog A");
        fillBank(doc, 1, 3, "Prog B");
        fillBank(doc, kBankSolo, 4, "Solo");
        fillBank(doc, kBankC, 13, "Combi");
    }

    CombinationRecord& combination(int item) { return doc.m_combinationBanks[kBankC - 4][static_cast<std::size_t>(item)]; }
    std::uint8_t* timbre(int item, int t) { return combination(item).data() + timbreOffset(t); }

    /// Edits combination `item` of Combination C with a script; returns whether the command ran.
    bool edit(ViewHarness& h, int item, std::function<void(HeadlessDialogWindow&)> script)
    {
        h.showBank(kBankC);
        h.select({item});
        h.port().queueDialog(IDD_EDIT_COMBINATION, std::move(script));
        const bool ran = h.run(ID_EDIT_ITEM);
        EXPECT_EQ(h.port().pendingDialogs(), 0u);
        return ran;
    }
};

/// One timbre as stored and as the editor shows and stores it.
struct TimbreCase {
    std::uint8_t program, bank, modeChannel;
    int modePosition, bankPosition, programPosition, channelPosition;
    bool rowEnabled;
    std::uint8_t programAfter, bankAfter, modeChannelAfter;
};

// One timbre per row, each showing one rule: the selections equal the field
// values or are empty where a value has no entry, a program that does not
// exist is marked, OFF rows are disabled, and OK writes mode * 32 + channel
// (bit 7 cleared, OFF and "G" for no selection), the Bank position and the
// Program position (the old ones for none, or for the mark).
const TimbreCase kTimbreCases[8] = {
    {5, 0, 0x22, 1, 0, 5, 2, false, 5, 0, 0x22},     // OFF, channel 3
    {2, 0, 0xA5, 1, 0, 2, 5, false, 2, 0, 0x25},     // bit 7 set: OFF, channel 6
    {1, 1, 0x63, -1, 1, 1, 3, true, 1, 1, 0x23},     // mode 3: no Mode selection, stored OFF
    {7, 0, 0x14, 0, 0, 7, -1, true, 7, 0, 0x10},     // channel 20: none, stored "G"
    {3, kTimbreBankSolo, 0x4F, 2, 4, 3, 15, true, 3, 4, 0x4F}, // EXT from Solo, channel 16
    {100, 1, 0x10, 0, 1, 3, 16, true, 100, 1, 0x10}, // program beyond Program B: marked, kept
    {9, 7, 0x00, 0, -1, 0, 0, true, 9, 7, 0x00},     // bank code 7: no bank, only the mark, kept
    {0, 0, 0x1F, 0, 0, 0, -1, true, 0, 0, 0x10},     // channel 31: stored "G"
};


TEST_F(EditorFixture, OpensWithTheFieldValuesAndOkStoresThem)
{
    for (int t = 0; t < kTimbreCount; ++t) {
        const TimbreCase& c = kTimbreCases[t];
        timbre(12, t)[0] = c.program;
        timbre(12, t)[1] = c.bank;
        timbre(12, t)[2] = c.modeChannel;
    }
    CombinationRecord expected = combination(12);
    for (int t = 0; t < kTimbreCount; ++t) {
        const TimbreCase& c = kTimbreCases[t];
        expected.bytes[timbreOffset(t)] = c.programAfter;
        expected.bytes[timbreOffset(t) + 1] = c.bankAfter;
        expected.bytes[timbreOffset(t) + 2] = c.modeChannelAfter;
    }

    ViewHarness h(doc);
    ASSERT_TRUE(edit(h, 12, [&](HeadlessDialogWindow& w) {
        EXPECT_EQ(w.caption(), "Edit Combination");
        EXPECT_EQ(w.staticText(IDC_COMBINATION_HEADER).text(), "C 012  Combi 012       ");
        EXPECT_EQ(w.comboBox(IDC_TIMBRE_MODE1).entries(), (std::vector<std::string>{"INT", "OFF", "EXT"}));
        EXPECT_EQ(w.comboBox(IDC_TIMBRE_BANK1).entries(), (std::vector<std::string>{"A", "B", "C", "D", "S"}));
        const auto& channels = w.comboBox(IDC_TIMBRE_CHANNEL1).entries();
        ASSERT_EQ(channels.size(), 17u);
        EXPECT_EQ(channels[0], "1");
        EXPECT_EQ(channels[15], "16");
        EXPECT_EQ(channels[16], "G");
        EXPECT_EQ(w.comboBox(IDC_TIMBRE_PROGRAM1).entries().size(), 8u);
        EXPECT_EQ(w.comboBox(IDC_TIMBRE_PROGRAM1).entryText(5), "005  Prog A 005      ");

        for (int t = 0; t < kTimbreCount; ++t) {
            SCOPED_TRACE(testing::Message() << "row " << t + 1);
            const TimbreCase& c = kTimbreCases[t];
            EXPECT_EQ(w.comboBox(IDC_TIMBRE_MODE1 + t).currentIndex(), c.modePosition);
            EXPECT_EQ(w.comboBox(IDC_TIMBRE_BANK1 + t).currentIndex(), c.bankPosition);
            EXPECT_EQ(w.comboBox(IDC_TIMBRE_PROGRAM1 + t).currentIndex(), c.programPosition);
            EXPECT_EQ(w.comboBox(IDC_TIMBRE_CHANNEL1 + t).currentIndex(), c.channelPosition);
            EXPECT_EQ(w.comboBox(IDC_TIMBRE_BANK1 + t).isEnabled(), c.rowEnabled);
            EXPECT_EQ(w.comboBox(IDC_TIMBRE_PROGRAM1 + t).isEnabled(), c.rowEnabled);
            EXPECT_TRUE(w.comboBox(IDC_TIMBRE_CHANNEL1 + t).isEnabled());
        }
        EXPECT_EQ(w.comboBox(IDC_TIMBRE_PROGRAM1 + 4).entryText(3), "003  Solo 003        ");
        EXPECT_EQ(w.comboBox(IDC_TIMBRE_PROGRAM1 + 5).count(), 4);
        EXPECT_EQ(w.comboBox(IDC_TIMBRE_PROGRAM1 + 5).entryText(3), "100  (no such program)");
        EXPECT_EQ(w.comboBox(IDC_TIMBRE_PROGRAM1 + 6).entries(), std::vector<std::string>{"009  (no such program)"});
        w.click(IDOK);
    }));
    EXPECT_TRUE(combination(12) == expected);
    EXPECT_TRUE(doc.IsModified());
    // Nothing the list shows changed: it is not refilled and keeps its selection.
    EXPECT_EQ(h.selected(), std::vector<int>{12});
    EXPECT_EQ(h.port().waitCursorDepth(), 0);
}

// Switching a row's bank refills its Program list from that bank and keeps
// the position where the new list has it; otherwise nothing is selected and
// OK keeps the program number the timbre had.
TEST_F(EditorFixture, BankChangeRefillsTheProgramListKeepingThePosition)
{
    setTimbre(doc, kBankC, 0, 1, kTimbreInt, 0, 2);
    setTimbre(doc, kBankC, 0, 2, kTimbreInt, 0, 6);
    setTimbre(doc, kBankC, 0, 3, kTimbreInt, 0, 40);
    ViewHarness h(doc);
    ASSERT_TRUE(edit(h, 0, [](HeadlessDialogWindow& w) {
        w.selectComboEntry(IDC_TIMBRE_BANK1 + 1, kTimbreBankSolo);
        EXPECT_EQ(w.comboBox(IDC_TIMBRE_PROGRAM1 + 1).entries(),
                  (std::vector<std::string>{"000  Solo 000        ", "001  Solo 001        ", "002  Solo 002        ",
                                            "003  Solo 003        "}));
        EXPECT_EQ(w.comboBox(IDC_TIMBRE_PROGRAM1 + 1).currentIndex(), 2);
        w.selectComboEntry(IDC_TIMBRE_BANK1 + 2, kTimbreBankSolo);
        EXPECT_EQ(w.comboBox(IDC_TIMBRE_PROGRAM1 + 2).currentIndex(), -1);
        // A program that does not exist: marked in its own bank only.
        EXPECT_EQ(w.comboBox(IDC_TIMBRE_PROGRAM1 + 3).entryText(8), "040  (no such program)");
        w.selectComboEntry(IDC_TIMBRE_BANK1 + 3, 1);
        EXPECT_EQ(w.comboBox(IDC_TIMBRE_PROGRAM1 + 3).count(), 3);
        EXPECT_EQ(w.comboBox(IDC_TIMBRE_PROGRAM1 + 3).currentIndex(), -1);
        w.selectComboEntry(IDC_TIMBRE_BANK1 + 3, 0);
        EXPECT_EQ(w.comboBox(IDC_TIMBRE_PROGRAM1 + 3).currentIndex(), 8);
        w.click(IDOK);
    }));
    EXPECT_EQ(timbreBank(combination(0).data(), 1), kTimbreBankSolo);
    EXPECT_EQ(timbreProgram(combination(0).data(), 1), 2);
    EXPECT_EQ(timbreBank(combination(0).data(), 2), kTimbreBankSolo);
    EXPECT_EQ(timbreProgram(combination(0).data(), 2), 6);
    EXPECT_EQ(timbreProgram(combination(0).data(), 3), 40);
}

// A new mode enables the row, or disables it for OFF; disabled rows are
// stored like any other.
TEST_F(EditorFixture, ModeChangeEnablesTheRow)
{
    setTimbre(doc, kBankC, 0, 0, kTimbreInt, 0, 1, 4);
    ViewHarness h(doc);
    ASSERT_TRUE(edit(h, 0, [](HeadlessDialogWindow& w) {
        w.selectComboEntry(IDC_TIMBRE_MODE1, kTimbreOff);
        EXPECT_FALSE(w.comboBox(IDC_TIMBRE_BANK1).isEnabled());
        EXPECT_FALSE(w.comboBox(IDC_TIMBRE_PROGRAM1).isEnabled());
        w.selectComboEntry(IDC_TIMBRE_MODE1, kTimbreExt);
        EXPECT_TRUE(w.comboBox(IDC_TIMBRE_BANK1).isEnabled());
        EXPECT_TRUE(w.comboBox(IDC_TIMBRE_PROGRAM1).isEnabled());
        w.selectComboEntry(IDC_TIMBRE_PROGRAM1, 3);
        w.selectComboEntry(IDC_TIMBRE_MODE1, kTimbreOff);
        w.click(IDOK);
    }));
    EXPECT_EQ(timbreMode(combination(0).data(), 0), kTimbreOff);
    EXPECT_EQ(timbreChannel(combination(0).data(), 0), 4);
    EXPECT_EQ(timbreProgram(combination(0).data(), 0), 3);
}

TEST_F(EditorFixture, CancelLeavesTheCombination)
{
    const CombinationRecord before = combination(3);
    ViewHarness h(doc);
    ASSERT_TRUE(edit(h, 3, [](HeadlessDialogWindow& w) {
        w.selectComboEntry(IDC_TIMBRE_MODE1, kTimbreInt);
        w.selectComboEntry(IDC_TIMBRE_CHANNEL1 + 7, 16);
        w.click(IDCANCEL);
    }));
    EXPECT_TRUE(combination(3) == before);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(EditorFixture, EnabledForExactlyOneCombination)
{
    ViewHarness h(doc);
    h.select({1});
    EXPECT_FALSE(h.enabled(ID_EDIT_ITEM)); // a program bank
    h.showBank(kBankC);
    EXPECT_FALSE(h.enabled(ID_EDIT_ITEM));
    h.select({1});
    EXPECT_TRUE(h.enabled(ID_EDIT_ITEM));
    h.select({1, 2});
    EXPECT_FALSE(h.enabled(ID_EDIT_ITEM));
    h.showBank(7); // empty
    EXPECT_FALSE(h.enabled(ID_EDIT_ITEM));
}

} // namespace

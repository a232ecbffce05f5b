// Every item keeps its place: a .syx file of single dumps opens with its
// items where their messages put them and placeholders between, and what
// goes back to the instrument lands where it came from; what cannot go is
// counted before anything is sent or written. Headless, against the fake
// instrument on simulated time.

// tests
#include "FakeInstrument.h"
#include "PcgBuilder.h"
#include "ViewHarness.h"

// core
#include "core/document/DocumentFile.h"
#include "core/document/RecordFields.h"
#include "core/document/SyxFile.h"
#include "core/resources/CommandIds.h"
#include "core/transfer/TransferError.h"
#include "core/transfer/TransferPlan.h"
#include "core/view/ItemClipboard.h"

// gtest
#include <gtest/gtest.h>

// std
#include <cstdio>
#include <cstring>
#include <functional>

namespace quorvex::test {
namespace {

/// What the list shows at a place: the item's line, or the placeholder's.
std::string lineStart(int place, const char* name)
{
    // A null `name` picks the placeholder's form, which has no full stop after the number: place 8
    // gives "008.  File 008" with a name and "008  (not in this file)" without one. The second
    // number is part of the item's own name, so the line matches only while the item stands at the
    // place it had in the library file.
    char text[48];
    if (name)
        std::snprintf(text, sizeof text, "%03d.  %s %03d", place, name, place);
    else
        std::snprintf(text, sizeof text, "%03d  (not in this file)", place);
    return text;
}

/// A library file, an instrument that holds other things, and a folder.
class PlacesTest : public ::testing::Test {
protected:
    // The instrument's memory is loaded from `memory`, which then serves the tests as the baseline
    // of what must stay unchanged. The file gets 30 drum kits on purpose: the instrument takes 24,
    // so kits 024 to 029 have no place of their own there.
    PlacesTest()
    {
        fillAllBanksDiffering(memory);
        instrument.loadMemory(memory);
        fillBank(file, 0, 128, "File");
        fillBank(file, kBankDrums, 30, "Kit");
    }

    /// Exports the selection of `bank` from the file's view and opens what it wrote.
    void exportAndOpen(BankIndex bank, const std::vector<int>& items, CMDIDoc& opened)
    {
        // The file name is queued before the command runs, because the command asks for it while
        // running. A fatal assertion in here leaves just this helper, so a caller would go on with
        // `opened` still unfilled.
        ViewHarness h(file);
        h.showBank(bank);
        h.select(items);
        h.port().queueSaveFileName((dir.path() / "selection.syx").string());
        ASSERT_TRUE(h.run(ID_TOOLS_EXPORT_SYSEX));
        DocumentFile().open(opened, (dir.path() / "selection.syx").string());
    }

    CMDIDoc memory;
    FakeInstrument instrument;
    // Built from `instrument`, so it has to be declared after it: members are initialised in the
    // order of their declaration.
    FakeMidiSystem system{instrument};
    CMDIDoc file;
    TempDir dir;
};

// The full round trip: a selection is exported from the file, opened as a document of its own,
// checked line by line, then sent with everything selected and compared with the instrument's
// memory.
TEST_F(PlacesTest, AnExportedSelectionOpensAtItsPlacesAndGoesBackWhereItCameFrom)
{
    struct Case {
        BankIndex bank;
        std::vector<int> items;
        std::string question;
    };
    // The placeholders counted in each question are the places below the last item that the
    // selection skips. Items 3 and 100 open as 101 places, of which 000 to 002 and 004 to 099 are
    // empty: 3 + 96 = 99. The item numbers must be ascending, because the checks below take the
    // last one as the highest.
    const std::vector<Case> cases{
        {0, {8, 9, 10, 11},
         "Send 4 programs to Program A 008\u2013011 in the instrument? They replace what is there. 8 selected places "
         "(000\u2013007) are not in this file and are left out."},
        {0, {3, 100}, "Send 2 programs to Program A 003, 100 in the instrument? They replace what is there. 99 "
                      "selected places (000\u2013002, 004\u2013099) are not in this file and are left out."},
        {kBankDrums, {0, 23},
         "Send 2 drum kits to Drums 000, 023 in the instrument? They replace what is there. 22 selected places "
         "(001\u2013022) are not in this file and are left out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        // Starts each case from the same memory. The programs sent by the first case would
        // otherwise still be in bank 0 when the second case compares that bank with `memory`.
        instrument.loadMemory(memory);
        CMDIDoc opened;
        exportAndOpen(c.bank, c.items, opened);
        EXPECT_TRUE(opened.m_readNotes.empty());

        ViewHarness h(opened);
        h.port().setMidiSystem(&system);
        h.showBank(c.bank);
        const std::vector<std::string> lines = h.lines();
        // The list ends at the last exported item and is not filled up to the size of the bank:
        // items 8 to 11 give 12 lines.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.items.back() + 1));
        for (int place = 0; place <= c.items.back(); ++place) {
            const bool item = std::ranges::find(c.items, place) != c.items.end();
            const std::string start = lineStart(place, item ? (c.bank == kBankDrums ? "Kit" : "File") : nullptr);
            EXPECT_EQ(lines[std::size_t(place)].substr(0, start.size()), start);
        }

        // Select All takes the placeholders too, which is why the question speaks of selected
        // places that are left out.
        ASSERT_TRUE(h.run(ID_EDIT_SELECT_ALL));
        ASSERT_TRUE(h.run(ID_TOOLS_SEND));
        EXPECT_EQ(h.messages().front(), c.question);
        // Each item byte for byte at its own place; the places between hold what they held.
        CMDIDoc expected = memory;
        // The records are taken from `file`, not from `opened`, so a byte changed by the export or
        // by opening it would also show up in the comparison.
        for (const int item : c.items)
            std::memcpy(bankStore(expected, c.bank)->recordBytes(std::size_t(item)),
                        bankStore(file, c.bank)->recordBytes(std::size_t(item)), bankStore(file, c.bank)->recordSize());
        EXPECT_EQ(bankRecordBytes(instrument.memory, c.bank), bankRecordBytes(expected, c.bank));
    }
}

// The steps build on each other, so their order matters: the six places start with items at 2 and
// 5 and end with four items and two placeholders.
TEST_F(PlacesTest, APlaceholderShowsAsNotInTheFileAndBecomesAnItemWhenReplaced)
{
    CMDIDoc opened;
    exportAndOpen(0, {2, 5}, opened);
    // Both views are given this one clipboard, so that what is copied in the library file's view
    // can be pasted in the other document's view.
    ItemClipboard clipboard;
    ViewHarness source(file, clipboard);
    ViewHarness h(opened, clipboard);
    h.showBank(0);
    ASSERT_EQ(h.lines().size(), 6u);
    EXPECT_EQ(h.lines()[0], "000  (not in this file)");
    EXPECT_EQ(h.lines()[2].substr(0, 14), "002.  File 002");

    // Moving and sorting carry a placeholder with its record.
    const RecordContainer<ProgramRecord>& bank = opened.m_programBanks[0];
    // Record 5 goes to the top and those that stood before it move down by one, so File 002
    // changes from place 2 to place 3 and the placeholder from place 0 to place 1.
    h.select({5});
    ASSERT_TRUE(h.run(ID_MOVE_TOTOP));
    EXPECT_EQ(h.lines()[0].substr(0, 14), "000.  File 005");
    EXPECT_EQ(h.lines()[1], "001  (not in this file)");
    EXPECT_EQ(h.lines()[3].substr(0, 14), "003.  File 002");
    // Placeholders sort behind the items even in descending order: File 005 and File 002 take
    // places 0 and 1, and the four placeholders take 2 to 5.
    ASSERT_TRUE(h.run(ID_SORT_DESCENDING));
    EXPECT_EQ(h.lines()[1].substr(0, 14), "001.  File 002");
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(bank.isPlaceholder(i), i >= 2) << i;

    // A rename makes an item of it; Undo makes it a placeholder again, Redo an item.
    h.select({4});
    h.answerRename("Mine");
    ASSERT_TRUE(h.run(ID_EDIT_RENAME));
    EXPECT_FALSE(bank.isPlaceholder(4));
    EXPECT_EQ(h.lines()[4].substr(0, 10), "004.  Mine");
    ASSERT_TRUE(h.run(ID_EDIT_UNDO));
    EXPECT_TRUE(bank.isPlaceholder(4));
    EXPECT_EQ(h.lines()[4], "004  (not in this file)");
    // Redo leaves place 4 an item, and the count at the end of the test depends on that.
    ASSERT_TRUE(h.run(ID_EDIT_REDO));
    EXPECT_FALSE(bank.isPlaceholder(4));

    // Paste Over replaces one with an ordinary item.
    source.showBank(0);
    source.select({7});
    ASSERT_TRUE(source.run(ID_EDIT_COPY));
    h.select({3});
    ASSERT_TRUE(h.run(ID_TOOLS_PASTE_OVER));
    EXPECT_FALSE(bank.isPlaceholder(3));
    EXPECT_EQ(bank[3], file.m_programBanks[0][7]);
    // Four placeholders were left after the sort, at 2 to 5. The rename took 4 and the paste took
    // 3, which leaves 2 and 5.
    EXPECT_EQ(bank.placeholderCount(), 2u);
}

// The .syx save has to come before the .pcg save, because saving as .pcg turns the placeholders of
// the open document itself into blank items, and none would be left for the .syx file to leave
// out.
TEST_F(PlacesTest, SavesWritePlaceholdersAsBlankItemsToPcgAndLeaveThemOutOfSyx)
{
    CMDIDoc opened;
    exportAndOpen(0, {1, 3}, opened);
    const std::string syxPath = (dir.path() / "again.syx").string();
    DocumentFile().save(opened, syxPath);
    CMDIDoc again;
    DocumentFile().open(again, syxPath);
    // Saving the opened document gives the same bytes as the export it was read from, so nothing
    // is added for places 0 and 2.
    EXPECT_EQ(readFileBytes(syxPath), readFileBytes(dir.path() / "selection.syx"));
    EXPECT_EQ(again.m_programBanks[0].placeholderCount(), 2u);

    const std::string pcgPath = (dir.path() / "lib.pcg").string();
    DocumentFile().save(opened, pcgPath);
    // The file holds every place: the placeholders as blank items, the bank filled to 128.
    EXPECT_EQ(opened.m_programBanks[0].placeholderCount(), 0u);
    CMDIDoc pcg;
    DocumentFile().open(pcg, pcgPath);
    ASSERT_EQ(pcg.m_programBanks[0].size(), 128u);
    EXPECT_TRUE(isEmptyName(pcg.m_programBanks[0][0].data()));
    EXPECT_TRUE(isEmptyName(pcg.m_programBanks[0][2].data()));
    EXPECT_EQ(pcg.m_programBanks[0][3], file.m_programBanks[0][3]);
    // The document that was saved, not the reopened one, is shown here: place 0 now has the full
    // stop of an item's line.
    ViewHarness h(opened);
    h.showBank(0);
    EXPECT_EQ(h.lines()[0].substr(0, 6), "000.  ");
}

TEST_F(PlacesTest, SendToInstrumentAtSendsToThePlacesChosenAndCountsWhatDoesNotFit)
{
    // `places` lists where items are expected to arrive and may be shorter than `items`, when the
    // bank ends before all of them fit.
    struct Case {
        BankIndex bank;
        std::vector<int> items;
        int toBankChoice; ///< among the banks of the kind
        int firstPlace;
        BankIndex toBank;
        std::vector<int> places;
        std::string question;
    };
    // The instrument's limit applies to the destination, not to where an item comes from. Three
    // programs sent from place 126 on reach 126 and 127, so the third is left out; kits 024 and
    // 025, which have no place of their own in the instrument, go to 006 and 007.
    const std::vector<Case> cases{
        {0, {8, 9, 10, 11}, 1, 0, 1, {0, 1, 2, 3},
         "Send 4 programs (Program A 008\u2013011) to Program B 000\u2013003 in the instrument? They replace what is "
         "there."},
        {0, {5, 6, 7}, 3, 126, 3, {126, 127},
         "Send 2 programs (Program A 005\u2013006) to Program D 126\u2013127 in the instrument? They replace what is "
         "there. 1 program (007) is left out: the instrument's Program D ends at 127."},
        {kBankDrums, {20, 21, 22, 23, 24, 25}, 0, 2, kBankDrums, {2, 3, 4, 5, 6, 7},
         "Send 6 drum kits (Drums 020\u2013025) to Drums 002\u2013007 in the instrument? They replace what is there."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        instrument.loadMemory(memory);
        ViewHarness h(file);
        h.port().setMidiSystem(&system);
        h.showBank(c.bank);
        h.select(c.items);
        ASSERT_TRUE(h.enabled(ID_TOOLS_SEND_AT));
        // The dialog opens while the command runs, so its answers are queued first. It starts out
        // at the place of the first selected item, before another one is chosen.
        h.port().queueDialog(IDD_SEND_AT, [&c](HeadlessDialogWindow& w) {
            EXPECT_EQ(w.comboBox(IDC_SEND_PLACE).currentIndex(), c.items.front());
            w.selectComboEntry(IDC_SEND_BANK, c.toBankChoice);
            w.selectComboEntry(IDC_SEND_PLACE, c.firstPlace);
            w.click(IDOK);
        });
        ASSERT_TRUE(h.run(ID_TOOLS_SEND_AT));
        EXPECT_EQ(h.messages().front(), c.question);
        CMDIDoc expected = memory;
        // Runs over the places, not the items, so an item left out is not expected anywhere.
        for (std::size_t i = 0; i < c.places.size(); ++i)
            std::memcpy(bankStore(expected, c.toBank)->recordBytes(std::size_t(c.places[i])),
                        bankStore(file, c.bank)->recordBytes(std::size_t(c.items[i])), bankStore(file, c.bank)->recordSize());
        EXPECT_EQ(bankRecordBytes(instrument.memory, c.toBank), bankRecordBytes(expected, c.toBank));
        // The bank of the same index as the source must not have changed when the items went to
        // another bank.
        EXPECT_EQ(bankRecordBytes(instrument.memory, c.bank), bankRecordBytes(expected, c.bank));
    }
    ViewHarness h(file);
    h.showBank(kBankGlobals);
    EXPECT_FALSE(h.enabled(ID_TOOLS_SEND_AT));
}

TEST_F(PlacesTest, WhatASendOrAPasteLeavesOutIsCountedBeforeAnythingGoes)
{
    fillBank(file, kBankGlobals, 2, "Global");
    fillBank(file, kBankSolo, 3, "Solo");
    // With 30 kits, 2 global blocks and 3 Solo programs in the file, 30 - 24 = 6 kits and one
    // global block have no place, and the Solo bank has no address at all.
    EXPECT_EQ(sendDocumentQuestion(file),
              "Send the whole document (128 programs, 0 combinations, 24 drum kits, the global block) to the same "
              "places in the instrument? It replaces what is there. 3 Solo programs are left out. 6 drum kits are "
              "left out: the instrument has 24. 1 global block is left out: the instrument has one.");
    EXPECT_EQ(sendDocumentPlan(file, 0).note,
              "3 Solo programs were left out: the instrument's MIDI implementation gives the Solo bank no address. "
              "6 drum kits were left out: the instrument has 24. 1 global block was left out: the instrument has one.");

    // Send of a selection with kits beyond the 24th: asked, and No sends nothing.
    ViewHarness h(file);
    h.port().setMidiSystem(&system);
    h.showBank(kBankDrums);
    h.select({22, 23, 24, 25});
    h.answerNextQuestion(IDNO);
    ASSERT_TRUE(h.run(ID_TOOLS_SEND));
    EXPECT_EQ(h.messages().back(), "Send 2 drum kits to Drums 022\u2013023 in the instrument? They replace what is "
                                   "there. 2 drum kits (024\u2013025) are left out: the instrument's Drums ends at 023.");
    EXPECT_TRUE(instrument.received.empty());
    // Both kits lie beyond 023, so nothing remains to ask about and the message merely states why.
    h.select({26, 27});
    ASSERT_TRUE(h.run(ID_TOOLS_SEND));
    EXPECT_EQ(h.messages().back(), "Nothing can be sent. 2 drum kits (026\u2013027) are left out: the instrument's "
                                   "Drums ends at 023.");

    // Export Selection as SysEx asks first too, before a file is chosen.
    h.select({23, 24});
    h.answerNextQuestion(IDNO);
    ASSERT_TRUE(h.run(ID_TOOLS_EXPORT_SYSEX));
    EXPECT_EQ(h.messages().back(), "1 drum kit is left out: SysEx addresses 24. Export the rest?");
    // No file name was asked for, so the answer No came before the save dialog.
    EXPECT_TRUE(h.port().saveRequests().empty());

    // Paste Over with more items than places before the bank's end.
    h.showBank(0);
    h.select({0, 1, 2});
    ASSERT_TRUE(h.run(ID_EDIT_COPY));
    // Place 127 is the last of the bank, so of the three copied programs just the first fits.
    h.select({127});
    const auto before = bankRecordBytes(file, 0);
    h.answerNextQuestion(IDNO);
    ASSERT_TRUE(h.run(ID_TOOLS_PASTE_OVER));
    EXPECT_EQ(h.messages().back(),
              "3 items copied; 1 fits before the end of the bank. Paste it and leave the rest out?");
    EXPECT_EQ(bankRecordBytes(file, 0), before);
    // No refusal is queued this time, so the same question lets the paste go ahead.
    ASSERT_TRUE(h.run(ID_TOOLS_PASTE_OVER));
    EXPECT_EQ(file.m_programBanks[0][127], file.m_programBanks[0][0]);
}

TEST(SendTarget, RefusesWhatNamesNoPlace)
{
    CMDIDoc doc;
    fillBank(doc, 0, 4, "File");
    fillBank(doc, kBankSolo, 1, "Solo");
    const std::vector<int> one{0};
    // The callables refer to `doc` and `one` by reference and run later, in the loop, so both must
    // outlive the table. Item 9 does not exist because the bank holds items 0 to 3; place 128 is
    // one past the last.
    const struct {
        std::function<SendTarget()> make;
        const char* message;
    } cases[] = {
        {[&] { return sendTarget(doc, 0, one, kBankDrums, 0); }, "Program A programs cannot be sent to Drums."},
        {[&] { return sendTarget(doc, kBankSolo, one); },
         "Solo programs cannot be sent: the instrument's MIDI implementation gives the Solo bank no address."},
        {[&] { return sendTarget(doc, 0, std::vector<int>{9}); }, "Program A has no item 009."},
        {[&] { return sendTarget(doc, 0, one, 1, 128); }, "The instrument's Program B has no place 128."},
    };
    for (const auto& c : cases) {
        try {
            (void)c.make();
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.message;
        } catch (const TransferError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

} // namespace
} // namespace quorvex::test

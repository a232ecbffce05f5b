// The edits of core/edits on a document: what they refuse, how they become
// steps of its history, and the timbre edit against the combination editor
// it stands in for.

// core
#include "core/edits/CategoryEdits.h"
#include "core/edits/ItemEdits.h"
#include "core/edits/TimbreEdits.h"
#include "core/document/RecordFields.h"
#include "core/placing/ItemPlacing.h"
#include "core/resources/CommandIds.h"

// tests
#include "PcgBuilder.h"
#include "ViewHarness.h"

// std
#include <functional>
#include <optional>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

namespace quorvex::test {
namespace edits_test {

constexpr BankIndex kCombinationA = 4;

/// Every bank's records, one after another (saving would fill short banks).
std::vector<std::uint8_t> allRecords(const CMDIDoc& doc)
{
    std::vector<std::uint8_t> bytes;
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        const std::vector<std::uint8_t> records = bankRecordBytes(doc, bank);
        bytes.insert(bytes.end(), records.begin(), records.end());
    }
    return bytes;
}

/// A document with the records of doc.
void copyRecords(CMDIDoc& copy, const CMDIDoc& doc)
{
    static_cast<DocumentBanks&>(copy) = doc;
}

TEST(ItemEdits, RefuseWithTheirReasonAndChangeNothing)
{
    CMDIDoc doc;
    fillBank(doc, 0, 3, "Prog");
    fillBank(doc, 4, 2, "Combi");
    fillBank(doc, kBankGlobals, 1, "");
    fillBank(doc, kBankDrums, kBanks[kBankDrums].capacity, "Kit");
    const std::vector<std::vector<std::uint8_t>> programs{std::vector<std::uint8_t>(ProgramRecord::kSize, 0x41)};
    const std::vector<int> all{0, 1, 2};
    const std::vector<int> beyond{3};
    const std::vector<int> first{0};
    const struct {
        const char* what;
        std::function<EditResult()> edit;
        Refusal refusal;
    } cases[] = {
        {"sort of an empty bank", [&] { return sortBank(doc, 1, SortOrder::Ascending, KeepLinks::On); },
         {RefusalReason::NoItems}},
        {"clear empties of Globals", [&] { return clearEmpties(doc, kBankGlobals, KeepLinks::Off); },
         {RefusalReason::NoNames}},
        {"rename in Globals", [&] { return renameItems(doc, kBankGlobals, first, "X"); }, {RefusalReason::NoNames}},
        {"move of every item", [&] { return moveItems(doc, 0, all, MoveTo::Up, KeepLinks::Off); },
         {RefusalReason::EveryItemSelected, -1, 3}},
        {"clear beyond the end", [&] { return clearItems(doc, 0, beyond, KeepLinks::Off); },
         {RefusalReason::NoSuchItem, 3, 3}},
        {"paste of programs into combinations", [&] { return pasteItems(doc, 4, 0, programs); },
         {RefusalReason::OtherKind, 0}},
        {"duplicate into a full bank", [&] { return duplicateItems(doc, kBankDrums, first); },
         {RefusalReason::NoRoom, -1, 0, 1, 0}},
        {"paste over beyond the end", [&] { return pasteOver(doc, 0, 3, 0, programs, KeepLinks::Off); },
         {RefusalReason::NoSuchItem, 3, 3}},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> before = allRecords(doc);
        const EditResult result = c.edit();
        ASSERT_TRUE(result.refusal) << c.what;
        EXPECT_EQ(*result.refusal, c.refusal) << c.what;
        EXPECT_EQ(allRecords(doc), before) << c.what;
        EXPECT_FALSE(doc.history().canUndo()) << c.what;
    }
}

TEST(ItemEdits, AnEditThatWritesOverAPlaceholderMakesItAnItemAndMovesCarryTheMark)
{
    // Item 1 of Program A, Combination A and Globals is a placeholder (a
    // place a .syx file left empty); each edit that writes it makes it an
    // ordinary item, Undo a placeholder again. Those that move records move
    // the mark with its record.
    CMDIDoc doc;
    fillBank(doc, 0, {"c", "a", "b"});
    fillBank(doc, kCombinationA, 3, "Combi");
    fillBank(doc, kBankGlobals, 2, "");
    for (const BankIndex bank : {BankIndex{0}, kCombinationA, kBankGlobals})
        bankStore(doc, bank)->setPlaceholder(1, true);
    doc.history().reset(doc);
    const std::vector<int> one{1};
    const std::vector<std::vector<std::uint8_t>> program{std::vector<std::uint8_t>(ProgramRecord::kSize, 0x42)};
    CombinationRecord combination = doc.m_combinationBanks[0][1];
    GlobalRecord names = doc.m_globals[1];
    TimbreChange channel;
    channel.channel = 2;
    setCategoryName(names.data(), CategoryTable::ProgramUser, 2, padName("Mine"));
    const struct {
        const char* what;
        BankIndex bank;
        std::function<EditResult()> edit;
        std::vector<bool> marks; ///< of the bank's three records afterwards
    } cases[] = {
        {"rename", 0, [&] { return renameItems(doc, 0, one, "Named"); }, {false, false, false}},
        {"paste over", 0, [&] { return pasteOver(doc, 0, 1, 0, program, KeepLinks::Off); }, {false, false, false}},
        {"set categories", 0, [&] { return setCategories(doc, 0, one, 3, std::nullopt); }, {false, false, false}},
        {"set a timbre", kCombinationA, [&] { return setTimbre(doc, kCombinationA, 1, 0, channel); },
         {false, false, false}},
        {"store the editor's timbres", kCombinationA,
         [&] { return storeTimbres(doc, kCombinationA, 1, combination); }, {false, false, false}},
        {"store category names", kBankGlobals, [&] { return storeCategoryNames(doc, 1, names); }, {false, false}},
        {"sort", 0, [&] { return sortBank(doc, 0, SortOrder::Ascending, KeepLinks::Off); }, {true, false, false}},
        {"move to the top", 0, [&] { return moveItems(doc, 0, one, MoveTo::Top, KeepLinks::Off); },
         {true, false, false}},
        {"a drop's move to the top", 0, [&] { return moveItemsTo(doc, 0, one, 0, KeepLinks::On); },
         {true, false, false}},
        {"move to the bottom", 0, [&] { return moveItems(doc, 0, one, MoveTo::Bottom, KeepLinks::Off); },
         {false, false, true}},
    };
    for (const auto& c : cases) {
        const RecordStore& store = *bankStore(doc, c.bank);
        const EditResult result = c.edit();
        ASSERT_FALSE(result.refusal) << c.what;
        std::vector<bool> marks;
        for (std::size_t i = 0; i < store.size(); ++i)
            marks.push_back(store.isPlaceholder(i));
        EXPECT_EQ(marks, c.marks) << c.what;
        ASSERT_TRUE(doc.undo(nullptr)) << c.what;
        EXPECT_TRUE(store.isPlaceholder(1)) << c.what;
        EXPECT_EQ(store.placeholderCount(), 1u) << c.what;
    }
}

TEST(ItemEdits, EachIsAStepOfItsOwnThatTheViewsAreToldOf)
{
    CMDIDoc doc;
    fillBank(doc, 0, {"Delta", "alpha", "Charlie", "bravo"});
    ViewHarness h(doc);
    const std::vector<std::uint8_t> before = bankRecordBytes(doc, 0);

    // Outside any command, as the CLI, a receive or a drop calls it.
    const EditResult sorted = sortBank(doc, 0, SortOrder::Ascending, KeepLinks::Off);
    ASSERT_FALSE(sorted.refusal);
    EXPECT_EQ(bankNames(doc, 0), (std::vector<std::string>{"alpha           ", "bravo           ",
                                                            "Charlie         ", "Delta           "}));
    EXPECT_EQ(doc.history().undoName(), "Sort");
    EXPECT_EQ(h.lines().front().substr(0, 3), "000");
    EXPECT_NE(h.lines().front().find("alpha"), std::string::npos) << "the view was not told";

    // Duplicate pastes inside its own step: one step, named after it.
    const std::vector<int> two{1, 2};
    const EditResult duplicated = duplicateItems(doc, 0, two);
    EXPECT_EQ(duplicated.positions, (std::vector<int>{4, 5}));
    EXPECT_EQ(doc.history().stepCount(), 2u);
    EXPECT_EQ(doc.history().undoName(), "Duplicate");
    EXPECT_EQ(h.lines().size(), 6u);

    ASSERT_TRUE(doc.undo(nullptr));
    ASSERT_TRUE(doc.undo(nullptr));
    EXPECT_EQ(bankRecordBytes(doc, 0), before);
    EXPECT_NE(h.lines().front().find("Delta"), std::string::npos) << "the view was not told of the undo";
}

TEST(ItemEdits, MovesCarryTheItemsWhereTheViewSelectsThem)
{
    CMDIDoc doc;
    fillBank(doc, 0, {"a", "b", "c", "d", "e"});
    const std::vector<int> picked{1, 3};
    const struct {
        MoveTo to;
        std::vector<std::string> names;
        std::vector<int> positions;
    } cases[] = {
        {MoveTo::Top, {"d", "b", "a", "c", "e"}, {0, 1}},
        {MoveTo::Up, {"b", "a", "d", "c", "e"}, {0, 2}},
        {MoveTo::Down, {"a", "c", "b", "e", "d"}, {2, 4}},
        {MoveTo::Bottom, {"a", "c", "e", "d", "b"}, {3, 4}},
    };
    for (const auto& c : cases) {
        CMDIDoc copy;
        fillBank(copy, 0, {"a", "b", "c", "d", "e"});
        const EditResult result = moveItems(copy, 0, picked, c.to, KeepLinks::Off);
        ASSERT_FALSE(result.refusal);
        std::vector<std::string> names;
        for (const std::string& name : bankNames(copy, 0))
            names.push_back(name.substr(0, 1));
        EXPECT_EQ(names, c.names) << static_cast<int>(c.to);
        EXPECT_EQ(result.positions, c.positions) << static_cast<int>(c.to);
    }
}

/// A combination whose timbres hold what the editor must treat with care:
/// a program beyond its bank's end, a mode beyond EXT, a channel beyond G,
/// a bank code that names no bank, an OFF timbre.
struct OddCombination : ::testing::Test {
    CMDIDoc doc;

    void SetUp() override
    {
        fillBank(doc, 0, 8, "Prog A");
        fillBank(doc, 1, 3, "Prog B");
        fillBank(doc, kBankSolo, 4, "Solo");
        fillBank(doc, kCombinationA, 1, "Combi");
        std::uint8_t* c = doc.m_combinationBanks[0][0].data();
        const struct {
            int program, bank, mode, channel;
        } timbres[kTimbreCount] = {
            {20, 0, kTimbreInt, 0}, // beyond Program A's 8
            {2, 1, 3, 1},           // mode 3: not one the editor offers
            {1, 0, kTimbreExt, 25}, // channel 25: beyond G
            {5, 7, kTimbreInt, 2},  // bank code 7: no bank
            {3, 1, kTimbreOff, 3},
            {2, 4, kTimbreInt, 16},
            {4, 0, kTimbreInt, 4},
            {9, 1, kTimbreInt, 5}, // beyond Program B's 3
        };
        for (int t = 0; t < kTimbreCount; ++t) {
            setTimbreProgram(c, t, timbres[t].program);
            setTimbreBank(c, t, timbres[t].bank);
            c[timbreOffset(t) + 2] = static_cast<std::uint8_t>((timbres[t].mode << 5) | timbres[t].channel);
        }
    }
};

/// What the combination editor makes of the change, chosen as a user
/// chooses it (mode, bank, program, channel) and OK pressed; empty when a
/// choice cannot be made (a field disabled, a program the list lacks).
std::optional<CombinationRecord> throughTheEditor(const CMDIDoc& original, int t, const TimbreChange& change)
{
    CMDIDoc doc;
    copyRecords(doc, original);
    ViewHarness h(doc);
    h.showBank(kCombinationA);
    h.select({0});
    bool refused = false;
    h.port().queueDialog(IDD_EDIT_COMBINATION, [&](HeadlessDialogWindow& w) {
        if (change.mode)
            w.selectComboEntry(IDC_TIMBRE_MODE1 + t, *change.mode);
        if ((change.bank || change.program) && !w.comboBox(IDC_TIMBRE_BANK1 + t).isEnabled())
            refused = true;
        if (!refused && change.bank)
            w.selectComboEntry(IDC_TIMBRE_BANK1 + t, *change.bank);
        if (!refused && change.program) {
            if (*change.program < w.comboBox(IDC_TIMBRE_PROGRAM1 + t).count())
                w.selectComboEntry(IDC_TIMBRE_PROGRAM1 + t, *change.program);
            else
                refused = true;
        }
        if (change.channel)
            w.selectComboEntry(IDC_TIMBRE_CHANNEL1 + t, *change.channel);
        w.click(refused ? IDCANCEL : IDOK);
    });
    EXPECT_TRUE(h.run(ID_EDIT_ITEM));
    if (refused)
        return std::nullopt;
    return doc.m_combinationBanks[0][0];
}

TEST_F(OddCombination, SetTimbreStoresWhatTheEditorStores)
{
    const struct {
        int timbre;
        TimbreChange change;
    } cases[] = {
        {0, {std::nullopt, std::nullopt, std::nullopt, 3}},       // only the channel; the others made true
        {0, {std::nullopt, std::nullopt, 8, std::nullopt}},       // the entry of its own program: kept
        {0, {std::nullopt, std::nullopt, 9, std::nullopt}},       // beyond that entry
        {0, {std::nullopt, 1, std::nullopt, std::nullopt}},       // another bank, its program beyond it
        {0, {std::nullopt, 2, std::nullopt, std::nullopt}},       // an empty bank
        {1, {std::nullopt, 4, 3, std::nullopt}},                  // mode 3 is not OFF: the row takes a bank
        {2, {kTimbreInt, std::nullopt, 7, 16}},
        {3, {std::nullopt, std::nullopt, 0, std::nullopt}},       // no bank: the list holds only its own
        {3, {std::nullopt, std::nullopt, 1, std::nullopt}},
        {3, {std::nullopt, 0, 6, std::nullopt}},
        {4, {std::nullopt, std::nullopt, 1, std::nullopt}},       // OFF
        {4, {kTimbreExt, 4, 3, 0}},
        {5, {kTimbreOff, std::nullopt, std::nullopt, std::nullopt}},
        {5, {kTimbreOff, 0, std::nullopt, std::nullopt}},
        {7, {std::nullopt, 0, std::nullopt, std::nullopt}},       // its own program fits the new bank
        {7, {std::nullopt, 0, std::nullopt, std::nullopt}},
        {7, {std::nullopt, 1, 3, std::nullopt}},                  // back in its own bank: the entry again
    };
    for (const auto& c : cases) {
        const std::optional<CombinationRecord> expected = throughTheEditor(doc, c.timbre, c.change);
        CMDIDoc edited;
        copyRecords(edited, doc);
        const EditResult result = setTimbre(edited, kCombinationA, 0, c.timbre, c.change);
        const std::string what = "timbre " + std::to_string(c.timbre + 1) + " mode "
            + std::to_string(c.change.mode.value_or(-1)) + " bank " + std::to_string(c.change.bank.value_or(-1))
            + " program " + std::to_string(c.change.program.value_or(-1));
        ASSERT_EQ(result.refusal.has_value(), !expected.has_value()) << what;
        if (expected) {
            EXPECT_TRUE(edited.m_combinationBanks[0][0] == *expected) << what;
        }
    }
}

} // namespace edits_test
} // namespace quorvex::test

// core
#include "core/document/CMDIDoc.h"
#include "core/document/BankIndex.h"
#include "core/document/RecordFields.h"
#include "core/resources/CommandIds.h"
#include "core/links/LinkKeeper.h"

// tests
#include "LinkFixture.h"
#include "ViewHarness.h"
#include "PcgBuilder.h"

// std
#include <array>
#include <random>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

// Runs editing commands through a headless view and checks what they do to the timbres that play
// the programs they move, with Keep Links on and off. Each test fills a document, snapshots banks
// as plain bytes, runs commands and compares fresh snapshots with the old ones. Programs are
// recognised by their bytes rather than their position, so the fixtures must give each record
// bytes of its own. The setting lives in the harness's profile and has to be set before the
// command runs. Status bar texts are compared whole, so an extra or missing message fails too.
constexpr BankIndex kCombinationBankA = 4;
constexpr BankIndex kCombinationD = 7;

using Bank = std::vector<std::vector<std::uint8_t>>;

// Copies each record out of the store, so a snapshot keeps its old contents while later commands
// move or remove records. The store pointer is used unchecked: the bank index must be one that has
// a store.
Bank bankBytes(const CMDIDoc& doc, BankIndex bank)
{
    const RecordStore& store = *bankStore(doc, bank);
    Bank out;
    for (std::size_t i = 0; i < store.size(); ++i)
        out.emplace_back(store.recordBytes(i), store.recordBytes(i) + store.recordSize());
    return out;
}

// Slot b of the result is bank index 4 + b, so slot 0 is Combination A and slot 3 is Combination
// D.
std::array<Bank, 4> combinationBytes(const CMDIDoc& doc)
{
    return {bankBytes(doc, 4), bankBytes(doc, 5), bankBytes(doc, 6), bankBytes(doc, 7)};
}

/// Six items in the bank under test (two with empty names) and six in
/// Program A, each record's bytes its own; combinations in two banks play
/// every one of the six through eleven INT timbres, beside OFF and EXT
/// timbres, a timbre of Program A and one past the end.
void makeFixture(CMDIDoc& doc, BankIndex bank)
{
    // Timbres number banks differently from BankIndex: timbre code 4 is Solo, while bank index 4
    // is Combination A. The index must be converted before it is written into a timbre.
    const int code = timbreBankOfBankIndex(bank);
    const char* names[] = {"Mango", "", "Apple", "Kiwi", "", "Banana"};
    auto& store = *bankStore(doc, bank);
    // The seed 0x40 + i makes the two items with empty names differ in bytes; otherwise a check
    // could not tell which of them a timbre follows.
    for (int i = 0; i < 6; ++i)
        store.appendBytes(makeRecordBytes(bank, names[i], 0x10, static_cast<std::uint8_t>(0x40 + i)).data());
    // Program A is filled here only if it is not the bank under test, which already has its six
    // items; a second fill would shift the counts the cases expect.
    if (bank != 0)
        fillBank(doc, 0, 6);
    // Only four of these eight count for the bank under test: items 0, 1, 2 and 5. OFF and EXT
    // play no program, one timbre belongs to Program A, and number 9 lies past the six items.
    addCombination(doc, kCombinationBankA, "First",
                   {{kTimbreInt, code, 0}, {kTimbreInt, code, 1}, {kTimbreInt, code, 2}, {kTimbreOff, code, 3},
                    {kTimbreExt, code, 4}, {kTimbreInt, 0, 0}, {kTimbreInt, code, 5}, {kTimbreInt, code, 9}});
    // Item 3 is played twice by one combination, so a count of combinations instead of timbres
    // would come out too low.
    addCombination(doc, kCombinationBankA, "Second",
                   {{kTimbreInt, code, 3}, {kTimbreInt, code, 4}, {kTimbreInt, code, 5}, {kTimbreInt, code, 3}});
    // Adds items 0, 2 and 4 from another combination bank. Over all three combinations item 1 is
    // played once and the other five twice each: 1 + 5 * 2 = 11 timbres.
    addCombination(doc, kCombinationD, "Third",
                   {{kTimbreInt, code, 0}, {kTimbreInt, code, 2}, {kTimbreInt, code, 4}, {kTimbreOff, code, 5},
                    {kTimbreExt, code, 1}, {3 /* no program either */, code, 2}});
}

/// Checks the combinations after a command with Keep Links on: each INT
/// timbre of the bank still names the same record's bytes, or, its record
/// gone, names what it named before; nothing else of any record changed.
void expectLinksKept(const std::array<Bank, 4>& before, const std::array<Bank, 4>& after, const Bank& oldPrograms,
                     const Bank& newPrograms, int code, int expectedLost)
{
    // Counts timbres whose program is gone. The ASSERT below leaves only this helper, so after a
    // size mismatch the count is not compared and the calling test goes on.
    int lost = 0;
    for (std::size_t b = 0; b < 4; ++b) {
        ASSERT_EQ(after[b].size(), before[b].size());
        for (std::size_t c = 0; c < before[b].size(); ++c) {
            std::vector<std::uint8_t> was = before[b][c];
            std::vector<std::uint8_t> now = after[b][c];
            for (int t = 0; t < kTimbreCount; ++t) {
                SCOPED_TRACE(testing::Message() << "combination bank " << b << " item " << c << " timbre " << t);
                const std::size_t at = timbreOffset(t);
                // The old number must lie inside the old bank, since it is used as an index next;
                // this passes over the fixture's timbre 9 in a bank of six.
                if (timbreUsesProgram(was.data(), t) && timbreBank(was.data(), t) == code
                    && static_cast<std::size_t>(was[at]) < oldPrograms.size()) {
                    const auto& played = oldPrograms[was[at]];
                    // The bound comes first because a removal can leave a number past the end:
                    // after Clear Empties four items remain, and a timbre left at 4 would index
                    // outside the bank.
                    if (now[at] < newPrograms.size() && newPrograms[now[at]] == played) {
                        // followed (or never moved)
                    } else {
                        EXPECT_EQ(now[at], was[at]) << "a timbre of a removed program is left";
                        // An unchanged number is right only if the record is really gone. If its
                        // bytes still stand anywhere in the new bank, the timbre should have
                        // followed them.
                        EXPECT_EQ(std::count(newPrograms.begin(), newPrograms.end(), played), 0);
                        ++lost;
                    }
                }
                // Zeroed only after the checks above have read the number. Both records are
                // copies, so the caller's snapshots stay as they were.
                now[at] = was[at] = 0; // the only byte that may change
            }
            EXPECT_EQ(now, was) << "bank " << b << " item " << c;
        }
    }
    EXPECT_EQ(lost, expectedLost);
}

// One command on the six-item fixture. The size of the order list is also the expected bank size
// afterwards, so a removing command simply leaves out the old positions it takes away.
struct Case {
    const char* name;
    int command;
    std::vector<int> select;
    std::vector<int> order; ///< the old positions, in their new order
    // INT timbres of the bank whose item was removed: clearing items 2 and 3, each played twice,
    // gives 4.
    int lost;
    const char* keptStatus; ///< the status bar with Keep Links on
    // With nothing following, moved and removed programs both count here: for Clear, 4 timbres of
    // moved items plus 4 of removed ones give 8.
    const char* offStatus;  ///< and with it off
};

// The numbers come from how often the fixture plays each item whose position changes. Move Up on
// item 3 swaps it with item 2, 2 + 2 = 4 timbres; Move Down on item 0 swaps it with item 1, 2 + 1
// = 3. Ascending sort leaves item 2 in place, 11 - 2 = 9. Both sorts keep the two empty names,
// items 1 and 4, in their old order.
const Case kCases[] = {
    {"Move Up", ID_MOVE_UP, {3}, {0, 1, 3, 2, 4, 5}, 0,
     "4 timbres follow their programs",
     "4 timbres now play other programs (Tools > Keep Combination Links keeps them)"},
    {"Move Down", ID_MOVE_DOWN, {0}, {1, 0, 2, 3, 4, 5}, 0,
     "3 timbres follow their programs",
     "3 timbres now play other programs (Tools > Keep Combination Links keeps them)"},
    {"Move To Top", ID_MOVE_TOTOP, {4}, {4, 0, 1, 2, 3, 5}, 0,
     "9 timbres follow their programs",
     "9 timbres now play other programs (Tools > Keep Combination Links keeps them)"},
    {"Move To Top, two", ID_MOVE_TOTOP, {2, 5}, {5, 2, 0, 1, 3, 4}, 0,
     "11 timbres follow their programs",
     "11 timbres now play other programs (Tools > Keep Combination Links keeps them)"},
    {"Move To Bottom", ID_MOVE_TOBOTTOM, {1}, {0, 2, 3, 4, 5, 1}, 0,
     "9 timbres follow their programs",
     "9 timbres now play other programs (Tools > Keep Combination Links keeps them)"},
    {"Sort Ascending", ID_SORT_ASCENDING, {}, {1, 4, 2, 5, 3, 0}, 0,
     "9 timbres follow their programs",
     "9 timbres now play other programs (Tools > Keep Combination Links keeps them)"},
    {"Sort Descending", ID_SORT_DESCENDING, {}, {0, 3, 5, 2, 1, 4}, 0,
     "9 timbres follow their programs",
     "9 timbres now play other programs (Tools > Keep Combination Links keeps them)"},
    {"Clear", ID_EDIT_CLEAR, {2, 3}, {0, 1, 4, 5}, 4,
     "4 timbres follow their programs; 4 used removed programs",
     "8 timbres now play other programs (Tools > Keep Combination Links keeps them)"},
    {"Cut", ID_EDIT_CUT, {0}, {1, 2, 3, 4, 5}, 2,
     "9 timbres follow their programs; 2 used removed programs",
     "11 timbres now play other programs (Tools > Keep Combination Links keeps them)"},
    {"Clear Empties", ID_EDIT_CLEAR_ALL, {}, {0, 2, 3, 5}, 3,
     "6 timbres follow their programs; 3 used removed programs",
     "9 timbres now play other programs (Tools > Keep Combination Links keeps them)"},
};

// Runs the whole table for a program bank and for Solo, each time on a fresh document and harness,
// so no case sees the moves or status texts of the one before.
TEST(KeepLinks, EveryCommandThatMovesProgramsInProgramAndSoloBanks)
{
    for (const BankIndex bank : {1, kBankSolo}) {
        for (const bool keep : {false, true}) {
            for (const Case& c : kCases) {
                SCOPED_TRACE(testing::Message() << c.name << " in bank " << bank << (keep ? ", kept" : ", off"));
                CMDIDoc doc;
                makeFixture(doc, bank);
                ViewHarness h(doc);
                // The off runs leave the profile untouched, so they also rely on Keep Links being
                // off by default.
                if (keep)
                    LinkKeeper::setOn(h.port().profile(), true);
                h.showBank(bank);
                h.select(c.select);
                const Bank oldPrograms = bankBytes(doc, bank);
                // Both banks under test differ from Program A, so Program A serves as the
                // neighbour that must not change.
                const Bank otherPrograms = bankBytes(doc, bank == 0 ? 1 : 0);
                const auto before = combinationBytes(doc);

                ASSERT_TRUE(h.run(c.command));

                const Bank newPrograms = bankBytes(doc, bank);
                ASSERT_EQ(newPrograms.size(), c.order.size());
                for (std::size_t i = 0; i < c.order.size(); ++i)
                    EXPECT_EQ(newPrograms[i], oldPrograms[static_cast<std::size_t>(c.order[i])]) << i;
                EXPECT_EQ(bankBytes(doc, bank == 0 ? 1 : 0), otherPrograms);
                EXPECT_TRUE(doc.IsModified());
                if (!keep) {
                    // Nothing follows, and the status bar says how many timbres now play others.
                    EXPECT_EQ(combinationBytes(doc), before);
                    EXPECT_EQ(h.port().statusTexts(), std::vector<std::string>{c.offStatus});
                    continue;
                }
                expectLinksKept(before, combinationBytes(doc), oldPrograms, newPrograms,
                                timbreBankOfBankIndex(bank), c.lost);
                EXPECT_EQ(h.port().statusTexts(), std::vector<std::string>{c.keptStatus});
            }
        }
    }
}

// Keep Links is on, yet these commands move no played program, so neither the timbres nor the
// status bar may react.
TEST(KeepLinks, PasteDuplicateAndRenameChangeNoTimbre)
{
    CMDIDoc doc;
    makeFixture(doc, 1);
    ViewHarness h(doc);
    LinkKeeper::setOn(h.port().profile(), true);
    h.showBank(1);
    const auto before = combinationBytes(doc);
    h.select({0, 2});
    ASSERT_TRUE(h.run(ID_EDIT_COPY));
    ASSERT_TRUE(h.run(ID_EDIT_PASTE));
    h.select({1});
    ASSERT_TRUE(h.run(ID_EDIT_DUPLICATE));
    h.select({3, 4});
    // The answer is set up before the command runs, because the rename asks for its name while it
    // is running.
    h.answerRename("Renamed");
    ASSERT_TRUE(h.run(ID_EDIT_RENAME));
    // Six items, two pasted and one duplicate make nine; renaming adds none.
    EXPECT_EQ(bankNames(doc, 1).size(), 9u);
    EXPECT_EQ(combinationBytes(doc), before);
    EXPECT_TRUE(h.port().statusTexts().empty());
}

TEST(KeepLinks, OtherBanksAndARefusedMoveChangeNoTimbre)
{
    CMDIDoc doc;
    makeFixture(doc, 1);
    fillBank(doc, kBankDrums, 3);
    ViewHarness h(doc);
    LinkKeeper::setOn(h.port().profile(), true);
    const auto before = combinationBytes(doc);

    // Sorting a combination bank moves combinations, not the programs they play.
    h.showBank(kCombinationBankA);
    ASSERT_TRUE(h.run(ID_SORT_DESCENDING));
    h.showBank(kBankDrums);
    h.select({2});
    ASSERT_TRUE(h.run(ID_MOVE_TOTOP));
    // Every item selected: the tone, and nothing moves.
    h.showBank(1);
    ASSERT_TRUE(h.run(ID_EDIT_SELECT_ALL));
    // The refused move still counts as a command that ran, so run returns true; the single tone is
    // what tells the refusal.
    ASSERT_TRUE(h.run(ID_MOVE_UP));
    EXPECT_EQ(h.tones().size(), 1u);

    auto after = combinationBytes(doc);
    // Undoes the sort in the snapshot, so that one comparison covers the bytes of all four banks.
    std::swap(after[0][0], after[0][1]); // "Second" sorts before "First"
    EXPECT_EQ(after, before);
    // Moving kits keeps drum programs on them instead; this file has none.
    EXPECT_EQ(h.port().statusTexts(), std::vector<std::string>{"0 drum programs follow their kits"});
}

// A large case with a fixed seed, so each run gets the same names and links. All 128 programs stay
// in the bank, hence the expected loss of 0.
TEST(KeepLinks, SortOfAFullBankWithLinksFromAllFourCombinationBanks)
{
    CMDIDoc doc;
    std::mt19937 random(13);
    std::vector<std::string> names;
    for (int i = 0; i < 128; ++i) {
        std::string name;
        for (int k = 0; k < 6; ++k)
            name += static_cast<char>('A' + random() % 26);
        names.push_back(name);
    }
    fillBank(doc, 2, names); // Program C
    auto& programs = doc.m_programBanks[2];
    // Positions 0 to 127 fit one byte, so even programs that drew the same random name have
    // different records.
    for (std::size_t i = 0; i < programs.size(); ++i)
        programs[i].bytes[100] = static_cast<std::uint8_t>(i); // equal names stay told apart
    for (BankIndex bank = 4; bank <= 7; ++bank) {
        for (int c = 0; c < 128; ++c) {
            const auto p = [&random] { return static_cast<int>(random() % 128); };
            // Timbres 0 to 5 play Program C. The last two, one INT on another bank and one EXT on
            // Program C, must not enter the count.
            addCombination(doc, bank, "Combi",
                           {{kTimbreInt, 2, p()}, {kTimbreInt, 2, p()}, {kTimbreInt, 2, p()}, {kTimbreInt, 2, p()},
                            {kTimbreInt, 2, p()}, {kTimbreInt, 2, p()}, {kTimbreInt, 1, p()}, {kTimbreExt, 2, p()}});
        }
    }
    ViewHarness h(doc);
    LinkKeeper::setOn(h.port().profile(), true);
    h.showBank(2);
    const Bank oldPrograms = bankBytes(doc, 2);
    const auto before = combinationBytes(doc);
    ASSERT_TRUE(h.run(ID_SORT_ASCENDING));
    const Bank newPrograms = bankBytes(doc, 2);
    expectLinksKept(before, combinationBytes(doc), oldPrograms, newPrograms, 2, 0);

    // The count is the INT timbres of Program C whose program changed place.
    int followed = 0;
    // If the record at the old number differs after the sort, that program moved and its timbre
    // had to follow. Nothing is removed, so old numbers are valid in both snapshots.
    for (const Bank& bank : before)
        for (const auto& combination : bank)
            for (int t = 0; t < 6; ++t)
                followed += newPrograms[combination[timbreOffset(t)]] != oldPrograms[combination[timbreOffset(t)]];
    // There are 4 * 128 * 6 = 3072 such timbres. The bound makes sure the sort really moved most
    // of what they play, so the text is not checked against a trivial count.
    ASSERT_GT(followed, 3000);
    EXPECT_EQ(h.port().statusTexts(), std::vector<std::string>{std::to_string(followed) + " timbres follow their programs"});
}

// The sort swaps Delta and Bravo, numbers 1 and 3, which no timbre plays. Keep Links is left off,
// and a count of zero gives no text at all, unlike kits, which report "0 drum programs".
TEST(LinkWord, ASortThatMovesNoPlayedProgramSaysNothing)
{
    CMDIDoc doc;
    fillBank(doc, 0, {"Alpha", "Delta", "Charlie", "Bravo", "Echo"});
    // Alpha and Echo keep their places in the sort.
    addCombination(doc, 4, "Steady", {{kTimbreInt, 0, 0}, {kTimbreInt, 0, 4}, {kTimbreInt, 1, 2}});
    ViewHarness h(doc);
    ASSERT_TRUE(h.run(ID_SORT_ASCENDING));
    EXPECT_TRUE(h.port().statusTexts().empty());
}

} // namespace

// What a drag carries: what copied items play, and the drag data's bytes.

// core
#include "core/placing/CarriedItems.h"

// tests
#include "PlacingFixture.h"

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

// Checks what carryItems collects for a drag and how encodeCarriedItems and decodeCarriedItems
// turn it into bytes and back. Next to the chosen records, carryItems gathers the records they
// play: programs for combinations, kits for drum programs. The later tests change, cut or lengthen
// encoded data and expect the decoder to return nothing instead of a partial result.
TEST(CarriedItems, CombinationsCarryTheirProgramsOnceAndTheKitsOfDrumPrograms)
{
    CMDIDoc doc;
    fillBank(doc, 0, 10, "Prog A");
    fillBank(doc, 1, 3, "Prog B");
    // Lands at B 3, behind the three programs above, and plays kit 2.
    addDrumProgram(doc, 1, "Drums", 2);
    fillBank(doc, kBankSolo, 5, "Solo");
    fillBank(doc, kBankDrums, 4, "Kit");
    addCombination(doc, 4, "One", {{kTimbreInt, 0, 7}, {kTimbreInt, 1, 3}, {kTimbreOff, 0, 1}, {kTimbreInt, 4, 2}});
    addCombination(doc, 4, "Two", {{kTimbreInt, 0, 7}, {kTimbreExt, 0, 5}, {kTimbreInt, 0, 99}, {kTimbreInt, 7, 1}});

    // "One" plays A 7, B 3 and Solo 2; "Two" plays A 7 again, which is listed once. B 3 is a drum
    // program, so its kit 2 joins the list although no combination names it.
    const CarriedItems items = carryItems(doc, 4, std::vector<int>{0, 1, 40});
    EXPECT_EQ(items.positions, (std::vector<int>{0, 1})) << "a position that names no record is passed over";
    ASSERT_EQ(items.records.size(), 2u);
    std::vector<std::pair<int, int>> played;
    for (const PlayedItem& item : items.played) {
        played.emplace_back(item.bank, item.position);
        EXPECT_EQ(item.record, itemBytes(doc, item.bank, item.position));
    }
    // OFF and EXT timbres play nothing; program 99 and bank code 7 name no record.
    EXPECT_EQ(played, (std::vector<std::pair<int, int>>{{0, 7}, {1, 3}, {kBankSolo, 2}, {kBankDrums, 2}}));

    const CarriedItems programs = carryItems(doc, 1, std::vector<int>{0, 3});
    ASSERT_EQ(programs.played.size(), 1u);
    EXPECT_EQ(programs.played[0].bank, kBankDrums);
    EXPECT_TRUE(carryItems(doc, kBankSolo, std::vector<int>{1}).played.empty());
}

TEST(CarriedItems, DragDataRoundTrips)
{
    CMDIDoc doc;
    fillBank(doc, 0, 10, "Prog");
    fillBank(doc, kBankDrums, 3, "Kit");
    addDrumProgram(doc, 0, "Drums", 1);
    CarriedItems items = carryItems(doc, 0, std::vector<int>{2, 10});
    // The marker takes the place of a real position and has to survive the round trip like one.
    items.positions[0] = CarriedItems::kNoPosition; // a sound from the Library
    const std::vector<std::uint8_t> bytes = encodeCarriedItems(items);
    // 8 bytes of header, then for each of the two items 2 bytes of position and its record, then 2
    // bytes, then the one played kit with 1 byte of bank, 2 of position and its record.
    EXPECT_EQ(bytes.size(), 8 + 2 * (2 + ProgramRecord::kSize) + 2 + (1 + 2 + DrumKitRecord::kSize));
    const std::optional<CarriedItems> back = decodeCarriedItems(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, items);
}

TEST(CarriedItems, PlaceholderMarksTravelInTheDragDataAndOldDataReadsWithout)
{
    CMDIDoc doc;
    fillBank(doc, 0, 6, "Prog");
    bankStore(doc, 0)->setPlaceholder(1, true);
    bankStore(doc, 0)->setPlaceholder(4, true);
    const CarriedItems items = carryItems(doc, 0, std::vector<int>{0, 1, 2, 4});
    // Marks run parallel to the carried positions, not to the bank: positions 0, 1, 2, 4 with 1
    // and 4 marked give false, true, false, true.
    EXPECT_EQ(items.placeholders, (std::vector<bool>{false, true, false, true}));
    const std::vector<std::uint8_t> marked = encodeCarriedItems(items);
    EXPECT_EQ(marked[4], 2) << "marks need the later version";
    const std::optional<CarriedItems> back = decodeCarriedItems(marked);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, items);

    // Without marks the data is the earlier version, byte for byte what it
    // always was: the marked data less its version and its last n bytes.
    CarriedItems plain = items;
    plain.placeholders.clear();
    const std::vector<std::uint8_t> old = encodeCarriedItems(plain);
    // Four items carry four marks of one byte each at the very end.
    std::vector<std::uint8_t> expected(marked.begin(), marked.end() - 4);
    expected[4] = 1;
    EXPECT_EQ(old, expected);
    const std::optional<CarriedItems> oldBack = decodeCarriedItems(old);
    ASSERT_TRUE(oldBack);
    EXPECT_TRUE(oldBack->placeholders.empty());
    EXPECT_EQ(oldBack->records, items.records);
    EXPECT_TRUE(carryItems(doc, 0, std::vector<int>{0, 2}).placeholders.empty()) << "no marks when none is one";

    std::vector<std::uint8_t> badMark = marked;
    badMark.back() = 2;
    EXPECT_FALSE(decodeCarriedItems(badMark)) << "a mark is 0 or 1";
    EXPECT_FALSE(decodeCarriedItems(std::span(marked).first(marked.size() - 1))) << "a mark missing";
}

TEST(CarriedItems, BrokenDragDataIsRefused)
{
    CMDIDoc doc;
    fillBank(doc, 4, 2, "Combi");
    fillBank(doc, 0, 2, "Prog");
    addCombination(doc, 4, "Plays", {{kTimbreInt, 0, 1}});
    // Item 2 is "Plays", appended behind the two filled ones. It brings a played program, without
    // which the played item changed below would not be in the data.
    const std::vector<std::uint8_t> good = encodeCarriedItems(carryItems(doc, 4, std::vector<int>{0, 2}));
    ASSERT_TRUE(decodeCarriedItems(good));
    // Cut short anywhere, it is refused.
    for (std::size_t n = 0; n < good.size(); ++n)
        ASSERT_FALSE(decodeCarriedItems(std::span(good).first(n))) << n;
    const struct {
        const char* what;
        // Offset of the byte to overwrite: 0 starts the signature, 4 is the version, 5 the bank
        // and 6 the item count. The last row steps over the 8 header bytes, two items and the 2
        // bytes after them to reach the bank of the first played item.
        std::size_t at;
        std::uint8_t value;
    } changes[] = {
        {"another signature", 0, 'X'},
        {"an unknown version", 4, 3},
        {"a bank that does not exist", 5, 11},
        {"more items than a bank holds", 6, 0x10},
        {"a played item of no bank", 8 + 2 * (2 + CombinationRecord::kSize) + 2, 0xEE},
    };
    for (const auto& change : changes) {
        // Each row starts again from the good bytes, so a refusal comes from that one change.
        std::vector<std::uint8_t> bad = good;
        bad[change.at] = change.value;
        EXPECT_FALSE(decodeCarriedItems(bad)) << change.what;
    }
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(decodeCarriedItems(longer)) << "bytes left over";
    // A program bank's items are of another size: the combination bytes do not fit.
    std::vector<std::uint8_t> otherKind = good;
    otherKind[5] = 0;
    EXPECT_FALSE(decodeCarriedItems(otherKind));
}

} // namespace

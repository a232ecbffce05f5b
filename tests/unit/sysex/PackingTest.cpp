// core
#include "core/sysex/Packing.h"

// std
#include <random>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex::sysex;

namespace {

// Checks the 7-bit packing of SysEx data in both directions: bytes are packed and unpacked again,
// and packed streams are unpacked and packed again. The size functions are held against the same
// lengths as the real packing, and malformed streams must be refused at a known index. Random
// input comes from fixed seeds, so a failing length fails again with the same bytes.
std::vector<std::uint8_t> randomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    return bytes;
}

} // namespace

TEST(Packing, EveryShortLengthAndTheDumpSizesPackAndComeBack)
{
    struct Case {
        std::size_t data, packed;
    };
    std::vector<Case> cases{{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8},
                            {8, 10}, {9, 11}, {10, 12}, {11, 13}, {12, 14}, {13, 15}, {14, 16}, {15, 18}, {35, 40}, {36, 42}, {43, 50}, {64, 74},
                            {433, 495}, {388, 444}, {521, 596}, {1426, 1630}, {1172, 1340}, {55424, 63342}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const auto data = randomBytes(c.data, static_cast<unsigned>(c.data));
        const auto packed = pack(data);
        EXPECT_EQ(packed.size(), c.packed);
        EXPECT_EQ(packedSize(c.data), c.packed);
        EXPECT_EQ(unpackedSize(c.packed), c.data);
        for (std::uint8_t b : packed)
            ASSERT_LT(b, 0x80);
        // Byte i of the data: group i / 7, its low bits after the group's
        // top byte, its top bit as bit i % 7 of that byte.
        for (std::size_t i = 0; i < c.data; ++i) {
            const std::size_t group = 8 * (i / 7), j = i % 7;
            ASSERT_EQ(packed[group + 1 + j], data[i] & 0x7F) << i;
            ASSERT_EQ((packed[group] >> j) & 1, data[i] >> 7) << i;
        }
        std::vector<std::uint8_t> back;
        ASSERT_EQ(unpack(packed, back), packed.size());
        EXPECT_EQ(back, data);
    }
}

TEST(Packing, TopBitsGoFirstWithBitJForByteJ)
{
    const std::vector<std::uint8_t> data{0x80, 0x01, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0xC3};
    // In the first group bytes 0 and 2 have their top bit set, so its leading byte is 1 + 4 =
    // 0x05. The eighth byte starts a second group: 0xC3 becomes 0x01 and 0x43.
    const std::vector<std::uint8_t> expected{0x05, 0x00, 0x01, 0x7F, 0x7F, 0x00, 0x00, 0x00, 0x01, 0x43};
    EXPECT_EQ(pack(data), expected);
}

TEST(Packing, AnyPackedStreamUnpacksToBytesThatPackBackToIt)
{
    // Every stream of 7-bit bytes whose length some data packs to.
    std::mt19937 random(7);
    for (std::size_t length = 0; length < 80; ++length) {
        if (length % 8 == 1)
            continue;
        std::vector<std::uint8_t> packed(length);
        for (auto& b : packed)
            b = static_cast<std::uint8_t>(random() & 0x7F);
        // Top bits beyond the group's last byte are not carried; clear them.
        if (length % 8)
            packed[length - length % 8] &= static_cast<std::uint8_t>((1u << (length % 8 - 1)) - 1);
        std::vector<std::uint8_t> data;
        ASSERT_EQ(unpack(packed, data), packed.size());
        EXPECT_EQ(pack(data), packed) << length;
    }
}

TEST(Packing, UnpackRefusesAHighByteAndAGroupWithoutData)
{
    std::vector<std::uint8_t> out{9};
    EXPECT_EQ(unpack(std::vector<std::uint8_t>{0x00, 0x01, 0x80, 0x02}, out), 2u);
    EXPECT_EQ(unpack(std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 0}, out), 8u);
    EXPECT_FALSE(unpackedSize(9));
    EXPECT_EQ(out, std::vector<std::uint8_t>{9}); // nothing appended on refusal

    // The scan looks at blocks of 64 and words of 8 bytes: a high byte anywhere in them.
    for (const std::size_t at : {0, 6, 7, 8, 31, 32, 33, 63, 64, 95, 98, 127, 128, 135, 191, 198}) {
        std::vector<std::uint8_t> packed(199, 0x7F);
        packed[at] = 0x80;
        EXPECT_EQ(unpack(packed, out), at);
        EXPECT_EQ(firstHighByte(packed), at);
    }
    EXPECT_EQ(firstHighByte(std::vector<std::uint8_t>(199, 0x7F)), 199u);
}

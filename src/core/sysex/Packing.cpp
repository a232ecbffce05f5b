#include "Packing.h"

// std
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace quorvex::sysex {

namespace {

/// Moves bit 8j + 7 of a word to bit 57 + j (j = 0-6): the sum of 2^(50 - 7j).
/// The partial products land on distinct bits, so nothing carries.
constexpr std::uint64_t kGatherTops = (1ull << 50) | (1ull << 43) | (1ull << 36) | (1ull << 29) | (1ull << 22)
    | (1ull << 15) | (1ull << 8);

/// For each top byte (0-127): bit j moved to bit 7 of byte j of a word.
constexpr auto kTopBits = [] {
    std::array<std::uint64_t, 128> table{};
    for (std::size_t top = 0; top < table.size(); ++top)
        for (std::size_t j = 0; j < 7; ++j)
            if ((top >> j) & 1u)
                table[top] |= 1ull << (8 * j + 7);
    return table;
}();

/// One group packed as one word, from the word of eight bytes at d (seven
/// data bytes and one more): the top bits gathered into the low byte, the
/// low seven bits of each byte above it.
inline std::uint64_t packedWord(const std::uint8_t* d)
{
    std::uint64_t w;
    std::memcpy(&w, d, 8);
    return ((w & 0x007F7F7F7F7F7F7Full) << 8) | (((w & 0x0080808080808080ull) * kGatherTops) >> 57);
}

/// One packed group (eight bytes at p) as the word whose low seven bytes are
/// its data.
inline std::uint64_t unpackedWord(const std::uint8_t* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return (w >> 8) | kTopBits[w & 0x7F];
}

} // namespace

std::size_t firstHighByte(std::span<const std::uint8_t> bytes)
{
    std::size_t i = 0;
    // Blocks of 64 while none has its top bit set (one test for eight words,
    // which the compiler turns into vector loads), then words of eight, then
    // one by one.
    for (; i + 64 <= bytes.size(); i += 64) {
        std::uint64_t any = 0;
        for (std::size_t k = 0; k < 64; k += 8) {
            std::uint64_t w;
            std::memcpy(&w, bytes.data() + i + k, 8);
            any |= w;
        }
        if (any & 0x8080808080808080ull)
            break;
    }
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        if (w & 0x8080808080808080ull)
            break;
    }
    while (i < bytes.size() && !(bytes[i] & 0x80))
        ++i;
    return i;
}

namespace {

/// One group of seven data bytes at d packed to p (eight bytes), bit by bit.
void packGroup(const std::uint8_t* d, std::uint8_t* p, std::size_t n = 7)
{
    std::uint8_t top = 0;
    for (std::size_t j = 0; j < n; ++j) {
        top |= static_cast<std::uint8_t>((d[j] >> 7) << j);
        p[1 + j] = d[j] & 0x7F;
    }
    p[0] = top;
}

/// One packed group at p (eight bytes) unpacked to d (seven), bit by bit.
void unpackGroup(const std::uint8_t* p, std::uint8_t* d, std::size_t n = 7)
{
    const unsigned top = p[0];
    for (std::size_t j = 0; j < n; ++j)
        d[j] = static_cast<std::uint8_t>(p[1 + j] | (((top >> j) & 1u) << 7));
}

} // namespace

void pack(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out)
{
    // Sized once and written through a pointer: dumps of a whole bank are
    // tens of kilobytes.
    const std::size_t at = out.size();
    out.resize(at + packedSize(data.size()));
    std::uint8_t* p = out.data() + at;
    const std::uint8_t* d = data.data();
    std::size_t whole = data.size() / 7;
    if constexpr (std::endian::native == std::endian::little) {
        // While another whole group follows, the seven bytes are read as one
        // word of eight (the eighth is the next group's) and written as one
        // word. Four groups a round, with no test between them, so that they
        // overlap in the pipeline.
        for (; whole > 8; whole -= 8, d += 56, p += 64) {
            std::uint64_t w[8];
            for (std::size_t k = 0; k < 8; ++k)
                w[k] = packedWord(d + 7 * k);
            // Word by word: one store of all eight would wait for them to
            // reach memory first.
            for (std::size_t k = 0; k < 8; ++k)
                std::memcpy(p + 8 * k, &w[k], 8);
        }
        for (; whole > 1; --whole, d += 7, p += 8) {
            const std::uint64_t w = packedWord(d);
            std::memcpy(p, &w, 8);
        }
    }
    for (; whole > 0; --whole, d += 7, p += 8)
        packGroup(d, p);
    if (const std::size_t n = data.size() % 7)
        packGroup(d, p, n);
}

std::vector<std::uint8_t> pack(std::span<const std::uint8_t> data)
{
    std::vector<std::uint8_t> out;
    pack(data, out);
    return out;
}

std::size_t unpack(std::span<const std::uint8_t> packed, std::vector<std::uint8_t>& out)
{
    // Checked whole before anything is appended, so a refusal leaves `out` as it was.
    if (const std::size_t i = firstHighByte(packed); i != packed.size())
        return i;
    return unpackScanned(packed, out);
}

std::size_t unpackScanned(std::span<const std::uint8_t> packed, std::vector<std::uint8_t>& out)
{
    if (packed.size() % 8 == 1)
        return packed.size() - 1;
    const std::size_t at = out.size();
    out.resize(at + *unpackedSize(packed.size()));
    unpackInto(packed, out.data() + at);
    return packed.size();
}

void unpackInto(std::span<const std::uint8_t> packed, std::uint8_t* d)
{
    const std::uint8_t* p = packed.data();
    std::size_t whole = packed.size() / 8;
    if constexpr (std::endian::native == std::endian::little) {
        // As in pack: while another whole group follows, a group is read as
        // one word and its seven bytes written as eight (the eighth is
        // overwritten by the next group); four groups a round.
        for (; whole > 4; whole -= 4, p += 32, d += 28) {
            const std::uint64_t w[4] = {unpackedWord(p), unpackedWord(p + 8), unpackedWord(p + 16),
                                        unpackedWord(p + 24)};
            std::memcpy(d, &w[0], 8);
            std::memcpy(d + 7, &w[1], 8);
            std::memcpy(d + 14, &w[2], 8);
            std::memcpy(d + 21, &w[3], 8);
        }
        for (; whole > 1; --whole, p += 8, d += 7) {
            const std::uint64_t w = unpackedWord(p);
            std::memcpy(d, &w, 8);
        }
    }
    for (; whole > 0; --whole, p += 8, d += 7)
        unpackGroup(p, d);
    if (const std::size_t rest = packed.size() % 8)
        unpackGroup(p, d, rest - 1);
}

} // namespace quorvex::sysex

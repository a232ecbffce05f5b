#include "Packing.h"

// std
#include <algorithm>
#include <bit>
#include <cstring>

namespace quorvex::sysex {

namespace {

/// Moves bit 8j of a word to bit 56 + j (j = 0-6): the sum of 2^(56 - 7j).
constexpr std::uint64_t kGather = (1ull << 56) | (1ull << 49) | (1ull << 42) | (1ull << 35) | (1ull << 28)
    | (1ull << 21) | (1ull << 14);
/// Moves bit j of a byte to bit 8j (j = 0-6): the sum of 2^(7j).
constexpr std::uint64_t kSpread = 1ull | (1ull << 7) | (1ull << 14) | (1ull << 21) | (1ull << 28) | (1ull << 35)
    | (1ull << 42);

} // namespace

std::size_t firstHighByte(std::span<const std::uint8_t> bytes)
{
    std::size_t i = 0;
    // Eight at a time while none has its top bit set, then one by one.
    for (; i + 32 <= bytes.size(); i += 32) {
        std::uint64_t w[4];
        std::memcpy(w, bytes.data() + i, 32);
        if ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ull)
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

void pack(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out)
{
    // Sized once and written through a pointer: dumps of a whole bank are
    // tens of kilobytes.
    const std::size_t at = out.size();
    out.resize(at + packedSize(data.size()));
    std::uint8_t* p = out.data() + at;
    const std::uint8_t* d = data.data();
    const std::size_t whole = data.size() / 7;
    for (std::size_t g = 0; g < whole; ++g, d += 7, p += 8) {
        if constexpr (std::endian::native == std::endian::little) {
            // The seven bytes as one word: their low bits by a mask, their top
            // bits gathered into one byte by a multiplication whose partial
            // products never overlap.
            // Eight bytes are read and written where the buffers hold them:
            // the eighth written is the next group's top byte, written after.
            std::uint64_t w = 0;
            const bool room = g + 1 < whole;
            if (room)
                std::memcpy(&w, d, 8);
            else
                std::memcpy(&w, d, 7);
            w &= 0x00FFFFFFFFFFFFFFull;
            const std::uint64_t low = w & 0x007F7F7F7F7F7F7Full;
            const std::uint64_t tops = (w >> 7) & 0x0001010101010101ull;
            p[0] = static_cast<std::uint8_t>((tops * kGather) >> 56) & 0x7F;
            if (room)
                std::memcpy(p + 1, &low, 8);
            else
                std::memcpy(p + 1, &low, 7);
        } else {
            std::uint8_t top = 0;
            for (std::size_t j = 0; j < 7; ++j) {
                top |= static_cast<std::uint8_t>((d[j] >> 7) << j);
                p[1 + j] = d[j] & 0x7F;
            }
            p[0] = top;
        }
    }
    if (const std::size_t n = data.size() % 7) {
        std::uint8_t top = 0;
        for (std::size_t j = 0; j < n; ++j) {
            top |= static_cast<std::uint8_t>((d[j] >> 7) << j);
            p[1 + j] = d[j] & 0x7F;
        }
        p[0] = top;
    }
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
    if (packed.size() % 8 == 1)
        return packed.size() - 1;
    const std::size_t at = out.size();
    out.resize(at + *unpackedSize(packed.size()));
    std::uint8_t* d = out.data() + at;
    const std::uint8_t* p = packed.data();
    const std::size_t whole = packed.size() / 8;
    for (std::size_t g = 0; g < whole; ++g, p += 8, d += 7) {
        if constexpr (std::endian::native == std::endian::little) {
            // Bit j of the top byte spread to bit 7 of byte j, by a
            // multiplication whose partial products never overlap.
            // As in pack: eight bytes where both buffers hold them; the
            // eighth written is overwritten by the next group.
            std::uint64_t w = 0;
            const bool room = g + 1 < whole;
            if (room)
                std::memcpy(&w, p + 1, 8);
            else
                std::memcpy(&w, p + 1, 7);
            w &= 0x00FFFFFFFFFFFFFFull;
            w |= ((std::uint64_t{p[0]} * kSpread) & 0x0001010101010101ull) << 7;
            if (room)
                std::memcpy(d, &w, 8);
            else
                std::memcpy(d, &w, 7);
        } else {
            const unsigned top = p[0];
            for (std::size_t j = 0; j < 7; ++j)
                d[j] = static_cast<std::uint8_t>(p[1 + j] | (((top >> j) & 1u) << 7));
        }
    }
    if (const std::size_t rest = packed.size() % 8) {
        const unsigned top = p[0];
        for (std::size_t j = 0; j + 1 < rest; ++j)
            d[j] = static_cast<std::uint8_t>(p[1 + j] | (((top >> j) & 1u) << 7));
    }
    return packed.size();
}

} // namespace quorvex::sysex

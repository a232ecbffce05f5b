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
        // word of eight (the eighth is the next group's) and written as
        // eight after the top byte (the eighth is the next group's top byte,
        // written after): their low bits by a mask, their top bits gathered
        // into one byte by a multiplication whose partial products never
        // overlap. No test inside the loop, so groups overlap in the pipeline.
        for (; whole > 1; --whole, d += 7, p += 8) {
            std::uint64_t w;
            std::memcpy(&w, d, 8);
            const std::uint64_t low = w & 0x007F7F7F7F7F7F7Full;
            const std::uint64_t tops = (w >> 7) & 0x0001010101010101ull;
            p[0] = static_cast<std::uint8_t>((tops * kGather) >> 56) & 0x7F;
            std::memcpy(p + 1, &low, 8);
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
        // As in pack: eight bytes at a time while another whole group
        // follows (the eighth written is overwritten by the next group); bit
        // j of the top byte spread to bit 7 of byte j by a multiplication
        // whose partial products never overlap.
        for (; whole > 1; --whole, p += 8, d += 7) {
            std::uint64_t w;
            std::memcpy(&w, p + 1, 8);
            w &= 0x00FFFFFFFFFFFFFFull;
            w |= ((std::uint64_t{p[0]} * kSpread) & 0x0001010101010101ull) << 7;
            std::memcpy(d, &w, 8);
        }
    }
    for (; whole > 0; --whole, p += 8, d += 7)
        unpackGroup(p, d);
    if (const std::size_t rest = packed.size() % 8)
        unpackGroup(p, d, rest - 1);
}

} // namespace quorvex::sysex

#pragma once

// std
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorvex::sysex {

/// Korg's 7-in-8 packing of dump data: each group of up to seven data bytes
/// travels as one byte holding their top bits (bit j for the group's byte j),
/// then the seven low bits of each byte. A last group of r < 7 bytes takes
/// 1 + r bytes.

/// The packed length of n data bytes: 8 * (n / 7), plus 1 + n % 7 when n % 7 > 0.
[[nodiscard]] constexpr std::size_t packedSize(std::size_t n)
{
    return 8 * (n / 7) + (n % 7 ? 1 + n % 7 : 0);
}

/// The data length that p packed bytes stand for; empty when no data length
/// packs to p (a last group of a single byte: its top bits with no data).
[[nodiscard]] constexpr std::optional<std::size_t> unpackedSize(std::size_t p)
{
    if (p % 8 == 1)
        return std::nullopt;
    return 7 * (p / 8) + (p % 8 ? p % 8 - 1 : 0);
}

/// The index of the first byte of 0x80 or more, or bytes.size() when there is
/// none; looks at eight bytes at a time.
[[nodiscard]] std::size_t firstHighByte(std::span<const std::uint8_t> bytes);

/// Appends the packed form of `data` to `out`.
void pack(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out);

/// The packed form of `data`.
[[nodiscard]] std::vector<std::uint8_t> pack(std::span<const std::uint8_t> data);

/// Appends the data that `packed` carries to `out`. Returns the index inside
/// `packed` of the first byte that cannot be packed data (0x80 or more), or
/// packed.size() when the bytes are a whole packed stream; a stream whose last
/// group is its top-bit byte alone is refused at that byte. Nothing is appended
/// on refusal.
[[nodiscard]] std::size_t unpack(std::span<const std::uint8_t> packed, std::vector<std::uint8_t>& out);

/// unpack() of bytes already known to be below 0x80 (a stream split has
/// looked at each of them once): only a last group of its top-bit byte alone
/// is refused.
[[nodiscard]] std::size_t unpackScanned(std::span<const std::uint8_t> packed, std::vector<std::uint8_t>& out);

/// Writes the data that `packed` carries to `out`, which has room for
/// unpackedSize(packed.size()) bytes; `packed` is whole packed data, every
/// byte below 0x80 and its length one that data packs to.
void unpackInto(std::span<const std::uint8_t> packed, std::uint8_t* out);

} // namespace quorvex::sysex

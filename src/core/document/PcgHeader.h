#pragma once

// std
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvex {

/// What a PCG file begins with: the letters KORG, the instrument's code 0x3B
/// and a zero byte. The writer writes all six; a file is recognised by the
/// first five (hasPcgSignature).
inline constexpr std::array<std::uint8_t, 6> kPcgSignature{'K', 'O', 'R', 'G', 0x3B, 0x00};
inline constexpr std::size_t kPcgSignatureLength = 5;

/// Whether the first bytes of a file are those of a Trinity PCG header.
[[nodiscard]] bool hasPcgSignature(std::span<const unsigned char> firstBytes);

/// One entry of the section directory of a PCG file (8 bytes in the file).
struct PcgSectionEntry {
    std::uint16_t kind = 0xFFFF; ///< offset 0: section code; high byte 0xFF: the section is absent
    std::int16_t count = 0;      ///< offset 2: banks (programs, solo, combinations) or records (drums, globals)
    std::uint32_t size = 0;      ///< offset 4: length in bytes of the section's data

    /// Instruments mark an absent section with 0xFF in the high byte of its
    /// kind and do not always clear the low byte (FF 00 as well as FF FF).
    [[nodiscard]] bool present() const { return !isAbsentKind(kind); }
    [[nodiscard]] static bool isAbsentKind(std::uint16_t kind) { return (kind >> 8) == 0xFF; }
    /// The kind an absent entry is written with.
    static constexpr std::uint16_t kAbsent = 0xFFFF;
    friend bool operator==(const PcgSectionEntry&, const PcgSectionEntry&) = default;
};

/// The 80-byte header of a PCG file, held with its numbers in host order.
/// Every multi-byte number is big-endian in the file.
struct PcgHeader {
    static constexpr std::size_t kSize = 80;
    static constexpr std::size_t kEntryCount = 6;

    std::array<std::uint8_t, 6> signature{};   ///< offset 0: 'K' 'O' 'R' 'G' 0x3B 0x00
    std::uint16_t formatWord = 0;              ///< offset 6: written as 5
    std::array<std::uint8_t, 16> reserved1{};  ///< offset 8: written as zero
    std::uint32_t headerSize = 0;              ///< offset 24: written as 80
    std::uint32_t reserved2 = 0;               ///< offset 28: written as 0, cleared after reading
    std::array<PcgSectionEntry, kEntryCount> entries{}; ///< offset 32: programs, solo, combinations, drums, globals, entry 5

    /// Entry 5 exactly as its 8 bytes stand in the file (its fields are never converted).
    std::array<std::uint8_t, 8> entry5Bytes{0xFF, 0xFF, 0, 0, 0, 0, 0, 0};

    /// Decodes 80 file bytes; multi-byte numbers become host order.
    [[nodiscard]] static PcgHeader decode(const std::uint8_t* bytes);
    /// Encodes into 80 file bytes, numbers big-endian.
    void encode(std::uint8_t* bytes) const;
};

/// Indexes of the directory entries.
enum PcgSection { kSectionPrograms = 0, kSectionSolo = 1, kSectionCombinations = 2, kSectionDrumKits = 3, kSectionGlobals = 4 };

/// The fixed bytes of an absent section's entry (also entry 5 as the writer emits it).
inline constexpr std::array<std::uint8_t, 8> kAbsentEntryBytes{0xFF, 0xFF, 0, 0, 0, 0, 0, 0};

/// Lengths of the framing.
inline constexpr std::uint32_t kProgramBankBytes = 2 + 128 * 433;     // 55426
inline constexpr std::uint32_t kCombinationBankBytes = 2 + 128 * 388; // 49666
inline constexpr int kRecordsPerBank = 128;

// Byte-order helpers, big-endian <-> host, working on byte pointers.
[[nodiscard]] inline std::uint16_t readBigEndian16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
[[nodiscard]] inline std::uint32_t readBigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
inline void writeBigEndian16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}
inline void writeBigEndian32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

} // namespace quorvex

/*
 * Converts the 80-byte header of a PCG file between its big-endian file bytes and a PcgHeader in
 * host order. decode and encode use the same fixed offsets, so a change to one must be matched in
 * the other. Neither looks at the signature or knows the buffer's length: the caller supplies 80
 * bytes, and hasPcgSignature does the recognising.
 */
#include "PcgHeader.h"

// std
#include <algorithm>

namespace quorvex {

bool hasPcgSignature(std::span<const unsigned char> firstBytes)
{
    // The length test comes first because std::equal would otherwise read past the end of a
    // shorter span.
    return firstBytes.size() >= kPcgSignatureLength
        && std::equal(kPcgSignature.begin(), kPcgSignature.begin() + kPcgSignatureLength, firstBytes.begin());
}

PcgHeader PcgHeader::decode(const std::uint8_t* bytes)
{
    PcgHeader h;
    std::copy_n(bytes, 6, h.signature.begin());
    h.formatWord = readBigEndian16(bytes + 6);
    std::copy_n(bytes + 8, 16, h.reserved1.begin());
    h.headerSize = readBigEndian32(bytes + 24);
    h.reserved2 = readBigEndian32(bytes + 28);
    for (std::size_t i = 0; i < kEntryCount; ++i) {
        const std::uint8_t* e = bytes + 32 + 8 * i;
        h.entries[i].kind = readBigEndian16(e);
        h.entries[i].count = static_cast<std::int16_t>(readBigEndian16(e + 2));
        h.entries[i].size = readBigEndian32(e + 4);
    }
    // Entry 5 starts at 32 + 8 * 5 = 72, so the loop has decoded these bytes too; this raw copy is
    // the one encode writes.
    std::copy_n(bytes + 72, 8, h.entry5Bytes.begin());
    return h;
}

void PcgHeader::encode(std::uint8_t* bytes) const
{
    std::copy(signature.begin(), signature.end(), bytes);
    writeBigEndian16(bytes + 6, formatWord);
    std::copy(reserved1.begin(), reserved1.end(), bytes + 8);
    writeBigEndian32(bytes + 24, headerSize);
    writeBigEndian32(bytes + 28, reserved2);
    // Stops before entry 5, so a change to entries[5] does not reach the file.
    for (std::size_t i = 0; i < kEntryCount - 1; ++i) {
        std::uint8_t* e = bytes + 32 + 8 * i;
        writeBigEndian16(e, entries[i].kind);
        writeBigEndian16(e + 2, static_cast<std::uint16_t>(entries[i].count));
        writeBigEndian32(e + 4, entries[i].size);
    }
    // Entry 5 travels as raw bytes: it is never interpreted.
    std::copy(entry5Bytes.begin(), entry5Bytes.end(), bytes + 72);
}

} // namespace quorvex

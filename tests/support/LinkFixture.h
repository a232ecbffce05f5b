#pragma once

// core
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"
#include "core/document/BankIndex.h"

// tests
#include "PcgBuilder.h"

// std
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace quorvex::test {

/// One timbre of a test combination: its mode, bank code and program number.
struct TimbreLink {
    int mode;
    int bankCode;
    int program;
};

/// Appends a combination to a combination bank whose first timbres are the
/// given ones; the rest are OFF. Every byte not named here carries a pattern
/// that differs from record to record, so a stray write shows.
inline void addCombination(CMDIDoc& doc, BankIndex bank, std::string_view name,
                           std::initializer_list<TimbreLink> timbres)
{
    auto& container = doc.m_combinationBanks[static_cast<std::size_t>(bank - 4)];
    const auto seed = static_cast<std::uint8_t>(container.size() * 7 + static_cast<std::size_t>(bank));
    CombinationRecord record = makeRecord<CombinationRecord>(name, 0x21, seed);
    for (std::size_t i = 17; i < CombinationRecord::kSize; ++i)
        record.bytes[i] = static_cast<std::uint8_t>(seed + i);
    int t = 0;
    for (int slot = 0; slot < kTimbreCount; ++slot) {
        // Bit 7 of the mode byte is set in every test timbre: it must survive.
        const std::uint8_t channelBits = static_cast<std::uint8_t>(0x80 | (slot + 1));
        record.bytes[timbreOffset(slot) + 2] = static_cast<std::uint8_t>(kTimbreOff << 5 | channelBits);
    }
    for (const TimbreLink& timbre : timbres) {
        setTimbreProgram(record.data(), t, timbre.program);
        setTimbreBank(record.data(), t, timbre.bankCode);
        record.bytes[timbreOffset(t) + 2] = static_cast<std::uint8_t>(timbre.mode << 5 | 0x80 | t);
        ++t;
    }
    container.append(record);
}

} // namespace quorvex::test

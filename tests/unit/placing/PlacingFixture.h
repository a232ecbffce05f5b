#pragma once

// core
#include "core/document/CMDIDoc.h"
#include "core/document/ProgramFields.h"
#include "core/document/RecordFields.h"

// tests
#include "LinkFixture.h"
#include "PcgBuilder.h"

// std
#include <cstdint>
#include <string>
#include <vector>

namespace quorvex::test {

/// The bytes of item i of a bank.
inline std::vector<std::uint8_t> itemBytes(const CMDIDoc& doc, BankIndex bank, int i)
{
    const RecordStore& store = *bankStore(doc, bank);
    const std::uint8_t* bytes = store.recordBytes(static_cast<std::size_t>(i));
    return {bytes, bytes + store.recordSize()};
}

/// The name of item i without its padding.
inline std::string itemName(const CMDIDoc& doc, BankIndex bank, int i)
{
    return unpaddedName(recordName(bankStore(doc, bank)->recordBytes(static_cast<std::size_t>(i))));
}

/// Names item i of a bank with sixteen spaces: a free place.
inline void makeEmpty(CMDIDoc& doc, BankIndex bank, int i)
{
    setEmptyName(bankStore(doc, bank)->recordBytes(static_cast<std::size_t>(i)));
}

/// Appends a drum program playing kit to a program bank.
inline void addDrumProgram(CMDIDoc& doc, BankIndex bank, std::string_view name, int kit)
{
    doc.m_programBanks[static_cast<std::size_t>(bank)].append(makeProgram(name, kOscillatorDrum, {0, kit, 0, 0}));
}

} // namespace quorvex::test

#pragma once

// Documents the report tests share.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"

// tests
#include "PcgBuilder.h"

// std
#include <cstdint>
#include <string>
#include <vector>

namespace quorvex::test {

/// A global block whose program and combination tables name category n
/// "PF n", "PU n", "CF n" and "CU n".
inline void addNamedGlobals(CMDIDoc& doc)
{
    std::vector<std::uint8_t> global = makeRecordBytes(kBankGlobals, "");
    for (int n = 0; n < 16; ++n) {
        setCategoryName(global.data(), CategoryTable::ProgramFactory, n, "PF " + std::to_string(n));
        setCategoryName(global.data(), CategoryTable::ProgramUser, n, "PU " + std::to_string(n));
        setCategoryName(global.data(), CategoryTable::CombinationFactory, n, "CF " + std::to_string(n));
        setCategoryName(global.data(), CategoryTable::CombinationUser, n, "CU " + std::to_string(n));
    }
    doc.m_globals.appendBytes(global.data());
}

/// Sets timbre t of combination `item` of bank 4-7.
inline void setTimbre(CMDIDoc& doc, int bank, int item, int t, int mode, int code, int program, int channel)
{
    std::uint8_t* combination =
        doc.m_combinationBanks[static_cast<std::size_t>(bank - 4)][static_cast<std::size_t>(item)].data();
    setTimbreModeChannel(combination, t, mode, channel);
    setTimbreBank(combination, t, code);
    setTimbreProgram(combination, t, program);
}

/// The record bytes at a place, to change one in a test.
inline std::uint8_t* recordAt(CMDIDoc& doc, BankIndex bank, int number)
{
    return bankStore(doc, bank)->recordBytes(static_cast<std::size_t>(number));
}

} // namespace quorvex::test

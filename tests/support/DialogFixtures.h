#pragma once

// core
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"

// tests
#include "PcgBuilder.h"

// std
#include <string>
#include <vector>

namespace quorvex::test {

/// A global block whose 64 category names read "PF 00".."PF 15" (program
/// factory), "PU nn", "CF nn" and "CU nn", and whose other bytes are 0xA7.
inline GlobalRecord namedGlobal()
{
    GlobalRecord global = makeRecord<GlobalRecord>("", 0, 0xA7);
    const char* prefixes[] = {"PF", "PU", "CF", "CU"};
    for (int table = 0; table < 4; ++table)
        for (int n = 0; n < kCategoriesPerTable; ++n)
            setCategoryName(global.data(), static_cast<CategoryTable>(table), n,
                            std::string(prefixes[table]) + (n < 10 ? " 0" : " ") + std::to_string(n));
    return global;
}

/// A 16-character name field as the dialogs list it.
inline std::string padded(const std::string& text)
{
    return padName(text);
}

/// Sets timbre t of combination `item` of combination bank `bank` (4-7).
inline void setTimbre(CMDIDoc& doc, int bank, int item, int t, int mode, int code, int program, int channel = 0)
{
    std::uint8_t* combination = doc.m_combinationBanks[static_cast<std::size_t>(bank - 4)][static_cast<std::size_t>(item)].data();
    setTimbreModeChannel(combination, t, mode, channel);
    setTimbreBank(combination, t, code);
    setTimbreProgram(combination, t, program);
}

/// Appends `count` combinations to a combination bank whose eight timbres are
/// all OFF on channel 1, bank A, program 0: values the editor stores back unchanged.
inline void fillSilentCombinations(CMDIDoc& doc, int bank, int count, const std::string& prefix = "Combi")
{
    fillBank(doc, bank, count, prefix);
    auto& combinations = doc.m_combinationBanks[static_cast<std::size_t>(bank - 4)];
    for (std::size_t i = combinations.size() - static_cast<std::size_t>(count); i < combinations.size(); ++i)
        for (int t = 0; t < kTimbreCount; ++t) {
            setTimbreModeChannel(combinations[i].data(), t, kTimbreOff, 0);
            setTimbreBank(combinations[i].data(), t, 0);
            setTimbreProgram(combinations[i].data(), t, 0);
        }
}

} // namespace quorvex::test

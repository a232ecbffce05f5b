// The links Keep Combination Links keeps when items of a bank move: the
// timbres of the combinations and the kits of the drum programs.
#include "LinkRewrites.h"

// core
#include "PositionMap.h"
#include "core/document/CMDIDoc.h"
#include "core/document/ProgramFields.h"
#include "core/document/RecordFields.h"

// std
#include <type_traits>

namespace quorvex {

namespace {

/// followPrograms on a document it may change, countFollowing on one it may not.
template <class Document>
LinkCounts visitFollowing(Document& doc, int bankCode, const PositionMap& map)
{
    const std::vector<int> newPositions = map.oldToNew();
    LinkCounts counts;
    for (auto& bank : doc.m_combinationBanks) {
        for (std::size_t c = 0; c < bank.size(); ++c) {
            auto* combination = bank[c].data();
            for (int t = 0; t < kTimbreCount; ++t) {
                if (!timbreUsesProgram(combination, t) || timbreBank(combination, t) != bankCode)
                    continue;
                const int program = timbreProgram(combination, t);
                if (program >= map.oldCount())
                    continue; // it named no record before the command either
                const int moved = newPositions[static_cast<std::size_t>(program)];
                if (moved == PositionMap::kRemoved) {
                    ++counts.lost;
                } else if (moved != program) {
                    if constexpr (!std::is_const_v<Document>)
                        setTimbreProgram(combination, t, moved);
                    ++counts.followed;
                }
            }
        }
    }
    return counts;
}

} // namespace

LinkCounts followPrograms(CMDIDoc& doc, int bankCode, const PositionMap& map)
{
    return visitFollowing(doc, bankCode, map);
}

LinkCounts countFollowing(const CMDIDoc& doc, int bankCode, const PositionMap& map)
{
    return visitFollowing(doc, bankCode, map);
}

LinkCounts followKits(CMDIDoc& doc, const PositionMap& map)
{
    const std::vector<int> newPositions = map.oldToNew();
    LinkCounts counts;
    for (auto& bank : doc.m_programBanks) {
        for (std::size_t p = 0; p < bank.size(); ++p) {
            std::uint8_t* program = bank[p].data();
            if (!isDrumProgram(program))
                continue;
            const int kit = drumKit(program);
            if (kit >= map.oldCount())
                continue; // it named no kit before the command either
            const int moved = newPositions[static_cast<std::size_t>(kit)];
            if (moved == PositionMap::kRemoved) {
                ++counts.lost;
            } else if (moved != kit) {
                setDrumKit(program, moved);
                ++counts.followed;
            }
        }
    }
    return counts;
}

} // namespace quorvex

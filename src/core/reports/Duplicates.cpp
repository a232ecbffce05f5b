/*
 * Finds repeated records by hashing views of their bytes instead of comparing every pair. Both
 * searches take their keys from comparedRecordBytes and walk banks and numbers upwards, so the
 * first holder of some bytes is met before its copies and the results need no sorting.
 */
#include "Duplicates.h"

// core
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"

// std
#include <map>
#include <string_view>
#include <unordered_map>

namespace quorvex::reports {

// The part left out is one prefix: up to and including the categories byte where the bank has one,
// else the name alone. The store is used unchecked, so the bank must be valid too.
std::string_view comparedRecordBytes(const CMDIDoc& doc, BankIndex bank, int number, bool ignoreNames)
{
    const RecordStore* store = bankStore(doc, bank);
    const auto* bytes = reinterpret_cast<const char*>(store->recordBytes(static_cast<std::size_t>(number)));
    std::size_t skip = 0;
    if (ignoreNames && hasNames(bank))
        skip = kBanks[static_cast<std::size_t>(bank)].hasCategories ? kCategoriesOffset + 1 : kNameLength;
    return std::string_view(bytes + skip, store->recordSize() - skip);
}

namespace {

/// Records of one size, by the bytes compared: the index of their group.
using GroupIndex = std::unordered_map<std::string_view, std::size_t>;

} // namespace

std::vector<std::vector<ItemRef>> findDuplicates(std::span<const CMDIDoc* const> documents,
                                                 const DuplicateOptions& options)
{
    // The keys point into the documents' containers, which stay as they are
    // for the whole call; no record is copied.
    std::map<std::size_t, GroupIndex> indexBySize;
    std::vector<std::vector<ItemRef>> candidates;
    for (std::size_t d = 0; d < documents.size(); ++d) {
        for (BankIndex bank = 0; bank < kBankCount; ++bank) {
            if (isBank(options.bank) && bank != options.bank)
                continue;
            // Indexed by full record size, because prefixes of different length could leave
            // records of two sizes with equally long remainders.
            GroupIndex& index = indexBySize[kBanks[static_cast<std::size_t>(bank)].recordSize];
            const int count = static_cast<int>(bankStore(*documents[d], bank)->size());
            for (int i = 0; i < count; ++i) {
                // A new key gets the index its group is about to have: with two groups so far it
                // is 2, and emplace_back creates that group. A known key keeps its old index.
                const auto [it, added] =
                    index.try_emplace(comparedRecordBytes(*documents[d], bank, i, options.ignoreNames), candidates.size());
                if (added)
                    candidates.emplace_back();
                candidates[it->second].push_back(ItemRef{d, bank, i});
            }
        }
    }
    std::vector<std::vector<ItemRef>> groups;
    for (auto& group : candidates)
        if (group.size() > 1)
            groups.push_back(std::move(group));
    return groups;
}

// The first of several equal records is not listed: equal records at 2, 5 and 9 give 5 and 9, and
// 2 as well if an earlier bank holds the same bytes.
std::vector<int> repeatedItems(const CMDIDoc& doc, BankIndex bank)
{
    std::vector<int> repeats;
    if (!isBank(bank))
        return repeats;
    const std::size_t size = kBanks[static_cast<std::size_t>(bank)].recordSize;
    std::unordered_map<std::string_view, int> seen;
    // Every earlier bank of the same record size first, then the bank itself.
    for (BankIndex other = 0; other <= bank; ++other) {
        if (kBanks[static_cast<std::size_t>(other)].recordSize != size)
            continue;
        const int count = static_cast<int>(bankStore(doc, other)->size());
        for (int i = 0; i < count; ++i) {
            const bool added = seen.try_emplace(comparedRecordBytes(doc, other, i, false), i).second;
            // Repeats inside an earlier bank are not reported; that bank only fills the map.
            if (!added && other == bank)
                repeats.push_back(i);
        }
    }
    return repeats;
}

} // namespace quorvex::reports

#pragma once

// core
#include "core/document/BankIndex.h"

// std
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace quorvex {
class CMDIDoc;
}

namespace quorvex::reports {

/// An item of one of several documents: which document (its index in the
/// list given), which bank and which number.
struct ItemRef {
    std::size_t document = 0;
    BankIndex bank = 0;
    int number = 0;

    friend bool operator==(const ItemRef&, const ItemRef&) = default;
};

struct DuplicateOptions {
    BankIndex bank = -1;      ///< only this bank of every document; -1 for all banks
    bool ignoreNames = false; ///< compare records but for their name and categories byte
};

/// Groups of items whose records are byte for byte the same, within and
/// across the documents; records of different kinds (sizes) never match, so
/// programs of banks A-D meet each other but not solo programs. With
/// ignoreNames the name (bytes 0-15) and, for banks with categories, the
/// categories byte are left out of the comparison; a global block has neither
/// and is always compared whole. Each group lists its items in document
/// order (document, bank, number); groups come in the order of their first
/// item. Items that match nothing are in no group.
[[nodiscard]] std::vector<std::vector<ItemRef>> findDuplicates(std::span<const CMDIDoc* const> documents,
                                                               const DuplicateOptions& options = {});

/// The bytes of an item's record that findDuplicates compares: the whole
/// record, or with ignoreNames the record without its name and categories
/// byte. A view into the document's container (valid numbers only).
[[nodiscard]] std::string_view comparedRecordBytes(const CMDIDoc& doc, BankIndex bank, int number, bool ignoreNames);

/// The numbers of the items of `bank` whose record repeats, byte for byte, an
/// item that comes earlier in the document (an earlier bank in selector
/// order, or a lower number in the same bank): the copies that Select
/// Duplicates selects, so that Clear leaves one of each.
[[nodiscard]] std::vector<int> repeatedItems(const CMDIDoc& doc, BankIndex bank);

} // namespace quorvex::reports

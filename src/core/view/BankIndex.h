#pragma once

// core
#include "core/document/DocumentHistory.h"
#include "core/document/RecordFields.h"

// std
#include <array>
#include <cstddef>
#include <string_view>

namespace quorvex {

class CMDIDoc;
class RecordStore;

/// The number of a bank, 0-10 in the order of the bank selector. As an
/// argument -1 means the current bank; as a view's bank, a view not filled yet;
/// as the clipboard's source bank, nothing copied yet.
using BankIndex = int;

inline constexpr int kBankCount = 11;
static_assert(kBankCount == kHistoryBanks, "the history numbers its banks as the selector does");
inline constexpr BankIndex kBankSolo = 8;
inline constexpr BankIndex kBankDrums = 9;
inline constexpr BankIndex kBankGlobals = 10;

/// The groups of banks that items may be pasted between.
enum class PasteGroup { Programs, Combinations, Solo, Drums, Globals };

/// One row of the bank table.
struct BankInfo {
    std::string_view label;      ///< the bank selector's label
    std::size_t recordSize;      ///< bytes per record
    int capacity;                ///< the most records the commands allow
    bool hasCategories;          ///< program, solo and combination records
    CategoryKind categoryKind;   ///< which name tables its items use (when hasCategories)
    PasteGroup pasteGroup;
};

inline constexpr std::array<BankInfo, kBankCount> kBanks{{
    {"Program A", 433, 128, true, CategoryKind::Program, PasteGroup::Programs},
    {"Program B", 433, 128, true, CategoryKind::Program, PasteGroup::Programs},
    {"Program C", 433, 128, true, CategoryKind::Program, PasteGroup::Programs},
    {"Program D", 433, 128, true, CategoryKind::Program, PasteGroup::Programs},
    {"Combination A", 388, 128, true, CategoryKind::Combination, PasteGroup::Combinations},
    {"Combination B", 388, 128, true, CategoryKind::Combination, PasteGroup::Combinations},
    {"Combination C", 388, 128, true, CategoryKind::Combination, PasteGroup::Combinations},
    {"Combination D", 388, 128, true, CategoryKind::Combination, PasteGroup::Combinations},
    {"Solo", 521, 128, true, CategoryKind::Program, PasteGroup::Solo},
    {"Drums", 1426, 24, false, CategoryKind::Program, PasteGroup::Drums},
    {"Globals", 1177, 1, false, CategoryKind::Program, PasteGroup::Globals},
}};

[[nodiscard]] inline bool isBank(BankIndex bank) { return bank >= 0 && bank < kBankCount; }
[[nodiscard]] inline bool isProgramBank(BankIndex bank) { return bank >= 0 && bank <= 3; }
[[nodiscard]] inline bool isCombinationBank(BankIndex bank) { return bank >= 4 && bank <= 7; }

/// The document's container for a bank; null for a value that names no bank.
/// The document's own numbering of its containers (CMDIDoc::container) is
/// the bank selector's, so the two never disagree.
[[nodiscard]] RecordStore* bankStore(CMDIDoc& doc, BankIndex bank);
[[nodiscard]] const RecordStore* bankStore(const CMDIDoc& doc, BankIndex bank);

} // namespace quorvex

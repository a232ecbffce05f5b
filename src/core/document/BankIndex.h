#pragma once

// core
#include "RecordFields.h"
#include "Records.h"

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

/// The kinds of bank; each kind has records of one size and one container
/// per bank in the document.
enum class BankKind { Program, Combination, Solo, Drums, Globals };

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
    BankKind kind;
    int number;                  ///< its place among the banks of its kind: 0-3 for A-D
    char letter;                 ///< how its items are named in text ("B 007"); '?' when they are not
    int timbreBank;              ///< the code a combination's timbre plays it by; -1 when none can
};

/// The bank table, in the order of the bank selector: the one place that
/// numbers the banks. Everything else asks it.
inline constexpr auto kBanks = std::to_array<BankInfo>({
    {"Program A", ProgramRecord::kSize, 128, true, CategoryKind::Program, PasteGroup::Programs, BankKind::Program, 0, 'A', 0},
    {"Program B", ProgramRecord::kSize, 128, true, CategoryKind::Program, PasteGroup::Programs, BankKind::Program, 1, 'B', 1},
    {"Program C", ProgramRecord::kSize, 128, true, CategoryKind::Program, PasteGroup::Programs, BankKind::Program, 2, 'C', 2},
    {"Program D", ProgramRecord::kSize, 128, true, CategoryKind::Program, PasteGroup::Programs, BankKind::Program, 3, 'D', 3},
    {"Combination A", CombinationRecord::kSize, 128, true, CategoryKind::Combination, PasteGroup::Combinations,
     BankKind::Combination, 0, 'A', -1},
    {"Combination B", CombinationRecord::kSize, 128, true, CategoryKind::Combination, PasteGroup::Combinations,
     BankKind::Combination, 1, 'B', -1},
    {"Combination C", CombinationRecord::kSize, 128, true, CategoryKind::Combination, PasteGroup::Combinations,
     BankKind::Combination, 2, 'C', -1},
    {"Combination D", CombinationRecord::kSize, 128, true, CategoryKind::Combination, PasteGroup::Combinations,
     BankKind::Combination, 3, 'D', -1},
    {"Solo", SoloRecord::kSize, 128, true, CategoryKind::Program, PasteGroup::Solo, BankKind::Solo, 0, 'S',
     kTimbreBankSolo},
    {"Drums", DrumKitRecord::kSize, 24, false, CategoryKind::Program, PasteGroup::Drums, BankKind::Drums, 0, '?', -1},
    {"Globals", GlobalRecord::kSize, 1, false, CategoryKind::Program, PasteGroup::Globals, BankKind::Globals, 0, '?',
     -1},
});

inline constexpr int kBankCount = static_cast<int>(kBanks.size());

/// The first bank of a kind in the table; -1 when the table has none.
[[nodiscard]] constexpr BankIndex firstBankOf(BankKind kind)
{
    for (std::size_t i = 0; i < kBanks.size(); ++i)
        if (kBanks[i].kind == kind)
            return static_cast<BankIndex>(i);
    return -1;
}

inline constexpr BankIndex kBankSolo = firstBankOf(BankKind::Solo);
inline constexpr BankIndex kBankDrums = firstBankOf(BankKind::Drums);
inline constexpr BankIndex kBankGlobals = firstBankOf(BankKind::Globals);

[[nodiscard]] constexpr bool isBank(BankIndex bank) { return bank >= 0 && bank < kBankCount; }
[[nodiscard]] constexpr bool isBankOf(BankIndex bank, BankKind kind)
{
    return isBank(bank) && kBanks[static_cast<std::size_t>(bank)].kind == kind;
}
[[nodiscard]] constexpr bool isProgramBank(BankIndex bank) { return isBankOf(bank, BankKind::Program); }
[[nodiscard]] constexpr bool isCombinationBank(BankIndex bank) { return isBankOf(bank, BankKind::Combination); }
/// The bank's place among the banks of its kind (0-3 for A-D); -1 for a value that names no bank.
[[nodiscard]] constexpr int bankNumber(BankIndex bank)
{
    return isBank(bank) ? kBanks[static_cast<std::size_t>(bank)].number : -1;
}

/// The BankIndex a timbre bank code plays from, or -1 for a code that names no bank.
[[nodiscard]] constexpr int bankIndexOfTimbreBank(int code)
{
    for (std::size_t i = 0; i < kBanks.size(); ++i)
        if (code >= 0 && kBanks[i].timbreBank == code)
            return static_cast<int>(i);
    return -1;
}
/// The timbre bank code of a program bank or the Solo bank; -1 for any other bank.
[[nodiscard]] constexpr int timbreBankOfBankIndex(int bank)
{
    return isBank(bank) ? kBanks[static_cast<std::size_t>(bank)].timbreBank : -1;
}
/// Letter of a bank as items are named in text: A-D for program and combination banks, S for Solo.
[[nodiscard]] constexpr char bankLetter(int bank)
{
    return isBank(bank) ? kBanks[static_cast<std::size_t>(bank)].letter : '?';
}

/// The document's container for a bank; null for a value that names no bank.
/// This is the only mapping between bank numbers and containers.
[[nodiscard]] RecordStore* bankStore(CMDIDoc& doc, BankIndex bank);
[[nodiscard]] const RecordStore* bankStore(const CMDIDoc& doc, BankIndex bank);

} // namespace quorvex

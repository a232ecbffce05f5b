#pragma once

// core
#include "PcgHeader.h"
#include "RecordFields.h"
#include "Records.h"

// std
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvex {

class CMDIDoc;
class RecordStore;

/// The number of a bank, its row in the bank table (0-10 for the banks of the
/// bank selector, in its order). As an
/// argument -1 means the current bank; as a view's bank, a view not filled yet;
/// as the clipboard's source bank, nothing copied yet.
using BankIndex = int;

/// The kinds of bank; each kind has records of one size, and the document
/// holds one container for each of its banks. Items are pasted only between
/// banks of one kind.
enum class BankKind { Program, Combination, Solo, Drums, Globals };

/// The kinds of item a single SysEx dump can carry.
enum class SyxItemKind { Program, Combination, DrumKit, Global };

/// How a bank's records stand in its section of a PCG file.
enum class SectionForm {
    /// The entry counts banks; each bank is a word holding its number, then
    /// exactly 128 records. Saving fills a short bank to 128 from its last
    /// record and an empty one from the first record of its partner (the
    /// bank whose number differs in the lowest bit), when that has any.
    FullBanks,
    /// One bank: a word, then as many records as the entry's size holds.
    SizedBank,
    /// The entry counts records; they follow a word when the bank has one,
    /// which is read even when there are no records.
    CountedRecords,
};

/// One row of the bank table. What the document holds, how a PCG file
/// stores it and how the commands treat it all come from here.
struct BankInfo {
    std::string_view label;      ///< the bank selector's label
    std::size_t recordSize;      ///< bytes per record; every bank of a kind has the same
    int capacity;                ///< the most records the commands allow
    BankKind kind;
    int number = 0;              ///< its place among the banks of its kind: 0-3 for A-D
    char letter = '?';           ///< how its items are named in text ("B 007"); '?' when they are not
    int timbreBank = -1;         ///< the code a combination's timbre plays it by; -1 when none can
    bool hasCategories = false;  ///< program, solo and combination records
    CategoryKind categoryKind = CategoryKind::Program; ///< which name tables its items use (when hasCategories)
    bool named = true;           ///< its records begin with a name; the global block has none
    /// The single dump its items travel in as SysEx; none when the
    /// instrument's MIDI implementation gives the bank no address.
    std::optional<SyxItemKind> syxItem{};

    // Its place in a PCG file.
    int section;                 ///< the directory entry (PcgSection), which is also the section's code
    SectionForm form;
    int word = -1;               ///< the word written before its records (FullBanks: the number); -1 for none
    /// Not FullBanks: saving fills a bank that is below one of these sizes
    /// (0: none) up to the first such size, with copies of its last record.
    std::array<int, 2> fillSizes{};
    std::size_t fileLimit;       ///< the most records the file can describe
    std::string_view fileName;   ///< "program": the "program section" and "program bank" of a file's errors
    std::string_view itemWords;  ///< its records in a sentence: "programs"
};

/// The most drum kits or global blocks a directory entry can count (a signed
/// 16-bit number). Files hold more of them than the commands allow (24 kits,
/// one block), and such a file is kept as it is.
inline constexpr std::size_t kMaxCountedRecords = 0x7FFF;

/// The bank table, in the order of the bank selector: the one place that
/// numbers the banks. Everything else asks it; a new kind of bank is a row
/// here (and a BankKind) with the size of its records from Records.h.
inline constexpr auto kBanks = std::to_array<BankInfo>({
    {.label = "Program A", .recordSize = ProgramRecord::kSize, .capacity = 128, .kind = BankKind::Program, .number = 0,
     .letter = 'A', .timbreBank = 0, .hasCategories = true, .syxItem = SyxItemKind::Program,
     .section = kSectionPrograms, .form = SectionForm::FullBanks, .fileLimit = kRecordsPerBank,
     .fileName = "program", .itemWords = "programs"},
    {.label = "Program B", .recordSize = ProgramRecord::kSize, .capacity = 128, .kind = BankKind::Program, .number = 1,
     .letter = 'B', .timbreBank = 1, .hasCategories = true, .syxItem = SyxItemKind::Program,
     .section = kSectionPrograms, .form = SectionForm::FullBanks, .fileLimit = kRecordsPerBank,
     .fileName = "program", .itemWords = "programs"},
    {.label = "Program C", .recordSize = ProgramRecord::kSize, .capacity = 128, .kind = BankKind::Program, .number = 2,
     .letter = 'C', .timbreBank = 2, .hasCategories = true, .syxItem = SyxItemKind::Program,
     .section = kSectionPrograms, .form = SectionForm::FullBanks, .fileLimit = kRecordsPerBank,
     .fileName = "program", .itemWords = "programs"},
    {.label = "Program D", .recordSize = ProgramRecord::kSize, .capacity = 128, .kind = BankKind::Program, .number = 3,
     .letter = 'D', .timbreBank = 3, .hasCategories = true, .syxItem = SyxItemKind::Program,
     .section = kSectionPrograms, .form = SectionForm::FullBanks, .fileLimit = kRecordsPerBank,
     .fileName = "program", .itemWords = "programs"},
    {.label = "Combination A", .recordSize = CombinationRecord::kSize, .capacity = 128, .kind = BankKind::Combination,
     .number = 0, .letter = 'A', .hasCategories = true, .categoryKind = CategoryKind::Combination,
     .syxItem = SyxItemKind::Combination, .section = kSectionCombinations, .form = SectionForm::FullBanks,
     .fileLimit = kRecordsPerBank, .fileName = "combination", .itemWords = "combinations"},
    {.label = "Combination B", .recordSize = CombinationRecord::kSize, .capacity = 128, .kind = BankKind::Combination,
     .number = 1, .letter = 'B', .hasCategories = true, .categoryKind = CategoryKind::Combination,
     .syxItem = SyxItemKind::Combination, .section = kSectionCombinations, .form = SectionForm::FullBanks,
     .fileLimit = kRecordsPerBank, .fileName = "combination", .itemWords = "combinations"},
    {.label = "Combination C", .recordSize = CombinationRecord::kSize, .capacity = 128, .kind = BankKind::Combination,
     .number = 2, .letter = 'C', .hasCategories = true, .categoryKind = CategoryKind::Combination,
     .syxItem = SyxItemKind::Combination, .section = kSectionCombinations, .form = SectionForm::FullBanks,
     .fileLimit = kRecordsPerBank, .fileName = "combination", .itemWords = "combinations"},
    {.label = "Combination D", .recordSize = CombinationRecord::kSize, .capacity = 128, .kind = BankKind::Combination,
     .number = 3, .letter = 'D', .hasCategories = true, .categoryKind = CategoryKind::Combination,
     .syxItem = SyxItemKind::Combination, .section = kSectionCombinations, .form = SectionForm::FullBanks,
     .fileLimit = kRecordsPerBank, .fileName = "combination", .itemWords = "combinations"},
    {.label = "Solo", .recordSize = SoloRecord::kSize, .capacity = 128, .kind = BankKind::Solo, .letter = 'S',
     .timbreBank = kTimbreBankSolo, .hasCategories = true, .section = kSectionSolo,
     .form = SectionForm::SizedBank, .word = 4, .fillSizes = {64, 128}, .fileLimit = 128, .fileName = "solo",
     .itemWords = "programs"},
    {.label = "Drums", .recordSize = DrumKitRecord::kSize, .capacity = 24, .kind = BankKind::Drums,
     .syxItem = SyxItemKind::DrumKit, .section = kSectionDrumKits, .form = SectionForm::CountedRecords, .word = 0,
     .fillSizes = {12, 24}, .fileLimit = kMaxCountedRecords, .fileName = "drum kit", .itemWords = "drum kits"},
    {.label = "Globals", .recordSize = GlobalRecord::kSize, .capacity = 1, .kind = BankKind::Globals,
     .named = false, .syxItem = SyxItemKind::Global, .section = kSectionGlobals, .form = SectionForm::CountedRecords,
     .fileLimit = kMaxCountedRecords, .fileName = "globals", .itemWords = "global blocks"},
});

inline constexpr int kBankCount = static_cast<int>(kBanks.size());

/// The largest record size: a buffer of this many bytes holds a record of any bank.
inline constexpr std::size_t kMaxRecordSize = [] {
    std::size_t size = 0;
    for (const BankInfo& info : kBanks)
        size = std::max(size, info.recordSize);
    return size;
}();

/// A caller's buffer for one record of whatever bank it reads from.
using RecordBuffer = std::array<std::uint8_t, kMaxRecordSize>;

/// The first bank of a kind in the table; -1 when the table has none.
[[nodiscard]] constexpr BankIndex firstBankOf(BankKind kind)
{
    for (std::size_t i = 0; i < kBanks.size(); ++i)
        if (kBanks[i].kind == kind)
            return static_cast<BankIndex>(i);
    return -1;
}

/// How many banks of a kind the table has.
[[nodiscard]] constexpr int bankCountOf(BankKind kind)
{
    int count = 0;
    for (const BankInfo& info : kBanks)
        count += info.kind == kind ? 1 : 0;
    return count;
}

/// How many kinds the table has: BankKind runs from 0 to one below it.
inline constexpr int kBankKindCount = [] {
    int count = 0;
    for (const BankInfo& info : kBanks)
        count = std::max(count, static_cast<int>(info.kind) + 1);
    return count;
}();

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
/// Whether the bank's records begin with a name (all but the global block's).
[[nodiscard]] constexpr bool hasNames(BankIndex bank)
{
    return isBank(bank) && kBanks[static_cast<std::size_t>(bank)].named;
}
/// Whether the bank's items take their category names from the combination
/// tables (else from the program tables, when they have categories at all).
[[nodiscard]] constexpr bool usesCombinationCategories(BankIndex bank)
{
    return isBank(bank) && kBanks[static_cast<std::size_t>(bank)].categoryKind == CategoryKind::Combination;
}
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

/// The bank that a dump of `item` fills for the bank its message names
/// (`number` 0-3 for the program and combination banks A-D, 0 for the drum
/// kits and the global block); -1 when the table has none. Read from the
/// table's rows (`syxItem`, `number`): the one mapping between SysEx dumps
/// and banks, used by the .syx reader, the receive and the send plans.
[[nodiscard]] constexpr BankIndex bankOfSyxItem(SyxItemKind item, int number)
{
    for (std::size_t i = 0; i < kBanks.size(); ++i)
        if (kBanks[i].syxItem == item && kBanks[i].number == number)
            return static_cast<BankIndex>(i);
    return -1;
}
/// How many banks dumps of `item` fill (4 for programs, 1 for drum kits).
[[nodiscard]] constexpr int syxBankCount(SyxItemKind item)
{
    int count = 0;
    for (const BankInfo& info : kBanks)
        count += info.syxItem == item ? 1 : 0;
    return count;
}
/// How many places a bank has in the instrument's memory, which is what its
/// SysEx messages address (its capacity: 128, 24 drum kits, one global
/// block); 0 for a bank the messages give no address.
[[nodiscard]] constexpr int syxPlaces(BankIndex bank)
{
    return isBank(bank) && kBanks[static_cast<std::size_t>(bank)].syxItem
        ? kBanks[static_cast<std::size_t>(bank)].capacity
        : 0;
}

/// The table holds together: every kind up to kBankKindCount has a bank; the
/// banks of a kind follow one another, numbered 0, 1, ..., and share their
/// record size, their section and its form; a section holds one kind, and
/// only a section of full banks holds more than one bank.
[[nodiscard]] constexpr bool bankTableHoldsTogether()
{
    for (int kind = 0; kind < kBankKindCount; ++kind)
        if (bankCountOf(static_cast<BankKind>(kind)) == 0)
            return false;
    for (std::size_t i = 0; i < kBanks.size(); ++i) {
        const BankInfo& info = kBanks[i];
        const BankInfo& first = kBanks[static_cast<std::size_t>(firstBankOf(info.kind))];
        if (info.number != static_cast<int>(i) - firstBankOf(info.kind) || info.recordSize != first.recordSize
            || info.section != first.section || info.form != first.form
            || (info.form != SectionForm::FullBanks && bankCountOf(info.kind) != 1))
            return false;
        for (const BankInfo& other : kBanks)
            if (other.section == info.section && other.kind != info.kind)
                return false;
    }
    return true;
}
static_assert(bankTableHoldsTogether(),
              "each kind's banks follow one another, numbered from 0, alike in record size and section form, "
              "one kind to a section and one bank to a section that is not of full banks");

/// The document's container for a bank; null for a value that names no bank.
/// This is the only mapping between bank numbers and containers.
[[nodiscard]] RecordStore* bankStore(CMDIDoc& doc, BankIndex bank);
[[nodiscard]] const RecordStore* bankStore(const CMDIDoc& doc, BankIndex bank);

} // namespace quorvex

#pragma once

// std
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvex {

/// The fields that the program interprets inside the record blocks. Every
/// function works on a pointer to the record's first byte; the caller makes
/// sure the block is large enough for the field (all names and categories
/// lie in the first 17 bytes, timbres in a combination, tables in a global).

inline constexpr std::size_t kNameLength = 16;

// --- name: bytes 0-15 of program, combination, solo and drum kit records ---

/// The 16 name bytes as a string of length 16, trailing spaces and zero bytes included.
[[nodiscard]] std::string recordName(const std::uint8_t* record);

/// Pads (or cuts) the text to 16 characters with spaces and stores all 16 bytes.
void setRecordName(std::uint8_t* record, std::string_view text);

/// Pads the text on the right with spaces to exactly 16 characters (longer text is cut).
[[nodiscard]] std::string padName(std::string_view text);

/// The visible part of a 16-byte field: the text up to its first zero byte.
[[nodiscard]] std::string visibleText(std::string_view field);

/// A name without the spaces that pad it to its field ("Piano" of
/// "Piano           "), for text read by programs or people rather than lined
/// up in a list. The other bytes stay as they are.
[[nodiscard]] std::string unpaddedName(std::string_view name);

/// Makes the item empty in place: its 16 name bytes become spaces, the rest
/// stays. This is the blank item a save fills short banks with.
void setEmptyName(std::uint8_t* record);

/// True when all 16 name bytes are spaces: the mark of an empty item.
[[nodiscard]] bool isEmptyName(const std::uint8_t* record);

// --- categories: byte 16 of program, solo and combination records ---

inline constexpr std::size_t kCategoriesOffset = 16;

[[nodiscard]] inline int factoryCategory(std::uint8_t categories) { return categories & 0x0F; }
[[nodiscard]] inline int userCategory(std::uint8_t categories) { return (categories >> 4) & 0x0F; }
[[nodiscard]] inline std::uint8_t withFactoryCategory(std::uint8_t categories, int a)
{
    return static_cast<std::uint8_t>((categories & 0xF0) + a);
}
[[nodiscard]] inline std::uint8_t withUserCategory(std::uint8_t categories, int b)
{
    return static_cast<std::uint8_t>(b * 16 + (categories & 0x0F));
}
[[nodiscard]] inline std::uint8_t withBothCategories(int a, int b)
{
    return static_cast<std::uint8_t>(b * 16 + a);
}

// --- the four category name tables of a GlobalRecord ---

/// Which of the four tables; the value is the table's order in the record.
enum class CategoryTable { ProgramFactory = 0, ProgramUser = 1, CombinationFactory = 2, CombinationUser = 3 };

/// Which pair of tables a bank's items use.
enum class CategoryKind { Program, Combination };

inline constexpr std::size_t kCategoryTablesOffset = 148;
inline constexpr std::size_t kCategoryTableSize = 256;   // 16 names of 16 bytes
inline constexpr std::size_t kCategoryRunSize = 512;     // factory table followed by user table
inline constexpr int kCategoriesPerTable = 16;

[[nodiscard]] inline std::size_t categoryTableOffset(CategoryTable table)
{
    return kCategoryTablesOffset + static_cast<std::size_t>(table) * kCategoryTableSize;
}
/// Offset of the 512-byte run (factory then user) of a kind inside a GlobalRecord.
[[nodiscard]] inline std::size_t categoryRunOffset(CategoryKind kind)
{
    return kind == CategoryKind::Program ? categoryTableOffset(CategoryTable::ProgramFactory)
                                         : categoryTableOffset(CategoryTable::CombinationFactory);
}
/// Name n (0-15) of a table as its 16 bytes.
[[nodiscard]] std::string categoryName(const std::uint8_t* global, CategoryTable table, int n);
/// Stores the text, space padded to 16 bytes, as name n of a table.
void setCategoryName(std::uint8_t* global, CategoryTable table, int n, std::string_view text);

// --- timbres: eight entries of 19 bytes from byte 236 of a combination ---

inline constexpr int kTimbreCount = 8;
inline constexpr std::size_t kTimbresOffset = 236;
inline constexpr std::size_t kTimbreSize = 19;

enum TimbreMode { kTimbreInt = 0, kTimbreOff = 1, kTimbreExt = 2 };
inline constexpr int kTimbreChannelGlobal = 16; // "G"

/// The words a timbre's fields are shown and typed as, in the combination
/// editor, the reports and quorvex-cli: the position of a word is the field
/// value it stands for (mode, bank code, channel).
inline constexpr std::array<std::string_view, 3> kTimbreModeWords{"INT", "OFF", "EXT"};
inline constexpr std::array<std::string_view, 5> kTimbreBankWords{"A", "B", "C", "D", "S"};
inline constexpr std::array<std::string_view, 17> kTimbreChannelWords{
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "G"};

[[nodiscard]] inline std::size_t timbreOffset(int t) { return kTimbresOffset + kTimbreSize * static_cast<std::size_t>(t); }
[[nodiscard]] inline int timbreProgram(const std::uint8_t* combination, int t) { return combination[timbreOffset(t)]; }
[[nodiscard]] inline int timbreBank(const std::uint8_t* combination, int t) { return combination[timbreOffset(t) + 1]; }
[[nodiscard]] inline int timbreMode(const std::uint8_t* combination, int t) { return (combination[timbreOffset(t) + 2] >> 5) & 3; }
[[nodiscard]] inline int timbreChannel(const std::uint8_t* combination, int t) { return combination[timbreOffset(t) + 2] & 0x1F; }
inline void setTimbreProgram(std::uint8_t* combination, int t, int program)
{
    combination[timbreOffset(t)] = static_cast<std::uint8_t>(program);
}
inline void setTimbreBank(std::uint8_t* combination, int t, int code)
{
    combination[timbreOffset(t) + 1] = static_cast<std::uint8_t>(code);
}
/// Stores mode and channel as one byte, mode * 32 + channel; bit 7 becomes 0.
inline void setTimbreModeChannel(std::uint8_t* combination, int t, int mode, int channel)
{
    combination[timbreOffset(t) + 2] = static_cast<std::uint8_t>(mode * 32 + channel);
}
/// Whether timbre t plays a program: only INT timbres do.
[[nodiscard]] inline bool timbreUsesProgram(const std::uint8_t* combination, int t)
{
    return timbreMode(combination, t) == kTimbreInt;
}

// --- TimbreBankCode: 0-3 program banks A-D, 4 the Solo bank ---

inline constexpr int kTimbreBankSolo = 4;

/// Letter of a timbre bank code: 'A'-'D' or 'S'; '?' for a code that names no bank.
[[nodiscard]] inline char timbreBankLetter(int code)
{
    if (code >= 0 && code < static_cast<int>(kTimbreBankWords.size()))
        return kTimbreBankWords[static_cast<std::size_t>(code)].front();
    return '?';
}

} // namespace quorvex

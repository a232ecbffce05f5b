/*
 * Reads and writes 16-byte text fields in raw record bytes, item and category names alike. Text
 * passes through padName before it is stored; visibleText and unpaddedName shorten what was read.
 */
#include "RecordFields.h"

// std
#include <algorithm>
#include <cstring>

namespace quorvex {

std::string recordName(const std::uint8_t* record)
{
    // The explicit length keeps zero bytes and needs no terminator.
    return std::string(reinterpret_cast<const char*>(record), kNameLength);
}

std::string padName(std::string_view text)
{
    std::string name(text.substr(0, kNameLength));
    name.resize(kNameLength, ' ');
    return name;
}

void setRecordName(std::uint8_t* record, std::string_view text)
{
    const std::string name = padName(text);
    std::memcpy(record, name.data(), kNameLength);
}

std::string visibleText(std::string_view field)
{
    return std::string(field.substr(0, field.find('\0')));
}

std::string unpaddedName(std::string_view name)
{
    // For a padded "Piano" end is 4, so 5 characters stay; all spaces give an empty string.
    const std::size_t end = name.find_last_not_of(' ');
    return std::string(name.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

void setEmptyName(std::uint8_t* record)
{
    std::memset(record, ' ', kNameLength);
}

bool isEmptyName(const std::uint8_t* record)
{
    // Zero bytes are not spaces: a new, all-zero record does not count as empty.
    return std::all_of(record, record + kNameLength, [](std::uint8_t c) { return c == ' '; });
}

std::string categoryName(const std::uint8_t* global, CategoryTable table, int n)
{
    // n is not checked; ProgramUser name 2 starts at 148 + 256 + 32 = 436.
    return recordName(global + categoryTableOffset(table) + kNameLength * static_cast<std::size_t>(n));
}

void setCategoryName(std::uint8_t* global, CategoryTable table, int n, std::string_view text)
{
    setRecordName(global + categoryTableOffset(table) + kNameLength * static_cast<std::size_t>(n), text);
}

} // namespace quorvex

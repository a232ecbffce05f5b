#pragma once

// core
#include "core/document/BankIndex.h"

// std
#include <string>
#include <string_view>

namespace quorvex::reports {

/// An item as the reports that name items one by one write it (grep,
/// duplicates, diff, a program's details): the one writer of an item's line
/// and of its JSON. Names are report text (nameText) with their padding; file
/// paths stand as given, so that a path that is no UTF-8 still names its file.

/// "FILE\tProgram A\t007\tPiano           ": file, bank label, number and
/// name, separated by tabs.
[[nodiscard]] std::string itemLine(std::string_view file, BankIndex bank, int number, std::string_view name);

/// The members of an item's JSON object, without the braces:
/// `"bank": "Program A", "number": 7, "name": "Piano           "`; the bank is
/// "" for a value that names none.
[[nodiscard]] std::string itemJsonMembers(BankIndex bank, int number, std::string_view name);

/// {"bank": ..., "number": ..., "name": ...}
[[nodiscard]] std::string itemJson(BankIndex bank, int number, std::string_view name);

/// {"file": ..., "bank": ..., "number": ..., "name": ...}, the path as
/// jsonQuoted writes it (bytes that are no UTF-8 as \udc80-\udcff).
[[nodiscard]] std::string fileItemJson(std::string_view file, BankIndex bank, int number, std::string_view name);

} // namespace quorvex::reports

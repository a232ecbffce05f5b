#pragma once

// core
#include "core/document/BankIndex.h"

// std
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvex {

class CMDIDoc;

/// One category name as the global block stores it: 16 bytes, space padded, no terminator.
using CategoryNameField = std::array<char, 16>;
/// The names of one kind's two tables: entries 0-15 factory, 16-31 user.
using CategoryNameCache = std::array<CategoryNameField, 32>;

/// What LoadCategoryNames copies out of a document: every name sixteen
/// spaces, then, when the Globals bank holds a record, the tables of its first one.
void loadCategoryNames(const CMDIDoc& doc, CategoryNameCache& program, CategoryNameCache& combination);

/// The factory and user names (16 bytes each, trailing spaces kept) of a categories byte.
void lookUpCategoryNames(const CategoryNameCache& names, std::uint8_t categories, std::string& factory,
                         std::string& user);

/// The parts of an item's list line, each the visible text of its field (up
/// to a zero byte): `lead` is the number with its full stop ("007.") or, for
/// a global block, the whole line ("Globals 1"); `name` is empty for a global
/// block; the category names are set for the banks whose items have categories.
struct ListLinePieces {
    std::string lead;
    std::string name;
    bool hasName = false;
    bool hasCategories = false;
    std::string factory;
    std::string user;
};

/// The pieces of the list line of the record at `position` of `bank`, with
/// the category names looked up in the caches.
[[nodiscard]] ListLinePieces listLinePieces(BankIndex bank, int position, const std::uint8_t* record,
                                            const CategoryNameCache& programNames,
                                            const CategoryNameCache& combinationNames);

/// The pieces with the name and the category names as characters (nameText):
/// what the list and the reports show.
[[nodiscard]] ListLinePieces shownPieces(ListLinePieces pieces);

/// The list line of the pieces: "%.3d.  %s \t %s \t %s", "%.3d.  %s" or "Globals %d".
[[nodiscard]] std::string joinListLine(const ListLinePieces& pieces);

/// The list line of a placeholder, a place the file left empty: "005  (not in this file)".
[[nodiscard]] std::string placeholderListLine(int position);

/// The lines of a bank of doc, exactly as the view's list shows them.
[[nodiscard]] std::vector<std::string> listLines(const CMDIDoc& doc, BankIndex bank);

} // namespace quorvex

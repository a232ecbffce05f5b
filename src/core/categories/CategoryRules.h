#pragma once

// core
#include "core/document/BankIndex.h"

// std
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

class CMDIDoc;
class CMyFormView;

/// The bank whose item holds the category names: the global block. Edit
/// Categories edits the names there instead of an item's categories.
inline constexpr BankIndex kCategoryNamesBank = kBankGlobals;

/// What Edit Categories edits on a bank.
enum class CategoryEdit {
    ItemCategories, ///< the categories of the selected items (program, combination and Solo banks)
    CategoryNames,  ///< the category names (the Globals bank)
    Nothing,        ///< Drums, and a value that names no bank
};
[[nodiscard]] CategoryEdit categoryEditOn(BankIndex bank);

/// Why the view's file has no category names to show or edit, or none when
/// it has them: a file without a global block has none.
[[nodiscard]] std::optional<std::string> categoryNamesRefusal(CMyFormView& view);
[[nodiscard]] std::optional<std::string> categoryNamesRefusal(const CMDIDoc& doc);

/// The positions of the items of bank whose categories match: the factory
/// category, the user category, both or either, as `mode` (a
/// CategorySelectMode) says; Find By Category selects them.
[[nodiscard]] std::vector<int> itemsInCategories(const CMDIDoc& doc, BankIndex bank, int mode, int factory, int user);

} // namespace quorvex

#pragma once

// core
#include "EditResult.h"
#include "core/document/BankIndex.h"
#include "core/document/RecordFields.h"
#include "core/document/Records.h"

// std
#include <optional>
#include <span>
#include <string_view>

namespace quorvex {

class CMDIDoc;

/// Sets the factory category (0-15), the user category or both of the items.
/// Refused on a bank whose items have no categories (NoCategories: Drums,
/// Globals) and in a file without a global block, which has no category
/// names to choose from (NoCategoryNames).
EditResult setCategories(CMDIDoc& doc, BankIndex bank, std::span<const int> positions, std::optional<int> factory,
                         std::optional<int> user);

/// Names the names `indexes` (0-15) of one category table of global block
/// `position` `name` (a typed name, padded with spaces to sixteen).
EditResult renameCategoryNames(CMDIDoc& doc, int position, CategoryTable table, std::span<const int> indexes,
                               std::string_view name);

/// Gives global block `position` the category names of `names` (the
/// category names editor's copy of it).
EditResult storeCategoryNames(CMDIDoc& doc, int position, const GlobalRecord& names);

} // namespace quorvex

/*
 * Decides from the bank what editing categories means, and from the view whether category names
 * exist.
 */
#include "CategoryRules.h"

// core
#include "core/view/CMyFormView.h"

namespace quorvex {

CategoryEdit categoryEditOn(BankIndex bank)
{
    if (bank == kCategoryNamesBank)
        return CategoryEdit::CategoryNames;
    // The bank test comes first because the value is then used as an index into kBanks.
    if (isBank(bank) && kBanks[static_cast<std::size_t>(bank)].hasCategories)
        return CategoryEdit::ItemCategories;
    return CategoryEdit::Nothing;
}

std::optional<std::string> categoryNamesRefusal(CMyFormView& view)
{
    if (view.HasGlobals())
        return std::nullopt;
    return "the file has no global block, so there are no category names";
}

} // namespace quorvex

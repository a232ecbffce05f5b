/*
 * Decides what category editing means on a bank, and finds the records that carry chosen
 * categories. The search asks categoryEditOn before it reads a record, so a bank without item
 * categories yields no matches. Nothing is kept between calls.
 */
#include "CategoryRules.h"

// core
#include "CategorySelectMode.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"
#include "core/view/CMyFormView.h"

namespace quorvex {

CategoryEdit categoryEditOn(BankIndex bank)
{
    if (bank == kCategoryNamesBank)
        return CategoryEdit::CategoryNames;
    // isBank must come first, because the bank then serves as an index into kBanks.
    if (isBank(bank) && kBanks[static_cast<std::size_t>(bank)].hasCategories)
        return CategoryEdit::ItemCategories;
    return CategoryEdit::Nothing;
}

std::optional<std::string> categoryNamesRefusal(CMyFormView& view)
{
    return categoryNamesRefusal(*view.GetDocument());
}

std::optional<std::string> categoryNamesRefusal(const CMDIDoc& doc)
{
    if (!doc.m_globals.empty())
        return std::nullopt;
    return "the file has no global block, so there are no category names";
}

std::vector<int> itemsInCategories(const CMDIDoc& doc, BankIndex bank, int mode, int factory, int user)
{
    std::vector<int> matches;
    const RecordStore* store = bankStore(doc, bank);
    if (!store || categoryEditOn(bank) != CategoryEdit::ItemCategories)
        return matches;
    for (std::size_t i = 0; i < store->size(); ++i) {
        // One byte of the record holds both the factory and the user category.
        const std::uint8_t categories = store->recordBytes(i)[kCategoriesOffset];
        const bool a = factoryCategory(categories) == factory;
        const bool b = userCategory(categories) == user;
        // With factory 3 and user 5 chosen, an item with 3 and 7 matches kSelectFactory and
        // kSelectEither, but not kSelectUser or kSelectBoth.
        const bool match = mode == kSelectFactory ? a
            : mode == kSelectUser                 ? b
            : mode == kSelectBoth                 ? a && b
            : mode == kSelectEither               ? a || b
                                                  : false;
        if (match)
            matches.push_back(static_cast<int>(i));
    }
    return matches;
}

} // namespace quorvex

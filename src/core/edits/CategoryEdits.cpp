/*
 * Changes the category numbers stored in item records and the category names stored in global
 * blocks. Each edit passes its work to the document's apply under the same label, checks its
 * arguments before the first write, and so refuses without having changed a record. A successful
 * edit clears the placeholder mark of what it wrote, sets the modified flag and reports the
 * affected bank in its EditResult.
 */
#include "CategoryEdits.h"

// core
#include "core/document/CMDIDoc.h"

// std
#include <cstring>

namespace quorvex {

namespace {

/// The global block at position, or why there is none.
std::optional<Refusal> checkGlobalBlock(const CMDIDoc& doc, int position)
{
    // A file with no global block gets its own reason, so that it is not reported as a wrong
    // position. With one block, position 2 is refused as NoSuchItem with item 2 and count 1.
    const int count = static_cast<int>(doc.m_globals.size());
    if (count == 0)
        return Refusal{RefusalReason::NoCategoryNames};
    if (position < 0 || position >= count)
        return Refusal{RefusalReason::NoSuchItem, position, count};
    return std::nullopt;
}

} // namespace

EditResult setCategories(CMDIDoc& doc, BankIndex bank, std::span<const int> positions, std::optional<int> factory,
                         std::optional<int> user)
{
    return doc.apply("Edit Categories", [&](CMDIDoc& d) {
        // isBank has to come first, since the bank then serves as an index into kBanks.
        if (!isBank(bank) || !kBanks[static_cast<std::size_t>(bank)].hasCategories)
            return EditResult::refused({RefusalReason::NoCategories});
        if (d.m_globals.size() == 0)
            return EditResult::refused({RefusalReason::NoCategoryNames});
        RecordStore& store = *bankStore(d, bank);
        // A separate pass before the writing one: for positions 3 and 200 in a bank of 128, the
        // edit is refused with 200 and 128 while item 3 is still untouched.
        for (int position : positions)
            if (position < 0 || static_cast<std::size_t>(position) >= store.size())
                return EditResult::refused({RefusalReason::NoSuchItem, position, static_cast<int>(store.size())});
        EditResult result;
        for (int position : positions) {
            // Both categories share this one byte, so setting just one of them starts from the old
            // value to keep the other.
            std::uint8_t& categories = store.recordBytes(static_cast<std::size_t>(position))[kCategoriesOffset];
            if (factory && user)
                categories = withBothCategories(*factory, *user);
            else if (factory)
                categories = withFactoryCategory(categories, *factory);
            else if (user)
                categories = withUserCategory(categories, *user);
            store.setPlaceholder(static_cast<std::size_t>(position), false);
            // Counts entries, so a position given twice counts twice.
            ++result.count;
        }
        result.banks.set(static_cast<std::size_t>(bank));
        // Copied in the caller's order; they are ascending, as EditResult describes them, only if
        // they were passed that way.
        result.positions.assign(positions.begin(), positions.end());
        d.SetModifiedFlag(true);
        return result;
    });
}

EditResult renameCategoryNames(CMDIDoc& doc, int position, CategoryTable table, std::span<const int> indexes,
                               std::string_view name)
{
    return doc.apply("Edit Categories", [&](CMDIDoc& d) {
        if (const auto refusal = checkGlobalBlock(d, position))
            return EditResult::refused(*refusal);
        // One index out of range refuses the whole edit before any name is written.
        for (int n : indexes)
            if (n < 0 || n >= kCategoriesPerTable)
                return EditResult::refused({RefusalReason::NoSuchItem, n, kCategoriesPerTable});
        const std::string padded = padName(name);
        std::uint8_t* global = d.m_globals[static_cast<std::size_t>(position)].data();
        EditResult result;
        for (int n : indexes) {
            setCategoryName(global, table, n, padded);
            ++result.count;
        }
        d.m_globals.setPlaceholder(static_cast<std::size_t>(position), false);
        result.banks.set(kBankGlobals);
        d.SetModifiedFlag(true);
        return result;
    });
}

EditResult storeCategoryNames(CMDIDoc& doc, int position, const GlobalRecord& names)
{
    return doc.apply("Edit Categories", [&](CMDIDoc& d) {
        if (const auto refusal = checkGlobalBlock(d, position))
            return EditResult::refused(*refusal);
        // Only the name tables are taken from the given record; the rest of this block keeps its
        // current contents.
        std::uint8_t* global = d.m_globals[static_cast<std::size_t>(position)].data();
        // The names are the four tables, one after another.
        std::memcpy(global + kCategoryTablesOffset, names.data() + kCategoryTablesOffset, 4 * kCategoryTableSize);
        d.m_globals.setPlaceholder(static_cast<std::size_t>(position), false);
        // The count stays 0 even on success, so callers must test the result itself, which is true
        // whenever there is no refusal.
        EditResult result;
        result.banks.set(kBankGlobals);
        d.SetModifiedFlag(true);
        return result;
    });
}

} // namespace quorvex

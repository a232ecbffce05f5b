/*
 * Builds the text of a bank's list lines in stages: listLinePieces takes a record apart into
 * number, name and category names, shownPieces converts those texts for display, and joinListLine
 * puts them together. The category names come from caches that loadCategoryNames fills from the
 * first globals record, so the caches must be loaded before any pieces are made. listLines takes a
 * whole bank through these stages and gives placeholders a line of their own.
 */
#include "ListLine.h"

// core
#include "core/document/CMDIDoc.h"
#include "core/document/NameText.h"

// std
#include <cstdio>
#include <cstring>

namespace quorvex {

void loadCategoryNames(const CMDIDoc& doc, CategoryNameCache& program, CategoryNameCache& combination)
{
    // Filling with spaces comes first, so that the early return for an empty Globals bank still
    // leaves printable names.
    CategoryNameField spaces;
    spaces.fill(' ');
    program.fill(spaces);
    combination.fill(spaces);

    const RecordStore* globals = bankStore(doc, kBankGlobals);
    if (globals->size() == 0)
        return;
    const std::uint8_t* global = globals->recordBytes(0);
    // The record holds the names in the cache's order, factory then user, so one copy fills both
    // halves.
    std::memcpy(program.data(), global + categoryRunOffset(CategoryKind::Program), kCategoryRunSize);
    std::memcpy(combination.data(), global + categoryRunOffset(CategoryKind::Combination), kCategoryRunSize);
}

void lookUpCategoryNames(const CategoryNameCache& names, std::uint8_t categories, std::string& factory,
                         std::string& user)
{
    factory.assign(names[static_cast<std::size_t>(factoryCategory(categories))].data(), kNameLength);
    // User names start at entry 16: user category 3 reads entry 19.
    user.assign(names[static_cast<std::size_t>(16 + userCategory(categories))].data(), kNameLength);
}

ListLinePieces listLinePieces(BankIndex bank, int position, const std::uint8_t* record,
                              const CategoryNameCache& programNames, const CategoryNameCache& combinationNames)
{
    ListLinePieces pieces;
    // Lines of a bank without names count from one, while the numbered lines below count from
    // zero: position 0 gives the label and "1" here, "000." there.
    if (isBank(bank) && !hasNames(bank)) {
        pieces.lead = std::string(kBanks[static_cast<std::size_t>(bank)].label) + " " + std::to_string(position + 1);
        return pieces;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%.3d.", position);
    pieces.lead = number;
    pieces.hasName = true;
    pieces.name = visibleText(recordName(record));
    // isBank must be tested first, as it guards the index into kBanks; an unknown bank still gets
    // its number and name.
    if (!isBank(bank) || !kBanks[static_cast<std::size_t>(bank)].hasCategories)
        return pieces;

    pieces.hasCategories = true;
    lookUpCategoryNames(usesCombinationCategories(bank) ? combinationNames : programNames, record[kCategoriesOffset],
                        pieces.factory, pieces.user);
    pieces.factory = visibleText(pieces.factory);
    pieces.user = visibleText(pieces.user);
    return pieces;
}

ListLinePieces shownPieces(ListLinePieces pieces)
{
    pieces.name = nameText(pieces.name);
    pieces.factory = nameText(pieces.factory);
    pieces.user = nameText(pieces.user);
    return pieces;
}

std::string joinListLine(const ListLinePieces& pieces)
{
    if (!pieces.hasName)
        return pieces.lead;
    std::string line = pieces.lead + "  " + pieces.name;
    if (pieces.hasCategories)
        line += " \t " + pieces.factory + " \t " + pieces.user;
    return line;
}

std::vector<std::string> listLines(const CMDIDoc& doc, BankIndex bank)
{
    std::vector<std::string> lines;
    const RecordStore* store = bankStore(doc, bank);
    if (!store)
        return lines;
    CategoryNameCache program{};
    CategoryNameCache combination{};
    loadCategoryNames(doc, program, combination);
    for (std::size_t i = 0; i < store->size(); ++i)
        lines.push_back(store->isPlaceholder(i)
                            ? placeholderListLine(static_cast<int>(i))
                            : joinListLine(shownPieces(listLinePieces(bank, static_cast<int>(i), store->recordBytes(i), program, combination))));
    return lines;
}

std::string placeholderListLine(int position)
{
    char number[16];
    // No dot follows the number, unlike an item's line: position 4 gives "004  (not in this
    // file)".
    std::snprintf(number, sizeof number, "%.3d", position);
    return std::string(number) + "  (not in this file)";
}

} // namespace quorvex

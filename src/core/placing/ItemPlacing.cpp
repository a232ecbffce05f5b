/*
 * Moves items within a bank, empties items in place, and supplies the checks and wording that go
 * with placing. Both edits run inside CMDIDoc::apply and mark the document as modified only when
 * something really changed. A move works out the complete new order first and then rearranges the
 * store one record at a time, telling the LinkFollower of each step. Initialize changes the
 * records first and then scans for combinations or drum programs that refer to them.
 */
#include "ItemPlacing.h"

// core
#include "core/document/CMDIDoc.h"
#include "core/document/ProgramFields.h"
#include "core/document/RecordFields.h"
#include "core/edits/LinkFollower.h"

// std
#include <algorithm>
#include <cstring>
#include <utility>

namespace quorvex {

EditResult moveItemsTo(CMDIDoc& doc, BankIndex bank, std::span<const int> positions, int before, KeepLinks keep)
{
    return doc.apply("Move", [&](CMDIDoc& d) {
        RecordStore* store = bankStore(d, bank);
        if (!store)
            return EditResult::refused({RefusalReason::NoSuchBank});
        EditResult result;
        const int n = static_cast<int>(store->size());
        std::vector<int> moving;
        // Keeps a strictly ascending list: duplicates and positions out of order are dropped along
        // with those outside the bank. The binary search below relies on this.
        for (int p : positions)
            if (p >= 0 && p < n && (moving.empty() || p > moving.back()))
                moving.push_back(p);
        if (moving.empty())
            return result;
        before = std::clamp(before, 0, n);
        // The order the bank is to have, as old positions: the items that stay
        // above the gap, the moving ones, the items that stay below it.
        std::vector<int> wanted;
        // With five items, positions 1 and 3 and before 4, wanted becomes 0, 2, 1, 3, 4. The moved
        // items start at first = 2, so the result's positions are 2 and 3.
        const auto isMoving = [&moving](int p) { return std::binary_search(moving.begin(), moving.end(), p); };
        for (int p = 0; p < before; ++p)
            if (!isMoving(p))
                wanted.push_back(p);
        const int first = static_cast<int>(wanted.size());
        wanted.insert(wanted.end(), moving.begin(), moving.end());
        for (int p = before; p < n; ++p)
            if (!isMoving(p))
                wanted.push_back(p);
        // Positions and count are filled in even when the items stand there already; only banks
        // tells whether anything moved.
        for (std::size_t j = 0; j < moving.size(); ++j)
            result.positions.push_back(first + static_cast<int>(j));
        result.count = static_cast<int>(moving.size());
        LinkFollower links(d, bank, keep);
        // Place by place from the top: the record meant for place i is taken out
        // where it stands now (never above i) and put back at i, its mark with it.
        std::vector<int> order(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            order[static_cast<std::size_t>(i)] = i;
        std::vector<std::uint8_t> buffer(store->recordSize());
        bool changed = false;
        for (int i = 0; i < n; ++i) {
            // Places above i are settled, so the search starts at i. In the example above only i =
            // 1 needs work: old item 2 is found at place 2 and goes to place 1, after which
            // everything is in order.
            const int from = static_cast<int>(
                std::find(order.begin() + i, order.end(), wanted[static_cast<std::size_t>(i)]) - order.begin());
            if (from == i)
                continue;
            // The bytes and the mark are read before remove, which takes the record out of the
            // store. As from lies below i, the removal does not shift place i, and the insertion
            // needs no correction.
            std::memcpy(buffer.data(), std::as_const(*store).recordBytes(static_cast<std::size_t>(from)), buffer.size());
            const bool placeholder = store->isPlaceholder(static_cast<std::size_t>(from));
            store->remove(static_cast<std::size_t>(from));
            store->insertBytes(static_cast<std::size_t>(i), 1, buffer.data());
            store->setPlaceholder(static_cast<std::size_t>(i), placeholder);
            // order repeats what was done to the store, so the next search finds where a record
            // stands now, not where it began.
            order.erase(order.begin() + from);
            order.insert(order.begin() + i, wanted[static_cast<std::size_t>(i)]);
            links.moved(from, i);
            changed = true;
        }
        // Leaves before the bank is flagged and the document marked as modified.
        if (!changed)
            return result;
        result.banks.set(static_cast<std::size_t>(bank));
        links.finish(d, result);
        d.SetModifiedFlag(true);
        return result;
    });
}

int fittingOver(int count, int first, int bankSize)
{
    // For 5 items from place 126 of a bank of 128 this gives 2. A place past the end gives 0, and
    // the inner max keeps the upper limit from falling below the lower one for a negative count.
    return std::clamp(bankSize - first, 0, std::max(0, count));
}

std::string cannotPasteText(BankIndex from, BankIndex to)
{
    const auto label = [](BankIndex bank) {
        return isBank(bank) ? std::string(kBanks[static_cast<std::size_t>(bank)].label) : std::string("no bank");
    };
    return "items copied from " + label(from) + " cannot be pasted into " + label(to);
}

bool canPlace(BankIndex from, BankIndex to)
{
    return isBank(from) && isBank(to) && kBanks[static_cast<std::size_t>(from)].kind == kBanks[static_cast<std::size_t>(to)].kind;
}

std::string copiedPlaceholdersText(int placeholders, bool over)
{
    if (placeholders <= 0)
        return {};
    const bool one = placeholders == 1;
    std::string text = std::to_string(placeholders) + (one ? " place" : " places") + " not in the copied file ";
    if (over)
        return text + (one ? "was left as it was" : "were left as they were");
    return text + (one ? "was pasted as a place" : "were pasted as places") + " not in this file";
}

namespace {

InitializeResult initializeIn(CMDIDoc& doc, BankIndex bank, std::span<const int> positions)
{
    InitializeResult result;
    RecordStore* store = bankStore(doc, bank);
    if (!store || !hasNames(bank))
        return result;
    for (int p : positions) {
        if (p < 0 || static_cast<std::size_t>(p) >= store->size())
            continue;
        std::uint8_t* record = store->recordBytes(static_cast<std::size_t>(p));
        if (isEmptyName(record))
            continue;
        setEmptyName(record);
        result.initialized.push_back(p);
    }
    // Looks only at the items emptied by this call, so links to items that were empty before are
    // not counted.
    const auto initialized = [&](int position) {
        return std::find(result.initialized.begin(), result.initialized.end(), position) != result.initialized.end();
    };
    // A negative code means timbres cannot name this bank, so no combination needs to be searched.
    if (const int code = timbreBankOfBankIndex(bank); code >= 0 && !result.initialized.empty()) {
        for (const auto& combinations : doc.m_combinationBanks) {
            for (const CombinationRecord& combination : combinations) {
                for (int t = 0; t < kTimbreCount; ++t) {
                    if (timbreUsesProgram(combination.data(), t) && timbreBank(combination.data(), t) == code
                        && initialized(timbreProgram(combination.data(), t))) {
                        // One match is enough: a combination counts once, however many of its
                        // timbres play emptied programs.
                        ++result.combinationsPlayingEmpty;
                        break;
                    }
                }
            }
        }
    }
    // A drum program is tested for a single kit, so it cannot be counted twice.
    if (bank == kBankDrums && !result.initialized.empty())
        for (const auto& programs : doc.m_programBanks)
            for (const ProgramRecord& program : programs)
                if (isDrumProgram(program.data()) && initialized(drumKit(program.data())))
                    ++result.drumProgramsPlayingEmpty;
    return result;
}

} // namespace

InitializeResult initializeItems(CMDIDoc& doc, BankIndex bank, std::span<const int> positions)
{
    return doc.apply("Initialize", [&](CMDIDoc& d) {
        InitializeResult result = initializeIn(d, bank, positions);
        if (!result.initialized.empty())
            d.SetModifiedFlag(true);
        return result;
    });
}

std::string initializeText(const InitializeResult& result)
{
    if (result.initialized.empty())
        return "Nothing to initialize: the items are empty";
    const auto count = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    // One item and two affected combinations give "1 item initialized; 2 combinations now play an
    // empty program".
    std::string text = count(static_cast<int>(result.initialized.size()), "item", "items") + " initialized";
    if (result.combinationsPlayingEmpty > 0)
        text += "; " + count(result.combinationsPlayingEmpty, "combination now plays", "combinations now play")
            + " an empty program";
    if (result.drumProgramsPlayingEmpty > 0)
        text += "; " + count(result.drumProgramsPlayingEmpty, "drum program now plays", "drum programs now play")
            + " an empty kit";
    return text;
}

} // namespace quorvex

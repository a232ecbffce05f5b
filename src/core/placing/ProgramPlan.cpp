/*
 * Works out where the programs and drum kits that pasted items play will land in a target
 * document, then writes them together with the items that refer to them. planPrograms only reads
 * the target: neededItems picks what is played, and planOne finds each pick an equal item to
 * reuse, a free place, or neither. The later steps go by the resulting ProgramPlan:
 * putPlannedItems writes its new items, and rewriteForPlan changes the references in the pasted
 * records. placeWithPrograms runs this path inside one doc.apply, with its refusals ahead of the
 * first write. The remaining functions put a plan or a result into words.
 */
#include "ProgramPlan.h"

// core
#include "core/document/CMDIDoc.h"
#include "core/document/ProgramFields.h"
#include "core/document/RecordFields.h"
#include "core/edits/ItemEdits.h"
#include "ItemPlacing.h"

// std
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <utility>

namespace quorvex {

namespace {

using Place = std::pair<BankIndex, int>;

/// The index in played of the item at bank, position; none when it is not there.
std::optional<std::size_t> findPlayed(std::span<const PlayedItem> played, BankIndex bank, int position)
{
    for (std::size_t i = 0; i < played.size(); ++i)
        if (played[i].bank == bank && played[i].position == position)
            return i;
    return std::nullopt;
}

/// The items of played that records (and, through drum programs, they) play:
/// programs first in the order met, then kits.
std::vector<std::size_t> neededItems(BankIndex itemsBank, std::span<const std::vector<std::uint8_t>> records,
                                     std::span<const PlayedItem> played)
{
    std::vector<std::size_t> programs;
    std::vector<std::size_t> kits;
    // Passes over an item that played does not hold and one already listed: three timbres on A 012
    // give one entry, so the program is planned once.
    const auto add = [](std::vector<std::size_t>& list, std::optional<std::size_t> i) {
        if (i && std::find(list.begin(), list.end(), *i) == list.end())
            list.push_back(*i);
    };
    const auto addKit = [&](const std::uint8_t* program) {
        if (isDrumProgram(program))
            add(kits, findPlayed(played, kBankDrums, drumKit(program)));
    };
    for (const std::vector<std::uint8_t>& record : records) {
        if (isCombinationBank(itemsBank)) {
            for (int t = 0; t < kTimbreCount; ++t)
                if (timbreUsesProgram(record.data(), t))
                    add(programs, findPlayed(played, bankIndexOfTimbreBank(timbreBank(record.data(), t)),
                                             timbreProgram(record.data(), t)));
        } else if (isProgramBank(itemsBank)) {
            addKit(record.data());
        }
    }
    // addKit appends to kits, not to programs, so the list being walked does not grow. An item
    // from a bank that is no program bank, such as a solo program, is not asked for a kit.
    for (std::size_t i : programs)
        if (isProgramBank(played[i].bank))
            addKit(played[i].record.data());
    programs.insert(programs.end(), kits.begin(), kits.end());
    return programs;
}

// Tells whether the place exists and holds exactly these bytes. The position and size tests must
// come before memcmp, which would otherwise read outside a record.
bool sameBytes(const RecordStore& store, int position, const std::vector<std::uint8_t>& record)
{
    return position >= 0 && static_cast<std::size_t>(position) < store.size() && record.size() == store.recordSize()
        && std::memcmp(store.recordBytes(static_cast<std::size_t>(position)), record.data(), record.size()) == 0;
}

/// The banks an item of this bank may already be in: every bank of its kind.
std::vector<BankIndex> banksOfKind(BankIndex bank)
{
    std::vector<BankIndex> banks;
    for (BankIndex b = 0; b < kBankCount; ++b)
        if (kBanks[static_cast<std::size_t>(b)].kind == kBanks[static_cast<std::size_t>(bank)].kind)
            banks.push_back(b);
    return banks;
}

/// Plans one item: reused, or at the first free place of toBank.
void planOne(const CMDIDoc& target, PlannedItem& item, BankIndex toBank, std::set<Place>& taken,
             const std::vector<PlannedItem>& before)
{
    // Its own place first, so that a file pasted into itself stays as it is.
    std::vector<Place> candidates{{item.from.bank, item.from.position}};
    // The search covers the whole kind, so a program is reused from whichever program bank holds
    // it, even when new ones were asked to go to another bank.
    for (BankIndex bank : banksOfKind(item.from.bank)) {
        const RecordStore& store = *bankStore(target, bank);
        for (int p = 0; p < static_cast<int>(store.size()); ++p)
            candidates.emplace_back(bank, p);
    }
    for (const Place& place : candidates) {
        const RecordStore* store = bankStore(target, place.first);
        // A placeholder is no item: a send or a .syx save would leave it out.
        if (store && sameBytes(*store, place.second, item.record)
            && !store->isPlaceholder(static_cast<std::size_t>(place.second))) {
            item.toBank = place.first;
            item.toPosition = place.second;
            item.landing = Landing::AlreadyThere;
            // A reused item may have an empty name, and its place would then look free to a later
            // item of the plan. Marking it taken keeps it from being handed out.
            taken.insert(place);
            return;
        }
    }
    // Two items of the same bytes share the place the first one gets.
    for (const PlannedItem& earlier : before) {
        if (earlier.landing == Landing::New && earlier.record == item.record) {
            // The bank is the earlier item's as well: when equal programs from A and B each go
            // where they came from, both end up in the place the first one got.
            item.toBank = earlier.toBank;
            item.toPosition = earlier.toPosition;
            item.landing = Landing::New;
            return;
        }
    }
    // Set before the search, so that an item without room still names the bank planLines reports.
    // toPosition then stays -1.
    item.toBank = toBank;
    const RecordStore& store = *bankStore(target, toBank);
    const int size = static_cast<int>(store.size());
    // The lowest free place wins. The store does not change while planning, so taken is what tells
    // that a place is already given. In a bank of 64 items with empty names at 10 and 20, three
    // new items get 10, 20 and, if the capacity allows, 64.
    for (int p = 0; p < size; ++p) {
        const auto at = static_cast<std::size_t>(p);
        if ((isEmptyName(store.recordBytes(at)) || store.isPlaceholder(at)) && !taken.contains({toBank, p})) {
            item.toPosition = p;
            item.landing = Landing::New;
            taken.insert({toBank, p});
            return;
        }
    }
    // These positions do not exist yet. Taking the lowest one not taken leaves no gap between
    // them, which putPlannedItems relies on when it appends.
    for (int p = size; p < kBanks[static_cast<std::size_t>(toBank)].capacity; ++p) {
        if (!taken.contains({toBank, p})) {
            item.toPosition = p;
            item.landing = Landing::New;
            taken.insert({toBank, p});
            return;
        }
    }
    item.landing = Landing::NoRoom;
}

// Finds the plan's entry for what stood at bank, position in the items' own file. Null means
// either that it was not planned or that it has no room; callers treat both alike and leave the
// reference as it was.
const PlannedItem* plannedFor(const ProgramPlan& plan, BankIndex bank, int position)
{
    for (const PlannedItem& item : plan.items)
        if (item.from.bank == bank && item.from.position == position)
            return item.landing == Landing::NoRoom ? nullptr : &item;
    return nullptr;
}

/// A drum program's kit number rewritten to where its kit lands.
void rewriteKit(const ProgramPlan& plan, std::uint8_t* program)
{
    if (!isDrumProgram(program))
        return;
    // With kit 4 planned for place 10, the program's 4 becomes 10. Without a place for that kit,
    // the 4 stays.
    if (const PlannedItem* kit = plannedFor(plan, kBankDrums, drumKit(program)))
        setDrumKit(program, kit->toPosition);
}

// Names a place as the plan's lines show it, the number padded to three digits: position 4 of the
// Drums bank gives "Kit 004", position 12 of bank A gives "A 012".
std::string itemText(BankIndex bank, int position)
{
    char text[32];
    if (bank == kBankDrums)
        std::snprintf(text, sizeof text, "Kit %.3d", position);
    else
        std::snprintf(text, sizeof text, "%c %.3d", bankLetter(bank), position);
    return text;
}

} // namespace

int ProgramPlan::count(Landing landing) const
{
    return static_cast<int>(std::count_if(items.begin(), items.end(),
                                          [landing](const PlannedItem& item) { return item.landing == landing; }));
}

ProgramPlan planPrograms(const CMDIDoc& target, BankIndex itemsBank, std::span<const std::vector<std::uint8_t>> records,
                         std::span<const PlayedItem> played, BankIndex programBank)
{
    ProgramPlan plan;
    std::set<Place> taken;
    std::vector<std::size_t> needed = neededItems(itemsBank, records, played);
    // Kits first: a drum program is compared and written with its kit number rewritten.
    std::stable_partition(needed.begin(), needed.end(), [&](std::size_t i) { return played[i].bank == kBankDrums; });
    std::vector<PlannedItem> planned;
    for (std::size_t i : needed) {
        PlannedItem item;
        // from keeps the source place and bytes, because plannedFor looks items up by that place.
        // Only the copy in record is rewritten.
        item.from = played[i];
        item.record = played[i].record;
        BankIndex toBank = played[i].bank;
        if (isProgramBank(played[i].bank)) {
            // The kits were moved to the front, so planned holds all of them by now and can answer
            // for any kit number. The rewrite must precede planOne: a program whose kit 4 lands at
            // 10 would be stored with 10, and comparing it with 4 would miss a copy already in the
            // target.
            ProgramPlan kits{planned};
            rewriteKit(kits, item.record.data());
            // When programBank is no program bank, as with kProgramsWhereTheyCameFrom, the program
            // keeps its own bank. Solo programs and kits do not reach this choice.
            if (isProgramBank(programBank))
                toBank = programBank;
        }
        planOne(target, item, toBank, taken, planned);
        planned.push_back(std::move(item));
    }
    // Shown and counted as the items play them: programs, then kits.
    std::stable_partition(planned.begin(), planned.end(),
                          [](const PlannedItem& item) { return item.from.bank != kBankDrums; });
    plan.items = std::move(planned);
    return plan;
}

std::vector<std::string> planLines(const ProgramPlan& plan)
{
    std::vector<std::string> lines;
    for (const PlannedItem& item : plan.items) {
        std::string line = itemText(item.from.bank, item.from.position) + " "
            + unpaddedName(recordName(item.from.record.data())) + " \u2192 ";
        switch (item.landing) {
        case Landing::New:
            line += itemText(item.toBank, item.toPosition) + " (new)";
            break;
        case Landing::AlreadyThere:
            line += itemText(item.toBank, item.toPosition) + " (already there)";
            break;
        case Landing::NoRoom:
            line += "no room in " + std::string(kBanks[static_cast<std::size_t>(item.toBank)].label);
            break;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::vector<std::uint8_t>> rewriteForPlan(const ProgramPlan& plan, BankIndex itemsBank,
                                                      std::span<const std::vector<std::uint8_t>> records)
{
    std::vector<std::vector<std::uint8_t>> out(records.begin(), records.end());
    for (std::vector<std::uint8_t>& record : out) {
        if (isCombinationBank(itemsBank)) {
            for (int t = 0; t < kTimbreCount; ++t) {
                if (!timbreUsesProgram(record.data(), t))
                    continue;
                // Each timbre is looked up once, by the place it names in the source file. If A
                // 012 goes to A 040 and A 040 goes to C 001, a timbre on A 012 ends at A 040 and
                // is not sent on to C 001.
                const PlannedItem* program = plannedFor(
                    plan, bankIndexOfTimbreBank(timbreBank(record.data(), t)), timbreProgram(record.data(), t));
                if (!program)
                    continue;
                setTimbreBank(record.data(), t, timbreBankOfBankIndex(program->toBank));
                setTimbreProgram(record.data(), t, program->toPosition);
            }
        } else if (isProgramBank(itemsBank)) {
            rewriteKit(plan, record.data());
        }
    }
    return out;
}

BankSet putPlannedItems(CMDIDoc& target, const ProgramPlan& plan)
{
    BankSet changed;
    // Places at a bank's end were given in rising order, so appending in the
    // plan's order puts each at its place.
    std::vector<const PlannedItem*> newItems;
    // Items already there need no write, and items without room have no position to write to.
    for (const PlannedItem& item : plan.items)
        if (item.landing == Landing::New)
            newItems.push_back(&item);
    // Appending works only in rising order: in a bank of 64 items, place 64 must be filled before
    // 65, or 65 would lie beyond the end and be passed over below.
    std::stable_sort(newItems.begin(), newItems.end(), [](const PlannedItem* a, const PlannedItem* b) {
        return std::pair(a->toBank, a->toPosition) < std::pair(b->toBank, b->toPosition);
    });
    for (const PlannedItem* item : newItems) {
        RecordStore* store = bankStore(target, item->toBank);
        // Copying a record of another size would overrun the place or fill only part of it. A
        // skipped item does not mark its bank as changed.
        if (!store || item->record.size() != store->recordSize())
            continue;
        const auto position = static_cast<std::size_t>(item->toPosition);
        // The size is read anew for each item, as every append raises it. When two items share
        // place 64, the first is appended, and the second finds 64 below the new size of 65 and
        // writes the same bytes again.
        if (position < store->size()) {
            std::memcpy(store->recordBytes(position), item->record.data(), item->record.size());
            // What lands on a place the file left empty is an item from now on.
            store->setPlaceholder(position, false);
        } else if (position == store->size())
            store->appendBytes(item->record.data());
        else
            continue;
        changed.set(static_cast<std::size_t>(item->toBank));
    }
    return changed;
}

std::string broughtAlongText(const ProgramPlan& plan)
{
    // Kits are counted together with the programs. One new item and two reused ones give "1
    // program brought along, 2 already there".
    const int added = plan.count(Landing::New);
    const int there = plan.count(Landing::AlreadyThere);
    const int left = plan.count(Landing::NoRoom);
    std::string text = std::to_string(added) + (added == 1 ? " program" : " programs") + " brought along, "
        + std::to_string(there) + " already there";
    if (left > 0)
        text += "; " + std::to_string(left) + " left out";
    return text;
}

ProgramPlan planWithPrograms(const CMDIDoc& doc, BankIndex bank, const CarriedItems& items, int first,
                             BankIndex programBank)
{
    const RecordStore* store = bankStore(doc, bank);
    const int n = store ? static_cast<int>(store->size()) : 0;
    const auto total = static_cast<int>(items.records.size());
    // Items cut off at the bank's end are dropped before planning, so nothing is brought along for
    // them.
    const int k = first < 0 ? total : fittingOver(total, first, n);
    std::vector<std::vector<std::uint8_t>> records;
    // placeholders may be shorter than records; an item beyond its end counts as a real one.
    for (std::size_t i = 0; i < static_cast<std::size_t>(k); ++i)
        if (i >= items.placeholders.size() || !items.placeholders[i])
            records.push_back(items.records[i]);
    return planPrograms(doc, items.bank, records, items.played, programBank);
}

WithProgramsResult placeWithPrograms(CMDIDoc& doc, BankIndex bank, const CarriedItems& items, int first,
                                     BankIndex programBank, bool without, KeepLinks keep)
{
    return doc.apply("Paste With Programs", [&](CMDIDoc& d) {
        WithProgramsResult result;
        if (!canPlace(items.bank, bank)) {
            result.outcome = WithProgramsResult::Outcome::OtherKind;
            return result;
        }
        // Taken before anything is written, since an append reports this count as the position of
        // its first item.
        const int n = static_cast<int>(bankStore(d, bank)->size());
        const auto total = static_cast<int>(items.records.size());
        if (first < 0) {
            result.free = std::max(0, kBanks[static_cast<std::size_t>(bank)].capacity - n);
            // An append is all or none: a capacity of 128 with 120 items leaves 8 places, so nine
            // items are refused, not cut to eight.
            if (total > result.free) {
                result.outcome = WithProgramsResult::Outcome::NoRoom;
                return result;
            }
        } else if (fittingOver(total, first, n) == 0) {
            result.outcome = WithProgramsResult::Outcome::NothingFits;
            return result;
        }
        result.plan = planWithPrograms(d, bank, items, first, programBank);
        // The refused result keeps its plan, from which withProgramsRefusal counts what had no
        // room. With `without` set, the paste goes on, and references to those items stay as they
        // came.
        if (result.plan.count(Landing::NoRoom) > 0 && !without) {
            result.outcome = WithProgramsResult::Outcome::ProgramsLeftOut;
            return result;
        }
        // The first write to the document. A check that can still refuse the paste belongs above
        // this line, or a refusal would leave programs behind.
        result.banks = putPlannedItems(d, result.plan);
        const int k = first < 0 ? total : fittingOver(total, first, n);
        std::vector<std::vector<std::uint8_t>> rewritten = rewriteForPlan(
            result.plan, items.bank,
            std::span<const std::vector<std::uint8_t>>(items.records.data(), static_cast<std::size_t>(k)));
        // A placeholder plays nothing: it goes as it came.
        for (std::size_t i = 0; i < rewritten.size() && i < items.placeholders.size(); ++i)
            if (items.placeholders[i])
                rewritten[i] = items.records[i];
        if (first < 0) {
            // Appended, as Paste appends: no item moves, so none is followed.
            const EditResult pasted = pasteItems(d, bank, items.bank, rewritten, items.placeholders);
            result.first = n;
            result.placed = k;
            result.banks |= pasted.banks;
            result.placeholders = pasted.placeholders;
        } else {
            const EditResult placed = pasteOver(d, bank, first, items.bank, rewritten, keep, items.placeholders);
            result.first = first;
            // Counted from the positions pasteOver reports, not from k.
            result.placed = static_cast<int>(placed.positions.size());
            result.banks |= placed.banks;
            result.links = placed.links;
            result.placeholders = placed.placeholders;
            result.over = true;
        }
        if (result.banks.any())
            d.SetModifiedFlag(true);
        return result;
    });
}

std::string pasteCapacityText(int items, int free)
{
    // The fixed words take under 170 characters and the two numbers add little, so the message
    // fits; snprintf would cut a longer one short.
    char text[256];
    std::snprintf(text, sizeof text,
                  "You have %d item(s) to paste or duplicate but only %d space(s) available.\n\n"
                  "Select Clear Empties from the Edit menu to make more space or Clear other items.",
                  items, free);
    return text;
}

std::string withProgramsRefusal(const WithProgramsResult& result, BankIndex itemsBank, BankIndex bank, int itemCount)
{
    switch (result.outcome) {
    case WithProgramsResult::Outcome::Placed:
        return {};
    case WithProgramsResult::Outcome::OtherKind:
        return cannotPasteText(itemsBank, bank);
    case WithProgramsResult::Outcome::NoRoom:
        return pasteCapacityText(itemCount, result.free);
    case WithProgramsResult::Outcome::NothingFits:
        return "no item from there down to the end of the bank";
    case WithProgramsResult::Outcome::ProgramsLeftOut: {
        // One item left out gives "1 of them has no room, so nothing was pasted"; three give "3 of
        // them have no room, ...".
        const int left = result.plan.count(Landing::NoRoom);
        return std::to_string(left) + (left == 1 ? " of them has" : " of them have")
            + " no room, so nothing was pasted";
    }
    }
    return {};
}

} // namespace quorvex

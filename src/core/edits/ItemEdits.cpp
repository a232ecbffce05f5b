#include "ItemEdits.h"

// core
#include "LinkFollower.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"

// std
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

namespace quorvex {

namespace {

/// The sort key of a record: its first 16 bytes, ended early by a zero byte,
/// always followed by a terminating zero.
using SortKey = std::array<std::uint8_t, kNameLength + 1>;

SortKey sortKey(const std::uint8_t* record)
{
    SortKey key{};
    for (std::size_t i = 0; i < kNameLength && record[i] != 0; ++i)
        key[i] = record[i];
    return key;
}

std::uint8_t foldToSmall(std::uint8_t c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<std::uint8_t>(c + ('a' - 'A')) : c;
}

/// -1, 0 or +1: capitals fold to small letters, every other byte compares by
/// its unsigned value, and a key that ends first sorts first.
int compareKeys(const SortKey& a, const SortKey& b)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) {
            if (a[i] == 0)
                return 0;
            continue;
        }
        const std::uint8_t fa = foldToSmall(a[i]);
        const std::uint8_t fb = foldToSmall(b[i]);
        if (fa != fb)
            return fa < fb ? -1 : +1;
    }
    return 0;
}

/// The positions, or why they cannot be edited: no bank, or one beyond its end.
std::optional<Refusal> checkPositions(const CMDIDoc& doc, BankIndex bank, std::span<const int> positions)
{
    const RecordStore* store = bankStore(doc, bank);
    if (!store)
        return Refusal{RefusalReason::NoSuchBank};
    const int count = static_cast<int>(store->size());
    for (int position : positions)
        if (position < 0 || position >= count)
            return Refusal{RefusalReason::NoSuchItem, position, count};
    return std::nullopt;
}

/// The positions as flags, one per item of a bank of `count`.
std::vector<bool> flagsOf(std::span<const int> positions, int count)
{
    std::vector<bool> flags(static_cast<std::size_t>(count), false);
    for (int position : positions)
        flags[static_cast<std::size_t>(position)] = true;
    return flags;
}

std::vector<int> positionsOf(const std::vector<bool>& flags)
{
    std::vector<int> positions;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i])
            positions.push_back(static_cast<int>(i));
    return positions;
}

void markBank(EditResult& result, BankIndex bank)
{
    result.banks.set(static_cast<std::size_t>(bank));
}

/// Takes the record at `from` out of the bank and puts it back at `to`, its
/// placeholder mark with it.
void moveRecord(RecordStore& store, LinkFollower& links, int from, int to)
{
    RecordBuffer buffer{};
    std::memcpy(buffer.data(), std::as_const(store).recordBytes(static_cast<std::size_t>(from)), store.recordSize());
    const bool placeholder = store.isPlaceholder(static_cast<std::size_t>(from));
    store.remove(static_cast<std::size_t>(from));
    store.insertBytes(static_cast<std::size_t>(to), 1, buffer.data());
    store.setPlaceholder(static_cast<std::size_t>(to), placeholder);
    links.moved(from, to);
}

/// Whether records copied from `from` may go into `bank`: banks of one kind.
bool sameKind(BankIndex bank, BankIndex from)
{
    return isBank(bank) && isBank(from)
        && kBanks[static_cast<std::size_t>(bank)].kind == kBanks[static_cast<std::size_t>(from)].kind;
}

bool marked(const PlaceholderMarks& marks, std::size_t i)
{
    return i < marks.size() && marks[i];
}

} // namespace

LinkFollower::LinkFollower(const CMDIDoc& doc, BankIndex bank, KeepLinks keep)
    : m_bankCode(timbreBankOfBankIndex(bank)), m_kits(bank == kBankDrums), m_keep(keep == KeepLinks::On)
{
    // Kits are followed only with the option on; with it off nothing is said of them.
    if (m_bankCode >= 0 || (m_kits && m_keep))
        m_map.emplace(static_cast<int>(bankStore(doc, bank)->size()));
}

void LinkFollower::removed(int position)
{
    if (m_map)
        m_map->remove(position);
}

void LinkFollower::moved(int from, int to)
{
    if (m_map)
        m_map->move(from, to);
}

void LinkFollower::swapped(int a, int b)
{
    if (m_map)
        m_map->swap(a, b);
}

void LinkFollower::replaced(int position)
{
    if (m_map)
        m_map->replace(position);
}

void LinkFollower::finish(CMDIDoc& doc, EditResult& result) const
{
    if (!m_map)
        return;
    LinkOutcome outcome;
    outcome.kits = m_kits;
    outcome.kept = m_keep;
    if (!m_keep) {
        outcome.counts = countFollowing(doc, m_bankCode, *m_map);
    } else {
        outcome.counts = m_kits ? followKits(doc, *m_map) : followPrograms(doc, m_bankCode, *m_map);
        if (outcome.counts.followed > 0) {
            for (BankIndex b = 0; b < kBankCount; ++b)
                if (kBanks[static_cast<std::size_t>(b)].kind == (m_kits ? BankKind::Program : BankKind::Combination))
                    result.banks.set(static_cast<std::size_t>(b));
            doc.SetModifiedFlag(true);
        }
    }
    result.links = outcome;
}

EditResult sortBank(CMDIDoc& doc, BankIndex bank, SortOrder order, KeepLinks keep)
{
    return doc.apply("Sort", [&](CMDIDoc& d) {
        RecordStore* store = bankStore(d, bank);
        if (!store)
            return EditResult::refused({RefusalReason::NoSuchBank});
        if (store->size() == 0)
            return EditResult::refused({RefusalReason::NoItems});
        EditResult result;
        LinkFollower links(d, bank, keep);
        const int direction = static_cast<int>(order);
        const int n = static_cast<int>(store->size());
        const std::size_t size = store->recordSize();
        RecordBuffer held{};
        // Neighbour passes without an early exit: n(n-1)/2 comparisons, and only
        // keys that compare as `direction` swap, so equal keys keep their order.
        for (int i = n - 1; i >= 1; --i) {
            for (int j = 1; j <= i; ++j) {
                std::uint8_t* a = store->recordBytes(static_cast<std::size_t>(j - 1));
                std::uint8_t* b = store->recordBytes(static_cast<std::size_t>(j));
                if (compareKeys(sortKey(a), sortKey(b)) == direction) {
                    std::memcpy(held.data(), a, size);
                    std::memcpy(a, b, size);
                    std::memcpy(b, held.data(), size);
                    // A placeholder moves as its record does.
                    const bool placeholderA = store->isPlaceholder(static_cast<std::size_t>(j - 1));
                    store->setPlaceholder(static_cast<std::size_t>(j - 1), store->isPlaceholder(static_cast<std::size_t>(j)));
                    store->setPlaceholder(static_cast<std::size_t>(j), placeholderA);
                    links.swapped(j - 1, j);
                    ++result.count;
                }
            }
        }
        if (result.count > 0)
            markBank(result, bank);
        links.finish(d, result);
        d.SetModifiedFlag(true);
        return result;
    });
}

EditResult moveItems(CMDIDoc& doc, BankIndex bank, std::span<const int> positions, MoveTo to, KeepLinks keep)
{
    return doc.apply("Move", [&](CMDIDoc& d) {
        if (const auto refusal = checkPositions(d, bank, positions))
            return EditResult::refused(*refusal);
        RecordStore& store = *bankStore(d, bank);
        const int n = static_cast<int>(store.size());
        std::vector<bool> selected = flagsOf(positions, n);
        if (std::count(selected.begin(), selected.end(), true) == n)
            return EditResult::refused({RefusalReason::EveryItemSelected, -1, n});
        EditResult result;
        LinkFollower links(d, bank, keep);
        // Each pass moves one item at a time and carries its flag with it,
        // in the order a user's selection is walked.
        const auto move = [&](int from, int dest, int flagged) {
            moveRecord(store, links, from, dest);
            selected[static_cast<std::size_t>(from)] = false;
            selected[static_cast<std::size_t>(flagged)] = true;
        };
        switch (to) {
        case MoveTo::Top:
            for (int i = 0, t = 0; i < n; ++i)
                if (selected[static_cast<std::size_t>(i)])
                    move(i, 0, t++);
            break;
        case MoveTo::Up:
            for (int i = 1; i < n; ++i)
                if (selected[static_cast<std::size_t>(i)])
                    move(i, i - 1, i - 1);
            break;
        case MoveTo::Down:
            for (int i = n - 2; i >= 0; --i)
                if (selected[static_cast<std::size_t>(i)])
                    move(i, i + 1, i + 1);
            break;
        case MoveTo::Bottom:
            // The bank holds n - 1 records when one is taken out: it goes last.
            for (int i = n - 1, b = n - 1; i >= 0; --i)
                if (selected[static_cast<std::size_t>(i)])
                    move(i, n - 1, b--);
            break;
        }
        markBank(result, bank);
        result.positions = positionsOf(selected);
        result.count = static_cast<int>(result.positions.size());
        links.finish(d, result);
        d.SetModifiedFlag(true);
        return result;
    });
}

EditResult clearItems(CMDIDoc& doc, BankIndex bank, std::span<const int> positions, KeepLinks keep)
{
    return doc.apply("Clear", [&](CMDIDoc& d) {
        if (const auto refusal = checkPositions(d, bank, positions))
            return EditResult::refused(*refusal);
        RecordStore& store = *bankStore(d, bank);
        const std::vector<bool> selected = flagsOf(positions, static_cast<int>(store.size()));
        EditResult result;
        LinkFollower links(d, bank, keep);
        // Backwards, so that the positions still to be visited stay valid.
        for (int i = static_cast<int>(selected.size()) - 1; i >= 0; --i) {
            if (selected[static_cast<std::size_t>(i)]) {
                store.remove(static_cast<std::size_t>(i));
                links.removed(i);
                ++result.count;
            }
        }
        if (result.count > 0)
            markBank(result, bank);
        links.finish(d, result);
        d.SetModifiedFlag(true);
        return result;
    });
}

EditResult clearEmpties(CMDIDoc& doc, BankIndex bank, KeepLinks keep)
{
    return doc.apply("Clear Empties", [&](CMDIDoc& d) {
        RecordStore* store = bankStore(d, bank);
        if (!store)
            return EditResult::refused({RefusalReason::NoSuchBank});
        // The global block has no name: its first 16 bytes are global data.
        if (!hasNames(bank))
            return EditResult::refused({RefusalReason::NoNames});
        if (store->size() == 0)
            return EditResult::refused({RefusalReason::NoItems});
        EditResult result;
        LinkFollower links(d, bank, keep);
        for (int i = static_cast<int>(store->size()) - 1; i >= 0; --i) {
            if (isEmptyName(store->recordBytes(static_cast<std::size_t>(i)))) {
                store->remove(static_cast<std::size_t>(i));
                links.removed(i);
                ++result.count;
            }
        }
        links.finish(d, result);
        if (result.count > 0) {
            markBank(result, bank);
            d.SetModifiedFlag(true);
        }
        return result;
    });
}

EditResult renameItems(CMDIDoc& doc, BankIndex bank, std::span<const int> positions, std::string_view name)
{
    return doc.apply("Rename", [&](CMDIDoc& d) {
        if (const auto refusal = checkPositions(d, bank, positions))
            return EditResult::refused(*refusal);
        if (!hasNames(bank))
            return EditResult::refused({RefusalReason::NoNames});
        const std::string padded = padName(name);
        RecordStore& store = *bankStore(d, bank);
        EditResult result;
        for (int position : positions) {
            std::memcpy(store.recordBytes(static_cast<std::size_t>(position)), padded.data(), kNameLength);
            // A named item is an item of the file, also where a placeholder stood.
            store.setPlaceholder(static_cast<std::size_t>(position), false);
            ++result.count;
        }
        markBank(result, bank);
        result.positions.assign(positions.begin(), positions.end());
        d.SetModifiedFlag(true);
        return result;
    });
}

EditResult pasteItems(CMDIDoc& doc, BankIndex bank, BankIndex from, RecordList records,
                      const PlaceholderMarks& placeholders)
{
    return doc.apply("Paste", [&](CMDIDoc& d) {
        RecordStore* store = bankStore(d, bank);
        if (!store)
            return EditResult::refused({RefusalReason::NoSuchBank});
        if (!sameKind(bank, from))
            return EditResult::refused({RefusalReason::OtherKind, from});
        const int wanted = static_cast<int>(records.size());
        // A bank read from a file may hold more than the commands allow (25 drum
        // kits, two global blocks): it has no room at all, never a negative one.
        const int room = std::max(0, kBanks[static_cast<std::size_t>(bank)].capacity - static_cast<int>(store->size()));
        if (wanted > room)
            return EditResult::refused({RefusalReason::NoRoom, -1, 0, wanted, room});
        EditResult result;
        // Always appended: a paste never replaces or fills items of the bank.
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::size_t at = store->size();
            result.positions.push_back(static_cast<int>(at));
            store->appendBytes(records[i].data());
            if (marked(placeholders, i)) {
                store->setPlaceholder(at, true);
                ++result.placeholders;
            }
        }
        result.count = wanted;
        if (wanted > 0)
            markBank(result, bank);
        d.SetModifiedFlag(true);
        return result;
    });
}

EditResult duplicateItems(CMDIDoc& doc, BankIndex bank, std::span<const int> positions)
{
    if (const auto refusal = checkPositions(doc, bank, positions))
        return EditResult::refused(*refusal);
    const RecordStore& store = *bankStore(doc, bank);
    std::vector<std::vector<std::uint8_t>> copies;
    PlaceholderMarks marks;
    for (int position : positions) {
        const std::uint8_t* record = store.recordBytes(static_cast<std::size_t>(position));
        copies.emplace_back(record, record + store.recordSize());
        marks.push_back(store.isPlaceholder(static_cast<std::size_t>(position)));
    }
    return doc.apply("Duplicate", [&](CMDIDoc& d) { return pasteItems(d, bank, bank, copies, marks); });
}

EditResult pasteOver(CMDIDoc& doc, BankIndex bank, int first, BankIndex from, RecordList records, KeepLinks keep,
                     const PlaceholderMarks& placeholders)
{
    return doc.apply("Paste Over", [&](CMDIDoc& d) {
        const int at[] = {first};
        if (const auto refusal = checkPositions(d, bank, at))
            return EditResult::refused(*refusal);
        if (!sameKind(bank, from))
            return EditResult::refused({RefusalReason::OtherKind, from});
        RecordStore& store = *bankStore(d, bank);
        // As many as there are records and the bank has places for, from the
        // first place down; nothing shifts and the bank keeps its size.
        const int k = std::min(static_cast<int>(records.size()), static_cast<int>(store.size()) - first);
        EditResult result;
        LinkFollower links(d, bank, keep);
        for (int i = 0; i < k; ++i) {
            const std::vector<std::uint8_t>& record = records[static_cast<std::size_t>(i)];
            std::uint8_t* old = store.recordBytes(static_cast<std::size_t>(first + i));
            result.positions.push_back(first + i);
            if (marked(placeholders, static_cast<std::size_t>(i))) {
                // Not in the file it came from: what stands here stays.
                ++result.placeholders;
                continue;
            }
            if (std::memcmp(old, record.data(), store.recordSize()) == 0)
                continue; // the same record stays: its timbres play what they played
            std::memcpy(old, record.data(), store.recordSize());
            store.setPlaceholder(static_cast<std::size_t>(first + i), false);
            links.replaced(first + i);
            ++result.count;
        }
        links.finish(d, result);
        if (result.count > 0) {
            markBank(result, bank);
            d.SetModifiedFlag(true);
        }
        return result;
    });
}

} // namespace quorvex

/*
 * Collects records of a bank together with the programs and kits they play, and turns such a
 * collection into bytes and back. carryItems copies the records out of the document and lets
 * playedBy find what they refer to; encodeCarriedItems and decodeCarriedItems are mirror images
 * that must change together. Records are written without a length, since the reader takes their
 * size from the bank table. Decoding goes through Reader, whose calls give nothing once the bytes
 * run out, and one such failure rejects the whole data.
 */
#include "CarriedItems.h"

// core
#include "core/document/CMDIDoc.h"
#include "core/document/ProgramFields.h"
#include "core/document/RecordFields.h"

// std
#include <algorithm>
#include <array>

namespace quorvex {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'Q', 'V', 'X', 'I'};
constexpr std::uint8_t kVersion = 1;
constexpr std::uint8_t kVersionWithPlaceholders = 2;
// Stands for kNoPosition in the two-byte field, because a negative number has no form there.
constexpr std::uint16_t kUnknownPosition = 0xFFFF;

std::vector<std::uint8_t> recordAt(const CMDIDoc& doc, BankIndex bank, int position)
{
    // An empty vector means "no such record", for a bank without a store as for a position outside
    // it. Callers test for that instead of checking the range themselves.
    const RecordStore* store = bankStore(doc, bank);
    if (!store || position < 0 || static_cast<std::size_t>(position) >= store->size())
        return {};
    const std::uint8_t* bytes = store->recordBytes(static_cast<std::size_t>(position));
    return {bytes, bytes + store->recordSize()};
}

/// Adds the item at bank, position of doc to played once; false when it names no record.
bool addPlayed(const CMDIDoc& doc, BankIndex bank, int position, std::vector<PlayedItem>& played)
{
    // An item already in the list counts as found: the answer is true, but nothing is added, so a
    // program played by five timbres is carried once.
    const auto same = [&](const PlayedItem& p) { return p.bank == bank && p.position == position; };
    if (std::any_of(played.begin(), played.end(), same))
        return true;
    std::vector<std::uint8_t> record = recordAt(doc, bank, position);
    if (record.empty())
        return false;
    played.push_back(PlayedItem{bank, position, std::move(record)});
    return true;
}

// A kit that names no record is simply not added. The kit number is read before played grows, so
// program may point into a record that played itself holds.
void addKitOf(const CMDIDoc& doc, const std::uint8_t* program, std::vector<PlayedItem>& played)
{
    if (isDrumProgram(program))
        addPlayed(doc, kBankDrums, drumKit(program), played);
}

void putWord(std::vector<std::uint8_t>& out, int value)
{
    // High byte first: 300 is 0x012C and goes out as 0x01, 0x2C. Only the low 16 bits are kept.
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

/// Reads through bytes without ever stepping past their end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    // m_at never passes the size, so the subtraction cannot wrap; adding n to m_at instead could
    // overflow for a huge n.
    [[nodiscard]] bool has(std::size_t n) const { return m_bytes.size() - m_at >= n; }
    [[nodiscard]] bool atEnd() const { return m_at == m_bytes.size(); }
    std::optional<int> byte()
    {
        if (!has(1))
            return std::nullopt;
        return m_bytes[m_at++];
    }
    std::optional<int> word()
    {
        if (!has(2))
            return std::nullopt;
        const int value = m_bytes[m_at] << 8 | m_bytes[m_at + 1];
        m_at += 2;
        return value;
    }
    std::optional<std::vector<std::uint8_t>> take(std::size_t n)
    {
        if (!has(n))
            return std::nullopt;
        std::vector<std::uint8_t> out(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at),
                                      m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at + n));
        m_at += n;
        return out;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

} // namespace

std::vector<PlayedItem> playedBy(const CMDIDoc& doc, BankIndex bank, std::span<const std::vector<std::uint8_t>> records)
{
    std::vector<PlayedItem> played;
    if (isCombinationBank(bank)) {
        for (const std::vector<std::uint8_t>& combination : records) {
            for (int t = 0; t < kTimbreCount; ++t) {
                if (!timbreUsesProgram(combination.data(), t))
                    continue;
                // A negative index means the timbre's bank code matches no bank here, and the
                // timbre is passed over.
                const BankIndex from = bankIndexOfTimbreBank(timbreBank(combination.data(), t));
                if (from >= 0)
                    addPlayed(doc, from, timbreProgram(combination.data(), t), played);
            }
        }
        // The kits of the drum programs among them, after every program.
        const std::size_t programs = played.size();
        // The bound is taken before the loop because addKitOf appends to the very list being
        // walked. Going by index stays valid when the vector reallocates.
        for (std::size_t i = 0; i < programs; ++i)
            if (isProgramBank(played[i].bank))
                addKitOf(doc, played[i].record.data(), played);
    } else if (isProgramBank(bank)) {
        for (const std::vector<std::uint8_t>& program : records)
            addKitOf(doc, program.data(), played);
    }
    return played;
}

CarriedItems carryItems(const CMDIDoc& doc, BankIndex bank, std::span<const int> positions)
{
    CarriedItems items;
    items.bank = bank;
    for (int position : positions) {
        std::vector<std::uint8_t> record = recordAt(doc, bank, position);
        // Positions, records and marks grow together or not at all, so index i means the same item
        // in all three.
        if (record.empty())
            continue;
        items.positions.push_back(position);
        items.records.push_back(std::move(record));
        items.placeholders.push_back(bankStore(doc, bank)->isPlaceholder(static_cast<std::size_t>(position)));
    }
    // A list of nothing but false is dropped. The items then compare equal to what decoding gives
    // back, since version 1 data leaves the marks empty.
    if (std::find(items.placeholders.begin(), items.placeholders.end(), true) == items.placeholders.end())
        items.placeholders.clear();
    items.played = playedBy(doc, bank, items.records);
    return items;
}

std::vector<std::uint8_t> encodeCarriedItems(const CarriedItems& items)
{
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    const auto& marks = items.placeholders;
    const bool withMarks = std::find(marks.begin(), marks.end(), true) != marks.end();
    out.push_back(withMarks ? kVersionWithPlaceholders : kVersion);
    out.push_back(static_cast<std::uint8_t>(items.bank));
    putWord(out, static_cast<int>(items.records.size()));
    for (std::size_t i = 0; i < items.records.size(); ++i) {
        // positions may be shorter than records; a record without one is written as not known.
        const int position = i < items.positions.size() ? items.positions[i] : CarriedItems::kNoPosition;
        putWord(out, position < 0 ? kUnknownPosition : position);
        out.insert(out.end(), items.records[i].begin(), items.records[i].end());
    }
    putWord(out, static_cast<int>(items.played.size()));
    for (const PlayedItem& item : items.played) {
        out.push_back(static_cast<std::uint8_t>(item.bank));
        putWord(out, item.position);
        out.insert(out.end(), item.record.begin(), item.record.end());
    }
    if (withMarks)
        for (std::size_t i = 0; i < items.records.size(); ++i)
            out.push_back(i < marks.size() && marks[i] ? 1 : 0);
    return out;
}

std::optional<CarriedItems> decodeCarriedItems(std::span<const std::uint8_t> bytes)
{
    Reader in(bytes);
    // An empty optional is unequal to every value, so data that ends inside the magic is turned
    // down by the same test.
    for (std::uint8_t expected : kMagic)
        if (in.byte() != expected)
            return std::nullopt;
    const std::optional<int> version = in.byte();
    if (version != kVersion && version != kVersionWithPlaceholders)
        return std::nullopt;
    CarriedItems items;
    const std::optional<int> bank = in.byte();
    const std::optional<int> count = in.word();
    // The bank must be proved valid before it indexes kBanks, here for the capacity and below for
    // the record size. A count equal to the capacity is still accepted.
    if (!bank || !isBank(*bank) || !count || *count > kBanks[static_cast<std::size_t>(*bank)].capacity)
        return std::nullopt;
    items.bank = *bank;
    const std::size_t size = kBanks[static_cast<std::size_t>(*bank)].recordSize;
    for (int i = 0; i < *count; ++i) {
        const std::optional<int> position = in.word();
        std::optional<std::vector<std::uint8_t>> record = in.take(size);
        if (!position || !record)
            return std::nullopt;
        items.positions.push_back(*position == kUnknownPosition ? CarriedItems::kNoPosition : *position);
        items.records.push_back(std::move(*record));
    }
    const std::optional<int> played = in.word();
    if (!played)
        return std::nullopt;
    // The loop ends at the first item the remaining bytes cannot fill, whatever number m gives.
    for (int i = 0; i < *played; ++i) {
        const std::optional<int> playedBank = in.byte();
        const std::optional<int> position = in.word();
        if (!playedBank || !isBank(*playedBank) || !position)
            return std::nullopt;
        std::optional<std::vector<std::uint8_t>> record
            = in.take(kBanks[static_cast<std::size_t>(*playedBank)].recordSize);
        if (!record)
            return std::nullopt;
        items.played.push_back(PlayedItem{*playedBank, *position, std::move(*record)});
    }
    if (version == kVersionWithPlaceholders) {
        for (int i = 0; i < *count; ++i) {
            const std::optional<int> mark = in.byte();
            // A missing byte differs from both 0 and 1, so data cut short in the marks ends here
            // too, and *mark below has a value.
            if (mark != 0 && mark != 1)
                return std::nullopt;
            items.placeholders.push_back(*mark == 1);
        }
    }
    if (!in.atEnd())
        return std::nullopt;
    return items;
}

} // namespace quorvex

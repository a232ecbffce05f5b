#pragma once

// Items on their way from one list to another: what a drag carries, and its
// encoding as the drag's data.

// core
#include "core/document/BankIndex.h"
#include "core/view/ItemClipboard.h"

// std
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quorvex {

class CMDIDoc;

/// Whole records of one bank on their way elsewhere, with what they play in
/// the file they come from (for Paste With Programs).
struct CarriedItems {
    /// The BankIndex the records belong to; every record is of its kind.
    BankIndex bank = -1;
    /// Where each record stood in that bank; kNoPosition where that is not
    /// known (a sound from the Library).
    std::vector<int> positions;
    std::vector<std::vector<std::uint8_t>> records;
    /// Which records are placeholders there (places their file left empty):
    /// one mark per record, or empty when none is.
    std::vector<bool> placeholders;
    /// The programs, solo programs and drum kits the records play there.
    std::vector<PlayedItem> played;

    static constexpr int kNoPosition = -1;
    friend bool operator==(const CarriedItems&, const CarriedItems&) = default;
};

/// The drag data type of item lists. Every list of the program offers it
/// when a drag of items starts and accepts it on a drop; the Library window
/// offers it for its sounds.
inline constexpr std::string_view kItemsMimeType = "application/x-quorvex-items";

/// What the records of bank play in doc: for combinations, the programs and
/// solo programs of their INT timbres (those that exist in doc), and the
/// kits of those that are drum programs; for programs, the kits of the drum
/// programs among them. Each once, in the order they are first met; none
/// for any other bank.
[[nodiscard]] std::vector<PlayedItem> playedBy(const CMDIDoc& doc, BankIndex bank,
                                               std::span<const std::vector<std::uint8_t>> records);

/// The items at positions of bank in doc (ascending; those that name no
/// record are passed over), with what they play.
[[nodiscard]] CarriedItems carryItems(const CMDIDoc& doc, BankIndex bank, std::span<const int> positions);

/// The bytes of the drag data of kItemsMimeType. All numbers big-endian:
///   0  4  "QVXI"
///   4  1  version: 1, or 2 when some record is a placeholder
///   5  1  the BankIndex of the items
///   6  2  n, the number of items (at most the bank's capacity)
///   8     n times: 2 bytes, the item's position (0xFFFF: not known), then
///         the record, the bank's record size
///   then  2 bytes m, the number of played items, and m times: 1 byte its
///         BankIndex, 2 bytes its position, its record (its bank's size)
///   then  version 2 only: n bytes, one an item in their order, 1 for a
///         placeholder and 0 for an item
/// Data without placeholders is written as version 1, so the two versions
/// read each other's ordinary drags; version 1 data reads as no placeholders.
[[nodiscard]] std::vector<std::uint8_t> encodeCarriedItems(const CarriedItems& items);

/// The items of drag data; none when the bytes are not exactly such data
/// (an unknown version, a mark other than 0 or 1, a bank that does not exist, a record cut short, bytes
/// left over, more items than a bank holds).
[[nodiscard]] std::optional<CarriedItems> decodeCarriedItems(std::span<const std::uint8_t> bytes);

} // namespace quorvex

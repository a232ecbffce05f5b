#pragma once

// core
#include "EditResult.h"
#include "core/document/BankIndex.h"

// std
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quorvex {

class CMDIDoc;

enum class SortOrder { Ascending = +1, Descending = -1 };
enum class MoveTo { Top, Up, Down, Bottom };

/// Whole records of one bank's kind, as the item clipboard holds them.
using RecordList = std::span<const std::vector<std::uint8_t>>;

/// Which of a RecordList's records are placeholders of the file they came
/// from: one mark per record, or empty when none is (missing marks are false).
using PlaceholderMarks = std::vector<bool>;

// The edits of a bank's items. Each is one step of the document's history
// (CMDIDoc::apply) and says what it changed, or why it refused. Positions
// are ascending item numbers of the bank; one beyond its end refuses the
// edit (NoSuchItem). The edits that move or remove items make the links into
// the bank follow them, or count them, as `keep` says (EditResult::links).

/// Sorts the whole bank by name: capitals fold to small letters, every other
/// byte compares by its value, equal names keep their order. Marks the
/// document modified, also when nothing moved. Refused on an empty bank (NoItems).
EditResult sortBank(CMDIDoc& doc, BankIndex bank, SortOrder order, KeepLinks keep);

/// Moves the items: to the top, up or down one place, to the bottom. Refused
/// when they are every item of the bank (EveryItemSelected). `positions` of
/// the result: where the moved items stand, as the view then selects them.
EditResult moveItems(CMDIDoc& doc, BankIndex bank, std::span<const int> positions, MoveTo to, KeepLinks keep);

/// Removes the items; those after them move up.
EditResult clearItems(CMDIDoc& doc, BankIndex bank, std::span<const int> positions, KeepLinks keep);

/// Removes every item whose name is sixteen spaces; `count`: how many.
/// Refused on a bank without names (NoNames), then on an empty one (NoItems).
EditResult clearEmpties(CMDIDoc& doc, BankIndex bank, KeepLinks keep);

/// Names the items `name` (a typed name, padded with spaces to sixteen).
/// Refused on a bank without names.
EditResult renameItems(CMDIDoc& doc, BankIndex bank, std::span<const int> positions, std::string_view name);

/// Appends the records, copied from bank `from`, at the end of the bank.
/// Refused when they come from another kind of bank (OtherKind) or the bank
/// has room for fewer (NoRoom: `wanted`, `room`; a bank beyond its capacity
/// has none). `positions`: the items added. A record marked a placeholder
/// is added as one, so a send or a .syx save still leaves it out;
/// `placeholders` of the result: how many.
EditResult pasteItems(CMDIDoc& doc, BankIndex bank, BankIndex from, RecordList records,
                      const PlaceholderMarks& placeholders = {});

/// Appends copies of the items at the end of their bank, as pasteItems; a
/// placeholder's copy is a placeholder.
EditResult duplicateItems(CMDIDoc& doc, BankIndex bank, std::span<const int> positions);

/// Puts the records, copied from bank `from`, in place of the items from
/// `first` down, as many as the bank has places for; nothing shifts. A
/// record the same as the one it replaces leaves it (its links stay).
/// A record marked a placeholder leaves the item at its place as it is (the
/// place is still taken, so the rest keep theirs); `placeholders` of the
/// result: how many were so. `positions`: the places pasted over, those
/// included; `count`: the items replaced.
EditResult pasteOver(CMDIDoc& doc, BankIndex bank, int first, BankIndex from, RecordList records, KeepLinks keep,
                     const PlaceholderMarks& placeholders = {});

} // namespace quorvex

#pragma once

// Putting items in places without shifting the rest: a drop within a list,
// a drop over the items of another list, Initialize. Each is a function of
// the document with typed arguments that returns what it changed.

// core
#include "core/document/BankIndex.h"
#include "core/edits/EditResult.h"

// std
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvex {

class CMDIDoc;

/// Moves the items at positions of bank (ascending, each a record of the
/// bank) so that they stand together, in their order, where the gap before
/// the item at `before` was (0: the top, the bank's size: the end); the
/// others keep their order, and placeholder marks go with their records.
/// One step of the history ("Move", CMDIDoc::apply); the links into the bank
/// follow the moves or are counted, as `keep` says. `positions` of the
/// result: where the moved items stand now; `banks` is empty when every
/// item stood there already. Positions that name no record are passed over.
EditResult moveItemsTo(CMDIDoc& doc, BankIndex bank, std::span<const int> positions, int before, KeepLinks keep);

/// How many of `count` items fit from place `first` to the end of a bank
/// of `bankSize` items.
[[nodiscard]] int fittingOver(int count, int first, int bankSize);

/// The words of Paste Over when items of `from` cannot go into `to`:
/// "items copied from Combination A cannot be pasted into Program B".
[[nodiscard]] std::string cannotPasteText(BankIndex from, BankIndex to);

/// Whether items of bank `from` can be put into bank `to` (one kind).
[[nodiscard]] bool canPlace(BankIndex from, BankIndex to);

/// The word on the placeholders a paste carried (EditResult::placeholders):
/// over items, "2 places not in the copied file were left as they were";
/// added, "2 places not in the copied file were pasted as places not in
/// this file". Empty for none.
[[nodiscard]] std::string copiedPlaceholdersText(int placeholders, bool over);

/// What Initialize did.
struct InitializeResult {
    std::vector<int> initialized; ///< the items that were not empty before
    int combinationsPlayingEmpty = 0; ///< combinations with an INT timbre that plays one of them
    int drumProgramsPlayingEmpty = 0; ///< drum programs that play one of them (Drums bank)
};

/// Makes the items at positions of bank empty in place (setEmptyName: the
/// blank item a save fills banks with); nothing shifts. Items already empty,
/// and positions that name no record, stay as they are. Nothing for the
/// Globals bank, whose block has no name. One step of the history
/// ("Initialize", CMDIDoc::apply).
InitializeResult initializeItems(CMDIDoc& doc, BankIndex bank, std::span<const int> positions);

/// The status bar's word after Initialize: "2 items initialized; 3
/// combinations now play an empty program" (or "3 drum programs now play an
/// empty kit"); "Nothing to initialize: the items are empty" when none changed.
[[nodiscard]] std::string initializeText(const InitializeResult& result);

} // namespace quorvex

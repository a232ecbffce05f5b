#pragma once

// Putting items in places without shifting the rest: a drop within a list,
// a drop over the items of another list, Initialize. Each is a function of
// the document with typed arguments that returns what it changed.

// core
#include "core/document/BankIndex.h"

// std
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvex {

class CMDIDoc;
class ItemSteps;

/// Where the items of a drop within a list went.
struct MoveResult {
    std::vector<int> positions; ///< where the moved items stand now, ascending
    bool changed = false;       ///< false: every item stood there already
};

/// Moves the items at positions of bank (ascending, each a record of the
/// bank) so that they stand together, in their order, where the gap before
/// the item at `before` was (0: the top, the bank's size: the end); the
/// others keep their order. Each move is told to steps (Keep Combination
/// Links follows them); steps.finish() is the caller's.
MoveResult moveItemsTo(CMDIDoc& doc, BankIndex bank, std::span<const int> positions, int before, ItemSteps& steps);

/// How many of `count` items fit from place `first` to the end of a bank
/// of `bankSize` items.
[[nodiscard]] int fittingOver(int count, int first, int bankSize);

/// What placeOver did.
struct PlaceOverResult {
    int first = 0;
    int placed = 0;   ///< items put at first, first + 1, ...
    int replaced = 0; ///< of them, those that differed from the item they replaced
};

/// Puts records in place of the items of bank from `first` down, as many as
/// fit before the bank's end (fittingOver); nothing shifts and the bank
/// keeps its size. An item that is byte for byte the record stays as it is.
/// Every replaced item is told to steps. The records must be of the bank's kind.
PlaceOverResult placeOver(CMDIDoc& doc, BankIndex bank, int first, std::span<const std::vector<std::uint8_t>> records,
                          ItemSteps& steps);

/// The words of Paste Over when items of `from` cannot go into `to`:
/// "items copied from Combination A cannot be pasted into Program B".
[[nodiscard]] std::string cannotPasteText(BankIndex from, BankIndex to);

/// Whether items of bank `from` can be put into bank `to` (one kind).
[[nodiscard]] bool canPlace(BankIndex from, BankIndex to);

/// What Initialize did.
struct InitializeResult {
    std::vector<int> initialized; ///< the items that were not empty before
    int combinationsPlayingEmpty = 0; ///< combinations with an INT timbre that plays one of them
    int drumProgramsPlayingEmpty = 0; ///< drum programs that play one of them (Drums bank)
};

/// Makes the items at positions of bank empty in place (setEmptyName: the
/// blank item a save fills banks with); nothing shifts. Items already empty,
/// and positions that name no record, stay as they are. Nothing for the
/// Globals bank, whose block has no name.
InitializeResult initializeItems(CMDIDoc& doc, BankIndex bank, std::span<const int> positions);

/// The status bar's word after Initialize: "2 items initialized; 3
/// combinations now play an empty program" (or "3 drum programs now play an
/// empty kit"); "Nothing to initialize: the items are empty" when none changed.
[[nodiscard]] std::string initializeText(const InitializeResult& result);

} // namespace quorvex

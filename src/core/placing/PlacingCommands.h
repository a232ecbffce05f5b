#pragma once

// The view's commands and gestures that put items in places without shifting
// the rest: a drop of items onto its list, Paste With Programs, Initialize.

// core
#include "CarriedItems.h"
#include "ItemPlacing.h"
#include "ProgramPlan.h"

// std
#include <string>

namespace quorvex {

class CMyFormView;

/// Gives the view Paste With Programs and Initialize, each with its enable rule.
void registerPlacingCommands(CMyFormView& view);

void OnToolsPasteWithPrograms(CMyFormView& view);
void OnToolsInitialize(CMyFormView& view);

// --- drops ---

/// What a drop does with the items it carries.
enum class DropAction {
    Move,             ///< within the list they came from: they move to the gap
    Copy,             ///< onto another list: in place of the items from the one under the pointer
    CopyWithPrograms, ///< as Copy, bringing along what they play (a drop with Ctrl)
};

/// What a drop at `row` would do, for the marks while dragging. For Move,
/// row is the gap (0: above the first item, the count: below the last);
/// for the copies, the item under the pointer.
struct DropPreview {
    bool accepted = false;
    std::string refusal; ///< why not, when not accepted
    int first = 0;       ///< Copy: the first item that would be replaced
    int count = 0;       ///< Copy: how many would be; Move: how many move
    int leftOut = 0;     ///< Copy: items that would not fit before the bank's end
};

/// The preview of a drop of `itemCount` items of `itemsBank` onto the view's list.
[[nodiscard]] DropPreview previewDrop(CMyFormView& view, BankIndex itemsBank, int itemCount, int row, DropAction action);

/// Drops items onto the view's list at row (as previewDrop takes it): one
/// step of the history ("Move" or "Drop"), the dropped items selected and in
/// view afterwards. A drop that is refused says why in the status bar; one
/// with items that do not fit asks first; one that changes nothing makes
/// no step. True when the drop changed the document.
bool dropItems(CMyFormView& view, const CarriedItems& items, int row, DropAction action);

// --- Paste With Programs ---

/// What placeWithPrograms did, or why it did nothing.
struct WithProgramsResult {
    enum class Outcome {
        Placed,
        OtherKind,      ///< the items cannot go into the view's bank
        NoRoom,         ///< appending: the bank has only `free` places
        ProgramsLeftOut,///< some of what they play has no room, and pasting without was not asked
        NothingFits,    ///< over: no item from `first` down
    };
    Outcome outcome = Outcome::Placed;
    ProgramPlan plan;
    int first = 0;  ///< the items now stand at first, first + 1, ...
    int placed = 0;
    int free = 0;   ///< for NoRoom
};

/// The plan for putting items into the view's bank over `first` (or at the
/// end when first < 0), as many as fit.
[[nodiscard]] ProgramPlan planWithPrograms(CMyFormView& view, const CarriedItems& items, int first,
                                           BankIndex programBank);

/// Puts items into the view's bank with what they play: over the items from
/// `first` down (as many as fit before the bank's end), or appended when
/// first < 0 (all or none, as Paste). The programs and kits land as
/// planWithPrograms plans for programBank; when some have no room nothing
/// changes unless `without` is set. The list then shows the placed items
/// selected; the caller makes it one step of the history.
WithProgramsResult placeWithPrograms(CMyFormView& view, const CarriedItems& items, int first, BankIndex programBank,
                                     bool without);

/// Why placeWithPrograms placed nothing, in words: Paste's capacity message,
/// Paste Over's refusal, how many have no room; empty when it placed.
[[nodiscard]] std::string withProgramsRefusal(const WithProgramsResult& result, BankIndex itemsBank, BankIndex bank,
                                              int itemCount);

/// The items of the view's clipboard, with what they played when copied.
[[nodiscard]] CarriedItems clipboardItems(const CMyFormView& view);

} // namespace quorvex

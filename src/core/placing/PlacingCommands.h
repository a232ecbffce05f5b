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

/// The plan for putting items into the view's bank over `first` (or at the
/// end when first < 0), as many as fit.
[[nodiscard]] ProgramPlan planWithPrograms(CMyFormView& view, const CarriedItems& items, int first,
                                           BankIndex programBank);

/// placeWithPrograms of the document into the view's bank, with the view's
/// Keep Links: the list then shows the placed items selected, and the status
/// bar what came along. One step of the history, or part of the step the
/// caller has open.
WithProgramsResult placeWithPrograms(CMyFormView& view, const CarriedItems& items, int first, BankIndex programBank,
                                     bool without);

/// The items of the view's clipboard, with what they played when copied.
[[nodiscard]] CarriedItems clipboardItems(const CMyFormView& view);

} // namespace quorvex

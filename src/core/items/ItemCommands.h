#pragma once

// The view's selection, find, rename, clear and move commands.

namespace quorvex {

class CMyFormView;

/// Gives the view these commands, each with its enable rule.
void registerItemCommands(CMyFormView& view);

void OnEditSelectAll(CMyFormView& view);
void OnEditSelectNone(CMyFormView& view);
void OnEditFind(CMyFormView& view);
void OnEditRename(CMyFormView& view);
void OnEditClear(CMyFormView& view);
void OnEditClearEmpties(CMyFormView& view);
void OnMoveToTop(CMyFormView& view);
void OnMoveUp(CMyFormView& view);
void OnMoveDown(CMyFormView& view);
void OnMoveToBottom(CMyFormView& view);

/// Whether the Move commands leave the items where they are: every entry of
/// the list is selected, so there is no place to move to (they sound a tone).
[[nodiscard]] bool selectionCannotMove(CMyFormView& view);

} // namespace quorvex

#pragma once

// The view's Undo and Redo: the document's history, shown in the view.

namespace quorvex {

class CMyFormView;

/// Gives the view Undo and Redo, each enabled while the document has a step
/// to take and then naming it ("&Undo Sort\tCtrl+Z", "Undo Sort").
void registerHistoryCommands(CMyFormView& view);

void OnEditUndo(CMyFormView& view);
void OnEditRedo(CMyFormView& view);

} // namespace quorvex

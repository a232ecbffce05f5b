// The view's Undo and Redo: the document's history, shown in the view.
#include "HistoryCommands.h"

// core
#include "core/document/CMDIDoc.h"
#include "core/resources/CommandIds.h"
#include "core/resources/Resources.h"
#include "core/ui/UiPort.h"
#include "core/view/CMyFormView.h"

namespace quorvex {

// The handlers and rules hold the view by reference, so none of them may be called after the view
// is gone.
void registerHistoryCommands(CMyFormView& view)
{
    view.OnCommand(ID_EDIT_UNDO, [&view] { OnEditUndo(view); }, [&view](CCmdUI& cmd) {
        const DocumentHistory& history = view.GetDocument()->history();
        cmd.Require(history.canUndo(), "there is nothing to undo");
        // Require turns the command off when there is no step, so the name is asked for only while
        // a step exists to bear it.
        if (cmd.enabled)
            cmd.SetText(menuTextWith(ID_EDIT_UNDO, " " + history.undoName()), "Undo " + history.undoName());
    });
    view.OnCommand(ID_EDIT_REDO, [&view] { OnEditRedo(view); }, [&view](CCmdUI& cmd) {
        const DocumentHistory& history = view.GetDocument()->history();
        cmd.Require(history.canRedo(), "there is nothing to redo");
        if (cmd.enabled)
            cmd.SetText(menuTextWith(ID_EDIT_REDO, " " + history.redoName()), "Redo " + history.redoName());
    });
}

void OnEditUndo(CMyFormView& view)
{
    CMDIDoc& doc = *view.GetDocument();
    // A null step means nothing was undone; the selection and the status line then stay as they
    // are.
    if (const HistoryStep* step = doc.undo(&view)) {
        view.ShowHistoryStep(*step, step->selectionBefore);
        // In place of what the command said, which no longer holds.
        view.ui().showStatus(step->name + " undone");
    }
}

void OnEditRedo(CMyFormView& view)
{
    CMDIDoc& doc = *view.GetDocument();
    // Mirrors OnEditUndo, except that it shows selectionAfter, the selection that belongs to the
    // state the redo brings back.
    if (const HistoryStep* step = doc.redo(&view)) {
        view.ShowHistoryStep(*step, step->selectionAfter);
        view.ui().showStatus(step->name + " done again");
    }
}

} // namespace quorvex

// The view's selection, find, rename, clear and move commands.
#include "ItemCommands.h"

// core
#include "core/view/CMyFormView.h"
#include "CFindDlg.h"
#include "core/view/FindText.h"
#include "CRenameDlg.h"
#include "core/resources/CommandIds.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"
#include "core/ui/UiPort.h"
#include "core/edits/ItemEdits.h"

// std
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quorvex {

void registerItemCommands(CMyFormView& view)
{
    const auto whenListHasEntries = [&view](CCmdUI& cmd) { view.requireListEntries(cmd); };
    const auto whenSelected = [&view](CCmdUI& cmd) { view.requireSelection(cmd); };
    // The global block has no name: its first 16 bytes are global data, which
    // Rename would overwrite and Clear Empties could take for an empty name.
    // Both commands therefore stay disabled while the Globals bank is shown
    // (and their handlers refuse it, for callers that skip the rule).
    const auto outsideGlobals = [&view](CCmdUI& cmd) {
        cmd.Require(hasNames(view.currentBank()), "not available on the Globals bank, whose block has no name");
    };

    view.OnCommand(ID_EDIT_SELECT_ALL, [&view] { OnEditSelectAll(view); }, whenListHasEntries);
    view.OnCommand(ID_EDIT_SELECTNONE, [&view] { OnEditSelectNone(view); }, whenSelected);
    view.OnCommand(ID_EDIT_FIND, [&view] { OnEditFind(view); }, whenListHasEntries);
    view.OnCommand(ID_EDIT_RENAME, [&view] { OnEditRename(view); }, [&view, outsideGlobals](CCmdUI& cmd) {
        outsideGlobals(cmd);
        view.requireSelection(cmd);
    });
    view.OnCommand(ID_EDIT_CLEAR, [&view] { OnEditClear(view); }, whenSelected);
    view.OnCommand(ID_EDIT_CLEAR_ALL, [&view] { OnEditClearEmpties(view); }, [&view, outsideGlobals](CCmdUI& cmd) {
        outsideGlobals(cmd);
        view.requireListEntries(cmd);
    });
    view.OnCommand(ID_MOVE_TOTOP, [&view] { OnMoveToTop(view); }, whenSelected);
    view.OnCommand(ID_MOVE_UP, [&view] { OnMoveUp(view); }, whenSelected);
    view.OnCommand(ID_MOVE_DOWN, [&view] { OnMoveDown(view); }, whenSelected);
    view.OnCommand(ID_MOVE_TOBOTTOM, [&view] { OnMoveToBottom(view); }, whenSelected);
}

void OnEditSelectAll(CMyFormView& view)
{
    view.itemList()->setRangeSelected(0, view.itemList()->count() - 1, true);
    view.OnSelchangeItems();
}

void OnEditSelectNone(CMyFormView& view)
{
    view.itemList()->setRangeSelected(0, view.itemList()->count() - 1, false);
    view.OnSelchangeItems();
}

void OnEditFind(CMyFormView& view)
{
    CFindDlg dialog(view.ui());
    if (dialog.DoModal() != IDOK || dialog.m_strEntry.empty())
        return;
    WaitCursor wait(view.ui());
    const FindText text(dialog.m_strEntry);
    const int n = view.itemList()->count();
    // Only ever adds to the selection; the whole shown line is searched.
    for (int i = 0; i < n; ++i)
        if (text.matches(view.itemList()->entryText(i)))
            view.itemList()->setSelected(i, true);
    view.OnSelchangeItems();
}

namespace {

std::vector<int> selectedPositions(CMyFormView& view)
{
    return view.itemList()->selectedPositions(view.itemList()->count());
}

std::string clearedText(int cleared)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d items were cleared.", cleared);
    return text;
}

} // namespace

void OnEditRename(CMyFormView& view)
{
    if (!hasNames(view.currentBank()))
        return;
    CRenameDlg dialog(view.ui());
    if (dialog.DoModal() != IDOK || dialog.m_strEntry.empty())
        return;
    WaitCursor wait(view.ui());
    view.itemList()->setVisible(false);
    view.SaveSelection();
    view.showEdit(renameItems(*view.GetDocument(), view.currentBank(), selectedPositions(view), dialog.m_strEntry));
    view.RestoreSelection();
    view.itemList()->setVisible(true);
}

void OnEditClear(CMyFormView& view)
{
    if (view.ui().messageBox("Are you sure you want to clear the selected items?",
                             MessageBoxButtons::YesNo)
        != IDYES)
        return;
    view.DeleteSelectedItems();
}

void OnEditClearEmpties(CMyFormView& view)
{
    if (!hasNames(view.currentBank()))
        return;
    if (view.ui().messageBox("Are you sure you want to clear the empty items?",
                             MessageBoxButtons::YesNo)
        != IDYES)
        return;
    const EditResult result = clearEmpties(*view.GetDocument(), view.currentBank(), view.keepLinks());
    if (result.count > 0)
        view.showEdit(result);
    else
        view.showLinks(result);
    view.ui().messageBox(clearedText(result.count));
}

namespace {

/// The frame every Move command shares: refuse with a tone when every entry is
/// selected, otherwise move and rebuild the list with the moved items selected.
void runMove(CMyFormView& view, MoveTo to)
{
    if (selectionCannotMove(view)) {
        view.ui().tone(440, 250);
        return;
    }
    const EditResult result = moveItems(*view.GetDocument(), view.currentBank(), selectedPositions(view), to,
                                        view.keepLinks());
    if (result.refusal)
        return;
    IListBox& list = *view.itemList();
    list.setRangeSelected(0, list.count() - 1, false);
    for (int position : result.positions)
        list.setSelected(position, true);
    view.SaveSelection();
    view.showEdit(result);
    view.RestoreSelection();
    view.ShowFirstSelected();
}

} // namespace

bool selectionCannotMove(CMyFormView& view)
{
    const IListBox* list = view.itemList();
    return list != nullptr && list->selectedCount() == list->count();
}

void OnMoveToTop(CMyFormView& view)
{
    runMove(view, MoveTo::Top);
}

void OnMoveUp(CMyFormView& view)
{
    runMove(view, MoveTo::Up);
}

void OnMoveDown(CMyFormView& view)
{
    runMove(view, MoveTo::Down);
}

void OnMoveToBottom(CMyFormView& view)
{
    runMove(view, MoveTo::Bottom);
}

} // namespace quorvex

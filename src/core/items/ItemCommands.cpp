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
#include "core/view/ItemSteps.h"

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

void OnEditRename(CMyFormView& view)
{
    if (!hasNames(view.currentBank()))
        return;
    CRenameDlg dialog(view.ui());
    if (dialog.DoModal() != IDOK || dialog.m_strEntry.empty())
        return;
    WaitCursor wait(view.ui());
    const std::string name = padName(dialog.m_strEntry);
    view.itemList()->setVisible(false);
    view.SaveSelection();
    RecordBuffer buffer{};
    const int n = view.itemList()->count();
    for (int i = 0; i < n; ++i) {
        if (!view.itemList()->isSelected(i) || !view.GetItem(i, buffer, -1))
            continue;
        std::memcpy(buffer.data(), name.data(), kNameLength);
        view.PutItem(i, buffer.data());
    }
    view.OnSelchangeBank();
    view.GetDocument()->SetModifiedFlag(true);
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
    RecordBuffer buffer{};
    int cleared = 0;
    const std::unique_ptr<ItemSteps> links = view.followSteps();
    // Backwards, so that the positions still to be visited stay valid.
    for (int i = view.itemList()->count() - 1; i >= 0; --i) {
        if (view.GetItem(i, buffer, -1) && isEmptyName(buffer.data())) {
            view.RemoveItem(i);
            links->removed(i);
            ++cleared;
        }
    }
    links->finish();
    if (cleared > 0) {
        view.OnSelchangeBank();
        view.GetDocument()->SetModifiedFlag(true);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%d items were cleared.", cleared);
    view.ui().messageBox(text);
}

namespace {

/// Takes the record at `from` out of the view's bank and puts it back at
/// `to`. Both must name places of the bank: a record is never taken out
/// unless it can go back in, and none is made up for a place the bank lacks.
void moveItem(CMyFormView& view, ItemSteps& links, int from, int to)
{
    const int count = view.GetItemCount(-1);
    if (from < 0 || from >= count || to < 0 || to >= count)
        return;
    RecordBuffer buffer{};
    view.GetItem(from, buffer, -1);
    const bool placeholder = view.IsPlaceholder(from);
    view.RemoveItem(from);
    view.InsertItem(to, buffer.data());
    view.SetPlaceholder(to, placeholder);
    links.moved(from, to);
}

/// The frame every Move command shares: refuse with a tone when every entry is
/// selected, otherwise move and rebuild the list with the selection kept.
template <class Moves>
void runMove(CMyFormView& view, Moves moves)
{
    IListBox& list = *view.itemList();
    const int n = list.count();
    if (selectionCannotMove(view)) {
        view.ui().tone(440, 250);
        return;
    }
    const std::unique_ptr<ItemSteps> links = view.followSteps();
    moves(list, n, *links);
    links->finish();
    // A file may hold two global blocks; the names come from the first.
    if (view.currentBank() == kBankGlobals)
        view.LoadCategoryNames();
    view.SaveSelection();
    view.OnSelchangeBank();
    view.RestoreSelection();
    view.ShowFirstSelected();
    view.GetDocument()->SetModifiedFlag(true);
}

} // namespace

bool selectionCannotMove(CMyFormView& view)
{
    const IListBox* list = view.itemList();
    return list != nullptr && list->selectedCount() == list->count();
}

void OnMoveToTop(CMyFormView& view)
{
    runMove(view, [&view](IListBox& list, int n, ItemSteps& links) {
        int t = 0;
        for (int i = 0; i < n; ++i) {
            if (!list.isSelected(i))
                continue;
            moveItem(view, links, i, 0);
            list.setSelected(i, false);
            list.setSelected(t, true);
            ++t;
        }
    });
}

void OnMoveUp(CMyFormView& view)
{
    runMove(view, [&view](IListBox& list, int n, ItemSteps& links) {
        for (int i = 1; i < n; ++i) {
            if (!list.isSelected(i))
                continue;
            moveItem(view, links, i, i - 1);
            list.setSelected(i, false);
            list.setSelected(i - 1, true);
        }
    });
}

void OnMoveDown(CMyFormView& view)
{
    runMove(view, [&view](IListBox& list, int n, ItemSteps& links) {
        for (int i = n - 2; i >= 0; --i) {
            if (!list.isSelected(i))
                continue;
            moveItem(view, links, i, i + 1);
            list.setSelected(i, false);
            list.setSelected(i + 1, true);
        }
    });
}

void OnMoveToBottom(CMyFormView& view)
{
    runMove(view, [&view](IListBox& list, int n, ItemSteps& links) {
        int b = n - 1;
        for (int i = n - 1; i >= 0; --i) {
            if (!list.isSelected(i))
                continue;
            // The bank holds n - 1 records at that moment: the record goes last.
            moveItem(view, links, i, n - 1);
            list.setSelected(i, false);
            list.setSelected(b, true);
            --b;
        }
    });
}

} // namespace quorvex

// The view's Cut, Copy, Paste, Duplicate and Paste Over through the item clipboard.
#include "ClipboardCommands.h"

// core
#include "core/view/CMyFormView.h"
#include "core/view/ItemClipboard.h"
#include "core/resources/CommandIds.h"
#include "core/document/CMDIDoc.h"
#include "core/ui/UiPort.h"
#include "core/edits/ItemEdits.h"

// std
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace quorvex {

void registerClipboardCommands(CMyFormView& view)
{
    const auto whenSelected = [&view](CCmdUI& cmd) { view.requireSelection(cmd); };
    view.OnCommand(ID_EDIT_CUT, [&view] { OnEditCut(view); }, whenSelected);
    view.OnCommand(ID_EDIT_COPY, [&view] { OnEditCopy(view); }, whenSelected);
    const auto whenPastable = [&view](CCmdUI& cmd) {
        cmd.Enable(view.CanPaste());
        // Why not, in the order CanPaste asks.
        if (cmd.enabled)
            return;
        if (view.clipboard().clipboardItems.empty())
            cmd.Disable("nothing was copied");
        else if (!isBank(view.currentBank()))
            cmd.Disable("no bank is shown");
        else
            cmd.Disable("items copied from "
                        + std::string(isBank(view.clipboard().clipboardBank)
                                          ? kBanks[static_cast<std::size_t>(view.clipboard().clipboardBank)].label
                                          : "no bank")
                        + " cannot be pasted into " + view.bankLabel());
    };
    view.OnCommand(ID_EDIT_PASTE, [&view] { OnEditPaste(view); }, whenPastable);
    view.OnCommand(ID_EDIT_DUPLICATE, [&view] { OnEditDuplicate(view); }, whenSelected);
    view.OnCommand(ID_TOOLS_PASTE_OVER, [&view] { OnToolsPasteOver(view); }, [&view, whenPastable](CCmdUI& cmd) {
        whenPastable(cmd);
        view.requireSelection(cmd);
    });
}

void OnEditCopy(CMyFormView& view)
{
    view.clipboard().clipboardItems.clear();
    view.clipboard().clipboardBank = view.currentBank();
    const std::size_t recordSize = kBanks[static_cast<std::size_t>(view.currentBank())].recordSize;
    RecordBuffer buffer{};
    const int n = view.itemList()->count();
    for (int i = 0; i < n; ++i) {
        if (!view.itemList()->isSelected(i) || !view.GetItem(i, buffer, -1))
            continue;
        view.clipboard().clipboardItems.emplace_back(buffer.begin(),
                                                     buffer.begin() + static_cast<std::ptrdiff_t>(recordSize));
    }
}

void OnEditCut(CMyFormView& view)
{
    OnEditCopy(view);
    view.DeleteSelectedItems();
}

namespace {

/// What the program says when the items do not fit.
std::string noRoomText(const Refusal& refusal)
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "You have %d item(s) to paste or duplicate but only %d space(s) available.\n\n"
                  "Select Clear Empties from the Edit menu to make more space or Clear other items.",
                  refusal.wanted, refusal.room);
    return text;
}

/// Shows a paste's or a duplicate's result: the list rebuilt with the first
/// item added seen, or why nothing was added.
void showAdded(CMyFormView& view, const EditResult& result)
{
    if (result.refusal) {
        if (result.refusal->reason == RefusalReason::NoRoom)
            view.ui().messageBox(noRoomText(*result.refusal));
        return;
    }
    view.showEdit(result);
    // Nothing ends selected; the first pasted item is seen all the same.
    view.itemList()->scrollToEntry(result.positions.empty() ? view.GetItemCount(-1) : result.positions.front());
}

} // namespace

void OnEditPaste(CMyFormView& view)
{
    showAdded(view, pasteItems(*view.GetDocument(), view.currentBank(), view.clipboard().clipboardBank,
                               view.clipboard().clipboardItems));
}

void OnEditDuplicate(CMyFormView& view)
{
    view.SaveSelection();
    // The copies go to the clipboard too, as a Copy would put them.
    OnEditCopy(view);
    showAdded(view, duplicateItems(*view.GetDocument(), view.currentBank(),
                                   view.itemList()->selectedPositions(view.itemList()->count())));
    view.RestoreSelection();
    view.ShowFirstSelected();
}

void OnToolsPasteOver(CMyFormView& view)
{
    IListBox& list = *view.itemList();
    const std::vector<int> selected = list.selectedPositions(1);
    if (!view.CanPaste() || selected.empty())
        return;
    const EditResult result = pasteOver(*view.GetDocument(), view.currentBank(), selected.front(),
                                        view.clipboard().clipboardBank, view.clipboard().clipboardItems,
                                        view.keepLinks());
    if (result.refusal)
        return;
    view.showLinks(result);
    if (result.banks.test(kBankGlobals))
        view.LoadCategoryNames();
    view.OnSelchangeBank();
    for (int position : result.positions)
        list.setSelected(position, true);
    view.OnSelchangeItems();
    view.ShowFirstSelected();
}

} // namespace quorvex

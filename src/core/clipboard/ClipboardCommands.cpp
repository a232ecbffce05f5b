// The view's Cut, Copy, Paste, Duplicate and Paste Over through the item clipboard.
#include "ClipboardCommands.h"

// core
#include "core/view/CMyFormView.h"
#include "core/view/ItemClipboard.h"
#include "core/resources/CommandIds.h"
#include "core/document/CMDIDoc.h"
#include "core/ui/UiPort.h"
#include "core/edits/ItemEdits.h"
#include "core/placing/CarriedItems.h"
#include "core/placing/ItemPlacing.h"

// std
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace quorvex {

// Connects the Edit and Tools clipboard commands to their handlers and enable rules, and carries
// them out on the view's current bank. Copy fills the view's clipboard with raw records, their
// source bank and their placeholder marks, and both Cut and Duplicate run it first. Paste and
// Duplicate hand the change to the document edit functions and share one routine that shows the
// result or the refusal. Paste Over replaces records in place, so it works out the fit and asks
// before leaving any out. The handlers capture the view by reference, so it must outlive its
// command table.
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
        // The last branch runs only with items copied and a real bank shown, so its text can name
        // the current bank.
        if (view.clipboard().clipboardItems.empty())
            cmd.Disable("nothing was copied");
        else if (!isBank(view.currentBank()))
            cmd.Disable("no bank is shown");
        else
            cmd.Disable(cannotPasteText(view.clipboard().clipboardBank, view.currentBank()));
    };
    view.OnCommand(ID_EDIT_PASTE, [&view] { OnEditPaste(view); }, whenPastable);
    view.OnCommand(ID_EDIT_DUPLICATE, [&view] { OnEditDuplicate(view); }, whenSelected);
    view.OnCommand(ID_TOOLS_PASTE_OVER, [&view] { OnToolsPasteOver(view); }, [&view, whenPastable](CCmdUI& cmd) {
        // This must come before the selection rule: it calls Enable with a yes or no, which could
        // turn the command back on after a refusal.
        whenPastable(cmd);
        view.requireSelection(cmd);
    });
}

// The old contents go first, so copying with nothing selected leaves the clipboard empty. The
// current bank must be a real one, because its number indexes kBanks directly.
void OnEditCopy(CMyFormView& view)
{
    view.clipboard().clipboardItems.clear();
    view.clipboard().clipboardPlaceholders.clear();
    view.clipboard().clipboardBank = view.currentBank();
    const RecordStore* store = bankStore(*view.GetDocument(), view.currentBank());
    std::vector<bool> marks;
    const std::size_t recordSize = kBanks[static_cast<std::size_t>(view.currentBank())].recordSize;
    RecordBuffer buffer{};
    const int n = view.itemList()->count();
    for (int i = 0; i < n; ++i) {
        // A record that cannot be read is skipped before either list grows, which keeps marks and
        // clipboardItems in step.
        if (!view.itemList()->isSelected(i) || !view.GetItem(i, buffer, -1))
            continue;
        // The buffer is sized for the largest record of any bank, so only this bank's recordSize
        // bytes are kept.
        view.clipboard().clipboardItems.emplace_back(buffer.begin(),
                                                     buffer.begin() + static_cast<std::ptrdiff_t>(recordSize));
        // Marks follow the order of the copied items, not list positions: copying rows 2, 5 and 6
        // with a placeholder at 5 gives false, true, false.
        marks.push_back(store && store->isPlaceholder(static_cast<std::size_t>(i)));
    }
    // The marks are stored only when at least one is true; an empty list therefore means that no
    // copied item is a placeholder.
    if (std::find(marks.begin(), marks.end(), true) != marks.end())
        view.clipboard().clipboardPlaceholders = std::move(marks);
    // What they play here, for Paste With Programs into another file.
    view.clipboard().clipboardPlayed
        = playedBy(*view.GetDocument(), view.currentBank(), view.clipboard().clipboardItems);
}

void OnEditCut(CMyFormView& view)
{
    // The copy must come first, since the records are gone from the bank after the delete.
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
        // Only a lack of room is explained in a message; any other refusal ends here silently,
        // with the list untouched.
        if (result.refusal->reason == RefusalReason::NoRoom)
            view.ui().messageBox(noRoomText(*result.refusal));
        return;
    }
    view.showEdit(result);
    // Nothing ends selected; the first pasted item is seen all the same.
    view.itemList()->scrollToEntry(result.positions.empty() ? view.GetItemCount(-1) : result.positions.front());
    if (result.placeholders > 0)
        view.ui().showStatus(copiedPlaceholdersText(result.placeholders, false));
}

} // namespace

void OnEditPaste(CMyFormView& view)
{
    showAdded(view, pasteItems(*view.GetDocument(), view.currentBank(), view.clipboard().clipboardBank,
                               view.clipboard().clipboardItems, view.clipboard().clipboardPlaceholders));
}

void OnEditDuplicate(CMyFormView& view)
{
    // Showing the result leaves nothing selected, so the selection is saved here and restored at
    // the end, even after a refusal.
    view.SaveSelection();
    // The copies go to the clipboard too, as a Copy would put them.
    OnEditCopy(view);
    // The copies are made from the selected positions in the document, not from the clipboard just
    // filled.
    showAdded(view, duplicateItems(*view.GetDocument(), view.currentBank(),
                                   view.itemList()->selectedPositions(view.itemList()->count())));
    view.RestoreSelection();
    view.ShowFirstSelected();
}

void OnToolsPasteOver(CMyFormView& view)
{
    IListBox& list = *view.itemList();
    const std::vector<int> selected = list.selectedPositions(1);
    // Besides repeating the enable rule, this guards the front() call below, which needs a
    // non-empty list.
    if (!view.CanPaste() || selected.empty())
        return;
    const auto& items = view.clipboard().clipboardItems;
    const int first = selected.front();
    // As many as the clipboard holds and the bank has places for, from the
    // first selected item down; nothing is left out without a word.
    const int k = pasteOverFits(static_cast<int>(items.size()), view.GetItemCount(-1), first);
    // With 5 items copied, 128 in the bank and place 126 selected first, k is 2 and the question
    // appears. k only decides and words the question; pasteOver gets the whole list.
    if (k < static_cast<int>(items.size())
        && view.ui().messageBox(pasteOverShortText(static_cast<int>(items.size()), k) + ". Paste "
                                    + (k == 1 ? "it" : "those") + " and leave the rest out?",
                                MessageBoxButtons::YesNo)
               != IDYES)
        return;
    const EditResult result
        = pasteOver(*view.GetDocument(), view.currentBank(), first, view.clipboard().clipboardBank, items,
                    view.keepLinks(), view.clipboard().clipboardPlaceholders);
    if (result.refusal)
        return;
    if (result.placeholders > 0)
        view.ui().showStatus(copiedPlaceholdersText(result.placeholders, true));
    view.showLinks(result);
    if (result.banks.test(kBankGlobals))
        view.LoadCategoryNames();
    // The list is rebuilt before the replaced positions are selected, because a rebuild would drop
    // that selection.
    view.OnSelchangeBank();
    for (int position : result.positions)
        list.setSelected(position, true);
    view.OnSelchangeItems();
    view.ShowFirstSelected();
}

int pasteOverFits(int copied, int count, int first)
{
    // A count of 128, first 126 and 5 copied gives 2; a first place at or past the end gives 0.
    // copied must not be negative, as clamp needs its lower bound not above its upper.
    return std::clamp(count - first, 0, copied);
}

std::string pasteOverShortText(int copied, int fits)
{
    // Each number picks its own singular or plural, and there is no full stop because Paste Over
    // appends its question.
    return std::to_string(copied) + (copied == 1 ? " item" : " items") + " copied; " + std::to_string(fits)
        + (fits == 1 ? " fits" : " fit") + " before the end of the bank";
}

} // namespace quorvex

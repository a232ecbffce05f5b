// The view's Cut, Copy, Paste and Duplicate through the item clipboard.
#include "ClipboardCommands.h"

// core
#include "core/view/CMyFormView.h"
#include "core/view/ItemClipboard.h"
#include "core/resources/CommandIds.h"
#include "core/document/CMDIDoc.h"
#include "core/ui/UiPort.h"

// std
#include <algorithm>
#include <cstdio>

namespace quorvex {

void registerClipboardCommands(CMyFormView& view)
{
    const auto whenSelected = [&view](CCmdUI& cmd) { view.requireSelection(cmd); };
    view.OnCommand(ID_EDIT_CUT, [&view] { OnEditCut(view); }, whenSelected);
    view.OnCommand(ID_EDIT_COPY, [&view] { OnEditCopy(view); }, whenSelected);
    view.OnCommand(ID_EDIT_PASTE, [&view] { OnEditPaste(view); }, [&view](CCmdUI& cmd) {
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
    });
    view.OnCommand(ID_EDIT_DUPLICATE, [&view] { OnEditDuplicate(view); }, whenSelected);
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

void OnEditPaste(CMyFormView& view)
{
    const int k = static_cast<int>(view.clipboard().clipboardItems.size());
    // A bank read from a file may hold more than the commands allow (25 drum
    // kits, two global blocks): it has no room at all, never a negative one.
    const int free = std::max(0, view.GetCapacity() - view.GetItemCount(-1));
    if (k > free) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "You have %d item(s) to paste or duplicate but only %d space(s) available.\n\n"
                      "Select Clear Empties from the Edit menu to make more space or Clear other items.",
                      k, free);
        view.ui().messageBox(text);
        return;
    }
    // Always appended: a paste never replaces or fills items of the bank.
    for (const std::vector<std::uint8_t>& record : view.clipboard().clipboardItems)
        view.PutItem(-1, record.data());
    if (view.currentBank() == kBankGlobals)
        view.LoadCategoryNames();
    view.OnSelchangeBank();
    view.GetDocument()->SetModifiedFlag(true);
}

void OnEditDuplicate(CMyFormView& view)
{
    view.SaveSelection();
    OnEditCopy(view);
    // Called directly: the copies come from this bank, so they always fit its group.
    OnEditPaste(view);
    view.RestoreSelection();
}

} // namespace quorvex

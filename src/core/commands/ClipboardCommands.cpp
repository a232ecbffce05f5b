// The view's Cut, Copy, Paste, Duplicate and Paste Over through the item clipboard.
#include "core/view/CMyFormView.h"

// core
#include "core/view/ItemClipboard.h"
#include "core/resources/CommandIds.h"
#include "core/document/CMDIDoc.h"
#include "core/ui/UiPort.h"
#include "core/view/LinkKeeper.h"

// std
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quorvex {

void CMyFormView::registerClipboardCommands()
{
    const auto whenSelected = [this](CCmdUI& cmd) { requireSelection(cmd); };
    OnCommand(ID_EDIT_CUT, [this] { OnEditCut(); }, whenSelected);
    OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); }, whenSelected);
    const auto whenPastable = [this](CCmdUI& cmd) {
        cmd.Enable(CanPaste());
        // Why not, in the order CanPaste asks.
        if (cmd.enabled)
            return;
        if (m_clipboard.clipboardItems.empty())
            cmd.Disable("nothing was copied");
        else if (!isBank(m_nBank))
            cmd.Disable("no bank is shown");
        else
            cmd.Disable("items copied from "
                        + std::string(isBank(m_clipboard.clipboardBank)
                                          ? kBanks[static_cast<std::size_t>(m_clipboard.clipboardBank)].label
                                          : "no bank")
                        + " cannot be pasted into " + bankLabel());
    };
    OnCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); }, whenPastable);
    OnCommand(ID_EDIT_DUPLICATE, [this] { OnEditDuplicate(); }, whenSelected);
    OnCommand(ID_TOOLS_PASTE_OVER, [this] { OnToolsPasteOver(); }, [this, whenPastable](CCmdUI& cmd) {
        whenPastable(cmd);
        requireSelection(cmd);
    });
}

void CMyFormView::OnEditCopy()
{
    m_clipboard.clipboardItems.clear();
    m_clipboard.clipboardBank = m_nBank;
    const std::size_t recordSize = kBanks[static_cast<std::size_t>(m_nBank)].recordSize;
    RecordBuffer buffer{};
    const int n = m_lbItems->count();
    for (int i = 0; i < n; ++i) {
        if (!m_lbItems->isSelected(i) || !GetItem(i, buffer, -1))
            continue;
        m_clipboard.clipboardItems.emplace_back(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(recordSize));
    }
}

void CMyFormView::OnEditCut()
{
    OnEditCopy();
    DeleteSelectedItems();
}

void CMyFormView::OnEditPaste()
{
    const int k = static_cast<int>(m_clipboard.clipboardItems.size());
    // A bank read from a file may hold more than the commands allow (25 drum
    // kits, two global blocks): it has no room at all, never a negative one.
    const int free = std::max(0, GetCapacity() - GetItemCount(-1));
    if (k > free) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "You have %d item(s) to paste or duplicate but only %d space(s) available.\n\n"
                      "Select Clear Empties from the Edit menu to make more space or Clear other items.",
                      k, free);
        m_ui.messageBox(text);
        return;
    }
    // Always appended: a paste never replaces or fills items of the bank.
    const int firstPasted = GetItemCount(-1);
    for (const std::vector<std::uint8_t>& record : m_clipboard.clipboardItems)
        PutItem(-1, record.data());
    if (m_nBank == kBankGlobals)
        LoadCategoryNames();
    OnSelchangeBank();
    // Nothing ends selected; the first pasted item is seen all the same.
    m_lbItems->scrollToEntry(firstPasted);
    m_pDocument->SetModifiedFlag(true);
}

void CMyFormView::OnEditDuplicate()
{
    SaveSelection();
    OnEditCopy();
    // Called directly: the copies come from this bank, so they always fit its group.
    OnEditPaste();
    RestoreSelection();
    ShowFirstSelected();
}

void CMyFormView::OnToolsPasteOver()
{
    const std::vector<int> selected = m_lbItems->selectedPositions(1);
    if (!CanPaste() || selected.empty())
        return;
    const int first = selected.front();
    // As many as the clipboard holds and the bank has places for, from the
    // first selected item down; nothing shifts and the bank keeps its size.
    const int k = std::min(static_cast<int>(m_clipboard.clipboardItems.size()), GetItemCount(-1) - first);
    LinkKeeper links(*this);
    RecordBuffer old{};
    int replaced = 0;
    for (int i = 0; i < k; ++i) {
        const std::vector<std::uint8_t>& record = m_clipboard.clipboardItems[static_cast<std::size_t>(i)];
        if (!GetItem(first + i, old, -1) || std::memcmp(old.data(), record.data(), record.size()) == 0)
            continue; // the same program stays: its timbres play what they played
        PutItem(first + i, record.data());
        links.replaced(first + i);
        ++replaced;
    }
    links.finish();
    if (m_nBank == kBankGlobals)
        LoadCategoryNames();
    OnSelchangeBank();
    for (int i = first; i < first + k; ++i)
        m_lbItems->setSelected(i, true);
    OnSelchangeItems();
    ShowFirstSelected();
    if (replaced > 0)
        m_pDocument->SetModifiedFlag(true);
}

} // namespace quorvex

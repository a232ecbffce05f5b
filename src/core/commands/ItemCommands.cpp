// The view's selection, find, rename, clear and move commands.
#include "core/view/CMyFormView.h"

// core
#include "CFindDlg.h"
#include "core/view/FindText.h"
#include "CRenameDlg.h"
#include "core/resources/CommandIds.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"
#include "core/ui/UiPort.h"
#include "core/view/LinkKeeper.h"

// std
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quorvex {

void CMyFormView::registerItemCommands()
{
    const auto whenListHasEntries = [this](CCmdUI& cmd) { requireListEntries(cmd); };
    const auto whenSelected = [this](CCmdUI& cmd) { requireSelection(cmd); };
    // The global block has no name: its first 16 bytes are global data, which
    // Rename would overwrite and Clear Empties could take for an empty name.
    // Both commands therefore stay disabled while the Globals bank is shown
    // (and their handlers refuse it, for callers that skip the rule).
    const auto outsideGlobals = [this](CCmdUI& cmd) {
        cmd.Require(m_nBank != kBankGlobals, "not available on the Globals bank, whose block has no name");
    };

    OnCommand(ID_EDIT_SELECT_ALL, [this] { OnEditSelectAll(); }, whenListHasEntries);
    OnCommand(ID_EDIT_SELECTNONE, [this] { OnEditSelectNone(); }, whenSelected);
    OnCommand(ID_EDIT_FIND, [this] { OnEditFind(); }, whenListHasEntries);
    OnCommand(ID_EDIT_RENAME, [this] { OnEditRename(); }, [this, outsideGlobals](CCmdUI& cmd) {
        outsideGlobals(cmd);
        requireSelection(cmd);
    });
    OnCommand(ID_EDIT_CLEAR, [this] { OnEditClear(); }, whenSelected);
    OnCommand(ID_EDIT_CLEAR_ALL, [this] { OnEditClearEmpties(); }, [this, outsideGlobals](CCmdUI& cmd) {
        outsideGlobals(cmd);
        requireListEntries(cmd);
    });
    OnCommand(ID_MOVE_TOTOP, [this] { OnMoveToTop(); }, whenSelected);
    OnCommand(ID_MOVE_UP, [this] { OnMoveUp(); }, whenSelected);
    OnCommand(ID_MOVE_DOWN, [this] { OnMoveDown(); }, whenSelected);
    OnCommand(ID_MOVE_TOBOTTOM, [this] { OnMoveToBottom(); }, whenSelected);
}

void CMyFormView::OnEditSelectAll()
{
    m_lbItems->setRangeSelected(0, m_lbItems->count() - 1, true);
    OnSelchangeItems();
}

void CMyFormView::OnEditSelectNone()
{
    m_lbItems->setRangeSelected(0, m_lbItems->count() - 1, false);
    OnSelchangeItems();
}

void CMyFormView::OnEditFind()
{
    CFindDlg dialog(m_ui);
    if (dialog.DoModal() != IDOK || dialog.m_strEntry.empty())
        return;
    WaitCursor wait(m_ui);
    const FindText text(dialog.m_strEntry);
    const int n = m_lbItems->count();
    // Only ever adds to the selection; the whole shown line is searched.
    for (int i = 0; i < n; ++i)
        if (text.matches(m_lbItems->entryText(i)))
            m_lbItems->setSelected(i, true);
    OnSelchangeItems();
}

void CMyFormView::OnEditRename()
{
    if (m_nBank == kBankGlobals)
        return;
    CRenameDlg dialog(m_ui);
    if (dialog.DoModal() != IDOK || dialog.m_strEntry.empty())
        return;
    WaitCursor wait(m_ui);
    const std::string name = padName(dialog.m_strEntry);
    m_lbItems->setVisible(false);
    SaveSelection();
    RecordBuffer buffer{};
    const int n = m_lbItems->count();
    for (int i = 0; i < n; ++i) {
        if (!m_lbItems->isSelected(i) || !GetItem(i, buffer, -1))
            continue;
        std::memcpy(buffer.data(), name.data(), kNameLength);
        PutItem(i, buffer.data());
    }
    OnSelchangeBank();
    m_pDocument->SetModifiedFlag(true);
    RestoreSelection();
    m_lbItems->setVisible(true);
}

void CMyFormView::OnEditClear()
{
    if (m_ui.messageBox("Are you sure you want to clear the selected items?",
                        MessageBoxButtons::YesNo)
        != IDYES)
        return;
    DeleteSelectedItems();
}

void CMyFormView::OnEditClearEmpties()
{
    if (m_nBank == kBankGlobals)
        return;
    if (m_ui.messageBox("Are you sure you want to clear the empty items?",
                        MessageBoxButtons::YesNo)
        != IDYES)
        return;
    RecordBuffer buffer{};
    int cleared = 0;
    LinkKeeper links(*this);
    // Backwards, so that the positions still to be visited stay valid.
    for (int i = m_lbItems->count() - 1; i >= 0; --i) {
        if (GetItem(i, buffer, -1) && isEmptyName(buffer.data())) {
            RemoveItem(i);
            links.removed(i);
            ++cleared;
        }
    }
    links.finish();
    if (cleared > 0) {
        OnSelchangeBank();
        m_pDocument->SetModifiedFlag(true);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%d items were cleared.", cleared);
    m_ui.messageBox(text);
}

namespace {

/// Takes the record at `from` out of the view's bank and puts it back at
/// `to`. Both must name places of the bank: a record is never taken out
/// unless it can go back in, and none is made up for a place the bank lacks.
void moveItem(CMyFormView& view, LinkKeeper& links, int from, int to)
{
    const int count = view.GetItemCount(-1);
    if (from < 0 || from >= count || to < 0 || to >= count)
        return;
    RecordBuffer buffer{};
    view.GetItem(from, buffer, -1);
    view.RemoveItem(from);
    view.InsertItem(to, buffer.data());
    links.moved(from, to);
}

/// The frame every Move command shares: refuse with a tone when every entry is
/// selected, otherwise move and rebuild the list with the selection kept.
template <class Moves>
void runMove(CMyFormView& view, Moves moves)
{
    IListBox& list = *view.itemList();
    const int n = list.count();
    if (list.selectedCount() == n) {
        view.ui().tone(440, 250);
        return;
    }
    LinkKeeper links(view);
    moves(list, n, links);
    links.finish();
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

void CMyFormView::OnMoveToTop()
{
    runMove(*this, [this](IListBox& list, int n, LinkKeeper& links) {
        int t = 0;
        for (int i = 0; i < n; ++i) {
            if (!list.isSelected(i))
                continue;
            moveItem(*this, links, i, 0);
            list.setSelected(i, false);
            list.setSelected(t, true);
            ++t;
        }
    });
}

void CMyFormView::OnMoveUp()
{
    runMove(*this, [this](IListBox& list, int n, LinkKeeper& links) {
        for (int i = 1; i < n; ++i) {
            if (!list.isSelected(i))
                continue;
            moveItem(*this, links, i, i - 1);
            list.setSelected(i, false);
            list.setSelected(i - 1, true);
        }
    });
}

void CMyFormView::OnMoveDown()
{
    runMove(*this, [this](IListBox& list, int n, LinkKeeper& links) {
        for (int i = n - 2; i >= 0; --i) {
            if (!list.isSelected(i))
                continue;
            moveItem(*this, links, i, i + 1);
            list.setSelected(i, false);
            list.setSelected(i + 1, true);
        }
    });
}

void CMyFormView::OnMoveToBottom()
{
    runMove(*this, [this](IListBox& list, int n, LinkKeeper& links) {
        int b = n - 1;
        for (int i = n - 1; i >= 0; --i) {
            if (!list.isSelected(i))
                continue;
            // The bank holds n - 1 records at that moment: the record goes last.
            moveItem(*this, links, i, n - 1);
            list.setSelected(i, false);
            list.setSelected(b, true);
            --b;
        }
    });
}

} // namespace quorvex

// The view's drops, Paste With Programs and Initialize.
#include "PlacingCommands.h"

// core
#include "CPasteWithProgramsDlg.h"
#include "core/document/CMDIDoc.h"
#include "core/resources/CommandIds.h"
#include "core/ui/UiPort.h"
#include "core/view/CMyFormView.h"
#include "core/view/ItemClipboard.h"
#include "core/edits/ItemEdits.h"

// std
#include <algorithm>
#include <cstdio>
#include <memory>

namespace quorvex {

namespace {

/// Shows the view's bank afresh with first, first + 1, ... selected and in view.
void showPlaced(CMyFormView& view, int first, int count)
{
    // The category names are loaded again before the Globals bank is shown afresh.
    if (view.currentBank() == kBankGlobals)
        view.LoadCategoryNames();
    // The order matters: the bank is shown anew first, then the rows are selected in the list,
    // then OnSelchangeItems lets the view take up that selection, and ShowFirstSelected can rely
    // on it.
    view.OnSelchangeBank();
    IListBox& list = *view.itemList();
    for (int i = first; i < first + count; ++i)
        list.setSelected(i, true);
    view.OnSelchangeItems();
    view.ShowFirstSelected();
}

/// Whether items of this bank play anything another file would need.
bool playsOthers(BankIndex bank)
{
    return isCombinationBank(bank) || isProgramBank(bank);
}

/// Runs the plan dialog when the items play anything; false when the user cancels.
bool choosePlan(CMyFormView& view, const CarriedItems& items, int first, BankIndex& programBank, bool& without)
{
    // Both outputs are set before anything else, so a caller that gets true without a dialog still
    // has a valid choice: programs go where they came from, and nothing is left behind.
    programBank = kProgramsWhereTheyCameFrom;
    without = false;
    if (planWithPrograms(view, items, first, programBank).items.empty())
        return true;
    // The dialog calls this for its first plan and again for each bank chosen. The captured
    // references are good for that long, because the dialog lives only within this function.
    CPasteWithProgramsDlg dialog(view.ui(), [&view, &items, first](BankIndex bank) {
        return planWithPrograms(view, items, first, bank);
    });
    if (dialog.DoModal() != IDOK)
        return false;
    programBank = dialog.m_programBank;
    without = dialog.m_without;
    return true;
}

} // namespace

void registerPlacingCommands(CMyFormView& view)
{
    view.OnCommand(ID_TOOLS_PASTE_WITH_PROGRAMS, [&view] { OnToolsPasteWithPrograms(view); }, [&view](CCmdUI& cmd) {
        const ItemClipboard& clipboard = view.clipboard();
        cmd.Require(!clipboard.clipboardItems.empty(), "nothing was copied");
        cmd.Require(isBank(view.currentBank()), "no bank is shown");
        // The reason is given as a function because its words depend on the clipboard's bank and
        // the bank shown.
        cmd.Require(view.CanPaste(), [&view] { return cannotPasteText(view.clipboard().clipboardBank, view.currentBank()); });
        cmd.Require(playsOthers(clipboard.clipboardBank), "only combinations and programs play other items");
    });
    view.OnCommand(ID_TOOLS_INITIALIZE, [&view] { OnToolsInitialize(view); }, [&view](CCmdUI& cmd) {
        cmd.Require(hasNames(view.currentBank()), "not available on the Globals bank, whose block has no name");
        view.requireSelection(cmd);
    });
}

CarriedItems clipboardItems(const CMyFormView& view)
{
    const ItemClipboard& clipboard = view.clipboard();
    CarriedItems items;
    items.bank = clipboard.clipboardBank;
    items.records = clipboard.clipboardItems;
    items.placeholders = clipboard.clipboardPlaceholders;
    // The records get no position from the clipboard, but one kNoPosition for each keeps the list
    // in step with them.
    items.positions.assign(items.records.size(), CarriedItems::kNoPosition);
    items.played = clipboard.clipboardPlayed;
    return items;
}

void OnToolsPasteWithPrograms(CMyFormView& view)
{
    if (!view.CanPaste())
        return;
    const CarriedItems items = clipboardItems(view);
    // Only the first selected item matters, as the place where the paste begins. With nothing
    // selected, first is -1.
    const std::vector<int> selected = view.itemList()->selectedPositions(1);
    const int first = selected.empty() ? -1 : selected.front();
    // Without a selection the items need free places. With a capacity of 128, 126 items present
    // and 5 copied, free is 2, so the user is told and the paste ends before any plan is shown.
    if (first < 0) {
        const int k = static_cast<int>(items.records.size());
        const int free = std::max(0, view.GetCapacity() - view.GetItemCount(-1));
        if (k > free) {
            view.ui().messageBox(pasteCapacityText(k, free));
            return;
        }
    }
    BankIndex programBank = kProgramsWhereTheyCameFrom;
    bool without = false;
    // A cancelled dialog ends here, before anything has been placed.
    if (!choosePlan(view, items, first, programBank, without))
        return;
    placeWithPrograms(view, items, first, programBank, without);
}

void OnToolsInitialize(CMyFormView& view)
{
    const BankIndex bank = view.currentBank();
    if (!hasNames(bank))
        return;
    IListBox& list = *view.itemList();
    // The list's own count serves as the limit, so the whole selection is taken.
    const InitializeResult result
        = initializeItems(*view.GetDocument(), bank, list.selectedPositions(list.count()));
    // The list is shown anew only when a record changed. The selection is saved before
    // OnSelchangeBank and restored after it, so the user's items are selected again; the status
    // text is shown in either case.
    if (!result.initialized.empty()) {
        view.SaveSelection();
        view.OnSelchangeBank();
        view.RestoreSelection();
        view.ShowFirstSelected();
    }
    view.ui().showStatus(initializeText(result));
}

DropPreview previewDrop(CMyFormView& view, BankIndex itemsBank, int itemCount, int row, DropAction action)
{
    DropPreview preview;
    const BankIndex bank = view.currentBank();
    if (!isBank(bank)) {
        preview.refusal = "no bank is shown";
        return preview;
    }
    // A move stays within one bank. Its row is a gap and not an item, so it is not checked here:
    // the end of the list is a valid target, and moveItemsTo clamps anything outside.
    if (action == DropAction::Move) {
        preview.accepted = itemsBank == bank && itemCount > 0;
        preview.count = itemCount;
        if (!preview.accepted)
            preview.refusal = cannotPasteText(itemsBank, bank);
        return preview;
    }
    if (!canPlace(itemsBank, bank)) {
        preview.refusal = cannotPasteText(itemsBank, bank);
        return preview;
    }
    const int n = view.GetItemCount(-1);
    // A copy replaces items, so it needs one under the pointer; the row just past the last item is
    // refused, unlike for a move.
    if (row < 0 || row >= n) {
        preview.refusal = "drop the items onto the item they are to replace";
        return preview;
    }
    preview.accepted = itemCount > 0;
    preview.first = row;
    // Dropping 5 items on row 126 of 128 gives a count of 2 and 3 left out.
    preview.count = fittingOver(itemCount, row, n);
    preview.leftOut = itemCount - preview.count;
    return preview;
}

bool dropItems(CMyFormView& view, const CarriedItems& items, int row, DropAction action)
{
    CMDIDoc& doc = *view.GetDocument();
    const BankIndex bank = view.currentBank();
    const int itemCount = static_cast<int>(items.records.size());
    // The drop decides by the same function as the preview, so both accept and refuse the same
    // cases with the same words.
    const DropPreview preview = previewDrop(view, items.bank, itemCount, row, action);
    if (!preview.accepted) {
        view.ui().showStatus(preview.refusal);
        return false;
    }
    bool changed = false;
    if (action == DropAction::Move) {
        std::vector<int> positions;
        // Items without a known position cannot be moved and are left out. The rest are sorted,
        // because moveItemsTo passes over a position that does not ascend.
        for (int p : items.positions)
            if (p != CarriedItems::kNoPosition)
                positions.push_back(p);
        std::sort(positions.begin(), positions.end());
        view.RunAsStep("Move", [&] {
            const EditResult result = moveItemsTo(doc, bank, positions, row, view.keepLinks());
            // No bank flagged means every item stood there already: the list is not refreshed and
            // changed stays false.
            if (result.banks.none())
                return;
            view.showLinks(result);
            // Moved items stand together, so the first position and the number of them describe
            // the whole block.
            if (!result.positions.empty())
                showPlaced(view, result.positions.front(), static_cast<int>(result.positions.size()));
            changed = true;
        });
        return changed;
    }
    // Asked before any step begins, so answering No leaves the document as it was.
    if (preview.leftOut > 0) {
        char text[200];
        std::snprintf(text, sizeof text, "Only %d of the %d items fit before the end of %s.\n\nDrop those %d?",
                      preview.count, itemCount, kBanks[static_cast<std::size_t>(bank)].label.data(), preview.count);
        if (view.ui().messageBox(text, MessageBoxButtons::YesNo) != IDYES)
            return false;
    }
    // Items of other kinds of bank play nothing that could be brought along, so for them this
    // action goes on to the plain drop below.
    if (action == DropAction::CopyWithPrograms && playsOthers(items.bank)) {
        BankIndex programBank = kProgramsWhereTheyCameFrom;
        bool without = false;
        // The plan is chosen outside the step as well; cancelling returns before RunAsStep is
        // reached.
        if (!choosePlan(view, items, row, programBank, without))
            return false;
        view.RunAsStep("Drop", [&] {
            changed = placeWithPrograms(view, items, row, programBank, without).outcome
                == WithProgramsResult::Outcome::Placed;
        });
        return changed;
    }
    view.RunAsStep("Drop", [&] {
        // Limits the span to the records that fit, so the ones beyond the end of the bank are not
        // handed to pasteOver. The row was accepted above, so at least one fits.
        const int fits = fittingOver(itemCount, row, view.GetItemCount(-1));
        const EditResult result = pasteOver(doc, bank, row, items.bank,
                                            std::span(items.records.data(), static_cast<std::size_t>(fits)),
                                            view.keepLinks(), items.placeholders);
        changed = result.count > 0;
        view.showLinks(result);
        showPlaced(view, row, static_cast<int>(result.positions.size()));
        if (result.placeholders > 0)
            view.ui().showStatus(copiedPlaceholdersText(result.placeholders, true));
    });
    return changed;
}

ProgramPlan planWithPrograms(CMyFormView& view, const CarriedItems& items, int first, BankIndex programBank)
{
    // Plans for the view's own document and the bank it shows now, so a change of bank changes the
    // target.
    return planWithPrograms(*view.GetDocument(), view.currentBank(), items, first, programBank);
}

WithProgramsResult placeWithPrograms(CMyFormView& view, const CarriedItems& items, int first, BankIndex programBank,
                                     bool without)
{
    const WithProgramsResult result
        = placeWithPrograms(*view.GetDocument(), view.currentBank(), items, first, programBank, without, view.keepLinks());
    // When nothing was placed, the list and the status bar stay untouched, and the caller learns
    // why from the outcome.
    if (result.outcome != WithProgramsResult::Outcome::Placed)
        return result;
    // showLinks takes an EditResult, so the links are put into one that is otherwise empty.
    if (result.links) {
        EditResult links;
        links.links = result.links;
        view.showLinks(links);
    }
    showPlaced(view, result.first, result.placed);
    std::string status = broughtAlongText(result.plan);
    // Placeholders add a second part to the same status text, worded by whether the items went
    // over others or were added.
    if (result.placeholders > 0)
        status += "; " + copiedPlaceholdersText(result.placeholders, result.over);
    view.ui().showStatus(status);
    return result;
}

} // namespace quorvex

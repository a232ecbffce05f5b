// The Edit command of the library view: the combination editor.
#include "EditCombinationCommands.h"

// core
#include "core/document/NameText.h"
#include "core/view/CMyFormView.h"
#include "CEditCombinationDlg.h"
#include "core/view/FormatText.h"
#include "core/resources/CommandIds.h"
#include "core/document/CMDIDoc.h"
#include "core/document/BankIndex.h"
#include "core/document/RecordFields.h"
#include "core/edits/TimbreEdits.h"

// std
#include <cstring>

namespace quorvex {

void registerEditCombinationCommands(CMyFormView& view)
{
    // Enabled only for a combination bank with exactly one item selected. A view without an item
    // list passes the count test here, and OnEditItem returns early for it.
    view.OnCommand(ID_EDIT_ITEM, [&view] { OnEditItem(view); }, [&view](CCmdUI& cmd) {
        cmd.Require(isCombinationBank(view.currentBank()), "only combinations have timbres to edit");
        view.requireSelection(cmd);
        cmd.Require(view.itemList() == nullptr || view.itemList()->selectedCount() == 1,
                    "the editor takes one item at a time");
    });
}

void OnEditItem(CMyFormView& view)
{
    // Checked again because this function is also declared for direct callers, who bypass the
    // enable rule.
    if (!isCombinationBank(view.currentBank()) || view.itemList() == nullptr)
        return;
    const int count = view.itemList()->count();
    // The one-item limit is not repeated here: with several items selected, the editor opens for
    // them one after another in list order.
    for (int i = 0; i < count; ++i) {
        if (!view.itemList()->isSelected(i))
            continue;
        RecordBuffer item{};
        if (!view.GetItem(i, item))
            continue;
        // The dialog edits this copy and writes to it only on OK, so a cancelled run leaves the
        // document as it was. The copy lives on the stack, which suffices because RunEditor
        // returns only after the dialog has closed.
        CombinationRecord copy;
        std::memcpy(copy.data(), item.data(), CombinationRecord::kSize);
        const std::string header = formatText("%c %.3d  %s", bankLetter(view.currentBank()), i,
                                              nameText(visibleText(recordName(copy.data()))).c_str());
        CEditCombinationDlg dialog(view.ui());
        if (dialog.RunEditor(header, &copy, &view) != IDOK)
            continue;
        // Nothing the list shows has changed, so it is not refilled.
        storeTimbres(*view.GetDocument(), view.currentBank(), i, copy);
    }
}

} // namespace quorvex

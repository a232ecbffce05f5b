// The category commands of the library view: Edit Categories (the item
// categories, or the category names on the Globals bank) and Find By
// Category; and their entries in the view's command table.
#include "CategoryCommands.h"

// core
#include "core/view/CMyFormView.h"
#include "CCategoryNamesDlg.h"
#include "CFindByCategoryDlg.h"
#include "CSetCategoriesDlg.h"
#include "CategoryRules.h"
#include "core/resources/CommandIds.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"
#include "core/edits/CategoryEdits.h"
#include "core/ui/UiPort.h"

// std
#include <cstring>

namespace quorvex {

void registerCategoryCommands(CMyFormView& view)
{
    // Each rule names the bank first, then the file, then the selection, so a
    // refusal gives the reason that no other selection would mend.
    const auto noCategories = [&view] { return view.bankLabel() + " items have no categories"; };
    const auto requireNames = [&view](CCmdUI& cmd) {
        const std::optional<std::string> refusal = categoryNamesRefusal(view);
        cmd.Require(!refusal, refusal.value_or(""));
    };
    // A view not filled yet has no bank to refuse by; its empty list refuses.
    const auto edits = [&view] {
        return isBank(view.currentBank()) ? categoryEditOn(view.currentBank()) : CategoryEdit::ItemCategories;
    };
    view.OnCommand(ID_EDIT_CATEGORIES, [&view] { OnEditCategories(view); },
                   [&view, noCategories, requireNames, edits](CCmdUI& cmd) {
        cmd.Require(edits() != CategoryEdit::Nothing, noCategories);
        requireNames(cmd);
        view.requireSelection(cmd);
    });
    view.OnCommand(ID_EDIT_FINDBYCATEGORY, [&view] { OnFindByCategory(view); },
              [&view, noCategories, requireNames, edits](CCmdUI& cmd) {
                  cmd.Require(edits() == CategoryEdit::ItemCategories, noCategories);
                  requireNames(cmd);
                  view.requireListEntries(cmd);
              });
    // A double click in the list runs Edit Categories.
    view.setDoubleClickCommand(ID_EDIT_CATEGORIES);
}

void OnEditCategories(CMyFormView& view)
{
    if (view.itemList() == nullptr)
        return;

    if (categoryEditOn(view.currentBank()) == CategoryEdit::CategoryNames) {
        const int position = view.itemList()->caretIndex();
        if (position < 0)
            return; // a double-click on an empty Globals list
        RecordBuffer item{};
        if (!view.GetItem(position, item))
            return;
        GlobalRecord global;
        std::memcpy(global.data(), item.data(), GlobalRecord::kSize);
        CCategoryNamesDlg dialog(global, view.ui());
        if (dialog.DoModal() != IDOK)
            return;
        // The other views of the document take the new names when the
        // command's step ends, as after every change of the Globals bank.
        if (storeCategoryNames(*view.GetDocument(), position, dialog.m_globalRecord))
            view.LoadCategoryNames();
        return;
    }

    if (categoryEditOn(view.currentBank()) != CategoryEdit::ItemCategories)
        return; // Drums: nothing to set
    const bool combinations = usesCombinationCategories(view.currentBank());
    CSetCategoriesDlg dialog(combinations ? view.combinationCategoryNames() : view.programCategoryNames(), view.ui());
    if (dialog.DoModal() != IDOK)
        return;

    const std::optional<int> factory = dialog.m_nSelectMode == kSelectFactory || dialog.m_nSelectMode == kSelectBoth
        ? std::optional<int>(dialog.m_nFactoryIndex)
        : std::nullopt;
    const std::optional<int> user = dialog.m_nSelectMode == kSelectUser || dialog.m_nSelectMode == kSelectBoth
        ? std::optional<int>(dialog.m_nUserIndex)
        : std::nullopt;
    if (!factory && !user)
        return;
    WaitCursor wait(view.ui());
    view.itemList()->setVisible(false);
    view.SaveSelection();
    view.showEdit(setCategories(*view.GetDocument(), view.currentBank(),
                                view.itemList()->selectedPositions(view.itemList()->count()), factory, user));
    view.RestoreSelection();
    view.itemList()->setVisible(true);
}

void OnFindByCategory(CMyFormView& view)
{
    const BankIndex bank = view.currentBank();
    if (view.itemList() == nullptr || categoryEditOn(bank) != CategoryEdit::ItemCategories)
        return;
    CFindByCategoryDlg dialog(usesCombinationCategories(bank) ? view.combinationCategoryNames() : view.programCategoryNames(),
                              view.ui());
    if (dialog.DoModal() != IDOK)
        return;

    WaitCursor wait(view.ui());
    // Only ever selects: items that do not match keep their state.
    for (int i : itemsInCategories(*view.GetDocument(), bank, dialog.m_nSelectMode, dialog.m_nFactoryIndex,
                                   dialog.m_nUserIndex))
        view.itemList()->setSelected(i, true);
    view.OnSelchangeItems();
}

} // namespace quorvex

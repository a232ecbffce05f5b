// The category commands of the library view: Edit Categories (the item
// categories, or the category names on the Globals bank) and Find By
// Category; and the command table entries of this folder's commands.
#include "core/view/CMyFormView.h"

// core
#include "CCategoryNamesDlg.h"
#include "CFindByCategoryDlg.h"
#include "CSetCategoriesDlg.h"
#include "core/resources/CommandIds.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"
#include "core/ui/UiPort.h"

// std
#include <cstring>

namespace quorvex {

namespace {

/// The categories byte after the dialog's choice.
std::uint8_t chosenCategories(std::uint8_t categories, const CCategoryChoiceDlg& choice)
{
    switch (choice.m_nSelectMode) {
    case kSelectFactory: return withFactoryCategory(categories, choice.m_nFactoryIndex);
    case kSelectUser: return withUserCategory(categories, choice.m_nUserIndex);
    case kSelectBoth: return withBothCategories(choice.m_nFactoryIndex, choice.m_nUserIndex);
    default: return categories;
    }
}

bool matchesCategories(std::uint8_t categories, const CCategoryChoiceDlg& choice)
{
    const int a = factoryCategory(categories);
    const int b = userCategory(categories);
    switch (choice.m_nSelectMode) {
    case kSelectFactory: return a == choice.m_nFactoryIndex;
    case kSelectUser: return b == choice.m_nUserIndex;
    case kSelectBoth: return a == choice.m_nFactoryIndex && b == choice.m_nUserIndex;
    case kSelectEither: return a == choice.m_nFactoryIndex || b == choice.m_nUserIndex;
    default: return false;
    }
}

} // namespace

void CMyFormView::registerCategoryCommands()
{
    // Each rule names the bank first, then the file, then the selection, so a
    // refusal gives the reason that no other selection would mend.
    const auto noCategories = [this] { return bankLabel() + " items have no categories"; };
    constexpr std::string_view kNoNames = "the file has no global block, so there are no category names";
    OnCommand(ID_EDIT_CATEGORIES, [this] { OnEditCategories(); }, [this, noCategories, kNoNames](CCmdUI& cmd) {
        cmd.Require(m_nBank != kBankDrums, noCategories);
        cmd.Require(HasGlobals(), kNoNames);
        requireSelection(cmd);
    });
    OnCommand(ID_EDIT_FINDBYCATEGORY, [this] { OnFindByCategory(); },
              [this, noCategories, kNoNames](CCmdUI& cmd) {
                  cmd.Require(m_nBank != kBankDrums && m_nBank != kBankGlobals, noCategories);
                  cmd.Require(HasGlobals(), kNoNames);
                  requireListEntries(cmd);
              });
    OnCommand(ID_EDIT_VIEWLINKS, [this] { OnViewLinks(); }, [this](CCmdUI& cmd) {
        cmd.Require(m_nBank != kBankGlobals, "only programs, solos, combinations and drum kits have links");
        requireSelection(cmd);
    });
    OnCommand(ID_EDIT_ITEM, [this] { OnEditItem(); }, [this](CCmdUI& cmd) {
        cmd.Require(isCombinationBank(m_nBank), "only combinations have timbres to edit");
        requireSelection(cmd);
        cmd.Require(m_lbItems == nullptr || m_lbItems->selectedCount() == 1, "the editor takes one item at a time");
    });
}

void CMyFormView::OnEditCategories()
{
    if (m_lbItems == nullptr)
        return;

    if (m_nBank == kBankGlobals) {
        const int position = m_lbItems->caretIndex();
        if (position < 0)
            return; // a double-click on an empty Globals list
        RecordBuffer item{};
        if (!GetItem(position, item))
            return;
        GlobalRecord global;
        std::memcpy(global.data(), item.data(), GlobalRecord::kSize);
        CCategoryNamesDlg dialog(global, m_ui);
        if (dialog.DoModal() != IDOK)
            return;
        PutItem(position, dialog.m_globalRecord.data());
        // The other views of the document take the new names when the command
        // ends (TellOtherViews), as after every change of the Globals bank.
        LoadCategoryNames();
        m_pDocument->SetModifiedFlag(true);
        return;
    }

    if (!isBank(m_nBank) || !kBanks[static_cast<std::size_t>(m_nBank)].hasCategories)
        return; // Drums: nothing to set
    const bool combinations = isCombinationBank(m_nBank);
    CSetCategoriesDlg dialog(combinations ? m_combinationCategoryNames : m_programCategoryNames, m_ui);
    if (dialog.DoModal() != IDOK)
        return;

    WaitCursor wait(m_ui);
    m_lbItems->setVisible(false);
    SaveSelection();
    const int count = m_lbItems->count();
    RecordBuffer item{};
    for (int i = 0; i < count; ++i) {
        if (!m_lbItems->isSelected(i) || !GetItem(i, item))
            continue;
        item[kCategoriesOffset] = chosenCategories(item[kCategoriesOffset], dialog);
        PutItem(i, item.data());
    }
    OnSelchangeBank();
    m_pDocument->SetModifiedFlag(true);
    RestoreSelection();
    m_lbItems->setVisible(true);
}

void CMyFormView::OnFindByCategory()
{
    if (m_lbItems == nullptr || !isBank(m_nBank) || !kBanks[static_cast<std::size_t>(m_nBank)].hasCategories)
        return;
    CFindByCategoryDlg dialog(isCombinationBank(m_nBank) ? m_combinationCategoryNames : m_programCategoryNames,
                              m_ui);
    if (dialog.DoModal() != IDOK)
        return;

    WaitCursor wait(m_ui);
    const int count = m_lbItems->count();
    RecordBuffer item{};
    // Only ever selects: items that do not match keep their state.
    for (int i = 0; i < count; ++i) {
        if (GetItem(i, item) && matchesCategories(item[kCategoriesOffset], dialog))
            m_lbItems->setSelected(i, true);
    }
    OnSelchangeItems();
}

} // namespace quorvex

/*
 * Shows four lists of category names and writes one new name to every selected entry. Edits go to
 * the dialog's own record first, and the lists are then rebuilt from it, so the record decides
 * what is shown. Callers read that record after the dialog closes.
 */
#include "CCategoryNamesDlg.h"

// core
#include "core/resources/CommandIds.h"
#include "core/items/CRenameDlg.h"
#include "core/document/RecordFields.h"
#include "core/ui/Controls.h"

// std
#include <array>
#include <utility>

namespace quorvex {

CCategoryNamesDlg::CCategoryNamesDlg(const GlobalRecord& record, UiPort& ui)
    : CDialog(IDD_CATEGORY_NAMES, ui), m_globalRecord(record)
{
}

bool CCategoryNamesDlg::DoDataExchange(bool /*saveAndValidate*/)
{
    // FillNameLists and the rename use these pointers unchecked, so this must run before either.
    // No data moves here in either direction; names reach the record only through a rename.
    m_lbCombinationUser = &control<IListBox>(IDC_COMBINATION_USER);
    m_lbCombinationFactory = &control<IListBox>(IDC_COMBINATION_FACTORY);
    m_lbProgramUser = &control<IListBox>(IDC_PROGRAM_USER);
    m_lbProgramFactory = &control<IListBox>(IDC_PROGRAM_FACTORY);
    return true;
}

bool CCategoryNamesDlg::OnInitDialog()
{
    const bool result = CDialog::OnInitDialog();
    // No reset is needed, as nothing has been added to the lists yet.
    FillNameLists(false);
    return result;
}

void CCategoryNamesDlg::FillNameLists(bool reset)
{
    // Without emptying first, a second fill would append another set of names, and positions would
    // no longer equal category numbers.
    if (reset) {
        m_lbProgramFactory->removeAll();
        m_lbProgramUser->removeAll();
        m_lbCombinationFactory->removeAll();
        m_lbCombinationUser->removeAll();
    }
    const std::uint8_t* global = m_globalRecord.data();
    // The lists are unsorted, so entry n of a list stays category n of its table.
    for (int n = 0; n < kCategoriesPerTable; ++n) {
        m_lbProgramFactory->addEntry(visibleText(categoryName(global, CategoryTable::ProgramFactory, n)));
        m_lbCombinationFactory->addEntry(visibleText(categoryName(global, CategoryTable::CombinationFactory, n)));
    }
    for (int n = 0; n < kCategoriesPerTable; ++n) {
        m_lbProgramUser->addEntry(visibleText(categoryName(global, CategoryTable::ProgramUser, n)));
        m_lbCombinationUser->addEntry(visibleText(categoryName(global, CategoryTable::CombinationUser, n)));
    }
}

void CCategoryNamesDlg::OnControlEvent(int id, ControlEvent event)
{
    const bool isNameList = id == IDC_PROGRAM_FACTORY || id == IDC_PROGRAM_USER
        || id == IDC_COMBINATION_FACTORY || id == IDC_COMBINATION_USER;
    // A double click renames everything selected in all four lists, not just the entry under the
    // pointer.
    if ((id == IDC_RENAME_SELECTED && event == ControlEvent::Clicked)
        || (isNameList && event == ControlEvent::DoubleClicked))
        OnRenameSelectedItems();
    else if (id == IDC_SELECT_NONE && event == ControlEvent::Clicked)
        OnSelectNone();
}

void CCategoryNamesDlg::OnRenameSelectedItems()
{
    CRenameDlg rename(ui());
    // Cancelling or leaving the name empty returns before the record or the selections are
    // touched.
    if (rename.DoModal() != IDOK || rename.m_strEntry.empty())
        return;
    const std::string name = padName(rename.m_strEntry);

    const std::array<std::pair<IListBox*, CategoryTable>, 4> lists{{
        {m_lbProgramFactory, CategoryTable::ProgramFactory},
        {m_lbProgramUser, CategoryTable::ProgramUser},
        {m_lbCombinationFactory, CategoryTable::CombinationFactory},
        {m_lbCombinationUser, CategoryTable::CombinationUser},
    }};
    // The lists stay unchanged during this loop, so the selected positions remain valid until
    // every name is written. Entry 3 of the user program list, for instance, sets category 3 of
    // that table.
    for (const auto& [list, table] : lists)
        for (int n : list->selectedPositions(kCategoriesPerTable))
            setCategoryName(m_globalRecord.data(), table, n, name);
    // Makes the new names visible, and clears the selection as a side effect.
    FillNameLists(true);
}

void CCategoryNamesDlg::OnSelectNone()
{
    // Refilling loses no renames, since they are already in the record.
    FillNameLists(true);
}

} // namespace quorvex

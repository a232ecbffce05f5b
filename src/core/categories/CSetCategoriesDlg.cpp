/*
 * Closes with OK only when each combo box that the chosen mode uses has a selection; otherwise it
 * shows a message and stays open.
 */
#include "CSetCategoriesDlg.h"

// core
#include "core/resources/CommandIds.h"

namespace quorvex {

CSetCategoriesDlg::CSetCategoriesDlg(const CategoryNames& names, UiPort& ui)
    : CCategoryChoiceDlg(IDD_SET_CATEGORIES, names, ui)
{
}

void CSetCategoriesDlg::OnOK()
{
    // The checks read the index fields, which stay out of date until the controls are saved into
    // them.
    UpdateData(true);
    if (m_nSelectMode == kSelectFactory && m_nFactoryIndex == -1) {
        ui().messageBox("You must select an item in combo box A to continue.");
        return;
    }
    if (m_nSelectMode == kSelectUser && m_nUserIndex == -1) {
        ui().messageBox("You must select an item in combo box B to continue.");
        return;
    }
    if (m_nSelectMode == kSelectBoth && (m_nFactoryIndex == -1 || m_nUserIndex == -1)) {
        ui().messageBox("You must select an item in both combo boxes to continue.");
        return;
    }
    EndDialog(IDOK);
}

} // namespace quorvex

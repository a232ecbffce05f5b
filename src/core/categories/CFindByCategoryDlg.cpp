/*
 * Starts both combo boxes on their first entry, leaving the rest to the shared base dialog.
 */
#include "CFindByCategoryDlg.h"

// core
#include "core/resources/CommandIds.h"
#include "core/ui/Controls.h"

namespace quorvex {

CFindByCategoryDlg::CFindByCategoryDlg(const CategoryNames& names, UiPort& ui)
    : CCategoryChoiceDlg(IDD_FIND_BY_CATEGORY, names, ui)
{
}

bool CFindByCategoryDlg::OnInitDialog()
{
    const bool result = CCategoryChoiceDlg::OnInitDialog();
    // Must follow the base call, which adds the entries.
    m_cbFactory->setCurrentIndex(0);
    m_cbUser->setCurrentIndex(0);
    return result;
}

} // namespace quorvex

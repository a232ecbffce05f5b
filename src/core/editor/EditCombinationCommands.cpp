// The Edit command of the library view: the combination editor.
#include "core/view/CMyFormView.h"

// core
#include "CEditCombinationDlg.h"
#include "core/view/FormatText.h"
#include "core/resources/CommandIds.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"

// std
#include <cstring>

namespace quorvex {

void CMyFormView::OnEditItem()
{
    if (!isCombinationBank(m_nBank) || m_lbItems == nullptr)
        return;
    const int count = m_lbItems->count();
    for (int i = 0; i < count; ++i) {
        if (!m_lbItems->isSelected(i))
            continue;
        RecordBuffer item{};
        if (!GetItem(i, item))
            continue;
        CombinationRecord copy;
        std::memcpy(copy.data(), item.data(), CombinationRecord::kSize);
        const std::string header = formatText("%c %.3d  %s", bankLetter(m_nBank), i,
                                              visibleText(recordName(copy.data())).c_str());
        CEditCombinationDlg dialog(m_ui);
        if (dialog.RunEditor(header, &copy, this) != IDOK)
            continue;
        // Nothing the list shows has changed, so it is not refilled.
        PutItem(i, copy.data());
        m_pDocument->SetModifiedFlag(true);
    }
}

} // namespace quorvex

#include "CRenameDlg.h"

// core
#include "core/document/NameText.h"
#include "core/resources/CommandIds.h"

namespace quorvex {

CRenameDlg::CRenameDlg(UiPort& ui) : EntryDialog(IDD_RENAME, IDC_RENAME_ENTRY, ui) {}

bool CRenameDlg::DoDataExchange(bool saveAndValidate)
{
    if (!EntryDialog::DoDataExchange(saveAndValidate))
        return false;
    if (!saveAndValidate)
        return true;
    if (const std::optional<std::string> refusal = typedNameRefusal(m_strEntry)) {
        m_strEntry.clear();
        ui().messageBox(*refusal);
        return false;
    }
    return true;
}

} // namespace quorvex

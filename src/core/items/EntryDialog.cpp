#include "EntryDialog.h"

namespace quorvex {

EntryDialog::EntryDialog(int templateId, int editId, UiPort& ui)
    : CDialog(templateId, ui), m_editId(editId)
{
}

bool EntryDialog::OnInitDialog()
{
    m_editEntry = window().control<IEdit>(m_editId);
    // The field opens empty: the text of an earlier run is not offered again.
    m_strEntry.clear();
    if (m_editEntry)
        m_editEntry->setLimitText(kEntryLimit);
    return CDialog::OnInitDialog();
}

bool EntryDialog::DoDataExchange(bool saveAndValidate)
{
    if (!m_editEntry)
        return true;
    if (saveAndValidate)
        m_strEntry = m_editEntry->text();
    else
        m_editEntry->setText(m_strEntry);
    return true;
}

} // namespace quorvex

// The View Links command of the library view.
#include "core/view/CMyFormView.h"

// core
#include "CViewLinksDlg.h"
#include "LinkReport.h"
#include "core/ui/UiPort.h"

namespace quorvex {

void CMyFormView::OnViewLinks()
{
    if (!isProgramBank(m_nBank) && !isCombinationBank(m_nBank) && m_nBank != kBankSolo && m_nBank != kBankDrums)
        return;
    // The wait cursor stays up while the report is built and until its dialog closes.
    WaitCursor wait(m_ui);
    const LinkReport report = BuildLinkReport(*this);
    if (report.lines.empty()) {
        m_ui.messageBox("No links to view.");
        return;
    }
    CViewLinksDlg dialog(m_ui);
    dialog.RunReport(report.lines, report.caption, report.text, report.itemTitle, report.linkedTitle);
}

} // namespace quorvex

/*
 * Fills a dialog with a header and a list of lines that the caller has already composed; the
 * dialog keeps its own strings from construction until OnInitDialog puts them into the controls,
 * in the order given.
 */
#include "CProgramDetailsDlg.h"

// core
#include "core/resources/CommandIds.h"
#include "core/ui/Controls.h"

namespace quorvex {

CProgramDetailsDlg::CProgramDetailsDlg(UiPort& ui, std::string header, std::vector<std::string> lines)
    : CDialog(IDD_PROGRAM_DETAILS, ui), m_header(std::move(header)), m_lines(std::move(lines))
{
}

bool CProgramDetailsDlg::OnInitDialog()
{
    const bool result = CDialog::OnInitDialog();
    control<IStaticText>(IDC_DETAILS_HEADER).setText(m_header);
    auto& list = control<IListBox>(IDC_DETAILS);
    for (const std::string& line : m_lines)
        list.addEntry(line);
    return result;
}

} // namespace quorvex

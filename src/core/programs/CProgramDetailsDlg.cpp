/*
 * Shows a header and a list of detail lines in a dialog and copies them as plain text. The two
 * members hold the details and the controls are filled from them, so setDetails may be called
 * while the window is not shown: OnInitDialog then brings up the latest.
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
    showDetails();
    return result;
}

void CProgramDetailsDlg::setDetails(std::string header, std::vector<std::string> lines)
{
    // Equal details return early, so the list is not emptied and refilled for nothing.
    if (header == m_header && lines == m_lines)
        return;
    m_header = std::move(header);
    m_lines = std::move(lines);
    if (isShown())
        showDetails();
}

std::string CProgramDetailsDlg::text() const
{
    // For a header of spaces only, the search gives npos, and npos + 1 wraps to 0, which erases it
    // all.
    std::string text = m_header;
    // The header's name is padded to its sixteen characters; the copy is not.
    text.erase(text.find_last_not_of(' ') + 1);
    text += '\n';
    for (const std::string& line : m_lines)
        text += line + '\n';
    return text;
}

void CProgramDetailsDlg::OnControlEvent(int id, ControlEvent event)
{
    if (id == IDC_DETAILS_COPY && event == ControlEvent::Clicked)
        ui().copyText(text());
}

void CProgramDetailsDlg::showDetails()
{
    control<IStaticText>(IDC_DETAILS_HEADER).setText(m_header);
    auto& list = control<IListBox>(IDC_DETAILS);
    list.removeAll();
    for (const std::string& line : m_lines)
        list.addEntry(line);
}

} // namespace quorvex

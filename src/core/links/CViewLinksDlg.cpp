/*
 * Shows prepared report lines in a modal dialog. RunReport stores the lines and texts in members
 * before the window exists, DoDataExchange binds the controls and moves the three static texts,
 * and OnInitDialog sets the caption and fills the list.
 */
#include "CViewLinksDlg.h"

// core
#include "core/resources/CommandIds.h"
#include "core/ui/Controls.h"

namespace quorvex {

CViewLinksDlg::CViewLinksDlg(UiPort& ui) : CDialog(IDD_VIEW_LINKS, ui) {}

int CViewLinksDlg::RunReport(const std::vector<std::string>& lines, const std::string& caption,
                             const std::string& text, const std::string& itemTitle,
                             const std::string& linkedTitle)
{
    // Appended, not assigned: lines already in m_lines, for instance from an earlier run on the
    // same object, come first in the list.
    m_lines.insert(m_lines.end(), lines.begin(), lines.end());
    m_strCaption = caption;
    m_strText = text;
    m_strItemTitle = itemTitle;
    m_strLinkedTitle = linkedTitle;
    return DoModal();
}

bool CViewLinksDlg::DoDataExchange(bool saveAndValidate)
{
    m_lbLinks = &control<IListBox>(IDC_LINKS);
    auto& text = control<IStaticText>(IDC_LINKS_TEXT);
    auto& itemTitle = control<IStaticText>(IDC_LINKS_ITEM_TITLE);
    auto& linkedTitle = control<IStaticText>(IDC_LINKS_LINKED_TITLE);
    if (saveAndValidate) {
        m_strText = text.text();
        m_strItemTitle = itemTitle.text();
        m_strLinkedTitle = linkedTitle.text();
    } else {
        text.setText(m_strText);
        itemTitle.setText(m_strItemTitle);
        linkedTitle.setText(m_strLinkedTitle);
    }
    return true;
}

bool CViewLinksDlg::OnInitDialog()
{
    // Must come first: m_lbLinks is null until the data exchange binds it, and the loop below
    // dereferences it.
    const bool result = CDialog::OnInitDialog();
    window().setCaption(m_strCaption);
    for (const std::string& line : m_lines)
        m_lbLinks->addEntry(line);
    return result;
}

} // namespace quorvex

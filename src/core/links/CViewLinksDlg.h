#pragma once

// core
#include "core/ui/CDialog.h"

// std
#include <string>
#include <vector>

namespace quorvex {

class IListBox;

/// The link report (dialog 138): a read-only list of lines that pair an item
/// with the combinations that use it, or a combination with the programs it
/// uses, under a caption, an explaining text and two column titles.
class CViewLinksDlg : public CDialog {
public:
    explicit CViewLinksDlg(UiPort& ui);

    IListBox* m_lbLinks = nullptr;   ///< list 1005
    std::string m_strText;           ///< static 1006
    std::string m_strItemTitle;      ///< static 1007, the first column's title
    std::string m_strLinkedTitle;    ///< static 1008, the second column's title
    std::vector<std::string> m_lines;
    std::string m_strCaption;

    /// Appends lines to the report, takes the four texts and runs the dialog
    /// modally; returns its result.
    virtual int RunReport(const std::vector<std::string>& lines, const std::string& caption,
                          const std::string& text, const std::string& itemTitle,
                          const std::string& linkedTitle);

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;
};

} // namespace quorvex

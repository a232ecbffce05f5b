#pragma once

// core
#include "core/ui/CDialog.h"

// std
#include <string>
#include <vector>

namespace quorvex {

class CMDIDoc;

/// The Compare With report (dialog 140), built like View Links: a read-only
/// list of the differences between the active document (A) and another open
/// document (B), chosen in the list above it; choosing another one makes the
/// report again. The window can be made larger, and opens at the size it had
/// when it was last closed (kept in the profile); Copy puts the report on the
/// system clipboard and Save As Text writes it to a file.
class CCompareDlg : public CDialog {
public:
    /// Another open document as the choice shows it.
    struct Other {
        std::string title;
        const CMDIDoc* doc = nullptr;
    };

    /// `others` must not be empty; the first is compared at first. The
    /// documents must stay open and unchanged while the dialog runs.
    CCompareDlg(UiPort& ui, const CMDIDoc& active, std::string activeTitle, std::vector<Other> others);

    bool OnInitDialog() override;

    /// The report's text and lines for the other document at `index`.
    void ShowComparison(int index);

protected:
    void OnControlEvent(int id, ControlEvent event) override;
    /// Close: keeps the window's size for the next report.
    void OnCancel() override;

private:
    void OnSaveAsText();

    const CMDIDoc& m_active;
    std::string m_activeTitle;
    std::vector<Other> m_others;
    int m_shown = -1;
    /// The report as Copy and Save As Text give it: the text above the list,
    /// a blank line, the titles and every difference, one line each, their
    /// columns separated by tabs.
    std::string m_report;
};

} // namespace quorvex

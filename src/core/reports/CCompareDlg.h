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
/// report again.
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

private:
    const CMDIDoc& m_active;
    std::string m_activeTitle;
    std::vector<Other> m_others;
};

} // namespace quorvex

#pragma once

// core
#include "core/ui/CDialog.h"

// std
#include <string>
#include <vector>

namespace quorvex {

/// Program Details (dialog 150): what one program is made of, read-only, as
/// lines under the program's number and name, with Copy for the text. It
/// may run modally or stay open beside the documents, showing one program
/// after another (setDetails).
class CProgramDetailsDlg : public CDialog {
public:
    /// `header` names the program ("A 005  Grand Piano"); `lines` are its details.
    CProgramDetailsDlg(UiPort& ui, std::string header, std::vector<std::string> lines);

    bool OnInitDialog() override;
    /// Shows these details instead; at once while the window shows.
    void setDetails(std::string header, std::vector<std::string> lines);
    /// Ends the window as its Close does.
    void close() { EndDialog(2); }
    /// The header and the lines, one a line, as Copy puts them on the clipboard.
    [[nodiscard]] std::string text() const;

protected:
    void OnControlEvent(int id, ControlEvent event) override;

private:
    void showDetails();

    std::string m_header;
    std::vector<std::string> m_lines;
};

} // namespace quorvex

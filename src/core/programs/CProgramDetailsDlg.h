#pragma once

// core
#include "core/ui/CDialog.h"

// std
#include <string>
#include <vector>

namespace quorvex {

/// Program Details (dialog 150): what one program is made of, read-only, as
/// lines under the program's number and name.
class CProgramDetailsDlg : public CDialog {
public:
    /// `header` names the program ("A 005  Grand Piano"); `lines` are its details.
    CProgramDetailsDlg(UiPort& ui, std::string header, std::vector<std::string> lines);

    bool OnInitDialog() override;

private:
    std::string m_header;
    std::vector<std::string> m_lines;
};

} // namespace quorvex

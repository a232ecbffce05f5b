#pragma once

// std
#include <string>
#include <vector>

namespace quorvex {

class CMyFormView;

/// What the link report of a view's selection shows: its lines and the texts
/// of the report dialog. No lines means there is nothing to report.
struct LinkReport {
    std::vector<std::string> lines;
    std::string caption;
    std::string text;
    std::string itemTitle;
    std::string linkedTitle;
};

/// The report for the items selected in the view's list: on a program bank or
/// Solo, the combinations that play them; on a combination bank, the programs
/// and solos that they play; on Drums, the drum programs of banks A-D that play
/// them. Globals and an unfilled view give an empty report. Reads the document through the view's bank access only.
[[nodiscard]] LinkReport BuildLinkReport(CMyFormView& view);

} // namespace quorvex

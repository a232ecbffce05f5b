#pragma once

// core
#include "core/document/BankIndex.h"

// std
#include <span>
#include <string>
#include <vector>

namespace quorvex {

class CMDIDoc;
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
/// The same for the items at `positions` (ascending) of a bank of doc.
[[nodiscard]] LinkReport BuildLinkReport(const CMDIDoc& doc, BankIndex bank, std::span<const int> positions);

} // namespace quorvex

#pragma once

// core
#include "CombinationLinks.h"

// std
#include <string>
#include <vector>

namespace quorvex {

class CMDIDoc;

/// The status bar's account: "3 drum programs follow their kits", and
/// "; 1 used removed kits" when any did.
[[nodiscard]] std::string followKitsText(const LinkCounts& counts);

/// The positions of the drum kits that no drum-mode program of banks A-D plays, in order.
[[nodiscard]] std::vector<int> unusedKits(const CMDIDoc& doc);

/// The positions of the drum-mode programs of program bank (0-3) whose kit
/// lies at or beyond the end of the Drums bank.
[[nodiscard]] std::vector<int> programsWithBrokenKits(const CMDIDoc& doc, int programBank);

/// What a drum program of program bank (0-3) plays when its kit is gone:
/// "plays drum kit 020"; empty for an item that is no such program.
[[nodiscard]] std::string brokenKitText(const CMDIDoc& doc, int programBank, int item);

} // namespace quorvex

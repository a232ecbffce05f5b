#pragma once

// core
#include "core/edits/LinkRewrites.h"

// std
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

class CMDIDoc;

/// The status bar's word when programs moved under timbres that did not
/// follow them: "12 timbres now play other programs (KEEPER keeps them)",
/// KEEPER naming what keeps them ("Tools > Keep Combination Links").
[[nodiscard]] std::string otherProgramsText(int timbres, std::string_view keeper);

/// A status bar account of counts: "12 " + followed, and "; 2 " + lost when
/// any were lost. followText and followKitsText give it their words.
[[nodiscard]] std::string linkCountsText(const LinkCounts& counts, std::string_view followed, std::string_view lost);

/// The status bar's account: "12 timbres follow their programs", and
/// "; 2 used removed programs" when any did.
[[nodiscard]] std::string followText(const LinkCounts& counts);

/// The positions of the items of bank code bankCode (0-4) that no INT timbre of any
/// combination of doc plays, in order.
[[nodiscard]] std::vector<int> unusedItems(const CMDIDoc& doc, int bankCode);

/// The positions of the combinations of combination bank (0-3) with an INT
/// timbre that names no record of doc: a program at or beyond the end of its
/// bank, or a bank code that names no bank.
[[nodiscard]] std::vector<int> combinationsWithBrokenLinks(const CMDIDoc& doc, int combinationBank);

/// What the broken timbres of combination `item` of combination bank (0-3)
/// play, timbres counted from 1 as the combination editor's rows:
/// "timbre 3 plays B 200, timbre 5 plays no bank (7)"; empty when none is broken.
[[nodiscard]] std::string brokenLinksText(const CMDIDoc& doc, int combinationBank, int item);

} // namespace quorvex

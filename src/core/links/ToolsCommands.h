#pragma once

// The view's link commands of the Tools menu: Select Unused and Select Broken Links.

// core
#include "core/document/BankIndex.h"

// std
#include <string>
#include <vector>

namespace quorvex {

class CMDIDoc;
class CMyFormView;

/// Gives the view these commands, each with its enable rule.
void registerToolsCommands(CMyFormView& view);

void OnSelectUnused(CMyFormView& view);
void OnSelectBrokenLinks(CMyFormView& view);

/// The items of a bank whose links are broken, as Select Broken Links
/// selects them: in a program bank the drum programs whose kit is gone, in a
/// combination bank those with an INT timbre that names no record; none in
/// any other bank.
[[nodiscard]] std::vector<int> itemsWithBrokenLinks(const CMDIDoc& doc, BankIndex bank);

/// What the broken links of such an item play: "plays drum kit 020",
/// "timbre 3 plays B 200"; empty for an item whose links are whole and for
/// any other bank.
[[nodiscard]] std::string brokenLinksOf(const CMDIDoc& doc, BankIndex bank, int item);

} // namespace quorvex

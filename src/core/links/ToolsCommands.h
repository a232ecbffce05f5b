#pragma once

// The view's link commands of the Tools menu: Select Unused and Select Broken Links.

namespace quorvex {

class CMyFormView;

/// Gives the view these commands, each with its enable rule.
void registerToolsCommands(CMyFormView& view);

void OnSelectUnused(CMyFormView& view);
void OnSelectBrokenLinks(CMyFormView& view);

} // namespace quorvex

#pragma once

// The view's Edit command: the combination editor.

namespace quorvex {

class CMyFormView;

/// Gives the view the command with its enable rule.
void registerEditCombinationCommands(CMyFormView& view);

void OnEditItem(CMyFormView& view);

} // namespace quorvex

#pragma once

// The view's View Links command, and Keep Links following the view's commands.

namespace quorvex {

class CMyFormView;

/// Gives the view these commands, each with its enable rule, and lets Keep
/// Links follow the view's commands.
void registerLinkCommands(CMyFormView& view);

void OnViewLinks(CMyFormView& view);

} // namespace quorvex

#pragma once

// The view's View Links command, and Keep Links following the view's commands.

namespace quorvex {

class CCmdTarget;
class CMyFormView;
class UiPort;

/// Gives the view these commands, each with its enable rule, and lets Keep
/// Links follow the view's commands.
void registerLinkCommands(CMyFormView& view);

void OnViewLinks(CMyFormView& view);

/// Gives the application the Keep Combination Links option of the Tools menu.
void registerKeepLinksCommand(CCmdTarget& app, UiPort& ui);

} // namespace quorvex

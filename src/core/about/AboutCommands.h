#pragma once

// The application's Help menu: Quorvex Help and About.

namespace quorvex {

class CCmdTarget;
class UiPort;

/// Gives the application Quorvex Help and the About command.
void registerAboutCommands(CCmdTarget& app, UiPort& ui);

} // namespace quorvex

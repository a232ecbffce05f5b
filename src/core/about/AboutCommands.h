#pragma once

// The application's About command.

namespace quorvex {

class CCmdTarget;
class UiPort;

/// Gives the application the About command.
void registerAboutCommands(CCmdTarget& app, UiPort& ui);

} // namespace quorvex

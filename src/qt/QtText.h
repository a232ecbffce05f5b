#pragma once

// Qt
#include <QString>

// std
#include <string>
#include <string_view>

namespace quorvex {

/// Text from core for display. Every text the core shows is UTF-8: names
/// have been turned into characters there already (nameText), the same way
/// for the list, the dialogs and the reports.
[[nodiscard]] QString displayText(std::string_view text);

/// A command's prompt (shown in the status bar) and short name (a toolbar
/// button's tooltip), as the command table holds them; empty for unknown ids.
[[nodiscard]] QString promptOf(int commandId);
[[nodiscard]] QString shortNameOf(int commandId);

/// File paths and other UTF-8 text.
[[nodiscard]] QString fromUtf8(std::string_view text);
[[nodiscard]] std::string toUtf8(const QString& text);

} // namespace quorvex

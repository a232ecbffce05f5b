#pragma once

// Qt
#include <QString>

// std
#include <string>
#include <string_view>

namespace quorvex {

/// Text from core for display: UTF-8 when the bytes are valid UTF-8 (paths,
/// the program's messages), otherwise one character per byte (item and
/// category names are single-byte text and may hold any byte).
[[nodiscard]] QString displayText(std::string_view text);

/// Single-byte text for names: one character per byte both ways; characters
/// that one byte cannot hold become '?'.
[[nodiscard]] QString fromSingleByte(std::string_view text);
[[nodiscard]] std::string toSingleByte(const QString& text);

/// A command's prompt (shown in the status bar) and short name (a toolbar
/// button's tooltip), as the command table holds them; empty for unknown ids.
[[nodiscard]] QString promptOf(int commandId);
[[nodiscard]] QString shortNameOf(int commandId);

/// File paths and other UTF-8 text.
[[nodiscard]] QString fromUtf8(std::string_view text);
[[nodiscard]] std::string toUtf8(const QString& text);

} // namespace quorvex

#pragma once

// core
#include "core/routing/CommandRouter.h"

class QKeyEvent;

namespace quorvex {

// Qt's key presses as accelerator table 128 sees them.

/// The key, its modifiers and the control character it typed, in the table's terms.
[[nodiscard]] KeyPress keyPressOf(const QKeyEvent& event);
/// The command of the table that a key press gives; 0 for none.
[[nodiscard]] int acceleratorCommand(const QKeyEvent& event);

} // namespace quorvex

#pragma once

// core
#include "core/routing/CommandTarget.h"

class QAction;

namespace quorvex {

/// Where a command's action shows, which decides what of its state it takes.
enum class CommandActionKind {
    MenuItem, ///< takes every part of the state, the rule's menu text among them
    Button,   ///< keeps its drawing and its short name; takes the rest
};

/// Gives a command's action the state its rule answers: enabled or greyed,
/// checkable exactly while the rule gives a check state and then checked as it
/// says, and the rule's prompt (a menu item also its menu text, "&Undo Sort"),
/// or the action's own ones back once the rule no longer names it anew. Menus
/// and the toolbar both show states through this one function.
void applyCommandState(QAction& action, const CCmdUI& state, CommandActionKind kind);

} // namespace quorvex

#include "CommandAction.h"

// Qt
#include "QtText.h"

#include <QAction>
#include <QVariant>

namespace quorvex {

namespace {

/// The text and prompt a rule gives the action now, or its own. The own ones
/// are kept aside the first time a rule names the action anew, and come back
/// when the rule no longer does.
void applyText(QAction& action, const CCmdUI& state, CommandActionKind kind)
{
    constexpr const char* kOwnText = "quorvexOwnText";
    constexpr const char* kOwnPrompt = "quorvexOwnPrompt";
    if (!action.property(kOwnText).isValid()) {
        if (!state.text && !state.prompt)
            return;
        action.setProperty(kOwnText, action.text());
        action.setProperty(kOwnPrompt, action.statusTip());
    }
    if (kind == CommandActionKind::MenuItem)
        action.setText(state.text ? displayText(*state.text) : action.property(kOwnText).toString());
    action.setStatusTip(state.prompt ? displayText(*state.prompt) : action.property(kOwnPrompt).toString());
}

} // namespace

void applyCommandState(QAction& action, const CCmdUI& state, CommandActionKind kind)
{
    action.setEnabled(state.enabled);
    applyText(action, state, kind);
    action.setCheckable(state.checked.has_value());
    if (state.checked)
        action.setChecked(*state.checked);
}

} // namespace quorvex

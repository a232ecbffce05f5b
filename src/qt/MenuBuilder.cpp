#include "MenuBuilder.h"

// qt
#include "QtText.h"

// Qt
#include <QAction>
#include <QMenu>

namespace quorvex {

MenuBuilder::MenuBuilder(StateOf stateOf, Run run) : m_stateOf(std::move(stateOf)), m_run(std::move(run)) {}

QMenu* MenuBuilder::buildPopup(const MenuItem& popup, QWidget* parent) const
{
    auto* menu = new QMenu(displayText(popup.text), parent);
    fill(*menu, popup.items);
    return menu;
}

void MenuBuilder::fill(QMenu& menu, std::span<const MenuItem> items) const
{
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Separator:
            menu.addSeparator();
            break;
        case MenuItem::Popup:
            menu.addMenu(buildPopup(item, &menu));
            break;
        case MenuItem::Command:
            addCommand(menu, item.id, displayText(item.text), nullptr);
            break;
        }
    }
    QMenu* target = &menu;
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [builder = *this, target] { builder.applyStates(*target); });
}

QAction* MenuBuilder::addCommand(QMenu& menu, int id, const QString& text, QAction* before) const
{
    auto* action = new QAction(text, &menu);
    action->setData(id);
    action->setStatusTip(promptOf(id));
    if (m_run && id != 0)
        QObject::connect(action, &QAction::triggered, &menu, [run = m_run, id] { run(id); });
    menu.insertAction(before, action);
    return action;
}

void MenuBuilder::applyStates(QMenu& menu) const
{
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || action->menu())
            continue;
        const int id = action->data().toInt();
        if (id == 0)
            continue;
        CCmdUI state;
        state.id = id;
        // No one to ask: nobody handles it, so it shows greyed.
        state.enabled = false;
        if (m_stateOf)
            state = m_stateOf(id);
        action->setEnabled(state.enabled);
        applyText(*action, state);
        action->setCheckable(state.checked.has_value());
        if (state.checked)
            action->setChecked(*state.checked);
    }
}

void MenuBuilder::applyText(QAction& action, const CCmdUI& state)
{
    // The item's own text is kept aside the first time a rule names it anew
    // ("&Undo Sort"), and comes back when the rule no longer does.
    constexpr const char* kOwnText = "quorvexOwnText";
    constexpr const char* kOwnPrompt = "quorvexOwnPrompt";
    if (!action.property(kOwnText).isValid()) {
        if (!state.text && !state.prompt)
            return;
        action.setProperty(kOwnText, action.text());
        action.setProperty(kOwnPrompt, action.statusTip());
    }
    action.setText(state.text ? displayText(*state.text) : action.property(kOwnText).toString());
    action.setStatusTip(state.prompt ? displayText(*state.prompt) : action.property(kOwnPrompt).toString());
}

void MenuBuilder::replaceEntries(QMenu& menu, QAction* before, QList<QAction*>& shown,
                                 const std::vector<Entry>& entries) const
{
    for (QAction* old : shown) {
        menu.removeAction(old);
        old->deleteLater();
    }
    shown.clear();
    for (const Entry& entry : entries) {
        QAction* action = addCommand(menu, entry.id, entry.text, before);
        action->setToolTip(entry.toolTip);
        if (entry.checked) {
            action->setCheckable(true);
            action->setChecked(*entry.checked);
        }
        if (entry.chosen)
            QObject::connect(action, &QAction::triggered, &menu, entry.chosen);
        shown.append(action);
    }
}

} // namespace quorvex

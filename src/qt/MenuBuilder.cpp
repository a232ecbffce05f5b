/*
 * Turns menu resource entries into QMenu trees and keeps their command items current. fill() walks
 * the entries, going through buildPopup() for submenus, and has each menu call applyStates()
 * before it shows; that reads the command number back from the action's data and asks m_stateOf.
 * replaceEntries() makes its actions with the same addCommand().
 */
#include "MenuBuilder.h"

// qt
#include "CommandAction.h"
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
    // The lambda holds a copy of the builder, so the menu goes on working after this MenuBuilder
    // is gone.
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
        applyCommandState(*action, m_stateOf ? m_stateOf(id) : unhandledCommandState(id), CommandActionKind::MenuItem);
    }
}

void MenuBuilder::replaceEntries(QMenu& menu, QAction* before, QList<QAction*>& shown,
                                 const std::vector<Entry>& entries) const
{
    for (QAction* old : shown) {
        menu.removeAction(old);
        // Deleted later, since the call may come from this very action's triggered signal.
        old->deleteLater();
    }
    shown.clear();
    for (const Entry& entry : entries) {
        // Each entry goes in front of the same action, so A and B end up as A, B, before.
        QAction* action = addCommand(menu, entry.id, entry.text, before);
        action->setToolTip(entry.toolTip);
        if (entry.checked) {
            action->setCheckable(true);
            action->setChecked(*entry.checked);
        }
        // An entry with both a command number and chosen runs both, the command first, as
        // addCommand() connected it earlier.
        if (entry.chosen)
            QObject::connect(action, &QAction::triggered, &menu, entry.chosen);
        shown.append(action);
    }
}

} // namespace quorvex

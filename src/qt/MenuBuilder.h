#pragma once

// core
#include "core/resources/Resources.h"
#include "core/routing/CommandTarget.h"

// Qt
#include <QList>
#include <QString>

// std
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace quorvex {

/// Builds the Qt menus from the menu resources and the command table: the
/// menu bar's popups, the item list's context menu, and the entries a menu
/// lists of its own (recent files, document windows). A command's item shows
/// its menu text (the text after "\t" right-aligned, binding no key), its
/// prompt as status tip and carries its number; each time its popup is about
/// to show it takes its enabled and checked states from the rules, and it is
/// checkable exactly while its rule gives it a check state; a rule that names
/// the item anew ("&Undo Sort\tCtrl+Z") gives it that text and prompt.
class MenuBuilder {
public:
    using StateOf = std::function<CCmdUI(int id)>;
    using Run = std::function<void(int id)>;

    /// Items ask stateOf for their states; without it every item shows greyed,
    /// as a command nobody handles.
    /// A chosen item runs its command through run; without it nothing runs
    /// and the caller reads the chosen action's number (data) itself.
    MenuBuilder(StateOf stateOf, Run run);

    /// A popup of a menu resource with its items and submenus, owned by parent.
    [[nodiscard]] QMenu* buildPopup(const MenuItem& popup, QWidget* parent) const;
    /// Fills menu with items and submenus, as buildPopup does.
    void fill(QMenu& menu, std::span<const MenuItem> items) const;
    /// Gives a menu's command items their states as the rules answer now.
    void applyStates(QMenu& menu) const;

    /// One entry a menu lists of its own.
    struct Entry {
        QString text;
        int id = 0;             ///< its command, run when chosen; 0 for none
        QString toolTip;
        std::optional<bool> checked; ///< set: the entry is checkable and shows this
        std::function<void()> chosen; ///< run when chosen, instead of a command
    };
    /// Puts entries into menu before `before` (at the end when null), in
    /// place of the actions given in `shown`, which then holds the new ones.
    void replaceEntries(QMenu& menu, QAction* before, QList<QAction*>& shown, const std::vector<Entry>& entries) const;

private:
    QAction* addCommand(QMenu& menu, int id, const QString& text, QAction* before) const;

    StateOf m_stateOf;
    Run m_run;
};

} // namespace quorvex

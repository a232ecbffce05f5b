#pragma once

// core
#include "CommandTarget.h"

// std
#include <array>
#include <functional>
#include <optional>

namespace quorvex {

/// The objects a command visits, in this order. Absent ones are null: with no
/// document window open only the application and the main frame are there.
struct CommandRoute {
    CCmdTarget* view = nullptr;
    CCmdTarget* document = nullptr;
    CCmdTarget* childFrame = nullptr;
    CCmdTarget* application = nullptr;
    CCmdTarget* mainFrame = nullptr;

    [[nodiscard]] std::array<CCmdTarget*, 5> targets() const
    {
        return {view, document, childFrame, application, mainFrame};
    }
};

/// A key as the keyboard reports it: the key code in the accelerator table's
/// code space (AcceleratorKey, ASCII capitals and digits), the modifiers held,
/// and the character the press produced (0 for none; 27 for Ctrl+[, 29 for
/// Ctrl+] on a US keyboard).
struct KeyPress {
    int key = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    int character = 0;
};

/// Sends command numbers along the route and answers their enable state. The
/// first object on the route with a handler for a number runs it and its rule
/// (or, without a rule, "enabled") gives the state; a number nobody handles is
/// disabled. Commands from menus, keys and buttons are asked once more on
/// arrival and dropped silently when disabled, so that a key never runs what
/// its menu item would show greyed; code that calls a command directly skips
/// that test.
class CommandRouter {
public:
    using RouteProvider = std::function<CommandRoute()>;

    CommandRouter() = default;
    explicit CommandRouter(RouteProvider provider) : m_provider(std::move(provider)) {}

    /// A fixed route, until the next setRoute or setRouteProvider.
    void setRoute(const CommandRoute& route);
    /// The route is asked for anew at every query and command, so that it
    /// follows the active document window.
    void setRouteProvider(RouteProvider provider) { m_provider = std::move(provider); }
    [[nodiscard]] CommandRoute route() const;

    /// The state of a command as its menu item or button shows it.
    [[nodiscard]] CCmdUI query(int id) const;
    /// Runs a command; false when it did not run (dropped as disabled, or
    /// nobody handles it).
    bool execute(int id, CommandSource source);

    /// The command the accelerator table binds to a key press, if any; the
    /// shells run it with execute(command, CommandSource::Key).
    [[nodiscard]] static std::optional<int> commandForKey(const KeyPress& press);

private:
    RouteProvider m_provider;
};

} // namespace quorvex

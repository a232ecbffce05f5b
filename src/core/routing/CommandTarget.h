#pragma once

// std
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace quorvex {

/// The state of one command as the enable rules answer it.
struct CCmdUI {
    int id = 0;
    bool enabled = true;
    std::optional<bool> checked; ///< set by toggles (the two bars)
    /// Why the command is disabled, in a few plain words that fit after the
    /// command's name in a message ("no items are selected"); empty while it
    /// is enabled or when its rule gives no reason. Menus show only `enabled`;
    /// quorvex-cli prints the reason when it refuses a command.
    std::string reason;
    /// What the menu item and the status bar show now, in place of the
    /// command table's menu text and prompt ("&Undo Sort\tCtrl+Z", "Undo
    /// Sort"); unset: the table's.
    std::optional<std::string> text;
    std::optional<std::string> prompt;

    void Enable(bool on = true)
    {
        enabled = on;
        if (on)
            reason.clear();
    }
    void SetCheck(bool on = true) { checked = on; }
    void SetText(std::string menuText, std::string statusPrompt)
    {
        text = std::move(menuText);
        prompt = std::move(statusPrompt);
    }
    /// Disables the command and says why.
    void Disable(std::string why)
    {
        enabled = false;
        reason = std::move(why);
    }
    /// One condition of a rule: disables the command with `why` when the
    /// condition fails, unless an earlier condition already did, so the first
    /// unmet condition is the reason given. `why` is a text, or a function
    /// that makes one, called only then.
    template <class Why>
    void Require(bool condition, Why&& why)
    {
        if (!enabled || condition)
            return;
        if constexpr (std::is_invocable_v<Why>)
            Disable(std::string(std::forward<Why>(why)()));
        else
            Disable(std::string(std::forward<Why>(why)));
    }
};

/// Why a command cannot run when nothing says more.
inline constexpr const char* kNotAvailableHere = "not available here";

/// The state of a command that nothing on the route handles (Undo, always,
/// without a document): greyed. A menu with no one to ask shows every item so.
[[nodiscard]] inline CCmdUI unhandledCommandState(int id)
{
    CCmdUI ui;
    ui.id = id;
    ui.Disable(kNotAvailableHere);
    return ui;
}

/// Where a command came from: menus, keys and buttons ask the enable rule once
/// more on arrival; code that calls a handler directly does not.
enum class CommandSource { Menu, Key, Button, Code };

/// An object on the command route: it may have a handler for a number, and
/// the handler may come with an enable rule.
class CCmdTarget {
public:
    using Handler = std::function<void()>;
    using UpdateRule = std::function<void(CCmdUI&)>;

    virtual ~CCmdTarget() = default;

    /// Runs the handler of id; false when this object has none.
    virtual bool OnCmdMsg(int id)
    {
        const auto it = m_commands.find(id);
        if (it == m_commands.end())
            return false;
        it->second.handler();
        return true;
    }

    /// Asks the rule of id into ui; false when this object has no handler for
    /// it. A handler without a rule leaves the command enabled.
    virtual bool OnUpdateCmdUI(CCmdUI& ui) const
    {
        const auto it = m_commands.find(ui.id);
        if (it == m_commands.end())
            return false;
        ui.Enable(true);
        if (it->second.rule)
            it->second.rule(ui);
        return true;
    }

    [[nodiscard]] bool HasHandler(int id) const { return m_commands.contains(id); }

    /// One entry of the object's command table. The features add theirs to
    /// the view's and the application's tables.
    void OnCommand(int id, Handler handler, UpdateRule rule = {})
    {
        m_commands[id] = Entry{std::move(handler), std::move(rule)};
    }

private:
    struct Entry {
        Handler handler;
        UpdateRule rule;
    };
    std::unordered_map<int, Entry> m_commands;
};

} // namespace quorvex

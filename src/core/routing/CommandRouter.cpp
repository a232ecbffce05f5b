// core
#include "CommandRouter.h"
#include "core/resources/Resources.h"

namespace quorvex {

void CommandRouter::setRoute(const CommandRoute& route)
{
    m_provider = [route] { return route; };
}

CommandRoute CommandRouter::route() const
{
    return m_provider ? m_provider() : CommandRoute{};
}

CCmdUI CommandRouter::query(int id) const
{
    CCmdUI ui;
    ui.id = id;
    for (CCmdTarget* target : route().targets()) {
        if (target && target->OnUpdateCmdUI(ui))
            return ui;
    }
    return unhandledCommandState(id);
}

bool CommandRouter::execute(int id, CommandSource source)
{
    if (source != CommandSource::Code && !query(id).enabled)
        return false;
    // The route is taken once: a handler may close the very window it runs in.
    for (CCmdTarget* target : route().targets()) {
        if (target && target->OnCmdMsg(id))
            return true;
    }
    return false;
}

std::optional<int> CommandRouter::commandForKey(const KeyPress& press)
{
    // Keys with their modifiers first: some keyboards produce the control
    // characters of the sort entries for other keys too (X11 gives 27 for
    // Ctrl+3), and the key the user pressed is what its menu item promises.
    for (const Accelerator& entry : acceleratorTable()) {
        if (!entry.character && press.key == entry.key && press.ctrl == entry.ctrl && press.shift == entry.shift
            && press.alt == entry.alt)
            return entry.command;
    }
    // Then the control characters, whichever key made them; but only as typed
    // with Ctrl: Escape produces 27 as well, and must not sort the bank.
    for (const Accelerator& entry : acceleratorTable()) {
        if (entry.character && press.character == entry.key && press.ctrl)
            return entry.command;
    }
    return std::nullopt;
}

} // namespace quorvex

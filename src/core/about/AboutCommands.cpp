/*
 * Ties the About command to running the modal box; the handler keeps ui by reference, so ui must
 * outlive it.
 */
#include "AboutCommands.h"

// core
#include "CAboutDlg.h"
#include "core/resources/CommandIds.h"
#include "core/routing/CommandTarget.h"

namespace quorvex {

void registerAboutCommands(CCmdTarget& app, UiPort& ui)
{
    app.OnCommand(ID_APP_ABOUT, [&ui] { runAboutBox(ui); });
}

} // namespace quorvex

/*
 * Ties two command ids to their handlers, which hold ui by reference, so ui must outlive them.
 */
#include "AboutCommands.h"

// core
#include "CAboutDlg.h"
#include "HelpGuide.h"
#include "core/resources/CommandIds.h"
#include "core/routing/CommandTarget.h"

namespace quorvex {

void registerAboutCommands(CCmdTarget& app, UiPort& ui)
{
    app.OnCommand(ID_APP_ABOUT, [&ui] { runAboutBox(ui); });
    app.OnCommand(ID_HELP_GUIDE, [&ui] { OnHelpGuide(ui); });
}

} // namespace quorvex

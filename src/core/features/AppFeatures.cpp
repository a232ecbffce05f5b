/*
 * Hooks the application-wide commands onto one command target by handing it to four feature
 * registrars, of which just the compare commands also receive the open documents.
 */
#include "AppFeatures.h"

// core
#include "core/about/AboutCommands.h"
#include "core/links/LinkCommands.h"
#include "core/reports/ReportCommands.h"
#include "core/transfer/TransferCommands.h"

namespace quorvex {

void registerAppFeatures(CCmdTarget& app, UiPort& ui, const IOpenDocuments& documents)
{
    registerAboutCommands(app, ui);
    registerKeepLinksCommand(app, ui);
    registerCompareCommands(app, ui, documents);
    registerMidiSettingsCommand(app, ui);
}

} // namespace quorvex

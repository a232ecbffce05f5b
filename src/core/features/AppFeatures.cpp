#include "AppFeatures.h"

// core
#include "core/about/AboutCommands.h"
#include "core/links/LinkCommands.h"
#include "core/reports/ReportCommands.h"

namespace quorvex {

void registerAppFeatures(CCmdTarget& app, UiPort& ui, const IOpenDocuments& documents)
{
    registerAboutCommands(app, ui);
    registerKeepLinksCommand(app, ui);
    registerCompareCommands(app, ui, documents);
}

} // namespace quorvex

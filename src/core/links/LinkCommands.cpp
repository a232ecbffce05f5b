// The View Links command of the library view, and Keep Links on its commands.
#include "LinkCommands.h"

// core
#include "core/view/CMyFormView.h"
#include "CViewLinksDlg.h"
#include "LinkReport.h"
#include "core/resources/CommandIds.h"
#include "core/ui/UiPort.h"
#include "LinkKeeper.h"

namespace quorvex {

namespace {

/// The banks whose items have links to view: programs, solos, combinations
/// and drum kits.
bool hasLinks(BankIndex bank)
{
    return isProgramBank(bank) || isCombinationBank(bank) || bank == kBankSolo || bank == kBankDrums;
}

} // namespace

void registerLinkCommands(CMyFormView& view)
{
    view.OnCommand(ID_EDIT_VIEWLINKS, [&view] { OnViewLinks(view); }, [&view](CCmdUI& cmd) {
        cmd.Require(!isBank(view.currentBank()) || hasLinks(view.currentBank()),
                    "only programs, solos, combinations and drum kits have links");
        view.requireSelection(cmd);
    });
    // Keep Combination Links follows every command of the view that moves or
    // removes programs or drum kits.
    view.setLinkHandling({[&view] { return LinkKeeper::isOn(view.ui().profile()) ? KeepLinks::On : KeepLinks::Off; },
                          [&view](const LinkOutcome& outcome) {
                              if (const auto text = LinkKeeper::statusText(outcome))
                                  view.ui().showStatus(*text);
                          }});
}

void registerKeepLinksCommand(CCmdTarget& app, UiPort& ui)
{
    // The profile holds the option, so every view and the next start see it.
    app.OnCommand(
        ID_TOOLS_KEEP_LINKS, [&ui] { LinkKeeper::setOn(ui.profile(), !LinkKeeper::isOn(ui.profile())); },
        [&ui](CCmdUI& cmd) { cmd.SetCheck(LinkKeeper::isOn(ui.profile())); });
}

void OnViewLinks(CMyFormView& view)
{
    const BankIndex bank = view.currentBank();
    if (!hasLinks(bank))
        return;
    // The wait cursor stays up while the report is built and until its dialog closes.
    WaitCursor wait(view.ui());
    const LinkReport report = BuildLinkReport(view);
    if (report.lines.empty()) {
        view.ui().messageBox("No links to view.");
        return;
    }
    CViewLinksDlg dialog(view.ui());
    dialog.RunReport(report.lines, report.caption, report.text, report.itemTitle, report.linkedTitle);
}

} // namespace quorvex

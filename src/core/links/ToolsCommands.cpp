// The view's commands of the Tools menu: Select Unused and Select Broken Links.
#include "ToolsCommands.h"

// core
#include "core/view/CMyFormView.h"
#include "core/document/BankIndex.h"
#include "core/document/RecordFields.h"
#include "core/links/CombinationLinks.h"
#include "core/links/DrumKitLinks.h"
#include "core/resources/CommandIds.h"

// std
#include <vector>

namespace quorvex {

namespace {

/// Selects exactly the listed positions of the view's list.
void selectOnly(CMyFormView& view, const std::vector<int>& positions)
{
    IListBox& list = *view.itemList();
    // The old selection is cleared first, so what was selected before does not mix with the
    // result; an empty list of positions leaves nothing selected.
    list.setRangeSelected(0, list.count() - 1, false);
    for (int position : positions)
        list.setSelected(position, true);
    // Called once after all the changes, so the view takes up the finished selection rather than
    // each step of it.
    view.OnSelchangeItems();
}

} // namespace

void registerToolsCommands(CMyFormView& view)
{
    view.OnCommand(ID_TOOLS_SELECT_UNUSED, [&view] { OnSelectUnused(view); }, [&view](CCmdUI& cmd) {
        // The same banks that OnSelectUnused handles; a change to one of the two needs the same
        // change in the other.
        cmd.Require(timbreBankOfBankIndex(view.currentBank()) >= 0 || view.currentBank() == kBankDrums,
                    "only programs, solos and drum kits are played by other items");
        view.requireListEntries(cmd);
    });
    view.OnCommand(ID_TOOLS_SELECT_BROKEN_LINKS, [&view] { OnSelectBrokenLinks(view); }, [&view](CCmdUI& cmd) {
        cmd.Require(isCombinationBank(view.currentBank()) || isProgramBank(view.currentBank()),
                    "only combinations and programs have links to break");
        view.requireListEntries(cmd);
    });
}

void OnSelectUnused(CMyFormView& view)
{
    // Drum kits are played by programs, not by timbres, so they have no timbre bank code and must
    // be handled before the code is looked up.
    if (view.currentBank() == kBankDrums) {
        selectOnly(view, unusedKits(*view.GetDocument()));
        return;
    }
    const int bankCode = timbreBankOfBankIndex(view.currentBank());
    // Returning here leaves the selection alone in banks whose items nothing plays.
    if (bankCode < 0)
        return;
    selectOnly(view, unusedItems(*view.GetDocument(), bankCode));
}

void OnSelectBrokenLinks(CMyFormView& view)
{
    // itemsWithBrokenLinks gives an empty list for other banks, and selectOnly would then clear
    // the user's selection; the test prevents that.
    if (isProgramBank(view.currentBank()) || isCombinationBank(view.currentBank()))
        selectOnly(view, itemsWithBrokenLinks(*view.GetDocument(), view.currentBank()));
}

std::vector<int> itemsWithBrokenLinks(const CMDIDoc& doc, BankIndex bank)
{
    // The link functions count banks from 0 to 3 within their own kind, so the view's index is
    // converted with bankNumber before each call.
    if (isProgramBank(bank))
        return programsWithBrokenKits(doc, bankNumber(bank));
    if (isCombinationBank(bank))
        return combinationsWithBrokenLinks(doc, bankNumber(bank));
    return {};
}

// Chooses by bank kind just as itemsWithBrokenLinks does, so an item listed there gets its text
// from the matching function here.
std::string brokenLinksOf(const CMDIDoc& doc, BankIndex bank, int item)
{
    if (isProgramBank(bank))
        return brokenKitText(doc, bankNumber(bank), item);
    if (isCombinationBank(bank))
        return brokenLinksText(doc, bankNumber(bank), item);
    return {};
}

} // namespace quorvex

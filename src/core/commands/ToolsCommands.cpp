// The view's commands of the Tools menu: Select Unused and Select Broken Links.
#include "core/view/CMyFormView.h"

// core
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
    // Clearing comes first, so an empty list of positions leaves nothing selected.
    list.setRangeSelected(0, list.count() - 1, false);
    for (int position : positions)
        list.setSelected(position, true);
    // One call after the loop lets the view respond to the finished selection, not to each entry.
    view.OnSelchangeItems();
}

} // namespace

void CMyFormView::registerToolsCommands()
{
    OnCommand(ID_TOOLS_SELECT_UNUSED, [this] { OnSelectUnused(); }, [this](CCmdUI& cmd) {
        // Drums has no timbre bank code (-1), so it is allowed separately; combinations and
        // Globals, also -1, stay disabled.
        cmd.Require(timbreBankOfBankIndex(m_nBank) >= 0 || m_nBank == kBankDrums,
                    "only programs, solos and drum kits are played by other items");
        requireListEntries(cmd);
    });
    OnCommand(ID_TOOLS_SELECT_BROKEN_LINKS, [this] { OnSelectBrokenLinks(); }, [this](CCmdUI& cmd) {
        cmd.Require(isCombinationBank(m_nBank) || isProgramBank(m_nBank),
                    "only combinations and programs have links to break");
        requireListEntries(cmd);
    });
}

void CMyFormView::OnSelectUnused()
{
    // Drum kits are handled first: their code is -1, so the check below would return before
    // selecting anything.
    if (m_nBank == kBankDrums) {
        selectOnly(*this, unusedKits(*m_pDocument));
        return;
    }
    const int bankCode = timbreBankOfBankIndex(m_nBank);
    if (bankCode < 0)
        return;
    selectOnly(*this, unusedItems(*m_pDocument, bankCode));
}

void CMyFormView::OnSelectBrokenLinks()
{
    // Program banks are rows 0 to 3 of the bank table and pass unchanged; combinations are rows 4
    // to 7, so Combination C, row 6, passes 2.
    if (isProgramBank(m_nBank))
        selectOnly(*this, programsWithBrokenKits(*m_pDocument, m_nBank));
    else if (isCombinationBank(m_nBank))
        selectOnly(*this, combinationsWithBrokenLinks(*m_pDocument, m_nBank - 4));
}

} // namespace quorvex

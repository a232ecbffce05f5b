// The view's commands of the Tools menu: Select Unused and Select Broken Links.
#include "core/view/CMyFormView.h"

// core
#include "core/document/RecordFields.h"
#include "core/links/CombinationLinks.h"
#include "core/resources/CommandIds.h"

// std
#include <vector>

namespace quorvex {

namespace {

/// Selects exactly the listed positions of the view's list.
void selectOnly(CMyFormView& view, const std::vector<int>& positions)
{
    IListBox& list = *view.itemList();
    list.setRangeSelected(0, list.count() - 1, false);
    for (int position : positions)
        list.setSelected(position, true);
    view.OnSelchangeItems();
}

} // namespace

void CMyFormView::registerToolsCommands()
{
    OnCommand(ID_TOOLS_SELECT_UNUSED, [this] { OnSelectUnused(); }, [this](CCmdUI& cmd) {
        cmd.Require(timbreBankOfBankIndex(m_nBank) >= 0, "only programs and solos are played by combinations");
        requireListEntries(cmd);
    });
    OnCommand(ID_TOOLS_SELECT_BROKEN_LINKS, [this] { OnSelectBrokenLinks(); }, [this](CCmdUI& cmd) {
        cmd.Require(isCombinationBank(m_nBank), "only combinations have links to break");
        requireListEntries(cmd);
    });
}

void CMyFormView::OnSelectUnused()
{
    const int bankCode = timbreBankOfBankIndex(m_nBank);
    if (bankCode < 0)
        return;
    selectOnly(*this, unusedItems(*m_pDocument, bankCode));
}

void CMyFormView::OnSelectBrokenLinks()
{
    if (!isCombinationBank(m_nBank))
        return;
    selectOnly(*this, combinationsWithBrokenLinks(*m_pDocument, m_nBank - 4));
}

} // namespace quorvex

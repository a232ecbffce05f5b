// The view's commands about what programs are made of: Program Details and
// Select By Multisample.
#include "ProgramCommands.h"

// core
#include "CProgramDetailsDlg.h"
#include "CSelectByMultisampleDlg.h"
#include "ProgramDetailsWindow.h"
#include "core/document/BankIndex.h"
#include "core/document/NameText.h"
#include "core/document/ProgramFields.h"
#include "core/document/RecordFields.h"
#include "core/reports/ProgramDetails.h"
#include "core/resources/CommandIds.h"
#include "core/ui/UiPort.h"
#include "core/view/CMyFormView.h"

// std
#include <cstdio>

namespace quorvex {

// The handlers and rules capture view by reference and detailsWindow as a bare pointer, so both
// must still exist whenever a command runs or its rule is asked.
void registerProgramCommands(CMyFormView& view, ProgramDetailsWindow* detailsWindow)
{
    const auto detailsRule = [&view](CCmdUI& cmd) {
        cmd.Require(isProgramBank(view.currentBank()), "only programs of Program A to D have details");
        view.requireSelection(cmd);
        // A view without a list passes this condition; OnProgramDetails then returns without doing
        // anything.
        cmd.Require(view.itemList() == nullptr || view.itemList()->selectedCount() == 1,
                    "details are shown for one program at a time");
    };
    view.OnCommand(ID_TOOLS_PROGRAM_DETAILS, [&view, detailsWindow] { OnProgramDetails(view, detailsWindow); },
                   detailsRule);
    view.OnCommand(ID_TOOLS_SELECT_BY_MULTISAMPLE, [&view] { OnSelectByMultisample(view); }, [&view](CCmdUI& cmd) {
        cmd.Require(isProgramBank(view.currentBank()), "only programs of Program A to D play multisamples");
        // Every program bank is searched, not only the one shown.
        bool anyProgram = false;
        // Once one bank has an item, the || skips the remaining GetItemCount calls.
        for (BankIndex bank = 0; bank < kBankCount; ++bank)
            anyProgram = anyProgram || (isProgramBank(bank) && view.GetItemCount(bank) > 0);
        cmd.Require(anyProgram, "the file has no programs in Program A to D");
    });
}

void OnProgramDetails(CMyFormView& view, ProgramDetailsWindow* detailsWindow)
{
    IListBox* list = view.itemList();
    // Checked again because this function can be called directly, without the enable rule.
    if (!isProgramBank(view.currentBank()) || list == nullptr || list->selectedCount() != 1)
        return;
    // The window stays open after this call, whereas the dialog below is a local object and has to
    // finish within DoModal.
    if (detailsWindow) {
        detailsWindow->open(view);
        return;
    }
    ProgramDetailsContent content = programDetailsOf(view);
    CProgramDetailsDlg dialog(view.ui(), std::move(content.header), std::move(content.lines));
    dialog.DoModal();
}

std::vector<MultisampleFinding> findMultisample(const CMDIDoc& doc, int number)
{
    std::vector<MultisampleFinding> found;
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        if (!isProgramBank(bank))
            continue;
        // Empty results are dropped here, so each finding has at least one position, and
        // OnSelectByMultisample can take the front one as a bank with something to select.
        if (std::vector<int> positions = programsPlayingMultisample(doc, bankNumber(bank), number); !positions.empty())
            found.push_back(MultisampleFinding{bank, std::move(positions)});
    }
    return found;
}

std::string multisampleFindingText(int number, const std::vector<MultisampleFinding>& found)
{
    std::size_t total = 0;
    std::string banks;
    for (const MultisampleFinding& finding : found) {
        total += finding.positions.size();
        // The first bank gets the colon and later ones a comma: findings of 2 and 3 positions give
        // ": 2 in Program A", then ", 3 in Program C", with total 5.
        banks += (banks.empty() ? ": " : ", ") + std::to_string(finding.positions.size()) + " in "
                 + std::string(kBanks[static_cast<std::size_t>(finding.bank)].label);
    }
    const std::string multisample = "multisample " + std::to_string(number);
    if (total == 0)
        return "No program plays " + multisample;
    return std::to_string(total) + (total == 1 ? " program plays " : " programs play ") + multisample + banks;
}

void OnSelectByMultisample(CMyFormView& view)
{
    IListBox* list = view.itemList();
    if (!isProgramBank(view.currentBank()) || list == nullptr)
        return;
    CSelectByMultisampleDlg dialog(view.ui());
    // Cancelling and confirming an empty entry both end quietly, with the selection as it was.
    if (dialog.DoModal() != IDOK || dialog.m_strEntry.empty())
        return;
    const std::optional<int> number = CSelectByMultisampleDlg::multisampleNumber(dialog.m_strEntry);
    // A text such as "12a" gives no number; the user is told the range, and the shown bank and its
    // selection stay untouched.
    if (!number) {
        view.ui().messageBox("A multisample number is a number from 0 to " + std::to_string(kMultisampleNumberLimit)
                             + ".");
        return;
    }
    const std::vector<MultisampleFinding> found = findMultisample(*view.GetDocument(), *number);
    // The first bank with a program that plays it is shown.
    const MultisampleFinding* finding = found.empty() ? nullptr : &found.front();
    // The positions count within finding->bank, so that bank has to be in the list before anything
    // is selected.
    if (finding && finding->bank != view.currentBank())
        view.ShowBank(finding->bank);
    // Runs after the possible bank change, so count() is that of the bank now shown. The old
    // selection is cleared even when nothing was found, to agree with the status text.
    list->setRangeSelected(0, list->count() - 1, false);
    if (finding)
        for (int position : finding->positions)
            list->setSelected(position, true);
    // Called once, after the last change, so the view handles the finished selection instead of
    // each step towards it.
    view.OnSelchangeItems();
    view.ShowFirstSelected();
    // The text is made from all findings, so it also counts programs in banks that are not on
    // screen.
    view.ui().showStatus(multisampleFindingText(*number, found));
}

} // namespace quorvex

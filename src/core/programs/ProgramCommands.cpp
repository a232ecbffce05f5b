// The view's commands about what programs are made of: Program Details and
// Select By Multisample.
#include "ProgramCommands.h"

// core
#include "CProgramDetailsDlg.h"
#include "CSelectByMultisampleDlg.h"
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

void registerProgramCommands(CMyFormView& view)
{
    view.OnCommand(ID_TOOLS_PROGRAM_DETAILS, [&view] { OnProgramDetails(view); }, [&view](CCmdUI& cmd) {
        cmd.Require(isProgramBank(view.currentBank()), "only programs of Program A to D have details");
        view.requireSelection(cmd);
        cmd.Require(view.itemList() == nullptr || view.itemList()->selectedCount() == 1,
                    "details are shown for one program at a time");
    });
    view.OnCommand(ID_TOOLS_SELECT_BY_MULTISAMPLE, [&view] { OnSelectByMultisample(view); }, [&view](CCmdUI& cmd) {
        cmd.Require(isProgramBank(view.currentBank()), "only programs of Program A to D play multisamples");
        view.requireListEntries(cmd);
    });
}

void OnProgramDetails(CMyFormView& view)
{
    IListBox* list = view.itemList();
    if (!isProgramBank(view.currentBank()) || list == nullptr || list->selectedCount() != 1)
        return;
    const std::vector<int> selected = list->selectedPositions(1);
    RecordBuffer program{};
    if (selected.empty() || !view.GetItem(selected.front(), program, -1))
        return;
    CProgramDetailsDlg dialog(view.ui(), reports::programDetailsHeader(view.currentBank(), selected.front(), program.data()),
                              reports::programDetailLines(program.data()));
    dialog.DoModal();
}

void OnSelectByMultisample(CMyFormView& view)
{
    IListBox* list = view.itemList();
    if (!isProgramBank(view.currentBank()) || list == nullptr)
        return;
    CSelectByMultisampleDlg dialog(view.ui());
    if (dialog.DoModal() != IDOK || dialog.m_strEntry.empty())
        return;
    const std::optional<int> number = CSelectByMultisampleDlg::multisampleNumber(dialog.m_strEntry);
    if (!number) {
        view.ui().messageBox("A multisample number is a number from 0 to " + std::to_string(kMultisampleNumberLimit)
                             + ".");
        return;
    }
    list->setRangeSelected(0, list->count() - 1, false);
    for (int position : programsPlayingMultisample(*view.GetDocument(), bankNumber(view.currentBank()), *number))
        list->setSelected(position, true);
    view.OnSelchangeItems();
}

} // namespace quorvex

// The view's commands about what programs are made of: Program Details and
// Select By Multisample.
#include "core/view/CMyFormView.h"

// core
#include "CProgramDetailsDlg.h"
#include "CSelectByMultisampleDlg.h"
#include "core/document/ProgramFields.h"
#include "core/document/RecordFields.h"
#include "core/reports/ProgramDetails.h"
#include "core/resources/CommandIds.h"
#include "core/ui/UiPort.h"

// std
#include <cstdio>

namespace quorvex {

void CMyFormView::registerProgramCommands()
{
    OnCommand(ID_TOOLS_PROGRAM_DETAILS, [this] { OnProgramDetails(); }, [this](CCmdUI& cmd) {
        cmd.Require(isProgramBank(m_nBank), "only programs of Program A to D have details");
        requireSelection(cmd);
        cmd.Require(m_lbItems == nullptr || m_lbItems->selectedCount() == 1, "details are shown for one program at a time");
    });
    OnCommand(ID_TOOLS_SELECT_BY_MULTISAMPLE, [this] { OnSelectByMultisample(); }, [this](CCmdUI& cmd) {
        cmd.Require(isProgramBank(m_nBank), "only programs of Program A to D play multisamples");
        requireListEntries(cmd);
    });
}

void CMyFormView::OnProgramDetails()
{
    if (!isProgramBank(m_nBank) || m_lbItems->selectedCount() != 1)
        return;
    const std::vector<int> selected = m_lbItems->selectedPositions(1);
    RecordBuffer program{};
    if (selected.empty() || !GetItem(selected.front(), program, -1))
        return;
    char header[64];
    std::snprintf(header, sizeof header, "%c %.3d  %s", bankLetter(m_nBank), selected.front(),
                  visibleText(recordName(program.data())).c_str());
    CProgramDetailsDlg dialog(m_ui, header, reports::programDetailLines(program.data()));
    dialog.DoModal();
}

void CMyFormView::OnSelectByMultisample()
{
    if (!isProgramBank(m_nBank))
        return;
    CSelectByMultisampleDlg dialog(m_ui);
    if (dialog.DoModal() != IDOK || dialog.m_strEntry.empty())
        return;
    const std::optional<int> number = CSelectByMultisampleDlg::multisampleNumber(dialog.m_strEntry);
    if (!number) {
        m_ui.messageBox("A multisample number is a number from 0 to " + std::to_string(kMultisampleNumberLimit) + ".");
        return;
    }
    m_lbItems->setRangeSelected(0, m_lbItems->count() - 1, false);
    for (int position : programsPlayingMultisample(*m_pDocument, m_nBank, *number))
        m_lbItems->setSelected(position, true);
    OnSelchangeItems();
}

} // namespace quorvex

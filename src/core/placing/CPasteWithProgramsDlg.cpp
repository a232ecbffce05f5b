/*
 * Lets the user choose the bank for new programs and shows at once where everything lands. Opening
 * the dialog and changing the bank both lead to showPlan, which asks the planner for a fresh plan,
 * keeps it as the dialog's result and sets the two paste buttons by it. The plan comes from a
 * function given at construction, so the dialog itself works on no document.
 */
#include "CPasteWithProgramsDlg.h"

// core
#include "core/resources/CommandIds.h"
#include "core/ui/Controls.h"

// std
#include <utility>

namespace quorvex {

CPasteWithProgramsDlg::CPasteWithProgramsDlg(UiPort& ui, Planner planner)
    : CDialog(IDD_PASTE_WITH_PROGRAMS, ui), m_planner(std::move(planner))
{
}

std::string CPasteWithProgramsDlg::planText(const ProgramPlan& plan)
{
    const int left = plan.count(Landing::NoRoom);
    if (left == 0)
        return "The items bring along what they play:";
    return std::to_string(left) + (left == 1 ? " of them has" : " of them have")
        + " no room: choose another bank, or paste without them.";
}

bool CPasteWithProgramsDlg::OnInitDialog()
{
    const bool result = CDialog::OnInitDialog();
    auto& banks = control<IComboBox>(IDC_PLAN_BANK);
    banks.removeAll();
    banks.addEntry("Where they came from");
    for (BankIndex bank = 0; bank < kBankCount; ++bank)
        if (isProgramBank(bank))
            banks.addEntry(kBanks[static_cast<std::size_t>(bank)].label);
    // Entry 0 is the origin choice, so each program bank sits one entry below its number: number 0
    // is entry 1.
    banks.setCurrentIndex(isProgramBank(m_programBank) ? bankNumber(m_programBank) + 1 : 0);
    showPlan();
    return result;
}

void CPasteWithProgramsDlg::OnControlEvent(int id, ControlEvent event)
{
    if (id == IDC_PLAN_BANK && event == ControlEvent::SelectionChanged) {
        const int choice = control<IComboBox>(IDC_PLAN_BANK).currentIndex();
        // Undoes the mapping of OnInitDialog: entry 3 gives the first program bank + 2. A negative
        // index counts as entry 0.
        m_programBank = choice <= 0 ? kProgramsWhereTheyCameFrom : firstBankOf(BankKind::Program) + choice - 1;
        showPlan();
    } else if (id == IDC_PLAN_WITHOUT && event == ControlEvent::Clicked) {
        // Both ways to paste end with IDOK; only this flag tells them apart.
        m_without = true;
        EndDialog(IDOK);
    }
}

void CPasteWithProgramsDlg::OnOK()
{
    // Enter reaches OK even while it is disabled: a plan without room for
    // everything goes ahead only by the user's own choice.
    if (m_plan.count(Landing::NoRoom) == 0)
        EndDialog(IDOK);
}

void CPasteWithProgramsDlg::showPlan()
{
    m_plan = m_planner(m_programBank);
    control<IStaticText>(IDC_PLAN_TEXT).setText(planText(m_plan));
    auto& lines = control<IListBox>(IDC_PLAN_LINES);
    lines.removeAll();
    for (const std::string& line : planLines(m_plan))
        lines.addEntry(line);
    const bool fits = m_plan.count(Landing::NoRoom) == 0;
    control<IButton>(IDOK).setEnabled(fits);
    control<IButton>(IDC_PLAN_WITHOUT).setEnabled(!fits);
}

} // namespace quorvex

#pragma once

// core
#include "ProgramPlan.h"
#include "core/ui/CDialog.h"

// std
#include <functional>

namespace quorvex {

/// The plan of Paste With Programs (dialog 152): where each program or kit
/// the pasted items play lands, with the program bank new programs go to.
/// OK is for a plan where everything has room; otherwise "Paste Without
/// Them" pastes without what has none. Cancel changes nothing.
class CPasteWithProgramsDlg : public CDialog {
public:
    using Planner = std::function<ProgramPlan(BankIndex programBank)>;

    /// planner gives the plan for a choice of bank (kProgramsWhereTheyCameFrom or a program bank).
    CPasteWithProgramsDlg(UiPort& ui, Planner planner);

    /// The choice when the dialog ends: the bank and the plan for it.
    BankIndex m_programBank = kProgramsWhereTheyCameFrom;
    ProgramPlan m_plan;
    /// The user chose to paste without what has no room.
    bool m_without = false;

    /// The words above the plan: what it asks of the user.
    [[nodiscard]] static std::string planText(const ProgramPlan& plan);

protected:
    bool OnInitDialog() override;
    void OnControlEvent(int id, ControlEvent event) override;
    void OnOK() override;

private:
    void showPlan();

    Planner m_planner;
};

} // namespace quorvex

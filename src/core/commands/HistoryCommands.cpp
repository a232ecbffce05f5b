// The view's Undo and Redo: the document's history, shown in this view.
#include "core/view/CMyFormView.h"

// core
#include "core/document/CMDIDoc.h"
#include "core/resources/CommandIds.h"

namespace quorvex {

void CMyFormView::registerHistoryCommands()
{
    OnCommand(ID_EDIT_UNDO, [this] { OnEditUndo(); }, [this](CCmdUI& cmd) {
        const DocumentHistory& history = m_pDocument->history();
        cmd.Require(history.canUndo(), "there is nothing to undo");
        if (cmd.enabled)
            cmd.SetText("&Undo " + history.undoName() + "\tCtrl+Z", "Undo " + history.undoName());
    });
    OnCommand(ID_EDIT_REDO, [this] { OnEditRedo(); }, [this](CCmdUI& cmd) {
        const DocumentHistory& history = m_pDocument->history();
        cmd.Require(history.canRedo(), "there is nothing to redo");
        if (cmd.enabled)
            cmd.SetText("&Redo " + history.redoName() + "\tCtrl+Y", "Redo " + history.redoName());
    });
}

void CMyFormView::OnEditUndo()
{
    if (const HistoryStep* step = m_pDocument->history().undo(*m_pDocument))
        ShowStep(*step, step->selectionBefore);
}

void CMyFormView::OnEditRedo()
{
    if (const HistoryStep* step = m_pDocument->history().redo(*m_pDocument))
        ShowStep(*step, step->selectionAfter);
}

void CMyFormView::ShowStep(const HistoryStep& step, const HistorySelection& selection)
{
    // Every other view learns of every bank the step put back, as after any command.
    for (const HistoryStep::Bank& bank : step.banks)
        NoteBankChanged(static_cast<BankIndex>(bank.bank));
    if (step.changedBanks().test(kBankGlobals))
        LoadCategoryNames();
    // This view shows the bank the step was made in, so that what changed is seen.
    if (isBank(selection.bank) && selection.bank != m_nBank && m_cbBank)
        m_cbBank->setCurrentIndex(selection.bank);
    OnSelchangeBank();
    if (selection.bank == m_nBank)
        for (int position : selection.positions)
            m_lbItems->setSelected(position, true);
    OnSelchangeItems();
    ShowFirstSelected();
}

} // namespace quorvex

#pragma once

// The view's commands about what programs are made of: Program Details and
// Select By Multisample, in the Tools menu.

// core
#include "core/document/BankIndex.h"

// std
#include <string>
#include <vector>

namespace quorvex {

class CMDIDoc;
class CMyFormView;
class ProgramDetailsWindow;

/// The programs of one program bank that play a multisample.
struct MultisampleFinding {
    BankIndex bank;
    std::vector<int> positions;
};
/// Every program bank of doc, Program A first, with the programs that play
/// multisample `number` (programsPlayingMultisample); banks without any are left out.
[[nodiscard]] std::vector<MultisampleFinding> findMultisample(const CMDIDoc& doc, int number);
/// What Select By Multisample found, for the status bar: "5 programs play
/// multisample 12: 2 in Program A, 3 in Program C", or "No program plays multisample 12".
[[nodiscard]] std::string multisampleFindingText(int number, const std::vector<MultisampleFinding>& found);

/// Gives the view these commands, each with its enable rule. With a
/// details window, Program Details opens it; without one, it runs the
/// dialog modally.
void registerProgramCommands(CMyFormView& view, ProgramDetailsWindow* detailsWindow = nullptr);

void OnProgramDetails(CMyFormView& view, ProgramDetailsWindow* detailsWindow = nullptr);
/// Select By Multisample: searches every program bank; shows the first bank
/// with programs that play the number, with them selected and the first in
/// sight, and says in the status bar how many it found in which banks.
void OnSelectByMultisample(CMyFormView& view);

} // namespace quorvex

#pragma once

// The view's commands about what programs are made of: Program Details and
// Select By Multisample, in the Tools menu.

namespace quorvex {

class CMyFormView;

/// Gives the view these commands, each with its enable rule.
void registerProgramCommands(CMyFormView& view);

void OnProgramDetails(CMyFormView& view);
void OnSelectByMultisample(CMyFormView& view);

} // namespace quorvex

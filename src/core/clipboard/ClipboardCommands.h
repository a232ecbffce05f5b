#pragma once

// The view's Cut, Copy, Paste and Duplicate through the item clipboard.

namespace quorvex {

class CMyFormView;

/// Gives the view these commands, each with its enable rule.
void registerClipboardCommands(CMyFormView& view);

void OnEditCut(CMyFormView& view);
void OnEditCopy(CMyFormView& view);
void OnEditPaste(CMyFormView& view);
void OnEditDuplicate(CMyFormView& view);

} // namespace quorvex

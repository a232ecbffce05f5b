#pragma once

// The view's Cut, Copy, Paste, Duplicate and Paste Over through the item clipboard.

namespace quorvex {

class CMyFormView;

/// Gives the view these commands, each with its enable rule.
void registerClipboardCommands(CMyFormView& view);

void OnEditCut(CMyFormView& view);
void OnEditCopy(CMyFormView& view);
void OnEditPaste(CMyFormView& view);
void OnEditDuplicate(CMyFormView& view);
/// Puts the clipboard's items in place of the items from the first selected
/// one down, as many as the bank has places for; nothing shifts.
void OnToolsPasteOver(CMyFormView& view);

} // namespace quorvex

#pragma once

// The view's Cut, Copy, Paste, Duplicate and Paste Over through the item clipboard.

// std
#include <string>

namespace quorvex {

class CMyFormView;

/// Gives the view these commands, each with its enable rule.
void registerClipboardCommands(CMyFormView& view);

void OnEditCut(CMyFormView& view);
void OnEditCopy(CMyFormView& view);
void OnEditPaste(CMyFormView& view);
void OnEditDuplicate(CMyFormView& view);
/// Puts the clipboard's items in place of the items from the first selected
/// one down, as many as the bank has places for; nothing shifts. When not
/// all of them fit it asks first, counting them (pasteOverShortText).
void OnToolsPasteOver(CMyFormView& view);

/// How many of `copied` items Paste Over puts into a bank of `count` items
/// from place `first` on.
[[nodiscard]] int pasteOverFits(int copied, int count, int first);
/// What Paste Over leaves out: "3 items copied; 1 fits before the end of the bank".
[[nodiscard]] std::string pasteOverShortText(int copied, int fits);

} // namespace quorvex

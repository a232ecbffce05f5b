/*
 * Ties the shared one-line entry dialog to the Find template and its field.
 */
#include "CFindDlg.h"

// core
#include "core/resources/CommandIds.h"

namespace quorvex {

CFindDlg::CFindDlg(UiPort& ui) : EntryDialog(IDD_FIND, IDC_FIND_ENTRY, ui) {}

} // namespace quorvex

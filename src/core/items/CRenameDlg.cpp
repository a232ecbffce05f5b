/*
 * Ties the shared one-line entry dialog to the Rename template and its field.
 */
#include "CRenameDlg.h"

// core
#include "core/resources/CommandIds.h"

namespace quorvex {

CRenameDlg::CRenameDlg(UiPort& ui) : EntryDialog(IDD_RENAME, IDC_RENAME_ENTRY, ui) {}

} // namespace quorvex

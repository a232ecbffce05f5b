#pragma once

// core
#include "EntryDialog.h"

namespace quorvex {

/// The Rename dialog (template 132): asks for the name that every selected
/// item, or category name, receives. Construct it with the port, run DoModal
/// and, after IDOK, read m_strEntry (at most 16 characters, not padded).
class CRenameDlg : public EntryDialog {
public:
    explicit CRenameDlg(UiPort& ui);
};

} // namespace quorvex

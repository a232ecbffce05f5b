#pragma once

// core
#include "EntryDialog.h"

namespace quorvex {

/// The Find dialog (template 133): asks for the text that Find looks for in
/// the list lines. After IDOK, m_strEntry holds it (at most 16 characters).
class CFindDlg : public EntryDialog {
public:
    explicit CFindDlg(UiPort& ui);
};

} // namespace quorvex

#pragma once

// core
#include "CCategoryChoiceDlg.h"

namespace quorvex {

/// Dialog 135, "Edit Categories": chooses the factory category, the user
/// category or both that the selected items receive. OK insists on a choice
/// in each combo box the mode needs.
class CSetCategoriesDlg : public CCategoryChoiceDlg {
public:
    CSetCategoriesDlg(const CategoryNames& names, UiPort& ui);

protected:
    void OnOK() override;
    [[nodiscard]] bool allowEitherMode() const override { return false; }
};

} // namespace quorvex

#pragma once

// core
#include "CCategoryChoiceDlg.h"

namespace quorvex {

/// Dialog 136, "Find By Category": chooses the categories that items must
/// match to be selected. Both combo boxes start on their first name, so OK
/// always has a choice and checks nothing.
class CFindByCategoryDlg : public CCategoryChoiceDlg {
public:
    CFindByCategoryDlg(const CategoryNames& names, UiPort& ui);

    bool OnInitDialog() override;

protected:
    [[nodiscard]] bool allowEitherMode() const override { return true; }
};

} // namespace quorvex

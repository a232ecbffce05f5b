#pragma once

// core
#include "core/items/EntryDialog.h"

// std
#include <optional>
#include <string_view>

namespace quorvex {

/// Select By Multisample (dialog 151): asks for the multisample number whose
/// programs are selected. After IDOK, m_strEntry holds the text typed.
class CSelectByMultisampleDlg : public EntryDialog {
public:
    explicit CSelectByMultisampleDlg(UiPort& ui);

    /// The number a text names: decimal digits, surrounding spaces allowed,
    /// 0 to kMultisampleNumberLimit; none for anything else.
    [[nodiscard]] static std::optional<int> multisampleNumber(std::string_view text);
};

} // namespace quorvex

#pragma once

// core
#include "HeadlessControl.h"

namespace quorvex {

/// An in-memory single-line edit field whose character limit holds for text
/// set by the program and for text typed by a script alike.
class HeadlessEdit : public HeadlessControl, public IEdit {
public:
    using HeadlessControl::HeadlessControl;

    void setText(std::string_view text) override;
    /// A limit of 0 or less removes the limit.
    void setLimitText(int characters) override;

    /// The user replaces the field's text by typing (or pasting) text; what
    /// goes past the limit is not taken.
    void type(std::string_view text) { setText(text); }
    /// 0 when there is no limit.
    [[nodiscard]] int limitText() const { return m_limit; }

private:
    int m_limit = 0;
};

} // namespace quorvex

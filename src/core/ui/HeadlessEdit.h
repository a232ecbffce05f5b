#pragma once

// core
#include "HeadlessControl.h"

namespace quorvex {

/// An in-memory single-line edit field whose character limit holds for text
/// typed by a script; text the program sets, and text already there when the
/// limit is set, stay whole, as in the platform's edit field.
class HeadlessEdit : public HeadlessControl, public IEdit {
public:
    using HeadlessControl::HeadlessControl;

    /// A limit of 0 or less removes the limit.
    void setLimitText(int characters) override;

    /// The user replaces the field's text by typing (or pasting) text; what
    /// goes past the limit is not taken.
    void type(std::string_view text);
    /// 0 when there is no limit.
    [[nodiscard]] int limitText() const { return m_limit; }

private:
    int m_limit = 0;
};

} // namespace quorvex

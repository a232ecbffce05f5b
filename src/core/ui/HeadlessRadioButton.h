#pragma once

// core
#include "HeadlessControl.h"

namespace quorvex {

/// An in-memory automatic radio button. setChecked changes this button only,
/// as the platform's does; a click through the window also unchecks the other
/// buttons of its group.
class HeadlessRadioButton : public HeadlessControl, public IRadioButton {
public:
    using HeadlessControl::HeadlessControl;

    void setChecked(bool checked) override { m_checked = checked; }
    [[nodiscard]] bool isChecked() const override { return m_checked; }

private:
    bool m_checked = false;
};

/// An in-memory automatic check box: a click through the window turns it over.
class HeadlessCheckBox : public HeadlessControl, public ICheckBox {
public:
    using HeadlessControl::HeadlessControl;

    void setChecked(bool checked) override { m_checked = checked; }
    [[nodiscard]] bool isChecked() const override { return m_checked; }

private:
    bool m_checked = false;
};

} // namespace quorvex

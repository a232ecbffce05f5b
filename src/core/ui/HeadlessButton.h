#pragma once

// core
#include "HeadlessControl.h"

namespace quorvex {

/// An in-memory push button; at most one button of a window is the default one.
class HeadlessButton : public HeadlessControl, public IButton {
public:
    HeadlessButton(HeadlessControls& owner, const ControlTemplate& entry, int radioGroup);

    void setDefault(bool isDefault) override;
    [[nodiscard]] bool isDefault() const override;
};

} // namespace quorvex

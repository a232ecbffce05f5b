#pragma once

// core
#include "HeadlessControl.h"

namespace quorvex {

/// An in-memory static text; also stands for the template's icons and etched lines.
class HeadlessStaticText : public HeadlessControl, public IStaticText {
public:
    using HeadlessControl::HeadlessControl;
};

} // namespace quorvex

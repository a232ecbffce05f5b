#pragma once

namespace quorvex {

/// Follows the steps one command of a view takes through the shown bank:
/// records removed, moved, swapped or replaced, by their positions at the
/// time; finish() comes once, when the command has taken its last step. A feature that must
/// keep something in step with the positions (Keep Links) gives the view a
/// follower of its own; otherwise the view uses this one, which does nothing.
class ItemSteps {
public:
    virtual ~ItemSteps() = default;

    virtual void removed(int /*position*/) {}
    virtual void moved(int /*from*/, int /*to*/) {}
    virtual void swapped(int /*a*/, int /*b*/) {}
    /// Another record took the place of the one at position (Paste Over).
    virtual void replaced(int /*position*/) {}
    virtual void finish() {}
};

} // namespace quorvex

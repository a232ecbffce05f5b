#pragma once

// std
#include <optional>

namespace quorvex {

/// The state of the keyboard's lock keys as the window system tells it.
struct LockState {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
    friend bool operator==(const LockState&, const LockState&) = default;
};

/// Reads the lock keys' indicators. On X11 it asks the XKB extension through
/// the display Qt is connected to, loading libX11 at run time so the program
/// starts without it; on other window systems, and where XKB does not answer,
/// it knows nothing.
class KeyboardLocks {
public:
    KeyboardLocks();
    ~KeyboardLocks();
    KeyboardLocks(const KeyboardLocks&) = delete;
    KeyboardLocks& operator=(const KeyboardLocks&) = delete;

    /// The current state, or nothing where the window system does not tell it.
    [[nodiscard]] std::optional<LockState> read() const;

private:
    struct Xkb;
    Xkb* m_xkb = nullptr;
};

} // namespace quorvex

#pragma once

// core
#include "core/ui/Controls.h"

// std
#include <optional>
#include <span>

namespace quorvex {

class ProfileStore;

/// Where the main window stands, as the profile keeps it between runs
/// (section "Settings", value "Window Placement": "left,top,width,height,maximized").
struct WindowPlacement {
    /// The window's area without its frame while it is not maximised, in screen pixels.
    Rect normal;
    bool maximized = false;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

/// The size of a document window, frame included, in pixels.
struct WindowSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

/// A new document window's size until the user gives one another.
inline constexpr WindowSize kDefaultDocumentWindowSize{218, 260};
/// The smallest document window a kept size may give: the caption and a few rows.
inline constexpr WindowSize kMinimumDocumentWindowSize{120, 80};

/// The size last given to a document window (section "Settings", value
/// "Document Window Size": "width,height"); the default when none is kept or
/// its text is not one. A size below the minimum is raised to it.
[[nodiscard]] WindowSize readDocumentWindowSize(const ProfileStore& profile);
void writeDocumentWindowSize(ProfileStore& profile, WindowSize size);

/// The smallest window a kept placement may give.
inline constexpr int kMinimumWindowWidth = 200;
inline constexpr int kMinimumWindowHeight = 150;

/// The kept placement; nothing when none is kept or its text is not one.
[[nodiscard]] std::optional<WindowPlacement> readWindowPlacement(const ProfileStore& profile);
void writeWindowPlacement(ProfileStore& profile, const WindowPlacement& placement);

/// The placement to restore on the screens there are now (their areas free
/// for windows, the primary screen first). The window goes on the screen it
/// overlaps most, or on the primary screen when it overlaps none (a screen
/// taken away since); it is made no larger than that screen, no smaller
/// than the minimum, and moved until it lies wholly on it. Without screens
/// the placement stays as it is.
[[nodiscard]] WindowPlacement fitToScreens(WindowPlacement placement, std::span<const Rect> screens);

} // namespace quorvex

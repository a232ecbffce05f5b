#pragma once

class QMdiArea;
class QMdiSubWindow;

namespace quorvex {

// How the document windows are laid out in the main window's MDI area.

/// Tile: the shown windows that are not minimised stacked from top to
/// bottom, each as wide as the area, above the row of minimised ones.
void tileTopToBottom(QMdiArea& area);
/// Arrange Icons: the minimised windows lined up along the bottom of the
/// area, left to right, in rows upwards when one row is full.
void arrangeIcons(QMdiArea& area);

/// Where new document windows go: the usual cascade, each one a caption
/// lower and further right than the last, back to the corner when it would
/// leave the area or when the last window has closed.
class CascadePlacement {
public:
    /// Moves a window just added to the area to its place in the cascade.
    void place(QMdiArea& area, QMdiSubWindow& window);
    /// The next window starts at the corner again.
    void restart() { m_step = 0; }

private:
    int m_step = 0;
};

} // namespace quorvex

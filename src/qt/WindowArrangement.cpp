/*
 * Positions MDI child windows in the coordinates of the area's viewport. Tiling and icon arranging
 * both pass over hidden windows and split the rest by minimised state: tiling leaves a strip free
 * for the minimised ones without moving them, and arrangeIcons fills rows from the bottom edge.
 * The cascade keeps only a step count between calls.
 */
#include "WindowArrangement.h"

// Qt
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>

// std
#include <algorithm>

namespace quorvex {

void tileTopToBottom(QMdiArea& area)
{
    QList<QMdiSubWindow*> windows;
    int iconRow = 0;
    for (QMdiSubWindow* window : area.subWindowList()) {
        if (window->isHidden())
            continue;
        if (window->isMinimized())
            iconRow = std::max(iconRow, window->height());
        else
            windows.append(window);
    }
    if (windows.isEmpty())
        return;
    const QRect room = area.viewport()->rect().adjusted(0, 0, 0, -iconRow);
    const int count = static_cast<int>(windows.size());
    const int height = std::max(1, room.height() / count);
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = windows[i];
        if (window->isMaximized())
            window->showNormal();
        const int top = room.top() + i * height;
        // The last window takes the pixels lost to integer division: three windows in 400 rows get
        // 133, 133 and 134.
        const int bottom = i == count - 1 ? room.bottom() + 1 : top + height;
        window->setGeometry(room.left(), top, room.width(), bottom - top);
    }
}

void arrangeIcons(QMdiArea& area)
{
    const QRect room = area.viewport()->rect();
    int x = room.left();
    int y = room.bottom() + 1;
    int rowHeight = 0;
    for (QMdiSubWindow* window : area.subWindowList()) {
        if (window->isHidden() || !window->isMinimized())
            continue;
        const QSize size = window->size();
        // The first window of a row is placed even when wider than the area, so no row stays
        // empty.
        if (x > room.left() && x + size.width() > room.right() + 1) {
            // A full row: the next one goes above it.
            x = room.left();
            y -= rowHeight;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, size.height());
        window->move(x, y - size.height());
        x += size.width();
    }
}

void CascadePlacement::place(QMdiArea& area, QMdiSubWindow& window)
{
    const int step = area.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) + 2;
    // Windows opened before the main window is first shown (the files of the
    // command line) meet an area not yet laid out: the screen is their room.
    const QScreen* screen = area.screen();
    const QSize room = area.isVisible() || !screen ? area.viewport()->size() : screen->availableSize();
    int offset = m_step * step;
    // With a step of 26, the fourth window has offset 78; at 800 wide in a room of 850 it returns
    // to the corner. An oversized window already at offset 0 stays there.
    if (offset > 0 && (offset + window.width() > room.width() || offset + window.height() > room.height())) {
        m_step = 0;
        offset = 0;
    }
    window.move(offset, offset);
    ++m_step;
}

} // namespace quorvex

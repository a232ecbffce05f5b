#pragma once

// Qt
#include <QPixmap>

class QPainter;

namespace quorvex {

/// Paints the program's icon into the square from (0, 0) to (size, size) of
/// the painter's coordinates. The window icon and the icons installed for
/// the desktop (PNG and SVG) are all painted by it.
void paintProgramIcon(QPainter& painter, qreal size);

/// The program's icon, drawn here: a small keyboard instrument under a
/// stack of patch cards. size is the side in device-independent pixels.
[[nodiscard]] QPixmap drawProgramIcon(int size, qreal devicePixelRatio = 1.0);

} // namespace quorvex

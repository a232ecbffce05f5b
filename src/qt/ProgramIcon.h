#pragma once

// Qt
#include <QPixmap>

namespace quorvex {

/// The program's icon, drawn here: a small keyboard instrument under a
/// stack of patch cards. size is the side in device-independent pixels.
[[nodiscard]] QPixmap drawProgramIcon(int size, qreal devicePixelRatio = 1.0);

} // namespace quorvex

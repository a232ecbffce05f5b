#pragma once

// Qt
#include <QIcon>

namespace quorvex {

/// The pictograms of toolbar 128, drawn here at 16 x 15 pixels: one per
/// command, saying what the command does. Commands without a picture give a
/// null icon.
[[nodiscard]] QIcon toolbarIcon(int commandId);

/// Icon 129, the document windows' icon: a page of the item list.
[[nodiscard]] QIcon documentIcon();

} // namespace quorvex

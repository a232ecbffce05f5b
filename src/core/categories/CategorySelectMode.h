#pragma once

namespace quorvex {

/// Which categories the set and find dialogs act on: the value of their four
/// radio buttons "A", "B", "A and B" and "A or B".
enum CategorySelectMode : int {
    kSelectFactory = 1,       ///< "A": the factory category only
    kSelectUser = 2,          ///< "B": the user category only
    kSelectBoth = 3,          ///< "A and B": set both, or match when both match
    kSelectEither = 4,        ///< "A or B": match when either matches (finding only)
};

} // namespace quorvex

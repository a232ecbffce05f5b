#pragma once

// std
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

/// Which item a list selects when the user types letters into it, as list
/// boxes do: the text typed within a moment is one search. Names match when
/// they begin with the text, letters a-z folded to capitals. A first letter
/// looks from the item after the current one, so typing it again steps on
/// to the next name beginning with it (also when the same letter is typed
/// several times over); a longer text looks from the current item itself,
/// so "Gr" stays on "Grand Piano" found by "G". The search wraps round the
/// end of the list. current is -1 where nothing is current. Nothing when no
/// name begins with the text.
[[nodiscard]] std::optional<int> typeToSelectTarget(const std::vector<std::string>& names, int current,
                                                    std::string_view typed);

} // namespace quorvex

#pragma once

// core
#include "core/edits/EditResult.h"

// std
#include <optional>
#include <string>

namespace quorvex {

class ProfileStore;

/// Keep Combination Links: the option, which the edits that move or remove
/// items of a program bank, the Solo bank or the Drums bank follow (with it
/// on, every combination of the document follows its programs, or every drum
/// program its kit), and the program's word on what became of the links.
class LinkKeeper {
public:
    /// The status bar's word on an edit's links. Option on: "12 timbres
    /// follow their programs" ("3 drum programs follow their kits"), with
    /// the links lost to removed items. Option off: "12 timbres now play
    /// other programs (Tools > Keep Combination Links keeps them)" when any
    /// do; none otherwise.
    [[nodiscard]] static std::optional<std::string> statusText(const LinkOutcome& outcome);
    /// How many INT timbres now play another program, the option off.
    [[nodiscard]] static int otherPrograms(const LinkOutcome& outcome);

    /// The option, as the profile remembers it; off when it never was set.
    [[nodiscard]] static bool isOn(const ProfileStore& profile);
    static void setOn(ProfileStore& profile, bool on);
};

} // namespace quorvex

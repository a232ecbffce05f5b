#pragma once

// std
#include <string>

namespace quorvex {

class ProfileStore;

/// How the program reaches the instrument, kept in the profile's "MIDI"
/// section: the ports by name (numbers change between sessions), the
/// instrument's global channel and whether output keeps the wire's rate.
struct MidiSettings {
    std::string output; ///< empty: the first instrument that answers a device inquiry
    std::string input;  ///< empty: the one that answers on the output
    int channel = 0;    ///< 0-15, shown 1-16
    bool paced = true;
    /// The selection the user moves to in a list is auditioned, as Audition does.
    bool auditionAsYouGo = false;

    [[nodiscard]] static MidiSettings load(const ProfileStore& profile);
    void save(ProfileStore& profile) const;
    friend bool operator==(const MidiSettings&, const MidiSettings&) = default;
};

} // namespace quorvex

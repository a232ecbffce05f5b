#pragma once

// midi
#include "MidiPart.h"

// std
#include <memory>

namespace quorvex {

/// Opens a MIDI system through the MIDI part, loading the part on the first
/// call (it then stays loaded). The part is looked for where the install puts
/// it beside the program, then, for a program run from its build, in the
/// build's parts folder. Throws MidiError when the part is missing or no
/// system of the kind asked for opens.
[[nodiscard]] std::unique_ptr<MidiSystem> openMidiSystem(const MidiSystemOptions& options);

/// True once openMidiSystem() has loaded the part (start-up tests ask).
[[nodiscard]] bool midiPartLoaded();

} // namespace quorvex

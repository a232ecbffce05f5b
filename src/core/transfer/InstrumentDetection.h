#pragma once

// core
#include "core/ui/MidiTransport.h"

// std
#include <string>
#include <vector>

namespace quorvex {

/// An instrument that answered the device inquiry.
struct DetectedInstrument {
    std::string output; ///< the port the inquiry went out on
    std::string input;  ///< the port its reply came in on
    int channel = 0;    ///< its Global MIDI channel, 0-15
    int member = 0;     ///< the model code of the reply
    std::string model;  ///< "Trinity", "Trinity plus", ..., "TR-Rack"
};

/// The model's name for a member code of the device inquiry reply.
[[nodiscard]] std::string modelName(int member);

/// Sends a device inquiry on every output port of the system, one port at
/// a time, and listens on every input port for `wait` after each: a Trinity
/// series reply pairs the output with the input it came in on. Ports that
/// do not open are passed over. Throws MidiError when the ports cannot be listed.
[[nodiscard]] std::vector<DetectedInstrument> detectInstruments(MidiSystem& system, MidiTime wait);

} // namespace quorvex

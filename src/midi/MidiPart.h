#pragma once

// core
#include "core/ui/MidiTransport.h"

// std
#include <functional>
#include <string>

// The MIDI part: RtMidi kept in a shared object of its own and loaded the
// first time a command talks to the instrument, so that neither the program
// nor quorvex-cli loads a MIDI library at start. The program and its parts are
// built together, so C++ types may cross.

namespace quorvex {

/// Which of the library's systems the part opens.
enum class MidiApi {
    Any,  ///< the ALSA sequencer when there is one, else a running JACK server
    Alsa,
    Jack,
};

/// What a MIDI system is opened with.
struct MidiSystemOptions {
    MidiApi api = MidiApi::Any;
    /// The start of every client name this process gives the library; each
    /// port object gets a name of its own from it.
    std::string clientName = "quorvex";
    /// Where the library's warnings go (from any thread), in words. Errors
    /// also come back as MidiError from the call that meets them.
    std::function<void(const std::string&)> warning;
};

/// libquorvex-midi: `MidiSystem* quorvexCreateMidiSystem(const MidiSystemOptions&)`,
/// owned by the caller; throws MidiError when no system of the kind asked for
/// can be opened, saying why.
inline constexpr const char* kMidiPartName = "quorvex-midi";
inline constexpr const char* kCreateMidiSystemSymbol = "quorvexCreateMidiSystem";
using CreateMidiSystemFunction = MidiSystem* (*)(const MidiSystemOptions&);

} // namespace quorvex

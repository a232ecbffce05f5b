#pragma once

// core
#include "core/ui/MidiTransport.h"

// std
#include <optional>
#include <string>

namespace quorvex {

/// The ports a transfer uses, and what detection learnt about the instrument.
struct PortChoice {
    std::string output;
    std::string input;
    std::optional<int> channel; ///< the instrument's channel, when detection found it (0-15)
    std::string model;          ///< when detection found it
};

/// Picks the ports for a transfer. Given both names, they are used as they
/// are. Given only the output, the input of the same name is taken when there
/// is one (a hardware interface's two sides), else the one the instrument
/// answers a device inquiry on. Given neither, the first instrument that
/// answers a device inquiry. Throws MidiError for a name the system does not
/// have, TransferError (NoAnswer) when an inquiry finds nothing.
[[nodiscard]] PortChoice choosePorts(MidiSystem& system, const std::string& output, const std::string& input,
                                     MidiTime wait);

} // namespace quorvex

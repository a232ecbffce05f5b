#pragma once

// core
#include "core/ui/MidiTransport.h"

// std
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

/// The ports a transfer uses, and what detection learnt about the instrument.
struct PortChoice {
    std::string output;
    std::string input;
    std::optional<int> channel; ///< the instrument's channel, when detection found it (0-15)
    std::string model;          ///< when detection found it
};

/// A part of a port's name that several ports' names hold.
class AmbiguousPortName : public MidiError {
public:
    AmbiguousPortName(const std::string& message, std::vector<std::string> ports)
        : MidiError(message), m_ports(std::move(ports))
    {
    }
    /// The ports it names, in the system's order.
    [[nodiscard]] const std::vector<std::string>& ports() const { return m_ports; }

private:
    std::vector<std::string> m_ports;
};

/// How the names given to choosePorts are taken.
enum class PortNaming {
    Whole,      ///< a port's whole name, as the settings keep it
    WholeOrPart ///< what a person types: matchPort
};

/// The port a person means by `typed` among `names`: the one of that whole
/// name, else the one whose name holds it as a part, letter case aside.
/// `what` is "output" or "input", for the messages. Throws MidiError when no
/// port is meant, AmbiguousPortName when several are.
[[nodiscard]] std::string matchPort(const std::vector<std::string>& names, const std::string& typed,
                                    const std::string& what);

/// Picks the ports for a transfer. Given both names, they are used as they
/// are (after matchPort with WholeOrPart). Given only the output, the input
/// of the same name is taken when there is one (a hardware interface's two
/// sides), else the one the instrument answers a device inquiry on. Given
/// neither, the first instrument that answers a device inquiry. Throws
/// MidiError for a name the system does not have (AmbiguousPortName for a
/// part that names several), TransferError (NoAnswer) when an inquiry finds nothing.
[[nodiscard]] PortChoice choosePorts(MidiSystem& system, const std::string& output, const std::string& input,
                                     MidiTime wait, PortNaming naming = PortNaming::Whole);

/// Takes a transfer's port (its output; its input when it only receives),
/// waiting while another transfer holds it: `whileWaiting` is called before
/// every wait and gives up by returning false, and the result is then null.
/// Throws MidiError.
[[nodiscard]] std::unique_ptr<MidiPortLock> lockPort(MidiSystem& system, const PortChoice& ports,
                                                     const std::function<bool()>& whileWaiting);

/// The port lockPort takes for these ports.
[[nodiscard]] const std::string& lockedPortName(const PortChoice& ports);

/// What a transfer says while it waits for the port.
[[nodiscard]] std::string portBusyText(const std::string& port);

} // namespace quorvex

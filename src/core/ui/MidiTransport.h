#pragma once

// std
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvex {

/// A point in a transfer's time, from the start of its clock.
using MidiTime = std::chrono::microseconds;

/// The MIDI wire: 31 250 baud, ten bits a byte, so 3 125 bytes a second.
inline constexpr int kWireBytesPerSecond = 3125;

/// How long `bytes` take on the wire (320 microseconds a byte).
[[nodiscard]] constexpr MidiTime wireTime(std::size_t bytes)
{
    return MidiTime(static_cast<std::int64_t>(bytes) * 1'000'000 / kWireBytesPerSecond);
}

/// A fault of the MIDI ports themselves (a port that is gone, a library
/// error), in words for the user.
class MidiError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where a transfer's time comes from: the steady clock for real ports, a
/// simulated clock for the tests, which then run without waiting.
class MidiClock {
public:
    virtual ~MidiClock() = default;
    [[nodiscard]] virtual MidiTime now() const = 0;
};

/// What has come in of a message that is not whole yet.
struct MidiArrival {
    std::size_t bytes = 0; ///< its bytes so far
    MidiTime lastByte{};   ///< when the last of them came
};

/// Told how many bytes of a message have gone out so far, while send() runs.
using MidiSendProgress = std::function<void(std::size_t bytesSent)>;

/// One connection to an instrument: an output port to send on and an input
/// port whose messages arrive in order. Only the transfer that owns it uses
/// it, from one thread.
class MidiTransport {
public:
    virtual ~MidiTransport() = default;

    /// Sends one whole message and returns when it has left: at the wire
    /// rate while paced, else as fast as the port takes it. `progress`, when
    /// set, is told along the way how far it has come. Throws MidiError.
    virtual void send(std::span<const std::uint8_t> message, const MidiSendProgress& progress) = 0;
    void send(std::span<const std::uint8_t> message) { send(message, {}); }

    /// The next message received and not yet taken, whole (a SysEx message
    /// from F0 to F7); nullopt once clock() reaches `deadline` without one.
    /// Throws MidiError when the input failed.
    [[nodiscard]] virtual std::optional<std::vector<std::uint8_t>> receive(MidiTime deadline) = 0;

    /// Drops every message received and not yet taken (late answers to an
    /// earlier transfer).
    virtual void discardReceived() = 0;

    /// The part of a message that is arriving now, its bytes none when no
    /// message is under way; nullopt where the port hands on only whole
    /// messages and cannot tell.
    [[nodiscard]] virtual std::optional<MidiArrival> arriving() = 0;

    /// Paced output holds the wire rate, as a real MIDI cable needs; on by default.
    virtual void setPaced(bool paced) = 0;

    /// The clock of the deadlines; every connection of one system tells the same time.
    [[nodiscard]] virtual MidiClock& clock() = 0;
};

/// The MIDI ports of the system, by name.
struct MidiPortNames {
    std::vector<std::string> outputs; ///< ports this program can send to
    std::vector<std::string> inputs;  ///< ports this program can receive from
};

/// Keeps other transfers, of this process or another, off a port for as
/// long as it lives.
class MidiPortLock {
public:
    virtual ~MidiPortLock() = default;
};

/// The MIDI library's face: listing ports and opening connections. Ports are
/// named, never numbered: numbers change between sessions, names do not.
class MidiSystem {
public:
    virtual ~MidiSystem() = default;

    /// "ALSA" or "JACK".
    [[nodiscard]] virtual std::string apiName() const = 0;

    /// The ports there are now, this program's own left out. Throws MidiError.
    [[nodiscard]] virtual MidiPortNames ports() = 0;

    /// A connection sending to `output` and receiving from `input`; either may
    /// be empty for a connection that only receives or only sends. Throws
    /// MidiError for a name that is not among ports() or a port that does not open.
    [[nodiscard]] virtual std::unique_ptr<MidiTransport> open(const std::string& output, const std::string& input) = 0;

    /// A connection through ports of this program's own that other programs
    /// connect to (the test instrument uses it): ports() of another process
    /// then lists an input and an output whose names hold `name`.
    [[nodiscard]] virtual std::unique_ptr<MidiTransport> openVirtual(const std::string& name) = 0;

    /// Takes the port named `name` for one transfer, so that two transfers
    /// never mix their messages on it: null while another transfer, of this
    /// process or another, holds it. Throws MidiError when it cannot tell.
    [[nodiscard]] virtual std::unique_ptr<MidiPortLock> tryLockPort(const std::string& name) = 0;
};

} // namespace quorvex

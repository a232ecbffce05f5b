#pragma once

// core
#include "Message.h"

// std
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace quorvex::sysex {

/// Whose message a stream entry is.
enum class Origin {
    Trinity,    ///< F0 42 3g 3B, and the device inquiry and the Trinity's reply to it
    OtherMaker, ///< another maker's message, or another universal message
    OtherModel, ///< Korg's, for another model
};

/// One message of a .syx stream: everything from its F0 up to and with its
/// F7, or up to where it broke off.
struct StreamEntry {
    std::size_t number = 0; ///< counted from 1 over every message of the stream, whoever's
    std::size_t offset = 0; ///< of its F0 in the stream
    std::size_t length = 0; ///< bytes from its F0, with its F7 when it has one
    Origin origin = Origin::Trinity;
    std::uint8_t maker = 0;         ///< the byte after F0 (0 when there is none)
    std::optional<Message> message; ///< a Trinity message that reads without fault
    std::optional<Fault> fault;     ///< a Trinity message that does not (other origins have none)
    /// The message's data as it lies packed in the stream, when readStream
    /// was asked to leave it packed (the message's data is empty then).
    std::span<const std::uint8_t> packed;
};

/// What a .syx stream holds besides its messages.
struct StreamCounts {
    std::size_t messages = 0;      ///< every message, whoever's
    std::size_t strayBytes = 0;    ///< bytes outside every message (between, before, after them)
    std::size_t otherMessages = 0; ///< messages of other makers and models
    std::size_t faults = 0;        ///< Trinity messages with a fault
    /// The channel of the first Trinity message that reads (0-15); empty when none
    /// does. A device inquiry's "any" channel does not count.
    std::optional<int> channel;
};

/// What a .syx stream holds.
struct StreamContents : StreamCounts {
    std::vector<StreamEntry> entries; ///< every message, in stream order
};

/// Reads a stream of any number of messages. Never throws for any bytes:
/// a message without its F7 before the next F0 is faulted MissingEnd and the
/// next one read from that F0; one that the bytes end inside is faulted
/// Truncated; a byte of 0x80 or more inside a message (not F0 or F7) faults
/// it BadByte and the message runs on to its F7. Other makers' and models'
/// messages and stray bytes are passed over and counted.
[[nodiscard]] StreamContents readStream(std::span<const std::uint8_t> bytes);

/// The same, handing each entry to `each` as soon as it is read and keeping
/// none: memory stays that of one message however many the stream holds.
/// The entry is valid during the call only.
/// With `unpack` false, each message's data is left packed (StreamEntry::
/// packed): a reader unpacks it straight into its place.
StreamCounts readStream(std::span<const std::uint8_t> bytes, const std::function<void(const StreamEntry&)>& each,
                        bool unpack = true);

} // namespace quorvex::sysex

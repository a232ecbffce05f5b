/*
 * Finds instruments by sending a device inquiry out of one output after another while listening on
 * the inputs that opened. Because a single output is asked at a time, a reply tells which output
 * reached the instrument as well as which input it came back on. Replies are decoded and filtered
 * by maker and family, and the model is named from the member code.
 */
#include "InstrumentDetection.h"

// core
#include "core/sysex/Message.h"

// std
#include <algorithm>
#include <memory>
#include <optional>

namespace quorvex {

namespace {

/// How long one input is listened to before the next gets its turn.
constexpr MidiTime kListenSlice = std::chrono::milliseconds(10);

/// The reply's member and channel when `bytes` is a Trinity series reply.
std::optional<sysex::Message> trinityReply(const std::vector<std::uint8_t>& bytes)
{
    try {
        sysex::Message message = sysex::decode(bytes);
        if (message.function == sysex::Function::DeviceInquiryReply && message.replyMaker() == sysex::kKorg &&
            message.replyFamily() == sysex::kTrinity)
            return message;
    } catch (const sysex::SysexError&) {
        // Someone else's message, or a broken one: not an instrument of ours.
    }
    return std::nullopt;
}

} // namespace

std::string modelName(int member)
{
    switch (member) {
    case 0x01:
        return "Trinity";
    case 0x09:
        return "Trinity plus";
    case 0x12:
        return "Trinity pro";
    case 0x1B:
        return "Trinity proX";
    case 0x20:
        return "TR-Rack";
    default:
        return "Trinity series (model " + sysex::hexByte(std::uint8_t(member)) + ")";
    }
}

std::vector<DetectedInstrument> detectInstruments(MidiSystem& system, MidiTime wait)
{
    const MidiPortNames names = system.ports();
    struct Listener {
        std::string name;
        std::unique_ptr<MidiTransport> transport;
    };
    std::vector<Listener> listeners;
    for (const std::string& input : names.inputs) {
        try {
            // The inputs are opened once and stay open for the whole search; the outputs are
            // opened in turn below.
            listeners.push_back({input, system.open({}, input)});
        } catch (const MidiError&) {
            // A port another program holds, or one that went away.
        }
    }
    std::vector<DetectedInstrument> found;
    if (listeners.empty())
        return found;
    const std::vector<std::uint8_t> inquiry = sysex::encode(sysex::deviceInquiry());
    for (const std::string& output : names.outputs) {
        std::unique_ptr<MidiTransport> sender;
        try {
            sender = system.open(output, {});
            // Late replies to the previous output's inquiry are dropped before the new one goes
            // out, or they would be paired with the wrong output.
            for (Listener& listener : listeners)
                listener.transport->discardReceived();
            sender->send(inquiry);
        } catch (const MidiError&) {
            continue;
        }
        MidiClock& clock = listeners.front().transport->clock();
        const MidiTime deadline = clock.now() + wait;
        while (clock.now() < deadline) {
            for (Listener& listener : listeners) {
                std::optional<std::vector<std::uint8_t>> received;
                try {
                    // Each input gets at most 10 ms a turn, cut short at the deadline: with three
                    // silent inputs a round takes about 30 ms.
                    received = listener.transport->receive(std::min(deadline, clock.now() + kListenSlice));
                } catch (const MidiError&) {
                    continue;
                }
                if (!received)
                    continue;
                // The search goes on after a reply, so one output can bring several instruments,
                // and the results follow the order of the outputs.
                if (const auto reply = trinityReply(*received))
                    found.push_back({output, listener.name, reply->channel, reply->member(), modelName(reply->member())});
            }
        }
    }
    return found;
}

} // namespace quorvex

/*
 * Cuts a byte stream into messages at each F0 and hands one entry per message to a callback. The
 * scan first finds where a message ends, then originOf judges its header. A Trinity message is
 * decoded only when it has its F7 and no bad byte; otherwise the entry carries a fault. The
 * overload that returns StreamContents runs the same loop with a callback that collects the
 * entries.
 */
#include "SyxStream.h"

// core
#include "Packing.h"

namespace quorvex::sysex {

namespace {

/// Whose message starts at `m` (its F0), judged by the bytes there are.
Origin originOf(std::span<const std::uint8_t> m)
{
    // Gives -1 past the end, which no byte equals, so the tests below can tell a byte that is
    // absent from one that is wrong.
    const auto at = [&](std::size_t i) -> int { return i < m.size() ? m[i] : -1; };
    if (at(1) == kUniversalNonRealTime) {
        if (at(3) == 0x06 && at(4) == 0x01)
            return Origin::Trinity;
        if (at(3) == 0x06 && at(4) == 0x02 && (at(5) == kKorg || at(5) < 0) && (at(6) == kTrinity || at(6) < 0))
            return Origin::Trinity;
        return Origin::OtherMaker;
    }
    // A lone F0 counts as Trinity, so that it is reported as a fault and not passed over.
    if (at(1) != kKorg)
        return at(1) < 0 ? Origin::Trinity : Origin::OtherMaker;
    // The low four bits are free: 35 passes, since 35 & F0 is 30.
    const bool channelByte = at(2) < 0 || (at(2) & 0xF0) == 0x30;
    const bool model = at(3) < 0 || at(3) == kTrinity;
    return channelByte && model ? Origin::Trinity : Origin::OtherModel;
}

} // namespace

StreamContents readStream(std::span<const std::uint8_t> bytes)
{
    StreamContents contents;
    std::vector<StreamEntry> entries;
    static_cast<StreamCounts&>(contents)
        = readStream(bytes, [&entries](const StreamEntry& entry) { entries.push_back(entry); });
    contents.entries = std::move(entries);
    return contents;
}

StreamCounts readStream(std::span<const std::uint8_t> bytes, const std::function<void(const StreamEntry&)>& each,
                        bool unpack)
{
    StreamCounts contents;
    std::size_t pos = 0;
    const std::size_t n = bytes.size();
    while (pos < n) {
        if (bytes[pos] != kStart) {
            ++contents.strayBytes;
            ++pos;
            continue;
        }
        // The message runs to its F7, or stops before the next F0 or at the end.
        const std::size_t start = pos;
        std::size_t j = start + 1;
        std::optional<std::size_t> badByte;
        for (;;) {
            // Jumps over the data bytes; with no high byte left, j becomes n.
            j += firstHighByte(bytes.subspan(j));
            if (j >= n || bytes[j] == kEnd || bytes[j] == kStart)
                break;
            if (!badByte)
                badByte = j;
            ++j;
        }
        const bool complete = j < n && bytes[j] == kEnd;
        // An F0 that breaks the message off stays outside it: for F0 42 F0, end is 2 and the next
        // round starts there. As j is at least start + 1, every round moves on.
        const std::size_t end = complete ? j + 1 : j;
        const auto message = bytes.subspan(start, end - start);

        StreamEntry entry;
        entry.number = ++contents.messages;
        entry.offset = start;
        entry.length = end - start;
        entry.maker = message.size() > 1 && !(message[1] & 0x80) ? message[1] : 0;
        entry.origin = originOf(message);
        if (entry.origin != Origin::Trinity) {
            ++contents.otherMessages;
        } else if (badByte) {
            // Tested before the missing end, so a message with both faults reports the bad byte.
            entry.fault = Fault{FaultKind::BadByte, entry.number, *badByte,
                                "byte " + hexByte(bytes[*badByte])};
        } else if (!complete) {
            entry.fault = j < n ? Fault{FaultKind::MissingEnd, entry.number, j, "a new message starts before F7"}
                                : Fault{FaultKind::Truncated, entry.number, j, "the file ends inside the message"};
        } else {
            try {
                // The split above has looked at every byte of the message.
                entry.message = decodeScanned(message, entry.number, start, unpack ? nullptr : &entry.packed);
            } catch (const SysexError& e) {
                entry.fault = e.fault();
            }
        }
        if (entry.fault)
            ++contents.faults;
        if (entry.message && !contents.channel && entry.message->channel <= 15)
            contents.channel = entry.message->channel;
        each(entry);
        pos = end;
    }
    return contents;
}

} // namespace quorvex::sysex

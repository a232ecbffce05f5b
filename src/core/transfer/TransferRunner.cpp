/*
 * Carries out a TransferPlan over a MIDI transport, one message at a time: a step is encoded and
 * sent, and the next goes out only after its answer has arrived. For a plan that writes memory,
 * the mode data is asked for first and a protected memory ends the run before any step. Replies
 * pass through a filter that skips foreign messages, turns refusals into errors and checks that a
 * dump is the one asked for. Progress and step counts are shared state, reset at the start of a
 * run and read by the progress, time-out and error texts. Failures leave as TransferError; a
 * stopped receive takes the dumps that arrived whole with it.
 */
#include "TransferRunner.h"

// core
#include "TransferError.h"

// std
#include <algorithm>
#include <cstdio>

namespace quorvex {

namespace {

using sysex::Function;

/// How long a wait runs before it looks at the cancel flag again.
constexpr MidiTime kCancelPoll = std::chrono::milliseconds(50);

// The same bit layout as TransferPlan::protectMask and the mode data's protectBits, which
// checkMemoryProtect ANDs together before testing these.
constexpr int kProtectPrograms = 1 << 0;
constexpr int kProtectCombinations = 1 << 1;

std::string hexCode(int code)
{
    // The mask keeps the text to two digits, so 5 gives "05" and the buffer cannot overflow.
    char text[8];
    std::snprintf(text, sizeof text, "%02X", code & 0xFF);
    return text;
}

/// The cause of a 24 or 22.
std::string loadCause(int code)
{
    switch (code) {
    case sysex::kErrorMemoryProtected:
        return "its memory is protected (turn Memory Protect off in Global mode)";
    case sysex::kErrorNoSuchItem:
        return "it has no such bank, program or parameter";
    case sysex::kErrorWrongMode:
        return "it is not in a mode that takes this message";
    default:
        return "it gave error code " + hexCode(code);
    }
}

/// True for a Trinity message (F0 42 3g 3B ff ...).
bool isTrinityMessage(const std::vector<std::uint8_t>& bytes)
{
    // Six bytes is the least accepted, so nextAnswer can read the channel in byte 2 and the
    // function code in byte 4 without a further length check. The low half of byte 2 is the
    // channel and is not compared here.
    return bytes.size() >= 6 && bytes[0] == sysex::kStart && bytes[1] == sysex::kKorg && (bytes[2] & 0xF0) == 0x30 &&
           bytes[3] == sysex::kTrinity;
}

// These end a step with an error whatever answer it waits for, so nextAnswer lets them through
// beside step.answer.
bool isRefusal(Function function)
{
    return function == Function::DataLoadError || function == Function::WriteError ||
           function == Function::FormatError;
}

// Empty for a plan of one message, where "(1 of 1)" would tell the user nothing.
std::string stepCount(const TransferProgress& p)
{
    return p.messages > 1 ? " (" + std::to_string(p.message) + " of " + std::to_string(p.messages) + ")" : "";
}

/// How much of a message has gone, in quarters.
std::string fractionWords(std::size_t sent, std::size_t size)
{
    // Rounds to the nearest quarter: 300 of 1000 bytes gives (1200 + 500) / 1000 = 1, "a quarter";
    // from 875 on it gives 4, "nearly all". A size of 0 counts as 0 and avoids the division.
    const std::size_t quarters = size ? (4 * sent + size / 2) / size : 0;
    switch (quarters) {
    case 0: return "just starting to be";
    case 1: return "a quarter";
    case 2: return "half";
    case 3: return "three quarters";
    default: return "nearly all";
    }
}

/// Whether a dump is the one the step asked for: a bank dump of the bank
/// asked for, a single dump of the place asked for, an every-item dump for
/// an every-item request.
bool answersRequest(const sysex::Message& asked, const sysex::Message& answer)
{
    switch (asked.function) {
    case Function::ProgramRequest:
    case Function::CombinationRequest:
        // The function code has already been matched against step.answer by nextAnswer; what is
        // left to compare is the scope and the place.
        if (answer.kind() != asked.kind())
            return false;
        if (asked.kind() == sysex::DumpKind::Bank)
            return answer.bank() == asked.bank();
        if (asked.kind() == sysex::DumpKind::Single)
            return answer.bank() == asked.bank() && answer.number() == asked.number();
        // Any other kind names no single bank or place, so equal kinds are enough.
        return true;
    case Function::DrumKitRequest:
        return answer.kind() == asked.kind() && (asked.kind() != sysex::DumpKind::Single || answer.number() == asked.number());
    // For other messages, such as a sent dump or the mode request, the matching function code is
    // all there is to compare.
    default:
        return true;
    }
}

} // namespace

MidiTime TransferProgress::remaining() const
{
    // Must come before the subtraction, which is unsigned and would wrap if more bytes were
    // counted than the total foresaw.
    if (bytesDone >= bytesTotal)
        return MidiTime(0);
    const std::size_t left = bytesTotal - bytesDone;
    // Extrapolates the rate so far: 1000 of 4000 bytes in 2 s leaves 3000 bytes, so 6 s. With
    // nothing done there is no rate, and zero stands for "unknown".
    const MidiTime atRate = bytesDone == 0 ? MidiTime(0)
                                           : MidiTime(elapsed.count() * std::int64_t(left) / std::int64_t(bytesDone));
    // A paced transfer cannot beat the wire, so the wire time of the remaining bytes is the lower
    // bound, and gives an estimate even before the first byte.
    return paced ? std::max(atRate, wireTime(left)) : atRate;
}

int secondsLeft(const TransferProgress& progress)
{
    // 0 means finished and -1 means no estimate yet, as for an unpaced transfer before its first
    // byte. A total of 0 also ends up as -1.
    if (progress.bytesTotal > 0 && progress.bytesDone >= progress.bytesTotal)
        return 0;
    const MidiTime left = progress.remaining();
    if (left <= MidiTime(0))
        return -1;
    // Rounded up: "0 s left" only once it is over.
    return int(std::max<std::int64_t>(1, (left.count() + 999'999) / 1'000'000));
}

std::string progressStepText(const TransferProgress& p)
{
    // Tested first because exchange fills in phase and text for the mode request too, and those
    // would otherwise be shown as an ordinary step.
    if (p.protectCheck)
        return "Asking whether the instrument's memory is protected";
    switch (p.phase) {
    case TransferPhase::Sending:
        return (p.asksForDump ? "Asking for " : "Sending ") + p.what + stepCount(p);
    case TransferPhase::Waiting:
        return (p.asksForDump ? "Waiting for " : "Waiting for the instrument to take ") + p.what + stepCount(p);
    case TransferPhase::Receiving:
        return "Receiving " + p.what + stepCount(p);
    }
    return {};
}

std::string cancelEffectText(const TransferProgress& p)
{
    // A request is a few bytes and an answer can be left at once; a dump
    // cut short would leave the instrument a broken message, so it finishes.
    if (p.phase != TransferPhase::Sending || p.asksForDump || p.protectCheck || !p.paced ||
        p.messageSent >= p.messageSize)
        return {};
    // The test above ensures that messageSent is below messageSize, so this unsigned subtraction
    // cannot wrap. Less than a second left is not worth a sentence; 2.3 s is rounded up to 3 s.
    const MidiTime left = wireTime(p.messageSize - p.messageSent);
    if (left < std::chrono::seconds(1))
        return {};
    const auto seconds = (left.count() + 999'999) / 1'000'000;
    return p.what + " is " + fractionWords(p.messageSent, p.messageSize) + " sent; it finishes in " +
           std::to_string(seconds) + " s, then nothing more is sent.";
}

// A count of 0 still gives a sentence ("0 messages ..."), not an empty string.
std::string passedOverText(std::size_t count)
{
    return count == 1 ? "1 message not asked for was passed over."
                      : std::to_string(count) + " messages not asked for were passed over.";
}

namespace {

/// "A", "A and B", "A, B and C".
std::string listText(const std::vector<std::string>& names)
{
    std::string text;
    // The separator goes before each name: none before the first, " and " before the last, a comma
    // before those between. With two names the second is also the last, giving "A and B".
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

} // namespace

std::string arrivedWholeText(const TransferError& stopped)
{
    // Both lists are filled by stopReceive, in plan order.
    if (stopped.arrived().empty())
        return "Nothing arrived whole.";
    std::string text = listText(stopped.arrived()) + " arrived whole";
    if (!stopped.missing().empty())
        text += "; " + listText(stopped.missing()) + " did not";
    return text + ".";
}

TransferRunner::TransferRunner(MidiTransport& transport, TransferSettings settings)
    : m_transport(transport), m_settings(settings)
{
}

MidiTime TransferRunner::answerTimeout(std::size_t messageBytes) const
{
    // The allowance is for the instrument's own reaction; the wire time covers the message, since
    // nextAnswer counts from before the send.
    return m_settings.answerAllowance + wireTime(messageBytes);
}

TransferResult TransferRunner::run(const TransferPlan& plan)
{
    m_transport.setPaced(m_settings.paced);
    // An answer that came too late for an earlier transfer would be taken
    // for this one's.
    m_transport.discardReceived();
    // Elapsed time and deadlines are taken from the transport's clock, so they must not be mixed
    // with another one.
    m_start = m_transport.clock().now();
    m_done = {};
    m_done.paced = m_settings.paced;
    // The mode request and its 11-byte answer are not a step of the plan, so their bytes are added
    // here; checkMemoryProtect uses the same 11. Without them the progress would pass its total.
    m_done.bytesTotal = plan.totalBytes() + (plan.writesMemory ? messageSize(0, 0) + 11 : 0);
    m_done.messages = plan.steps.size();
    m_stepCount = plan.steps.size();
    m_stepsDone = 0;
    m_passedOver = 0;

    if (plan.writesMemory)
        checkMemoryProtect(plan);
    TransferResult result;
    for (const TransferStep& step : plan.steps) {
        // For a plan that sends, this is where a cancel takes effect: between messages, once the
        // last one has been answered. While receiving, nextAnswer also looks at the flag during
        // the wait.
        if (cancelled()) {
            TransferError error(TransferError::Kind::Cancelled,
                                plan.receives ? "The receive was cancelled."
                                              : "The transfer was cancelled after " + std::to_string(m_stepsDone) +
                                                    " of " + std::to_string(m_stepCount) + " messages.");
            if (plan.receives)
                stopReceive(std::move(error), plan, result);
            throw error;
        }
        // When memory is written, the mode request has already been answered, so a silence at step
        // one is no longer a sign of a wrong connection or channel.
        const bool first = m_stepsDone == 0 && !plan.writesMemory;
        std::vector<std::uint8_t> answer;
        try {
            answer = exchange(step, first, plan.receives);
        } catch (TransferError& error) {
            if (plan.receives)
                stopReceive(std::move(error), plan, result);
            throw;
        }
        // Counted only after a whole, matching answer. stopReceive relies on this to split the
        // steps into arrived and missing.
        ++m_stepsDone;
        // Raw bytes are kept in step order; for a plan that sends, the answers are just
        // confirmations and are dropped.
        if (plan.receives)
            result.dumps.push_back(std::move(answer));
    }
    result.note = plan.note;
    result.channel = m_settings.channel;
    result.passedOver = m_passedOver;
    return result;
}

// Does not return: it moves the dumps collected so far into the error and throws it. With 2 of 5
// steps done, the first two names go to arrived and the other three to missing.
void TransferRunner::stopReceive(TransferError error, const TransferPlan& plan, TransferResult& result)
{
    std::vector<std::string> arrived, missing;
    for (std::size_t i = 0; i < plan.steps.size(); ++i)
        (i < m_stepsDone ? arrived : missing).push_back(plan.steps[i].what);
    error.setReceived(std::move(result.dumps), std::move(arrived), std::move(missing));
    throw error;
}

// Runs the mode request through exchange as if it were a step, but leaves m_stepsDone at 0, so the
// plan's own first message is still number 1.
void TransferRunner::checkMemoryProtect(const TransferPlan& plan)
{
    TransferStep step;
    step.message = sysex::modeRequest(m_settings.channel);
    step.answer = Function::ModeData;
    step.answerBytes = 11;
    step.what = "the mode request";
    m_done.protectCheck = true;
    std::vector<std::uint8_t> bytes = exchange(step, true, false);
    m_done.protectCheck = false;
    // Only the memories the plan writes matter: with a protectMask of 1, reported bits of 2
    // (combinations protected) give 0 and the transfer goes on.
    const int bits = sysex::decode(bytes).protectBits() & plan.protectMask;
    if (bits & kProtectPrograms)
        throw TransferError(TransferError::Kind::Refused,
                            "The instrument's program memory is protected. Turn Memory Protect Program off "
                            "(Global mode) and send again.");
    if (bits & kProtectCombinations)
        throw TransferError(TransferError::Kind::Refused,
                            "The instrument's combination memory is protected. Turn Memory Protect Combination off "
                            "(Global mode) and send again.");
}

std::vector<std::uint8_t> TransferRunner::exchange(const TransferStep& step, bool first, bool receiving)
{
    std::vector<std::uint8_t> message;
    try {
        // Encoding comes before any progress or sending, so a message that cannot be built fails
        // without a byte of it going out.
        message = sysex::encode(step.message);
    } catch (const sysex::SysexError& error) {
        throw TransferError(TransferError::Kind::Unsendable, step.what + " cannot be sent: " + error.what());
    }
    // Progress within this exchange is set as base plus an offset, not added up, so repeated
    // callbacks cannot count bytes twice.
    const std::size_t base = m_done.bytesDone;
    m_done.phase = TransferPhase::Sending;
    m_done.what = step.what;
    m_done.asksForDump = receiving;
    m_done.message = m_stepsDone + 1;
    m_done.messageSize = message.size();
    m_done.messageSent = 0;
    report();
    // Taken before the send because answerTimeout includes the message's own wire time.
    const MidiTime sendStart = m_transport.clock().now();
    try {
        m_transport.send(message, [&](std::size_t sent) {
            m_done.messageSent = sent;
            m_done.bytesDone = base + sent;
            report();
        });
    } catch (const MidiError& error) {
        throw TransferError(TransferError::Kind::Port, error.what());
    }
    m_done.messageSent = message.size();
    m_done.bytesDone = base + message.size();
    m_done.phase = TransferPhase::Waiting;
    report();

    std::vector<std::uint8_t> bytes;
    if (!nextAnswer(sendStart, message.size(), receiving, step, bytes)) {
        const std::string place = " (" + std::string(receiving ? "request " : "message ") +
                                  std::to_string(m_stepsDone + 1) + " of " + std::to_string(m_stepCount) + ")";
        // The most specific cause comes first: if part of an answer was seen, the connection
        // works, so the advice of noAnswerText would mislead even on the first message.
        if (m_answerShown > 0)
            throw TransferError(TransferError::Kind::NoAnswer,
                                "The instrument stopped in the middle of " + step.what + ": nothing more came after " +
                                    std::to_string(m_answerShown) + " of its bytes" + place + ".");
        if (first)
            throw TransferError(TransferError::Kind::NoAnswer, noAnswerText(m_settings.channel));
        if (receiving)
            throw TransferError(TransferError::Kind::NoAnswer,
                                "The instrument stopped answering: " + step.what + " did not come" + place + ".");
        throw TransferError(TransferError::Kind::NoAnswer,
                            "The instrument stopped answering: nothing came back for " + step.what + place +
                                ". What was sent before it has arrived.");
    }
    // The estimate, so that the progress ends where its total does.
    m_done.bytesDone = base + message.size() + step.answerBytes;
    report();
    return bytes;
}

// Waits for the answer to the step in flight, skipping what does not belong to it. Returns nothing
// on a time-out and throws on a refusal, a damaged answer, a port error or, if interruptible, a
// cancel. On success the raw message is moved into bytes.
std::optional<sysex::Message> TransferRunner::nextAnswer(MidiTime sendStart, std::size_t messageBytes,
                                                         bool interruptible, const TransferStep& step,
                                                         std::vector<std::uint8_t>& bytes)
{
    // Skipped messages do not restart this deadline; only bytes seen arriving after the send can
    // push it back.
    const MidiTime startDeadline = sendStart + answerTimeout(messageBytes);
    const std::size_t base = m_done.bytesDone;
    m_answerShown = 0;
    for (;;) {
        if (interruptible && cancelled())
            throw TransferError(TransferError::Kind::Cancelled, "The receive was cancelled.");
        const MidiTime now = m_transport.clock().now();
        MidiTime deadline = startDeadline;
        const std::optional<MidiArrival> arriving = m_transport.arriving();
        if (!arriving) {
            // Whole messages only: the answer may be on the wire all along.
            deadline += wireTime(step.answerBytes);
        } else if (arriving->bytes > 0 || arriving->lastByte > sendStart) {
            // Silence counts from the last byte, of an answer under way or
            // of one whole but not yet handed on.
            deadline = std::max(deadline, arriving->lastByte + m_settings.answerAllowance);
            // Held one byte below the expected size, so a 6-byte answer shows at most 5 until it
            // has been accepted, and a dump longer than its estimate cannot overrun the total.
            const std::size_t shown = std::min(arriving->bytes, step.answerBytes > 1 ? step.answerBytes - 1 : 0);
            // Grows only, so the progress does not fall back when a skipped message is followed by
            // a new one that starts from few bytes.
            if (shown > m_answerShown) {
                m_answerShown = shown;
                m_done.phase = TransferPhase::Receiving;
                m_done.bytesDone = base + shown;
            }
        }
        report();
        if (now >= deadline)
            return std::nullopt;
        std::optional<std::vector<std::uint8_t>> received;
        try {
            // Waits in slices of at most kCancelPoll, so that the cancel flag, the arriving bytes
            // and the elapsed time are looked at again during a long dump.
            received = m_transport.receive(std::min(deadline, now + kCancelPoll));
        } catch (const MidiError& error) {
            throw TransferError(TransferError::Kind::Port, error.what());
        }
        // Other devices' messages and those on another channel are ignored without being counted
        // as passed over.
        if (!received || !isTrinityMessage(*received) || ((*received)[2] & 0x0F) != m_settings.channel)
            continue;
        // The function code is read before decoding, so that a damaged message nobody waits for is
        // passed over and does not end the transfer.
        const std::optional<Function> function = sysex::functionOfCode((*received)[4]);
        if (!function || (*function != step.answer && !isRefusal(*function))) {
            ++m_passedOver;
            continue;
        }
        sysex::Message answer;
        try {
            answer = sysex::decode(*received);
        } catch (const sysex::SysexError& error) {
            throw TransferError(TransferError::Kind::Damaged,
                                "The instrument's answer to " + step.what + " was damaged (" + error.what() + ").");
        }
        // A refusal does not go through answersRequest; it is taken to concern this step, as no
        // other message of the run is outstanding.
        if (isRefusal(answer.function))
            throw TransferError(TransferError::Kind::Refused, refusalText(answer, step.what));
        if (!answersRequest(step.message, answer)) {
            // Another bank or place: asked for by someone else, or late.
            ++m_passedOver;
            continue;
        }
        bytes = std::move(*received);
        return answer;
    }
}

// Also called on each turn of the wait in nextAnswer, so elapsed keeps moving while nothing
// arrives. The callback runs inside the transfer loop, so a slow one holds up the transfer.
void TransferRunner::report()
{
    m_done.elapsed = m_transport.clock().now() - m_start;
    if (m_progress)
        m_progress(m_done);
}

std::string refusalText(const sysex::Message& answer, const std::string& what)
{
    const int code = answer.errorCode();
    switch (answer.function) {
    case Function::WriteError:
        return "The instrument could not write " + what + ": " + loadCause(code) + ".";
    case Function::FormatError: {
        // Format errors have their own codes and are not looked up in loadCause, which serves the
        // write and data load errors.
        const std::string cause = code == sysex::kErrorWrongLength       ? "its data length was wrong"
                                  : code == sysex::kErrorUnknownFunction ? "it does not know the message"
                                                                         : "format error code " + hexCode(code);
        return "The instrument did not take " + what + ": " + cause + ".";
    }
    default:
        return "The instrument refused " + what + ": " + loadCause(code) + ".";
    }
}

std::string noAnswerText(int channel)
{
    // The channel is held from 0, as in the message's low four bits, but shown from 1: channel 0
    // reads as "1".
    return "The instrument does not answer. Check that Enable Exclusive is on (Global mode, MIDI page), that the "
           "MIDI cables run both ways and that the instrument's global channel is " +
           std::to_string(channel + 1) + ".";
}

} // namespace quorvex

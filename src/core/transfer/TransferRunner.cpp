/*
 * Carries out a plan one message at a time over a MIDI transport, holding each message back until
 * the one before it is answered. run() resets the progress, checks the protect bits first when the
 * plan writes memory, then passes each step to exchange(), which encodes, sends and has
 * nextAnswer() filter the incoming traffic until the awaited answer, a refusal or the deadline.
 * Failures of encoding, port, answer or time-out leave as TransferError, so a normal return means
 * that every step was answered. The byte counts in m_done are shared by all exchanges and feed the
 * progress callback.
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

constexpr int kProtectPrograms = 1 << 0;
constexpr int kProtectCombinations = 1 << 1;

// Two upper-case digits of the low byte: 10 gives "0A".
std::string hexCode(int code)
{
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
    // The size test comes first, so that callers may read bytes 2 and 4 unchecked. The low half of
    // byte 2 is the channel and is left open here: 35 passes as channel 5, and nextAnswer()
    // compares it.
    return bytes.size() >= 6 && bytes[0] == sysex::kStart && bytes[1] == sysex::kKorg && (bytes[2] & 0xF0) == 0x30 &&
           bytes[3] == sysex::kTrinity;
}

bool isRefusal(Function function)
{
    return function == Function::DataLoadError || function == Function::WriteError ||
           function == Function::FormatError;
}

} // namespace

MidiTime TransferProgress::remaining() const
{
    // Guards the division by zero and the unsigned subtraction, which would wrap once more is done
    // than was planned.
    if (bytesDone == 0 || bytesDone >= bytesTotal)
        return MidiTime(0);
    // Multiplies before it divides, to keep precision: 200 of 1000 bytes after 10 s leave 10 * 800
    // / 200 = 40 s.
    return MidiTime(elapsed.count() * std::int64_t(bytesTotal - bytesDone) / std::int64_t(bytesDone));
}

TransferRunner::TransferRunner(MidiTransport& transport, TransferSettings settings)
    : m_transport(transport), m_settings(settings)
{
}

MidiTime TransferRunner::answerTimeout(std::size_t messageBytes, std::size_t answerBytes) const
{
    // The answer's time counts twice because its size may be an estimate; a dump somewhat longer
    // than expected still arrives in time.
    return m_settings.answerAllowance + wireTime(messageBytes) + 2 * wireTime(answerBytes);
}

TransferResult TransferRunner::run(const TransferPlan& plan)
{
    m_transport.setPaced(m_settings.paced);
    // An answer that came too late for an earlier transfer would be taken
    // for this one's.
    m_transport.discardReceived();
    m_start = m_transport.clock().now();
    m_done = {};
    // The mode request and its 11-byte answer are not among the plan's steps but pass through
    // exchange(), which counts them. The 11 must match answerBytes in checkMemoryProtect(), or the
    // progress misses its total.
    m_done.bytesTotal = plan.totalBytes() + (plan.writesMemory ? messageSize(0, 0) + 11 : 0);
    m_stepCount = plan.steps.size();
    m_stepsDone = 0;

    if (plan.writesMemory)
        checkMemoryProtect(plan);
    TransferResult result;
    for (const TransferStep& step : plan.steps) {
        if (cancelled())
            throw TransferError(TransferError::Kind::Cancelled,
                                "The transfer was cancelled after " + std::to_string(m_stepsDone) + " of " +
                                    std::to_string(m_stepCount) + " messages.");
        // After a protect check the instrument has already answered once, so later silence is
        // reported as a broken-off transfer and not as a wrong set-up.
        const bool first = m_stepsDone == 0 && !plan.writesMemory;
        // Only a receiving plan lets a cancel cut the wait short. When sending, the message is
        // already out, so its answer is awaited and the cancel takes effect before the next step.
        std::vector<std::uint8_t> answer = exchange(step, first, plan.receives);
        ++m_stepsDone;
        if (plan.receives)
            result.dumps.push_back(std::move(answer));
    }
    result.note = plan.note;
    result.channel = m_settings.channel;
    return result;
}

void TransferRunner::checkMemoryProtect(const TransferPlan& plan)
{
    TransferStep step;
    step.message = sysex::modeRequest(m_settings.channel);
    step.answer = Function::ModeData;
    step.answerBytes = 11;
    step.what = "the mode request";
    std::vector<std::uint8_t> bytes = exchange(step, true, false);
    // Only the memories the plan writes count: bits 3 with mask 2 leave 2, so protected programs
    // don't stop a transfer of combinations.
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

std::vector<std::uint8_t> TransferRunner::exchange(const TransferStep& step, bool first, bool interruptible)
{
    std::vector<std::uint8_t> message;
    try {
        // Encoding comes before the send, so a step that can't be encoded puts nothing of itself
        // on the wire.
        message = sysex::encode(step.message);
    } catch (const sysex::SysexError& error) {
        throw TransferError(TransferError::Kind::Unsendable, step.what + " cannot be sent: " + error.what());
    }
    try {
        m_transport.send(message);
    } catch (const MidiError& error) {
        throw TransferError(TransferError::Kind::Port, error.what());
    }
    m_done.bytesDone += message.size();
    report();

    // The deadline is fixed once per message; unrelated traffic that nextAnswer() skips does not
    // extend it.
    const MidiTime deadline = m_transport.clock().now() + answerTimeout(message.size(), step.answerBytes);
    std::vector<std::uint8_t> bytes;
    if (!nextAnswer(deadline, interruptible, step, bytes)) {
        if (first)
            throw TransferError(TransferError::Kind::NoAnswer, noAnswerText(m_settings.channel));
        throw TransferError(TransferError::Kind::NoAnswer,
                            "The instrument stopped answering: nothing came back for " + step.what + " (message " +
                                std::to_string(m_stepsDone + 1) + " of " + std::to_string(m_stepCount) +
                                "). What was sent before it has arrived.");
    }
    // The estimate, so that the progress ends where its total does.
    m_done.bytesDone += step.answerBytes;
    report();
    return bytes;
}

std::optional<sysex::Message> TransferRunner::nextAnswer(MidiTime deadline, bool interruptible,
                                                         const TransferStep& step, std::vector<std::uint8_t>& bytes)
{
    for (;;) {
        if (interruptible && cancelled())
            throw TransferError(TransferError::Kind::Cancelled, "The transfer was cancelled.");
        const MidiTime now = m_transport.clock().now();
        if (now >= deadline)
            return std::nullopt;
        std::optional<std::vector<std::uint8_t>> received;
        try {
            // Waits in slices of at most 50 ms so that a cancel is noticed soon; with 20 ms left
            // to the deadline the slice is 20 ms.
            received = m_transport.receive(std::min(deadline, now + kCancelPoll));
        } catch (const MidiError& error) {
            throw TransferError(TransferError::Kind::Port, error.what());
        }
        if (!received || !isTrinityMessage(*received) || ((*received)[2] & 0x0F) != m_settings.channel)
            continue;
        // The function code is checked before decoding, so a message nobody waits for is skipped
        // even if its contents would not decode. Refusals pass whatever answer the step expects.
        const std::optional<Function> function = sysex::functionOfCode((*received)[4]);
        if (!function || (*function != step.answer && !isRefusal(*function)))
            continue;
        sysex::Message answer;
        try {
            answer = sysex::decode(*received);
        } catch (const sysex::SysexError& error) {
            throw TransferError(TransferError::Kind::Damaged,
                                "The instrument's answer to " + step.what + " was damaged (" + error.what() + ").");
        }
        if (isRefusal(answer.function))
            throw TransferError(TransferError::Kind::Refused, refusalText(answer, step.what));
        // The raw message is handed out only on success; it is what run() keeps as a dump.
        bytes = std::move(*received);
        return answer;
    }
}

void TransferRunner::report()
{
    // Elapsed time is refreshed before the callback, since remaining() works from it.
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
        // Format errors have their own causes, so loadCause() is not used for them.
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
    // Channels count from 0 inside and from 1 for the user: 0 is shown as 1.
    return "The instrument does not answer. Check that Enable Exclusive is on (Global mode, MIDI page), that the "
           "MIDI cables run both ways and that the instrument's global channel is " +
           std::to_string(channel + 1) + ".";
}

} // namespace quorvex

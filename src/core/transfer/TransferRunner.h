#pragma once

// core
#include "core/ui/MidiTransport.h"
#include "TransferError.h"
#include "TransferPlan.h"

// std
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quorvex {

/// How a transfer talks to the instrument.
struct TransferSettings {
    int channel = 0;   ///< the instrument's Global MIDI channel, 0-15 (shown as 1-16)
    bool paced = true; ///< output at the wire rate
    /// The silence that ends a wait: before an answer starts (counted from
    /// the end of the message's own wire time), and between the bytes of an
    /// answer under way. The instrument may take a while to store a bank.
    MidiTime answerAllowance = std::chrono::seconds(2);
};

/// What a transfer is doing at a moment.
enum class TransferPhase {
    Sending,   ///< a message is going out
    Waiting,   ///< for the answer to start
    Receiving, ///< an answer's bytes are arriving
};

/// How far a transfer has come, and where it is.
struct TransferProgress {
    std::size_t bytesDone = 0;  ///< bytes sent, and of answers received
    std::size_t bytesTotal = 0; ///< bytes to send, and of the answers expected
    MidiTime elapsed{};
    bool paced = true;

    TransferPhase phase = TransferPhase::Sending;
    std::string what;           ///< the step's: "Program B", "Program A 003"
    bool asksForDump = false;   ///< the step asks the instrument for a dump
    bool protectCheck = false;  ///< the mode request before a send
    std::size_t message = 0;    ///< the step, from 1
    std::size_t messages = 0;   ///< the plan's steps
    std::size_t messageSent = 0; ///< bytes of the step's message gone out
    std::size_t messageSize = 0;

    /// The time left at the rate so far (and, while paced, never less than
    /// the rest takes on the wire); zero before anything was done and at the end.
    [[nodiscard]] MidiTime remaining() const;
};

/// The step a progress dialog names: "Receiving Program B (2 of 10)".
[[nodiscard]] std::string progressStepText(const TransferProgress& progress);

/// What Cancel does at this moment, when it does not take effect at once:
/// a message that cannot be ended safely is finishing ("Program B is half
/// sent; it finishes in 9 s, then nothing more is sent."). Empty when the
/// transfer stops at once.
[[nodiscard]] std::string cancelEffectText(const TransferProgress& progress);

/// The whole seconds a progress dialog shows as left: rounded up, so that it
/// reads 0 only at the end; -1 while unknown.
[[nodiscard]] int secondsLeft(const TransferProgress& progress);

/// What a transfer brought back.
struct TransferResult {
    /// The dumps received, whole messages in the order they came (receive plans).
    std::vector<std::vector<std::uint8_t>> dumps;
    /// The plan's note, for the user.
    std::string note;
    /// The channel the instrument answered on (0-15).
    int channel = 0;
    /// Messages of the instrument on the transfer's channel that answered
    /// nothing it asked (a dump of another bank or place, asked for by
    /// another program): passed over.
    std::size_t passedOver = 0;
};

/// "2 messages not asked for were passed over."
[[nodiscard]] std::string passedOverText(std::size_t count);

/// What a receive stopped part-way brought and what it did not: "Program A
/// and Program B arrived whole; Program C and Program D did not."
[[nodiscard]] std::string arrivedWholeText(const TransferError& stopped);

/// Carries out a transfer plan over a transport, one message in flight: each
/// waits for the instrument's answer before the next goes. An answer is
/// taken only when it is what was asked for: its function and, for a dump,
/// its kind, bank and place. A refusal (24, 22, 26) stops it with its cause
/// in words, as does silence, a damaged answer, a cancel or a port fault:
/// run() then throws TransferError, and what was sent before stays sent; a
/// receive's error also holds the dumps that arrived whole. Messages of
/// other makers, of other channels and ones nobody waits for are passed over.
class TransferRunner {
public:
    TransferRunner(MidiTransport& transport, TransferSettings settings);

    /// Called after every piece of a message sent, every answer received and
    /// every look at an answer under way, on the thread that runs the plan.
    void setProgress(std::function<void(const TransferProgress&)> progress) { m_progress = std::move(progress); }

    /// Asks the transfer to stop: before the next message, or at once while it
    /// waits for a dump. Safe from any thread.
    void cancel() { m_cancelled = true; }
    /// Also stops when `flag` is set (it must outlive run()).
    void watchCancel(const std::atomic<bool>* flag) { m_cancelFlag = flag; }
    [[nodiscard]] bool cancelled() const { return m_cancelled || (m_cancelFlag && *m_cancelFlag); }

    /// Runs the plan. Throws TransferError.
    TransferResult run(const TransferPlan& plan);

    /// How long the start of an answer is waited for: the allowance after
    /// the message's own wire time. Once its bytes arrive, the allowance
    /// counts from the last one; where the port cannot tell that bytes are
    /// arriving, the answer's own wire time is allowed as well.
    [[nodiscard]] MidiTime answerTimeout(std::size_t messageBytes) const;

private:
    /// Asks for the mode data, and stops when a protect bit of the plan is set.
    void checkMemoryProtect(const TransferPlan& plan);
    /// Sends a step's message and waits for its answer, which it returns.
    std::vector<std::uint8_t> exchange(const TransferStep& step, bool first, bool receiving);
    /// The next message for this transfer: the answer the step waits for.
    /// Throws for a refusal, a cancel; nullopt after the silence allowed.
    std::optional<sysex::Message> nextAnswer(MidiTime sendStart, std::size_t messageBytes, bool interruptible,
                                             const TransferStep& step, std::vector<std::uint8_t>& bytes);
    /// The stop of a receive part-way, with what arrived whole.
    [[noreturn]] void stopReceive(TransferError error, const TransferPlan& plan, TransferResult& result);
    void report();

    MidiTransport& m_transport;
    TransferSettings m_settings;
    std::function<void(const TransferProgress&)> m_progress;
    std::atomic<bool> m_cancelled = false;
    const std::atomic<bool>* m_cancelFlag = nullptr;
    TransferProgress m_done;
    MidiTime m_start{};
    std::size_t m_stepsDone = 0;
    std::size_t m_stepCount = 0;
    std::size_t m_passedOver = 0;
    /// Bytes of the current answer under way, counted in the progress.
    std::size_t m_answerShown = 0;
};

/// The refusal of a data load error (24), write error (22) or format error
/// (26) about `what`, in words.
[[nodiscard]] std::string refusalText(const sysex::Message& answer, const std::string& what);

/// What silence means, for the channel (0-15) the transfer used.
[[nodiscard]] std::string noAnswerText(int channel);

} // namespace quorvex

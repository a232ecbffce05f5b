#pragma once

// core
#include "core/ui/MidiTransport.h"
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
    /// The time-out of an answer before the time its bytes take on the wire
    /// is added: the instrument may take a while to store a bank.
    MidiTime answerAllowance = std::chrono::seconds(2);
};

/// How far a transfer has come.
struct TransferProgress {
    std::size_t bytesDone = 0;  ///< bytes sent, and of answers received
    std::size_t bytesTotal = 0; ///< bytes to send, and of the answers expected
    MidiTime elapsed{};

    /// The time left at the rate so far; zero before anything was done.
    [[nodiscard]] MidiTime remaining() const;
};

/// What a transfer brought back.
struct TransferResult {
    /// The dumps received, whole messages in the order they came (receive plans).
    std::vector<std::vector<std::uint8_t>> dumps;
    /// The plan's note, for the user.
    std::string note;
    /// The channel the instrument answered on (0-15).
    int channel = 0;
};

/// Carries out a transfer plan over a transport, one message in flight: each
/// waits for the instrument's answer before the next goes. A refusal (24,
/// 22, 26) stops it with its cause in words, as does silence, a damaged
/// answer, a cancel or a port fault: run() then throws TransferError, and
/// what was sent before stays sent. Messages of other makers, of other
/// channels and ones nobody waits for are passed over.
class TransferRunner {
public:
    TransferRunner(MidiTransport& transport, TransferSettings settings);

    /// Called after every message sent and every answer received, on the
    /// thread that runs the plan.
    void setProgress(std::function<void(const TransferProgress&)> progress) { m_progress = std::move(progress); }

    /// Asks the transfer to stop: before the next message, or at once while it
    /// waits for a dump. Safe from any thread.
    void cancel() { m_cancelled = true; }
    /// Also stops when `flag` is set (it must outlive run()).
    void watchCancel(const std::atomic<bool>* flag) { m_cancelFlag = flag; }
    [[nodiscard]] bool cancelled() const { return m_cancelled || (m_cancelFlag && *m_cancelFlag); }

    /// Runs the plan. Throws TransferError.
    TransferResult run(const TransferPlan& plan);

    /// The time-out of an answer: the allowance, plus the time the message
    /// and the answer take on the wire.
    [[nodiscard]] MidiTime answerTimeout(std::size_t messageBytes, std::size_t answerBytes) const;

private:
    /// Asks for the mode data, and stops when a protect bit of the plan is set.
    void checkMemoryProtect(const TransferPlan& plan);
    /// Sends a step's message and waits for its answer, which it returns.
    std::vector<std::uint8_t> exchange(const TransferStep& step, bool first, bool interruptible);
    /// The next message for this transfer: an answer from the instrument on
    /// its channel. Throws for a refusal; nullopt at the deadline.
    std::optional<sysex::Message> nextAnswer(MidiTime deadline, bool interruptible, const TransferStep& step,
                                             std::vector<std::uint8_t>& bytes);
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
};

/// The refusal of a data load error (24), write error (22) or format error
/// (26) about `what`, in words.
[[nodiscard]] std::string refusalText(const sysex::Message& answer, const std::string& what);

/// What silence means, for the channel (0-15) the transfer used.
[[nodiscard]] std::string noAnswerText(int channel);

} // namespace quorvex

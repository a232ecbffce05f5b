#pragma once

// core
#include "TransferError.h"
#include "TransferRunner.h"
#include "core/ui/UiPort.h"

// std
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace quorvex {

class MidiSystem;
struct MidiSettings;

/// A transfer as a progress dialog runs it: the ports opened (after any
/// other transfer on them has ended) and the plan carried out on the port's
/// worker thread, the outcome kept for the command that asked for it.
class TransferTask final : public ProgressTask {
public:
    /// The ports are the settings' (found by a device inquiry where they name
    /// none); the settings' channel is used unless detection found another.
    TransferTask(MidiSystem& system, const MidiSettings& settings, TransferPlan plan);

    void run() override;
    void cancel() override;
    [[nodiscard]] int permille() const override { return m_permille; }
    [[nodiscard]] int secondsLeft() const override { return m_secondsLeft; }
    [[nodiscard]] std::string stepText() const override;

    /// After run(): the outcome, or the error it stopped with (in words).
    [[nodiscard]] const std::optional<TransferResult>& result() const { return m_result; }
    [[nodiscard]] const std::string& error() const { return m_error; }
    /// After run(): the transfer's own failure (with what a receive took
    /// whole), when it was one; empty for a fault of the ports.
    [[nodiscard]] const std::optional<TransferError>& failure() const { return m_failure; }

private:
    void setStep(std::string step, std::string cancelEffect);

    MidiSystem& m_system;
    const MidiSettings& m_settings;
    TransferPlan m_plan;
    std::atomic<bool> m_cancelled = false;
    std::atomic<int> m_permille = 0;
    std::atomic<int> m_secondsLeft = -1;
    mutable std::mutex m_stepMutex;
    std::string m_step;
    std::string m_cancelEffect;
    std::optional<TransferResult> m_result;
    std::optional<TransferError> m_failure;
    std::string m_error;
};

} // namespace quorvex

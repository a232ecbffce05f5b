#pragma once

// core
#include "TransferRunner.h"
#include "core/ui/UiPort.h"

// std
#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace quorvex {

class MidiSystem;
struct MidiSettings;

/// A transfer as a progress dialog runs it: the ports opened and the plan
/// carried out on the port's worker thread, the outcome kept for the
/// command that asked for it.
class TransferTask final : public ProgressTask {
public:
    /// The ports are the settings' (found by a device inquiry where they name
    /// none); the settings' channel is used unless detection found another.
    TransferTask(MidiSystem& system, const MidiSettings& settings, TransferPlan plan);

    void run() override;
    void cancel() override;
    [[nodiscard]] int permille() const override { return m_permille; }
    [[nodiscard]] int secondsLeft() const override { return m_secondsLeft; }

    /// After run(): the outcome, or the error it stopped with (in words).
    [[nodiscard]] const std::optional<TransferResult>& result() const { return m_result; }
    [[nodiscard]] const std::string& error() const { return m_error; }

private:
    MidiSystem& m_system;
    const MidiSettings& m_settings;
    TransferPlan m_plan;
    std::atomic<bool> m_cancelled = false;
    std::atomic<int> m_permille = 0;
    std::atomic<int> m_secondsLeft = -1;
    std::optional<TransferResult> m_result;
    std::string m_error;
};

} // namespace quorvex

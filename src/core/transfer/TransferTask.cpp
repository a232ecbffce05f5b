/*
 * Carries out one transfer plan on a worker thread while a progress dialog polls it. run() chooses
 * the ports, takes their lock, opens the transport and hands the plan to a TransferRunner, whose
 * progress reports flow back into atomics and two mutex-guarded strings. cancel() just raises a
 * flag, which both the wait for the lock and the runner watch. The outcome fields have no lock, so
 * they are to be read after run() has returned.
 */
#include "TransferTask.h"

// core
#include "PortChoice.h"
#include "core/ui/MidiSettings.h"
#include "core/ui/MidiTransport.h"

namespace quorvex {

namespace {

/// How long a device inquiry waits for its replies when no port is named.
constexpr MidiTime kDetectWait = std::chrono::seconds(1);

/// The plan's messages for another channel.
TransferPlan onChannel(TransferPlan plan, int channel)
{
    for (TransferStep& step : plan.steps)
        step.message.channel = channel;
    return plan;
}

} // namespace

TransferTask::TransferTask(MidiSystem& system, const MidiSettings& settings, TransferPlan plan)
    : m_system(system), m_settings(settings), m_plan(std::move(plan))
{
}

void TransferTask::setStep(std::string step, std::string cancelEffect)
{
    const std::lock_guard lock(m_stepMutex);
    m_step = std::move(step);
    m_cancelEffect = std::move(cancelEffect);
}

std::string TransferTask::stepText() const
{
    const std::lock_guard lock(m_stepMutex);
    return m_cancelled ? m_cancelEffect : m_step;
}

void TransferTask::run()
{
    try {
        setStep(m_settings.output.empty() ? "Looking for the instrument" : "Opening the MIDI ports", {});
        const PortChoice ports = choosePorts(m_system, m_settings.output, m_settings.input, kDetectWait);
        // Two transfers on one port would take each other's answers.
        const std::unique_ptr<MidiPortLock> lock = lockPort(m_system, ports, [&] {
            setStep(portBusyText(lockedPortName(ports)), {});
            return !m_cancelled;
        });
        if (!lock)
            throw TransferError(TransferError::Kind::Cancelled, "The transfer was cancelled before anything was sent.");
        // Declared after the lock and so destroyed before it: the ports are still locked while the
        // transport goes away, also when an exception leaves the block.
        const std::unique_ptr<MidiTransport> transport = m_system.open(ports.output, ports.input);
        TransferSettings settings;
        settings.channel = ports.channel.value_or(m_settings.channel);
        settings.paced = m_settings.paced;
        TransferRunner runner(*transport, settings);
        runner.setProgress([this](const TransferProgress& p) {
            // Multiplied before dividing, as the division drops fractions: 300 of 1200 bytes gives
            // 250. A total of 0 shows 0.
            m_permille = p.bytesTotal ? int(1000 * p.bytesDone / p.bytesTotal) : 0;
            m_secondsLeft = quorvex::secondsLeft(p);
            setStep(progressStepText(p), cancelEffectText(p));
        });
        runner.watchCancel(&m_cancelled);
        // front() needs a plan with at least one step. The first step's channel stands for the
        // whole plan when deciding whether to readdress it.
        m_result = runner.run(settings.channel == m_plan.steps.front().message.channel
                                  ? m_plan
                                  : onChannel(m_plan, settings.channel));
    } catch (const TransferError& error) {
        m_failure = error;
        m_error = error.what();
    } catch (const MidiError& error) {
        m_error = error.what();
    }
}

void TransferTask::cancel()
{
    m_cancelled = true;
}

} // namespace quorvex

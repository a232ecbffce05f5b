/*
 * Runs a transfer from port choice to outcome and keeps what a dialog needs to show. run() opens
 * the ports, fits the plan to the channel in use and hands it to a TransferRunner. Progress and
 * cancel cross threads through atomics; result and error are plain members, to be read after
 * run().
 */
#include "TransferTask.h"

// core
#include "PortChoice.h"
#include "TransferError.h"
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

// The system and settings are held by reference and must outlive run().
TransferTask::TransferTask(MidiSystem& system, const MidiSettings& settings, TransferPlan plan)
    : m_system(system), m_settings(settings), m_plan(std::move(plan))
{
}

void TransferTask::run()
{
    try {
        const PortChoice ports = choosePorts(m_system, m_settings.output, m_settings.input, kDetectWait);
        const std::unique_ptr<MidiTransport> transport = m_system.open(ports.output, ports.input);
        TransferSettings settings;
        // A detected channel wins over the configured one.
        settings.channel = ports.channel.value_or(m_settings.channel);
        settings.paced = m_settings.paced;
        TransferRunner runner(*transport, settings);
        runner.setProgress([this](const TransferProgress& p) {
            // 300 of 1200 bytes give 250.
            m_permille = p.bytesTotal ? int(1000 * p.bytesDone / p.bytesTotal) : 0;
            m_secondsLeft = p.bytesDone ? int(std::chrono::duration_cast<std::chrono::seconds>(p.remaining()).count())
                                        : -1;
        });
        runner.watchCancel(&m_cancelled);
        // The result is assigned only when the runner returns, so after an error or a cancel it
        // stays empty.
        m_result = runner.run(settings.channel == m_plan.steps.front().message.channel
                                  ? m_plan
                                  : onChannel(m_plan, settings.channel));
    } catch (const TransferError& error) {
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

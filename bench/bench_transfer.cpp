// Transfers to the fake instrument.
//
// SendProgramBanksAtWireRate: all four program banks sent paced, on simulated
// time, to a fake that answers at the wire rate. The counter "x_wire" is the
// simulated time taken divided by the time every byte sent and answered takes
// on the wire plus the fake's answer delays; the goal is at most 1.02.
//
// SendDocumentOverJack: a whole full document sent unpaced through the MIDI
// part to the fake instrument program on a JACK server of the benchmark's
// own, whose period is the argument (frames at 48 kHz). The counter
// "seconds" is the time of one send; the goal is below 2. Unpaced output
// gives a JACK port what its server takes in a period, so the time follows
// the period: at 256 frames, as a low-latency setup has, it is about 0.55 s;
// at 1024 (the dummy driver's default) about 2.2 s.

// tests
#include "FakeInstrument.h"
#include "JackServer.h"
#include "PcgBuilder.h"

// core
#include "core/transfer/TransferError.h"
#include "core/transfer/TransferRunner.h"

// midi
#include "midi/MidiPartLoader.h"

// benchmark
#include <benchmark/benchmark.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

void SendProgramBanksAtWireRate(benchmark::State& state)
{
    CMDIDoc doc;
    fillAllBanks(doc);
    double ratio = 0;
    for (auto _ : state) {
        FakeInstrument instrument;
        instrument.wireTiming = true;
        FakeMidiSystem system(instrument);
        const auto transport = system.connect();
        TransferPlan plan;
        std::vector<int> all(128);
        for (int i = 0; i < 128; ++i)
            all[std::size_t(i)] = i;
        plan.writesMemory = true;
        for (BankIndex bank = 0; bank < 4; ++bank)
            plan.steps.push_back(sendItemsPlan(doc, bank, all, 0).steps.front());
        const MidiTime start = system.clock().now();
        TransferRunner(*transport, {}).run(plan);
        const MidiTime taken = system.clock().now() - start;
        // The mode request and its answer, then each bank dump and its ACK.
        const std::size_t bytes = plan.totalBytes() + 6 + 11;
        const MidiTime expected = wireTime(bytes) + MidiTime(instrument.answerDelay * (plan.steps.size() + 1));
        ratio = double(taken.count()) / double(expected.count());
        benchmark::DoNotOptimize(ratio);
    }
    state.counters["x_wire"] = ratio;
}
BENCHMARK(SendProgramBanksAtWireRate)->Unit(benchmark::kMillisecond);

void SendDocumentOverJack(benchmark::State& state)
{
    TempDir dir;
    JackServer server(dir.path(), {"-p", std::to_string(state.range(0))});
    BackgroundProcess fake(QUORVEX_FAKE_INSTRUMENT_PATH, {"--name", "bench-trinity"}, dir.path(), "fake");
    if (!server.waitForPort("bench-trinity-in:in") || !server.waitForPort("bench-trinity-out:out")) {
        state.SkipWithError("the fake instrument did not start");
        return;
    }
    MidiSystemOptions options;
    options.api = MidiApi::Jack;
    const auto system = openMidiSystem(options);
    const auto transport = system->open("bench-trinity-in:in", "bench-trinity-out:out");
    CMDIDoc doc;
    fillAllBanks(doc);
    const TransferPlan plan = sendDocumentPlan(doc, 0);
    TransferSettings settings;
    settings.paced = false;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // A failed send ends the benchmark, with the server and the fake
        // instrument ended as they should be.
        try {
            TransferRunner(*transport, settings).run(plan);
        } catch (const TransferError& error) {
            state.SkipWithError(error.what());
            return;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["seconds"] = seconds;
    state.counters["bytes"] = double(plan.totalBytes());
}
BENCHMARK(SendDocumentOverJack)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(256)->Arg(1024);

} // namespace

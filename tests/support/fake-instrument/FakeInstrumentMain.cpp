// quorvex-fake-instrument: the tests' fake Trinity as a program of its own,
// on ports of its own of the MIDI system (a JACK server in the tests), for
// quorvex-cli and the program to talk to through the real MIDI library.
//
//   quorvex-fake-instrument --name NAME [--memory IN.pcg] [--save OUT.pcg]
//       [--program-edit OUT.bin] [--channel N] [--protect BITS] [--silent 1]
//       [--answers N]
//
// The memory starts as IN.pcg holds it; on SIGTERM or SIGINT the program
// writes its memory to OUT.pcg and its program edit buffer to OUT.bin, then ends.
// With --answers N it answers N messages and then falls silent, as an
// instrument whose cable is pulled.

// tests
#include "FakeInstrument.h"
#include "PcgBuilder.h"

// midi
#include "midi/MidiPartLoader.h"

// std
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int)
{
    g_stop = 1;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace quorvex;
    using namespace quorvex::test;
    std::string name = "fake-trinity", memoryPath, savePath, editPath;
    FakeInstrument instrument;
    // The wire and the server's cycles are delay enough.
    instrument.answerDelay = {};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--name")
            name = value;
        else if (option == "--memory")
            memoryPath = value;
        else if (option == "--save")
            savePath = value;
        else if (option == "--program-edit")
            editPath = value;
        else if (option == "--channel")
            instrument.channel = std::atoi(value.c_str()) - 1;
        else if (option == "--protect")
            instrument.protectBits = std::atoi(value.c_str());
        else if (option == "--silent")
            instrument.enableExclusive = value != "1";
        else if (option == "--answers")
            instrument.answersBeforeSilence = std::atoi(value.c_str());
        else {
            std::cerr << "quorvex-fake-instrument: unknown option " << option << "\n";
            return 2;
        }
    }
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    try {
        if (!memoryPath.empty()) {
            CMDIDoc doc;
            readFile(doc, memoryPath);
            instrument.loadMemory(doc);
        }
        MidiSystemOptions options;
        options.api = MidiApi::Jack;
        options.clientName = name;
        options.warning = [](const std::string& text) { std::cerr << "warning: " << text << "\n"; };
        const auto system = openMidiSystem(options);
        const auto transport = system->openVirtual(name);
        transport->setPaced(false);
        std::cout << "ready" << std::endl;
        while (!g_stop) {
            const auto message = transport->receive(transport->clock().now() + std::chrono::milliseconds(20));
            if (!message)
                continue;
            for (const FakeInstrument::Answer& answer : instrument.handle(*message)) {
                std::this_thread::sleep_for(answer.delay);
                transport->send(answer.bytes);
            }
        }
        if (!savePath.empty())
            writeFile(savePath, fileBytes(instrument.memory));
        if (!editPath.empty())
            writeFile(editPath, instrument.programEdit);
    } catch (const std::exception& error) {
        std::cerr << "quorvex-fake-instrument: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

/*
 * Turns the names of MIDI ports, typed or kept, into the output and input of one transfer, then
 * waits for the lock on one of them. choosePorts resolves the given names against a single listing
 * of the system's ports and sends device inquiries only when the names do not settle the pair. Its
 * PortChoice goes to lockPort, which polls until the port is free or the caller gives up.
 */
#include "PortChoice.h"

// core
#include "InstrumentDetection.h"
#include "TransferError.h"

// std
#include <algorithm>
#include <thread>

namespace quorvex {

namespace {

/// How often a busy port is tried again.
constexpr auto kLockRetry = std::chrono::milliseconds(50);

bool has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Only A to Z change, so letters outside ASCII match only in the same case.
std::string lowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

} // namespace

std::string matchPort(const std::vector<std::string>& names, const std::string& typed, const std::string& what)
{
    // The whole name is tried first: with ports "MIDI 1" and "MIDI 10", typing "MIDI 1" would
    // otherwise be ambiguous.
    if (has(names, typed))
        return typed;
    const std::string part = lowerCase(typed);
    std::vector<std::string> found;
    // An empty part would be found in every name, so it is kept out. A name listed twice counts
    // once.
    if (!part.empty())
        for (const std::string& name : names)
            if (lowerCase(name).find(part) != std::string::npos && !has(found, name))
                found.push_back(name);
    if (found.size() == 1)
        return found.front();
    if (found.empty())
        throw MidiError("There is no MIDI " + what + " port named \"" + typed + "\" or with that in its name.");
    std::string list;
    for (const std::string& name : found)
        list += (list.empty() ? "\"" : ", \"") + name + "\"";
    throw AmbiguousPortName("\"" + typed + "\" is in the names of " + std::to_string(found.size()) + " MIDI " + what +
                                " ports: " + list + ". Give more of the name.",
                            found);
}

PortChoice choosePorts(MidiSystem& system, const std::string& typedOutput, const std::string& typedInput,
                       MidiTime wait, PortNaming naming)
{
    const MidiPortNames names = system.ports();
    const auto find = [naming](const std::vector<std::string>& list, const std::string& typed, const char* what) {
        // An empty name means "not given" and stays empty for the steps below to fill.
        if (typed.empty())
            return std::string();
        if (naming == PortNaming::WholeOrPart)
            return matchPort(list, typed, what);
        if (!has(list, typed))
            throw MidiError("There is no MIDI " + std::string(what) + " port named \"" + typed + "\".");
        return typed;
    };
    const std::string output = find(names.outputs, typedOutput, "output");
    const std::string input = find(names.inputs, typedInput, "input");
    if (!output.empty() && !input.empty())
        return {output, input, std::nullopt, {}};
    if (!output.empty() && has(names.inputs, output))
        return {output, output, std::nullopt, {}};
    // A name not given matches any instrument, and the first match wins. Only this way out fills
    // the channel and the model.
    for (const DetectedInstrument& found : detectInstruments(system, wait))
        if ((output.empty() || found.output == output) && (input.empty() || found.input == input))
            return {found.output, found.input, found.channel, found.model};
    throw TransferError(TransferError::Kind::NoAnswer,
                        output.empty() ? "No instrument answered the device inquiry on any MIDI port. Check that "
                                         "Enable Exclusive is on (Global mode, MIDI page) and that the MIDI cables "
                                         "run both ways."
                                       : "No instrument answered the device inquiry on \"" + output +
                                             "\", so its input port is not known: name it.");
}

const std::string& lockedPortName(const PortChoice& ports)
{
    return ports.output.empty() ? ports.input : ports.output;
}

std::unique_ptr<MidiPortLock> lockPort(MidiSystem& system, const PortChoice& ports,
                                       const std::function<bool()>& whileWaiting)
{
    const std::string& name = lockedPortName(ports);
    for (;;) {
        if (std::unique_ptr<MidiPortLock> lock = system.tryLockPort(name))
            return lock;
        // Asked only after a failed try, so a free port is taken without calling it.
        if (!whileWaiting())
            return nullptr;
        std::this_thread::sleep_for(kLockRetry);
    }
}

std::string portBusyText(const std::string& port)
{
    return "Waiting for another transfer on the MIDI port \"" + port + "\" to end";
}

} // namespace quorvex

/*
 * Settles which output and input a transfer uses, trying the cheap answers first and asking the
 * instrument last. Given names are checked against the ports present now, before anything is
 * opened. Channel and model are filled in just when detection made the choice.
 */
#include "PortChoice.h"

// core
#include "InstrumentDetection.h"
#include "TransferError.h"

// std
#include <algorithm>

namespace quorvex {

namespace {

bool has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

PortChoice choosePorts(MidiSystem& system, const std::string& output, const std::string& input, MidiTime wait)
{
    const MidiPortNames names = system.ports();
    if (!output.empty() && !has(names.outputs, output))
        throw MidiError("There is no MIDI output port named \"" + output + "\".");
    if (!input.empty() && !has(names.inputs, input))
        throw MidiError("There is no MIDI input port named \"" + input + "\".");
    if (!output.empty() && !input.empty())
        return {output, input, std::nullopt, {}};
    // Taken on the name alone, without an inquiry, so the channel stays empty and the model blank.
    if (!output.empty() && has(names.inputs, output))
        return {output, output, std::nullopt, {}};
    // An empty name matches any port here. With just an input given, the first instrument heard on
    // that input supplies the output.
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

} // namespace quorvex

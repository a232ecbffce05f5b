// The MIDI subcommands of quorvex-cli: talking to the instrument through the
// MIDI part, loaded when one of them runs.

// cli
#include "CliSupport.h"
#include "Subcommand.h"

// midi
#include "midi/MidiPartLoader.h"

// std
#include <array>
#include <iostream>

namespace quorvex::cli {

namespace {

constexpr std::string_view kPortsUsage = "midi ports";
constexpr std::string_view kMidiUsage = "midi ports | detect | receive | send | audition ...";

/// The MIDI system, its warnings on stderr.
std::unique_ptr<MidiSystem> openSystem()
{
    MidiSystemOptions options;
    options.clientName = "quorvex-cli";
    options.warning = [](const std::string& text) { std::cerr << "quorvex-cli: midi: " << text << "\n"; };
    return openMidiSystem(options);
}

int ports(std::span<const std::string> args)
{
    return runSubcommand(kPortsUsage, [&] {
        const auto parsed = parseArguments(args, {});
        if (!parsed.positionals.empty())
            throw UsageError("midi ports takes no arguments");
        const auto system = openSystem();
        const MidiPortNames names = system->ports();
        std::cout << "system\t" << system->apiName() << "\n";
        for (const std::string& name : names.outputs)
            std::cout << "output\t" << printableText(name) << "\n";
        for (const std::string& name : names.inputs)
            std::cout << "input\t" << printableText(name) << "\n";
        return kExitOk;
    });
}

struct MidiAction {
    std::string_view name;
    int (*run)(std::span<const std::string> args);
};

const std::array kMidiActions{
    MidiAction{"ports", ports},
};

int midi(std::span<const std::string> args)
{
    if (!args.empty())
        for (const MidiAction& action : kMidiActions)
            if (action.name == args[0]) {
                try {
                    return action.run(args.subspan(1));
                } catch (const MidiError& error) {
                    std::cerr << "quorvex-cli: midi " << action.name << ": " << error.what() << "\n";
                    return kExitFailure;
                }
            }
    return runSubcommand(kMidiUsage, [&]() -> int {
        throw UsageError(args.empty() ? "missing what to do" : "unknown midi command '" + args[0] + "'");
    });
}

const std::array kMidiSubcommands{
    Subcommand{"midi", kMidiUsage,
               "talks to the instrument over MIDI; 'midi ports' lists the MIDI system and its output and input "
               "ports, one per line",
               midi},
};
const SubcommandTable kMidiTable{70, kMidiSubcommands};

} // namespace

} // namespace quorvex::cli

// The MIDI subcommands of quorvex-cli: listing ports, finding the
// instrument, receiving from it, sending to it and auditioning, through the
// MIDI part, which is loaded only when one of them runs.

// cli
#include "CliSupport.h"
#include "Subcommand.h"

// core
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/transfer/InstrumentDetection.h"
#include "core/transfer/PortChoice.h"
#include "core/transfer/ReceivedDocument.h"
#include "core/transfer/TransferError.h"
#include "core/transfer/TransferPlan.h"
#include "core/transfer/TransferRunner.h"

// midi
#include "midi/MidiPartLoader.h"

// POSIX
#include <unistd.h>

// std
#include <array>
#include <cmath>
#include <filesystem>
#include <iostream>

namespace quorvex::cli {

namespace {

using namespace std::chrono_literals;

// Looks up the first argument after 'midi' in a table of five actions, each of which parses its
// own options inside runSubcommand. The three that transfer follow one path: arguments and files
// are checked first, connect then picks, locks and opens the ports, and runPlan drives a
// TransferRunner over a plan. A plan carries the MIDI channel, which may be known only once
// connect has chosen the ports, so the plan that is run is built for the channel in the
// connection's settings. A UsageError becomes an exit code inside the action, while a MidiError or
// TransferError that escapes it is caught by the dispatcher.
constexpr std::string_view kPortsUsage = "midi ports";
constexpr std::string_view kDetectUsage = "midi detect [--wait MS]";
constexpr std::string_view kReceiveUsage =
    "midi receive WHAT -o OUT [--force] [--partial] [--port NAME] [--input NAME] [--channel N] [--no-pacing]";
constexpr std::string_view kSendUsage =
    "midi send FILE (--bank BANK --items ITEMS [--at N] [--to-bank BANK] [--partial] | --all) --yes [--port NAME] "
    "[--input NAME] [--channel N] [--no-pacing]";
constexpr std::string_view kAuditionUsage =
    "midi audition FILE --bank BANK --item N [--port NAME] [--input NAME] [--channel N]";

/// How long detection listens for the replies to each device inquiry.
constexpr MidiTime kDetectWait = 1s;

// The first list holds options that take a value, the second plain flags. Receive, send and
// audition share this one set, so parsing alone does not tell an action that an option belongs to
// another; a combination that matters has to be checked in the action, as send does for --at and
// --to-bank.
const OptionSet kConnectionOptions{
    {"--port", "--input", "--channel", "--wait", "-o", "--bank", "--items", "--item", "--at", "--to-bank"},
    {"--no-pacing", "--all", "--yes", "--force", "--partial"}};

/// The MIDI system, its warnings on stderr.
std::unique_ptr<MidiSystem> openSystem()
{
    MidiSystemOptions options;
    options.clientName = "quorvex-cli";
    options.warning = [](const std::string& text) { std::cerr << "quorvex-cli: midi: " << text << "\n"; };
    return openMidiSystem(options);
}

/// --channel 1-16 as 0-15; empty without it.
std::optional<int> channelArgument(const ParsedArguments& parsed)
{
    const auto text = parsed.value("--channel");
    if (!text)
        return std::nullopt;
    // Zero lies outside 1 to 16 and so stands for every kind of bad input. With "3x" stoi uses 1
    // of 2 characters, with "abc" it throws invalid_argument, with "99999999999" out_of_range; all
    // end at the one range check below. "16" passes and is returned as 15.
    int channel = 0;
    try {
        std::size_t used = 0;
        channel = std::stoi(*text, &used);
        if (used != text->size())
            channel = 0;
    } catch (const std::exception&) {
        channel = 0;
    }
    if (channel < 1 || channel > 16)
        throw UsageError("bad channel '" + *text + "': give the instrument's global channel, 1 to 16");
    return channel - 1;
}

/// --wait MS: how long a device inquiry listens for replies on each port.
MidiTime waitArgument(const ParsedArguments& parsed)
{
    const auto text = parsed.value("--wait");
    if (!text)
        return kDetectWait;
    // Works as channelArgument does, with zero as the value for unreadable text. "250ms" uses 3 of
    // 5 characters and is refused, "250" gives 250 ms, and anything above 60000 is refused, so one
    // inquiry never listens longer than a minute on a port.
    long long ms = 0;
    try {
        std::size_t used = 0;
        ms = std::stoll(*text, &used);
        if (used != text->size())
            ms = 0;
    } catch (const std::exception&) {
        ms = 0;
    }
    if (ms < 1 || ms > 60000)
        throw UsageError("bad wait '" + *text + "': give the milliseconds to wait for replies, 1 to 60000");
    return std::chrono::milliseconds(ms);
}

/// The connection a transfer runs on, and its settings; it holds its port
/// for as long as it lives.
struct Connection {
    // The order of the members matters, because they are destroyed from the last to the first: the
    // transport goes before the lock, so the port is still held while it is being closed, and the
    // system outlives both.
    std::unique_ptr<MidiSystem> system;
    std::unique_ptr<MidiPortLock> lock;
    std::unique_ptr<MidiTransport> transport;
    TransferSettings settings;
};

/// The ports --port and --input name (a whole name or a part that names one
/// port; a part that names several is a usage error listing them), the
/// port taken once no other transfer holds it, and the connection opened.
Connection connect(const ParsedArguments& parsed, std::optional<int> channel, std::string_view action)
{
    Connection c;
    c.system = openSystem();
    PortChoice ports;
    try {
        // An ambiguous name is turned into a UsageError, so it ends with the usage exit code and
        // not as a MIDI failure. The ports that matched are added one to a line, each made
        // printable because the names come from outside the program.
        ports = choosePorts(*c.system, parsed.value("--port").value_or(""), parsed.value("--input").value_or(""),
                            waitArgument(parsed), PortNaming::WholeOrPart);
    } catch (const AmbiguousPortName& error) {
        std::string list;
        for (const std::string& name : error.ports())
            list += "\n  " + printableText(name);
        throw UsageError(printableText(error.what()) + list);
    }
    // The callback can run many times while the port is busy, and this flag keeps the message to
    // one line. It returns true each time, so nothing on this side gives up the wait.
    bool said = false;
    c.lock = lockPort(*c.system, ports, [&] {
        if (!said)
            std::cerr << "quorvex-cli: midi " << action << ": " << printableText(portBusyText(lockedPortName(ports)))
                      << "...\n";
        said = true;
        return true;
    });
    // Opened only once the lock is held, so two transfers that respect the lock do not have the
    // port open together.
    c.transport = c.system->open(ports.output, ports.input);
    // An explicit --channel wins, then the channel that came with the chosen ports, then 0. With
    // --channel 5 the setting is 4, even if the ports came with channel 2.
    c.settings.channel = channel.value_or(ports.channel.value_or(0));
    c.settings.paced = !parsed.has("--no-pacing");
    return c;
}

/// Runs the plan, with its progress on stderr when that is a terminal.
TransferResult runPlan(Connection& c, const TransferPlan& plan, std::string_view name)
{
    // The runner works on the connection's transport by reference, so the connection has to
    // outlive this call.
    TransferRunner runner(*c.transport, c.settings);
    // The progress line is rewritten in place with a carriage return, which would only pile up
    // text in a redirected log, so it is set up for a terminal alone.
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    if (terminal)
        runner.setProgress([name](const TransferProgress& p) {
            // A plan with no bytes counts as finished, which also avoids dividing by zero.
            // Multiplying before dividing keeps the whole-number result useful: 512 of 2048 bytes
            // gives 25, where dividing first would give 0.
            const int percent = p.bytesTotal ? int(100 * p.bytesDone / p.bytesTotal) : 100;
            const int left = secondsLeft(p);
            std::cerr << "\rquorvex-cli: midi " << name << ": " << percent << "%";
            if (p.elapsed > 1s && left > 0)
                std::cerr << " (" << left << " s left)";
            // The trailing spaces wipe what a slightly longer line left behind, as when "10 s
            // left" becomes "9 s left". The flush is needed because no line end follows.
            std::cerr << "   " << std::flush;
        });
    // Both ways out end the progress line, so that the next message starts on a line of its own.
    // The exception is passed on unchanged, since receive needs the TransferError itself to get at
    // the dumps that arrived.
    try {
        TransferResult result = runner.run(plan);
        if (terminal)
            std::cerr << "\n";
        return result;
    } catch (...) {
        if (terminal)
            std::cerr << "\n";
        throw;
    }
}

// Prints the kind, a tab and the value on each line, so outputs and inputs can be told apart by
// the first column. A system without ports still ends in success, with only the "system" line.
int ports(std::span<const std::string> args)
{
    return runSubcommand(kPortsUsage, [&] {
        const auto parsed = parseArguments(args, {});
        if (!parsed.positionals.empty())
            throw UsageError("too many arguments");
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

// Finding nothing is a failure exit with a hint on stderr, so a script can test the exit code
// alone. The wait is read before the MIDI system is opened, so a bad --wait is refused without
// touching it.
int detect(std::span<const std::string> args)
{
    return runSubcommand(kDetectUsage, [&] {
        const auto parsed = parseArguments(args, {{"--wait"}, {}});
        if (!parsed.positionals.empty())
            throw UsageError("too many arguments");
        const MidiTime wait = waitArgument(parsed);
        const auto system = openSystem();
        const auto found = detectInstruments(*system, wait);
        if (found.empty()) {
            std::cerr << "quorvex-cli: midi detect: no instrument answered. Check that Enable Exclusive is on (Global "
                         "mode, MIDI page) and that the MIDI cables run both ways.\n";
            return kExitFailure;
        }
        // Channels are 0 to 15 inside the program and 1 to 16 for the user. A detected channel 0
        // is printed as "channel 1", the form that --channel takes back.
        for (const DetectedInstrument& i : found)
            std::cout << printableText(i.output) << "\t" << printableText(i.input) << "\tchannel " << i.channel + 1
                      << "\t" << i.model << "\n";
        return kExitOk;
    });
}

/// A document of the dumps a receive brought, on the instrument's channel;
/// what it leaves out on stderr.
void fillReceived(CMDIDoc& doc, const std::vector<std::vector<std::uint8_t>>& dumps, int channel)
{
    // The document is reset first, so that whatever the dumps do not fill has the contents of a
    // new document.
    doc.OnNewDocument();
    // Saved as .syx, it goes back on the instrument's channel.
    doc.m_syxChannel = channel;
    for (const std::string& line : fillReceivedDocument(dumps, doc))
        std::cerr << "quorvex-cli: midi receive: " << line << "\n";
}

// Settles what to ask for and whether OUT can be written, then connects, runs the plan and saves.
// It ends in success only when the transfer ran to its end and the save worked; a partial save
// still returns failure.
int receive(std::span<const std::string> args)
{
    return runSubcommand(kReceiveUsage, [&] {
        const auto parsed = parseArguments(args, kConnectionOptions);
        const std::string what = onePositional(parsed, "WHAT");
        const std::string out = requiredValue(parsed, "-o", "OUT");
        if (out.empty())
            throw UsageError("-o needs a file name");
        const std::optional<int> channel = channelArgument(parsed);
        // Stays default-constructed when WHAT is "all"; a bank name replaces it below. Both cases
        // then go through the same receivePlan call.
        ReceivedBank received;
        if (what != "all") {
            const std::optional<ReceivedBank> bank = receivedAs(parseBank(what));
            if (!bank)
                throw UsageError("the Solo bank cannot be received: the instrument's MIDI implementation gives it no "
                                 "address");
            received = *bank;
        }
        // The file is checked before the transfer, which may take minutes.
        if (!isStandardOutput(out)) {
            // symlink_status does not follow a link, so even a link that points nowhere counts as
            // existing and needs --force. The error code keeps the call from throwing, and a
            // status that cannot be read is not "not_found", so it is treated as existing too.
            std::error_code error;
            if (std::filesystem::symlink_status(out, error).type() != std::filesystem::file_type::not_found &&
                !parsed.has("--force"))
                throw UsageError(printableText(out) + " exists; --force replaces it");
            try {
                DocumentFile::checkSaveTarget(out);
            } catch (const FileError& e) {
                printFileError(e);
                return kExitFailure;
            }
        }
        Connection c = connect(parsed, channel, "receive");
        // Built after connect, because without --channel the channel is known only from the ports
        // that were chosen.
        const TransferPlan plan = receivePlan(received.what, received.bank, c.settings.channel);
        // Declared outside the try block because both ends use it: the normal save at the bottom
        // and the partial save in the handler.
        CMDIDoc doc;
        try {
            const TransferResult result = runPlan(c, plan, "receive");
            if (result.passedOver)
                std::cerr << "quorvex-cli: midi receive: " << passedOverText(result.passedOver) << "\n";
            fillReceived(doc, result.dumps, result.channel);
        } catch (const TransferError& stopped) {
            std::cerr << "quorvex-cli: midi receive: " << printableText(stopped.what()) << "\n";
            // With nothing arrived there is nothing to save, so this comes before --partial is
            // looked at and OUT is left alone.
            if (stopped.arrived().empty())
                return kExitFailure;
            if (!parsed.has("--partial")) {
                std::cerr << "quorvex-cli: midi receive: " << arrivedWholeText(stopped)
                          << " Nothing was saved: --partial saves what arrived.\n";
                return kExitFailure;
            }
            // A stopped transfer returned no result to take a channel from, so the connection's
            // own setting is used here, where the complete case uses result.channel.
            fillReceived(doc, stopped.receivedDumps(), c.settings.channel);
            if (!saveDocumentForCli(doc, out))
                return kExitFailure;
            std::cerr << "quorvex-cli: midi receive: " << arrivedWholeText(stopped) << " What arrived is in "
                      << printableText(out) << ".\n";
            // Saved, but the receive did not end: never a success.
            return kExitFailure;
        }
        return saveDocumentForCli(doc, out) ? kExitOk : kExitFailure;
    });
}

/// --at N: the first place items are sent to; empty without it.
std::optional<int> placeArgument(const ParsedArguments& parsed)
{
    const auto text = parsed.value("--at");
    if (!text)
        return std::nullopt;
    // Read by the same parser as --items, so a place is written the way an item is. That parser
    // can return several numbers, hence the check for exactly one.
    const std::vector<int> place = parseItems(*text);
    if (place.size() != 1)
        throw UsageError("--at takes one place, the first the items go to");
    return place.front();
}

// All that can be refused from the arguments and the file is refused before a port is opened:
// first the options, then the file, then items that cannot go, then a missing --yes. Only after
// that does connect run.
int send(std::span<const std::string> args)
{
    return runSubcommand(kSendUsage, [&] {
        const auto parsed = parseArguments(args, kConnectionOptions);
        const std::string file = onePositional(parsed, "FILE");
        const std::optional<int> channel = channelArgument(parsed);
        const bool all = parsed.has("--all");
        // The two sides are equal when both are given or neither is, so this one test demands
        // exactly one of --all and --bank.
        if (all == parsed.value("--bank").has_value())
            throw UsageError("give either --bank BANK --items ITEMS or --all");
        if (all && (parsed.has("--at") || parsed.has("--to-bank") || parsed.has("--partial")))
            throw UsageError("--at, --to-bank and --partial go with --bank and --items");
        if (parsed.has("--to-bank") && !parsed.has("--at"))
            throw UsageError("--to-bank needs --at, the first place there");
        BankIndex bank = 0;
        std::vector<int> items;
        std::optional<BankIndex> toBank;
        const std::optional<int> firstPlace = placeArgument(parsed);
        if (!all) {
            // Reading the value without a test relies on the check above: without --all, --bank is
            // known to be there.
            bank = parseBank(*parsed.value("--bank"));
            items = parseItems(requiredValue(parsed, "--items", "ITEMS"));
            if (const auto to = parsed.value("--to-bank"))
                toBank = parseBank(*to);
        }
        CMDIDoc doc;
        if (!openDocumentForCli(doc, file))
            return kExitFailure;
        // Items given by number are all sent, or none unless --partial says so.
        SendTarget target;
        if (!all) {
            target = sendTarget(doc, bank, items, toBank, firstPlace);
            if (target.leavesOut()) {
                if (!parsed.has("--partial")) {
                    std::cerr << "quorvex-cli: midi send: nothing sent. " << target.leftOutText()
                              << " --partial sends the rest.\n";
                    return kExitFailure;
                }
                // Without --yes the question below names it.
                if (parsed.has("--yes"))
                    std::cerr << "quorvex-cli: midi send: " << target.leftOutText() << "\n";
            }
        }
        // Wraps the choice between the whole file and single items, so that a plan can be built
        // twice, for two channels, from the same inputs.
        const auto planFor = [&](int on) { return all ? sendDocumentPlan(doc, on) : sendPlan(doc, target, on); };
        // Built before connecting because its note has to be shown before anything is sent.
        // Without --channel it is made for channel 0 for the time being, and built again below if
        // the connection settles on another.
        const TransferPlan plan = planFor(channel.value_or(0));
        if (!parsed.has("--yes")) {
            std::cerr << "quorvex-cli: midi send: " << (all ? sendDocumentQuestion(doc) : sendQuestion(target)) << "\n";
            // The question printed just above says what would be replaced; the command then ends
            // as a usage error with no port opened. Nothing is read from the keyboard, so it
            // behaves the same in a script.
            throw UsageError("sending replaces what the instrument holds: add --yes to send");
        }
        // What the whole file leaves out is named before anything is sent.
        if (!plan.note.empty())
            std::cerr << "quorvex-cli: midi send: " << plan.note << "\n";
        Connection c = connect(parsed, channel, "send");
        // The channel goes into every message: built again for the one found.
        const TransferPlan sent = c.settings.channel == channel.value_or(0) ? plan : planFor(c.settings.channel);
        // A transfer that fails leaves runPlan as an exception and is reported by the dispatcher,
        // so the next line is reached only when the plan ran to its end.
        runPlan(c, sent, "send");
        return kExitOk;
    });
}

// Takes exactly one item and never saves the document. The plan is built twice: once on channel 0
// just to let a refusal surface early, then on the channel the connection settled on.
int audition(std::span<const std::string> args)
{
    return runSubcommand(kAuditionUsage, [&] {
        const auto parsed = parseArguments(args, kConnectionOptions);
        const std::string file = onePositional(parsed, "FILE");
        const std::optional<int> channel = channelArgument(parsed);
        const BankIndex bank = parseBank(requiredValue(parsed, "--bank", "BANK"));
        const std::vector<int> item = parseItems(requiredValue(parsed, "--item", "N"));
        if (item.size() != 1)
            throw UsageError("--item takes one item number");
        CMDIDoc doc;
        if (!openDocumentForCli(doc, file))
            return kExitFailure;
        (void)auditionPlan(doc, bank, item[0], 0); // refused before any port is opened
        Connection c = connect(parsed, channel, "audition");
        const TransferResult result = runPlan(c, auditionPlan(doc, bank, item[0], c.settings.channel), "audition");
        if (!result.note.empty())
            std::cerr << "quorvex-cli: midi audition: " << result.note << "\n";
        return kExitOk;
    });
}

// One row of the dispatch table: the word typed after 'midi', and the function that gets the
// arguments following that word.
struct MidiAction {
    std::string_view name;
    int (*run)(std::span<const std::string> args);
};

// A new action needs a row here to be found. The usage text in midi() and the help in
// kMidiSubcommands list the actions separately and have to be extended by hand.
const std::array kMidiActions{
    MidiAction{"ports", ports},     MidiAction{"detect", detect},     MidiAction{"receive", receive},
    MidiAction{"send", send},       MidiAction{"audition", audition},
};

// Runs the action named by the first argument. These catch blocks stand outside the actions' own
// runSubcommand, so they see only the MIDI and transfer errors that it let through.
int midi(std::span<const std::string> args)
{
    if (!args.empty())
        for (const MidiAction& action : kMidiActions)
            if (action.name == args[0]) {
                // What the ports and the instrument refuse is a failure (1); a
                // UsageError has become 2 inside.
                try {
                    return action.run(args.subspan(1));
                } catch (const MidiError& error) {
                    std::cerr << "quorvex-cli: midi " << action.name << ": " << error.what() << "\n";
                } catch (const TransferError& error) {
                    std::cerr << "quorvex-cli: midi " << action.name << ": " << error.what() << "\n";
                }
                // Reached only after one of the handlers above has printed its message, since a
                // normal run returns from inside the try.
                return kExitFailure;
            }
    // Comes here with no argument or an unknown word. The lambda only throws, so that
    // runSubcommand reports it like any other usage error; its int return type must be spelled out
    // because there is no return statement to deduce it from.
    return runSubcommand("midi ports | detect | receive | send | audition ...", [&]() -> int {
        throw UsageError(args.empty() ? "missing what to do" : "unknown midi command '" + args[0] + "'");
    });
}

const std::array kMidiSubcommands{
    Subcommand{"midi",
               "midi ports|detect|receive|send|audition [FILE|WHAT] [-o OUT] [--force] [--partial] [--port NAME] "
               "[--input NAME] [--channel N] [--wait MS] [--bank BANK] [--items ITEMS] [--at N] [--to-bank BANK] "
               "[--item N] [--all] [--yes] [--no-pacing]",
               "talks to the instrument over MIDI: 'midi ports' lists the MIDI system's ports; 'midi detect' finds "
               "the instruments by a device inquiry; 'midi receive WHAT -o OUT' saves WHAT ('all', a program or "
               "combination bank, Drums, Globals) from the instrument into OUT, a new file (--force: one that replaces OUT), "
               "OUT checked before anything is asked for; a receive that stops part-way saves nothing unless "
               "--partial, which saves the banks that arrived whole and names the missing ones; 'midi send FILE "
               "(--bank BANK --items ITEMS | --all) --yes' stores the items, or the whole file, at their places in "
               "the instrument's memory (--at N [--to-bank BANK]: the items from place N of BANK on, in order; "
               "items that cannot go refuse the send unless --partial sends the rest); 'midi audition FILE --bank "
               "BANK --item N' plays a program or combination through the edit buffer without storing it. --port and "
               "--input take a port's whole name or a part of it (letter case aside) that names one port; a transfer "
               "waits while another uses its port. Without --port the first instrument that answers is used (--wait: "
               "the milliseconds a device inquiry waits for replies on each port, 1000 unless given); --channel (1-16) is the "
               "instrument's global channel; output keeps the MIDI wire's rate unless --no-pacing",
               midi},
};
const SubcommandTable kMidiTable{70, kMidiSubcommands};

} // namespace

} // namespace quorvex::cli

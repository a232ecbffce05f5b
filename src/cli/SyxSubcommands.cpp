// The SysEx subcommands of quorvex-cli: syx-info and export-syx. The listing
// and the messages are made in core, as for the Tools menu; these functions
// sort out the arguments and print.

// cli
#include "CliSession.h"
#include "CliSupport.h"
#include "Subcommand.h"

// core
#include "core/document/CMDIDoc.h"
#include "core/document/NameText.h"
#include "core/document/DocumentFile.h"
#include "core/document/FileError.h"
#include "core/reports/SyxExport.h"

// std
#include <array>
#include <iostream>

namespace quorvex::cli {

namespace {

constexpr std::string_view kSyxInfoUsage = "syx-info FILE [--json]";
constexpr std::string_view kExportSyxUsage =
    "export-syx FILE --bank BANK --items ITEMS -o OUT [--channel N] [--partial]";

/// Names in the listing as the program's list shows them.
std::string printable(std::string_view text)
{
    return nameText(text);
}

int syxInfo(std::span<const std::string> args)
{
    return runSubcommand(kSyxInfoUsage, [&] {
        const auto parsed = parseArguments(args, {{}, {"--json"}});
        const std::string path = onePositional(parsed, "FILE");
        refuseStandardOutputOntoInput({path});
        std::vector<std::uint8_t> bytes;
        try {
            bytes = reports::readFileForListing(path);
        } catch (const FileError& e) {
            printFileError(e);
            return kExitFailure;
        }
        // Printed message by message: a file of countless messages is never held as a list.
        reports::SyxInfoReport report(parsed.has("--json"), printable);
        std::cout << report.start(path);
        const reports::SyxInfo info = reports::syxInfo(
            bytes, [&](const reports::SyxInfoMessage& message) { std::cout << report.message(message); });
        std::cout << report.end(info);
        return info.faults ? kExitFailure : kExitOk;
    });
}

int exportSyx(std::span<const std::string> args)
{
    return runSubcommand(kExportSyxUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--items", "-o", "--channel"}, {"--partial"}});
        const std::string out = requiredValue(parsed, "-o", "OUT");
        if (out.empty())
            throw UsageError("option -o needs a file name");
        const bool toStdout = isStandardOutput(out);
        if (!toStdout)
            refuseOutputOntoInput(out, {onePositional(parsed, "FILE")});
        const int channel = channelArgument(parsed, -1);
        CliSession session("export-syx");
        if (!session.open(parsed, CliSession::kBankAndItems))
            return kExitFailure;
        if (const auto refusal = reports::syxExportRefusal(session.bank()))
            return session.fail(*refusal);
        const CMDIDoc& doc = session.document();
        // Items given by number are all exported, or none unless --partial says so.
        const reports::SyxSelectionLeftOut leftOut = reports::syxSelectionLeftOut(doc, session.bank(), session.selection());
        if (leftOut.any()) {
            if (!parsed.has("--partial") || leftOut.notInFile + leftOut.noAddress >= session.selection().size())
                return session.fail("nothing exported to " + printableText(out) + ". " + leftOut.text(session.bank())
                                    + (parsed.has("--partial") ? "" : " --partial exports the rest."));
            session.fail(leftOut.text(session.bank()));
        }
        try {
            const auto bytes = reports::selectionAsSyx(doc, session.bank(), session.selection(),
                                                       channel >= 0 ? channel : doc.m_syxChannel.value_or(0));
            if (toStdout)
                std::cout.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            else
                DocumentFile().saveBytes(out, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        } catch (const FileError& e) {
            // Said as an export of the file named, not as a save of a document.
            return session.fail("cannot export to " + printableText(e.path().empty() ? out : e.path())
                                + (e.detail().empty() ? std::string() : " (" + printableText(e.detail()) + ")"));
        }
        return kExitOk;
    });
}

constexpr std::array kSyxSubcommands{
    Subcommand{"syx-info", kSyxInfoUsage,
               "lists each message of a .syx file: number, offset, function, channel, bank and place, the names it "
               "holds and any fault (exit code 1 when there is one)",
               syxInfo},
    Subcommand{"export-syx", kExportSyxUsage,
               "writes the items of one bank as single SysEx dumps at their places (Globals: the global dump) to OUT "
               "(- for standard output), on channel N (the file's own, or 1, unless given); items that SysEx cannot "
               "carry, or that are not in the file, refuse the export unless --partial exports the rest",
               exportSyx},
};

// Registers the table before main(); 45 lists it between the reports at 40 and the program command
// at 55.
const SubcommandTable kSyxTable{45, kSyxSubcommands};

} // namespace

} // namespace quorvex::cli

// The file subcommands of quorvex-cli: info, check and save.

// cli
#include "CliSupport.h"
#include "Subcommand.h"

// core
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/reports/CollectionSearch.h"
#include "core/reports/DocumentInfo.h"

// std
#include <array>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace quorvex::cli {

namespace {

// Each usage text must begin with the subcommand's name, because runSubcommand takes the first
// word for its message about failed output.
constexpr std::string_view kInfoUsage = "info FILE [--json]";
constexpr std::string_view kCheckUsage = "check PATH...";
constexpr std::string_view kSaveUsage = "save FILE [-o OUT] [--channel N]";


int info(std::span<const std::string> args)
{
    // Capturing by reference works because runSubcommand calls the body before it returns, while
    // `args` still exists.
    return runSubcommand(kInfoUsage, [&] {
        const auto parsed = parseArguments(args, {{}, {"--json"}});
        const std::string path = onePositional(parsed, "FILE");
        CMDIDoc doc;
        // What was read, not what the file system says: a pipe has no size.
        std::size_t size = 0;
        // The reason is already on stderr, so the exit code is all that is left to report.
        if (!openDocumentForCli(doc, path, &size))
            return kExitFailure;
        std::cout << (parsed.has("--json") ? reports::documentInfoJson(path, size, doc)
                                           : reports::documentInfoText(path, size, doc));
        return kExitOk;
    });
}

// Goes on after a bad file, so one run gives a verdict on each file collected; a single failure is
// enough for kExitFailure.
int check(std::span<const std::string> args)
{
    return runSubcommand(kCheckUsage, [&] {
        const auto parsed = parseArguments(args, {});
        if (parsed.positionals.empty())
            throw UsageError("missing PATH");
        bool allOk = true;
        // A folder stands for the PCG and .syx files below it, as grep takes it.
        const std::vector<reports::CollectedFile> files = reports::collectFiles(parsed.positionals);
        std::vector<std::string> paths;
        for (const reports::CollectedFile& file : files)
            paths.push_back(file.path);
        // Tests all the paths before the first verdict is printed, so no result line can land in a
        // file that is still to be read.
        refuseStandardOutputOntoInput(paths);
        for (const reports::CollectedFile& file : files) {
            const std::string& path = file.path;
            // A path that came with an error is reported with that text and counts as a failure;
            // no attempt is made to open it.
            if (!file.error.empty()) {
                allOk = false;
                std::cout << path << ": " << file.error << std::endl;
                continue;
            }
            // A fresh document for each file, so nothing read from one can affect the verdict on
            // the next.
            CMDIDoc doc;
            try {
                // Calls openDocument directly and not openDocumentForCli, because here the failure
                // belongs on standard output as the file's verdict.
                openDocument(doc, path);
                // A .syx file of nothing but broken messages opens as an
                // empty document, but holds nothing a check can pass.
                if (!doc.m_syxUnusable.empty()) {
                    allOk = false;
                    std::cout << path << ": " << doc.m_syxUnusable << std::endl;
                    continue;
                }
                std::cout << path << ": OK\n";
            } catch (const FileError& e) {
                allOk = false;
                // std::endl flushes the verdict, so it comes before the detail on stderr when both
                // go to the same place.
                std::cout << path << ": " << e.message() << std::endl;
                // Where the file went wrong, for whoever looks into it.
                std::cerr << "quorvex-cli: check: " << path << ": " << e.detail() << "\n";
            }
        }
        return allOk ? kExitOk : kExitFailure;
    });
}

int save(std::span<const std::string> args)
{
    return runSubcommand(kSaveUsage, [&] {
        const auto parsed = parseArguments(args, {{"-o", "--channel"}, {}});
        const std::string path = onePositional(parsed, "FILE");
        // Settled before the file is opened, as is the channel, so a bad option ends the command
        // without touching a file.
        const std::string out = outputPath(parsed, path);
        // -1 cannot be a real channel, as those are returned as 0 to 15; it marks that the option
        // was not given.
        const int channel = channelArgument(parsed, -1);
        CMDIDoc doc;
        // The same lock goes to the open and to the save, so it has to live across both; that
        // keeps another writer from changing the file in between.
        WriteLock lock;
        if (!openDocumentForCli(doc, path, nullptr, &lock))
            return kExitFailure;
        // Without --channel the document keeps the channel it already has.
        if (channel >= 0)
            doc.m_syxChannel = channel;
        if (!saveDocumentForCli(doc, out, &lock))
            return kExitFailure;
        return kExitOk;
    });
}

// The array's size is deduced, so a new subcommand needs just another entry. Each reuses the usage
// constant its function passes to runSubcommand, which keeps the two texts the same.
constexpr std::array kFileSubcommands{
    Subcommand{"info", kInfoUsage, "the record count of each bank, the file size and the bytes after the last section",
               info},
    Subcommand{"check", kCheckUsage,
               "opens each file, and every PCG file under a folder, and prints FILE: OK or the reason it cannot be "
               "opened",
               check},
    Subcommand{"save", kSaveUsage, "opens FILE and saves it as the program does (short banks filled) to OUT or FILE; an OUT "
               "ending in .syx is written as SysEx messages on channel N (the file's own, or 1, unless given)",
               save},
};

const SubcommandTable kFileTable{10, kFileSubcommands};

} // namespace

} // namespace quorvex::cli

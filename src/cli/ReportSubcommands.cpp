// The report subcommands of quorvex-cli: export, duplicates, diff and grep.
// The reports themselves are made in core/reports, as for the Tools menu;
// these functions sort out the arguments and print.

// cli
#include "CliSupport.h"
#include "Subcommand.h"

// core
#include "core/document/CMDIDoc.h"
#include "core/document/FileError.h"
#include "core/reports/CollectionSearch.h"
#include "core/reports/Difference.h"
#include "core/reports/DocumentListing.h"
#include "core/reports/Duplicates.h"
#include "core/reports/ListExport.h"
#include "core/reports/ReportFile.h"
#include "core/reports/ReportItems.h"
#include "core/document/NameText.h"

// std
#include <array>
#include <ctime>
#include <deque>
#include <iostream>
#include <optional>
#include <string>

namespace quorvex::cli {

namespace {

using namespace quorvex::reports;

// Turns the arguments of four reporting commands into options, opens the files and prints what the
// report library returns. Export, duplicates and diff load their documents whole before printing,
// while grep hands its paths to searchCollection and prints file by file. A bank of -1 means that
// no bank was given. Files are only read, apart from the list that export writes to OUT, and both
// export and grep refuse to write onto their own input.
constexpr std::string_view kExportUsage =
    "export FILE [--bank BANK] --format text|csv|json|html [--details] [-o OUT]";
constexpr std::string_view kDuplicatesUsage = "duplicates PATH... [--bank BANK] [--ignore-names]";
constexpr std::string_view kDiffUsage = "diff A B [--bank BANK] [--json]";
constexpr std::string_view kGrepUsage = "grep TEXT PATH... [--bank BANK] [--multisample N] [--kit N] [--json]";

/// diff's exit codes, as diff(1) has them.
constexpr int kDiffSame = 0;
constexpr int kDiffDifferent = 1;
constexpr int kDiffTrouble = 2;

// Returns -1 without --bank, which the reports take as no restriction to one bank. A name that is
// given has to pass parseBank.
BankIndex bankOption(const ParsedArguments& parsed)
{
    const auto text = parsed.value("--bank");
    return text ? parseBank(*text) : -1;
}

int exportCommand(std::span<const std::string> args)
{
    return runSubcommand(kExportUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--format", "-o"}, {"--details"}});
        const std::string path = onePositional(parsed, "FILE");
        const std::string formatName = requiredValue(parsed, "--format", "text|csv|json|html");
        const auto format = listFormatNamed(formatName);
        if (!format)
            throw UsageError("unknown format '" + formatName + "': text, csv, json or html");
        const BankIndex bank = bankOption(parsed);
        auto out = parsed.value("-o");
        if (out && out->empty())
            throw UsageError("option -o needs a file name");
        // A name that stands for standard output is cleared, so that from here on an empty value
        // is the single sign for printing and the later tests need not ask again.
        if (out && isStandardOutput(*out))
            out.reset();
        // Done before the file is opened, because writing the list over the file it was made from
        // would destroy that file.
        if (out)
            refuseOutputOntoInput(*out, {path});

        CMDIDoc doc;
        if (!openDocumentForCli(doc, path))
            return kExitFailure;
        const std::string text
            = exportList(doc, {*format, bank, path, reportDate(std::time(nullptr)), parsed.has("--details")});
        if (!out) {
            std::cout << text << std::flush;
            return kExitOk;
        }
        try {
            // The text is complete before OUT is touched, so a file that cannot be opened as input
            // never leaves a half-made list behind.
            writeReportFile(*out, text);
        } catch (const FileError& e) {
            printFileError(e);
            return kExitFailure;
        }
        return kExitOk;
    });
}

/// Opens every file into a document of its own; false after the first that
/// cannot be opened (its message printed).
bool openAll(const std::vector<std::string>& paths, std::deque<CMDIDoc>& docs)
{
    // Documents are added in the order of the paths, so docs[i] belongs to paths[i]. A deque
    // builds each one in place and does not move the earlier ones as it grows. After a failure the
    // last entry is the document that did not open, so callers stop there.
    for (const std::string& path : paths)
        if (!openDocumentForCli(docs.emplace_back(), path))
            return false;
    return true;
}

int duplicatesCommand(std::span<const std::string> args)
{
    return runSubcommand(kDuplicatesUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank"}, {"--ignore-names"}});
        if (parsed.positionals.empty())
            throw UsageError("missing PATH");
        const DuplicateOptions options{bankOption(parsed), parsed.has("--ignore-names")};
        // A folder stands for the PCG files below it, as grep takes it.
        std::vector<std::string> collected;
        // The first path that cannot be collected ends the command, unlike grep, which reports it
        // and goes on: groups found without one of the files would look complete.
        for (const CollectedFile& file : collectFiles(parsed.positionals)) {
            if (!file.error.empty()) {
                std::cerr << "quorvex-cli: duplicates: " << file.error << "\n";
                return kExitFailure;
            }
            collected.push_back(file.path);
        }
        std::vector<RepeatedPath> repeated;
        // A file given twice, say directly and again through its folder, would make every item a
        // duplicate of itself, so each file is kept once and the repeat is mentioned on stderr.
        const std::vector<std::string> files = distinctFiles(collected, repeated);
        for (const RepeatedPath& again : repeated)
            std::cerr << "quorvex-cli: duplicates: note: " << again.path << " is " << again.earlier
                      << " again; it is read once\n";
        std::deque<CMDIDoc> docs;
        if (!openAll(files, docs))
            return kExitFailure;
        // files, docs, pointers and listings run in step, so item.document from a group indexes
        // files and listings alike. The pointers stay valid because docs is a deque and is not
        // changed after this point.
        std::vector<const CMDIDoc*> pointers;
        std::deque<DocumentListing> listings;
        for (const CMDIDoc& doc : docs) {
            pointers.push_back(&doc);
            listings.emplace_back(doc);
        }

        // Puts an empty line between groups, but none before the first or after the last.
        bool first = true;
        for (const auto& group : findDuplicates(pointers, options)) {
            if (!first)
                std::cout << "\n";
            first = false;
            for (const ItemRef& item : group)
                std::cout << itemLine(files[item.document], item.bank, item.number,
                                      listings[item.document].name(item.bank, item.number))
                          << "\n";
        }
        return kExitOk;
    });
}

// The exit code is the answer: 0 when the comparison finds the documents identical, 1 when it does
// not, 2 when a file cannot be opened or the arguments are wrong. With --bank the comparison is
// given that bank.
int diffCommand(std::span<const std::string> args)
{
    // A usage error ends in 2 as well, which is diff's trouble.
    return runSubcommand(kDiffUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank"}, {"--json"}});
        if (parsed.positionals.size() != 2)
            throw UsageError(parsed.positionals.size() < 2 ? "diff needs two files, A and B" : "too many arguments");
        const BankIndex bank = bankOption(parsed);
        std::deque<CMDIDoc> docs;
        if (!openAll(parsed.positionals, docs))
            return kDiffTrouble;
        const Comparison comparison = compareDocuments(docs[0], docs[1], bank);
        if (parsed.has("--json")) {
            std::cout << comparisonJson(parsed.positionals[0], parsed.positionals[1], comparison, bank);
        } else {
            for (const std::string& line : differenceLines(comparison))
                std::cout << line << "\n";
            std::cout << comparisonSummary(comparison) << "\n";
        }
        return comparison.identical() ? kDiffSame : kDiffDifferent;
    }, kDiffTrouble);
}

int grepCommand(std::span<const std::string> args)
{
    return runSubcommand(kGrepUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--multisample", "--kit"}, {"--json"}});
        SearchOptions options{bankOption(parsed), 0};
        const auto multisample = parsed.value("--multisample");
        const auto kit = parsed.value("--kit");
        std::string text;
        // A copy, because in text mode the first argument is TEXT and is taken off below, while
        // with --multisample or --kit all of them stay paths.
        std::vector<std::string> paths = parsed.positionals;
        if (multisample || kit) {
            // What programs play stands instead of TEXT: every argument is a PATH.
            if (multisample && kit)
                throw UsageError("give --multisample or --kit, not both");
            if (multisample)
                options.multisample = parseNumber(*multisample, "--multisample", 0, 32767);
            else
                options.kit = parseNumber(*kit, "--kit", 0, 32767);
            // -1, no bank given, passes; a bank that is named must hold programs, since only those
            // play multisamples and kits.
            if (options.bank != -1 && !isProgramBank(options.bank))
                throw UsageError("--multisample and --kit look in Program A to D only");
            if (paths.empty())
                throw UsageError("missing PATH");
        } else {
            if (parsed.positionals.size() < 2)
                throw UsageError(parsed.positionals.empty() ? "missing TEXT" : "missing PATH");
            if (parsed.positionals.front().empty())
                throw UsageError("grep needs a text");
            // No name holds a tab or a line end; in a list line a tab is the
            // column separator, so such a text would match every item.
            if (parsed.positionals.front().find_first_of("\t\n\r") != std::string::npos)
                throw UsageError("TEXT holds a tab or line end, which no name can hold");
            // The text as the reports show names, turned back into the bytes
            // that the list lines hold.
            const auto bytes = nameBytes(parsed.positionals.front());
            if (!bytes)
                throw UsageError("TEXT holds a character that no name can hold");
            text = *bytes;
            // From here on paths holds only paths, in both modes.
            paths.erase(paths.begin());
        }

        // Catches the paths named on the command line before any work is done. Files inside
        // folders are not known yet and are checked one by one during the search.
        refuseStandardOutputOntoInput(paths);
        // Each file's lines are printed as soon as it has been searched, so
        // memory does not grow with the collection; but when standard output
        // is a file, one found in a folder may be it, and nothing may be
        // written before every file is known to be another.
        const bool held = standardOutputIsPlainFile();
        std::string heldOutput;
        // The single way for report text to reach stdout. While held is set it only collects,
        // which costs memory but leaves the output file unwritten until the search has seen every
        // input.
        const auto print = [&](const std::string& piece) {
            if (held)
                heldOutput += piece;
            else
                std::cout << piece;
        };
        bool allRead = true;
        std::optional<std::string> ontoInput;
        SearchReport report(parsed.has("--json"));
        // Set before the search starts, as searchCollection is given these options and the
        // report's text form depends on --json.
        options.print = report.print();
        print(report.start());
        searchCollection(paths, text, options, [&](const SearchedFile& file) {
            // Remembers the first input that turns out to be the output file. The search runs on,
            // but its text is only collected, and the error is raised once it is over.
            if (held && !ontoInput && standardOutputIsFile(file.path))
                ontoInput = file.path;
            // A note is passed on and the file skipped without counting as a failure, so the exit
            // code stays as it was.
            if (!file.note.empty()) {
                std::cerr << "quorvex-cli: grep: note: " << file.note << "\n";
                return;
            }
            // An unreadable file does not stop the search. The other files are still reported, and
            // only the exit code at the end tells that one was missed.
            if (!file.readable) {
                allRead = false;
                std::cerr << "quorvex-cli: grep: " << file.error << "\n";
                return;
            }
            print(report.matches(file));
        });
        // Thrown before heldOutput is printed, so the collected text is dropped and the input
        // keeps its contents.
        if (ontoInput)
            throw UsageError("standard output is the input " + *ontoInput + " (the same file); nothing was written");
        print(report.end());
        // Empty unless the output was held, so this adds nothing when the pieces have already been
        // printed.
        std::cout << heldOutput;
        return allRead ? kExitOk : kExitFailure;
    });
}

constexpr std::array kReportSubcommands{
    Subcommand{"export", kExportUsage,
               "the list of one bank or of all banks as text, CSV, JSON or an HTML page, to OUT or stdout; "
               "--details adds each program's oscillator mode, multisamples or drum kit, and filter types",
               exportCommand},
    Subcommand{"duplicates", kDuplicatesUsage,
               "groups of items whose records are the same, within and across the files and the PCG files under "
               "the folders",
               duplicatesCommand},
    Subcommand{"diff", kDiffUsage,
               "what is the same, renamed, changed, only in A or B, or moved; exit 0 same, 1 different, 2 trouble",
               diffCommand},
    Subcommand{"grep", kGrepUsage,
               "the items whose list line contains TEXT, as Find compares, in every PCG file under the paths; "
               "with --multisample or --kit instead the programs that play multisample N or drum kit N (every "
               "argument is then a PATH)",
               grepCommand},
};

const SubcommandTable kReportTable{40, kReportSubcommands};

} // namespace

} // namespace quorvex::cli

#pragma once

// core
#include "core/document/BankIndex.h"

// std
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {
class CMDIDoc;
class FileError;
class WriteLock;
}

/// What every subcommand of quorvex-cli shares: parsing its arguments, naming
/// banks and items, opening and saving documents with the program's messages.
/// Messages go to stderr; subcommands return kExitOk, kExitFailure or
/// kExitUsage (Subcommand.h).
namespace quorvex::cli {

/// Makes std::cerr write each message in one write: everything up to and
/// with a line end (or up to an explicit flush) goes out at once. Called
/// first by main().
void writeMessagesWhole();

/// A command line that does not fit the subcommand's usage. runSubcommand()
/// turns it into the message, the usage on stderr and exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The options a subcommand accepts, each with its dashes: "--bank", "-o".
struct OptionSet {
    std::vector<std::string> withValue; ///< take the next argument (or "=VALUE") as value
    std::vector<std::string> flags;     ///< stand alone
};

/// The arguments of one subcommand, sorted out.
struct ParsedArguments {
    std::vector<std::string> positionals;       ///< in the order given
    std::map<std::string, std::string> values;  ///< option -> value; a repeated option keeps the last
    std::set<std::string> flags;                ///< flags given

    [[nodiscard]] bool has(const std::string& flag) const { return flags.count(flag) > 0; }
    [[nodiscard]] std::optional<std::string> value(const std::string& option) const;
};

/// Sorts out the arguments after the subcommand's name. Accepts "--opt VALUE",
/// "--opt=VALUE" and "-o VALUE"; after "--" everything is positional; "-"
/// alone is positional. Throws UsageError for an unknown option, a missing
/// value or a value given to a flag.
[[nodiscard]] ParsedArguments parseArguments(std::span<const std::string> args, const OptionSet& options);

/// A bank named by its selector label ("Program A" ... "Globals", letter case
/// ignored, surrounding spaces ignored) or by its number 0-10. Throws UsageError.
[[nodiscard]] BankIndex parseBank(std::string_view text);

/// Item numbers such as "0-3,7,12": comma-separated numbers and ranges from
/// 0 to 127, returned sorted without repeats. Throws UsageError for anything
/// else (empty parts, a range that runs backwards, a number beyond 127).
[[nodiscard]] std::vector<int> parseItems(std::string_view text);

/// The file named by -o, or `input` without one; throws UsageError for an
/// empty -o, so that it is refused before anything is read.
[[nodiscard]] std::string outputPath(const ParsedArguments& parsed, const std::string& input);

/// Whether an output path means standard output: "-" or "/dev/stdout".
[[nodiscard]] bool isStandardOutput(std::string_view path);

/// Refuses an output that is one of the files the command reads, by any
/// name (a symbolic or hard link): throws UsageError naming both, before
/// anything is read or written. For standard output ("-", "/dev/stdout"),
/// the file standard output is (refuseStandardOutputOntoInput). A file that
/// does not exist yet is no input.
void refuseOutputOntoInput(const std::string& output, const std::vector<std::string>& inputs);

/// Whether standard output is the plain file at `path`: the same device and
/// inode, as `1<>FILE` or `>> FILE` make it.
[[nodiscard]] bool standardOutputIsFile(const std::string& path);
/// Whether standard output is a plain file at all (not a terminal, pipe or device).
[[nodiscard]] bool standardOutputIsPlainFile();

/// Refuses standard output that is one of the files the command reads
/// (standardOutputIsFile), as refuseOutputOntoInput refuses -o: throws
/// UsageError naming the input, before anything is written. Every command
/// that opens a file through openDocumentForCli is held to it there.
void refuseStandardOutputOntoInput(const std::vector<std::string>& inputs);

/// What --help says about names.
inline constexpr std::string_view kNameRule =
    "A name (--name, --text) holds 1 to 16 characters from space to ~ (printable ASCII), each stored as\n"
    "one byte; any other character is refused.";

/// The value of a name option (--name, --text) as the file stores it: 1 to 16
/// characters from space to '~', one byte each. Throws UsageError saying which
/// rule the value breaks (missing, empty, too long, a character outside the range).
[[nodiscard]] std::string nameArgument(const ParsedArguments& parsed, const std::string& option);

/// Prints a failure to open or save on stderr: the program's message, the
/// file's path where the message does not name it already, and the cause
/// the system gave, as "quorvex-cli: Access to /x/a.pcg was denied. (open:
/// Permission denied)".
void printFileError(const FileError& error);

/// Opens the file into a new document as the program's Open does; on failure
/// prints it (printFileError) and returns false. Standard output onto the
/// file is refused first (refuseStandardOutputOntoInput). What a .syx file held that
/// was passed over goes to stderr, a line each. `bytesRead`, when given,
/// receives the number of bytes the document was read from. With `lock`,
/// the file is opened for a save that follows (DocumentFile::openForUpdate):
/// locked before it is read, waiting for another writer, and kept locked.
[[nodiscard]] bool openDocumentForCli(CMDIDoc& doc, const std::string& path, std::size_t* bytesRead = nullptr,
                                      WriteLock* lock = nullptr);

/// Saves the document to the path as the program's Save does (short banks
/// filled, the old file replaced only after everything was written; a name
/// ending in .syx writes SysEx, and stderr says what it leaves out), or
/// writes the file to standard output for "-" and "/dev/stdout" in the
/// document's own format; on failure
/// prints it (printFileError) and returns false. `lock` is the one taken
/// when the document was opened.
[[nodiscard]] bool saveDocumentForCli(CMDIDoc& doc, const std::string& path, WriteLock* lock = nullptr);

/// The channel of --channel N (1-16) as a .syx file stores it (0-15), or
/// `fallback` without the option; throws UsageError for anything else.
[[nodiscard]] int channelArgument(const ParsedArguments& parsed, int fallback);

/// Runs a subcommand's body; a UsageError it throws becomes its message and
/// "Usage: quorvex-cli <usage>" on stderr, and exit code 2. Every subcommand
/// runs through here, and so does the check of its output: whatever it wrote
/// to stdout is flushed, and when any of it could not be written the cause
/// goes to stderr ("quorvex-cli: NAME: cannot write to standard output: No
/// space left on device") and the exit code is `outputFailure`.
[[nodiscard]] int runSubcommand(std::string_view usage, const std::function<int()>& body,
                                int outputFailure = 1);

/// The one positional argument (FILE); throws UsageError when it is missing or there are more.
[[nodiscard]] std::string onePositional(const ParsedArguments& parsed, std::string_view what = "FILE");

/// The value of an option the subcommand cannot do without; throws UsageError naming it.
[[nodiscard]] std::string requiredValue(const ParsedArguments& parsed, const std::string& option,
                                        std::string_view what);

/// Text that is not a name (a note, a value given on the command line) made
/// safe for scripts: tabs and printable ASCII stay, a backslash is doubled,
/// and every other byte becomes \xNN (two capital hex digits). Names are
/// printed with nameText, as the program's list shows them.
[[nodiscard]] std::string printableText(std::string_view text);

/// A whole decimal number from first to last (first >= 0); throws UsageError naming the option.
[[nodiscard]] int parseNumber(const std::string& text, const std::string& option, int first, int last);

/// An item number as the program prints it: at least three digits, zero-filled.
[[nodiscard]] std::string itemNumberText(int number);


} // namespace quorvex::cli

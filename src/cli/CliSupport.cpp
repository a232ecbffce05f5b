/*
 * Turns command-line text into banks, item lists, names and channels, and opens and saves
 * documents with messages on stderr. The parsing helpers throw UsageError; runSubcommand, which
 * runs a command's body, catches it, prints the usage and picks the exit code. FileError takes
 * another path: the open and save helpers catch it, print it and return false, so the body chooses
 * its own exit code. While a body runs, std::cout writes through a CheckedOutput that remembers
 * the first failed write. Once writeMessagesWhole has run, std::cerr gathers its text per thread
 * in thread-local state and sends it when a line is complete.
 */
#include "CliSupport.h"

// cli
#include "Subcommand.h"

// core
#include "core/document/ByteStream.h"
#include "core/document/CMDIDoc.h"
#include "core/document/NameText.h"
#include "core/document/DocumentFile.h"
#include "core/document/SyxFile.h"

// std
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <streambuf>

// POSIX: which file standard output is, and whole writes to standard error.
#include <sys/stat.h>
#include <unistd.h>

namespace quorvex::cli {

namespace {

bool contains(const std::vector<std::string>& list, std::string_view item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Strips spaces and tabs from both ends by narrowing the view, so the result points into the
// caller's text and must not outlive it. Text of nothing but blanks gives an empty view.
std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The size test comes first because std::equal reads as many characters from b as a has. The casts
// matter too: std::tolower is undefined for a negative char.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

/// A whole string of decimal digits as a number, or nothing.
std::optional<int> wholeNumber(std::string_view text)
{
    int value = 0;
    // from_chars would accept a leading minus, so the first character must be a digit; "-5" is
    // refused here.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    // An overflow sets the error, and text left over moves end short of the last character: "12a"
    // stops at 'a' and gives nothing, while "007" gives 7.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The error text in itemNumber spells out the same limit, so the two must change together.
constexpr int kLastItem = 127;

// Reads one number out of a longer list. `whole` is the complete argument and serves the message
// alone, so the user sees what was typed and not a fragment of it.
int itemNumber(std::string_view text, std::string_view whole)
{
    const auto n = wholeNumber(trimmed(text));
    if (!n || *n > kLastItem)
        throw UsageError("bad item numbers '" + std::string(whole) + "': items run from 0 to 127");
    return *n;
}

/// Standard output for a subcommand: buffered here and handed to the C
/// stream unbuffered, so that the first failed write is seen with its cause
/// at once instead of being lost in a buffer or a later call.
class CheckedOutput final : public std::streambuf {
public:
    // The put area is the whole array, so overflow() is first called when all 65536 bytes are
    // taken.
    CheckedOutput() { setp(m_buffer, m_buffer + sizeof m_buffer); }

    /// Writes what is buffered; false once any write has failed.
    bool finish()
    {
        (void)sync();
        // After a failed write this flush is skipped, so the errno kept from the first failure is
        // not replaced by a later one.
        if (!m_failed && std::fflush(stdout) != 0)
            fail();
        return !m_failed;
    }
    [[nodiscard]] int error() const { return m_error; }

protected:
    // Called when the buffer is full: sync() empties it, then the character that did not fit
    // becomes the first of the new content. Returning eof makes the stream set its bad bit, which
    // stops further output.
    int_type overflow(int_type c) override
    {
        if (sync() != 0)
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    // Hands the buffered bytes to stdout and reports failure as -1. After one failure later bytes
    // are discarded, so the output has no gap followed by more data.
    int sync() override
    {
        // Counted before setp() moves the put pointer back to the start; the bytes themselves stay
        // in m_buffer for the fwrite below.
        const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
        setp(m_buffer, m_buffer + sizeof m_buffer);
        if (m_failed)
            return -1;
        if (n > 0 && (std::fwrite(m_buffer, 1, n, stdout) != n || std::fflush(stdout) != 0)) {
            fail();
            return -1;
        }
        return 0;
    }

private:
    // Must run directly after the failing call, since any library call in between could change
    // errno.
    void fail()
    {
        m_failed = true;
        m_error = errno;
    }

    char m_buffer[1 << 16];
    bool m_failed = false;
    int m_error = 0;
};

/// Writes all of `text` to standard error, in one write() unless the system
/// takes less; what cannot be written is dropped, there is no other place.
void writeToStderr(std::string_view text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += static_cast<std::size_t>(written);
    }
}

/// The pieces of this thread's message so far. Plain pointers and flags, so
/// that they outlive the thread's own objects: the streams are flushed once
/// more when the program ends, after those are gone.
thread_local std::string* t_pending = nullptr;
// Set by PendingAtThreadEnd as its last step. From then on the thread's messages bypass the
// pending string and are written directly.
thread_local bool t_threadEnded = false;

/// Writes what a thread leaves unfinished when it ends, and lets it go.
struct PendingAtThreadEnd {
    PendingAtThreadEnd() = default;
    // A copy would run the destructor a second time, when t_pending is already null.
    PendingAtThreadEnd(const PendingAtThreadEnd&) = delete;
    PendingAtThreadEnd& operator=(const PendingAtThreadEnd&) = delete;
    // t_pending is not null here, because the object is first built in pendingMessage(), right
    // after the string is allocated.
    ~PendingAtThreadEnd()
    {
        writeToStderr(*t_pending);
        delete t_pending;
        t_pending = nullptr;
        t_threadEnded = true;
    }
};

/// This thread's pending message; none once the thread is ending.
std::string* pendingMessage()
{
    if (t_threadEnded)
        return nullptr;
    // Entered once per thread, on its first message. Control reaching the thread_local object
    // below constructs it, and that arranges for its destructor to run when the thread ends.
    if (!t_pending) {
        t_pending = new std::string;
        thread_local PendingAtThreadEnd end;
    }
    return t_pending;
}

/// Standard error for the messages: each goes out in one write, up to and
/// with the line end that closes it, so that the lines of several runs that
/// share one log never splice. Pieces that end without a line end wait for
/// it, unless the stream is flushed (a progress line that stays open). Each
/// thread gathers its own pieces: the MIDI part warns from threads of its own.
class WholeMessages final : public std::streambuf {
protected:
    // This buffer has no put area, so single characters arrive here one by one; they are passed to
    // xsputn() so that a lone line end also completes a message.
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char character = traits_type::to_char_type(c);
        (void)xsputn(&character, 1);
        return c;
    }

    // Adds the piece to the thread's message and sends it if the piece ends in a line end. For
    // example "a: " waits, and a following "b\n" sends "a: b\n" in one go. A line end in the
    // middle of a piece does not trigger the write.
    std::streamsize xsputn(const char* text, std::streamsize n) override
    {
        std::string* pending = pendingMessage();
        if (!pending) {
            writeToStderr({text, static_cast<std::size_t>(n)});
            return n;
        }
        pending->append(text, static_cast<std::size_t>(n));
        if (n > 0 && text[n - 1] == '\n')
            (void)sync();
        return n;
    }

    // Reads t_pending directly instead of calling pendingMessage(), so a flush on a thread that
    // has written nothing allocates no string.
    int sync() override
    {
        if (std::string* pending = t_threadEnded ? nullptr : t_pending) {
            writeToStderr(*pending);
            pending->clear();
        }
        return 0;
    }
};

} // namespace

// Swaps the buffer under std::cerr for the whole program; a second call would install the same
// static object again.
void writeMessagesWhole()
{
    // Never destroyed: messages may still come from the end of the program.
    static auto* const messages = new WholeMessages;
    std::cerr.rdbuf(messages);
    // Without it every piece of a message would be flushed on its own.
    std::cerr.unsetf(std::ios::unitbuf);
}

// Keeps an absent option apart from an empty one: "--opt=" yields an empty string, no option
// yields nullopt.
std::optional<std::string> ParsedArguments::value(const std::string& option) const
{
    const auto it = values.find(option);
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

ParsedArguments parseArguments(std::span<const std::string> args, const OptionSet& options)
{
    ParsedArguments parsed;
    bool onlyPositionals = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The length test lets an empty argument and a lone "-" through as positionals, and it
        // guards the arg[0] that follows.
        if (onlyPositionals || arg.size() < 2 || arg[0] != '-') {
            parsed.positionals.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPositionals = true;
            continue;
        }
        // Splits at the first '=', so "--name=a=b" gives the name "--name" and the value "a=b".
        // Without '=' the position is npos and substr() returns the whole argument.
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        // The next argument is taken as the value whatever it looks like, even one starting with a
        // dash; ++i keeps the loop from reading it again.
        if (contains(options.withValue, name)) {
            if (equals != std::string::npos)
                parsed.values[name] = arg.substr(equals + 1);
            else if (i + 1 < args.size())
                parsed.values[name] = args[++i];
            else
                throw UsageError("option " + name + " needs a value");
        } else if (contains(options.flags, name)) {
            if (equals != std::string::npos)
                throw UsageError("option " + name + " takes no value");
            parsed.flags.insert(name);
        } else {
            throw UsageError("unknown option " + name);
        }
    }
    return parsed;
}

// Tries the number first and then the labels. A number out of range, such as 99, is compared with
// the labels as well and ends in the error if none matches.
BankIndex parseBank(std::string_view text)
{
    const std::string_view name = trimmed(text);
    if (const auto n = wholeNumber(name); n && *n < kBankCount)
        return *n;
    for (BankIndex bank = 0; bank < kBankCount; ++bank)
        if (equalsIgnoringCase(name, kBanks[static_cast<std::size_t>(bank)].label))
            return bank;
    throw UsageError("unknown bank '" + std::string(text)
                     + "': give a bank as \"" + std::string(kBanks.front().label) + "\" ... \""
                     + std::string(kBanks.back().label) + "\" or its number 0-" + std::to_string(kBankCount - 1));
}

// Cuts the text at commas and expands ranges, both ends included. "5,2-4,3" collects 5,2,3,4,3 and
// returns 2,3,4,5.
std::vector<int> parseItems(std::string_view text)
{
    std::vector<int> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view part = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        // Splits at the first dash, which leaves bad forms to itemNumber: "-3" has an empty first
        // half, and "1-2-3" has "2-3" as its second, so both are refused.
        if (const auto dash = part.find('-'); dash != std::string_view::npos) {
            const int first = itemNumber(part.substr(0, dash), text);
            const int last = itemNumber(part.substr(dash + 1), text);
            if (last < first)
                throw UsageError("bad item numbers '" + std::string(text) + "': a range runs backwards");
            for (int i = first; i <= last; ++i)
                items.push_back(i);
        } else {
            items.push_back(itemNumber(part, text));
        }
        // Tested after the part is parsed, so a trailing comma leads to one more, empty part,
        // which itemNumber refuses; empty text is refused the same way.
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    return items;
}

std::string outputPath(const ParsedArguments& parsed, const std::string& input)
{
    const auto output = parsed.value("-o");
    if (output && output->empty())
        throw UsageError("option -o needs a file name");
    return output.value_or(input);
}

bool isStandardOutput(std::string_view path)
{
    return path == "-" || path == "/dev/stdout";
}

// Device and inode together identify a file under any of its names. The S_ISREG test leaves
// terminals and pipes out, and a path that stat() cannot find gives false.
bool standardOutputIsFile(const std::string& path)
{
    struct stat out {};
    struct stat file {};
    return ::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode) && ::stat(path.c_str(), &file) == 0
        && out.st_dev == file.st_dev && out.st_ino == file.st_ino;
}

bool standardOutputIsPlainFile()
{
    struct stat out {};
    return ::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode);
}

void refuseStandardOutputOntoInput(const std::vector<std::string>& inputs)
{
    for (const std::string& input : inputs)
        if (standardOutputIsFile(input))
            throw UsageError("standard output is the input " + input + " (the same file); nothing was written");
}

void refuseOutputOntoInput(const std::string& output, const std::vector<std::string>& inputs)
{
    if (isStandardOutput(output)) {
        refuseStandardOutputOntoInput(inputs);
        return;
    }
    for (const std::string& input : inputs) {
        std::error_code ec;
        // With an error code equivalent() returns false instead of throwing, so an output that
        // does not exist yet passes.
        if (std::filesystem::equivalent(output, input, ec))
            throw UsageError("the output " + output + " is the input " + input
                             + " (the same file); nothing was written");
    }
}

// The checks run from general to specific: missing, empty, refused characters, then length. A
// value that is both too long and badly spelled gets the message about its characters.
std::string nameArgument(const ParsedArguments& parsed, const std::string& option)
{
    const std::string text = requiredValue(parsed, option, "TEXT");
    if (text.empty())
        throw UsageError(option + " needs a text");
    if (const std::optional<std::string> refusal = typedNameRefusal(text))
        throw UsageError(option + ": " + *refusal);
    if (text.size() > kNameLength)
        throw UsageError(option + " takes at most " + std::to_string(kNameLength) + " characters, not "
                         + std::to_string(text.size()));
    return text;
}

void printFileError(const FileError& error)
{
    const std::string message = error.message();
    std::cerr << "quorvex-cli: ";
    // Names the path unless the message already contains it, so it is not printed twice.
    if (!error.path().empty() && message.find(error.path()) == std::string::npos)
        std::cerr << error.path() << ": ";
    std::cerr << message;
    if (!error.detail().empty())
        std::cerr << " (" << error.detail() << ")";
    std::cerr << "\n";
}

bool openDocumentForCli(CMDIDoc& doc, const std::string& path, std::size_t* bytesRead, WriteLock* lock)
{
    refuseStandardOutputOntoInput({path});
    try {
        // With a lock the file is opened for an update, otherwise just for reading. Either way a
        // FileError leaves `bytesRead` untouched.
        const std::size_t read = lock ? DocumentFile().openForUpdate(doc, path, *lock) : openDocument(doc, path);
        if (bytesRead)
            *bytesRead = read;
        // What a .syx file held that has no place in the document.
        for (const std::string& note : doc.m_readNotes)
            std::cerr << "quorvex-cli: " << path << ": " << printableText(note) << "\n";
        // The notes have been reported, so they are dropped and not left in the document.
        doc.m_readNotes.clear();
        return true;
    } catch (const FileError& e) {
        printFileError(e);
        return false;
    }
}

bool saveDocumentForCli(CMDIDoc& doc, const std::string& path, WriteLock* lock)
{
    try {
        // The bytes are built in memory first, so a FileError thrown while serializing sends
        // nothing to standard output. The lock plays no part on this branch.
        if (isStandardOutput(path)) {
            // The bytes a save writes, in the document's own format; runSubcommand checks that they got out.
            const SyxLeftOut leftOut = doc.m_format == DocumentFormat::Syx ? syxLeftOut(doc, path) : SyxLeftOut{};
            MemoryWriteStream bytes;
            CArchive ar(bytes, CArchive::store);
            doc.Serialize(ar);
            std::cout.write(reinterpret_cast<const char*>(bytes.bytes().data()),
                            static_cast<std::streamsize>(bytes.bytes().size()));
            if (leftOut.any())
                std::cerr << "quorvex-cli: " << path << ": " << leftOut.text() << "\n";
            return true;
        }
        // Worked out before the save but printed after it, so a save that throws reports its error
        // alone.
        const SyxLeftOut leftOut = DocumentFile::leftOutBySave(doc, path);
        saveDocument(doc, path, lock);
        if (leftOut.any())
            std::cerr << "quorvex-cli: " << path << ": " << leftOut.text() << "\n";
        return true;
    } catch (const FileError& e) {
        printFileError(e);
        return false;
    }
}

// The fallback is returned as given, without the shift by one, so a caller may pass a value
// outside 0-15 to mean "not set".
int channelArgument(const ParsedArguments& parsed, int fallback)
{
    const auto value = parsed.value("--channel");
    if (!value)
        return fallback;
    int channel = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), channel);
    // from_chars accepts a minus sign, and the range test then rejects the number; "10" passes and
    // is returned as 9.
    if (error != std::errc() || end != value->data() + value->size() || channel < 1 || channel > 16)
        throw UsageError("--channel takes a MIDI channel from 1 to 16, not '" + printableText(*value) + "'");
    return channel - 1;
}

int runSubcommand(std::string_view usage, const std::function<int()>& body, int outputFailure)
{
    // Unbuffered below our own buffer: a failed write shows with its cause.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    CheckedOutput output;
    std::streambuf* const previous = std::cout.rdbuf(&output);
    int code = kExitOk;
    try {
        code = body();
    } catch (const UsageError& e) {
        std::cerr << "quorvex-cli: " << e.what() << "\nUsage: quorvex-cli " << usage << "\n";
        code = kExitUsage;
    } catch (...) {
        // `output` is destroyed as the exception leaves, so std::cout must have its old buffer
        // back before that.
        std::cout.rdbuf(previous);
        throw;
    }
    // Read before the buffer is put back, because rdbuf() with an argument clears the stream's
    // error state.
    const bool written = output.finish() && !std::cout.bad();
    std::cout.rdbuf(previous);
    if (!written) {
        // The usage text starts with the subcommand's name: "info FILE [--json]" gives "info".
        const std::string_view name = usage.substr(0, usage.find(' '));
        std::cerr << "quorvex-cli: " << name << ": cannot write to standard output: "
                  << std::strerror(output.error()) << "\n";
        // A usage error keeps its own exit code even if the output failed as well.
        return code == kExitUsage ? code : outputFailure;
    }
    return code;
}

std::string onePositional(const ParsedArguments& parsed, std::string_view what)
{
    if (parsed.positionals.size() != 1)
        throw UsageError(parsed.positionals.empty() ? "missing " + std::string(what) : "too many arguments");
    return parsed.positionals.front();
}

// An empty value counts as given; a caller that cannot use one, such as nameArgument, must test
// for it.
std::string requiredValue(const ParsedArguments& parsed, const std::string& option, std::string_view what)
{
    const auto value = parsed.value(option);
    if (!value)
        throw UsageError("missing " + option + " " + std::string(what));
    return *value;
}

std::string printableText(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Doubling the backslash keeps the result unambiguous: a typed \x41 comes out as \\x41 and
        // cannot be taken for an escaped byte. A line end becomes \x0A, so the text stays on one
        // line.
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte == '\t' || (byte >= 0x20 && byte <= 0x7E)) {
            out += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        }
    }
    return out;
}

std::string itemNumberText(int number)
{
    char text[16];
    // The precision pads with zeros and does not cut: 7 gives "007" and 1000 stays "1000".
    std::snprintf(text, sizeof text, "%.3d", number);
    return text;
}

int parseNumber(const std::string& text, const std::string& option, int first, int last)
{
    // Nine digits at most: every such number fits an int.
    const bool digits = !text.empty() && text.size() <= 9
        && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    // -1 stands for text that is not a number. Since `first` is at least 0, it fails the range
    // test below and gets the same message.
    const int value = digits ? std::stoi(text) : -1;
    if (value < first || value > last)
        throw UsageError(option + " takes a number from " + std::to_string(first) + " to " + std::to_string(last)
                         + ", not '" + text + "'");
    return value;
}

} // namespace quorvex::cli

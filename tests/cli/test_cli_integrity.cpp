// quorvex-cli loses nothing: no command writes onto what it reads (through
// -o or standard output), a failed write to stdout is a failure, each
// message on stderr is one write, concurrent writers do not undo one another,
// one file given twice is one file, and no path makes grep wait.

// core
#include "core/document/CMDIDoc.h"

// tests
#include "CliTestSupport.h"

// std
#include <filesystem>
#include <string>
#include <vector>

// POSIX
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// gtest
#include <gtest/gtest.h>

// Runs the built tool as a child process and judges it by its exit code, its messages and the
// bytes left in the files. Where it matters what the tool's output is connected to, helpers start
// it through the shell with a redirection, or spawn it directly with stderr on a socket. The
// fixture gives each test a fresh in.pcg, and tests that need links, copies or a larger bank add
// them in the same temporary folder. Several tests compare the file with bytes read beforehand, so
// that an error message alone does not pass for a refusal. POSIX leaves it to the program to
// declare environ, which the spawn calls hand on.
extern char** environ;

using namespace quorvex;
namespace fs = std::filesystem;

namespace {

using Result = test::ProcessResult;
using test::runCli;

/// Runs quorvex-cli with its stdout on `device`, through the shell.
Result runCliInto(const std::string& device, const std::vector<std::string>& args)
{
    // The word after the script becomes $0 and the rest "$@", so the arguments reach the tool
    // without being split or expanded again. Only device is pasted into the script text, so it has
    // to be a plain path. exec puts the tool in the shell's place.
    std::vector<std::string> shell{"-c", "exec \"$0\" \"$@\" >" + device, QUORVEX_CLI_PATH};
    shell.insert(shell.end(), args.begin(), args.end());
    return test::runProcess("/bin/sh", shell);
}

/// Runs quorvex-cli with its stdout opened onto `file` by the shell's
/// `redirection` ("1<>" reads and writes without emptying it, ">>" appends).
Result runCliOnto(const std::string& redirection, const std::string& file, const std::vector<std::string>& args)
{
    // The file travels as $1 and is quoted when used, so its path may hold any character. The
    // shift takes it off again before "$@" is handed to the tool.
    std::vector<std::string> shell{"-c", "out=$1; shift; exec \"$0\" \"$@\" " + redirection + "\"$out\"",
                                   QUORVEX_CLI_PATH, file};
    shell.insert(shell.end(), args.begin(), args.end());
    return test::runProcess("/bin/sh", shell);
}

/// Runs quorvex-cli with its stderr on a socket that keeps each write() a
/// packet of its own, and returns the packets.
std::vector<std::string> stderrWrites(std::vector<std::string> args)
{
    int sockets[2];
    // A stream socket would run successive writes together; SOCK_SEQPACKET keeps their boundaries,
    // so one recv returns one write. A failure here comes back as a text that matches no expected
    // message.
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sockets) != 0)
        return {"socketpair failed"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, sockets[1], 2);
    posix_spawn_file_actions_addclose(&actions, sockets[0]);
    // Has to come before argv is filled: the insertion moves the strings, and argv holds pointers
    // into them.
    args.insert(args.begin(), QUORVEX_CLI_PATH);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(sockets[1]);
    std::vector<std::string> writes;
    char packet[1 << 16];
    // Reading ends when recv returns 0, which needs every copy of the sending end closed: this
    // process has just closed its own, and the child's go when it exits. Reading comes before
    // waitpid, since a child facing a full socket would otherwise never finish. If the spawn
    // failed, the loop is skipped and the result is empty.
    for (ssize_t n; spawned == 0 && (n = ::recv(sockets[0], packet, sizeof packet, 0)) > 0;)
        writes.emplace_back(packet, static_cast<std::size_t>(n));
    ::close(sockets[0]);
    // Only collects the ended child; its exit code is not looked at.
    if (spawned == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    return writes;
}

/// Program A: "Piano", "Organ" and a copy of "Piano"; one global block.
class CliIntegrity : public test::CliFileTest {
protected:
    // The two programs named "Piano" give duplicates and grep something to report, and the global
    // block lets the categories command succeed.
    void SetUp() override
    {
        CMDIDoc doc;
        test::fillBank(doc, kBankGlobals, 1);
        test::fillBank(doc, 0, {"Piano", "Organ", "Piano"});
        writeInput(doc);
    }
};

} // namespace

// An output must be recognised as the input by the file it leads to, not by its path: a symbolic
// link has another name, and a hard link has another name that resolves to nothing else.
TEST_F(CliIntegrity, AnOutputThatIsAnInputIsRefusedByAnyName)
{
    // A separate copy with the same content, so it may serve as the target of copy while the
    // output is still the source file.
    const std::string other = m_dir.file("other.pcg").string();
    fs::copy_file(file(), other);
    fs::create_symlink(file(), m_dir.file("link.pcg"));
    fs::create_hard_link(file(), m_dir.file("hard.pcg"));
    const auto before = test::slurp(file());
    for (const std::string name : {"in.pcg", "link.pcg", "hard.pcg"}) {
        const std::string output = m_dir.file(name).string();
        const std::vector<std::vector<std::string>> commands{
            {"export", file(), "--format", "csv", "-o", output},
            {"copy", file(), "--bank", "0", "--items", "0", "--into", other, "-o", output},
        };
        for (const auto& command : commands) {
            const Result r = runCli(command);
            EXPECT_EQ(r.exitCode, 2) << command[0] << " -o " << name;
            // Both paths appear as they were given, so the message for link.pcg names the link and
            // not the file behind it.
            EXPECT_NE(r.err.find("the output " + output + " is the input " + file()), std::string::npos) << r.err;
            EXPECT_EQ(test::slurp(file()), before) << command[0] << " -o " << name;
        }
    }
    // Saving the document in place is what an editing command is for.
    const Result rename = runCli({"rename", file(), "--bank", "0", "--items", "1", "--name", "Bass", "-o", file()});
    EXPECT_EQ(rename.exitCode, 0) << rename.err;
    // Reads the file with a second run, as exit code 0 alone would not show that the new name was
    // saved.
    EXPECT_NE(runCli({"list", file(), "--bank", "0"}).out.find("Bass"), std::string::npos);
}

// Here the shell has opened the input as standard output before the tool starts, so there is no
// output path to compare.
TEST_F(CliIntegrity, StandardOutputOntoAnInputIsRefused)
{
    const std::string other = m_dir.file("other.pcg").string();
    fs::copy_file(file(), other);
    const auto before = test::slurp(file());
    // Covers the input given directly, found in a folder, and given second after another file. An
    // editing command is refused as well, although it may save onto its input when -o names the
    // file.
    const std::vector<std::vector<std::string>> commands{
        {"export", file(), "--format", "csv", "-o", "/dev/stdout"},
        {"export", file(), "--format", "csv"},
        {"list", file()},
        {"info", file()},
        {"check", file()},
        {"check", m_dir.path().string()},
        {"grep", "Piano", file()},
        {"grep", "Piano", m_dir.path().string()},
        {"duplicates", other, file()},
        {"diff", other, file()},
        {"syx-info", file()},
        {"rename", file(), "--bank", "0", "--items", "0", "--name", "Keys", "-o", "-"},
        {"copy", file(), "--bank", "0", "--items", "0", "--into", other, "-o", "-"},
    };
    // A plain ">" would empty the file before the tool runs. These two leave it whole, so any
    // change to its bytes is the tool's doing.
    for (const std::string redirection : {"1<>", ">>"}) {
        for (const auto& command : commands) {
            const Result r = runCliOnto(redirection, file(), command);
            EXPECT_EQ(r.exitCode, 2) << redirection << " " << command[0] << ": " << r.err;
            // The message is checked in two pieces, leaving open how the folder part of the path
            // is written.
            EXPECT_NE(r.err.find("quorvex-cli: standard output is the input "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("in.pcg (the same file); nothing was written\n"), std::string::npos) << r.err;
            // Stops at the first damaged file, because the remaining commands would read it.
            ASSERT_EQ(test::slurp(file()), before) << redirection << " " << command[0];
        }
    }
    // Standard output onto another file is any output.
    const Result elsewhere = runCliOnto(">>", m_dir.file("list.txt").string(), {"list", file()});
    EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.err;
}

// A message sent in several writes could be mixed with the output of other processes on the same
// terminal or log. The packets from stderrWrites show both a message that was split and two that
// were joined.
TEST_F(CliIntegrity, EachMessageOnStderrIsOneWrite)
{
    const std::string missing = m_dir.file("missing.pcg").string();
    const std::string stray = m_dir.file("stray.syx").string();
    // The 0x00 lies outside any message, F0 41 F7 is one complete message, and the last F0 opens a
    // second that the file cuts off. This yields the three separate notices expected for this
    // file.
    test::writeFile(stray, std::vector<std::uint8_t>{0x00, 0xF0, 0x41, 0xF7, 0xF0});
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> writes;
    } cases[] = {
        {{"info", missing},
         {"quorvex-cli: " + missing + " was not found. (open: No such file or directory)\n"}},
        {{"info"}, {"quorvex-cli: missing FILE\nUsage: quorvex-cli info FILE [--json]\n"}},
        {{"list", stray},
         {"quorvex-cli: " + stray + ": message 2, byte 5: truncated: the file ends inside the message\n",
          "quorvex-cli: " + stray + ": 1 message of other makers or models passed over\n",
          "quorvex-cli: " + stray + ": 1 byte outside messages passed over\n"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stderrWrites(c.args), c.writes) << c.args[0];
    // The usage after an unknown command is part of its one message.
    const auto unknown = stderrWrites({"frobnicate"});
    ASSERT_EQ(unknown.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the rest of the usage text open.
    EXPECT_EQ(unknown[0].rfind("quorvex-cli: unknown command 'frobnicate'\nUsage: quorvex-cli COMMAND", 0), 0u);
}

// The export without -o is the reference; both spellings have to give exactly the same bytes.
TEST_F(CliIntegrity, DashAndDevStdoutAreStandardOutput)
{
    const Result plain = runCli({"export", file(), "--format", "csv"});
    ASSERT_EQ(plain.exitCode, 0);
    for (const std::string out : {"-", "/dev/stdout"}) {
        const Result r = runCli({"export", file(), "--format", "csv", "-o", out});
        EXPECT_EQ(r.exitCode, 0) << out << r.err;
        EXPECT_EQ(r.out, plain.out) << out;
    }
    // An editing command writes the saved file there.
    const Result saved = runCli({"rename", file(), "--bank", "0", "--items", "0", "--name", "Keys", "-o", "-"});
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    // The first four characters are enough to tell a saved document from a printed report.
    EXPECT_EQ(saved.out.substr(0, 4), "KORG");
}

// On Linux /dev/full can be opened like any file, but each write to it fails for lack of space.
// The tool therefore meets the error only while writing, and has to turn it into a failing exit
// code.
TEST_F(CliIntegrity, AFullStandardOutputIsAFailureNamingTheCause)
{
    const std::string second = m_dir.file("second.pcg").string();
    // An identical copy, so that diff finds no difference and exits with 0 in the run onto
    // /dev/null.
    fs::copy_file(file(), second);
    const struct {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{"list", file()}, 1},
        {{"find", file(), "--bank", "0", "--text", "piano"}, 1},
        {{"info", file()}, 1},
        {{"info", file(), "--json"}, 1},
        {{"export", file(), "--format", "json"}, 1},
        {{"grep", "piano", file()}, 1},
        {{"grep", "piano", file(), "--json"}, 1},
        {{"duplicates", file()}, 1},
        {{"categories", file()}, 1},
        {{"check", file()}, 1},
        {{"diff", file(), second}, 2},
    };
    // Each command runs twice, and the second run shows that the full device was the sole cause of
    // the failure. diff reports this failure with 2 where the others use 1.
    for (const auto& c : cases) {
        const Result r = runCliInto("/dev/full", c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << ": " << r.err;
        EXPECT_NE(r.err.find("quorvex-cli: " + c.args[0] + ": cannot write to standard output: No space left on device"),
                  std::string::npos)
            << r.err;
        // The same command with somewhere to write succeeds.
        EXPECT_EQ(runCliInto("/dev/null", c.args).exitCode, 0) << c.args[0];
    }
}

// A rename reads the whole file and saves it whole, so two at once could each save a version
// without the other's change. Every process gets its own item, which means that no rename may
// rightly replace another's.
TEST_F(CliIntegrity, EveryRenameThatSucceedsIsInTheFileWhenTwentyRunAtOnce)
{
    constexpr int kWriters = 20;
    constexpr int kRounds = 30;
    CMDIDoc doc;
    test::fillBank(doc, kBankGlobals, 1);
    test::fillBank(doc, 0, 128, "Old");
    const auto original = test::fileBytes(doc);
    for (int round = 0; round < kRounds; ++round) {
        // Each round starts again from the same 128 programs, so no name from an earlier round can
        // be found.
        test::writeFile(m_file, original);
        std::vector<pid_t> children;
        std::vector<std::vector<std::string>> commands;
        // Writer 7 in round 3 renames item 7 to "R3-7". Without -o the change is saved in the
        // input itself.
        for (int w = 0; w < kWriters; ++w)
            commands.push_back({QUORVEX_CLI_PATH, "rename", file(), "--bank", "0", "--items", std::to_string(w),
                                "--name", "R" + std::to_string(round) + "-" + std::to_string(w)});
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        // All processes are started before the first is waited for, so that their work overlaps.
        // The strings in commands outlive the spawn calls, as argv only points into them.
        for (auto& command : commands) {
            std::vector<char*> argv;
            for (std::string& arg : command)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            pid_t pid = 0;
            ASSERT_EQ(posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ), 0);
            children.push_back(pid);
        }
        posix_spawn_file_actions_destroy(&quiet);
        std::vector<bool> succeeded;
        for (const pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            // A process ended by a signal counts as failed. A rename may fail under this load, but
            // it must not exit with 0 and then be missing.
            succeeded.push_back(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const Result list = runCli({"list", file(), "--bank", "0"});
        ASSERT_EQ(list.exitCode, 0) << list.err;
        const auto lines = test::splitLines(list.out);
        for (int w = 0; w < kWriters; ++w) {
            const std::string name = "R" + std::to_string(round) + "-" + std::to_string(w);
            // The check relies on line w being item w. The space after the name comes from its
            // padding and keeps "R3-1" from matching "R3-10".
            const bool inFile = lines[static_cast<std::size_t>(w)].find(name + " ") != std::string::npos;
            if (succeeded[static_cast<std::size_t>(w)]) {
                EXPECT_TRUE(inFile) << "round " << round << ": rename " << w << " exited 0 but is lost";
            }
        }
    }
}

// Read twice, the file would make each program a duplicate of itself, Organ included. The output
// must therefore equal that of the single run, whichever name the second argument uses.
TEST_F(CliIntegrity, OneFileGivenTwiceToDuplicatesIsReadOnce)
{
    fs::create_symlink(file(), m_dir.file("link.pcg"));
    fs::create_hard_link(file(), m_dir.file("hard.pcg"));
    const Result alone = runCli({"duplicates", file(), "--bank", "0"});
    ASSERT_EQ(alone.exitCode, 0);
    // Makes sure the reference holds a real match, so that equal outputs below cannot both be
    // empty.
    ASSERT_EQ(test::splitLines(alone.out)[0], file() + "\tProgram A\t000\tPiano           ");
    for (const std::string name : {"in.pcg", "link.pcg", "hard.pcg"}) {
        const std::string again = m_dir.file(name).string();
        const Result twice = runCli({"duplicates", file(), again, "--bank", "0"});
        EXPECT_EQ(twice.exitCode, 0) << name;
        EXPECT_EQ(twice.out, alone.out) << name;
        // The note goes to stderr, which leaves the report on standard output unchanged.
        EXPECT_EQ(twice.err, "quorvex-cli: duplicates: note: " + again + " is " + file() + " again; it is read once\n");
    }
}

// The pipe belongs to this process, and its /proc path lets the tool open the same one. Since the
// writing end stays open, a reader would get five bytes and then wait for more without end.
TEST_F(CliIntegrity, GrepNeitherWaitsOnNorReadsAnotherProcesssPipe)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ASSERT_EQ(::write(pipeFds[1], "KORG;", 5), 5);
    const std::string viaProc = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(pipeFds[0]);
    const Result r = runCli({"grep", "piano", viaProc, file()});
    // One refused path sets the exit code to 1, but the search goes on: the two lines expected
    // below are the two "Piano" programs, found although the text is in lower case.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "quorvex-cli: grep: " + viaProc + " is no file or folder to search.\n");
    EXPECT_EQ(test::splitLines(r.out).size(), 2u) << r.out;
    char left[8] = {};
    // All five bytes are still in the pipe, so grep has taken none of them.
    EXPECT_EQ(::read(pipeFds[0], left, sizeof left), 5);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);

    // A tab or a line end in TEXT would match every item: no name holds one.
    for (const std::string text : {"a\tb", "a\nb"})
        EXPECT_EQ(runCli({"grep", text, file()}).exitCode, 2);
}

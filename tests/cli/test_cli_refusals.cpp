// quorvex-cli on commands that cannot do their work: the exit code each
// refusal gives, arguments refused before the file is read, and commands
// that change nothing and therefore write nothing.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"

// tests
#include "DialogFixtures.h"
#include "CliTestSupport.h"

// std
#include <filesystem>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
namespace fs = std::filesystem;

namespace {

using Result = test::ProcessResult;
using Args = std::vector<std::string>;
using test::runCli;
using test::slurp;

/// One item or more in every bank but Program B-D and Combination B-D, and
/// the named category tables.
class CliRefusals : public test::CliFileTest {
protected:
    // Each bank used with item 0 below holds at least one item, so a refusal there comes from the
    // command's rule for the bank and not from an empty bank.
    void SetUp() override
    {
        CMDIDoc doc;
        doc.m_globals.append(test::namedGlobal());
        test::fillBank(doc, 0, 128, "Prog");
        test::fillSilentCombinations(doc, 4, 128);
        test::fillBank(doc, kBankSolo, 64, "Solo");
        test::fillBank(doc, kBankDrums, 12, "Kit");
        writeInput(doc);
    }
};

} // namespace

TEST_F(CliRefusals, ExitCodeOfEachCommandOnEachBank)
{
    // What the command adds to "FILE --bank BANK"; 0 where its enable rule
    // lets it run on the bank, 1 where it refuses.
    struct Case {
        // The first element is the subcommand. The rest is added after the file and the bank.
        Args args;
        std::array<int, 5> codes; // Program A, Combination A, Solo, Drums, Globals
    };
    const Case cases[] = {
        {{"links", "--items", "0"}, {0, 0, 0, 0, 1}},
        {{"set-categories", "--items", "0", "--factory", "1"}, {0, 0, 0, 1, 1}},
        {{"find-category", "--mode", "a", "--factory", "1"}, {0, 0, 0, 1, 1}},
        {{"rename", "--items", "0", "--name", "X"}, {0, 0, 0, 0, 1}},
        {{"clear", "--items", "0"}, {0, 0, 0, 0, 0}},
        {{"clear-empties"}, {0, 0, 0, 0, 1}},
        {{"sort"}, {0, 0, 0, 0, 0}},
        {{"edit-timbre", "--item", "0", "--timbre", "1", "--channel", "3"}, {1, 0, 1, 1, 1}},
    };
    const std::array<std::string, 5> banks{"Program A", "Combination A", "Solo", "Drums", "Globals"};
    const auto before = slurp(m_file);
    for (const Case& c : cases) {
        for (std::size_t b = 0; b < banks.size(); ++b) {
            Args args{c.args[0], file(), "--bank", banks[b]};
            args.insert(args.end(), c.args.begin() + 1, c.args.end());
            // These two commands only report and write no file, so they are given no output name.
            if (c.args[0] != "links" && c.args[0] != "find-category")
                args.insert(args.end(), {"-o", out()});
            const Result r = runCli(args);
            SCOPED_TRACE(c.args[0] + " on " + banks[b] + ": " + r.err);
            EXPECT_EQ(r.exitCode, c.codes[b]);
            // A refusal must name the command and give a reason without the usage text, since the
            // arguments themselves were in order.
            if (c.codes[b] == 1) {
                // The enable rule's reason, after the command's name.
                EXPECT_EQ(r.err.rfind("quorvex-cli: " + c.args[0] + ": ", 0), 0u);
                EXPECT_EQ(r.err.find("Usage:"), std::string::npos);
                EXPECT_FALSE(fs::exists(out()));
            }
            // Clears the way for the next case, which checks for the same name. Removing a file
            // that is not there is no error.
            fs::remove(out());
        }
    }
    // The commands that change something wrote to the other name, so after all forty runs the
    // input must still be byte for byte the same.
    EXPECT_EQ(slurp(m_file), before);
}

TEST_F(CliRefusals, TheReasonIsTheEnableRulesOwn)
{
    // The bank is what rules these commands out, except for sort on Program C: sort runs on any
    // bank that has items, and SetUp() leaves that one empty.
    const struct {
        Args args;
        std::string reason;
    } cases[] = {
        {{"links", file(), "--bank", "Globals", "--items", "0"},
         "only programs, solos, combinations and drum kits have links"},
        {{"find-category", file(), "--bank", "Drums", "--mode", "a", "--factory", "1"},
         "Drums items have no categories"},
        {{"edit-timbre", file(), "--bank", "Solo", "--item", "0", "--timbre", "1", "--channel", "3"},
         "only combinations have timbres to edit"},
        {{"sort", file(), "--bank", "Program C"}, "Program C holds no items"},
        // On Globals Edit Categories edits the names; the CLI names the subcommand that does.
        {{"set-categories", file(), "--bank", "Globals", "--items", "0", "--user", "1", "-o", out()},
         "Globals items have no categories (rename-category edits the category names)"},
    };
    for (const auto& c : cases) {
        const Result r = runCli(c.args);
        EXPECT_EQ(r.exitCode, 1);
        // The error output is compared as a whole, so neither a usage text nor a second message
        // may follow the reason.
        EXPECT_EQ(r.err, "quorvex-cli: " + c.args[0] + ": " + c.reason + "\n");
    }
}

TEST_F(CliRefusals, EmptyOutputNameIsAUsageErrorBeforeTheFileIsRead)
{
    // FILE does not exist: reading it would exit 1 with "was not found".
    const std::string missing = m_dir.file("missing.pcg").string();
    // Apart from the file that does not exist, each command line is complete, so the empty output
    // name is the only mistake in the arguments. Exit code 2 then shows that it was noticed first.
    const std::vector<Args> cases = {
        {"save", missing},
        {"rename", missing, "--bank", "0", "--items", "0", "--name", "X"},
        {"clear", missing, "--bank", "0", "--items", "0"},
        {"clear-empties", missing, "--bank", "0"},
        {"move", missing, "--bank", "0", "--items", "0", "--to", "up"},
        {"sort", missing, "--bank", "0"},
        {"duplicate", missing, "--bank", "0", "--items", "0"},
        {"copy", missing, "--bank", "0", "--items", "0", "--into", missing},
        {"rename-category", missing, "--table", "program-user", "--index", "1", "--name", "X"},
        {"set-categories", missing, "--bank", "0", "--items", "0", "--user", "1"},
        {"edit-timbre", missing, "--bank", "4", "--item", "0", "--timbre", "1", "--channel", "2"},
    };
    // Each list is copied, because the option is appended to it and the table is constant.
    for (Args args : cases) {
        args.insert(args.end(), {"-o", ""});
        const Result r = runCli(args);
        EXPECT_EQ(r.exitCode, 2) << args[0] << ": " << r.err;
        // The usage line must be that of the subcommand, directly after the message.
        EXPECT_NE(r.err.find("option -o needs a file name\nUsage: quorvex-cli " + args[0]), std::string::npos)
            << r.err;
    }
}

TEST_F(CliRefusals, EditTimbreWithoutAFieldIsAUsageError)
{
    const auto before = slurp(m_file);
    // Bank 4 is Combination A, where the command is allowed and item 0 exists, so only the missing
    // field can stop it.
    const Result r = runCli({"edit-timbre", file(), "--bank", "4", "--item", "0", "--timbre", "1"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("give at least one of --mode, --program-bank, --program and --channel"), std::string::npos);
    EXPECT_EQ(slurp(m_file), before);
}

TEST(CliUnchanged, ACommandThatChangesNothingWritesNothing)
{
    // Program A alone, "Prog 000" to "Prog 127" in order: a save would add
    // Program B. Sort and Move mark the document modified even when no
    // record moved; none of these changes a byte, so none writes.
    test::TempDir dir;
    const fs::path path = dir.file("short.pcg");
    CMDIDoc sorted;
    test::fillBank(sorted, 0, 128, "Prog");
    const auto& bank = sorted.m_programBanks[0];
    // The file is put together by hand, because saving the document would add the bank that must
    // be missing here. The records are passed as one block from the first on, so this relies on
    // them lying back to back in the bank.
    test::writeFile(path, test::RawPcg()
                              .entry(0, 0, 1, kProgramBankBytes)
                              .word(0)
                              .append({bank.begin()->data(), bank.size() * ProgramRecord::kSize})
                              .bytes());
    const auto before = slurp(path);
    // For each command, what it prints on standard output. The note that nothing was written goes
    // to the error output and is checked separately.
    const struct {
        Args args;
        std::string out;
    } cases[] = {
        {{"clear-empties"}, "0 items were cleared.\n"},
        {{"sort"}, ""},
        {{"sort", "--keep-links"}, "0 timbres follow their programs\n"},
        {{"move", "--items", "0", "--to", "top"}, ""},
        {{"move", "--items", "0", "--to", "up"}, ""},
        {{"move", "--items", "127", "--to", "down"}, ""},
        {{"move", "--items", "127", "--to", "bottom", "--keep-links"}, "0 timbres follow their programs\n"},
        {{"rename", "--items", "3", "--name", "Prog 003"}, ""},
    };
    for (const auto& c : cases) {
        Args args{c.args[0], path.string(), "--bank", "Program A"};
        args.insert(args.end(), c.args.begin() + 1, c.args.end());
        SCOPED_TRACE(args[0] + " " + args.back());
        const Result inPlace = runCli(args);
        // Having nothing to change counts as success, unlike a refusal.
        EXPECT_EQ(inPlace.exitCode, 0) << inPlace.err;
        EXPECT_EQ(inPlace.out, c.out);
        EXPECT_EQ(inPlace.err, "quorvex-cli: " + args[0] + ": nothing changed, so " + path.string() + " was not written\n");
        EXPECT_EQ(slurp(path), before);

        // The same command again with another output name: an unchanged document must not be
        // written there either.
        args.insert(args.end(), {"-o", dir.file("out.pcg").string()});
        const Result elsewhere = runCli(args);
        EXPECT_EQ(elsewhere.exitCode, 0);
        // The whole directory is listed, so a temporary file left behind would be noticed as well
        // as out.pcg.
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"short.pcg"});
    }
    // A sort that moves something still writes.
    const Result descending = runCli({"sort", path.string(), "--bank", "Program A", "--descending"});
    EXPECT_EQ(descending.exitCode, 0) << descending.err;
    EXPECT_EQ(descending.err, "");
    CMDIDoc doc;
    test::readFile(doc, path);
    EXPECT_EQ(test::bankNames(doc, 0)[0], padName("Prog 127"));
}

TEST_F(CliRefusals, NamesHoldPrintableAsciiOnly)
{
    // The two bytes C3 A9 are one character in UTF-8, and the message must show it whole. A tab
    // would be invisible in the message, so a visible symbol stands for it. The last name has 17
    // characters, one more than a name can hold.
    const struct {
        std::string name;
        std::string why;
    } bad[] = {
        {"", "--name needs a text"},
        {"Caf\xC3\xA9", "--name: A name can hold letters, digits, spaces and the punctuation of a US keyboard; '\u00E9' is not one of them."},
        {"Tab\there", "keyboard; '\u2409' is not one of them"},
        {"seventeen chars!!", "--name takes at most 16 characters, not 17"},
    };
    const auto before = slurp(m_file);
    for (const auto& c : bad) {
        // Both commands that set a name must give the same reason, so each bad name is tried with
        // each.
        for (const Args& args : {Args{"rename", file(), "--bank", "0", "--items", "0", "--name", c.name},
                                 Args{"rename-category", file(), "--table", "program-user", "--index", "1", "--name",
                                      c.name}}) {
            const Result r = runCli(args);
            EXPECT_EQ(r.exitCode, 2) << args[0] << " " << c.name;
            EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        }
    }
    // A text to search for follows the same rule as a name, and the message begins with the option
    // that was used.
    const Result find = runCli({"find", file(), "--bank", "0", "--text", "Caf\xC3\xA9"});
    EXPECT_EQ(find.exitCode, 2);
    EXPECT_NE(find.err.find("--text: A name can hold letters"), std::string::npos) << find.err;
    EXPECT_EQ(slurp(m_file), before);

    // Sixteen characters from the ends of the range are a name.
    const std::string edges = " !~}|{`_^]\\[@?>=";
    const Result r = runCli({"rename", file(), "--bank", "0", "--items", "0", "--name", edges, "-o", out()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // All 16 characters come back as given, the leading space and the backslash included. The name
    // fills its field, so no padding has to be allowed for.
    EXPECT_EQ(test::bankNames(load(out()), 0)[0], edges);

    // The range stated in the help must agree with what the checks above accept and refuse.
    const Result help = runCli({"--help"});
    EXPECT_NE(help.out.find("A name (--name, --text) holds 1 to 16 characters from space to ~ (printable ASCII)"),
              std::string::npos);
}

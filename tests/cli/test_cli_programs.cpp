// quorvex-cli on what programs are made of: drum kits kept, listed and
// checked, show, export --details and grep by multisample or kit.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/ProgramFields.h"

// tests
#include "CliTestSupport.h"

// std
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

/// Program A: a single, a double, drum programs of kit 1 and of kit 20 (past
/// the end), then a single program that the save copies to fill the bank;
/// Program B: a drum program of kit 0 and a filler. Three kits, which the
/// save fills up to twelve.
class CliPrograms : public CliFileTest {
protected:
    // The four numbers are two per oscillator. A double program plays both pairs, a single one
    // just the first, and a drum program uses the second number as its kit. The 300s in "Single"
    // are thus present but not played.
    void SetUp() override
    {
        CMDIDoc doc;
        auto& a = doc.m_programBanks[0];
        a.append(makeProgram("Single", kOscillatorSingle, {123, 45, 300, 300}));
        a.append(makeProgram("Double", kOscillatorDouble, {1, 2, 3, 300}));
        a.append(makeProgram("Drums 1", kOscillatorDrum, {0, 1, 0, 0}));
        a.append(makeProgram("Drums 20", kOscillatorDrum, {0, 20, 0, 0}));
        // The filler has to be last because the save copies the last record to fill the bank. Were
        // a drum program last, its copies would add users to a kit and change the counts and lists
        // below.
        a.append(makeProgram("Filler", kOscillatorSingle, {0, 0, 0, 0}));
        doc.m_programBanks[1].append(makeProgram("Drums 0", kOscillatorDrum, {0, 0, 0, 0}));
        doc.m_programBanks[1].append(makeProgram("Filler", kOscillatorSingle, {0, 0, 0, 0}));
        // With three named kits the save adds nine blank ones, numbers 3 to 11, so kit 20 stays
        // out of range.
        fillBank(doc, kBankDrums, {"Kit A", "Kit B", "Kit C"});
        writeInput(doc);
    }

    /// The kit numbers of A 002, A 003 and B 000 in a file.
    std::vector<int> kits(const std::string& path)
    {
        const CMDIDoc doc = load(path);
        // Reads the kit number stored in each record, whether or not that kit exists. A 003 names
        // kit 20.
        return {drumKit(doc.m_programBanks[0][2].data()), drumKit(doc.m_programBanks[0][3].data()),
                drumKit(doc.m_programBanks[1][0].data())};
    }
};

TEST_F(CliPrograms, DrumKitsKeptListedAndChecked)
{
    for (const bool keep : {false, true}) {
        // The bottom of twelve kits is 11, so kit 0 becomes 11 and kit 1 becomes 0. With the links
        // kept, the programs change from 1 and 0 to 0 and 11; without, their numbers stay and they
        // play other kits. The link to kit 20 has nothing to follow and never changes.
        std::vector<std::string> args{"move", file(), "--bank", "Drums", "--items", "0", "--to", "bottom", "-o", out()};
        if (keep)
            args.push_back("--keep-links");
        const ProcessResult moved = runCli(args);
        ASSERT_EQ(moved.exitCode, 0) << moved.err;
        EXPECT_EQ(moved.out, keep ? "2 drum programs follow their kits\n" : "");
        EXPECT_EQ(kits(out()), keep ? (std::vector<int>{0, 20, 11}) : (std::vector<int>{1, 20, 0}));
    }

    // Reads the input again, which the moves above left alone, so kits 0 and 1 are in use and 2 to
    // 11 are not.
    const ProcessResult unused = runCli({"unused", file(), "--bank", "Drums"});
    ASSERT_EQ(unused.exitCode, 0) << unused.err;
    EXPECT_EQ(unused.out, "002 Kit C\n003\n004\n005\n006\n007\n008\n009\n010\n011\n"); // the save's blank fillers

    const ProcessResult broken = runCli({"broken-links", file(), "--bank", "Program A"});
    ASSERT_EQ(broken.exitCode, 0) << broken.err;
    EXPECT_EQ(broken.out, "003 Drums 20: plays drum kit 020\n");

    const ProcessResult links = runCli({"links", file(), "--bank", "Drums", "--items", "0-2"});
    ASSERT_EQ(links.exitCode, 0) << links.err;
    // Each line gives the kit and then a program that plays it. Kit 2 is in the range but has no
    // line, because no program uses it. Names keep their padding to 16 characters.
    EXPECT_EQ(links.out, "000\tB 000  Drums 0         \n001\tA 002  Drums 1         \n");
}

TEST_F(CliPrograms, ShowPrintsTheProgramDetails)
{
    const ProcessResult text = runCli({"show", file(), "--bank", "program a", "--item", "1"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const auto lines = splitLines(text.out);
    ASSERT_EQ(lines.size(), 12u) << text.out;
    EXPECT_EQ(lines[0], "A 001  Double          ");
    EXPECT_EQ(lines[1], "Oscillator mode: double, OSC2 from velocity 0");
    EXPECT_EQ(lines[2], "OSC1 multisample 1 / 2, velocity split at 0");
    EXPECT_EQ(lines[7], "OSC2 multisample 3 / 300, velocity split at 0");

    const ProcessResult json = runCli({"show", file(), "--bank", "Program A", "--item", "2", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // Compares just the start of the JSON, up to the first fields of the oscillator. A drum
    // program has a kit here and no multisamples.
    EXPECT_EQ(json.out.rfind("{\"file\": \"" + file() + "\", \"bank\": \"Program A\", \"number\": 2, \"name\": "
                                 "\"Drums 1         \", \"mode\": \"drum\", \"oscillators\": [{\"number\": 1, "
                                 "\"drumKit\": 1, \"drumKitOffset\": false, \"octave\": \"32'\", ",
                             0),
              0u)
        << json.out;

    // Exit code 1 is for an item that has no details or does not exist, 2 for a missing --item or
    // one that is a range. An empty message means that the text on stderr is not compared.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } refusals[] = {
        {{"show", file(), "--bank", "Drums", "--item", "0"}, 1,
         "quorvex-cli: show: only programs of Program A to D have details\n"},
        {{"show", file(), "--bank", "Program C", "--item", "0"}, 1,
         "quorvex-cli: show: item 0 does not exist in Program C (it holds 0 items)\n"},
        {{"show", file(), "--bank", "Program A", "--item", "1-2"}, 2, ""},
        {{"show", file(), "--bank", "Program A"}, 2, ""},
    };
    for (const auto& r : refusals) {
        const ProcessResult result = runCli(r.args);
        EXPECT_EQ(result.exitCode, r.exitCode) << r.args[2] << " " << result.err;
        EXPECT_EQ(result.out, "");
        if (!r.err.empty()) {
            EXPECT_EQ(result.err, r.err);
        }
    }
}

TEST_F(CliPrograms, ExportDetailsAddsColumnsForPrograms)
{
    const ProcessResult csv = runCli({"export", file(), "--bank", "Program A", "--format", "csv", "--details"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    const auto rows = splitLines(csv.out);
    ASSERT_GE(rows.size(), 5u);
    // Lines end in CR LF and splitLines leaves the CR, so the expected rows end in \r. Here it
    // also proves that no column follows the filter types.
    EXPECT_NE(rows[0].find(",Oscillator Mode,OSC1 Multisamples,OSC2 Multisamples,Drum Kit,Filter Types\r"),
              std::string::npos);
    // Row 0 is the header, so item 1 is in row 2. The double program fills both multisample
    // columns and leaves the kit empty; the drum program below does the reverse. The filter types
    // contain commas and so are quoted.
    EXPECT_EQ(rows[2], "Program A,001,Double,,,double,1 / 2,3 / 300,,\"1A low pass, 1B low pass, 2A low pass, 2B low "
                       "pass\"\r");
    EXPECT_EQ(rows[3], "Program A,002,Drums 1,,,drum,,,1,\"1A low pass, 1B low pass\"\r");

    const ProcessResult json = runCli({"export", file(), "--bank", "Program A", "--format", "json", "--details"});
    // Fields that do not apply to a drum program are null in JSON, where CSV leaves them empty.
    // The kit number is exported as text, even though kit 20 does not exist.
    EXPECT_NE(json.out.find("\"name\": \"Drums 20\", \"factoryCategory\": \"\", \"userCategory\": \"\", "
                            "\"oscillatorMode\": \"drum\", \"osc1Multisamples\": null, \"osc2Multisamples\": null, "
                            "\"drumKit\": \"20\", \"filterTypes\": \"1A low pass, 1B low pass\"}"),
              std::string::npos)
        << json.out;

    const ProcessResult plain = runCli({"export", file(), "--bank", "Drums", "--format", "csv", "--details"});
    EXPECT_EQ(splitLines(plain.out)[1], "Drums,000,Kit A,,\r") << "a bank without programs has no detail columns";
}

TEST_F(CliPrograms, GrepFindsTheProgramsThatPlayAMultisampleOrAKit)
{
    // A folder is given here instead of a file, and the match is printed with the path of the file
    // found in it.
    const std::string folder = m_dir.path().string();
    const ProcessResult multisample = runCli({"grep", "--multisample", "300", folder});
    ASSERT_EQ(multisample.exitCode, 0) << multisample.err;
    // Not A 000, whose second oscillator is not in use.
    EXPECT_EQ(multisample.out, file() + "\tProgram A\t001\tDouble          \n");

    const ProcessResult kit = runCli({"grep", "--kit", "0", file(), "--json"});
    ASSERT_EQ(kit.exitCode, 0) << kit.err;
    // The single fillers also have 0 where a drum program keeps its kit, but they are not drum
    // programs and must not be listed.
    EXPECT_EQ(kit.out, "[\n  {\"file\": \"" + file() + "\", \"bank\": \"Program B\", \"number\": 0, \"name\": "
                           "\"Drums 0         \"}\n]\n");

    // Kit 1 is played in Program A, so --bank Program B leaves no match. That is a success with
    // empty output, not an error.
    const ProcessResult none = runCli({"grep", "--kit", "1", file(), "--bank", "Program B"});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "");

    // Usage errors: both kinds of search at once, a bank that holds no programs, a multisample
    // number that is too large, and no file to search.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"grep", "--kit", "1", "--multisample", "2", file()},
             {"grep", "--kit", "1", file(), "--bank", "Solo"},
             {"grep", "--multisample", "32768", file()},
             {"grep", "--kit", "1"},
         }) {
        const ProcessResult refused = runCli(args);
        EXPECT_EQ(refused.exitCode, 2) << args[1] << " " << refused.err;
        EXPECT_EQ(refused.out, "");
    }
}

} // namespace

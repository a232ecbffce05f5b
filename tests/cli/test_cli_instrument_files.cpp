// quorvex-cli on files shaped like those the instrument writes: each checks
// OK, lists every bank and saves, and a second save gives the same bytes.

// support
#include "CliTestSupport.h"
#include "InstrumentFiles.h"
#include "PcgBuilder.h"

// std
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

TEST(CliInstrumentFiles, CheckListAndSave)
{
    for (const InstrumentFileShape& shape : instrumentFileShapes()) {
        SCOPED_TRACE(shape.what);
        // A new folder for each shape, so no output of an earlier one can be mistaken for this
        // one's.
        TempDir dir;
        const std::string in = dir.file("in.pcg").string();
        const std::string first = dir.file("first.pcg").string();
        const std::string second = dir.file("second.pcg").string();
        writeFile(in, makeInstrumentFile(shape).bytes);

        const auto check = runCli({"check", in});
        EXPECT_EQ(check.exitCode, 0) << check.err;
        EXPECT_EQ(check.out, in + ": OK\n");

        const auto list = runCli({"list", in});
        EXPECT_EQ(list.exitCode, 0) << list.err;
        EXPECT_NE(list.out.find("# Globals\n"), std::string::npos);
        // A shape without program banks has no such line in its list, so the check applies only to
        // the others.
        if (!shape.programBanks.empty()) {
            EXPECT_NE(list.out.find("000.  Prog A 000"), std::string::npos) << list.out.substr(0, 200);
        }

        const auto save = runCli({"save", in, "-o", first});
        ASSERT_EQ(save.exitCode, 0) << save.err;
        const auto again = runCli({"save", first, "-o", second});
        ASSERT_EQ(again.exitCode, 0) << again.err;
        // The first save may change the file, for instance by filling short banks, so it is not
        // compared with the input. Saving that result again must change nothing more.
        EXPECT_EQ(slurp(second), slurp(first));
        const auto checkSaved = runCli({"check", first});
        // The saved file must pass the same check as the input did.
        EXPECT_EQ(checkSaved.out, first + ": OK\n") << checkSaved.err;
    }
}

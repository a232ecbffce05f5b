// core
#include "core/about/HelpGuide.h"
#include "core/resources/CommandIds.h"
#include "core/routing/CommandRouter.h"
#include "core/about/AboutCommands.h"
#include "core/ui/HeadlessPort.h"

// tests
#include "PcgBuilder.h"

// std
#include <filesystem>
#include <fstream>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;

// Checks where the help command looks for the guide and what the user gets from it. The path is
// worked out from the program's folder by dropping its last part and adding the fixed share path,
// and an empty folder gives an empty path. The command then runs through the router against a
// headless port, which records opened pages and messages.
TEST(HelpGuide, LiesBesideTheProgramsFolder)
{
    EXPECT_EQ(guidePath("/usr/bin"), "/usr/share/quorvex/help/quorvex-help.html");
    EXPECT_EQ(guidePath("/opt/q/build/src/qt"), "/opt/q/build/src/share/quorvex/help/quorvex-help.html");
    EXPECT_EQ(guidePath(""), "");
}

TEST(HelpGuide, F1OpensTheGuideInTheBrowserOrSaysWhyNot)
{
    test::TempDir dir;
    const std::filesystem::path bin = dir.path() / "bin";
    const std::filesystem::path guide = dir.path() / "share" / "quorvex" / "help" / "quorvex-help.html";
    std::filesystem::create_directories(bin);
    HeadlessPort port;
    port.setProgramFolder(bin.string());
    CCmdTarget app;
    registerAboutCommands(app, port);
    CommandRouter router;
    router.setRoute({nullptr, nullptr, nullptr, &app, nullptr});

    ASSERT_TRUE(router.execute(ID_HELP_GUIDE, CommandSource::Key));
    EXPECT_TRUE(port.browsedPaths().empty());
    EXPECT_EQ(port.lastMessage(), "The guide to Quorvex is not installed (" + guide.string() + " was not found).");

    // The same port and router serve all three presses, so the guide must be looked for at each
    // press: creating the file now is enough for the next one to succeed.
    std::filesystem::create_directories(guide.parent_path());
    std::ofstream(guide) << "<!DOCTYPE html>";
    ASSERT_TRUE(router.execute(ID_HELP_GUIDE, CommandSource::Key));
    EXPECT_EQ(port.browsedPaths(), std::vector<std::string>{guide.string()});

    port.setBrowserStarts(false);
    ASSERT_TRUE(router.execute(ID_HELP_GUIDE, CommandSource::Key));
    EXPECT_EQ(port.lastMessage(), "No web browser could be started to show the guide " + guide.string() + ".");
}

// core
#include "core/app/RecentFileList.h"
#include "core/ui/HeadlessProfileStore.h"

// gtest
#include <gtest/gtest.h>

using namespace quorvex;

namespace {

TEST(RecentFileList, MenuTextShortensLongPathsAndKeepsAmpersands)
{
    struct Case {
        // Counts from 0, while the menu text counts from 1, so index 3 shows "&4".
        std::size_t index;
        const char* path;
        const char* text;
    };
    // In the stage.pcg case the shortened path has 35 characters and fits; adding "/trinity" would
    // make 43, so the folders stop at banks.
    const Case cases[] = {
        {0, "/home/ann/bank.pcg", "&1 /home/ann/bank.pcg"},
        {3, "/home/ann/R&B set.pcg", "&4 /home/ann/R&&B set.pcg"},
        // The first folder, then the trailing folders that fit, and the whole name.
        {1, "/home/ann/sounds/trinity/banks/2026/live/stage.pcg", "&2 /home/.../banks/2026/live/stage.pcg"},
        {0, "/home/a-very-long-folder-name-indeed/another-one/x.pcg", "&1 /home/.../another-one/x.pcg"},
        {0, "/home/ann/a-very-long-folder-name-indeed-and-more/x.pcg", "&1 /home/.../x.pcg"},
        // A name too long to shorten around stays whole.
        {0, "/a-file-name-that-is-longer-than-the-menu-allows-by-itself.pcg",
         "&1 /a-file-name-that-is-longer-than-the-menu-allows-by-itself.pcg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentFileList::menuText(c.index, c.path), c.text) << c.path;
}

TEST(RecentFileList, ProfileRoundTripSkipsEmptyAndRepeatedValues)
{
    HeadlessProfileStore profile;
    // Reading goes on past the empty File2 and skips the repeat in File3, so "/b.pcg" from File4
    // becomes the second entry.
    profile.setString("Recent File List", "File1", "/a.pcg");
    profile.setString("Recent File List", "File2", "");
    profile.setString("Recent File List", "File3", "/a.pcg");
    profile.setString("Recent File List", "File4", "/b.pcg");
    RecentFileList list;
    list.read(profile);
    EXPECT_EQ(list.paths(), (std::vector<std::string>{"/a.pcg", "/b.pcg"}));

    // Adding a path already listed moves it to the front.
    list.add("/b.pcg");
    // Only two entries exist, so removing position 7 changes nothing.
    list.remove(7);
    list.write(profile);
    EXPECT_EQ(profile.getString("Recent File List", "File1"), "/b.pcg");
    EXPECT_EQ(profile.getString("Recent File List", "File2"), "/a.pcg");
    // The default "unset" would come back if the value were absent, so an empty result shows that
    // write blanks the unused places. Otherwise the old "/a.pcg" and "/b.pcg" would return on the
    // next read.
    EXPECT_EQ(profile.getString("Recent File List", "File3", "unset"), "");
    EXPECT_EQ(profile.getString("Recent File List", "File4", "unset"), "");
}

} // namespace

// core
#include "core/app/WindowPlacement.h"
#include "core/ui/HeadlessProfileStore.h"

// std
#include <optional>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;

namespace {

// Checks how window geometry is stored as text in a profile, read back and fitted to the screens
// at hand. Each test builds its own headless store, so nothing carries over between them. Text
// that does not parse gives no placement from one reader and a default size from the other.
TEST(WindowPlacement, KeptTextReadsBackAndBadTextReadsAsNone)
{
    HeadlessProfileStore profile;
    EXPECT_EQ(readWindowPlacement(profile), std::nullopt);
    const WindowPlacement placement{Rect{-40, 30, 760, 570}, true};
    writeWindowPlacement(profile, placement);
    // The edges are stored as a corner and a size: 760 - (-40) = 800 wide, 570 - 30 = 540 high,
    // then 1 for maximized.
    EXPECT_EQ(profile.getString("Settings", "Window Placement"), "-40,30,800,540,1");
    EXPECT_EQ(readWindowPlacement(profile), placement);

    for (const char* text : {"", "1,2,3,4", "1,2,3,4,0,5", "1,2,0,4,0", "1,2,3,-4,0", "1,2,3,4,2", "1,,3,4,0",
                             "1,2,3,4,0,", "a,2,3,4,0", "1 ,2,3,4,0", "1,2,3,99999999999,0", "1,2,3000000,4,0"}) {
        profile.setString("Settings", "Window Placement", text);
        EXPECT_EQ(readWindowPlacement(profile), std::nullopt) << text;
    }
}

struct FitCase {
    const char* name;
    Rect kept;
    Rect expected;
};

TEST(WindowPlacement, FitsOnTheScreenItOverlapsMostOrElseThePrimary)
{
    // The primary screen, and a second one to its right.
    const std::vector<Rect> screens{Rect{0, 0, 1920, 1050}, Rect{1920, 0, 3200, 1024}};
    // A window that fits is moved, not resized: 1800 to 2600 has 680 of its 800 pixels on the
    // second screen, so it shifts right by 120. Without any overlap, a 700 by 500 window lands in
    // the primary's far corner: 1920 - 700 = 1220, 1050 - 500 = 550.
    const FitCase cases[] = {
        {"inside the primary", {100, 80, 860, 620}, {100, 80, 860, 620}},
        {"inside the second", {2000, 100, 2700, 600}, {2000, 100, 2700, 600}},
        {"mostly on the second", {1800, 100, 2600, 600}, {1920, 100, 2720, 600}},
        {"past the bottom", {100, 900, 860, 1440}, {100, 510, 860, 1050}},
        {"on a screen gone", {4000, 2000, 4700, 2500}, {1220, 550, 1920, 1050}},
        {"larger than its screen", {2000, -50, 4000, 1500}, {1920, 0, 3200, 1024}},
        {"tiny", {10, 10, 20, 20}, {10, 10, 10 + kMinimumWindowWidth, 10 + kMinimumWindowHeight}},
    };
    for (const FitCase& c : cases) {
        const WindowPlacement fitted = fitToScreens(WindowPlacement{c.kept, true}, screens);
        EXPECT_EQ(fitted.normal, c.expected) << c.name;
        EXPECT_TRUE(fitted.maximized) << c.name;
    }
    // With no screens to fit to, the placement comes back unchanged.
    const WindowPlacement anywhere{Rect{5000, 5000, 5100, 5050}, false};
    EXPECT_EQ(fitToScreens(anywhere, {}), anywhere);
}

} // namespace

namespace {

TEST(DocumentWindowSize, KeptSizeReadsBackAndBadTextReadsAsTheDefault)
{
    HeadlessProfileStore profile;
    EXPECT_EQ(readDocumentWindowSize(profile), (WindowSize{218, 260}));
    writeDocumentWindowSize(profile, {400, 520});
    EXPECT_EQ(profile.getString("Settings", "Document Window Size"), "400,520");
    EXPECT_EQ(readDocumentWindowSize(profile), (WindowSize{400, 520}));
    // A positive size below the minimum is raised to 120 by 80, while the zero and negative sizes
    // below fall back to the default.
    profile.setString("Settings", "Document Window Size", "50,20");
    EXPECT_EQ(readDocumentWindowSize(profile), (WindowSize{120, 80}));
    for (const char* text : {"", "400", "400,520,1", "0,520", "400,-1", "a,520", "400,5000000"}) {
        profile.setString("Settings", "Document Window Size", text);
        EXPECT_EQ(readDocumentWindowSize(profile), (WindowSize{218, 260})) << text;
    }
}

} // namespace

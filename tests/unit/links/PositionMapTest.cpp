// core
#include "core/links/CombinationLinks.h"
#include "core/edits/PositionMap.h"

// std
#include <functional>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;

namespace {

// Checks how a map of four positions follows removes, moves and swaps, and the text that reports
// what became of the timbres. Each case runs its steps on a fresh map and compares where every old
// position ended, with R for a removed one.
constexpr int R = PositionMap::kRemoved;

TEST(PositionMap, FollowsRemovesMovesAndSwaps)
{
    const struct {
        const char* name;
        std::function<void(PositionMap&)> steps;
        // Indexed by old position, holding the new one. A step names positions as the steps before
        // it left them: after remove(0), move(0, 2) takes old 1 to the end, giving {R, 2, 0, 1}.
        std::vector<int> oldToNew;
    } cases[] = {
        {"nothing", [](PositionMap&) {}, {0, 1, 2, 3}},
        {"remove", [](PositionMap& m) { m.remove(1); }, {0, R, 1, 2}},
        {"remove from the back", [](PositionMap& m) { m.remove(3); m.remove(0); }, {R, 0, 1, R}},
        {"move down", [](PositionMap& m) { m.move(0, 2); }, {2, 0, 1, 3}},
        {"move up", [](PositionMap& m) { m.move(3, 0); }, {1, 2, 3, 0}},
        {"swap", [](PositionMap& m) { m.swap(0, 3); m.swap(1, 2); }, {3, 2, 1, 0}},
        {"a move after a remove", [](PositionMap& m) { m.remove(0); m.move(0, 2); }, {R, 2, 0, 1}},
        // Steps the bank would refuse change nothing.
        {"outside the bank", [](PositionMap& m) { m.remove(4); m.remove(-1); m.swap(0, 4); m.move(5, 0); },
         {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        PositionMap map(4);
        c.steps(map);
        EXPECT_EQ(map.oldToNew(), c.oldToNew) << c.name;
        // The old count stays 4 even after removes.
        EXPECT_EQ(map.oldCount(), 4) << c.name;
    }
}

TEST(CombinationLinks, StatusText)
{
    EXPECT_EQ(followText({12, 2}), "12 timbres follow their programs; 2 used removed programs");
    // The second clause is dropped at zero.
    EXPECT_EQ(followText({0, 0}), "0 timbres follow their programs");
    EXPECT_EQ(followText({0, 1}), "0 timbres follow their programs; 1 used removed programs");
}

} // namespace

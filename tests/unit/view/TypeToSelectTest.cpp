// core
#include "core/document/CMDIDoc.h"
#include "core/view/CMyFormView.h"
#include "core/view/TypeToSelect.h"

// tests
#include "PcgBuilder.h"
#include "ViewHarness.h"

// std
#include <optional>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;

namespace {

const std::vector<std::string> kTypedNames{"Grand Piano", "organ", "Gritty Bass", "Grand Pad", "Strings", "glass"};

struct TypedCase {
    int current;
    const char* typed;
    std::optional<int> target;
};

} // namespace

TEST(TypeToSelect, TheTextTypedPicksTheNextNameBeginningWithIt)
{
    const TypedCase cases[] = {
        {-1, "g", 0},          // nothing current: from the top
        {0, "g", 2},           // a first letter steps past the current item
        {5, "g", 0},           // round the end
        {0, "gr", 0},          // a longer text may stay where it is
        {0, "grand p", 0},     // letter case aside, spaces included
        {2, "grand pad", 3},
        {0, "O", 1},
        {0, "ggg", 2},         // one letter over and over steps on
        {2, "gg", 3},
        {0, "x", std::nullopt},
        {0, "grx", std::nullopt},
        {0, "", std::nullopt},
    };
    for (const TypedCase& c : cases)
        EXPECT_EQ(typeToSelectTarget(kTypedNames, c.current, c.typed), c.target) << c.current << " " << c.typed;
    EXPECT_EQ(typeToSelectTarget({}, -1, "g"), std::nullopt);
}

TEST(TypeToSelect, TheViewSelectsOnlyTheItemFoundAndTellsItsWatchers)
{
    CMDIDoc doc;
    test::fillBank(doc, 0, {"Grand Piano", "Organ", "Gritty Bass", "Strings"});
    ViewHarness h(doc);
    std::vector<bool> told;
    h.view().addSelectionWatcher([&told](CMyFormView&, bool byUser) { told.push_back(byUser); });

    h.view().OnTypeToSelect("g"); // nothing selected: from the top
    EXPECT_EQ(h.selected(), std::vector<int>{0});
    h.select({1, 3});
    h.view().OnTypeToSelect("g");
    EXPECT_EQ(h.selected(), std::vector<int>{2});
    EXPECT_EQ(h.status(), "4 items * 1 selected");
    h.view().OnTypeToSelect("s");
    EXPECT_EQ(h.selected(), std::vector<int>{3});
    // A text no name begins with leaves the selection.
    h.view().OnTypeToSelect("z");
    EXPECT_EQ(h.selected(), std::vector<int>{3});
    EXPECT_EQ(told, (std::vector<bool>{true, true, true, true}));
}

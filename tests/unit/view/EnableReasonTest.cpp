// The enable rules of the view's commands: a command they disable always
// comes with the reason, which quorvex-cli prints when it refuses it.

// core
#include "core/document/CMDIDoc.h"
#include "core/resources/CommandIds.h"
#include "core/resources/Resources.h"

// tests
#include "DialogFixtures.h"
#include "PcgBuilder.h"
#include "ViewHarness.h"

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

/// Checks every command of the view in the view's present state; returns how many were disabled.
int expectEveryRefusalSaysWhy(const ViewHarness& h, const std::string& where)
{
    int disabled = 0;
    for (const CommandInfo& info : commandTable()) {
        if (info.owner != CommandOwner::View)
            continue;
        const CCmdUI state = h.state(info.id);
        disabled += state.enabled ? 0 : 1;
        if (!state.enabled)
            EXPECT_FALSE(state.reason.empty() || state.reason == "not available here")
                << "command " << info.id << " " << info.menuText << ", " << where;
        else
            EXPECT_TRUE(state.reason.empty());
    }
    return disabled;
}

} // namespace

TEST(EnableReasons, EveryDisabledViewCommandSaysWhy)
{
    for (const bool withGlobals : {true, false}) {
        CMDIDoc doc;
        if (withGlobals)
            doc.m_globals.append(namedGlobal());
        // Program B, Combination B-D and Solo stay empty.
        fillBank(doc, 0, 3, "Prog");
        fillSilentCombinations(doc, 4, 3);
        fillBank(doc, kBankDrums, 2, "Kit");
        int disabled = 0;
        ItemClipboard clipboard;
        ViewHarness h(doc, clipboard);
        for (const bool copied : {false, true}) {
            if (copied) {
                h.showBank(0);
                h.select({0});
                ASSERT_TRUE(h.run(ID_EDIT_COPY));
            }
            for (BankIndex bank = 0; bank < kBankCount; ++bank) {
                h.showBank(bank);
                for (const auto& selection : {std::vector<int>{}, std::vector<int>{0}, std::vector<int>{0, 1}}) {
                    if (!selection.empty() && selection.back() >= h.itemList().count())
                        continue;
                    h.select(selection);
                    disabled += expectEveryRefusalSaysWhy(h, std::string(kBanks[static_cast<std::size_t>(bank)].label) + ", "
                                                     + std::to_string(selection.size()) + " selected"
                                                     + (withGlobals ? "" : ", no global block")
                                                     + (copied ? ", after Copy" : ""));
                }
            }
        }
        EXPECT_GT(disabled, 100); // the states above disable many commands many times
    }

    // Before its first fill the view shows no bank.
    CMDIDoc doc;
    ViewHarness fresh(doc, ViewHarness::NotUpdated);
    EXPECT_GT(expectEveryRefusalSaysWhy(fresh, "before the first fill"), 0);
    EXPECT_EQ(fresh.state(ID_EDIT_CLEAR).reason, "no bank is shown");
}

// Drum programs and the kits they play: Keep Links in the Drums bank, View
// Links on kits, Select Unused in Drums and Select Broken Links in program banks.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/ProgramFields.h"
#include "core/resources/CommandIds.h"
#include "core/links/LinkKeeper.h"
#include "core/links/ToolsCommands.h"

// tests
#include "LinkFixture.h"
#include "ViewHarness.h"
#include "PcgBuilder.h"

// std
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

using Bank = std::vector<std::vector<std::uint8_t>>;

Bank bankRecords(const CMDIDoc& doc, BankIndex bank)
{
    const RecordStore& store = *bankStore(doc, bank);
    Bank out;
    for (std::size_t i = 0; i < store.size(); ++i)
        out.emplace_back(store.recordBytes(i), store.recordBytes(i) + store.recordSize());
    return out;
}

/// One test program: its oscillator mode and the 16 bits of bytes 33-34.
struct ProgramUse {
    int mode;
    int bytes3334;
};

/// Appends a program to a program bank; every byte not named carries a
/// pattern of its own, so a stray write shows.
void addProgram(CMDIDoc& doc, BankIndex bank, std::string_view name, ProgramUse use)
{
    auto& container = doc.m_programBanks[static_cast<std::size_t>(bank)];
    const auto seed = static_cast<std::uint8_t>(container.size() * 11 + static_cast<std::size_t>(bank));
    ProgramRecord record = makeRecord<ProgramRecord>(name, 0x12, seed);
    for (std::size_t i = 17; i < ProgramRecord::kSize; ++i)
        record.bytes[i] = static_cast<std::uint8_t>(seed + i * 3);
    record.bytes[17] = static_cast<std::uint8_t>((record.bytes[17] & 0xFC) | use.mode);
    record.bytes[33] = static_cast<std::uint8_t>(use.bytes3334 >> 8);
    record.bytes[34] = static_cast<std::uint8_t>(use.bytes3334 & 0xFF);
    container.append(record);
}

/// Six kits (1 and 4 with empty names); Program A and Program C hold drum
/// programs of kits 0, 2, 3, 4 and 5 (one with the offset bit set, one of
/// kit 9 past the end) beside single, double and mode-3 programs whose bytes
/// 33-34 name kit numbers but are multisamples.
void makeFixture(CMDIDoc& doc)
{
    const char* kits[] = {"Mango", "", "Apple", "Kiwi", "", "Banana"};
    for (int i = 0; i < 6; ++i)
        doc.m_drumKits.append(makeRecord<DrumKitRecord>(kits[i], 0, static_cast<std::uint8_t>(0x40 + i)));
    addProgram(doc, 0, "Drums 0", {kOscillatorDrum, 0});
    addProgram(doc, 0, "Single 3", {kOscillatorSingle, 3});
    addProgram(doc, 0, "Drums 5 offset", {kOscillatorDrum, 0x8005});
    addProgram(doc, 0, "Drums 9", {kOscillatorDrum, 9});
    addProgram(doc, 0, "Double 2", {kOscillatorDouble, 2});
    addProgram(doc, 2, "Drums 2", {kOscillatorDrum, 2});
    addProgram(doc, 2, "Drums 3", {kOscillatorDrum, 3});
    addProgram(doc, 2, "Mode 3", {3, 0});
    addProgram(doc, 2, "Drums 4", {kOscillatorDrum, 4});
    addProgram(doc, 2, "Drums 0 again", {kOscillatorDrum, 0});
}

struct KitCase {
    const char* name;
    int command;
    std::vector<int> select;
    std::vector<int> order; ///< the old kit positions, in their new order
    int followed, lost;
    const char* status; ///< the status bar with Keep Links on
};

const KitCase kKitCases[] = {
    {"Move Up", ID_MOVE_UP, {3}, {0, 1, 3, 2, 4, 5}, 2, 0, "2 drum programs follow their kits"},
    {"Move Down", ID_MOVE_DOWN, {0}, {1, 0, 2, 3, 4, 5}, 2, 0, "2 drum programs follow their kits"},
    {"Move To Top", ID_MOVE_TOTOP, {2, 5}, {5, 2, 0, 1, 3, 4}, 6, 0, "6 drum programs follow their kits"},
    {"Move To Bottom", ID_MOVE_TOBOTTOM, {1}, {0, 2, 3, 4, 5, 1}, 4, 0, "4 drum programs follow their kits"},
    {"Sort Ascending", ID_SORT_ASCENDING, {}, {1, 4, 2, 5, 3, 0}, 5, 0, "5 drum programs follow their kits"},
    {"Clear", ID_EDIT_CLEAR, {2, 3}, {0, 1, 4, 5}, 2, 2, "2 drum programs follow their kits; 2 used removed kits"},
    {"Cut", ID_EDIT_CUT, {0}, {1, 2, 3, 4, 5}, 4, 2, "4 drum programs follow their kits; 2 used removed kits"},
    {"Clear Empties", ID_EDIT_CLEAR_ALL, {}, {0, 2, 3, 5}, 3, 1, "3 drum programs follow their kits; 1 used removed kits"},
};

TEST(DrumKitLinks, KeepLinksMakesDrumProgramsFollowTheirKits)
{
    for (const bool keep : {false, true}) {
        for (const KitCase& c : kKitCases) {
            SCOPED_TRACE(testing::Message() << c.name << (keep ? ", kept" : ", off"));
            CMDIDoc doc;
            makeFixture(doc);
            ViewHarness h(doc);
            LinkKeeper::setOn(h.port().profile(), keep);
            h.showBank(kBankDrums);
            h.select(c.select);
            const Bank oldKits = bankRecords(doc, kBankDrums);
            const Bank before[2] = {bankRecords(doc, 0), bankRecords(doc, 2)};

            ASSERT_TRUE(h.run(c.command));

            const Bank newKits = bankRecords(doc, kBankDrums);
            ASSERT_EQ(newKits.size(), c.order.size());
            for (std::size_t i = 0; i < c.order.size(); ++i)
                EXPECT_EQ(newKits[i], oldKits[static_cast<std::size_t>(c.order[i])]) << i;
            int followed = 0;
            int lost = 0;
            for (int b = 0; b < 2; ++b) {
                const Bank after = bankRecords(doc, b * 2);
                ASSERT_EQ(after.size(), before[b].size());
                for (std::size_t p = 0; p < after.size(); ++p) {
                    SCOPED_TRACE(testing::Message() << "program bank " << b * 2 << " item " << p);
                    std::vector<std::uint8_t> was = before[b][p];
                    std::vector<std::uint8_t> now = after[p];
                    const int oldKit = drumKit(was.data());
                    if (keep && isDrumProgram(was.data()) && oldKit < static_cast<int>(oldKits.size())) {
                        const int newKit = drumKit(now.data());
                        if (newKit < static_cast<int>(newKits.size())
                            && newKits[static_cast<std::size_t>(newKit)] == oldKits[static_cast<std::size_t>(oldKit)])
                            followed += newKit != oldKit;
                        else {
                            EXPECT_EQ(newKit, oldKit) << "a program of a removed kit is left";
                            ++lost;
                        }
                        EXPECT_EQ(now[33] & 0x80, was[33] & 0x80) << "the offset bit stays";
                        now[33] = was[33];
                        now[34] = was[34];
                    }
                    EXPECT_EQ(now, was) << "only the kit number of a drum program changes";
                }
            }
            if (!keep) {
                EXPECT_TRUE(h.port().statusTexts().empty());
                continue;
            }
            EXPECT_EQ(followed, c.followed);
            EXPECT_EQ(lost, c.lost);
            EXPECT_EQ(h.port().statusTexts(), std::vector<std::string>{c.status});
        }
    }
}

TEST(DrumKitLinks, UndoTakesBackTheKitsAndTheProgramsThatFollowedThem)
{
    CMDIDoc doc;
    makeFixture(doc);
    ViewHarness h(doc);
    LinkKeeper::setOn(h.port().profile(), true);
    h.showBank(kBankDrums);
    const Bank before[3] = {bankRecords(doc, 0), bankRecords(doc, 2), bankRecords(doc, kBankDrums)};
    h.select({0});
    ASSERT_TRUE(h.run(ID_MOVE_TOBOTTOM));
    ASSERT_NE(bankRecords(doc, 0), before[0]);
    ASSERT_TRUE(h.run(ID_EDIT_UNDO));
    EXPECT_EQ(bankRecords(doc, 0), before[0]);
    EXPECT_EQ(bankRecords(doc, 2), before[1]);
    EXPECT_EQ(bankRecords(doc, kBankDrums), before[2]);
    EXPECT_FALSE(doc.IsModified());
}

TEST(DrumKitLinks, SelectUnusedKitsAndViewLinksForNoneSomeAndAllUsed)
{
    CMDIDoc doc;
    makeFixture(doc);
    ViewHarness h(doc);
    h.showBank(kBankDrums);

    // Some used: kit 1 is played by no program, only by a multisample number.
    ASSERT_TRUE(h.run(ID_TOOLS_SELECT_UNUSED));
    EXPECT_EQ(h.selected(), (std::vector<int>{1}));

    // View Links on kits 0, 1 and 3: the drum programs of every program bank, kit by kit.
    std::vector<std::string> lines;
    std::string caption;
    h.port().queueDialog(IDD_VIEW_LINKS, [&](HeadlessDialogWindow& w) {
        lines = w.listBox(IDC_LINKS).entries();
        caption = w.caption();
        w.click(IDCANCEL);
    });
    h.select({0, 1, 3});
    ASSERT_TRUE(h.run(ID_EDIT_VIEWLINKS));
    EXPECT_EQ(caption, "View Drum Kit Links");
    EXPECT_EQ(lines, (std::vector<std::string>{"000\tA 000  Drums 0         ", "000\tC 004  Drums 0 again   ",
                                               "003\tC 001  Drums 3         "}));

    // None used: only the multisample programs play; View Links has nothing to say.
    h.select({1});
    ASSERT_TRUE(h.run(ID_EDIT_VIEWLINKS));
    EXPECT_EQ(h.messages().back(), "No links to view.");

    // All used.
    addProgram(doc, 3, "Drums 1", {kOscillatorDrum, 1});
    ASSERT_TRUE(h.run(ID_TOOLS_SELECT_UNUSED));
    EXPECT_TRUE(h.selected().empty());

    CMDIDoc unplayed;
    for (int i = 0; i < 3; ++i)
        unplayed.m_drumKits.append(makeRecord<DrumKitRecord>("Kit", 0, 1));
    addProgram(unplayed, 0, "Single 1", {kOscillatorSingle, 1});
    ViewHarness u(unplayed);
    u.showBank(kBankDrums);
    ASSERT_TRUE(u.run(ID_TOOLS_SELECT_UNUSED));
    EXPECT_EQ(u.selected(), (std::vector<int>{0, 1, 2}));
}

TEST(DrumKitLinks, SelectBrokenLinksFindsDrumProgramsPastTheLastKit)
{
    CMDIDoc doc;
    makeFixture(doc);
    ViewHarness h(doc);
    const struct {
        BankIndex bank;
        int kits; ///< the Drums bank cut to this many
        std::vector<int> broken;
    } cases[] = {
        {0, 6, {3}},        // some: kit 9
        {2, 6, {}},         // none
        {2, 3, {1, 3}},     // kits 3 and 4 gone
        {0, 0, {0, 2, 3}},  // no kits at all: every drum program
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bank " << c.bank << " with " << c.kits << " kits");
        while (static_cast<int>(doc.m_drumKits.size()) > c.kits)
            doc.m_drumKits.remove(doc.m_drumKits.size() - 1);
        h.showBank(c.bank);
        ASSERT_TRUE(h.run(ID_TOOLS_SELECT_BROKEN_LINKS));
        EXPECT_EQ(h.selected(), c.broken);
    }
}

// What quorvex-cli's broken-links prints: each bank's broken items and what
// they play, the drum programs' kits in a program bank, the timbres in a
// combination bank, nothing elsewhere.
TEST(DrumKitLinks, TheBrokenLinksOfABanksItemsAreTheirKitsOrTheirTimbres)
{
    CMDIDoc doc;
    makeFixture(doc);
    fillBank(doc, kBankSolo, 1);
    addCombination(doc, 4, "Fine", {{kTimbreInt, 0, 1}});
    addCombination(doc, 4, "Past A", {{kTimbreInt, 0, 0}, {kTimbreInt, 0, 7}});

    EXPECT_EQ(itemsWithBrokenLinks(doc, 0), (std::vector<int>{3}));
    EXPECT_EQ(brokenLinksOf(doc, 0, 3), "plays drum kit 009");
    EXPECT_EQ(brokenLinksOf(doc, 0, 0), "");
    EXPECT_EQ(itemsWithBrokenLinks(doc, 4), (std::vector<int>{1}));
    EXPECT_EQ(brokenLinksOf(doc, 4, 1), "timbre 2 plays A 007");
    for (const BankIndex other : {kBankSolo, kBankDrums, kBankGlobals, -1}) {
        EXPECT_TRUE(itemsWithBrokenLinks(doc, other).empty()) << other;
        EXPECT_EQ(brokenLinksOf(doc, other, 0), "") << other;
    }
}

} // namespace

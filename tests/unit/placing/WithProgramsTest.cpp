// Paste With Programs: where what pasted items play lands, the plan's text,
// the items rewritten to play it there, the dialog and the drop with Ctrl.

// core
#include "core/placing/CPasteWithProgramsDlg.h"
#include "core/placing/PlacingCommands.h"
#include "core/resources/CommandIds.h"
#include "core/ui/HeadlessDialogWindow.h"
#include "core/view/ItemClipboard.h"

// tests
#include "PlacingFixture.h"
#include "ViewHarness.h"

// std
#include <functional>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

/// The source file: programs in A and B, a drum program at A 010 playing kit
/// 1, three kits, and combinations in Combination A:
///   0 "Pad"    plays A 002 and A 003
///   1 "Shares" plays A 003 and B 001 (A 003 again)
///   2 "Drums"  plays A 010, the drum program
///   3 "Solo"   plays S 004 and A 099, which the file does not have
CMDIDoc makeSource()
{
    CMDIDoc doc;
    fillBank(doc, 0, 10, "Src A");
    // Appended behind the ten programs, so it stands at A 010.
    addDrumProgram(doc, 0, "Src Drums", 1);
    fillBank(doc, 1, 5, "Src B");
    fillBank(doc, kBankSolo, 6, "Src S");
    fillBank(doc, kBankDrums, 3, "Src Kit");
    // The OFF timbre names A 004, which must not show up in any plan.
    addCombination(doc, 4, "Pad", {{kTimbreInt, 0, 2}, {kTimbreInt, 0, 3}, {kTimbreOff, 0, 4}});
    addCombination(doc, 4, "Shares", {{kTimbreInt, 0, 3}, {kTimbreInt, 1, 1}});
    addCombination(doc, 4, "Drums", {{kTimbreInt, 0, 10}});
    addCombination(doc, 4, "Solo", {{kTimbreInt, 4, 4}, {kTimbreInt, 0, 99}});
    return doc;
}

/// The target file: A and C full, B with 100 programs, 24 kits, Combination A full.
CMDIDoc makeTarget()
{
    CMDIDoc doc;
    fillBank(doc, 0, 128, "Dst A");
    // Leaves 28 places at the end, so programs can be appended here. A and C are at 128 and take a
    // new program only where a test frees an item.
    fillBank(doc, 1, 100, "Dst B");
    fillBank(doc, 2, 128, "Dst C");
    fillBank(doc, kBankSolo, 128, "Dst S");
    fillBank(doc, kBankDrums, 24, "Dst Kit");
    fillBank(doc, 4, 128, "Dst Combi");
    return doc;
}

// Overwrites an item of the target with the raw bytes of a source item, name included. Both
// positions must exist and both banks must hold the same kind of record, since the number of bytes
// is taken from the source bank alone.
void copyInto(const CMDIDoc& source, BankIndex bank, int from, CMDIDoc& target, BankIndex toBank, int at)
{
    std::memcpy(bankStore(target, toBank)->recordBytes(static_cast<std::size_t>(at)),
                bankStore(source, bank)->recordBytes(static_cast<std::size_t>(from)),
                bankStore(source, bank)->recordSize());
}

// One row of the planning table. prepare runs on a fresh target before the plan is made, to free
// places or to plant copies of source records there.
struct Case {
    const char* what;
    std::vector<int> combinations; ///< of the source's Combination A
    std::function<void(const CMDIDoc& source, CMDIDoc& target)> prepare;
    // A bank index, or kProgramsWhereTheyCameFrom to send each program to the bank it was played
    // from. Solo programs land in Solo even when a program bank is named here, as the row with
    // bank 2 shows.
    BankIndex programBank;
    // The lines planLines is to give, in order: one for each record brought along, however many
    // timbres play it.
    std::vector<std::string> plan;
};

// In the row of chained combinations, "Pad" and "Shares" both play A 003, yet it gets one line. B
// 050 is the only empty name there, so the first program takes it and the next two are appended at
// B 100 and B 101. In the last row C is full but for position 9, so the second program finds no
// room.
const Case kCases[] = {
    {"new programs go to the first free places of their own bank: empty names first",
     {0},
     [](const CMDIDoc&, CMDIDoc& t) {
         // The higher place is freed first, yet A 002 lands at 40: free places are taken in order
         // of position.
         makeEmpty(t, 0, 90);
         makeEmpty(t, 0, 40);
     },
     kProgramsWhereTheyCameFrom,
     {"A 002 Src A 002 \u2192 A 040 (new)", "A 003 Src A 003 \u2192 A 090 (new)"}},
    {"bytes already in the target are reused where they are",
     {0},
     [](const CMDIDoc& s, CMDIDoc& t) {
         // The same bytes are found in C although new programs would go to A, so the search is not
         // limited to the bank asked for. Only A 002 needs the place freed at 5.
         copyInto(s, 0, 3, t, 2, 77);
         makeEmpty(t, 0, 5);
     },
     kProgramsWhereTheyCameFrom,
     {"A 002 Src A 002 \u2192 A 005 (new)", "A 003 Src A 003 \u2192 C 077 (already there)"}},
    {"a chain of combinations shares its programs; then room at the bank's end",
     {0, 1},
     [](const CMDIDoc&, CMDIDoc& t) { makeEmpty(t, 1, 50); },
     1,
     {"A 002 Src A 002 \u2192 B 050 (new)", "A 003 Src A 003 \u2192 B 100 (new)",
      "B 001 Src B 001 \u2192 B 101 (new)"}},
    {"a drum program brings its kit, and is compared with its kit number rewritten",
     {2},
     [](const CMDIDoc&, CMDIDoc& t) {
         // With one free place for the program and one for the kit, the stored program has to name
         // kit 20 instead of 1. Its bytes then differ from the source's in the kit number.
         makeEmpty(t, 0, 12);
         makeEmpty(t, kBankDrums, 20);
     },
     kProgramsWhereTheyCameFrom,
     {"A 010 Src Drums \u2192 A 012 (new)", "Kit 001 Src Kit 001 \u2192 Kit 020 (new)"}},
    {"solo programs go to the Solo bank; a timbre of no record brings nothing",
     {3},
     [](const CMDIDoc&, CMDIDoc& t) { makeEmpty(t, kBankSolo, 0); },
     2,
     {"S 004 Src S 004 \u2192 S 000 (new)"}},
    {"a placeholder is a free place, and one with the same bytes is not reused: it is no item",
     {0},
     [](const CMDIDoc& s, CMDIDoc& t) {
         // Position 7 holds the very bytes of A 003, but its mark makes it a free place: A 002 is
         // written over it, and A 003 goes to 30 as new.
         copyInto(s, 0, 3, t, 0, 7);
         t.m_programBanks[0].setPlaceholder(7, true);
         makeEmpty(t, 0, 30);
         t.m_programBanks[0].setPlaceholder(30, true);
     },
     kProgramsWhereTheyCameFrom,
     {"A 002 Src A 002 \u2192 A 007 (new)", "A 003 Src A 003 \u2192 A 030 (new)"}},
    {"no room: counted, in the bank asked for",
     {0},
     [](const CMDIDoc&, CMDIDoc& t) { makeEmpty(t, 2, 9); },
     2,
     {"A 002 Src A 002 \u2192 C 009 (new)", "A 003 Src A 003 \u2192 no room in Program C"}},
};

/// Every INT timbre of the combination pasted at target position `at` that
/// was planned plays, in the target, the bytes its timbre played in the
/// source (a drum program with its kit number rewritten to a kit of the same bytes).
void expectSamePrograms(const CMDIDoc& source, const std::vector<std::uint8_t>& original, const CMDIDoc& target,
                        int at, const ProgramPlan& plan)
{
    const std::uint8_t* pasted = bankStore(target, 4)->recordBytes(static_cast<std::size_t>(at));
    for (int t = 0; t < kTimbreCount; ++t) {
        // Timbres that are OFF or EXT play no program, so there is nothing to follow.
        if (!timbreUsesProgram(original.data(), t))
            continue;
        // A timbre stores a bank code and the plan a bank index; they differ for Solo, so the code
        // is converted before the two are compared.
        const BankIndex fromBank = bankIndexOfTimbreBank(timbreBank(original.data(), t));
        const int fromPosition = timbreProgram(original.data(), t);
        const auto planned = std::find_if(plan.items.begin(), plan.items.end(), [&](const PlannedItem& item) {
            return item.from.bank == fromBank && item.from.position == fromPosition;
        });
        // A timbre whose program the source does not have, such as A 099, gets no entry in the
        // plan. It is treated like one without room: the pasted timbre keeps its old bank and
        // number.
        if (planned == plan.items.end() || planned->landing == Landing::NoRoom) {
            EXPECT_EQ(timbreProgram(pasted, t), fromPosition) << "timbre " << t << " stays as it was";
            EXPECT_EQ(timbreBank(pasted, t), timbreBank(original.data(), t));
            continue;
        }
        const BankIndex toBank = bankIndexOfTimbreBank(timbreBank(pasted, t));
        // itemBytes returns a copy, so setting the kit numbers below leaves both documents as they
        // are.
        std::vector<std::uint8_t> played = itemBytes(target, toBank, timbreProgram(pasted, t));
        std::vector<std::uint8_t> was = itemBytes(source, fromBank, fromPosition);
        // (A patterned program may be in drum mode by chance, with a kit the file does not have.)
        if (isProgramBank(fromBank) && isDrumProgram(was.data())
            && drumKit(was.data()) < static_cast<int>(bankStore(source, kBankDrums)->size())) {
            // A failed ASSERT leaves only this helper; the calling test goes on.
            ASSERT_TRUE(isDrumProgram(played.data()));
            ASSERT_LT(drumKit(played.data()), static_cast<int>(bankStore(target, kBankDrums)->size()));
            EXPECT_EQ(itemBytes(target, kBankDrums, drumKit(played.data())),
                      itemBytes(source, kBankDrums, drumKit(was.data())));
            // The kits were just compared by their bytes, and their numbers may differ. With both
            // set to 0, everything else in the two programs can be compared whole.
            setDrumKit(played.data(), 0);
            setDrumKit(was.data(), 0);
        }
        EXPECT_EQ(played, was) << "timbre " << t;
    }
    // Nothing but the timbres' program and bank changed.
    std::vector<std::uint8_t> rest(pasted, pasted + CombinationRecord::kSize);
    // The two bytes at each timbre's offset, its program and bank, are zeroed in both copies, so
    // the comparison covers the rest of the record.
    std::vector<std::uint8_t> expected = original;
    for (int t = 0; t < kTimbreCount; ++t)
        for (std::size_t b = 0; b < 2; ++b)
            rest[timbreOffset(t) + b] = expected[timbreOffset(t) + b] = 0;
    EXPECT_EQ(rest, expected);
}

// Each row is planned first, to compare the lines, and then placed for real. placeWithPrograms
// returns a plan of its own, and the checks on bytes and places follow that one, since it tells
// what was done.
TEST(PasteWithPrograms, PlansAndPlacesWhatTheItemsPlay)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const CMDIDoc source = makeSource();
        CMDIDoc target = makeTarget();
        c.prepare(source, target);
        ViewHarness to(target);
        to.showBank(4);
        const CarriedItems items = carryItems(source, 4, c.combinations);
        const ProgramPlan plan = planWithPrograms(to.view(), items, 60, c.programBank);
        EXPECT_EQ(planLines(plan), c.plan);

        const bool fits = plan.count(Landing::NoRoom) == 0;
        // A full copy of the document, to show that a refused paste touched no bank.
        const CMDIDoc untouched = target;
        // With false as the last argument, one program without room stops the whole paste. The
        // second call passes true, which pastes the items and leaves such programs out.
        WithProgramsResult result = placeWithPrograms(to.view(), items, 60, c.programBank, false);
        if (!fits) {
            EXPECT_EQ(result.outcome, WithProgramsResult::Outcome::ProgramsLeftOut);
            for (BankIndex bank = 0; bank < kBankCount; ++bank)
                EXPECT_EQ(bankRecordBytes(target, bank), bankRecordBytes(untouched, bank)) << "nothing changed";
            result = placeWithPrograms(to.view(), items, 60, c.programBank, true);
        }
        ASSERT_EQ(result.outcome, WithProgramsResult::Outcome::Placed);
        EXPECT_EQ(result.placed, static_cast<int>(c.combinations.size()));
        EXPECT_EQ(to.selected().front(), 60);
        for (std::size_t i = 0; i < items.records.size(); ++i)
            expectSamePrograms(source, items.records[i], target, 60 + static_cast<int>(i), result.plan);
        EXPECT_EQ(bankStore(target, 4)->size(), 128u);
        // What the combinations now play is an item: sent and saved like any other.
        for (const PlannedItem& item : result.plan.items) {
            // An entry without room has no place in the target to look at.
            if (item.landing != Landing::NoRoom) {
                EXPECT_FALSE(bankStore(target, item.toBank)->isPlaceholder(static_cast<std::size_t>(item.toPosition)))
                    << item.toPosition;
            }
        }
    }
}

TEST(PasteWithPrograms, DrumProgramsBringTheirKits)
{
    const CMDIDoc source = makeSource();
    CMDIDoc target = makeTarget();
    copyInto(source, kBankDrums, 1, target, kBankDrums, 17);
    ViewHarness to(target);
    to.showBank(2);
    // A 010 plays kit 1, which the target holds at 17; A 009 is no drum program.
    const CarriedItems items = carryItems(source, 0, std::vector<int>{9, 10});
    // Pasting at 126 puts the two programs at C 126 and C 127, the last places of the full bank.
    const WithProgramsResult result = placeWithPrograms(to.view(), items, 126, kProgramsWhereTheyCameFrom, false);
    // The plan lists what the pasted items play, not the items themselves, so the kit is its only
    // line.
    EXPECT_EQ(planLines(result.plan), (std::vector<std::string>{"Kit 001 Src Kit 001 \u2192 Kit 017 (already there)"}));
    ASSERT_EQ(result.placed, 2);
    std::vector<std::uint8_t> drums = itemBytes(source, 0, 10);
    setDrumKit(drums.data(), 17);
    EXPECT_EQ(itemBytes(target, 2, 127), drums) << "only the kit number changes";
    EXPECT_EQ(itemBytes(target, 2, 126), itemBytes(source, 0, 9));
}

TEST(PasteWithPrograms, AFileIntoItselfStaysAsItIs)
{
    CMDIDoc doc = makeSource();
    ViewHarness view(doc);
    view.showBank(4);
    const CarriedItems items = carryItems(doc, 4, std::vector<int>{0, 1, 2});
    const ProgramPlan plan = planWithPrograms(view.view(), items, 0, kProgramsWhereTheyCameFrom);
    // Every record is found at its own place, so the plan has nothing new to bring.
    EXPECT_EQ(plan.count(Landing::AlreadyThere), static_cast<int>(plan.items.size()));
    EXPECT_EQ(planLines(plan).back(), "Kit 001 Src Kit 001 \u2192 Kit 001 (already there)");
    const CMDIDoc before = doc;
    // The three combinations are written over themselves, with timbres that name the same places
    // as before.
    placeWithPrograms(view.view(), items, 0, kProgramsWhereTheyCameFrom, false);
    for (BankIndex bank = 0; bank < kBankCount; ++bank)
        EXPECT_EQ(bankRecordBytes(doc, bank), bankRecordBytes(before, bank));
}

TEST(PasteWithPrograms, ToolsItemAsksThePlanAndIsOneStep)
{
    const CMDIDoc sourceDoc = makeSource();
    // The view works on this copy; sourceDoc stays aside to compare the pasted bytes with.
    CMDIDoc source = sourceDoc;
    CMDIDoc target = makeTarget();
    makeEmpty(target, 0, 40);
    makeEmpty(target, 2, 8);
    ItemClipboard clipboard;
    ViewHarness from(source, clipboard);
    ViewHarness to(target, clipboard);
    from.showBank(4);
    from.select({0});
    // The copy reaches the other view through the clipboard both harnesses share.
    ASSERT_TRUE(from.run(ID_EDIT_COPY));
    to.showBank(4);
    to.select({10});

    // Cancel changes nothing.
    to.port().queueDialog(IDD_PASTE_WITH_PROGRAMS, [](HeadlessDialogWindow& w) { w.click(IDCANCEL); });
    // The command counts as run even when its dialog is cancelled; the history shows that nothing
    // was done.
    ASSERT_TRUE(to.run(ID_TOOLS_PASTE_WITH_PROGRAMS));
    EXPECT_FALSE(target.history().canUndo());

    // Program A has one free place and C one: either way one program has no
    // room, and pasting without it is the user's own choice.
    std::vector<std::string> shown;
    // The steps run while the command below has its dialog open. They fill shown by reference, so
    // it is declared out here and compared after the command returns.
    to.port().queueDialog(IDD_PASTE_WITH_PROGRAMS, [&](HeadlessDialogWindow& w) {
        EXPECT_EQ(w.staticText(IDC_PLAN_TEXT).text(), "1 of them has no room: choose another bank, or paste without them.");
        EXPECT_FALSE(w.button(IDOK).isEnabled());
        EXPECT_TRUE(w.button(IDC_PLAN_WITHOUT).isEnabled());
        w.pressEnter();
        EXPECT_TRUE(w.controls().isOpen()) << "Enter does not go past a plan without room";
        // Starts a new plan for the other bank, so the lines are read after this choice.
        w.selectComboEntry(IDC_PLAN_BANK, 3); // Program C
        shown = w.listBox(IDC_PLAN_LINES).entries();
        w.click(IDC_PLAN_WITHOUT);
    });
    ASSERT_TRUE(to.run(ID_TOOLS_PASTE_WITH_PROGRAMS));
    EXPECT_EQ(shown, (std::vector<std::string>{"A 002 Src A 002 \u2192 C 008 (new)",
                                               "A 003 Src A 003 \u2192 no room in Program C"}));
    EXPECT_EQ(itemBytes(target, 2, 8), itemBytes(sourceDoc, 0, 2));
    // The first timbre now names bank code 2 and program 8, where A 002 landed.
    EXPECT_EQ(timbreBank(bankStore(target, 4)->recordBytes(10), 0), 2);
    EXPECT_EQ(timbreProgram(bankStore(target, 4)->recordBytes(10), 0), 8);
    EXPECT_EQ(to.selected(), (std::vector<int>{10}));
    EXPECT_EQ(to.port().statusTexts().back(), "1 program brought along, 0 already there; 1 left out");
    EXPECT_EQ(target.history().undoName(), "Paste With Programs");
    ASSERT_TRUE(to.run(ID_EDIT_UNDO));
    // One undo takes back the pasted combination and the program brought with it.
    EXPECT_TRUE(isEmptyName(itemBytes(target, 2, 8).data())) << "the program goes with the same step";
    EXPECT_FALSE(target.history().canUndo());
}

TEST(PasteWithPrograms, AppendsWithoutASelectionAndIsRefusedForItemsThatPlayNothing)
{
    CMDIDoc source = makeSource();
    CMDIDoc target;
    fillBank(target, 4, 5, "Dst Combi");
    ItemClipboard clipboard;
    ViewHarness from(source, clipboard);
    ViewHarness to(target, clipboard);
    from.showBank(4);
    from.select({1});
    ASSERT_TRUE(from.run(ID_EDIT_COPY));
    to.showBank(4);
    to.port().queueDialog(IDD_PASTE_WITH_PROGRAMS, [](HeadlessDialogWindow& w) { w.click(IDOK); });
    ASSERT_TRUE(to.run(ID_TOOLS_PASTE_WITH_PROGRAMS));
    // The target's list had five combinations and no selection, so the pasted one is added as the
    // sixth, at position 5.
    ASSERT_EQ(bankStore(target, 4)->size(), 6u);
    EXPECT_EQ(itemName(target, 0, 0), "Src A 003") << "into an empty bank, at its start";
    // The dialog is accepted as it opens, and each program goes to the bank it came from: A 003 to
    // A 000 and B 001 to B 000.
    EXPECT_EQ(itemName(target, 1, 0), "Src B 001");
    EXPECT_EQ(to.selected(), (std::vector<int>{5}));

    from.showBank(kBankSolo);
    from.select({0});
    ASSERT_TRUE(from.run(ID_EDIT_COPY));
    to.showBank(kBankSolo);
    // The Solo program is still on the clipboard for both checks. In Solo the kind would fit, but
    // such programs play nothing; in Program A it is the kind itself that is refused.
    EXPECT_EQ(to.state(ID_TOOLS_PASTE_WITH_PROGRAMS).reason, "only combinations and programs play other items");
    to.showBank(0);
    EXPECT_EQ(to.state(ID_TOOLS_PASTE_WITH_PROGRAMS).reason,
              "items copied from Solo cannot be pasted into Program A");
}

TEST(PasteWithPrograms, ADropWithCtrlBringsThePrograms)
{
    const CMDIDoc source = makeSource();
    CMDIDoc target = makeTarget();
    // The one free program place and the one free kit place fix where the drum program and its kit
    // must land.
    makeEmpty(target, 0, 3);
    makeEmpty(target, kBankDrums, 0);
    ViewHarness to(target);
    to.showBank(4);
    to.port().queueDialog(IDD_PASTE_WITH_PROGRAMS, [](HeadlessDialogWindow& w) { w.click(IDOK); });
    ASSERT_TRUE(dropItems(to.view(), carryItems(source, 4, std::vector<int>{2}), 7, DropAction::CopyWithPrograms));
    // The dialog is the one Paste With Programs opens, but the step is named after the drop.
    EXPECT_EQ(target.history().undoName(), "Drop");
    const std::uint8_t* drums = bankStore(target, 0)->recordBytes(3);
    EXPECT_EQ(itemName(target, 0, 3), "Src Drums");
    // Rewritten from kit 1 of the source to kit 0, where the kit landed here.
    EXPECT_EQ(drumKit(drums), 0);
    EXPECT_EQ(itemName(target, kBankDrums, 0), "Src Kit 001");
    EXPECT_EQ(timbreProgram(bankStore(target, 4)->recordBytes(7), 0), 3);
}

} // namespace

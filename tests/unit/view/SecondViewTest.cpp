// Every item command run in a second view of a document, right after the
// first view changed the same bank: the second view must act on the records
// as they are now, never on the positions its list showed before.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"
#include "core/resources/CommandIds.h"
#include "core/view/CMyFormView.h"
#include "core/view/ItemClipboard.h"

// tests
#include "DialogFixtures.h"
#include "../view/ViewHarness.h"
#include "PcgBuilder.h"

// std
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using quorvex::test::fillBankRandom;

namespace {

constexpr int kBank = 0; // Program A

/// A step of the first view: select these positions, run the command.
struct Step {
    std::vector<int> select;
    int command;
};

struct Case {
    const char* what;
    std::vector<std::string> bank;     ///< the names of Program A, one record each
    std::vector<Step> firstView;       ///< the change made in the first view
    std::vector<int> selectedBefore;   ///< the second view's selection before the change
    std::vector<std::string> selectAfter; ///< names whose lines the user then selects in the second view
    int command;                       ///< run in the second view
    std::vector<std::string> expected; ///< which records the bank holds afterwards, by their first names
    std::vector<std::string> clipboard = {}; ///< the clipboard afterwards, when the case looks at it
};

std::vector<std::string> letters(std::string_view text)
{
    std::vector<std::string> out;
    for (char c : text)
        out.emplace_back(c == '_' ? "" : std::string(1, c));
    return out;
}

/// "Item 000" to "Item 127" in an order shuffled with a fixed seed.
std::vector<std::string> shuffledFullBank()
{
    std::vector<std::string> names;
    for (int i = 0; i < 128; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Item %03d", i);
        names.emplace_back(name);
    }
    std::mt19937 random(128);
    std::shuffle(names.begin(), names.end(), random);
    return names;
}

std::vector<std::string> sortedFullBankWithout(std::vector<std::string> names, int removedFromTop, bool descending)
{
    names.erase(names.begin(), names.begin() + removedFromTop);
    std::sort(names.begin(), names.end());
    if (descending)
        std::reverse(names.begin(), names.end());
    return names;
}

/// Tells every record of the bank by the bytes behind its name and its
/// categories, which no command of the table writes: the name it had at the
/// start, or "?" for a record the bank never held.
class Identities {
public:
    Identities(const CMDIDoc& doc, const std::vector<std::string>& names)
    {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const ProgramRecord& record = doc.m_programBanks[kBank][i];
            m_names[body(record.data())] = names[i];
            m_originals[names[i]] = record;
        }
    }

    [[nodiscard]] std::string of(const std::uint8_t* record) const
    {
        const auto it = m_names.find(body(record));
        return it == m_names.end() ? "?" : it->second;
    }

    [[nodiscard]] std::vector<std::string> ofBank(const CMDIDoc& doc) const
    {
        std::vector<std::string> out;
        for (const ProgramRecord& record : doc.m_programBanks[kBank])
            out.push_back(of(record.data()));
        return out;
    }

    /// The record as it stood at the start.
    [[nodiscard]] ProgramRecord original(const std::string& name) const { return m_originals.at(name); }

private:
    static std::vector<std::uint8_t> body(const std::uint8_t* record)
    {
        return {record + kCategoriesOffset + 1, record + ProgramRecord::kSize};
    }
    std::map<std::vector<std::uint8_t>, std::string> m_names;
    std::map<std::string, ProgramRecord> m_originals;
};

std::vector<int> linesShowing(ViewHarness& h, const std::vector<std::string>& names)
{
    std::vector<int> positions;
    const std::vector<std::string> lines = h.lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (const std::string& name : names)
            if (lines[i].compare(6, kNameLength, padName(name)) == 0) // after "000.  "
                positions.push_back(static_cast<int>(i));
    return positions;
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        // The five cases measured with a second window.
        {"cleared three, then Sort Ascending", letters("dcbazy"), {{{0, 1, 2}, ID_EDIT_CLEAR}}, {}, {},
         ID_SORT_ASCENDING, letters("ayz")},
        {"full bank cleared three, then Sort Descending", shuffledFullBank(), {{{0, 1, 2}, ID_EDIT_CLEAR}}, {}, {},
         ID_SORT_DESCENDING, sortedFullBankWithout(shuffledFullBank(), 3, true)},
        {"cleared seven of ten, line 8 was selected, Move Down", letters("ABCDEFGHIJ"),
         {{{0, 1, 2, 3, 4, 5, 6}, ID_EDIT_CLEAR}}, {8}, {}, ID_MOVE_DOWN, letters("HIJ")},
        {"cut two of three, line 2 was selected, Copy", letters("ABC"), {{{0, 1}, ID_EDIT_CUT}}, {2}, {},
         ID_EDIT_COPY, letters("C"), letters("AB")},
        {"A moved to the bottom, then Clear of the line showing B", letters("ABCDEF"), {{{0}, ID_MOVE_TOBOTTOM}},
         {1}, {"B"}, ID_EDIT_CLEAR, letters("CDEFA")},
        // Every other command, each after a change of another kind.
        {"sorted descending, then Move To Top", letters("ABCDEF"), {{{}, ID_SORT_DESCENDING}}, {0}, {"A"},
         ID_MOVE_TOTOP, letters("AFEDCB")},
        {"duplicated, then Move Up", letters("ABCDEF"), {{{0}, ID_EDIT_DUPLICATE}}, {5}, {"F"}, ID_MOVE_UP,
         letters("ABCDFEA")},
        {"cut, then Move Down", letters("ABCDEF"), {{{2}, ID_EDIT_CUT}}, {3}, {"D"}, ID_MOVE_DOWN, letters("ABEDF")},
        {"copied and pasted, then Move To Bottom", letters("ABCDEF"), {{{1}, ID_EDIT_COPY}, {{}, ID_EDIT_PASTE}},
         {0}, {"A"}, ID_MOVE_TOBOTTOM, letters("BCDEFBA")},
        {"moved to the top, then Copy", letters("ABCDEF"), {{{3}, ID_MOVE_TOTOP}}, {2}, {"C"}, ID_EDIT_COPY,
         letters("DABCEF"), letters("C")},
        {"empties cleared, then Cut", letters("A_BC_D"), {{{}, ID_EDIT_CLEAR_ALL}}, {3}, {"C"}, ID_EDIT_CUT,
         letters("ABD"), letters("C")},
        {"cleared, then Clear Empties", letters("A_B_C"), {{{2}, ID_EDIT_CLEAR}}, {4}, {}, ID_EDIT_CLEAR_ALL,
         letters("AC")},
        {"sorted descending, then Rename", letters("ABCDEF"), {{{}, ID_SORT_DESCENDING}}, {1}, {"B"},
         ID_EDIT_RENAME, letters("FEDCBA")},
        {"cleared, then Set Categories", letters("ABCDEF"), {{{0}, ID_EDIT_CLEAR}}, {0}, {"D"},
         ID_EDIT_CATEGORIES, letters("BCDEF")},
        {"copied and cleared, then Paste", letters("ABCDEF"), {{{5}, ID_EDIT_COPY}, {{0, 1}, ID_EDIT_CLEAR}}, {0},
         {}, ID_EDIT_PASTE, letters("CDEFF"), letters("F")},
        {"cut, then Duplicate", letters("ABCDEF"), {{{4}, ID_EDIT_CUT}}, {4}, {"D"}, ID_EDIT_DUPLICATE,
         letters("ABCDFD"), letters("D")},
    };
    return table;
}

} // namespace

TEST(SecondView, EveryCommandActsOnTheRecordsAsTheyAreNow)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        CMDIDoc doc;
        doc.m_globals.append(test::namedGlobal());
        std::mt19937 random(20261224);
        fillBankRandom(doc, kBank, c.bank, random);
        const Identities identities(doc, c.bank);
        ItemClipboard clipboard;
        ViewHarness first(doc, clipboard);
        ViewHarness second(doc, clipboard);

        second.select(c.selectedBefore);
        for (const Step& step : c.firstView) {
            first.select(step.select);
            first.run(step.command);
        }
        // The second view shows the bank as it is now, and has dropped a
        // selection whose positions may name other records.
        EXPECT_EQ(second.lines(), first.lines());
        EXPECT_TRUE(second.selected().empty());

        second.select(linesShowing(second, c.selectAfter));
        EXPECT_EQ(second.selected().size(), c.selectAfter.size());
        if (c.command == ID_EDIT_RENAME)
            second.answerRename("Bass");
        if (c.command == ID_EDIT_CATEGORIES)
            second.port().queueDialog(IDD_SET_CATEGORIES, [](HeadlessDialogWindow& w) {
                w.click(IDC_RADIO_A_AND_B);
                w.selectComboEntry(IDC_FACTORY_COMBO, 3);
                w.selectComboEntry(IDC_USER_COMBO, 7);
                w.click(IDOK);
            });
        const std::vector<int> target = second.selected();
        second.run(c.command);

        EXPECT_EQ(identities.ofBank(doc), c.expected);
        if (!c.clipboard.empty()) {
            std::vector<std::string> copied;
            for (const auto& record : clipboard.clipboardItems)
                copied.push_back(identities.of(record.data()));
            EXPECT_EQ(copied, c.clipboard);
        }
        // Every record is whole as it was, but for the one field a renaming
        // or recategorising command writes, on the record the user chose.
        for (std::size_t i = 0; i < doc.m_programBanks[kBank].size(); ++i) {
            const ProgramRecord& record = doc.m_programBanks[kBank][i];
            const std::string name = identities.of(record.data());
            if (name == "?")
                continue; // already reported
            ProgramRecord expected = identities.original(name);
            if (std::find(target.begin(), target.end(), static_cast<int>(i)) != target.end()) {
                if (c.command == ID_EDIT_RENAME)
                    setRecordName(expected.data(), "Bass");
                if (c.command == ID_EDIT_CATEGORIES)
                    expected.bytes[kCategoriesOffset] = withBothCategories(3, 7);
            }
            EXPECT_TRUE(record == expected) << "record " << i << " (" << name << ")";
        }
        // And the first view follows the second one's command in turn.
        EXPECT_EQ(first.lines(), second.lines());
    }
}

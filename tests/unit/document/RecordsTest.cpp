// core
#include "core/document/RecordContainer.h"
#include "core/document/BankIndex.h"
#include "core/document/RecordFields.h"

// support
#include "PcgBuilder.h"

// std
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

/// The first name byte of each record, which the tests use as its mark.
std::string marks(const RecordContainer<ProgramRecord>& c)
{
    std::string s;
    for (const ProgramRecord& r : c)
        s += r.bytes[0] ? static_cast<char>(r.bytes[0]) : '0';
    return s;
}

RecordContainer<ProgramRecord> containerOf(std::string_view marksText)
{
    RecordContainer<ProgramRecord> c;
    for (const char m : marksText)
        c.append(makeRecord<ProgramRecord>(std::string(1, m)));
    return c;
}

} // namespace

TEST(RecordContainer, Operations)
{
    auto c = containerOf("");
    c.append(makeRecord<ProgramRecord>("a"));
    EXPECT_EQ(marks(c), "a");
    c.remove(0);
    EXPECT_TRUE(c.empty());

    c = containerOf("0123456789");
    c.insert(3, 1, makeRecord<ProgramRecord>("x"));
    EXPECT_EQ(marks(c), "012x3456789");

    // At the end it appends; beyond the end it changes nothing, rather than
    // making zero records up for the gap.
    c = containerOf("ab");
    c.insert(2, 2, makeRecord<ProgramRecord>("y"));
    EXPECT_EQ(marks(c), "abyy");
    c.insert(5, 1, makeRecord<ProgramRecord>("z"));
    EXPECT_EQ(marks(c), "abyy");

    c = containerOf("abcdef");
    c.remove(1, 3);
    EXPECT_EQ(marks(c), "aef");
    // A run that reaches beyond the end removes nothing.
    for (const auto& [i, k] : {std::pair<std::size_t, std::size_t>{3, 1}, {2, 2}, {7, 1}, {1, SIZE_MAX}})
        c.remove(i, k);
    EXPECT_EQ(marks(c), "aef");
    c.resize(5);
    EXPECT_EQ(marks(c), "aef00");
    c.resize(1);
    EXPECT_EQ(marks(c), "a");

    // The byte face used by bank access does the same on raw bytes.
    RecordStore& store = c;
    const auto bytes = makeRecordBytes(0, "z");
    store.insertBytes(0, 2, bytes.data());
    store.appendBytes(bytes.data());
    EXPECT_EQ(marks(c), "zzaz");
    EXPECT_EQ(store.recordSize(), 433u);
}

TEST(RecordContainer, AStateTakenStaysAsItWasWhateverChangesTheContainer)
{
    // Every way of writing to a container; each must leave a state taken
    // before it (and a copy of the container) as they were.
    const struct {
        const char* what;
        std::function<void(RecordContainer<ProgramRecord>&)> write;
        std::string after;
    } cases[] = {
        {"a record by index", [](auto& c) { c[1].bytes[0] = 'x'; }, "axc"},
        {"the first and last", [](auto& c) { c.front().bytes[0] = 'x'; c.back().bytes[0] = 'y'; }, "xby"},
        {"record bytes", [](auto& c) { static_cast<RecordStore&>(c).recordBytes(2)[0] = 'x'; }, "abx"},
        {"larger", [](auto& c) { c.resize(4); }, "abc0"},
        {"smaller", [](auto& c) { c.resize(1); }, "a"},
        {"emptied", [](auto& c) { c.resize(0); }, ""},
        {"appended", [](auto& c) { c.append(makeRecord<ProgramRecord>("d")); }, "abcd"},
        {"inserted", [](auto& c) { c.insert(0, 1, makeRecord<ProgramRecord>("z")); }, "zabc"},
        {"removed", [](auto& c) { c.remove(0, 2); }, "c"},
        {"appended for writing", [](auto& c) { std::memset(c.appendForWriting(1), 'w', ProgramRecord::kSize); }, "abcw"},
    };
    for (const auto& c : cases) {
        auto container = containerOf("abc");
        const BankState state = container.state();
        const auto copy = container;
        EXPECT_TRUE(container.holds(state)) << c.what;
        c.write(container);
        EXPECT_EQ(marks(container), c.after) << c.what;
        EXPECT_EQ(marks(copy), "abc") << c.what;
        EXPECT_EQ(state.bytes().size(), 3 * ProgramRecord::kSize) << c.what;
        EXPECT_EQ(state.bytes()[ProgramRecord::kSize], 'b') << c.what;
        EXPECT_FALSE(container.holds(state)) << c.what;

        // Put back, the container holds the state again, and writing to it
        // once more still leaves the state alone.
        container.restore(state);
        EXPECT_EQ(marks(container), "abc") << c.what;
        EXPECT_TRUE(container.holds(state)) << c.what;
        c.write(container);
        EXPECT_EQ(state.bytes()[ProgramRecord::kSize], 'b') << c.what;
    }

    // Equal bytes in other storage count as held; an empty bank holds the
    // state of another empty one.
    auto written = containerOf("abc");
    const BankState before = written.state();
    written[0].bytes[0] = 'a';
    EXPECT_TRUE(written.holds(before));
    EXPECT_TRUE(containerOf("").holds(RecordContainer<ProgramRecord>().state()));
    EXPECT_FALSE(containerOf("a").holds(RecordContainer<ProgramRecord>().state()));
}

TEST(RecordFields, NamesArePaddedAndShownUpToAZeroByte)
{
    ProgramRecord r;
    setRecordName(r.data(), "Piano");
    EXPECT_EQ(recordName(r.data()), "Piano           ");
    setRecordName(r.data(), "A name longer than sixteen");
    EXPECT_EQ(recordName(r.data()), "A name longer th");
    r.bytes[3] = 0;
    EXPECT_EQ(recordName(r.data()).size(), 16u);
    EXPECT_EQ(visibleText(recordName(r.data())), "A n");
    setRecordName(r.data(), "");
    EXPECT_TRUE(isEmptyName(r.data()));

    // Only the spaces at the end go; those inside and other bytes stay.
    EXPECT_EQ(unpaddedName("E. Piano  \t  \x01   "), "E. Piano  \t  \x01");
    EXPECT_EQ(unpaddedName("  Lead"), "  Lead");
    EXPECT_EQ(unpaddedName(std::string(16, ' ')), "");
}

TEST(RecordFields, CategoriesByte)
{
    EXPECT_EQ(factoryCategory(0xFF), 15);
    EXPECT_EQ(userCategory(0xFF), 15);
    EXPECT_EQ(factoryCategory(0x00), 0);
    EXPECT_EQ(userCategory(0x00), 0);
    EXPECT_EQ(withFactoryCategory(0x5A, 3), 0x53);
    EXPECT_EQ(withUserCategory(0x5A, 7), 0x7A);
    EXPECT_EQ(withBothCategories(3, 7), 0x73);
}

TEST(RecordFields, CategoryTablesOfTheGlobalBlock)
{
    GlobalRecord g;
    setCategoryName(g.data(), CategoryTable::ProgramUser, 2, "Strings");
    setCategoryName(g.data(), CategoryTable::CombinationUser, 15, "Last");
    EXPECT_EQ(std::string(g.bytes.begin() + 404 + 32, g.bytes.begin() + 404 + 48), "Strings         ");
    EXPECT_EQ(categoryName(g.data(), CategoryTable::CombinationUser, 15), "Last            ");
    EXPECT_EQ(g.bytes[1171], ' '); // the last byte of the last name
    EXPECT_EQ(g.bytes[1172], 0);                    // the bytes after the tables are not touched
    EXPECT_EQ(categoryRunOffset(CategoryKind::Program), 148u);
    EXPECT_EQ(categoryRunOffset(CategoryKind::Combination), 660u);
}

TEST(RecordFields, Timbres)
{
    CombinationRecord c;
    for (int t = 0; t < kTimbreCount; ++t)
        setTimbreModeChannel(c.data(), t, t % 2 ? kTimbreOff : kTimbreExt, t);
    for (int t = 0; t < kTimbreCount; ++t)
        EXPECT_FALSE(timbreUsesProgram(c.data(), t));

    c.bytes[236 + 19 * 7 + 2] = 0xFF; // bit 7 set, mode 3, channel 31
    EXPECT_EQ(timbreMode(c.data(), 7), 3);
    EXPECT_EQ(timbreChannel(c.data(), 7), 31);
    EXPECT_FALSE(timbreUsesProgram(c.data(), 7));
    setTimbreModeChannel(c.data(), 7, kTimbreInt, kTimbreChannelGlobal);
    EXPECT_EQ(c.bytes[236 + 19 * 7 + 2], 16); // bit 7 written as 0
    EXPECT_TRUE(timbreUsesProgram(c.data(), 7));

    setTimbreProgram(c.data(), 2, 127);
    setTimbreBank(c.data(), 2, kTimbreBankSolo);
    EXPECT_EQ(c.bytes[236 + 38], 127);
    EXPECT_EQ(timbreBank(c.data(), 2), 4);
}

TEST(RecordFields, BankLettersAndTimbreBankCodes)
{
    const std::pair<int, int> codes[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 8}};
    for (const auto& [code, bank] : codes) {
        EXPECT_EQ(bankIndexOfTimbreBank(code), bank);
        EXPECT_EQ(timbreBankOfBankIndex(bank), code);
    }
    EXPECT_EQ(bankIndexOfTimbreBank(5), -1);
    EXPECT_EQ(timbreBankOfBankIndex(4), -1);
    EXPECT_EQ(std::string({bankLetter(0), bankLetter(3), bankLetter(4), bankLetter(7), bankLetter(8)}), "ADADS");
    EXPECT_EQ(timbreBankLetter(4), 'S');
}

TEST(RecordContainer, PlaceholderMarksStayWithTheirRecords)
{
    // Each case starts from "abcd" with b and d marked; the text shows the
    // records after the operation, a marked one in upper case.
    const auto shown = [](const RecordContainer<ProgramRecord>& c) {
        std::string s = marks(c);
        for (std::size_t i = 0; i < s.size(); ++i)
            if (c.isPlaceholder(i))
                s[i] = static_cast<char>(s[i] - 'a' + 'A');
        return s;
    };
    const struct {
        const char* what;
        void (*change)(RecordContainer<ProgramRecord>&);
        const char* after;
    } cases[] = {
        {"nothing", [](RecordContainer<ProgramRecord>&) {}, "aBcD"},
        {"insert before a mark", [](RecordContainer<ProgramRecord>& c) { c.insert(1, 1, makeRecord<ProgramRecord>("x")); },
         "axBcD"},
        {"append", [](RecordContainer<ProgramRecord>& c) { c.append(makeRecord<ProgramRecord>("x")); }, "aBcDx"},
        {"remove a mark", [](RecordContainer<ProgramRecord>& c) { c.remove(1); }, "acD"},
        {"shrink", [](RecordContainer<ProgramRecord>& c) { c.resize(2); }, "aB"},
        {"unmark", [](RecordContainer<ProgramRecord>& c) { c.setPlaceholder(3, false); }, "aBcd"},
        {"marks of another length", [](RecordContainer<ProgramRecord>& c) { c.setPlaceholders({true}); }, "abcd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordContainer<ProgramRecord> container = containerOf("abcd");
        container.setPlaceholder(1, true);
        container.setPlaceholder(3, true);
        c.change(container);
        EXPECT_EQ(shown(container), c.after);
        EXPECT_EQ(container.placeholders().empty(), container.placeholderCount() == 0);
    }
}

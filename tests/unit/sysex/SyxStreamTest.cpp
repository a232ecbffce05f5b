// core
#include "core/sysex/Message.h"
#include "core/sysex/SyxStream.h"

// std
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex::sysex;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads streams assembled in memory and checks what readStream makes of them: one entry per
// message, counts of stray bytes and foreign messages, and a fault where a message is damaged. The
// streams are joined from encoded program dumps, hand-written messages and loose bytes. Offsets
// are counted from the start of the whole stream, so the expected numbers depend on the order in
// which the pieces are appended.
void append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// Fills the 433 data bytes with the program's number, so a decoded message can be recognised by
// its data. The encoded message is 505 bytes long: 9 before the data, 495 of packed data and the
// closing F7.
Bytes program(int channel, int number)
{
    return encode(programDump(channel, DumpKind::Single, 0, number, Bytes(433, static_cast<std::uint8_t>(number))));
}

} // namespace

TEST(SyxStream, ManyMessagesWithJunkAndOthersBetween)
{
    Bytes file{0x00, 0x7F};                                         // stray bytes before
    append(file, program(6, 1));                                    // 1
    append(file, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x00, 0xF7});       // 2: another maker
    append(file, {0x12, 0xF7});                                     // stray, with a lone F7
    append(file, {0xF0, 0x42, 0x30, 0x50, 0x40, 0x00, 0xF7});       // 3: another Korg model
    append(file, {0xF0, 0x7E, 0x00, 0x09, 0x01, 0xF7});             // 4: another universal message
    append(file, program(6, 2));                                    // 5
    append(file, encode(deviceInquiryReply(6, 0x20)));              // 6
    const StreamContents c = readStream(file);
    ASSERT_EQ(c.entries.size(), 6u);
    // The two bytes at the start and the 0x12 and F7 in the middle; an F7 with no message open
    // counts as stray.
    EXPECT_EQ(c.strayBytes, 4u);
    EXPECT_EQ(c.otherMessages, 3u);
    EXPECT_EQ(c.faults, 0u);
    EXPECT_EQ(c.channel, 6);
    EXPECT_EQ(c.entries[0].offset, 2u);
    EXPECT_EQ(c.entries[0].length, 505u);
    EXPECT_EQ(c.entries[1].origin, Origin::OtherMaker);
    EXPECT_EQ(c.entries[1].maker, 0x41);
    EXPECT_EQ(c.entries[2].origin, Origin::OtherModel);
    EXPECT_EQ(c.entries[3].origin, Origin::OtherMaker);
    ASSERT_TRUE(c.entries[4].message);
    // An entry's number is its place among all messages from 1, foreign ones included, while the
    // message's own number is the program's.
    EXPECT_EQ(c.entries[4].number, 5u);
    EXPECT_EQ(c.entries[4].message->number(), 2);
    EXPECT_EQ(c.entries[5].message->function, Function::DeviceInquiryReply);
}

TEST(SyxStream, FaultsAreKeptPerMessageAndReadingGoesOn)
{
    struct Case {
        const char* what;
        Bytes file;
        FaultKind kind;
        std::size_t offset;
    };
    const Bytes one = program(0, 1);
    // Without its F7 the first message runs into the F0 of the next at index 504, and that is
    // where the fault is placed.
    Bytes noEnd(one.begin(), one.end() - 1);
    append(noEnd, one);
    Bytes highByte = one;
    highByte[200] = 0xF8;
    append(highByte, one);
    Bytes truncated = one;
    // The second message breaks off after 100 bytes, so the fault lies at the end of the stream,
    // 505 + 100.
    append(truncated, Bytes(one.begin(), one.begin() + 100));
    Bytes shortData = encode(programDump(0, DumpKind::Single, 0, 1, Bytes(433)));
    // Takes out the last two packed bytes but leaves the F7, so the message is properly closed and
    // just too short.
    shortData.erase(shortData.end() - 3, shortData.end() - 1);
    // A whole message goes in front, which moves the fault to 505 + 9, where the second message's
    // data begins.
    shortData.insert(shortData.begin(), one.begin(), one.end());
    const std::vector<Case> cases{
        {"missing F7", noEnd, FaultKind::MissingEnd, 504},
        {"byte of 0x80 or more", highByte, FaultKind::BadByte, 200},
        {"truncated last message", truncated, FaultKind::Truncated, 505 + 100},
        {"short data", shortData, FaultKind::ShortData, 505 + 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StreamContents contents = readStream(c.file);
        ASSERT_EQ(contents.entries.size(), 2u);
        EXPECT_EQ(contents.faults, 1u);
        // The damaged message comes first in two of the cases and last in the other two, so the
        // entries are told apart by their fault.
        const StreamEntry& bad = contents.entries[0].fault ? contents.entries[0] : contents.entries[1];
        const StreamEntry& good = contents.entries[0].fault ? contents.entries[1] : contents.entries[0];
        ASSERT_TRUE(bad.fault);
        EXPECT_EQ(bad.fault->kind, c.kind);
        EXPECT_EQ(bad.fault->offset, c.offset);
        EXPECT_EQ(bad.fault->message, bad.number);
        ASSERT_TRUE(good.message);
        // The intact neighbour must decode in full, whether it stands before or after the damaged
        // one.
        EXPECT_EQ(good.message->data, Bytes(433, 1));
    }
}

TEST(SyxStream, EmptyAndJunkOnlyStreams)
{
    EXPECT_TRUE(readStream({}).entries.empty());
    // With no F0 no message is opened, so all three bytes are stray and there is no channel to
    // report.
    const Bytes junk{0x01, 0xF7, 0x80};
    const StreamContents c = readStream(junk);
    EXPECT_TRUE(c.entries.empty());
    EXPECT_EQ(c.strayBytes, 3u);
    EXPECT_FALSE(c.channel);
    // A single F0 does open a message, so it gives an entry with a fault rather than a stray byte.
    const StreamContents lone = readStream(Bytes{0xF0});
    ASSERT_EQ(lone.entries.size(), 1u);
    EXPECT_EQ(lone.entries[0].fault->kind, FaultKind::Truncated);
}

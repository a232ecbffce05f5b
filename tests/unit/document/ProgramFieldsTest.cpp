// core
#include "core/document/ProgramFields.h"
#include "core/document/Records.h"

// std
#include <initializer_list>
#include <utility>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;

namespace {

/// A program record whose bytes are all 0x5A except those given, so that a
/// field read from a neighbouring byte shows.
ProgramRecord programWith(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes)
{
    ProgramRecord record;
    // 0x5A ends in the bits 10, which as a mode means drum, so each test has to give byte 17
    // itself.
    record.bytes.fill(0x5A);
    for (const auto& [offset, value] : bytes)
        record.bytes[offset] = value;
    return record;
}

TEST(ProgramFields, SingleModeReadsOscillatorOneOnly)
{
    // Multisample numbers are big-endian with the offset flag in bit 7 of the first byte: 0x80
    // 0x7B is the flag and 123. Byte 38 holds the octave in its top two bits and a five-bit signed
    // transpose at the bottom; 0xFFF1 is -15 as a signed 16-bit number. Byte 67 comes to 0x19: 1
    // in bits 0-1 for filter A, 2 in bits 2-3 for filter B, 1 in bits 4-5 for the routing.
    const ProgramRecord record = programWith({
        {17, 0xFC}, // mode 0; the other bits of the byte are set and must not leak
        {31, 0x80}, {32, 0x7B}, // offset start, multisample 123
        {33, 0x00}, {34, 0x2D}, // 45
        {35, 127}, {36, 100}, {37, 64},
        {38, 0x80 | 0x02},      // octave 2 (8'), transpose +2
        {39, 0xFF}, {40, 0xF1}, // tune -15
        {67, 0x1 | 0x2 << 2 | 0x1 << 4}, // 1A high pass, 1B band pass, serial
        {103, 99}, {104, 80}, {105, 20}, {133, 117},
    });
    const ProgramFields fields = readProgramFields(record.data());
    EXPECT_EQ(oscillatorModeText(fields.mode), "single");
    // ASSERT, since the next line indexes the vector. A second entry would mean that oscillator
    // 2's filler bytes were read as settings.
    ASSERT_EQ(fields.oscillators.size(), 1u);
    const OscillatorFields& osc = fields.oscillators[0];
    EXPECT_EQ(osc.number, 1);
    // The inner pair is the number and whether it is in range; the last value is the offset start.
    EXPECT_EQ(osc.low, (MultisampleField{{123, true}, true}));
    EXPECT_EQ(osc.high, (MultisampleField{{45, true}, false}));
    EXPECT_EQ(osc.lowLevel.value, 127);
    EXPECT_EQ(osc.highLevel.value, 100);
    EXPECT_EQ(osc.velocitySplit.value, 64);
    EXPECT_EQ(octaveText(osc.octave), "8'");
    EXPECT_EQ(osc.transpose, (ProgramValue{2, true}));
    EXPECT_EQ(osc.tune, (ProgramValue{-15, true}));
    EXPECT_EQ(filterTypeText(osc.filterAType), "high pass");
    EXPECT_EQ(filterTypeText(osc.filterBType), "band pass");
    EXPECT_EQ(filterRoutingText(osc.filterRouting), "serial");
    EXPECT_EQ(osc.cutoff, 99);
    EXPECT_EQ(osc.inputGain, 80);
    EXPECT_EQ(osc.resonance, 20);
    EXPECT_EQ(osc.ampLevel, 117);
    EXPECT_EQ(programMultisamples(record.data()), (std::vector<int>{123, 45}));
}

TEST(ProgramFields, DoubleModeReadsOscillatorTwo137BytesFurther)
{
    // Each oscillator 2 field sits 137 bytes after its twin: 31 becomes 168, 67 becomes 204, 133
    // becomes 270. 0x01 0x9E is 256 + 158 = 414. Byte 175 is 0xDF, octave 3 with the low five bits
    // all set, which is -1. Byte 204 is 0x33, which leaves bits 2-3 at 0 for the low pass of
    // filter B.
    const ProgramRecord record = programWith({
        {17, 0x01}, {18, 90},
        {31, 0x00}, {32, 0x01}, {33, 0x00}, {34, 0x02},
        {168, 0x01}, {169, 0x9E}, // 414, the last published multisample
        {170, 0x81}, {171, 0x00}, // offset start, 256
        {172, 10}, {173, 20}, {174, 30},
        {175, 0xC0 | 0x1F},       // 4', transpose -1
        {176, 0x04}, {177, 0xB0}, // +1200
        {204, 0x3 | 0x3 << 4},    // 2A band reject, 2B low pass, through
        {240, 1}, {241, 2}, {242, 3}, {270, 4},
    });
    const ProgramFields fields = readProgramFields(record.data());
    EXPECT_EQ(oscillatorModeText(fields.mode), "double");
    EXPECT_EQ(fields.oscillator2BottomVelocity.value, 90);
    ASSERT_EQ(fields.oscillators.size(), 2u);
    const OscillatorFields& osc = fields.oscillators[1];
    EXPECT_EQ(osc.number, 2);
    EXPECT_EQ(osc.low, (MultisampleField{{414, true}, false}));
    EXPECT_EQ(osc.high, (MultisampleField{{256, true}, true}));
    EXPECT_EQ((std::vector<int>{osc.lowLevel.value, osc.highLevel.value, osc.velocitySplit.value}),
              (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(octaveText(osc.octave), "4'");
    EXPECT_EQ(osc.transpose, (ProgramValue{-1, true}));
    EXPECT_EQ(osc.tune, (ProgramValue{1200, true}));
    EXPECT_EQ(filterTypeText(osc.filterAType), "band reject");
    EXPECT_EQ(filterTypeText(osc.filterBType), "low pass");
    EXPECT_EQ(filterRoutingText(osc.filterRouting), "through");
    EXPECT_EQ((std::vector<int>{osc.cutoff, osc.inputGain, osc.resonance, osc.ampLevel}),
              (std::vector<int>{1, 2, 3, 4}));
    // Low comes before high and oscillator 1 before 2. The numbers come without their offset flag:
    // 0x81 0x00 gives 256.
    EXPECT_EQ(programMultisamples(record.data()), (std::vector<int>{1, 2, 414, 256}));
}

TEST(ProgramFields, DrumModeReadsTheKitAndKeepsItsOffsetBit)
{
    // In drum mode the kit number sits where oscillator 1 keeps its high multisample, bytes 33 and
    // 34. The top bit isn't part of it, so 0x80 0x05 is kit 5.
    ProgramRecord record = programWith({{17, 0x02}, {33, 0x80}, {34, 0x05}});
    EXPECT_TRUE(isDrumProgram(record.data()));
    EXPECT_EQ(drumKit(record.data()), 5);
    const ProgramFields fields = readProgramFields(record.data());
    EXPECT_EQ(oscillatorModeText(fields.mode), "drum");
    ASSERT_EQ(fields.oscillators.size(), 1u);
    EXPECT_EQ(fields.oscillators[0].high.number, (ProgramValue{5, true}));
    EXPECT_TRUE(programMultisamples(record.data()).empty()) << "a drum program plays no multisample";

    ProgramRecord rewritten = record;
    // 0x123 needs both bytes: 0x01 joins the kept bit 7 to give 0x81, and 0x23 follows. The setter
    // doesn't limit the number, though reading marks even kit 24 as out of range.
    setDrumKit(rewritten.data(), 0x123);
    EXPECT_EQ(drumKit(rewritten.data()), 0x123);
    EXPECT_EQ(rewritten.bytes[33], 0x81) << "bit 7 stays";
    EXPECT_EQ(rewritten.bytes[34], 0x23);
    // With the two kit bytes put back, comparing whole records shows a change to any other byte.
    rewritten.bytes[33] = record.bytes[33];
    rewritten.bytes[34] = record.bytes[34];
    EXPECT_EQ(rewritten, record) << "no other byte changes";
}

TEST(ProgramFields, OutOfRangeValuesAreReadAsTheyStandAndMarked)
{
    // Transpose has five bits, so 0x14 is 20 - 32 = -12 and 0x10 is -16. Tune has sixteen, so
    // 0xFB4F is 64335 - 65536 = -1201.
    const struct {
        const char* what;
        ProgramRecord record;
        // The lambdas capture nothing, so they convert to this plain function pointer. Square
        // brackets in the expected text mark a value out of range; it is shown, not clamped.
        std::string (*shown)(const ProgramFields&);
        std::string expected;
    } cases[] = {
        {"mode 3, read as single", programWith({{17, 0x03}}),
         [](const ProgramFields& f) { return oscillatorModeText(f.mode) + " " + std::to_string(f.oscillators.size()); },
         "[3] 1"},
        {"multisample 415", programWith({{17, 0}, {31, 0x81}, {32, 0x9F}}),
         [](const ProgramFields& f) { return multisampleText(f.oscillators[0].low); }, "[415] offset"},
        {"the largest 15-bit number", programWith({{17, 0}, {33, 0x7F}, {34, 0xFF}}),
         [](const ProgramFields& f) { return multisampleText(f.oscillators[0].high); }, "[32767]"},
        {"kit 24", programWith({{17, 2}, {33, 0}, {34, 24}}),
         [](const ProgramFields& f) { return multisampleText(f.oscillators[0].high); }, "[24]"},
        {"level 200", programWith({{17, 0}, {35, 200}}),
         [](const ProgramFields& f) { return valueText(f.oscillators[0].lowLevel); }, "[200]"},
        {"transpose 13", programWith({{17, 0}, {38, 0x0D}}),
         [](const ProgramFields& f) { return signedValueText(f.oscillators[0].transpose); }, "[+13]"},
        {"transpose -16", programWith({{17, 0}, {38, 0x10}}),
         [](const ProgramFields& f) { return signedValueText(f.oscillators[0].transpose); }, "[-16]"},
        {"transpose -12 is in range", programWith({{17, 0}, {38, 0x14}}),
         [](const ProgramFields& f) { return signedValueText(f.oscillators[0].transpose); }, "-12"},
        {"tune -1201", programWith({{17, 0}, {39, 0xFB}, {40, 0x4F}}),
         [](const ProgramFields& f) { return signedValueText(f.oscillators[0].tune); }, "[-1201]"},
        {"tune -32768", programWith({{17, 0}, {39, 0x80}, {40, 0x00}}),
         [](const ProgramFields& f) { return signedValueText(f.oscillators[0].tune); }, "[-32768]"},
    };
    for (const auto& c : cases) {
        // The copy is taken before reading, to show that decoding leaves the record as it was.
        const ProgramRecord before = c.record;
        EXPECT_EQ(c.shown(readProgramFields(c.record.data())), c.expected) << c.what;
        EXPECT_EQ(c.record, before) << c.what;
    }
}

} // namespace

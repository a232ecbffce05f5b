/*
 * Decodes a program record into plain numbers, finds the programs of a bank that use a given
 * multisample or drum kit, and turns the decoded values into words. The record's mode is read
 * first, because it decides how many oscillator blocks count and whether a field holds a
 * multisample or a drum kit. Numbers outside their published range keep their value and carry a
 * flag, which the text functions turn into brackets. Records are read in place through raw
 * pointers without a length check, so a caller must pass a whole record.
 */
#include "ProgramFields.h"

// core
#include "CMDIDoc.h"

// std
#include <algorithm>
#include <array>

namespace quorvex {

namespace {

ProgramValue ranged(int value, int first, int last)
{
    return {value, value >= first && value <= last};
}

// The top bit of the first byte is a flag and not part of the number: bytes 0x81 0x9F give 415
// with offset start set, out of range when count is 415.
MultisampleField multisampleField(const std::uint8_t* field, int count)
{
    return {ranged(fifteenBits(field), 0, count - 1), (field[0] & 0x80) != 0};
}

/// A 5-bit two's complement number: 0x10-0x1F are -16..-1.
int transposeBits(std::uint8_t pitch)
{
    const int bits = pitch & 0x1F;
    // 0x14 is 20, so it becomes 20 - 32 = -12; 0x0C stays 12.
    return bits >= 0x10 ? bits - 0x20 : bits;
}

OscillatorFields readOscillator(const std::uint8_t* program, int osc, bool drum)
{
    const std::uint8_t* block = program + oscillatorOffset(osc);
    OscillatorFields fields;
    fields.number = osc + 1;
    fields.low = multisampleField(block + kLowMultisample, kMultisampleCount);
    // In drum mode these two bytes hold a kit number, so the limit is 23 instead of 414.
    fields.high = multisampleField(block + kHighMultisample, drum ? kPublishedDrumKits : kMultisampleCount);
    fields.lowLevel = ranged(block[kLowLevel], 0, 127);
    fields.highLevel = ranged(block[kHighLevel], 0, 127);
    fields.velocitySplit = ranged(block[kVelocitySplit], 0, 127);
    fields.octave = block[kPitch] >> 6;
    fields.transpose = ranged(transposeBits(block[kPitch]), -12, 12);
    // The cast to 16 bits restores the sign: 0xFB 0x50 is 64336 and becomes -1200.
    fields.tune = ranged(static_cast<std::int16_t>(block[kTune] << 8 | block[kTune + 1]), -1200, 1200);
    // Three 2-bit fields share this byte: 0x36 gives type 2 for A, 1 for B and routing 3.
    const std::uint8_t types = block[kFilterTypes];
    fields.filterAType = types & 0x03;
    fields.filterBType = (types >> 2) & 0x03;
    fields.filterRouting = (types >> 4) & 0x03;
    fields.cutoff = block[kFilterCutoff];
    fields.inputGain = block[kFilterInputGain];
    fields.resonance = block[kFilterResonance];
    fields.ampLevel = block[kAmpLevel];
    return fields;
}

/// The positions of the programs of a bank for which `plays` holds.
template <class Plays>
std::vector<int> programsWhere(const CMDIDoc& doc, int programBank, Plays plays)
{
    std::vector<int> positions;
    // A bank number outside 0-3 gives an empty list, not an error.
    if (programBank < 0 || programBank > 3)
        return positions;
    const auto& bank = doc.m_programBanks[static_cast<std::size_t>(programBank)];
    for (std::size_t p = 0; p < bank.size(); ++p)
        if (plays(bank[p].data()))
            positions.push_back(static_cast<int>(p));
    return positions;
}


} // namespace

std::vector<int> programMultisamples(const std::uint8_t* program)
{
    const int mode = oscillatorMode(program);
    if (mode == kOscillatorDrum)
        return {};
    std::vector<int> numbers;
    // The undefined mode 3 counts as one oscillator, as in readProgramFields.
    const int oscillators = mode == kOscillatorDouble ? 2 : 1;
    for (int osc = 0; osc < oscillators; ++osc) {
        const std::uint8_t* block = program + oscillatorOffset(osc);
        numbers.push_back(fifteenBits(block + kLowMultisample));
        numbers.push_back(fifteenBits(block + kHighMultisample));
    }
    return numbers;
}

std::vector<int> programsPlayingMultisample(const CMDIDoc& doc, int programBank, int number)
{
    // The fields programMultisamples lists, read in place.
    return programsWhere(doc, programBank, [number](const std::uint8_t* program) {
        // No list is built per program, so a change to which fields count must be made here and in
        // programMultisamples alike.
        const int mode = oscillatorMode(program);
        if (mode == kOscillatorDrum)
            return false;
        const int oscillators = mode == kOscillatorDouble ? 2 : 1;
        for (int osc = 0; osc < oscillators; ++osc) {
            const std::uint8_t* block = program + oscillatorOffset(osc);
            if (fifteenBits(block + kLowMultisample) == number || fifteenBits(block + kHighMultisample) == number)
                return true;
        }
        return false;
    });
}

std::vector<int> programsPlayingKit(const CMDIDoc& doc, int programBank, int kit)
{
    // The mode is tested first because in other modes the same bytes hold oscillator 1's high
    // multisample, whose number could equal the kit's.
    return programsWhere(doc, programBank,
                         [kit](const std::uint8_t* program) { return isDrumProgram(program) && drumKit(program) == kit; });
}

ProgramFields readProgramFields(const std::uint8_t* program)
{
    ProgramFields fields;
    fields.mode = ranged(oscillatorMode(program), kOscillatorSingle, kOscillatorDrum);
    fields.oscillator2BottomVelocity = ranged(program[kOscillator2BottomVelocityOffset], 0, 127);
    // The mode must already be set here, since drum() and isDouble() read it.
    fields.oscillators.push_back(readOscillator(program, 0, fields.drum()));
    if (fields.isDouble())
        fields.oscillators.push_back(readOscillator(program, 1, false));
    return fields;
}

std::string valueText(const ProgramValue& value)
{
    const std::string number = std::to_string(value.value);
    return value.inRange ? number : "[" + number + "]";
}

std::string signedValueText(const ProgramValue& value)
{
    const std::string number = (value.value > 0 ? "+" : "") + std::to_string(value.value);
    return value.inRange ? number : "[" + number + "]";
}

std::string multisampleText(const MultisampleField& field)
{
    return valueText(field.number) + (field.offsetStart ? " offset" : "");
}

std::string oscillatorModeText(const ProgramValue& mode)
{
    static constexpr std::array<std::string_view, 3> kWords{"single", "double", "drum"};
    // This test also guards the table below, which has no word for mode 3.
    if (!mode.inRange)
        return valueText(mode);
    return std::string(kWords[static_cast<std::size_t>(mode.value)]);
}

std::string_view filterTypeText(int type)
{
    static constexpr std::array<std::string_view, 4> kWords{"low pass", "high pass", "band pass", "band reject"};
    // The mask keeps the index inside the table for any int; 4 reads as 0.
    return kWords[static_cast<std::size_t>(type & 3)];
}

std::string_view filterRoutingText(int routing)
{
    static constexpr std::array<std::string_view, 4> kWords{"parallel", "serial", "single", "through"};
    return kWords[static_cast<std::size_t>(routing & 3)];
}

std::string_view octaveText(int octave)
{
    static constexpr std::array<std::string_view, 4> kWords{"32'", "16'", "8'", "4'"};
    return kWords[static_cast<std::size_t>(octave & 3)];
}

} // namespace quorvex

#pragma once

// std
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

class CMDIDoc;

/// What a program record (433 bytes, banks A-D) is made of, read in place and
/// never written, except for the drum kit number that Keep Links rewrites.
/// Values outside their published ranges are read as they stand and carry
/// inRange = false, so that a caller shows them marked instead of "correcting"
/// them. Solo programs have another layout and are not read here.

// --- oscillator mode: bits 0-1 of byte 17 ---

inline constexpr std::size_t kOscillatorModeOffset = 17;
enum OscillatorMode { kOscillatorSingle = 0, kOscillatorDouble = 1, kOscillatorDrum = 2 };

[[nodiscard]] inline int oscillatorMode(const std::uint8_t* program)
{
    return program[kOscillatorModeOffset] & 0x03;
}
[[nodiscard]] inline bool isDrumProgram(const std::uint8_t* program)
{
    return oscillatorMode(program) == kOscillatorDrum;
}

// --- the two oscillator blocks: 31-167 and, 137 bytes further, 168-304 ---

inline constexpr std::size_t kOscillatorBlockOffset = 31;
inline constexpr std::size_t kOscillatorBlockSize = 137;
/// Offsets inside an oscillator block.
inline constexpr std::size_t kLowMultisample = 0;  // two bytes: bit 7 offset start, then 15 bits
inline constexpr std::size_t kHighMultisample = 2; // the same; in drum mode the drum kit
inline constexpr std::size_t kLowLevel = 4;
inline constexpr std::size_t kHighLevel = 5;
inline constexpr std::size_t kVelocitySplit = 6;   // bottom velocity of the high multisample
inline constexpr std::size_t kPitch = 7;           // bits 0-4 transpose, bits 6-7 octave
inline constexpr std::size_t kTune = 8;            // signed 16 bits, MSB first
inline constexpr std::size_t kFilterTypes = 36;    // A bits 0-1, B bits 2-3, routing bits 4-5
inline constexpr std::size_t kFilterCutoff = 72;
inline constexpr std::size_t kFilterInputGain = 73;
inline constexpr std::size_t kFilterResonance = 74;
inline constexpr std::size_t kAmpLevel = 102;
/// Byte 18: the velocity from which oscillator 2 plays, in double mode.
inline constexpr std::size_t kOscillator2BottomVelocityOffset = 18;

/// The first byte of oscillator osc's block (0 or 1).
[[nodiscard]] inline std::size_t oscillatorOffset(int osc)
{
    return kOscillatorBlockOffset + kOscillatorBlockSize * static_cast<std::size_t>(osc);
}

/// The 15-bit number of a two-byte multisample field (bit 7 of its first byte left out).
[[nodiscard]] inline int fifteenBits(const std::uint8_t* field)
{
    return (field[0] & 0x7F) << 8 | field[1];
}

inline constexpr int kMultisampleCount = 415; // 0-414
/// The largest number the 15 bits of a multisample field hold.
inline constexpr int kMultisampleNumberLimit = 0x7FFF;
inline constexpr int kPublishedDrumKits = 24; // 0-23

/// The drum kit a drum-mode program plays: the 15 bits of bytes 33-34.
[[nodiscard]] inline int drumKit(const std::uint8_t* program)
{
    return fifteenBits(program + oscillatorOffset(0) + kHighMultisample);
}
/// Stores a drum kit number in the 15 bits of bytes 33-34; bit 7 of byte 33 stays.
inline void setDrumKit(std::uint8_t* program, int kit)
{
    std::uint8_t* field = program + oscillatorOffset(0) + kHighMultisample;
    field[0] = static_cast<std::uint8_t>((field[0] & 0x80) | ((kit >> 8) & 0x7F));
    field[1] = static_cast<std::uint8_t>(kit & 0xFF);
}

/// The multisample numbers oscillators in use play: both of oscillator 1,
/// and in double mode both of oscillator 2. A drum program plays none.
[[nodiscard]] std::vector<int> programMultisamples(const std::uint8_t* program);

/// The positions of the programs of program bank (0-3) of doc with an
/// oscillator in use that plays multisample `number` (programMultisamples).
[[nodiscard]] std::vector<int> programsPlayingMultisample(const CMDIDoc& doc, int programBank, int number);
/// The positions of the drum-mode programs of program bank (0-3) of doc that play drum kit `kit`.
[[nodiscard]] std::vector<int> programsPlayingKit(const CMDIDoc& doc, int programBank, int kit);

// --- the fields, read as a whole ---

/// One number of a record and whether it lies in its published range.
struct ProgramValue {
    int value = 0;
    bool inRange = true;
    friend bool operator==(const ProgramValue&, const ProgramValue&) = default;
};

struct MultisampleField {
    ProgramValue number;
    bool offsetStart = false;
    friend bool operator==(const MultisampleField&, const MultisampleField&) = default;
};

/// What one oscillator in use is made of. In drum mode `high` holds the drum kit.
struct OscillatorFields {
    int number = 1; ///< 1 or 2
    MultisampleField low, high;
    ProgramValue lowLevel, highLevel, velocitySplit;
    int octave = 0;            ///< 0-3: 32', 16', 8', 4'
    ProgramValue transpose;    ///< -16..15 as stored; -12..12 published
    ProgramValue tune;         ///< cents; -1200..1200 published
    int filterAType = 0, filterBType = 0, filterRouting = 0;
    int cutoff = 0, inputGain = 0, resonance = 0; ///< filter A of the oscillator
    int ampLevel = 0;
    friend bool operator==(const OscillatorFields&, const OscillatorFields&) = default;
};

struct ProgramFields {
    ProgramValue mode;                  ///< 0-2; 3 is out of range and read as single
    ProgramValue oscillator2BottomVelocity; ///< double mode only
    std::vector<OscillatorFields> oscillators; ///< the oscillators in use, 1 then 2
    [[nodiscard]] bool drum() const { return mode.value == kOscillatorDrum; }
    [[nodiscard]] bool isDouble() const { return mode.value == kOscillatorDouble; }
};

/// Reads the fields of a program record (433 bytes).
[[nodiscard]] ProgramFields readProgramFields(const std::uint8_t* program);

// --- words ---

/// "single", "double", "drum"; "[3]" for the value no mode has.
[[nodiscard]] std::string oscillatorModeText(const ProgramValue& mode);
/// "low pass", "high pass", "band pass", "band reject" for 0-3.
[[nodiscard]] std::string_view filterTypeText(int type);
/// "parallel", "serial", "single", "through" for 0-3.
[[nodiscard]] std::string_view filterRoutingText(int routing);
/// "32'", "16'", "8'", "4'" for 0-3.
[[nodiscard]] std::string_view octaveText(int octave);
/// The number; out of range in brackets, "[415]", as reports show values the program never writes.
[[nodiscard]] std::string valueText(const ProgramValue& value);
/// The number with its sign, "+2", "-15", "0"; out of range in brackets.
[[nodiscard]] std::string signedValueText(const ProgramValue& value);
/// "123", "123 offset" when the offset start bit is set; out of range "[415]".
[[nodiscard]] std::string multisampleText(const MultisampleField& field);

} // namespace quorvex

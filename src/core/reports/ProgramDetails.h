#pragma once

// core
#include "core/document/BankIndex.h"

// std
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorvex::reports {

/// What a program is made of, as Program Details and `quorvex-cli show` show
/// it: one line per part, numbers where the names are not published, values
/// outside their published ranges in brackets. For a program record (banks A-D):
///
///     Oscillator mode: double, OSC2 from velocity 90
///     OSC1 multisample 123 offset / 45, velocity split at 64
///     OSC1 level 127 / 100, octave 8', transpose +2, tune -15 cents
///     Filter 1A high pass, 1B band pass, serial
///     Filter 1A cutoff 99, input gain 80, resonance 20
///     Amp 1 level 117
///     OSC2 ...
///
/// A drum program has "OSC1 drum kit 5" and its pitch line instead of the
/// multisample and level lines; where kitName names the kit (not empty),
/// the line names it: "OSC1 drum kit Drums 003 Big Kit".
[[nodiscard]] std::vector<std::string> programDetailLines(const std::uint8_t* program,
                                                          const std::function<std::string(int kit)>& kitName = {});

/// The line above the details: "C 005  Name" (the bank's letter, the item's
/// number and the name as the list shows it).
[[nodiscard]] std::string programDetailsHeader(BankIndex bank, int number, const std::uint8_t* program);

/// The same as one JSON object: {"file", "bank", "number", "name", "mode",
/// "oscillator2BottomVelocity" (double mode), "oscillators": [...]}; a value
/// outside its range is the string of its number in brackets ("[415]").
[[nodiscard]] std::string programDetailsJson(const std::string& file, BankIndex bank, int number,
                                             const std::uint8_t* program);

/// The columns a list with details adds for a program: its oscillator mode,
/// the multisamples of each oscillator in use ("123 / 45"), the drum kit, and
/// the filter types of each oscillator in use ("1A low pass, 1B high pass").
struct ProgramColumns {
    std::string mode;
    std::string osc1Multisamples;
    std::string osc2Multisamples;
    std::string drumKit;
    std::string filterTypes;
};
[[nodiscard]] ProgramColumns programColumns(const std::uint8_t* program);

} // namespace quorvex::reports

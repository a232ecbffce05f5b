#pragma once

// core
#include "core/document/BankIndex.h"

// std
#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// PCG files shaped like those the instrument writes and its owners keep,
/// put together byte by byte (never by the writer under test).
namespace quorvex::test {

/// Which sections a file holds, and how many records each.
struct InstrumentFileShape {
    std::string what;
    std::vector<int> programBanks = {};     ///< banks 0-3 (A-D), in file order
    int soloPrograms = 0;
    std::vector<int> combinationBanks = {}; ///< banks 0-3 (A-D), in file order
    int drumKits = 0;
    int globalBlocks = 0;
    int mossPrograms = 0; ///< a MOSS section after the last one, described by entry 5
    /// The kind each absent entry 0-4 is written with: instruments mark an
    /// absent section by the high byte 0xFF and leave the low byte as it falls.
    std::array<std::uint16_t, 5> absentKinds = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
};

/// A file of that shape and the records in it.
struct InstrumentFile {
    std::vector<std::uint8_t> bytes;
    /// The records of each bank as the file holds them, by BankIndex.
    std::array<std::vector<std::vector<std::uint8_t>>, kBankCount> records;
    /// The MOSS section's bytes (its leading word and its programs).
    std::vector<std::uint8_t> moss;
};

/// Makes the file. Every record is random from `seed` but for its readable
/// name: "Prog A 000", "Combi B 017", "Solo 005", "Kit 11", "Moss 063"; the
/// global blocks carry readable category names ("PF 00" to "CU 15", with the
/// block's number from the second block on).
[[nodiscard]] InstrumentFile makeInstrumentFile(const InstrumentFileShape& shape, unsigned seed = 1);

/// The shapes of the files owners of the instrument keep, from one program
/// bank to a full V3 file, and one beyond what the commands allow.
[[nodiscard]] const std::vector<InstrumentFileShape>& instrumentFileShapes();

} // namespace quorvex::test

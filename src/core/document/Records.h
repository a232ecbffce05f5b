#pragma once

// std
#include <array>
#include <cstddef>
#include <cstdint>

namespace quorvex {

/// A fixed-size block of bytes, held exactly as it stands in a PCG file.
/// Records have no behaviour of their own; fields are read and written in
/// place by the functions of RecordFields.h. A new record is all zero bytes.
template <std::size_t N>
struct RecordBlock {
    static constexpr std::size_t kSize = N;
    std::array<std::uint8_t, N> bytes{};

    [[nodiscard]] std::uint8_t* data() { return bytes.data(); }
    [[nodiscard]] const std::uint8_t* data() const { return bytes.data(); }
    friend bool operator==(const RecordBlock&, const RecordBlock&) = default;
};

/// The records of each kind of bank. A record is known by its size alone: the
/// bank table (BankIndex.h) names a kind's size and the document holds its
/// records as blocks of that size.
using ProgramRecord = RecordBlock<433>;
using CombinationRecord = RecordBlock<388>;
using SoloRecord = RecordBlock<521>;
using DrumKitRecord = RecordBlock<1426>;
using GlobalRecord = RecordBlock<1177>;

} // namespace quorvex

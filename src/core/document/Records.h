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

struct ProgramRecord : RecordBlock<433> {};
struct CombinationRecord : RecordBlock<388> {};
struct SoloRecord : RecordBlock<521> {};
struct DrumKitRecord : RecordBlock<1426> {};
struct GlobalRecord : RecordBlock<1177> {};

/// The largest record size: a buffer of this many bytes holds a record of any bank.
inline constexpr std::size_t kMaxRecordSize = DrumKitRecord::kSize;

/// A caller's buffer for one record of whatever bank it reads from.
using RecordBuffer = std::array<std::uint8_t, kMaxRecordSize>;

} // namespace quorvex

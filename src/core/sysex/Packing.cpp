#include "Packing.h"

// std
#include <algorithm>

namespace quorvex::sysex {

void pack(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out)
{
    out.reserve(out.size() + packedSize(data.size()));
    for (std::size_t start = 0; start < data.size(); start += 7) {
        const std::size_t n = std::min<std::size_t>(7, data.size() - start);
        std::uint8_t top = 0;
        for (std::size_t j = 0; j < n; ++j)
            top |= static_cast<std::uint8_t>((data[start + j] >> 7) << j);
        out.push_back(top);
        for (std::size_t j = 0; j < n; ++j)
            out.push_back(data[start + j] & 0x7F);
    }
}

std::vector<std::uint8_t> pack(std::span<const std::uint8_t> data)
{
    std::vector<std::uint8_t> out;
    pack(data, out);
    return out;
}

std::size_t unpack(std::span<const std::uint8_t> packed, std::vector<std::uint8_t>& out)
{
    // Checked whole before anything is appended, so a refusal leaves `out` as it was.
    for (std::size_t i = 0; i < packed.size(); ++i)
        if (packed[i] & 0x80)
            return i;
    if (packed.size() % 8 == 1)
        return packed.size() - 1;
    out.reserve(out.size() + *unpackedSize(packed.size()));
    for (std::size_t start = 0; start < packed.size(); start += 8) {
        const std::uint8_t top = packed[start];
        const std::size_t n = std::min<std::size_t>(7, packed.size() - start - 1);
        for (std::size_t j = 0; j < n; ++j)
            out.push_back(static_cast<std::uint8_t>(packed[start + 1 + j] | (((top >> j) & 1) << 7)));
    }
    return packed.size();
}

} // namespace quorvex::sysex

/*
 * Serves reads by copying from a borrowed span and collects writes by appending to a vector.
 */
#include "ByteStream.h"

// core
#include "FileError.h"

// std
#include <algorithm>
#include <cstring>

namespace quorvex {

std::size_t MemoryReadStream::read(std::uint8_t* buffer, std::size_t n)
{
    // The position never passes the size, so the subtraction cannot wrap: 10 bytes, position 8 and
    // n 5 deliver 2.
    const std::size_t delivered = std::min(n, m_bytes.size() - m_position);
    if (delivered > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, delivered);
    m_position += delivered;
    return delivered;
}

void MemoryReadStream::write(const std::uint8_t*, std::size_t)
{
    throw FileError(FileErrorCode::SaveFailed, "write to a read stream");
}

std::size_t MemoryWriteStream::read(std::uint8_t*, std::size_t)
{
    return 0;
}

void MemoryWriteStream::write(const std::uint8_t* buffer, std::size_t n)
{
    // The source must not lie inside m_bytes itself, which insert forbids.
    m_bytes.insert(m_bytes.end(), buffer, buffer + n);
}

} // namespace quorvex

#pragma once

// std
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quorvex {

/// A sequential stream of bytes that a document is read from or written to.
/// It never seeks. Failures of the underlying medium are thrown as FileError.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    /// Reads up to n bytes into buffer; returns the number delivered (0 at the end).
    virtual std::size_t read(std::uint8_t* buffer, std::size_t n) = 0;
    /// Writes n bytes from buffer, or throws.
    virtual void write(const std::uint8_t* buffer, std::size_t n) = 0;
    /// Hands buffered bytes to the medium, or throws; a stream without a buffer does nothing.
    virtual void flush() {}
    /// How many bytes reading can still deliver, when the stream knows it (a
    /// file or memory); empty for a stream that does not (a pipe). Reading uses
    /// it to refuse a file that announces more than it holds before allocating.
    [[nodiscard]] virtual std::optional<std::size_t> remaining() const { return std::nullopt; }
};

/// The archive that Serialize works on: a byte stream and its direction.
class CArchive {
public:
    enum Mode { load, store };
    /// `fileName` is the path of the file the stream reads or writes, when
    /// there is one: reading looks at its name where the bytes alone do not
    /// say what the file is (isSyxContent).
    CArchive(ByteStream& stream, Mode mode, std::string fileName = {})
        : m_stream(stream), m_mode(mode), m_fileName(std::move(fileName)) {}
    [[nodiscard]] const std::string& GetFileName() const { return m_fileName; }

    [[nodiscard]] bool IsLoading() const { return m_mode == load; }
    /// Bytes the stream can still deliver, when it knows (ByteStream::remaining).
    [[nodiscard]] std::optional<std::size_t> Remaining() const { return m_stream.remaining(); }
    /// Reads up to n bytes; returns the number delivered.
    std::size_t Read(void* buffer, std::size_t n) { return m_stream.read(static_cast<std::uint8_t*>(buffer), n); }
    void Write(const void* buffer, std::size_t n) { m_stream.write(static_cast<const std::uint8_t*>(buffer), n); }

private:
    ByteStream& m_stream;
    Mode m_mode;
    std::string m_fileName;
};

/// Reads from bytes in memory (the fuzzer, tests and benchmarks use it).
class MemoryReadStream final : public ByteStream {
public:
    explicit MemoryReadStream(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    std::size_t read(std::uint8_t* buffer, std::size_t n) override;
    void write(const std::uint8_t* buffer, std::size_t n) override;
    [[nodiscard]] std::optional<std::size_t> remaining() const override { return m_bytes.size() - m_position; }
    [[nodiscard]] std::size_t position() const { return m_position; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

/// Collects written bytes in memory.
class MemoryWriteStream final : public ByteStream {
public:
    std::size_t read(std::uint8_t* buffer, std::size_t n) override;
    void write(const std::uint8_t* buffer, std::size_t n) override;
    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    [[nodiscard]] std::vector<std::uint8_t>& bytes() { return m_bytes; }
    /// Forgets the bytes written but keeps the memory, for writing again.
    void clear() { m_bytes.clear(); }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace quorvex

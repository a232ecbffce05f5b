#pragma once

// What both fuzz targets check, and the main() that replays inputs when the
// targets are built without libFuzzer (so a crash it found becomes a plain
// run: `replay_fuzz_reader crash-file`).

// core
#include "core/document/ByteStream.h"
#include "core/document/CMDIDoc.h"
#include "core/document/FileError.h"
#include "core/document/PcgHeader.h"
#include "core/document/BankIndex.h"

// std
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

namespace quorvex::fuzz {

/// Stops the run the way libFuzzer reports a finding.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

/// A stream that does not know its length, as a pipe: the reader then grows
/// the banks step by step instead of checking the length first.
class UnknownLengthStream final : public ByteStream {
public:
    explicit UnknownLengthStream(std::span<const std::uint8_t> bytes) : m_inner(bytes) {}
    std::size_t read(std::uint8_t* buffer, std::size_t n) override { return m_inner.read(buffer, n); }
    void write(const std::uint8_t* buffer, std::size_t n) override { m_inner.write(buffer, n); }
    [[nodiscard]] std::size_t position() const { return m_inner.position(); }

private:
    MemoryReadStream m_inner;
};

template <class Stream>
bool readFrom(CMDIDoc& doc, std::span<const std::uint8_t> bytes)
{
    Stream in(bytes);
    CArchive ar(in, CArchive::load);
    try {
        doc.Serialize(ar);
    } catch (const FileError&) {
        return false;
    }
    if (in.position() != bytes.size())
        fail("reading stopped before the end of the input");
    return true;
}

inline void checkSameContent(const CMDIDoc& a, const CMDIDoc& b);

/// Reads bytes into a document; false when the reader refused them, which
/// must be with a FileError and nothing else. The bytes are read twice, from
/// a stream that knows its length and from one that does not: both must give
/// the same answer and the same document.
inline bool read(CMDIDoc& doc, std::span<const std::uint8_t> bytes)
{
    const bool accepted = readFrom<MemoryReadStream>(doc, bytes);
    CMDIDoc again;
    if (readFrom<UnknownLengthStream>(again, bytes) != accepted)
        fail("a stream without a length changed the reader's answer");
    if (accepted)
        checkSameContent(doc, again);
    return accepted;
}

inline std::vector<std::uint8_t> write(CMDIDoc& doc)
{
    MemoryWriteStream out;
    CArchive ar(out, CArchive::store);
    doc.Serialize(ar);
    return out.bytes();
}

/// No bank holds more records than the file can describe: 128 per program,
/// combination and solo bank; drum kits and global blocks as many as their
/// 16-bit count holds (a file may hold more than the commands allow).
inline void checkCapacities(const CMDIDoc& doc)
{
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        const std::size_t limit = bank == kBankDrums || bank == kBankGlobals
            ? 0x7FFF
            : static_cast<std::size_t>(kBanks[static_cast<std::size_t>(bank)].capacity);
        if (bankStore(doc, bank)->size() > limit)
            fail("a bank holds more records than the file can describe");
    }
}

/// Every absent section of a written file has the entry FF FF 00 00 00 00 00 00.
inline void checkAbsentEntries(const std::vector<std::uint8_t>& file)
{
    for (std::size_t entry = 0; entry < 5; ++entry) {
        const std::uint8_t* e = file.data() + 32 + 8 * entry;
        if (e[0] == 0xFF && !std::equal(e, e + 8, kAbsentEntryBytes.begin()))
            fail("an absent section was written with another entry");
    }
}

/// Every bank and the kept trailing bytes are the same in both documents.
inline void checkSameContent(const CMDIDoc& a, const CMDIDoc& b)
{
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        const RecordStore& x = *bankStore(a, bank);
        const RecordStore& y = *bankStore(b, bank);
        if (x.size() != y.size())
            fail("a bank came back with another number of records");
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (x.isPlaceholder(i) != y.isPlaceholder(i))
                fail("a placeholder came back as an item, or an item as a placeholder");
            // A placeholder's bytes are a blank copy of whichever dump first
            // passed over its place, so they follow the order of the messages;
            // nothing but its mark is carried.
            if (x.isPlaceholder(i))
                continue;
            if (!std::equal(x.recordBytes(i), x.recordBytes(i) + x.recordSize(), y.recordBytes(i)))
                fail("a record came back changed");
        }
    }
    if (a.m_trailingBytes != b.m_trailingBytes)
        fail("the bytes after the last section came back changed");
}

} // namespace quorvex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#ifndef QUORVEX_WITH_LIBFUZZER
/// Replays every file named on the command line, and every file in every
/// folder named there.
int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (std::filesystem::is_directory(argv[i])) {
            for (const auto& e : std::filesystem::directory_iterator(argv[i]))
                if (e.is_regular_file())
                    inputs.push_back(e.path());
        } else {
            inputs.emplace_back(argv[i]);
        }
    }
    // A corpus that has gone missing must not pass as replayed.
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    for (const auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
#endif

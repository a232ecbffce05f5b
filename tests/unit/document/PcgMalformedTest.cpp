// Files the writer never produces and the reader refuses: malformed and
// truncated.

// core
#include "core/document/ByteStream.h"
#include "core/document/CMDIDoc.h"
#include "core/document/FileError.h"
#include "core/document/RecordFields.h"

// support
#include "PcgBuilder.h"

// std
#include <set>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// 66690 bytes: a two-byte bank word, then 128 solo records of 521 bytes.
constexpr std::uint32_t kSoloOf128 = 2 + 128 * 521;

/// A stream that does not know its length, as a pipe: reading then takes the
/// path that grows the banks step by step.
class UnknownLengthStream final : public ByteStream {
public:
    // Only read and write are passed on to m_inner, so a question about the length gets whatever
    // answer ByteStream itself gives.
    explicit UnknownLengthStream(const Bytes& bytes) : m_inner(bytes) {}
    std::size_t read(std::uint8_t* buffer, std::size_t n) override { return m_inner.read(buffer, n); }
    void write(const std::uint8_t* buffer, std::size_t n) override { m_inner.write(buffer, n); }

private:
    MemoryReadStream m_inner;
};

// Loads into a fresh document, so one run can't affect the next. Only FileError is turned into a
// code: any other exception, such as a failed allocation for a huge count, leaves this function
// and fails the test.
std::optional<FileErrorCode> readFailureFrom(ByteStream& stream)
{
    CMDIDoc doc;
    CArchive ar(stream, CArchive::load);
    try {
        doc.Serialize(ar);
    } catch (const FileError& e) {
        return e.code();
    }
    return std::nullopt;
}

/// Reads the bytes and returns the code it failed with, or nothing; a stream
/// that knows its length and one that does not must agree.
std::optional<FileErrorCode> readFailure(const Bytes& bytes)
{
    // Loading uses a stream up, so each of the two runs gets its own over the same bytes.
    MemoryReadStream known(bytes);
    UnknownLengthStream unknown(bytes);
    const auto withLength = readFailureFrom(known);
    const auto withoutLength = readFailureFrom(unknown);
    // EXPECT, not ASSERT: the ASSERT macros return without a value and don't compile in a function
    // that returns one.
    EXPECT_EQ(withLength, withoutLength);
    return withLength;
}

Bytes fullFile()
{
    CMDIDoc doc;
    fillAllBanks(doc);
    return fileBytes(doc);
}

} // namespace

TEST(PcgMalformed, FilesThatCannotBeRepresentedAreRefused)
{
    struct Case {
        const char* what;
        RawPcg file;
    };
    // A full program bank takes 2 + 128 * 433 = 55426 bytes and a combination bank 2 + 128 * 388 =
    // 49666, word included. In the marked-word row 0x0501 has nowhere to go: its low byte names
    // bank 1, already read, and its place as the second bank is bank 1 too.
    const Case cases[] = {
        {"shorter than the header", RawPcg().truncate(79)},
        {"bank word above 3", RawPcg().entry(0, 0, 1, 55426).word(4).records(128, 433)},
        {"bank word with low byte 7", RawPcg().entry(2, 2, 1, 49666).word(0x0107).records(128, 388)},
        {"program bank named twice", RawPcg().entry(0, 0, 2, 0).word(1).records(128, 433).word(1).records(128, 433)},
        {"combination bank named twice by plain words",
         RawPcg().entry(2, 2, 2, 0).word(0x0003).records(128, 388).word(0x0003).records(128, 388)},
        {"bank word with a high byte and low byte 7", RawPcg().entry(2, 2, 1, 49666).word(0x0507).records(128, 388)},
        {"marked word whose place is a bank already read",
         RawPcg().entry(2, 2, 2, 0).word(0x0001).records(128, 388).word(0x0501).records(128, 388)},
        {"five program banks", RawPcg().entry(0, 0, 5, 5 * 55426)},
        {"five combination banks", RawPcg().entry(2, 2, 5, 5 * 49666)},
        {"solo size 0", RawPcg().entry(1, 1, 1, 0).word(4)},
        {"solo size 1", RawPcg().entry(1, 1, 1, 1).word(4)},
        {"solo count 2", RawPcg().entry(1, 1, 2, 2 + 521).word(4).records(1, 521).word(4).records(1, 521)},
        {"129 solo programs", RawPcg().entry(1, 1, 1, 2 + 129 * 521).word(4).records(129, 521)},
        // Huge counts on a tiny file.
        {"4 program banks, no data", RawPcg().entry(0, 0, 4, 4 * 55426)},
        {"solo size 4 GB", RawPcg().entry(1, 1, 1, 0xFFFFFFFF).word(4)},
        {"128 solo programs, 1 present", RawPcg().entry(1, 1, 1, kSoloOf128).word(4).records(1, 521)},
        {"32767 drum kits", RawPcg().entry(3, 3, 32767, 0).word(0)},
        {"24 drum kits, no data", RawPcg().entry(3, 3, 24, 2 + 24 * 1426).word(0)},
        {"32767 global blocks", RawPcg().entry(4, 4, 32767, 0).records(1, 1177)},
        {"drum kit word missing", RawPcg().entry(3, 3, 0, 2)},
        {"solo word cut in half", RawPcg().entry(1, 1, 1, 2).append(Bytes{0x00})},
        {"last program record one byte short", RawPcg().entry(0, 0, 1, 55426).word(0).records(128, 433).truncate(80 + 55426 - 1)},
        {"global block one byte short", RawPcg().entry(4, 4, 1, 1177).records(1, 1176)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readFailure(c.file.bytes()), FileErrorCode::BadFormat) << c.what;
}

TEST(PcgMalformed, FileCutAtOrInsideAnySectionIsRefused)
{
    const auto full = fullFile();
    // Section starts, each bank's start, and a few bytes either side of each.
    const std::size_t programs = 80, solo = programs + 4 * 55426, combinations = solo + kSoloOf128,
                      drums = combinations + 4 * 49666, globals = drums + 2 + 24 * 1426;
    // A set, because the loops below overlap: 80, for one, is both the first program bank's start
    // and the last header cut.
    std::set<std::size_t> cuts;
    for (std::size_t b = 0; b < 4; ++b) {
        for (const std::size_t start : {programs + b * 55426, combinations + b * 49666}) {
            // 435 is 2 + 433, the exact end of the first program record, but it lies inside the
            // second combination record, which starts at 390.
            for (const std::size_t delta : {0, 1, 2, 3, 435, 20000})
                cuts.insert(start + delta);
            cuts.insert(start - 1);
        }
    }
    // The deltas are signed so that -1 can take the last byte off the section before. 600 lies
    // past the first solo record, which ends at 2 + 521 = 523, but inside the first kit and the
    // global block.
    for (const std::size_t start : {solo, drums, globals})
        for (const std::ptrdiff_t delta : {-1, 0, 1, 2, 3, 600})
            cuts.insert(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(start) + delta));
    cuts.insert(full.size() - 1);
    // Cuts the header at every eighth byte. The last cut, 80, leaves it whole, with entries that
    // promise sections and no data behind them.
    for (std::size_t cut = 0; cut < 81; cut += 8)
        cuts.insert(cut);
    for (const std::size_t cut : cuts) {
        if (cut == 0)
            continue; // zero bytes is the empty document, decided by the open procedure
        const Bytes cutFile(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(readFailure(cutFile), FileErrorCode::BadFormat) << "cut at " << cut;
    }
}

TEST(PcgMalformed, AbsentSectionsIgnoreTheirCounts)
{
    // Every entry absent but with counts: an empty document.
    const auto file = RawPcg().entry(0, 0xFFFF, 4, 0).entry(1, 0xFFFF, 1, 0).entry(3, 0xFFFF, 24, 0).entry(4, 0xFFFF, 1, 0);
    // 0xFFFF as the second value marks an entry absent. The file ends with the header, so a reader
    // that believed the count of 4 program banks would run out of bytes and fail.
    EXPECT_EQ(readFailure(file.bytes()), std::nullopt);
}

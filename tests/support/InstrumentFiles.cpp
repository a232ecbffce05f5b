/*
 * Builds PCG files for tests from a shape, together with the records they contain.
 * makeInstrumentFile lays down the header with its entries marked absent, then for each section
 * the shape asks for it overwrites the entry and has Writer append the body. Writer puts a record
 * into the file's bytes and, when it belongs to a bank, into that bank's expected records as well.
 * One random generator runs through the whole file, so the seed and the order of the sections
 * together decide the contents.
 */
#include "InstrumentFiles.h"

// core
#include "core/document/PcgHeader.h"
#include "core/document/RecordFields.h"

// std
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>

namespace quorvex::test {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kProgram = 433, kSolo = 521, kCombination = 388, kDrumKit = 1426, kGlobal = 1177;

/// Appends records of one kind to the file and to the expected records.
class Writer {
public:
    Writer(InstrumentFile& file, unsigned seed) : m_file(file), m_random(seed) {}

    void word(std::uint16_t value)
    {
        m_file.bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        m_file.bytes.push_back(static_cast<std::uint8_t>(value));
    }

    /// n records named by `nameFormat` with their number; bank -1 keeps them out of the banks (MOSS).
    Bytes records(BankIndex bank, int n, std::size_t size, const char* nameFormat)
    {
        Bytes all;
        // The name is written after the random fill, which would otherwise overwrite it. With the
        // format "Kit %02d" the twelfth record, i = 11, is named Kit 11.
        for (int i = 0; i < n; ++i) {
            Bytes record = randomBytes(size);
            char name[32];
            std::snprintf(name, sizeof name, nameFormat, i);
            setRecordName(record.data(), name);
            add(bank, record, all);
        }
        return all;
    }

    void globals(int n)
    {
        Bytes unused;
        static const char* const prefixes[] = {"PF", "PU", "CF", "CU"};
        for (int block = 0; block < n; ++block) {
            Bytes record = randomBytes(kGlobal);
            for (int table = 0; table < 4; ++table)
                for (int k = 0; k < kCategoriesPerTable; ++k) {
                    // The first block's names carry no block number; in the second, block = 1 and
                    // k = 3 give "PF 03 of 2", where 2 is the number of the block and not a total.
                    char name[32];
                    if (block == 0)
                        std::snprintf(name, sizeof name, "%s %02d", prefixes[table], k);
                    else
                        std::snprintf(name, sizeof name, "%s %02d of %d", prefixes[table], k, block + 1);
                    setCategoryName(record.data(), static_cast<CategoryTable>(table), k, name);
                }
            add(kBankGlobals, record, unused);
        }
    }

private:
    Bytes randomBytes(std::size_t size)
    {
        std::uniform_int_distribution<int> byte(0, 255);
        Bytes bytes(size);
        for (std::uint8_t& b : bytes)
            b = static_cast<std::uint8_t>(byte(m_random));
        return bytes;
    }

    void add(BankIndex bank, const Bytes& record, Bytes& all)
    {
        m_file.bytes.insert(m_file.bytes.end(), record.begin(), record.end());
        all.insert(all.end(), record.begin(), record.end());
        // A record outside the banks, such as a MOSS program with bank -1, still goes into the
        // file, but its index must not reach the array.
        if (isBank(bank))
            m_file.records[static_cast<std::size_t>(bank)].push_back(record);
    }

    InstrumentFile& m_file;
    std::mt19937 m_random;
};

// Overwrites one eight-byte header entry. Entry 5 starts at 32 + 8 * 5 = 72 and so ends at byte
// 80, the header's end. The address is taken afresh from the vector at each call, since appended
// sections may have moved its storage.
void setEntry(Bytes& bytes, int index, std::uint16_t kind, std::int16_t count, std::uint32_t size)
{
    std::uint8_t* e = bytes.data() + 32 + 8 * index;
    writeBigEndian16(e, kind);
    writeBigEndian16(e + 2, static_cast<std::uint16_t>(count));
    writeBigEndian32(e + 4, size);
}

} // namespace

InstrumentFile makeInstrumentFile(const InstrumentFileShape& shape, unsigned seed)
{
    InstrumentFile file;
    Bytes& bytes = file.bytes;
    // The header: signature, format word 5, header size 80, then the entries.
    bytes.assign(PcgHeader::kSize, 0);
    const std::uint8_t start[] = {'K', 'O', 'R', 'G', 0x3B, 0x00, 0x00, 0x05};
    std::copy(std::begin(start), std::end(start), bytes.begin());
    writeBigEndian32(bytes.data() + 24, 80);
    // A section that is present overwrites its entry below, so a kind given for it in absentKinds
    // has no effect.
    for (int index = 0; index < 5; ++index)
        setEntry(bytes, index, shape.absentKinds[static_cast<std::size_t>(index)], 0, 0);
    setEntry(bytes, 5, 0xFFFF, 0, 0);

    Writer w(file, seed);
    const auto bankCount = [](const std::vector<int>& banks) { return static_cast<std::int16_t>(banks.size()); };
    if (!shape.programBanks.empty()) {
        // Entries hold no offset, so the size must equal the bytes appended below, leading bank
        // words included. The count is the number of banks, not of programs.
        setEntry(bytes, kSectionPrograms, 0, bankCount(shape.programBanks),
                 static_cast<std::uint32_t>(shape.programBanks.size()) * kProgramBankBytes);
        for (int bank : shape.programBanks) {
            const std::string format = std::string("Prog ") + static_cast<char>('A' + bank) + " %03d";
            w.word(static_cast<std::uint16_t>(bank));
            w.records(bank, kRecordsPerBank, kProgram, format.c_str());
        }
    }
    if (shape.soloPrograms > 0) {
        // One bank however many programs it holds, so the count is 1; 64 programs make 2 + 521 *
        // 64 = 33346 bytes.
        setEntry(bytes, kSectionSolo, 1, 1, static_cast<std::uint32_t>(2 + kSolo * shape.soloPrograms));
        w.word(4);
        w.records(kBankSolo, shape.soloPrograms, kSolo, "Solo %03d");
    }
    if (!shape.combinationBanks.empty()) {
        setEntry(bytes, kSectionCombinations, 2, bankCount(shape.combinationBanks),
                 static_cast<std::uint32_t>(shape.combinationBanks.size()) * kCombinationBankBytes);
        for (int bank : shape.combinationBanks) {
            const std::string format = std::string("Combi ") + static_cast<char>('A' + bank) + " %03d";
            w.word(static_cast<std::uint16_t>(bank));
            // Combination banks come after the four program banks in BankIndex, so bank 1 (B) is
            // recorded at index 5, while its word in the file stays 1.
            w.records(4 + bank, kRecordsPerBank, kCombination, format.c_str());
        }
    }
    if (shape.drumKits > 0) {
        // Here the count is the number of kits: 12 kits give count 12 and 2 + 1426 * 12 = 17114
        // bytes.
        setEntry(bytes, kSectionDrumKits, 3, static_cast<std::int16_t>(shape.drumKits),
                 static_cast<std::uint32_t>(2 + kDrumKit * shape.drumKits));
        w.word(0);
        w.records(kBankDrums, shape.drumKits, kDrumKit, "Kit %02d");
    }
    if (shape.globalBlocks > 0) {
        setEntry(bytes, kSectionGlobals, 4, static_cast<std::int16_t>(shape.globalBlocks),
                 static_cast<std::uint32_t>(kGlobal * shape.globalBlocks));
        w.globals(shape.globalBlocks);
    }
    if (shape.mossPrograms > 0) {
        setEntry(bytes, 5, 5, 1, static_cast<std::uint32_t>(2 + kSolo * shape.mossPrograms));
        // An offset and not an iterator, because the appends below can reallocate the vector.
        const std::size_t mossStart = bytes.size();
        w.word(4);
        w.records(-1, shape.mossPrograms, kSolo, "Moss %03d");
        file.moss.assign(bytes.begin() + static_cast<std::ptrdiff_t>(mossStart), bytes.end());
    }
    return file;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Members a shape leaves out take their defaults.
const std::vector<InstrumentFileShape>& instrumentFileShapes()
{
    // The published dump of a one-bank file marks the absent drum kit section
    // FF 00 and the other absent ones FF FF; a few shapes below do the same.
    static const std::vector<InstrumentFileShape> shapes = {
        {.what = "program bank A only",
         .programBanks = {0},
         .absentKinds = {0xFFFF, 0xFFFF, 0xFFFF, 0xFF00, 0xFFFF}},
        {.what = "programs A and B with globals", .programBanks = {0, 1}, .globalBlocks = 1},
        {.what = "A, B, solo 64, combinations A and B, 12 drum kits and globals",
         .programBanks = {0, 1},
         .soloPrograms = 64,
         .combinationBanks = {0, 1},
         .drumKits = 12,
         .globalBlocks = 1},
        {.what = "A-D, combinations A-D, 24 drum kits, globals and a MOSS section of 64 programs",
         .programBanks = {0, 1, 2, 3},
         .combinationBanks = {0, 1, 2, 3},
         .drumKits = 24,
         .globalBlocks = 1,
         .mossPrograms = 64,
         .absentKinds = {0xFFFF, 0xFF00, 0xFFFF, 0xFFFF, 0xFFFF}},
        {.what = "a MOSS section alone", .mossPrograms = 128, .absentKinds = {0xFF00, 0xFF00, 0xFF00, 0xFF00, 0xFF00}},
        {.what = "solo 128 alone", .soloPrograms = 128, .absentKinds = {0xFF00, 0xFFFF, 0xFF01, 0xFF00, 0xFFFF}},
        {.what = "program A and globals",
         .programBanks = {0},
         .globalBlocks = 1,
         .absentKinds = {0xFFFF, 0xFFFF, 0xFFFF, 0xFF00, 0xFFFF}},
        {.what = "programs A and B, 25 drum kits and two global blocks",
         .programBanks = {0, 1},
         .drumKits = 25,
         .globalBlocks = 2},
    };
    return shapes;
}

} // namespace quorvex::test

/*
 * Makes the test data for documents: single records, filled banks, whole files in memory or on
 * disk, and temporary folders. The fill functions build records with makeRecordBytes and append
 * them to the bank's store, so they add to what a document already holds. fileBytes and readBytes
 * run the document's own Serialize over memory streams, and the disk helpers add file access
 * around such bytes. RawPcg instead edits a serialised empty document by hand, which allows files
 * whose header and contents disagree.
 */
#include "PcgBuilder.h"

// core
#include "core/document/ByteStream.h"
#include "core/document/ProgramFields.h"
#include "core/document/RecordFields.h"

// std
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quorvex::test {

// The fill goes in first, then the name and the category byte over it. Global blocks take no name,
// and banks without categories ignore that argument. An invalid bank gives an empty vector.
std::vector<std::uint8_t> makeRecordBytes(BankIndex bank, std::string_view name, std::uint8_t categories,
                                          std::uint8_t fill)
{
    if (!isBank(bank))
        return {};
    const BankInfo& info = kBanks[static_cast<std::size_t>(bank)];
    std::vector<std::uint8_t> bytes(info.recordSize, fill);
    if (bank != kBankGlobals)
        setRecordName(bytes.data(), name);
    if (info.hasCategories)
        bytes[kCategoriesOffset] = categories;
    return bytes;
}

namespace {

// Picks one bank to stand for each record type, since record size and layout are looked up by
// bank: 0 serves for programs and 4, the first combination bank, for combinations.
template <class Record>
BankIndex bankOfKind()
{
    if constexpr (std::is_same_v<Record, ProgramRecord>)
        return 0;
    else if constexpr (std::is_same_v<Record, CombinationRecord>)
        return 4;
    else if constexpr (std::is_same_v<Record, SoloRecord>)
        return kBankSolo;
    else if constexpr (std::is_same_v<Record, DrumKitRecord>)
        return kBankDrums;
    else
        return kBankGlobals;
}

// Turns an unknown bank into an exception, so the fill functions can use the store without a null
// check.
RecordStore& store(CMDIDoc& doc, BankIndex bank)
{
    RecordStore* s = bankStore(doc, bank);
    if (s == nullptr)
        throw std::invalid_argument("no bank " + std::to_string(bank));
    return *s;
}

} // namespace

template <class Record>
Record makeRecord(std::string_view name, std::uint8_t categories, std::uint8_t fill)
{
    const auto bytes = makeRecordBytes(bankOfKind<Record>(), name, categories, fill);
    Record r;
    std::copy(bytes.begin(), bytes.end(), r.bytes.begin());
    return r;
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here; a new record type needs its own line.
template ProgramRecord makeRecord<ProgramRecord>(std::string_view, std::uint8_t, std::uint8_t);
template CombinationRecord makeRecord<CombinationRecord>(std::string_view, std::uint8_t, std::uint8_t);
template SoloRecord makeRecord<SoloRecord>(std::string_view, std::uint8_t, std::uint8_t);
template DrumKitRecord makeRecord<DrumKitRecord>(std::string_view, std::uint8_t, std::uint8_t);
template GlobalRecord makeRecord<GlobalRecord>(std::string_view, std::uint8_t, std::uint8_t);

ProgramRecord makeProgram(std::string_view name, int mode, std::array<int, 4> words)
{
    ProgramRecord record = makeRecord<ProgramRecord>(name);
    record.bytes[kOscillatorModeOffset] = static_cast<std::uint8_t>(mode);
    // Words 0 and 1 are the low and high multisample of oscillator 0, words 2 and 3 those of
    // oscillator 1. Each is stored high byte first: words[2] = 0x0103 puts 01 03 in the low field
    // of oscillator 1.
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::uint8_t* field = record.data() + oscillatorOffset(static_cast<int>(i / 2))
            + (i % 2 == 0 ? kLowMultisample : kHighMultisample);
        field[0] = static_cast<std::uint8_t>((words[i] >> 8) & 0xFF);
        field[1] = static_cast<std::uint8_t>(words[i] & 0xFF);
    }
    return record;
}

std::size_t fillBank(CMDIDoc& doc, BankIndex bank, const std::vector<std::string>& names, std::uint8_t categories)
{
    RecordStore& s = store(doc, bank);
    for (const std::string& name : names)
        s.appendBytes(makeRecordBytes(bank, name, categories).data());
    return s.size();
}

// Numbers continue from the records already present: three more records in a bank of 5 end in 005,
// 006 and 007. Returns the bank's new size.
std::size_t fillBank(CMDIDoc& doc, BankIndex bank, int count, std::string_view prefix)
{
    RecordStore& s = store(doc, bank);
    for (int i = 0; i < count; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, " %03d", static_cast<int>(s.size()));
        // The category value wraps at a byte: i = 40 in bank 3 gives 283, stored as 27. It counts
        // from this call's first record, unlike the number in the name.
        auto bytes = makeRecordBytes(bank, std::string(prefix) + number, static_cast<std::uint8_t>(i * 7 + bank));
        // Every byte past the name depends on bank, position and offset.
        const std::size_t firstFree = bank == kBankGlobals ? 0 : kCategoriesOffset + 1;
        // Worked modulo 256: offset 100 of the record at position 2 in bank 1 gets 3100 + 34 + 101
        // = 3235, stored as 163. As 17 is odd, the value at one offset repeats only after 256
        // positions in a bank.
        for (std::size_t b = firstFree; b < bytes.size(); ++b)
            bytes[b] = static_cast<std::uint8_t>(b * 31 + s.size() * 17 + static_cast<std::size_t>(bank) * 101);
        s.appendBytes(bytes.data());
    }
    return s.size();
}

std::size_t fillBankRandom(CMDIDoc& doc, BankIndex bank, const std::vector<std::string>& names,
                           std::mt19937& random)
{
    RecordStore& s = store(doc, bank);
    std::uniform_int_distribution<int> byte(0, 255);
    // The random part begins right after the name and so covers the category byte too; a global
    // block is random throughout. The caller's generator is advanced, so a second call yields
    // different bytes.
    const std::size_t firstFree = bank == kBankGlobals ? 0 : kNameLength;
    for (const std::string& name : names) {
        auto bytes = makeRecordBytes(bank, name);
        for (std::size_t b = firstFree; b < bytes.size(); ++b)
            bytes[b] = static_cast<std::uint8_t>(byte(random));
        s.appendBytes(bytes.data());
    }
    return s.size();
}

void fillAllBanks(CMDIDoc& doc)
{
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        // Existing records stay and only the gap is filled: a bank with room for 128 that holds
        // 100 gets 28 more, numbered 100 to 127.
        const int missing = kBanks[static_cast<std::size_t>(bank)].capacity - static_cast<int>(store(doc, bank).size());
        if (missing > 0)
            fillBank(doc, bank, missing, kBanks[static_cast<std::size_t>(bank)].label);
    }
}

void fillAllBanksDiffering(CMDIDoc& doc)
{
    fillAllBanks(doc);
    // Flipping bits with a nonzero mask is certain to change the last byte, whatever it held, and
    // leaves the size and name alone. Records that were there before the fill are changed as well,
    // and a second call on the full document restores them.
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        RecordStore& records = store(doc, bank);
        for (std::size_t i = 0; i < records.size(); ++i)
            records.recordBytes(i)[records.recordSize() - 1] ^= 0x5A;
    }
}

std::vector<std::uint8_t> bankRecordBytes(const CMDIDoc& doc, BankIndex bank, std::size_t first, std::size_t count)
{
    const RecordStore& store = *bankStore(doc, bank);
    std::vector<std::uint8_t> bytes;
    // Stops at the end of the bank, so a large count means "the rest". Comparing i - first avoids
    // the overflow that first + count could have.
    for (std::size_t i = first; i < store.size() && i - first < count; ++i)
        bytes.insert(bytes.end(), store.recordBytes(i), store.recordBytes(i) + store.recordSize());
    return bytes;
}

// An unknown bank gives an empty list, the same as a bank without records.
std::vector<std::string> bankNames(const CMDIDoc& doc, BankIndex bank)
{
    const RecordStore* s = bankStore(doc, bank);
    std::vector<std::string> names;
    if (s == nullptr)
        return names;
    for (std::size_t i = 0; i < s->size(); ++i)
        names.push_back(recordName(s->recordBytes(i)));
    return names;
}

// The document is not const because the same Serialize both stores and loads, depending on the
// archive's mode.
std::vector<std::uint8_t> fileBytes(CMDIDoc& doc)
{
    MemoryWriteStream out;
    CArchive ar(out, CArchive::store);
    doc.Serialize(ar);
    return out.bytes();
}

void readBytes(CMDIDoc& doc, std::span<const std::uint8_t> bytes)
{
    MemoryReadStream in(bytes);
    CArchive ar(in, CArchive::load);
    doc.Serialize(ar);
}

void writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Written bytes may still sit in the stream's buffer, so the flush comes before the check. A
    // file that could not be opened fails here too.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void readFile(CMDIDoc& doc, const std::filesystem::path& path)
{
    const auto bytes = readFileBytes(path);
    readBytes(doc, bytes);
}

RawPcg::RawPcg()
{
    CMDIDoc empty;
    m_bytes = fileBytes(empty);
}

// Changes the header alone and neither adds nor checks section data. The index must be 0 to 5, and
// the call must come before truncate() cuts into the header, because it writes in place.
RawPcg& RawPcg::entry(int index, std::uint16_t kind, std::int16_t count, std::uint32_t size)
{
    std::uint8_t* e = m_bytes.data() + 32 + 8 * index;
    writeBigEndian16(e, kind);
    writeBigEndian16(e + 2, static_cast<std::uint16_t>(count));
    writeBigEndian32(e + 4, size);
    return *this;
}

RawPcg& RawPcg::word(std::uint16_t value)
{
    std::uint8_t b[2];
    writeBigEndian16(b, value);
    m_bytes.insert(m_bytes.end(), b, b + 2);
    return *this;
}

// Each record is filled with one value, a step higher than the last and wrapping at a byte: fill
// 0xFE with three records gives FE, FF and 00.
RawPcg& RawPcg::records(std::size_t n, std::size_t recordSize, std::uint8_t fill)
{
    for (std::size_t i = 0; i < n; ++i)
        m_bytes.insert(m_bytes.end(), recordSize, static_cast<std::uint8_t>(fill + i));
    return *this;
}

RawPcg& RawPcg::append(std::span<const std::uint8_t> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

// n is the length to keep, not the number of bytes to drop. The minimum keeps resize from padding
// a shorter file with zeros.
RawPcg& RawPcg::truncate(std::size_t n)
{
    m_bytes.resize(std::min(n, m_bytes.size()));
    return *this;
}

TempDir::TempDir()
{
    // mkdtemp creates the folder and writes its final name over the X characters, so the pattern
    // has to be a modifiable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvex-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary directory");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Tests make files read-only; give write access back so everything can go.
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_path, ignored))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
    // The iterator above does not visit the folder itself, and deleting its entries needs write
    // access to it.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> TempDir::entries() const
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(m_path))
        names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare the list directly.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace quorvex::test

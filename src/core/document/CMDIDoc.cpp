#include "CMDIDoc.h"

// core
#include "ByteStream.h"
#include "FileError.h"
#include "RecordFields.h"
#include "SyxFile.h"

// std
#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

namespace quorvex {

namespace {

static_assert(sizeof(ProgramRecord) == ProgramRecord::kSize && sizeof(SoloRecord) == SoloRecord::kSize
                  && sizeof(CombinationRecord) == CombinationRecord::kSize
                  && sizeof(DrumKitRecord) == DrumKitRecord::kSize && sizeof(GlobalRecord) == GlobalRecord::kSize,
              "records must be packed byte blocks so that a bank is one contiguous run of bytes");

constexpr int kMaxSoloRecords = 128;
/// The most drum kits or global blocks a directory entry can count (a signed
/// 16-bit number). Files hold more of them than the commands allow (24 kits,
/// one block), and such a file is kept as it is.
constexpr std::size_t kMaxCountedRecords = 0x7FFF;

[[noreturn]] void badFormat(const std::string& detail)
{
    throw FileError(FileErrorCode::BadFormat, detail);
}

std::uint16_t readWord(CArchive& ar, const char* what)
{
    std::uint8_t bytes[2];
    if (ar.Read(bytes, 2) != 2)
        badFormat(std::string("file ends inside the ") + what);
    return readBigEndian16(bytes);
}

void writeWord(CArchive& ar, std::uint16_t value)
{
    std::uint8_t bytes[2];
    writeBigEndian16(bytes, value);
    ar.Write(bytes, 2);
}

/// Appends n records read from the archive to a container, or throws when the
/// file ends before all n are complete; no record is kept that was not read
/// whole. Memory follows the bytes that are really there, never a header's
/// number alone: a stream that knows its length is checked first; otherwise
/// the container grows by at most the number of records read so far.
template <class Record>
void readRecords(CArchive& ar, RecordContainer<Record>& container, std::size_t n, const char* what)
{
    const std::size_t old = container.size();
    const std::optional<std::size_t> remaining = ar.Remaining();
    if (remaining && *remaining / Record::kSize < n)
        badFormat(std::string("file ends inside the ") + what);
    std::size_t done = 0;
    while (done < n) {
        const std::size_t step = remaining ? n : std::min(n - done, std::max<std::size_t>(done, 1));
        container.resize(old + done + step);
        const std::size_t wanted = step * Record::kSize;
        if (ar.Read(container.recordBytes(old + done), wanted) != wanted) {
            container.resize(old);
            badFormat(std::string("file ends inside the ") + what);
        }
        done += step;
    }
}

template <class Record>
void writeRecords(CArchive& ar, const RecordContainer<Record>& container)
{
    if (!container.empty())
        ar.Write(container.begin(), container.size() * Record::kSize);
}

/// Reads a program or combination section: count banks, each a bank word,
/// then 128 records.
///
/// The low byte of the word names bank A-D; the high byte carries something
/// else in instrument files and is not part of the number. Factory files hold
/// words such as 0x0500 for their second bank, whose low byte repeats a bank
/// already read: a word with a high byte whose low byte names a bank already
/// read stands for the bank of its place in the section. A plain word that
/// names a bank twice, or a low byte above 3, still makes the file malformed.
template <class Record>
void readBankSection(CArchive& ar, std::array<RecordContainer<Record>, 4>& banks, int count, const char* what)
{
    std::array<bool, 4> seen{};
    for (int i = 0; i < count; ++i) {
        const std::uint16_t word = readWord(ar, what);
        int bank = word & 0xFF;
        if (bank > 3)
            badFormat(std::string(what) + ": bank word names bank " + std::to_string(bank));
        const bool marked = (word >> 8) != 0;
        if (seen[bank] && marked)
            bank = i;
        if (seen[bank] || !banks[bank].empty())
            badFormat(std::string(what) + ": bank " + std::to_string(bank) + " appears twice");
        seen[bank] = true;
        readRecords(ar, banks[bank], kRecordsPerBank, what);
    }
}

template <class Banks>
void checkCapacity(const Banks& banks, std::size_t capacity, const char* what)
{
    for (const auto& bank : banks) {
        std::size_t size;
        if constexpr (std::is_pointer_v<std::decay_t<decltype(bank)>>)
            size = bank->size();
        else
            size = bank.size();
        if (size > capacity)
            throw FileError(FileErrorCode::SaveFailed,
                            std::string(what) + " holds " + std::to_string(size) + " records, more than "
                                + std::to_string(capacity));
    }
}

/// A copy of the template record whose name is sixteen spaces.
template <class Record>
Record filler(const Record& templateRecord)
{
    Record r = templateRecord;
    std::memset(r.data(), ' ', kNameLength);
    return r;
}

template <class Record>
void fillUpTo(RecordContainer<Record>& bank, std::size_t from, std::size_t to)
{
    if (bank.size() >= from && bank.size() < to)
        bank.insert(bank.size(), to - bank.size(), filler(bank.back()));
}

/// Fills program or combination banks A-D to 128 records: a short bank from
/// its own last record, an empty bank from its partner's first record (A and B
/// are partners, and so are C and D). The order A, B, C, D matters.
template <class Record>
void fillPartnerBanks(std::array<RecordContainer<Record>, 4>& banks)
{
    for (std::size_t i = 0; i < 4; ++i) {
        auto& bank = banks[i];
        const auto& partner = banks[i ^ 1];
        if (!bank.empty())
            fillUpTo(bank, 1, kRecordsPerBank);
        else if (!partner.empty())
            bank.insert(0, kRecordsPerBank, filler(partner[0]));
    }
}

template <class Record>
int nonEmptyBanks(const std::array<RecordContainer<Record>, 4>& banks)
{
    return static_cast<int>(std::count_if(banks.begin(), banks.end(), [](const auto& b) { return !b.empty(); }));
}

PcgSectionEntry entry(bool present, std::uint16_t kind, std::size_t count, std::size_t size)
{
    if (!present)
        return {};
    return {kind, static_cast<std::int16_t>(count), static_cast<std::uint32_t>(size)};
}

} // namespace

bool CMDIDoc::OnNewDocument()
{
    SetPathName({});
    SetModifiedFlag(false);
    m_history.reset(*this);
    return true;
}

void CMDIDoc::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        read(ar);
    else
        write(ar);
}

void CMDIDoc::read(CArchive& ar)
{
    std::uint8_t headerBytes[PcgHeader::kSize];
    const std::size_t got = ar.Read(headerBytes, sizeof headerBytes);
    // A PCG file starts with its signature; a .syx stream with a message.
    if (got > 0 && headerBytes[0] == 0xF0) {
        std::vector<std::uint8_t> bytes(headerBytes, headerBytes + got);
        if (const auto remaining = ar.Remaining())
            bytes.reserve(got + *remaining);
        std::uint8_t chunk[65536];
        while (const std::size_t more = ar.Read(chunk, sizeof chunk))
            bytes.insert(bytes.end(), chunk, chunk + more);
        m_format = DocumentFormat::Syx;
        readSyx(*this, bytes);
        return;
    }
    if (got != sizeof headerBytes)
        badFormat("file ends inside the header");
    m_header = PcgHeader::decode(headerBytes);
    m_header.reserved2 = 0;
    const auto& entries = m_header.entries;

    if (const auto& e = entries[kSectionPrograms]; e.present() && e.count > 0) {
        if (e.count > 4)
            badFormat("program section announces " + std::to_string(e.count) + " banks");
        readBankSection(ar, m_programBanks, e.count, "program section");
    }

    if (const auto& e = entries[kSectionSolo]; e.present() && e.count > 0) {
        // A second solo bank would be read with the whole section's record
        // count and run into the sections behind it.
        if (e.count > 1)
            badFormat("solo section announces " + std::to_string(e.count) + " banks");
        if (e.size < 2)
            badFormat("solo section is " + std::to_string(e.size) + " bytes long");
        readWord(ar, "solo section");
        const std::uint32_t n = (e.size - 2) / SoloRecord::kSize;
        if (n > kMaxSoloRecords)
            badFormat("solo section announces " + std::to_string(n) + " programs");
        readRecords(ar, m_soloBank, n, "solo section");
    }

    if (const auto& e = entries[kSectionCombinations]; e.present() && e.count > 0) {
        if (e.count > 4)
            badFormat("combination section announces " + std::to_string(e.count) + " banks");
        readBankSection(ar, m_combinationBanks, e.count, "combination section");
    }

    if (const auto& e = entries[kSectionDrumKits]; e.present()) {
        // The leading word is consumed even when the section holds no kits.
        readWord(ar, "drum kit section");
        if (e.count > 0)
            readRecords(ar, m_drumKits, static_cast<std::size_t>(e.count), "drum kit section");
    }

    if (const auto& e = entries[kSectionGlobals]; e.present() && e.count > 0) {
        readRecords(ar, m_globals, static_cast<std::size_t>(e.count), "globals section");
    }

    // Whatever follows the last section is kept as it stands, so that saving
    // gives it back (V3 instruments put their MOSS programs there).
    m_trailingBytes.clear();
    std::uint8_t chunk[65536];
    while (const std::size_t got = ar.Read(chunk, sizeof chunk))
        m_trailingBytes.insert(m_trailingBytes.end(), chunk, chunk + got);
}

void CMDIDoc::write(CArchive& ar)
{
    if (m_format == DocumentFormat::Syx) {
        // Nothing is filled: a bank that is not full travels as single dumps.
        writeSyx(*this, [&ar](std::span<const std::uint8_t> message) { ar.Write(message.data(), message.size()); });
        return;
    }

    // The commands keep every bank within its capacity. A bank beyond what
    // the file can describe would make a file that reads back with records in
    // the wrong banks, or one this program refuses to open, so nothing is
    // written at all. More drum kits or global blocks than the commands allow
    // come only from a file, which described them, and are written back.
    checkCapacity(m_programBanks, kRecordsPerBank, "program bank");
    checkCapacity(m_combinationBanks, kRecordsPerBank, "combination bank");
    checkCapacity(std::array{&m_soloBank}, kMaxSoloRecords, "solo bank");
    checkCapacity(std::array{&m_drumKits}, kMaxCountedRecords, "drum kit bank");
    checkCapacity(std::array{&m_globals}, kMaxCountedRecords, "globals bank");

    // Step 1: fill short banks to the sizes the layout expects.
    fillPartnerBanks(m_programBanks);
    fillPartnerBanks(m_combinationBanks);
    fillUpTo(m_soloBank, 1, 64);
    fillUpTo(m_soloBank, 65, 128);
    fillUpTo(m_drumKits, 1, 12);
    fillUpTo(m_drumKits, 13, 24);
    // The fillers belong to the last change: undoing it takes them away too,
    // and redoing it gives back the document as it was saved.
    m_history.amend(*this);
    // Every view rebuilds its list, so the fillers show: before the writing,
    // since they stay in the document also when the writing fails.
    UpdateAllViews(nullptr);

    // Step 2: the header, from fixed values and the container sizes.
    PcgHeader& h = m_header;
    h.signature = {'K', 'O', 'R', 'G', 0x3B, 0x00};
    h.formatWord = 5;
    h.reserved1 = {};
    h.headerSize = 80;
    h.reserved2 = 0;
    const int programBanks = nonEmptyBanks(m_programBanks);
    const int combinationBanks = nonEmptyBanks(m_combinationBanks);
    h.entries[kSectionPrograms] = entry(programBanks > 0, 0, programBanks, programBanks * kProgramBankBytes);
    h.entries[kSectionSolo] = entry(!m_soloBank.empty(), 1, 1, 2 + SoloRecord::kSize * m_soloBank.size());
    h.entries[kSectionCombinations]
        = entry(combinationBanks > 0, 2, combinationBanks, combinationBanks * kCombinationBankBytes);
    h.entries[kSectionDrumKits]
        = entry(!m_drumKits.empty(), 3, m_drumKits.size(), 2 + DrumKitRecord::kSize * m_drumKits.size());
    h.entries[kSectionGlobals] = entry(!m_globals.empty(), 4, m_globals.size(), GlobalRecord::kSize * m_globals.size());
    h.entries[5] = {};
    // Entry 5 describes the bytes kept from behind the last section; without
    // them it is the fixed absent entry.
    if (m_trailingBytes.empty())
        h.entry5Bytes = kAbsentEntryBytes;

    // Step 3: the output.
    std::uint8_t headerBytes[PcgHeader::kSize];
    h.encode(headerBytes);
    ar.Write(headerBytes, sizeof headerBytes);
    for (std::uint16_t i = 0; i < 4; ++i) {
        if (!m_programBanks[i].empty()) {
            writeWord(ar, i);
            writeRecords(ar, m_programBanks[i]);
        }
    }
    if (!m_soloBank.empty()) {
        writeWord(ar, 4);
        writeRecords(ar, m_soloBank);
    }
    for (std::uint16_t i = 0; i < 4; ++i) {
        if (!m_combinationBanks[i].empty()) {
            writeWord(ar, i);
            writeRecords(ar, m_combinationBanks[i]);
        }
    }
    if (!m_drumKits.empty()) {
        writeWord(ar, 0);
        writeRecords(ar, m_drumKits);
    }
    writeRecords(ar, m_globals);
    if (!m_trailingBytes.empty())
        ar.Write(m_trailingBytes.data(), m_trailingBytes.size());
}

} // namespace quorvex

namespace quorvex {

int CMDIDoc::trailingProgramCount() const
{
    const auto& e = m_header.entry5Bytes;
    if (m_trailingBytes.empty() || PcgSectionEntry::isAbsentKind(readBigEndian16(e.data())))
        return 0;
    const std::uint32_t size = readBigEndian32(e.data() + 4);
    if (size < 2 || size > m_trailingBytes.size())
        return 0;
    return static_cast<int>((size - 2) / SoloRecord::kSize);
}

} // namespace quorvex

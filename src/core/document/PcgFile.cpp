#include "PcgFile.h"

// core
#include "ByteStream.h"
#include "CMDIDoc.h"
#include "FileError.h"
#include "RecordFields.h"

// std
#include <algorithm>
#include <bitset>
#include <cstring>
#include <string>

namespace quorvex {

namespace {

static_assert(sizeof(ProgramRecord) == ProgramRecord::kSize && sizeof(SoloRecord) == SoloRecord::kSize
                  && sizeof(CombinationRecord) == CombinationRecord::kSize
                  && sizeof(DrumKitRecord) == DrumKitRecord::kSize && sizeof(GlobalRecord) == GlobalRecord::kSize,
              "records must be packed byte blocks so that a bank is one contiguous run of bytes");

[[noreturn]] void badFormat(const std::string& detail)
{
    throw FileError(FileErrorCode::BadFormat, detail);
}

std::uint16_t readWord(CArchive& ar, const std::string& what)
{
    std::uint8_t bytes[2];
    if (ar.Read(bytes, 2) != 2)
        badFormat("file ends inside the " + what);
    return readBigEndian16(bytes);
}

void writeWord(CArchive& ar, std::uint16_t value)
{
    std::uint8_t bytes[2];
    writeBigEndian16(bytes, value);
    ar.Write(bytes, 2);
}

/// The banks of one section of a PCG file: those of one kind of the bank table.
struct Section {
    BankIndex first = -1; ///< -1: no bank lives in the section
    int banks = 0;

    [[nodiscard]] const BankInfo& info() const { return kBanks[static_cast<std::size_t>(first)]; }
    [[nodiscard]] std::string name() const { return std::string(info().fileName) + " section"; }
};

constexpr Section sectionAt(std::size_t entry)
{
    for (std::size_t i = 0; i < kBanks.size(); ++i)
        if (static_cast<std::size_t>(kBanks[i].section) == entry)
            return {static_cast<BankIndex>(i), bankCountOf(kBanks[i].kind)};
    return {};
}

/// The sections by their directory entry, in file order.
constexpr auto kSections = [] {
    std::array<Section, PcgHeader::kEntryCount> sections{};
    for (std::size_t entry = 0; entry < sections.size(); ++entry)
        sections[entry] = sectionAt(entry);
    return sections;
}();

/// Appends n records read from the archive to a container, or throws when the
/// file ends before all n are complete; no record is kept that was not read
/// whole. Memory follows the bytes that are really there, never a header's
/// number alone: a stream that knows its length is checked first; otherwise
/// the container grows by at most the number of records read so far.
void readRecords(CArchive& ar, RecordStore& container, std::size_t n, const std::string& what)
{
    const std::size_t recordSize = container.recordSize();
    const std::size_t old = container.size();
    const std::optional<std::size_t> remaining = ar.Remaining();
    if (remaining && *remaining / recordSize < n)
        badFormat("file ends inside the " + what);
    std::size_t done = 0;
    while (done < n) {
        const std::size_t step = remaining ? n : std::min(n - done, std::max<std::size_t>(done, 1));
        // The records are read straight into their places, which nothing
        // writes before (no zeros first).
        const std::size_t wanted = step * recordSize;
        if (ar.Read(container.appendForWriting(step), wanted) != wanted) {
            container.resize(old);
            badFormat("file ends inside the " + what);
        }
        done += step;
    }
}

void writeRecords(CArchive& ar, const RecordStore& container)
{
    if (container.size() > 0)
        ar.Write(container.recordBytes(0), container.size() * container.recordSize());
}

/// Reads a section of full banks: count banks, each a bank word, then 128
/// records.
///
/// The low byte of the word names bank A-D; the high byte carries something
/// else in instrument files and is not part of the number. Factory files hold
/// words such as 0x0500 for their second bank, whose low byte repeats a bank
/// already read: a word with a high byte whose low byte names a bank already
/// read stands for the bank of its place in the section. A plain word that
/// names a bank twice, or a low byte beyond the kind's banks, still makes the
/// file malformed.
void readFullBanks(CArchive& ar, CMDIDoc& doc, const Section& section, int count)
{
    const std::string what = section.name();
    std::bitset<kBankCount> seen;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t word = readWord(ar, what);
        int bank = word & 0xFF;
        if (bank >= section.banks)
            badFormat(what + ": bank word names bank " + std::to_string(bank));
        const bool marked = (word >> 8) != 0;
        if (seen[static_cast<std::size_t>(bank)] && marked)
            bank = i;
        RecordStore& store = doc.store(section.first + bank);
        if (seen[static_cast<std::size_t>(bank)] || store.size() > 0)
            badFormat(what + ": bank " + std::to_string(bank) + " appears twice");
        seen[static_cast<std::size_t>(bank)] = true;
        readRecords(ar, store, kRecordsPerBank, what);
    }
}

/// Reads one section into the banks that live in it.
void readSection(CArchive& ar, CMDIDoc& doc, const Section& section, const PcgSectionEntry& e)
{
    const BankInfo& info = section.info();
    const std::string what = section.name();
    if (!e.present())
        return;
    switch (info.form) {
    case SectionForm::FullBanks:
        if (e.count <= 0)
            return;
        if (e.count > section.banks)
            badFormat(what + " announces " + std::to_string(e.count) + " banks");
        readFullBanks(ar, doc, section, e.count);
        return;
    case SectionForm::SizedBank: {
        if (e.count <= 0)
            return;
        // A second bank would be read with the whole section's record count
        // and run into the sections behind it.
        if (e.count > section.banks)
            badFormat(what + " announces " + std::to_string(e.count) + " banks");
        if (e.size < 2)
            badFormat(what + " is " + std::to_string(e.size) + " bytes long");
        readWord(ar, what);
        const std::size_t n = (e.size - 2) / info.recordSize;
        if (n > info.fileLimit)
            badFormat(what + " announces " + std::to_string(n) + " " + std::string(info.itemWords));
        readRecords(ar, doc.store(section.first), n, what);
        return;
    }
    case SectionForm::CountedRecords:
        // The leading word is consumed even when the section holds no records.
        if (info.word >= 0)
            readWord(ar, what);
        if (e.count > 0)
            readRecords(ar, doc.store(section.first), static_cast<std::size_t>(e.count), what);
        return;
    }
}

/// A copy of a record whose name is sixteen spaces.
RecordBuffer filler(const RecordStore& bank, std::size_t i)
{
    RecordBuffer r{};
    std::memcpy(r.data(), bank.recordBytes(i), bank.recordSize());
    setEmptyName(r.data());
    return r;
}

void fillUpTo(RecordStore& bank, std::size_t from, std::size_t to)
{
    if (bank.size() >= from && bank.size() < to)
        bank.insertBytes(bank.size(), to - bank.size(), filler(bank, bank.size() - 1).data());
}

/// Fills a short bank to a size its section can describe. A bank of full
/// banks is filled to 128 records: a short bank from its own last record, an
/// empty bank from its partner's first record (A and B are partners, and so
/// are C and D). The banks are filled in table order, A before B, which
/// matters when one of them is empty. Any other bank is filled from its last
/// record up to the first of its fill sizes that is not below it.
void fillBank(CMDIDoc& doc, BankIndex bank)
{
    const BankInfo& info = kBanks[static_cast<std::size_t>(bank)];
    RecordStore& store = doc.store(bank);
    if (info.form == SectionForm::FullBanks) {
        const int partner = info.number ^ 1;
        if (store.size() > 0)
            fillUpTo(store, 1, kRecordsPerBank);
        else if (partner < bankCountOf(info.kind)) {
            const RecordStore& other = doc.store(firstBankOf(info.kind) + partner);
            if (other.size() > 0)
                store.insertBytes(0, kRecordsPerBank, filler(other, 0).data());
        }
        return;
    }
    std::size_t from = 1;
    for (const int size : info.fillSizes) {
        if (size <= 0)
            break;
        fillUpTo(store, from, static_cast<std::size_t>(size));
        from = static_cast<std::size_t>(size) + 1;
    }
}

/// The directory entry that describes a section as the document now holds it.
PcgSectionEntry entryOf(const CMDIDoc& doc, std::size_t entry)
{
    const Section& section = kSections[entry];
    if (section.first < 0)
        return {};
    const BankInfo& info = section.info();
    const auto code = static_cast<std::uint16_t>(entry);
    if (info.form == SectionForm::FullBanks) {
        int banks = 0;
        for (int i = 0; i < section.banks; ++i)
            banks += doc.store(section.first + i).size() > 0 ? 1 : 0;
        if (banks == 0)
            return {};
        const std::size_t bankBytes = 2 + kRecordsPerBank * info.recordSize;
        return {code, static_cast<std::int16_t>(banks), static_cast<std::uint32_t>(banks * bankBytes)};
    }
    const std::size_t records = doc.store(section.first).size();
    if (records == 0)
        return {};
    const std::size_t bytes = (info.word >= 0 ? 2 : 0) + records * info.recordSize;
    const std::size_t count = info.form == SectionForm::SizedBank ? 1 : records;
    return {code, static_cast<std::int16_t>(count), static_cast<std::uint32_t>(bytes)};
}

void writeSection(CArchive& ar, const CMDIDoc& doc, const Section& section)
{
    const BankInfo& info = section.info();
    for (int i = 0; i < section.banks; ++i) {
        const RecordStore& store = doc.store(section.first + i);
        if (store.size() == 0)
            continue;
        if (info.form == SectionForm::FullBanks)
            writeWord(ar, static_cast<std::uint16_t>(i));
        else if (info.word >= 0)
            writeWord(ar, static_cast<std::uint16_t>(info.word));
        writeRecords(ar, store);
    }
}

} // namespace

void readPcg(CMDIDoc& doc, CArchive& ar, std::span<const std::uint8_t> start)
{
    std::uint8_t headerBytes[PcgHeader::kSize];
    std::size_t headerRead = std::min(start.size(), sizeof headerBytes);
    std::copy_n(start.begin(), headerRead, headerBytes);
    if (start.empty())
        headerRead = ar.Read(headerBytes, sizeof headerBytes);
    if (headerRead != PcgHeader::kSize)
        badFormat("file ends inside the header");
    doc.m_header = PcgHeader::decode(headerBytes);
    doc.m_header.reserved2 = 0;
    for (std::size_t entry = 0; entry < kSections.size(); ++entry)
        if (kSections[entry].first >= 0)
            readSection(ar, doc, kSections[entry], doc.m_header.entries[entry]);

    // Whatever follows the last section is kept as it stands, so that saving
    // gives it back (V3 instruments put their MOSS programs there).
    doc.m_trailingBytes.clear();
    std::uint8_t chunk[65536];
    while (const std::size_t got = ar.Read(chunk, sizeof chunk))
        doc.m_trailingBytes.insert(doc.m_trailingBytes.end(), chunk, chunk + got);
}

void writePcg(CMDIDoc& doc, CArchive& ar)
{
    // The commands keep every bank within its capacity. A bank beyond what
    // the file can describe would make a file that reads back with records in
    // the wrong banks, or one this program refuses to open, so nothing is
    // written at all. More drum kits or global blocks than the commands allow
    // come only from a file, which described them, and are written back.
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        const BankInfo& info = kBanks[static_cast<std::size_t>(bank)];
        if (const std::size_t size = doc.store(bank).size(); size > info.fileLimit)
            throw FileError(FileErrorCode::SaveFailed, std::string(info.fileName) + " bank holds "
                                                           + std::to_string(size) + " records, more than "
                                                           + std::to_string(info.fileLimit));
    }

    // Step 1: fill short banks to the sizes the layout expects. A PCG file
    // has no empty places: a placeholder's blank record becomes an item of
    // the file like the fillers.
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        doc.store(bank).setPlaceholders({});
        fillBank(doc, bank);
    }
    // The fillers belong to the last change: undoing it takes them away too,
    // and redoing it gives back the document as it was saved.
    doc.history().amend(doc);
    // Every view rebuilds its list, so the fillers show: before the writing,
    // since they stay in the document also when the writing fails.
    doc.UpdateAllViews(nullptr);

    // Step 2: the header, from fixed values and the container sizes.
    PcgHeader& h = doc.m_header;
    h.signature = kPcgSignature;
    h.formatWord = 5;
    h.reserved1 = {};
    h.headerSize = 80;
    h.reserved2 = 0;
    for (std::size_t entry = 0; entry < h.entries.size(); ++entry)
        h.entries[entry] = entryOf(doc, entry);
    // Entry 5 travels as raw bytes. Unless a bank lives in it, it describes
    // the bytes kept from behind the last section; without them it is the
    // fixed absent entry.
    if (constexpr std::size_t last = PcgHeader::kEntryCount - 1; kSections[last].first >= 0) {
        const PcgSectionEntry& e = h.entries[last];
        writeBigEndian16(h.entry5Bytes.data(), e.kind);
        writeBigEndian16(h.entry5Bytes.data() + 2, static_cast<std::uint16_t>(e.count));
        writeBigEndian32(h.entry5Bytes.data() + 4, e.size);
    } else if (doc.m_trailingBytes.empty()) {
        h.entry5Bytes = kAbsentEntryBytes;
    }

    // Step 3: the output.
    std::uint8_t headerBytes[PcgHeader::kSize];
    h.encode(headerBytes);
    ar.Write(headerBytes, sizeof headerBytes);
    for (const Section& section : kSections)
        if (section.first >= 0)
            writeSection(ar, doc, section);
    if (!doc.m_trailingBytes.empty())
        ar.Write(doc.m_trailingBytes.data(), doc.m_trailingBytes.size());
}


} // namespace quorvex

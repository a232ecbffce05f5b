// core
#include "core/document/ByteStream.h"
#include "core/document/CMDIDoc.h"
#include "core/document/FileError.h"
#include "core/document/PcgHeader.h"
#include "core/document/RecordFields.h"

// support
#include "PcgBuilder.h"

// std
#include <initializer_list>
#include <random>
#include <span>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The directory starts at byte 32 and its six entries of eight bytes end at 80. An entry holds,
// high byte first, a 16-bit kind, a 16-bit count and a 32-bit size: 00 00 00 04 00 03 62 08 is
// kind 0, four banks, 221704 bytes. The file must reach at least to the end of the entry asked
// for.
Bytes entryBytes(const Bytes& file, int entry)
{
    return {file.begin() + 32 + 8 * entry, file.begin() + 40 + 8 * entry};
}

// Spelled out byte by byte, so the expected header does not depend on the code under test. The
// length adds up as 8 bytes, 16 zeros, 8 more bytes and six absent entries of 8, which is 80.
Bytes headerOfEmptyDocument()
{
    Bytes expected{0x4B, 0x4F, 0x52, 0x47, 0x3B, 0x00, 0x00, 0x05};
    expected.resize(24, 0);
    for (std::uint8_t b : std::initializer_list<std::uint8_t>{0, 0, 0, 0x50, 0, 0, 0, 0})
        expected.push_back(b);
    for (int i = 0; i < 6; ++i)
        for (std::uint8_t b : std::initializer_list<std::uint8_t>{0xFF, 0xFF, 0, 0, 0, 0, 0, 0})
            expected.push_back(b);
    return expected;
}

std::size_t bankSize(const CMDIDoc& doc, BankIndex bank)
{
    return bankStore(doc, bank)->size();
}

// A record's name is compared at its full 16 bytes, untrimmed, so a filler's blank name equals 16
// spaces and not an empty string.
std::string blankName()
{
    return std::string(16, ' ');
}

} // namespace

TEST(PcgFormat, EmptyDocumentIsTheEightyByteHeader)
{
    CMDIDoc doc;
    const auto file = fileBytes(doc);
    EXPECT_EQ(file, headerOfEmptyDocument());

    CMDIDoc back;
    readBytes(back, file);
    for (BankIndex bank = 0; bank < kBankCount; ++bank)
        EXPECT_EQ(bankSize(back, bank), 0u) << bank;
}

TEST(PcgFormat, FullDocumentLayoutAndRoundTrip)
{
    CMDIDoc doc;
    fillAllBanks(doc);
    const auto file = fileBytes(doc);
    // 80 for the header, 221704 for programs, 66690 for solo, 198664 for combinations, 34226 for
    // drum kits and 1177 for the global block. A program bank is its word and 128 records of 433
    // bytes, 2 + 55424 = 55426.
    EXPECT_EQ(file.size(), 522541u);
    EXPECT_EQ(entryBytes(file, 0), (Bytes{0x00, 0x00, 0x00, 0x04, 0x00, 0x03, 0x62, 0x08}));
    EXPECT_EQ(entryBytes(file, 1), (Bytes{0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x04, 0x82}));
    EXPECT_EQ(entryBytes(file, 2), (Bytes{0x00, 0x02, 0x00, 0x04, 0x00, 0x03, 0x08, 0x08}));
    EXPECT_EQ(entryBytes(file, 3), (Bytes{0x00, 0x03, 0x00, 0x18, 0x00, 0x00, 0x85, 0xB2}));
    EXPECT_EQ(entryBytes(file, 4), (Bytes{0x00, 0x04, 0x00, 0x01, 0x00, 0x00, 0x04, 0x99}));
    EXPECT_EQ(entryBytes(file, 5), (Bytes{0xFF, 0xFF, 0, 0, 0, 0, 0, 0}));

    // The bank words sit where the layout puts them: banks 0-3, solo 4, drums 0.
    const std::size_t programs = 80, solo = programs + 4 * 55426, combinations = solo + 2 + 128 * 521,
                      drums = combinations + 4 * 49666;
    // The solo bank lies between programs and combinations, so the sections start at 80, 221784,
    // 288474 and 487138. A wrong section size would move every later word away from the place read
    // here.
    for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(readBigEndian16(&file[programs + b * 55426]), b);
        EXPECT_EQ(readBigEndian16(&file[combinations + b * 49666]), b);
    }
    EXPECT_EQ(readBigEndian16(&file[solo]), 4);
    EXPECT_EQ(readBigEndian16(&file[drums]), 0);

    CMDIDoc back;
    readBytes(back, file);
    for (BankIndex bank = 0; bank < kBankCount; ++bank)
        EXPECT_EQ(bankNames(back, bank), bankNames(doc, bank)) << bank;
    // Equal names prove only 16 bytes of each record, so one program and the global block are
    // compared whole; writing the document again below covers the remaining bytes.
    EXPECT_EQ(back.m_programBanks[2][77], doc.m_programBanks[2][77]);
    EXPECT_EQ(back.m_globals[0], doc.m_globals[0]);
    EXPECT_TRUE(back.m_trailingBytes.empty());
    EXPECT_EQ(fileBytes(back), file);
}

// Filling short banks before writing: the sizes after a save, and where the
// fillers come from.
TEST(PcgFormat, ShortProgramBankIsFilledFromItsLastRecordAndItsPartnerFromItsFirst)
{
    CMDIDoc doc;
    fillBank(doc, 0, 5, "Prog");
    // Both records are copied rather than referenced, because writing fills the banks of this same
    // document, and a bank that grows may move its records.
    const ProgramRecord last = doc.m_programBanks[0][4];
    const ProgramRecord first = doc.m_programBanks[0][0];
    const auto file = fileBytes(doc);

    ASSERT_EQ(doc.m_programBanks[0].size(), 128u);
    ASSERT_EQ(doc.m_programBanks[1].size(), 128u);
    EXPECT_TRUE(doc.m_programBanks[2].empty());
    EXPECT_TRUE(doc.m_programBanks[3].empty());
    // Records 5 to 127 are fillers: the name is blanked and everything from byte 16 on repeats
    // record 4, the last real one.
    for (std::size_t i = 5; i < 128; ++i) {
        EXPECT_EQ(recordName(doc.m_programBanks[0][i].data()), blankName());
        EXPECT_TRUE(std::equal(last.bytes.begin() + 16, last.bytes.end(), doc.m_programBanks[0][i].bytes.begin() + 16));
    }
    // Bank B had no record of its own, so all 128 come from the first record of A. C and D form
    // another pair and stay empty, which is why the directory counts two banks.
    for (std::size_t i = 0; i < 128; ++i) {
        EXPECT_EQ(recordName(doc.m_programBanks[1][i].data()), blankName());
        EXPECT_TRUE(std::equal(first.bytes.begin() + 16, first.bytes.end(), doc.m_programBanks[1][i].bytes.begin() + 16));
    }
    EXPECT_EQ(entryBytes(file, 0), (Bytes{0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0xB1, 0x04})); // size 110852
    EXPECT_EQ(file.size(), 80u + 2 * 55426);
    EXPECT_EQ(readBigEndian16(&file[80]), 0);
    EXPECT_EQ(readBigEndian16(&file[80 + 55426]), 1);
}

TEST(PcgFormat, EmptyBankIsFilledFromItsPartnersFirstRecord)
{
    struct Case {
        const char* what;
        BankIndex full;
        BankIndex empty;
        std::vector<BankIndex> stayEmpty;
    };
    // Banks pair up as 0-1, 2-3, 4-5 and 6-7, and either one can supply the other: in the first
    // row the later bank fills the earlier one.
    const Case cases[] = {
        {"A empty, B full", 1, 0, {2, 3}},
        {"C full, D empty", 2, 3, {0, 1}},
        {"combination B full, A empty", 5, 4, {6, 7}},
        {"combination C full, D empty", 6, 7, {4, 5}},
    };
    for (const Case& c : cases) {
        CMDIDoc doc;
        fillBank(doc, c.full, 128, "Full");
        const auto before = bankStore(doc, c.full)->recordBytes(0);
        // Taken before the save, as the pointer leads into the store that the save works on.
        const Bytes firstOfFull(before, before + bankStore(doc, c.full)->recordSize());
        (void)fileBytes(doc);
        const RecordStore& filled = *bankStore(doc, c.empty);
        ASSERT_EQ(filled.size(), 128u) << c.what;
        for (std::size_t i = 0; i < 128; ++i) {
            EXPECT_EQ(recordName(filled.recordBytes(i)), blankName()) << c.what;
            EXPECT_TRUE(std::equal(firstOfFull.begin() + 16, firstOfFull.end(), filled.recordBytes(i) + 16)) << c.what;
        }
        // These are the other pair of the same kind; a full bank supplies its partner and goes no
        // further.
        for (BankIndex bank : c.stayEmpty)
            EXPECT_EQ(bankSize(doc, bank), 0u) << c.what << " bank " << bank;
    }
}

TEST(PcgFormat, SoloAndDrumKitSizeLadders)
{
    struct Case {
        BankIndex bank;
        int before;
        std::size_t after;
    };
    // A save rounds the count up to the next step, 64 or 128 for solo and 12 or 24 for drum kits,
    // and leaves zero and exact steps alone. So 65 solo records become 128 and 13 drum kits become
    // 24, while a single global block stays as it is.
    const Case cases[] = {
        {kBankSolo, 0, 0},   {kBankSolo, 1, 64},   {kBankSolo, 10, 64},  {kBankSolo, 63, 64},  {kBankSolo, 64, 64},
        {kBankSolo, 65, 128}, {kBankSolo, 127, 128}, {kBankSolo, 128, 128}, {kBankDrums, 0, 0},   {kBankDrums, 1, 12},
        {kBankDrums, 11, 12}, {kBankDrums, 12, 12}, {kBankDrums, 13, 24}, {kBankDrums, 23, 24}, {kBankDrums, 24, 24},
        {kBankGlobals, 1, 1},
    };
    for (const Case& c : cases) {
        CMDIDoc doc;
        fillBank(doc, c.bank, c.before);
        const auto file = fileBytes(doc);
        EXPECT_EQ(bankSize(doc, c.bank), c.after) << c.bank << " with " << c.before;
        const RecordStore& s = *bankStore(doc, c.bank);
        // Zero records stay zero, so this branch is entered only when there is a last real record
        // at c.before - 1. Byte 20 lies behind the name and is therefore kept in the filler.
        if (c.bank != kBankGlobals && c.after > static_cast<std::size_t>(c.before)) {
            EXPECT_EQ(recordName(s.recordBytes(c.after - 1)), blankName());
            EXPECT_EQ(s.recordBytes(c.after - 1)[20], s.recordBytes(c.before - 1)[20]);
        }
        // The file holds exactly the header and this one section.
        const std::size_t section = c.after == 0 ? 0 : (c.bank == kBankGlobals ? 0 : 2) + c.after * s.recordSize();
        // Ten solo records give 80 + 2 + 64 * 521 = 33426 bytes. An empty bank does not even leave
        // its word behind, so the file is the bare header.
        EXPECT_EQ(file.size(), 80 + section) << c.bank << " with " << c.before;
    }
}

TEST(PcgFormat, OneGlobalBlockIsWrittenWithoutLeadingWord)
{
    CMDIDoc doc;
    fillBank(doc, kBankGlobals, 1);
    const auto file = fileBytes(doc);
    // The size is 0x499 = 1177, one bare record. A leading word would make it 1179 and shift the
    // record away from byte 80.
    EXPECT_EQ(entryBytes(file, 4), (Bytes{0x00, 0x04, 0x00, 0x01, 0x00, 0x00, 0x04, 0x99}));
    ASSERT_EQ(file.size(), 80u + 1177);
    EXPECT_TRUE(std::equal(file.begin() + 80, file.end(), doc.m_globals[0].bytes.begin()));
}

TEST(PcgFormat, ReaderFollowsTheDirectory)
{
    // Two program banks numbered 2 and 3 go to C and D.
    {
        // The word in front of a bank decides where it goes, not its place in the file. The last
        // argument of records is the first byte of record 0 and rises by one per record, so record
        // 127 of the second bank begins with 2 + 127 = 129.
        const auto file = RawPcg().entry(0, 0, 2, 2 * 55426).word(2).records(128, 433, 1).word(3).records(128, 433, 2);
        CMDIDoc doc;
        readBytes(doc, file.bytes());
        EXPECT_TRUE(doc.m_programBanks[0].empty());
        EXPECT_TRUE(doc.m_programBanks[1].empty());
        ASSERT_EQ(doc.m_programBanks[2].size(), 128u);
        ASSERT_EQ(doc.m_programBanks[3].size(), 128u);
        EXPECT_EQ(doc.m_programBanks[2][0].bytes[0], 1);
        EXPECT_EQ(doc.m_programBanks[3][127].bytes[0], static_cast<std::uint8_t>(2 + 127));
    }
    // An absent program entry with a count: the drum kits start right after the header.
    {
        // The absent kind overrides the count and size beside it. Were either of them followed,
        // the reader would look for the drum kits far beyond byte 80.
        const auto file = RawPcg().entry(0, 0xFFFF, 4, 4 * 55426).entry(3, 3, 2, 2 + 2 * 1426).word(0).records(2, 1426);
        CMDIDoc doc;
        readBytes(doc, file.bytes());
        EXPECT_TRUE(doc.m_programBanks[0].empty());
        EXPECT_EQ(doc.m_drumKits.size(), 2u);
    }
    // The drum kit word is consumed with a count of 0: the globals follow it.
    {
        // If the word were left unread, the globals would begin two bytes early and their first
        // byte would be 0 instead of 0x42.
        const auto file = RawPcg().entry(3, 3, 0, 2).entry(4, 4, 1, 1177).word(0).records(1, 1177, 0x42);
        CMDIDoc doc;
        readBytes(doc, file.bytes());
        EXPECT_TRUE(doc.m_drumKits.empty());
        ASSERT_EQ(doc.m_globals.size(), 1u);
        EXPECT_EQ(doc.m_globals[0].bytes[0], 0x42);
        EXPECT_TRUE(doc.m_trailingBytes.empty());
    }
    // Negative counts are no banks and no records; the drum kit word is still consumed.
    {
        // The solo entry claims 523 bytes, enough for a word and one record, yet its negative
        // count wins. The single word in the body belongs to the drum kits, so nothing is left
        // over at the end.
        const auto file = RawPcg()
                              .entry(0, 0, -1, 0)
                              .entry(1, 1, -2, 523)
                              .entry(2, 2, -32768, 0)
                              .entry(3, 3, -5, 0)
                              .entry(4, 4, -1, 0)
                              .word(0);
        CMDIDoc doc;
        readBytes(doc, file.bytes());
        for (BankIndex bank = 0; bank < kBankCount; ++bank)
            EXPECT_EQ(bankSize(doc, bank), 0u) << bank;
        EXPECT_TRUE(doc.m_trailingBytes.empty());
    }
    // A solo size whose remainder is not a whole record drops the remainder:
    // those bytes are what follows the section.
    {
        // The solo record count comes from the size: (1572 - 2) / 521 gives 3 records and leaves 7
        // bytes, which end up as trailing bytes.
        const auto file = RawPcg().entry(1, 1, 1, 2 + 3 * 521 + 7).word(4).records(3, 521).records(1, 7, 0x99);
        CMDIDoc doc;
        readBytes(doc, file.bytes());
        EXPECT_EQ(doc.m_soloBank.size(), 3u);
        EXPECT_EQ(doc.m_trailingBytes, Bytes(7, 0x99));
    }
}

TEST(PcgFormat, OtherHeaderValuesLoadTheSameAndAreWrittenFixed)
{
    CMDIDoc doc;
    fillBank(doc, kBankSolo, 64);
    fillBank(doc, kBankDrums, 12);
    const auto clean = fileBytes(doc);

    auto odd = clean;
    // The first 32 bytes, signature included, are overwritten, but the directory behind them stays
    // intact, and that is what the reader goes by.
    for (std::size_t i = 0; i < 32; ++i)
        odd[i] = static_cast<std::uint8_t>(0xA0 + i);
    odd[80] = 0x12; // the solo word
    odd[81] = 0x34;
    odd[80 + 2 + 64 * 521] = 0x56; // the drum kit word

    CMDIDoc back;
    readBytes(back, odd);
    EXPECT_EQ(back.m_header.reserved2, 0u);
    EXPECT_EQ(bankNames(back, kBankSolo), bankNames(doc, kBankSolo));
    // 64 solo records and 12 drum kits are already full steps, so no fillers are added, and the
    // fixed header and words alone restore the original bytes.
    EXPECT_EQ(fileBytes(back), clean);
}

TEST(PcgFormat, WriterNotifiesEveryViewAfterWriting)
{
    struct CountingView : IDocumentView {
        int updates = 0;
        std::size_t sizeSeen = 0;
        CMDIDoc* doc = nullptr;
        void OnUpdate(IDocumentView*, long, void*) override
        {
            ++updates;
            sizeSeen = doc->m_programBanks[0].size();
        }
    };
    CMDIDoc doc;
    CountingView first, second;
    // Each view reads the document from inside OnUpdate, so the pointer has to be set before the
    // write below.
    first.doc = second.doc = &doc;
    doc.AddView(&first);
    doc.AddView(&second);
    fillBank(doc, 0, 3);
    (void)fileBytes(doc);
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 1);
    EXPECT_EQ(first.sizeSeen, 128u); // the views see the fillers
}

// A program, combination or solo bank beyond 128 records cannot be described
// by the file, nor can more drum kits or global blocks than a 16-bit count
// holds; more kits or blocks than the commands allow (24, 1) are written
// (InstrumentFilesTest).
TEST(PcgFormat, BankBeyondWhatTheFileDescribesIsNotWritten)
{
    struct Case {
        BankIndex bank;
        int count;
    };
    // Each count is one past its limit: 129 against 128 records, and 32768 against 32767, the
    // highest value of a signed 16-bit count.
    for (const Case c : {Case{0, 129}, Case{6, 129}, Case{kBankSolo, 129}, Case{kBankDrums, 32768},
                         Case{kBankGlobals, 32768}}) {
        CMDIDoc doc;
        bankStore(doc, c.bank)->resize(static_cast<std::size_t>(c.count));
        // The stream is kept outside the try block so that it can still be examined after the
        // exception.
        MemoryWriteStream out;
        CArchive ar(out, CArchive::store);
        try {
            doc.Serialize(ar);
            ADD_FAILURE() << "bank " << c.bank << " with " << c.count << " records was written";
        } catch (const FileError& e) {
            EXPECT_EQ(e.code(), FileErrorCode::SaveFailed);
        }
        // The refusal must come before the first byte goes out, header included, so a failed save
        // leaves no partial file in the stream.
        EXPECT_TRUE(out.bytes().empty());
    }
}

// Random documents: written, read and written again give the same bytes and
// the same records.
TEST(PcgFormat, RandomDocumentsRoundTrip)
{
    // The fixed seed makes each run build the same documents, so the round number in a failure
    // message is enough to find the case again.
    std::mt19937 random(20261222);
    for (int round = 0; round < 40; ++round) {
        CMDIDoc doc;
        for (BankIndex bank = 0; bank < kBankCount; ++bank) {
            const int capacity = kBanks[static_cast<std::size_t>(bank)].capacity;
            // The first factor ranges from 0 to the capacity inclusive, and the second empties
            // about half of the banks, so that empty, short and full partners meet.
            const int count = static_cast<int>(random() % (capacity + 1)) * static_cast<int>(random() % 2);
            RecordStore& s = *bankStore(doc, bank);
            Bytes record(s.recordSize());
            for (int i = 0; i < count; ++i) {
                for (auto& b : record)
                    b = static_cast<std::uint8_t>(random());
                s.appendBytes(record.data());
            }
        }
        const auto first = fileBytes(doc); // fills the document
        CMDIDoc back;
        readBytes(back, first);
        // The comparison has to follow the first write, since by then doc holds its fillers too
        // and has the same counts as the document read back.
        for (BankIndex bank = 0; bank < kBankCount; ++bank) {
            const RecordStore& a = *bankStore(doc, bank);
            const RecordStore& b = *bankStore(back, bank);
            ASSERT_EQ(a.size(), b.size()) << "round " << round << " bank " << bank;
            for (std::size_t i = 0; i < a.size(); ++i)
                ASSERT_TRUE(std::equal(a.recordBytes(i), a.recordBytes(i) + a.recordSize(), b.recordBytes(i)));
        }
        ASSERT_EQ(fileBytes(back), first) << "round " << round;
    }
}

TEST(PcgSignature, IsTheKorgLettersAndTheTrinitysByte)
{
    const unsigned char good[] = {'K', 'O', 'R', 'G', 0x3B, 0x00};
    const unsigned char other[] = {'K', 'O', 'R', 'G', 0x50, 0x00};
    EXPECT_TRUE(hasPcgSignature(good));
    EXPECT_FALSE(hasPcgSignature(other));
    // Four letters without the byte behind them are too short to count as a signature, and the
    // span's length must be respected.
    EXPECT_FALSE(hasPcgSignature(std::span(good, 4)));
    // What the writer writes is what the search recognises.
    EXPECT_TRUE(hasPcgSignature(kPcgSignature));
}

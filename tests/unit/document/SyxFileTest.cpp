// core
#include "core/document/ByteStream.h"
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/document/FileError.h"
#include "core/document/RecordFields.h"
#include "core/document/SyxFile.h"
#include "core/sysex/Message.h"
#include "core/sysex/SyxStream.h"

// support
#include "PcgBuilder.h"

// std
#include <algorithm>
#include <functional>
#include <random>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;
namespace sx = quorvex::sysex;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Numbers start at 0 and are not padded: a count of 3 with prefix "Prog " gives "Prog 0", "Prog 1"
// and "Prog 2". A count of 0 gives an empty list.
std::vector<std::string> names(int count, const std::string& prefix)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(prefix + std::to_string(i));
    return out;
}

/// Fills banks with records whose every byte after the name is random, high bits too.
void fill(CMDIDoc& doc, BankIndex bank, int count, unsigned seed)
{
    // The generator is seeded anew on each call, so the same bank, count and seed give the same
    // bytes. Tests rely on this to build one document twice.
    std::mt19937 random(seed);
    fillBankRandom(doc, bank, names(count, std::string(kBanks[static_cast<std::size_t>(bank)].label.substr(0, 4)) + " "),
                   random);
}

// Changes the document it is given: the format stays Syx afterwards. A caller that wants PCG bytes
// from the same document must set m_format back first.
Bytes syxBytes(CMDIDoc& doc)
{
    doc.m_format = DocumentFormat::Syx;
    return fileBytes(doc);
}

/// Reads as opening does: a file of no bytes is an empty document.
CMDIDoc fromBytes(const Bytes& bytes)
{
    CMDIDoc doc;
    if (!bytes.empty())
        readBytes(doc, bytes);
    return doc;
}

// Compares record contents bank by bank, Solo included, but not names of files, formats or notes.
// A failed ASSERT leaves only this helper; the calling test goes on.
void expectSameBanks(const CMDIDoc& a, const CMDIDoc& b)
{
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        SCOPED_TRACE(kBanks[static_cast<std::size_t>(bank)].label);
        const RecordStore& x = *bankStore(a, bank);
        const RecordStore& y = *bankStore(b, bank);
        // Must come before the loop below, which indexes both stores with the size of the first.
        ASSERT_EQ(x.size(), y.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            ASSERT_TRUE(std::equal(x.recordBytes(i), x.recordBytes(i) + x.recordSize(), y.recordBytes(i))) << i;
    }
}

// Builds a record whose first 16 bytes are one repeated lowercase letter, so its name is never
// blank, and whose other bytes are fillByte. For fillByte 2 the name is all 'c' and byte 20 is 2,
// which is why checks on content look at byte 20 and not at byte 0.
Bytes record(std::size_t size, std::uint8_t fillByte)
{
    Bytes r(size, fillByte);
    for (std::size_t i = 0; i < 16 && i < size; ++i)
        r[i] = static_cast<std::uint8_t>('a' + fillByte % 26);
    return r;
}

void append(Bytes& out, const sx::Message& m)
{
    sx::encode(m, out);
}

} // namespace

// Checks two routes for each case: a document built in memory through .syx, compared bank by bank,
// and a PCG file through .syx and back, compared as whole files. Solo is not filled in any case,
// because it has no SysEx address and could not come back.
TEST(SyxFile, PcgToSyxToPcgIsByteForByteForEveryBankKindButSolo)
{
    struct Case {
        const char* what;
        std::function<void(CMDIDoc&)> make;
    };
    const std::vector<Case> cases{
        {"every bank full", [](CMDIDoc& d) {
             // Indexes 0 to 7 are the four program banks followed by the four combination banks;
             // 128 items is the full size of each.
             for (BankIndex b = 0; b < 8; ++b)
                 fill(d, b, 128, 10 + static_cast<unsigned>(b));
             fill(d, kBankDrums, 24, 30);
             fill(d, kBankGlobals, 1, 31);
         }},
        {"half the banks, twelve kits", [](CMDIDoc& d) {
             fill(d, 2, 128, 1);
             fill(d, 3, 128, 2);
             fill(d, 4, 128, 3);
             fill(d, 5, 128, 4);
             fill(d, kBankDrums, 12, 5);
         }},
        {"banks partly filled", [](CMDIDoc& d) {
             fill(d, 0, 5, 1);
             fill(d, 6, 70, 2);
             fill(d, kBankDrums, 3, 3);
             fill(d, kBankGlobals, 1, 4);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A document not saved yet: its banks travel as they are, short ones as single dumps.
        CMDIDoc original;
        c.make(original);
        CMDIDoc copy;
        // The document is built a second time because syxBytes changes the format of the one it
        // writes. The original must stay as it was, since its PCG bytes are taken below.
        c.make(copy);
        CMDIDoc fromSyx = fromBytes(syxBytes(copy));
        EXPECT_EQ(fromSyx.m_readNotes, std::vector<std::string>{});
        expectSameBanks(original, fromSyx);

        // A PCG file, through .syx and back.
        const Bytes pcg = fileBytes(original);
        CMDIDoc read = fromBytes(pcg);
        CMDIDoc back = fromBytes(syxBytes(read));
        // Reading .syx bytes and the call to syxBytes leave the documents in Syx format, so PCG
        // has to be chosen here before the bytes can be compared with the PCG file.
        back.m_format = DocumentFormat::Pcg;
        EXPECT_EQ(fileBytes(back), pcg);
    }
}

// Byte equality also fixes how the writer lays out its output: program banks, then combination
// banks, then drum kits, then the global block, 31 messages in all. A full bank goes out as one
// bank dump, while the kits go out as 24 single dumps.
TEST(SyxFile, SyxOfBankDumpsToPcgToSyxIsByteForByte)
{
    Bytes syx;
    for (int b = 0; b < 4; ++b) {
        Bytes data;
        for (int i = 0; i < 128; ++i) {
            // For banks 1 and 3 the fill byte runs from 128 to 255, so data with the high bit set
            // has to survive the 7-bit transport.
            const Bytes r = record(433, static_cast<std::uint8_t>(b * 128 + i));
            data.insert(data.end(), r.begin(), r.end());
        }
        append(syx, sx::programDump(0, sx::DumpKind::Bank, b, 0, data));
    }
    // Only two of the four combination banks are given. The two empty ones must add no message on
    // the way back, or the streams would differ.
    for (int b = 0; b < 2; ++b)
        append(syx, sx::combinationDump(0, sx::DumpKind::Bank, b, 0, Bytes(128 * 388, static_cast<std::uint8_t>(0x90 + b))));
    for (int k = 0; k < 24; ++k)
        append(syx, sx::drumKitDump(0, sx::DumpKind::Single, k, record(1426, static_cast<std::uint8_t>(0xC0 + k))));
    append(syx, sx::globalDump(0, record(1177, 0xEE)));

    CMDIDoc doc = fromBytes(syx);
    EXPECT_EQ(doc.m_readNotes, std::vector<std::string>{});
    doc.m_format = DocumentFormat::Pcg;
    CMDIDoc pcgDoc = fromBytes(fileBytes(doc));
    EXPECT_EQ(syxBytes(pcgDoc), syx);
}

// Each case builds a stream, reads it and compares the whole list of notes, so an extra note fails
// as well as a missing one. The byte in a note about a dump that was placed or passed over is
// where that message starts, counted from 0.
TEST(SyxFile, WhereEachDumpGoesAndWhatIsPassedOver)
{
    using Check = std::function<void(const CMDIDoc&)>;
    struct Case {
        const char* what;
        std::function<void(Bytes&)> make;
        std::vector<std::string> notes;
        Check check;
    };
    // Gives the data of whole banks with one fill byte throughout, names included: 433 bytes for 4
    // banks is 433 * 128 * 4 = 221696 bytes.
    const auto bankData = [](std::size_t recordSize, int banks, std::uint8_t f) { return Bytes(recordSize * 128 * static_cast<std::size_t>(banks), f); };
    const std::vector<Case> cases{
        {"singles at their places, in any order",
         [](Bytes& s) {
             // Place 9 comes first on purpose. It grows the bank to 10 records at once, and places
             // 0 to 8 become placeholders made from this record; the dump for place 5 then
             // replaces one of them.
             append(s, sx::programDump(3, sx::DumpKind::Single, 1, 9, record(433, 2)));
             append(s, sx::programDump(3, sx::DumpKind::Single, 1, 5, record(433, 1)));
             append(s, sx::programDump(3, sx::DumpKind::Single, 0, 0, record(433, 3)));
         },
         {},
         [](const CMDIDoc& d) {
             const auto& b = d.m_programBanks[1];
             ASSERT_EQ(b.size(), 10u);
             EXPECT_EQ(b[9].bytes[20], 2);
             EXPECT_EQ(b[5].bytes[20], 1);
             EXPECT_FALSE(b.isPlaceholder(5));
             EXPECT_FALSE(b.isPlaceholder(9));
             // Ten places less the two that were given, 5 and 9.
             EXPECT_EQ(b.placeholderCount(), 8u);
             // A placeholder is a blank copy of the record that made it.
             EXPECT_TRUE(isEmptyName(b[0].data()));
             // The blank copies come from the record for place 9, filled with 2, and not from the
             // later one for place 5, filled with 1. Only the name is blanked.
             EXPECT_EQ(b[0].bytes[20], 2);
             EXPECT_EQ(d.m_programBanks[0].size(), 1u);
             EXPECT_EQ(d.m_syxChannel, 3);
         }},
        {"a place given twice",
         [](Bytes& s) {
             append(s, sx::drumKitDump(0, sx::DumpKind::Single, 2, record(1426, 1)));
             // The first dump of a place wins. The second is passed over with a note, so byte 20
             // stays 1. A placeholder, by contrast, may be replaced, as the first case shows.
             append(s, sx::drumKitDump(0, sx::DumpKind::Single, 2, record(1426, 2)));
         },
         {"message 2, byte 1639: drum kit 002 passed over: an earlier message gave Drums 002"},
         [](const CMDIDoc& d) {
             ASSERT_EQ(d.m_drumKits.size(), 3u);
             EXPECT_EQ(d.m_drumKits[2].bytes[20], 1);
             EXPECT_EQ(d.m_drumKits.placeholderCount(), 2u);
         }},
        {"every item of banks A-D and A+B",
         [&](Bytes& s) {
             append(s, sx::programDump(0, sx::DumpKind::Every, 0, 0, bankData(433, 4, 7), 1));
             append(s, sx::combinationDump(0, sx::DumpKind::Every, 0, 0, bankData(388, 2, 8), 0));
         },
         {},
         [](const CMDIDoc& d) {
             for (int b = 0; b < 4; ++b)
                 EXPECT_EQ(d.m_programBanks[static_cast<std::size_t>(b)].size(), 128u);
             EXPECT_EQ(d.m_combinationBanks[1].size(), 128u);
             EXPECT_TRUE(d.m_combinationBanks[2].empty());
         }},
        {"edit buffers",
         [](Bytes& s) {
             append(s, sx::currentProgramDump(0, record(433, 1)));
             append(s, sx::currentCombinationDump(0, record(388, 2)));
             append(s, sx::currentMossProgramDump(0, record(521, 3)));
         },
         {"message 1, byte 0: current program dump placed at A000",
          "message 2, byte 502: current combination dump placed at A000",
          "message 3, byte 953: current MOSS program dump placed at S000"},
         [](const CMDIDoc& d) {
             EXPECT_EQ(d.m_programBanks[0].size(), 1u);
             EXPECT_EQ(d.m_combinationBanks[0].size(), 1u);
             EXPECT_EQ(d.m_soloBank.size(), 1u);
         }},
        {"a bank that already holds items",
         [&](Bytes& s) {
             append(s, sx::programDump(0, sx::DumpKind::Single, 2, 0, record(433, 1)));
             // A bank dump is taken only by an empty bank, so one single dump before it is enough
             // to have it passed over. The first message is 505 bytes long: 433 data bytes packed
             // seven to eight make 495, and 10 bytes of framing surround them.
             append(s, sx::programDump(0, sx::DumpKind::Bank, 2, 0, bankData(433, 1, 2)));
         },
         {"message 2, byte 505: bank dump of Program C passed over: the bank already holds items"},
         [](const CMDIDoc& d) { EXPECT_EQ(d.m_programBanks[2].size(), 1u); }},
        {"a full bank",
         [&](Bytes& s) {
             // 128 * 388 = 49664 data bytes pack into 56759, and with 10 bytes of framing the next
             // message starts at byte 56769.
             append(s, sx::combinationDump(0, sx::DumpKind::Bank, 3, 0, bankData(388, 1, 2)));
             append(s, sx::combinationDump(0, sx::DumpKind::Single, 3, 4, record(388, 1)));
         },
         {"message 2, byte 56769: D004 passed over: Combination D is full"},
         [](const CMDIDoc& d) { EXPECT_EQ(d.m_combinationBanks[3].size(), 128u); }},
        {"drum kits and globals",
         [](Bytes& s) {
             append(s, sx::drumKitDump(0, sx::DumpKind::Every, 0, Bytes(24 * 1426, 5)));
             // Place 3 was already given, but the note says that the bank is full: for a full bank
             // that reason is the one reported.
             append(s, sx::drumKitDump(0, sx::DumpKind::Single, 3, record(1426, 1)));
             // The block of the wrong size must not use up the only global place. The block of
             // 1177 bytes after it is still accepted, which the check for the value 2 shows.
             append(s, sx::globalDump(0, Bytes(1172, 1)));
             append(s, sx::globalDump(0, Bytes(1177, 2)));
         },
         {"message 2, byte 39123: drum kit 003 passed over: Drums is full",
          "message 3, byte 40762: global dump of 1172 bytes passed over: a global block is 1177 bytes"},
         [](const CMDIDoc& d) {
             EXPECT_EQ(d.m_drumKits.size(), 24u);
             ASSERT_EQ(d.m_globals.size(), 1u);
             EXPECT_EQ(d.m_globals[0].bytes[0], 2);
         }},
        {"an all-data dump with song data",
         [](Bytes& s) {
             // The blocks follow one another without gaps: the global block at 0, kits at 1177,
             // combinations at 35401 and programs at 234057. Whatever follows the last program is
             // song data, here 100 bytes. The four marker bytes show that each block is cut at its
             // right start.
             Bytes data(1177 + 24 * 1426 + 4 * 128 * 388 + 4 * 128 * 433 + 100, 0);
             data[0] = 0x41;                                 // the global block
             data[1177] = 0x42;                              // kit 0
             data[1177 + 24 * 1426] = 0x43;                  // combination A000
             data[1177 + 24 * 1426 + 4 * 128 * 388] = 0x44;  // program A000
             append(s, sx::allDataDump(0, data));
         },
         {"message 1, byte 0: 100 bytes of song data passed over"},
         [](const CMDIDoc& d) {
             EXPECT_EQ(d.m_globals[0].bytes[0], 0x41);
             EXPECT_EQ(d.m_drumKits[0].bytes[0], 0x42);
             EXPECT_EQ(d.m_combinationBanks[0][0].bytes[0], 0x43);
             EXPECT_EQ(d.m_programBanks[0][0].bytes[0], 0x44);
             EXPECT_EQ(d.m_programBanks[3].size(), 128u);
         }},
        {"an all-data dump of another layout", [](Bytes& s) { append(s, sx::allDataDump(0, Bytes(5000, 0))); },
         {"message 1, byte 0: all data dump of 5000 bytes passed over: its layout is not published"},
         [](const CMDIDoc& d) { EXPECT_TRUE(d.m_globals.empty()); }},
        {"faults, others, junk and requests",
         [](Bytes& s) {
             append(s, sx::modeRequest(0));
             s.insert(s.end(), {0x01, 0x02});
             s.insert(s.end(), {0xF0, 0x43, 0x10, 0xF7});
             Bytes cut = sx::encode(sx::programDump(0, sx::DumpKind::Single, 0, 0, record(433, 1)));
             // The cut message starts at byte 12, after a request of 6 bytes, 2 stray bytes and a
             // foreign message of 4. The file therefore ends at 112, and that is the byte the note
             // gives: a fault is reported where it is found, not where its message starts.
             cut.resize(100);
             s.insert(s.end(), cut.begin(), cut.end());
         },
         {"message 3, byte 112: truncated: the file ends inside the message",
          "1 message without sound data passed over (requests and replies)",
          "1 message of other makers or models passed over", "2 bytes outside messages passed over"},
         [](const CMDIDoc& d) { EXPECT_TRUE(d.m_programBanks[0].empty()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes syx;
        c.make(syx);
        const CMDIDoc doc = fromBytes(syx);
        // Order counts too: notes on single messages come first, then the totals for requests,
        // foreign messages and stray bytes.
        EXPECT_EQ(doc.m_readNotes, c.notes);
        c.check(doc);
    }
}

TEST(SyxFile, DumpsOfSeveralBanksPutEveryByteWhereTheirLayoutDoes)
{
    // Every byte different from its neighbours, high bits too: a block read
    // from a wrong offset, or cut at a wrong length, shows.
    const auto patterned = [](std::size_t n) {
        Bytes data(n);
        // Multiplying by 131 alone would repeat every 256 bytes. The added i / 251 breaks that
        // cycle: byte 0 is 0, but byte 256 is 1.
        for (std::size_t i = 0; i < n; ++i)
            data[i] = static_cast<std::uint8_t>(i * 131 + i / 251);
        return data;
    };
    // Each record of `bank` holds the data's bytes from `at` on, in order.
    const auto expectRecords = [](const CMDIDoc& doc, BankIndex bank, const Bytes& data, std::size_t at) {
        SCOPED_TRACE(kBanks[static_cast<std::size_t>(bank)].label);
        const RecordStore& store = *bankStore(doc, bank);
        // The bank must be filled to the last place SysEx addresses, so a dump that stopped early
        // fails here before any bytes are compared.
        ASSERT_EQ(store.size(), static_cast<std::size_t>(syxPlaces(bank)));
        for (std::size_t i = 0; i < store.size(); ++i, at += store.recordSize())
            ASSERT_TRUE(std::equal(store.recordBytes(i), store.recordBytes(i) + store.recordSize(), data.begin() + at))
                << i;
    };
    {
        const Bytes data = patterned(4 * 128 * 433);
        Bytes s;
        append(s, sx::programDump(0, sx::DumpKind::Every, 0, 0, data, 1));
        const CMDIDoc doc = fromBytes(s);
        // Each bank takes 128 * 433 = 55424 bytes, so bank 1 is expected to start at 55424 and
        // bank 3 at 166272.
        for (int b = 0; b < 4; ++b)
            expectRecords(doc, bankOfSyxItem(SyxItemKind::Program, b), data, std::size_t(b) * 128 * 433);
    }
    {
        // The 10 bytes at the end stand after the last program and must not shift the blocks
        // before them.
        const Bytes data = patterned(1177 + 24 * 1426 + 4 * 128 * 388 + 4 * 128 * 433 + 10);
        Bytes s;
        append(s, sx::allDataDump(0, data));
        const CMDIDoc doc = fromBytes(s);
        expectRecords(doc, kBankGlobals, data, 0);
        expectRecords(doc, kBankDrums, data, 1177);
        std::size_t at = 1177 + 24 * 1426;
        // Combinations come before programs in the all-data layout, although the program banks
        // have the lower bank indexes. Swapping the two would read both from wrong offsets.
        for (const SyxItemKind item : {SyxItemKind::Combination, SyxItemKind::Program})
            for (int b = 0; b < 4; ++b) {
                const BankIndex bank = bankOfSyxItem(item, b);
                expectRecords(doc, bank, data, at);
                at += 128 * kBanks[static_cast<std::size_t>(bank)].recordSize;
            }
    }
}

// The steps build on each other: the file saved first is reopened under a name without extension,
// and the document opened there is then saved as PCG. An extension decides the format when a
// document goes to a new name, while saving to the path it was opened from keeps the format it
// has.
TEST(SyxFile, SavingChoosesTheFormatByNameAndSaveKeepsIt)
{
    TempDir dir;
    CMDIDoc doc;
    fill(doc, 0, 3, 1);
    fill(doc, kBankSolo, 2, 2);
    EXPECT_EQ(syxLeftOut(doc, "x.syx").text(), "2 solo programs are left out: the Solo bank has no SysEx address.");
    // A save asks it only of a save that writes .syx: a PCG file holds everything.
    EXPECT_EQ(DocumentFile::leftOutBySave(doc, "x.syx").soloPrograms, 2u);
    EXPECT_FALSE(DocumentFile::leftOutBySave(doc, "x.pcg").any());

    // The upper-case extension is deliberate: the name is matched without regard to case.
    const std::string syxPath = dir.file("out.SYX").string();
    saveDocument(doc, syxPath);
    EXPECT_EQ(doc.m_format, DocumentFormat::Syx);
    EXPECT_EQ(doc.m_programBanks[0].size(), 3u); // nothing filled
    const Bytes saved = readFileBytes(syxPath);
    // Three programs do not fill a bank, so each goes out as a single dump. The two solo programs
    // add no message.
    EXPECT_EQ(sx::readStream(saved).entries.size(), 3u);

    // Opened by content, whatever the name; Save writes .syx again.
    const std::string plain = dir.file("no-extension").string();
    writeFile(plain, saved);
    CMDIDoc opened;
    openDocument(opened, plain);
    EXPECT_EQ(opened.m_format, DocumentFormat::Syx);
    saveDocument(opened, plain);
    EXPECT_EQ(readFileBytes(plain), saved);

    // Another name without .syx is a PCG file.
    const std::string pcgPath = dir.file("out.pcg").string();
    saveDocument(opened, pcgPath);
    EXPECT_EQ(opened.m_format, DocumentFormat::Pcg);
    EXPECT_EQ(readFileBytes(pcgPath)[0], 'K');

    // A PCG file that happens to be named .syx stays a PCG file on Save.
    const std::string misnamed = dir.file("pcg-inside.syx").string();
    writeFile(misnamed, readFileBytes(pcgPath));
    CMDIDoc pcg;
    openDocument(pcg, misnamed);
    saveDocument(pcg, misnamed);
    EXPECT_EQ(readFileBytes(misnamed), readFileBytes(pcgPath));
    // Nor does it leave anything out: a PCG file holds the Solo bank.
    fill(pcg, kBankSolo, 1, 3);
    // syxLeftOut answers for a .syx save whatever the document's format is, while leftOutBySave
    // first works out which format the save would write. Here that is PCG, despite the name.
    EXPECT_TRUE(syxLeftOut(pcg, misnamed).any());
    EXPECT_FALSE(DocumentFile::leftOutBySave(pcg, misnamed).any());
}

TEST(SyxFile, AnotherMakersFileIsRefusedAndWhatWasPassedOverIsNamedBeforeSavingOverIt)
{
    const Bytes roland{0xF0, 0x41, 0x10, 0x42, 0x12, 0x00, 0xF7, 0xF0, 0x41, 0x10, 0xF7};
    CMDIDoc other;
    // A stream that holds only other makers' messages is refused outright. Mixed with one usable
    // dump, as below, the same messages are merely counted.
    EXPECT_THROW(readBytes(other, roland), FileError);

    TempDir dir;
    Bytes syx;
    append(syx, sx::programDump(0, sx::DumpKind::Single, 0, 0, record(433, 1)));
    syx.insert(syx.end(), roland.begin(), roland.end());
    syx.push_back(0x00);
    const std::string path = dir.file("mixed.syx").string();
    writeFile(path, syx);
    CMDIDoc doc;
    openDocument(doc, path);
    EXPECT_EQ(doc.m_programBanks[0].size(), 1u);
    // Two other makers' messages and the stray byte, each counted as what it is.
    EXPECT_EQ(syxLeftOut(doc, path).text(),
              "2 messages that were passed over when the file was opened are not written back. 1 byte outside "
              "messages is not written back.");
    // The warning is about overwriting the source. Saving under another path leaves the opened
    // file with its messages and stray byte, so nothing is lost.
    EXPECT_FALSE(syxLeftOut(doc, dir.file("elsewhere.syx").string()).any());
}

TEST(SyxFile, CountlessBrokenMessagesListAHundredAndCountTheRest)
{
    // The last of the 130 is cut short by the F0 that opens the real dump, so all 130 are broken
    // and the dump itself is still read.
    Bytes syx(130, 0xF0); // each F0 starts a message the next one cuts short
    append(syx, sx::programDump(0, sx::DumpKind::Single, 0, 0, record(433, 1)));
    const CMDIDoc doc = fromBytes(syx);
    // 100 notes listed one by one and one line for the other 30. The count in m_syxPassedOver has
    // no such limit and stays at 130.
    ASSERT_EQ(doc.m_readNotes.size(), 101u);
    EXPECT_EQ(doc.m_readNotes[0], "message 1, byte 1: missing F7: a new message starts before F7");
    EXPECT_EQ(doc.m_readNotes.back(), "30 more messages passed over or placed, not listed one by one");
    EXPECT_EQ(doc.m_programBanks[0].size(), 1u);
    EXPECT_EQ(doc.m_syxPassedOver, 130u);
}

// Surplus kits and global blocks are dropped and counted, so 30 kits give 24 messages and a text
// naming 6. A program bank that is too long makes the write fail instead.
TEST(SyxFile, WritingLeavesOutWhatNoMessageAddressesAndCountsIt)
{
    struct Case {
        BankIndex bank;
        int items;
        std::size_t messages;
        const char* leftOut;
    };
    const Case cases[] = {
        {kBankDrums, 30, 24, "6 drum kits are left out: SysEx addresses 24."},
        {kBankDrums, 25, 24, "1 drum kit is left out: SysEx addresses 24."},
        {kBankGlobals, 2, 1, "1 global block is left out: SysEx carries one."},
        {kBankDrums, 24, 24, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftOut);
        CMDIDoc doc;
        fill(doc, c.bank, c.items, 1);
        EXPECT_EQ(syxLeftOut(doc, "x.syx").text(), c.leftOut);
        Bytes out;
        writeSyx(doc, out);
        EXPECT_EQ(sx::readStream(out, [](const sx::StreamEntry&) {}).messages, c.messages);
    }
    // A program bank beyond 128 items is refused whole.
    CMDIDoc doc;
    fill(doc, 0, 129, 1);
    // The byte put in beforehand shows that a refused write leaves the output untouched: the check
    // has to happen before anything is appended.
    Bytes out{1};
    EXPECT_THROW(writeSyx(doc, out), FileError);
    EXPECT_EQ(out, Bytes{1});
}

// A leading F0 is enough under any name. Without it the name must end in .syx, and the bytes must
// be empty or hold an F0 further on. PCG content is not SysEx under either name.
TEST(SyxFile, WhichBytesAreSysexByContentAndName)
{
    Bytes program;
    append(program, sx::programDump(0, sx::DumpKind::Single, 0, 5, record(433, 1)));
    const Bytes pcg = [] {
        CMDIDoc doc;
        fill(doc, 0, 1, 1);
        return fileBytes(doc);
    }();
    // Takes the prefix by value, so it can be extended and returned without changing the caller's
    // bytes.
    const auto before = [](Bytes prefix, const Bytes& rest) {
        prefix.insert(prefix.end(), rest.begin(), rest.end());
        return prefix;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        bool named;   ///< whether the name ends in .syx
        bool sysex;
    };
    const std::vector<Case> cases{
        {"a message first, unnamed", program, false, true},
        {"a lone F0, unnamed", {0xF0}, false, true},
        {"stray bytes first, named", before({0x00, 0x7F, 0xF7}, program), true, true},
        {"stray bytes first, unnamed", before({0x00, 0x7F, 0xF7}, program), false, false},
        {"no bytes, named", {}, true, true},
        {"no bytes, unnamed", {}, false, false},
        {"no F0 at all, named", {0x01, 0x02, 0xF7}, true, false},
        {"a PCG file, named", pcg, true, false},
        {"a PCG file, unnamed", pcg, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isSyxContent(c.bytes, c.named ? "a/x.SYX" : "a/x.pcg"), c.sysex);
    }
}

TEST(SyxFile, OpeningReadsStrayBytesBeforeTheFirstMessageAsStrayAndSavesAsSysexByName)
{
    TempDir dir;
    Bytes program;
    append(program, sx::programDump(0, sx::DumpKind::Single, 0, 0, record(433, 1)));
    // The F7 has no F0 before it, so it ends no message and counts as a stray byte like the two
    // before it, giving 3 in the note.
    Bytes stray{0x00, 0x01, 0xF7};
    stray.insert(stray.end(), program.begin(), program.end());
    const std::string named = dir.file("stray.syx").string();
    writeFile(named, stray);
    CMDIDoc doc;
    openDocument(doc, named);
    EXPECT_EQ(doc.m_format, DocumentFormat::Syx);
    EXPECT_EQ(doc.m_programBanks[0].size(), 1u);
    EXPECT_EQ(doc.m_readNotes, std::vector<std::string>{"3 bytes outside messages passed over"});
    // One usable dump is enough to leave this empty, whatever else was passed over.
    EXPECT_EQ(doc.m_syxUnusable, "");
    // Without the name the same bytes are no document of any kind.
    const std::string unnamed = dir.file("stray.bin").string();
    writeFile(unnamed, stray);
    CMDIDoc pcg;
    EXPECT_THROW(openDocument(pcg, unnamed), FileError);

    // An empty .syx file stays SysEx when an edit saves it.
    const std::string empty = dir.file("empty.syx").string();
    writeFile(empty, Bytes{});
    CMDIDoc edited;
    openDocument(edited, empty);
    // There is no content to judge by, so the name alone sets the format. Were it PCG, the save
    // below would write a PCG file under a .syx name.
    EXPECT_EQ(edited.m_format, DocumentFormat::Syx);
    fill(edited, 0, 1, 1);
    saveDocument(edited, empty);
    EXPECT_EQ(readFileBytes(empty)[0], 0xF0);
}

// Opening such a stream succeeds and records the reason in m_syxUnusable. The refusal comes only
// at saving, when there is nothing to write and the file on disk would be replaced by an empty
// one.
TEST(SyxFile, AStreamWithoutAUsableMessageSaysWhyAndIsNeverSavedAsAnEmptyFile)
{
    TempDir dir;
    struct Case {
        const char* what;
        Bytes bytes;
        std::string unusable;
    };
    Bytes half;
    append(half, sx::programDump(0, sx::DumpKind::Single, 0, 0, record(433, 1)));
    // Half of the 505-byte dump is 252 bytes, so the expected text names byte 252, the end of the
    // file.
    half.resize(half.size() / 2);
    Bytes broken;
    // These messages are complete from F0 to F7, unlike those in the cases above, so it is their
    // content that is counted as faulty. With more than one fault the text gives the number and
    // quotes the first.
    for (int i = 0; i < 1000; ++i)
        broken.insert(broken.end(), {0xF0, 0x42, 0x30, 0x3B, 0x4C, 0x00, 0xF7});
    const std::vector<Case> cases{
        {"a lone F0", {0xF0}, "No usable Trinity message (message 1, byte 1: truncated: the file ends inside the message)."},
        {"half a message", half,
         "No usable Trinity message (message 1, byte " + std::to_string(half.size())
             + ": truncated: the file ends inside the message)."},
        {"a thousand broken messages", broken, "No usable Trinity message: all 1000 have faults (the first: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("t.syx").string();
        writeFile(path, c.bytes);
        CMDIDoc doc;
        openDocument(doc, path);
        // Only the start is compared, because the expected text of the last case stops where the
        // description of the first fault begins.
        EXPECT_EQ(doc.m_syxUnusable.substr(0, c.unusable.size()), c.unusable);
        // Saving it onto itself would leave nothing: refused, the file kept.
        EXPECT_THROW(saveDocument(doc, path), FileError);
        EXPECT_EQ(readFileBytes(path), c.bytes);
    }
    CMDIDoc empty;
    EXPECT_THROW(saveDocument(empty, dir.file("new.syx").string()), FileError);
    // The refusal must come before the file is created, or an empty new.syx would be left behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.syx")));
}

// Files shaped like those the instrument writes: each opens, lists and saves,
// and what the instrument wrote comes back unchanged.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/document/PcgHeader.h"
#include "core/document/RecordContainer.h"
#include "core/document/RecordFields.h"
#include "core/document/BankIndex.h"

// support
#include "../view/ViewHarness.h"
#include "InstrumentFiles.h"
#include "PcgBuilder.h"

// std
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes recordAt(const CMDIDoc& doc, BankIndex bank, std::size_t i)
{
    const RecordStore* store = bankStore(doc, bank);
    const std::uint8_t* bytes = store->recordBytes(i);
    return {bytes, bytes + store->recordSize()};
}

/// The start of the list line of record i: its number and its name.
std::string lineStart(BankIndex bank, std::size_t i, const Bytes& record)
{
    if (bank == kBankGlobals)
        return "Globals " + std::to_string(i + 1);
    char number[32];
    std::snprintf(number, sizeof number, "%03zu.  ", i);
    return number + visibleText(recordName(record.data()));
}

} // namespace

TEST(InstrumentFiles, OpenListAndSaveWhatTheInstrumentWrote)
{
    for (const InstrumentFileShape& shape : instrumentFileShapes()) {
        SCOPED_TRACE(shape.what);
        const InstrumentFile file = makeInstrumentFile(shape);
        TempDir dir;
        const std::string in = dir.file("in.pcg").string();
        writeFile(in, file.bytes);

        CMDIDoc doc;
        ASSERT_NO_THROW(openDocument(doc, in));
        for (BankIndex bank = 0; bank < kBankCount; ++bank) {
            const auto& records = file.records[static_cast<std::size_t>(bank)];
            ASSERT_EQ(bankStore(doc, bank)->size(), records.size()) << kBanks[static_cast<std::size_t>(bank)].label;
            for (std::size_t i = 0; i < records.size(); ++i)
                ASSERT_EQ(recordAt(doc, bank, i), records[i]) << kBanks[static_cast<std::size_t>(bank)].label << " " << i;
        }
        EXPECT_EQ(doc.m_trailingBytes, file.moss);
        EXPECT_EQ(doc.trailingProgramCount(), shape.mossPrograms);

        // Every bank lists its records by number and name, with the category
        // names of the first global block.
        ViewHarness h(doc);
        for (BankIndex bank = 0; bank < kBankCount; ++bank) {
            h.showBank(bank);
            const auto& records = file.records[static_cast<std::size_t>(bank)];
            const std::vector<std::string> lines = h.lines();
            ASSERT_EQ(lines.size(), records.size());
            for (std::size_t i = 0; i < records.size(); ++i) {
                EXPECT_EQ(lines[i].rfind(lineStart(bank, i, records[i]), 0), 0u) << lines[i];
                if (shape.globalBlocks > 0 && kBanks[static_cast<std::size_t>(bank)].hasCategories) {
                    const char* factory = isCombinationBank(bank) ? " \t CF " : " \t PF ";
                    EXPECT_NE(lines[i].find(factory), std::string::npos) << lines[i];
                    EXPECT_EQ(lines[i].find(" of 2"), std::string::npos) << "only the first block's names";
                }
            }
        }

        // Saved twice, and saved again after reopening: the same bytes.
        const std::string first = dir.file("first.pcg").string();
        const std::string second = dir.file("second.pcg").string();
        const std::string third = dir.file("third.pcg").string();
        ASSERT_NO_THROW(saveDocument(doc, first));
        ASSERT_NO_THROW(saveDocument(doc, second));
        const Bytes saved = readFileBytes(first);
        EXPECT_EQ(readFileBytes(second), saved);
        CMDIDoc reopened;
        ASSERT_NO_THROW(openDocument(reopened, first));
        ASSERT_NO_THROW(saveDocument(reopened, third));
        EXPECT_EQ(readFileBytes(third), saved);

        // Every record the instrument wrote is where it was; filling only adds.
        for (BankIndex bank = 0; bank < kBankCount; ++bank) {
            const auto& records = file.records[static_cast<std::size_t>(bank)];
            ASSERT_GE(bankStore(reopened, bank)->size(), records.size());
            for (std::size_t i = 0; i < records.size(); ++i)
                ASSERT_EQ(recordAt(reopened, bank, i), records[i]) << kBanks[static_cast<std::size_t>(bank)].label << " " << i;
        }
        EXPECT_EQ(reopened.m_trailingBytes, file.moss);
        // Absent sections are written FF FF 00 00 00 00 00 00, however the instrument marked them.
        for (int entry = 0; entry < 5; ++entry) {
            const std::uint8_t* e = saved.data() + 32 + 8 * entry;
            if (e[0] == 0xFF) {
                EXPECT_EQ(Bytes(e, e + 8), Bytes(kAbsentEntryBytes.begin(), kAbsentEntryBytes.end())) << entry;
            }
        }
    }
}

TEST(InstrumentFiles, TheOneBankFileOfThePublishedDump)
{
    // Program bank A alone is 55506 bytes, and its absent drum kit entry reads
    // FF 00 00 00 00 00 00 00 while the other absent entries read FF FF.
    const InstrumentFile file = makeInstrumentFile(instrumentFileShapes().front());
    ASSERT_EQ(file.bytes.size(), 55506u);
    EXPECT_EQ(Bytes(file.bytes.begin() + 56, file.bytes.begin() + 64), (Bytes{0xFF, 0, 0, 0, 0, 0, 0, 0}));
    CMDIDoc doc;
    readBytes(doc, file.bytes);
    EXPECT_EQ(doc.m_programBanks[0].size(), 128u);
    EXPECT_TRUE(doc.m_drumKits.empty());
    EXPECT_TRUE(doc.m_trailingBytes.empty()) << "nothing after the program section is left unread";
}

TEST(InstrumentFiles, AKindWithTheHighByteFFIsAbsentWhateverItsLowByte)
{
    // Each entry in turn marked absent by every low byte: the file is the
    // empty document, and the globals behind an absent drum kit entry start
    // right after the header.
    for (int entry = 0; entry < 5; ++entry) {
        for (const std::uint16_t kind : {0xFF00, 0xFF01, 0xFF03, 0xFF7F, 0xFFFE, 0xFFFF}) {
            RawPcg raw;
            raw.entry(entry, kind, 4, 55426);
            CMDIDoc doc;
            ASSERT_NO_THROW(readBytes(doc, raw.bytes())) << entry << " " << kind;
            EXPECT_EQ(fileBytes(doc), RawPcg().bytes()) << entry << " " << kind;
        }
    }
    const auto globals = RawPcg().entry(3, 0xFF00, 0, 0).entry(4, 4, 1, 1177).records(1, 1177);
    CMDIDoc doc;
    readBytes(doc, globals.bytes());
    EXPECT_EQ(doc.m_globals.size(), 1u);
    EXPECT_EQ(doc.m_globals[0].bytes[0], 0x11);

    // A kind whose high byte is not 0xFF names a section, whatever its value.
    const auto present = RawPcg().entry(3, 0x00FF, 0, 2).word(0);
    CMDIDoc drums;
    readBytes(drums, present.bytes());
    EXPECT_TRUE(drums.m_trailingBytes.empty()) << "the leading word was read as the section's";

    // An entry 5 marked FF 00 describes no MOSS section.
    auto moss = RawPcg().entry(4, 4, 1, 1177).records(1, 1177).word(4).records(2, 521);
    moss.entry(5, 0xFF00, 1, 2 + 2 * 521);
    CMDIDoc v3;
    readBytes(v3, moss.bytes());
    EXPECT_EQ(v3.m_trailingBytes.size(), 2u + 2 * 521);
    EXPECT_EQ(v3.trailingProgramCount(), 0);
}

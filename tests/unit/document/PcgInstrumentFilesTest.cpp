// What files from real instruments hold that the writer never produces: bank
// words with a high byte, a MOSS section after the last bank, stray bytes
// and an odd entry 5; each read, and written back as the instrument wrote it.

// core
#include "core/document/ByteStream.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"

// support
#include "PcgBuilder.h"

// std
#include <algorithm>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

/// A V3 file: every bank full, then a MOSS section of 128 programs described by entry 5.
Bytes v3File()
{
    CMDIDoc full;
    fillAllBanks(full);
    auto file = fileBytes(full);
    const std::uint32_t size = 2 + 128 * 521;
    std::uint8_t entry5[8] = {0x00, 0x05, 0x00, 0x01};
    writeBigEndian32(entry5 + 4, size);
    std::copy(entry5, entry5 + 8, file.begin() + 72);
    file.push_back(0x00);
    file.push_back(0x04);
    for (int p = 0; p < 128; ++p)
        for (int b = 0; b < 521; ++b)
            file.push_back(static_cast<std::uint8_t>(p * 3 + b * 7));
    return file;
}

} // namespace

TEST(PcgInstrumentFiles, BankIsTheLowByteOfTheBankWord)
{
    // A word with a high byte, as factory files carry: its low byte names the bank.
    const auto factory = RawPcg()
                             .entry(2, 2, 2, 2 * 49666)
                             .word(0x0000)
                             .records(128, 388, 0x10)
                             .word(0x0501)
                             .records(128, 388, 0x20);
    CMDIDoc doc;
    readBytes(doc, factory.bytes());
    ASSERT_EQ(doc.m_combinationBanks[0].size(), 128u);
    ASSERT_EQ(doc.m_combinationBanks[1].size(), 128u);
    EXPECT_EQ(doc.m_combinationBanks[1][0].bytes[0], 0x20);
    // Written back with the plain bank number.
    const auto saved = fileBytes(doc);
    EXPECT_EQ(readBigEndian16(&saved[80 + 49666]), 1);

    // The factory file's 0x0500 repeats bank A by its low byte; with its high
    // byte it stands for the bank of its place: the second, Combination B.
    const auto marked = RawPcg()
                            .entry(2, 2, 2, 2 * 49666)
                            .word(0x0000)
                            .records(128, 388, 0x10)
                            .word(0x0500)
                            .records(128, 388, 0x20);
    CMDIDoc markedDoc;
    readBytes(markedDoc, marked.bytes());
    ASSERT_EQ(markedDoc.m_combinationBanks[1].size(), 128u);
    EXPECT_EQ(markedDoc.m_combinationBanks[0][0].bytes[0], 0x10);
    EXPECT_EQ(markedDoc.m_combinationBanks[1][0].bytes[0], 0x20);
    EXPECT_EQ(readBigEndian16(&fileBytes(markedDoc)[80 + 49666]), 1);
}

TEST(PcgInstrumentFiles, V3FileSavesByteForByte)
{
    const auto file = v3File();
    CMDIDoc doc;
    readBytes(doc, file);
    EXPECT_EQ(doc.m_trailingBytes.size(), 2u + 128 * 521);
    EXPECT_EQ(doc.trailingProgramCount(), 128);
    EXPECT_EQ(fileBytes(doc), file);

    // A changed program changes only its own bytes.
    setRecordName(doc.m_programBanks[1][5].data(), "Changed");
    const auto changed = fileBytes(doc);
    ASSERT_EQ(changed.size(), file.size());
    const std::size_t at = 80 + 55426 + 2 + 5 * 433;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (i < at || i >= at + 16) {
            ASSERT_EQ(changed[i], file[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(std::string(changed.begin() + at, changed.begin() + at + 16), "Changed         ");
}

TEST(PcgInstrumentFiles, StrayBytesAfterTheLastSectionAreKept)
{
    CMDIDoc source;
    fillBank(source, kBankGlobals, 1);
    auto file = fileBytes(source);
    const Bytes stray{1, 2, 3, 0xFF, 0};
    file.insert(file.end(), stray.begin(), stray.end());

    CMDIDoc doc;
    readBytes(doc, file);
    EXPECT_EQ(doc.m_trailingBytes, stray);
    EXPECT_EQ(doc.trailingProgramCount(), 0); // entry 5 does not describe them
    EXPECT_EQ(fileBytes(doc), file);
}

TEST(PcgInstrumentFiles, OddEntry5WithoutTrailingBytesIsWrittenFixed)
{
    CMDIDoc source;
    fillBank(source, kBankGlobals, 1);
    const auto clean = fileBytes(source);
    auto odd = clean;
    for (std::size_t i = 72; i < 80; ++i)
        odd[i] = static_cast<std::uint8_t>(i);

    CMDIDoc doc;
    readBytes(doc, odd);
    EXPECT_TRUE(doc.m_trailingBytes.empty());
    EXPECT_EQ(doc.trailingProgramCount(), 0);
    EXPECT_EQ(fileBytes(doc), clean);
}

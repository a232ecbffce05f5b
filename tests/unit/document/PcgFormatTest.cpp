// core
#include "core/document/ByteStream.h"
#include "core/document/CMDIDoc.h"

// std
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;

namespace {

std::vector<std::uint8_t> save(CMDIDoc& doc)
{
    MemoryWriteStream out;
    CArchive ar(out, CArchive::store);
    doc.Serialize(ar);
    return out.bytes();
}

std::vector<std::uint8_t> entryBytes(const std::vector<std::uint8_t>& file, int entry)
{
    return {file.begin() + 32 + 8 * entry, file.begin() + 40 + 8 * entry};
}

} // namespace

TEST(PcgFormat, EmptyDocumentIsTheEightyByteHeader)
{
    CMDIDoc doc;
    const auto file = save(doc);
    std::vector<std::uint8_t> expected{0x4B, 0x4F, 0x52, 0x47, 0x3B, 0x00, 0x00, 0x05};
    expected.resize(24, 0);
    for (std::uint8_t b : {0, 0, 0, 0x50, 0, 0, 0, 0})
        expected.push_back(b);
    for (int i = 0; i < 6; ++i)
        for (std::uint8_t b : {0xFF, 0xFF, 0, 0, 0, 0, 0, 0})
            expected.push_back(b);
    EXPECT_EQ(file, expected);

    CMDIDoc back;
    MemoryReadStream in(file);
    CArchive ar(in, CArchive::load);
    back.Serialize(ar);
    for (const auto& bank : back.m_programBanks)
        EXPECT_TRUE(bank.empty());
    EXPECT_TRUE(back.m_globals.empty());
}

TEST(PcgFormat, FullDocumentLayout)
{
    CMDIDoc doc;
    for (auto& bank : doc.m_programBanks)
        bank.resize(128);
    for (auto& bank : doc.m_combinationBanks)
        bank.resize(128);
    doc.m_soloBank.resize(128);
    doc.m_drumKits.resize(24);
    doc.m_globals.resize(1);
    const auto file = save(doc);
    EXPECT_EQ(file.size(), 522541u);
    EXPECT_EQ(entryBytes(file, 0), (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x04, 0x00, 0x03, 0x62, 0x08}));
    EXPECT_EQ(entryBytes(file, 1), (std::vector<std::uint8_t>{0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x04, 0x82}));
    EXPECT_EQ(entryBytes(file, 2), (std::vector<std::uint8_t>{0x00, 0x02, 0x00, 0x04, 0x00, 0x03, 0x08, 0x08}));
    EXPECT_EQ(entryBytes(file, 3), (std::vector<std::uint8_t>{0x00, 0x03, 0x00, 0x18, 0x00, 0x00, 0x85, 0xB2}));
    EXPECT_EQ(entryBytes(file, 4), (std::vector<std::uint8_t>{0x00, 0x04, 0x00, 0x01, 0x00, 0x00, 0x04, 0x99}));

    CMDIDoc back;
    MemoryReadStream in(file);
    CArchive ar(in, CArchive::load);
    back.Serialize(ar);
    EXPECT_EQ(save(back), file);
}

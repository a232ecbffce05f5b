#include "core/document/BankIndex.h"
#include "core/document/CMDIDoc.h"

#include <gtest/gtest.h>

#include <set>

namespace quorvex {
namespace {

// Every row names a container of its own, of its record size, and the
// numbers, letters and timbre codes derived from the table agree with it.
TEST(BankTable, EveryRowHasItsOwnContainerAndConsistentNames)
{
    CMDIDoc doc;
    std::set<const RecordStore*> stores;
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        SCOPED_TRACE(kBanks[static_cast<std::size_t>(bank)].label);
        const BankInfo& info = kBanks[static_cast<std::size_t>(bank)];
        const RecordStore* store = bankStore(doc, bank);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(stores.insert(store).second) << "two banks share a container";
        EXPECT_EQ(store->recordSize(), info.recordSize);
        EXPECT_EQ(bankNumber(bank), firstBankOf(info.kind) < 0 ? -1 : bank - firstBankOf(info.kind));
        if (info.timbreBank >= 0) {
            EXPECT_EQ(bankIndexOfTimbreBank(info.timbreBank), bank);
        }
        EXPECT_EQ(timbreBankOfBankIndex(bank), info.timbreBank);
    }
    for (const BankIndex outside : {-2, -1, kBankCount}) {
        EXPECT_EQ(bankStore(doc, outside), nullptr);
        EXPECT_EQ(bankLetter(outside), '?');
        EXPECT_EQ(timbreBankOfBankIndex(outside), -1);
    }
    EXPECT_EQ(bankIndexOfTimbreBank(-1), -1);
    EXPECT_EQ(bankIndexOfTimbreBank(5), -1);
}

/// The containers a document's named banks and bankStore reach agree, bank by bank.
void expectOwnContainers(CMDIDoc& doc)
{
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bankStore(doc, static_cast<BankIndex>(i)), &doc.m_programBanks[i]);
        EXPECT_EQ(bankStore(doc, firstBankOf(BankKind::Combination) + static_cast<BankIndex>(i)),
                  &doc.m_combinationBanks[i]);
    }
    EXPECT_EQ(bankStore(doc, kBankSolo), &doc.m_soloBank);
    EXPECT_EQ(bankStore(doc, kBankDrums), &doc.m_drumKits);
    EXPECT_EQ(bankStore(doc, kBankGlobals), &doc.m_globals);
}

// A copied, assigned or moved document holds the records in containers of
// its own: its named banks must not go on naming the source's.
TEST(BankTable, CopiesAndMovesKeepTheirOwnContainers)
{
    CMDIDoc doc;
    doc.m_programBanks[1].append(ProgramRecord{});
    doc.m_soloBank.resize(3);
    doc.m_globals.resize(1);

    CMDIDoc copy = doc;
    expectOwnContainers(copy);
    copy.m_programBanks[1].resize(5);
    copy.m_soloBank.resize(0);
    EXPECT_EQ(doc.m_programBanks[1].size(), 1u);
    EXPECT_EQ(doc.m_soloBank.size(), 3u);

    CMDIDoc assigned;
    assigned = doc;
    expectOwnContainers(assigned);
    doc.m_globals.resize(0);
    EXPECT_EQ(assigned.m_globals.size(), 1u);

    CMDIDoc moved = std::move(copy);
    expectOwnContainers(moved);
    EXPECT_EQ(moved.m_programBanks[1].size(), 5u);
    EXPECT_EQ(bankStore(moved, 1)->size(), 5u);
    EXPECT_EQ(moved.m_soloBank.size(), 0u);
}

} // namespace
} // namespace quorvex

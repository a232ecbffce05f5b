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
        if (info.timbreBank >= 0)
            EXPECT_EQ(bankIndexOfTimbreBank(info.timbreBank), bank);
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

} // namespace
} // namespace quorvex

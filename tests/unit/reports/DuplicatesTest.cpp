// Duplicate groups within a bank, across banks and across documents.

// core
#include "core/reports/Duplicates.h"

// tests
#include "ReportsFixtures.h"

// std
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::reports;
using namespace quorvex::test;

namespace {

using Groups = std::vector<std::vector<ItemRef>>;

/// Program A: Piano, Organ, Piano; Program B: Organ, Bass (categories 0x11);
/// Solo: Piano. Records differ only by name and categories (every other byte 0).
CMDIDoc sampleDocument()
{
    CMDIDoc doc;
    fillBank(doc, 0, {"Piano", "Organ", "Piano"});
    fillBank(doc, 1, {"Organ"});
    fillBank(doc, 1, {"Bass"}, 0x11);
    fillBank(doc, kBankSolo, {"Piano"});
    return doc;
}

} // namespace

TEST(Duplicates, GroupsWithinABankAndAcrossBanksOfOneKind)
{
    const CMDIDoc doc = sampleDocument();
    const CMDIDoc* docs[] = {&doc};
    EXPECT_EQ(findDuplicates(docs), (Groups{{{0, 0, 0}, {0, 0, 2}}, {{0, 0, 1}, {0, 1, 0}}}));
    // One bank only: the Organ of Program B is left out.
    EXPECT_EQ(findDuplicates(docs, {0, false}), (Groups{{{0, 0, 0}, {0, 0, 2}}}));
    // Without names and categories every program is the same; the solo Piano,
    // another kind of record, still matches none of them.
    EXPECT_EQ(findDuplicates(docs, {-1, true}), (Groups{{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 1, 0}, {0, 1, 1}}}));
}

TEST(Duplicates, AcrossTwoDocuments)
{
    const CMDIDoc a = sampleDocument();
    CMDIDoc b;
    fillBank(b, 3, {"Bass"}, 0x11);
    fillBank(b, 3, {"Bass"}, 0x22);
    fillBank(b, 3, 2, "Unique");
    const CMDIDoc* docs[] = {&a, &b};
    EXPECT_EQ(findDuplicates(docs),
              (Groups{{{0, 0, 0}, {0, 0, 2}}, {{0, 0, 1}, {0, 1, 0}}, {{0, 1, 1}, {1, 3, 0}}}));
    // The categories byte counts only with names: 0x22 joins without them.
    const Groups loose = findDuplicates(docs, {3, true});
    EXPECT_EQ(loose, (Groups{{{1, 3, 0}, {1, 3, 1}}}));
}

TEST(Duplicates, GlobalBlocksAreComparedWhole)
{
    CMDIDoc a;
    CMDIDoc b;
    fillBank(a, kBankGlobals, 1);
    fillBank(b, kBankGlobals, 1);
    recordAt(b, kBankGlobals, 0)[3] ^= 1; // inside the first 16 bytes
    const CMDIDoc* docs[] = {&a, &b};
    EXPECT_TRUE(findDuplicates(docs, {-1, true}).empty());
}

TEST(Duplicates, RepeatedItemsAreTheLaterCopiesOfTheDocument)
{
    const CMDIDoc doc = sampleDocument();
    EXPECT_EQ(repeatedItems(doc, 0), (std::vector<int>{2}));
    EXPECT_EQ(repeatedItems(doc, 1), (std::vector<int>{0})); // repeats Program A 001
    EXPECT_EQ(repeatedItems(doc, kBankSolo), std::vector<int>{});
    EXPECT_EQ(repeatedItems(doc, 11), std::vector<int>{});
}

/*
 * Builds PCG files in memory, writes them to a temporary folder and checks what the catalog makes
 * of them. The usual path is addFolder, then scanFolders to index the files into an SQLite
 * database, then search or soundAt to read the entries back. A sound found this way carries an
 * identity taken from its content, and tags, stars and whereElse go by that identity rather than
 * by file or row. Other tests open a database that is damaged, foreign, newer or older, or share
 * one between threads with a connection for each. Filler records named "~zz" complete the banks
 * and are left out where real names are counted.
 */
#include "core/library/Catalog.h"
#include "core/library/LibraryBrowser.h"
#include "core/document/ProgramFields.h"
#include "core/library/Scanner.h"
#include "core/library/Sqlite.h"

#include "PcgBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <random>
#include <thread>

using namespace quorvex;
using namespace quorvex::library;
using namespace quorvex::test;

namespace {

/// A save fills a short bank with copies of its last record; the files of
/// these tests are filled with records of names of their own instead
/// ("~zz 3-017", a distinct fill byte each), so that every name is known.
void padBanks(CMDIDoc& doc)
{
    // Banks are taken in pairs by flipping the lowest bit: 0 with 1, 2 with 3, 4 with 5, 6 with 7.
    // If either bank of a pair holds a record, both are filled to 128, so a file with one name in
    // bank 0 also gets 128 fillers in bank 1. A pair with nothing in it stays empty.
    for (BankIndex bank = 0; bank < 8; ++bank) {
        RecordStore* store = bankStore(doc, bank);
        if (store->size() == 0 && bankStore(doc, bank ^ 1)->size() == 0)
            continue;
        for (std::size_t i = store->size(); i < 128; ++i) {
            const std::string name = "~zz " + std::to_string(bank) + "-" + std::to_string(i);
            // The largest fill value is 127 + 16 * 7 = 239, so the cast to a byte loses nothing
            // and the fillers of one bank differ from each other in more than their names.
            store->appendBytes(makeRecordBytes(bank, name, 0, static_cast<std::uint8_t>(i + 16 * bank)).data());
        }
    }
}

/// The sounds of a catalog but the fillers, by name.
std::vector<std::string> realNames(Catalog& catalog)
{
    LibraryQuery all;
    // A query left at its default limit returns 200 rows at most, and one padded file already
    // holds 256 sounds. Without a high limit the fillers could crowd out or cut off the names
    // being counted.
    all.limit = 100000;
    std::vector<std::string> names;
    for (const Sound& s : catalog.search(all))
        if (s.name.rfind("~zz", 0) != 0)
            names.push_back(s.name);
    return names;
}

} // namespace

/// A catalog file in a temporary folder, with one folder of PCG files.
class CatalogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // writePcg creates no folders, so this one must exist before a test writes its first file.
        // Tests that use deeper folders create those themselves.
        std::filesystem::create_directories(folder());
    }
    [[nodiscard]] std::filesystem::path folder() const { return m_dir.file("sounds"); }
    [[nodiscard]] std::string database() const { return m_dir.file("library.sqlite3").string(); }

    /// Writes a file of Program A with the names, other bytes patterned by `seed`.
    void writePcg(const std::filesystem::path& path, const std::vector<std::string>& names, int seed = 1)
    {
        CMDIDoc doc;
        // The same seed and names give the same bytes, and so the same sounds. Tests that need
        // files with different sounds must pass different seeds.
        std::mt19937 random(static_cast<unsigned>(seed));
        fillBankRandom(doc, 0, names, random);
        padBanks(doc);
        writeFile(path, fileBytes(doc));
    }

    TempDir m_dir;
};

namespace {

std::vector<std::string> namesOf(const std::vector<Sound>& sounds)
{
    std::vector<std::string> names;
    for (const Sound& s : sounds) {
        // Trailing spaces are cut so that the expected lists can be written without the padding of
        // a fixed-width name. An empty name or one of spaces alone ends as an empty string.
        std::string name = s.name;
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        names.push_back(name);
    }
    return names;
}

} // namespace

TEST_F(CatalogFixture, HostileNamesAreStoredAndFoundAsText)
{
    // Names and texts that would mean something to SQL, LIKE or the full-text query language.
    const std::vector<std::string> hostile = {"It's 100%", "a_b", "'); drop table", "\"quoted\" AND",
                                              "back\\slash", "NEAR(x y)", "plain", "\xC9lan Pad"};
    writePcg(folder() / "hostile.pcg", hostile);
    Catalog catalog(database());
    catalog.addFolder(folder().string());
    scanFolders(catalog);
    // Each text occurs in at least one of the names above, written in the same letter case, so the
    // case-sensitive find below is a fair check. Taken as LIKE wildcards, "%" and "_" would bring
    // in names that do not hold them.
    for (const std::string& text : {std::string("100%"), std::string("_"), std::string("'); drop"),
                                    std::string("\"quoted\""), std::string("\\"), std::string("NEAR("),
                                    std::string("%"), std::string("t'")}) {
        LibraryQuery query;
        query.text = text;
        const std::vector<std::string> found = namesOf(catalog.search(query));
        for (const std::string& name : found)
            EXPECT_NE(name.find(text), std::string::npos) << text << " found " << name;
        // The loop above passes on an empty result, so a search that wrongly finds nothing is
        // caught here.
        EXPECT_FALSE(found.empty()) << text;
    }
    // As a wildcard "_" would match any one character and so nearly the whole catalog; as plain
    // text it occurs in "a_b" alone.
    LibraryQuery underscore;
    underscore.text = "_";
    EXPECT_EQ(namesOf(catalog.search(underscore)), (std::vector<std::string>{"a_b"}));
    // Eight names went in and eight come out, which also shows that the one with "drop table" in
    // it was stored as data.
    EXPECT_EQ(realNames(catalog).size(), 8u);
    // Letter case is folded for A-Z only, as Find folds it, in both plans.
    for (const auto& [text, found] : {std::pair{"\u00e9lan", 0u}, {"\u00c9LAN", 1u}, {"LAN P", 1u}, {"\u00e9l", 0u}}) {
        LibraryQuery query;
        query.text = text;
        EXPECT_EQ(catalog.search(query).size(), found) << text;
    }
}

TEST_F(CatalogFixture, SelectiveAndCommonTextsFindTheSameAsFindCompares)
{
    // Over 2000 names hold "pad", so that text walks the sorted names;
    // "xyz" is rare and goes through the full-text index. Both must agree
    // with a plain case-blind substring test.
    for (int file = 0; file < 20; ++file) {
        std::vector<std::string> names;
        // The numbers run from 0 to 2559 without a repeat, so no two names are equal and the sort
        // order has no ties. Odd numbers get "Warm PAD" and even ones "Lead", 64 of each per file
        // and 1280 of each in 20 files. The sixth name of a file also ends in "xYz", which makes
        // 20.
        for (int i = 0; i < 128; ++i)
            names.push_back((i % 2 ? "Warm PAD " : "Lead ") + std::to_string(file * 128 + i) + (i == 5 ? "xYz" : ""));
        writePcg(folder() / ("f" + std::to_string(file) + ".pcg"), names, file + 1);
    }
    Catalog catalog(database());
    catalog.addFolder(folder().string());
    scanFolders(catalog);
    // An expected count of 0 means that the number is not checked, as with "d 1", which matches
    // both "Lead 1" and "Warm PAD 1". Its results still go through the substring and order checks
    // below.
    for (const auto& [text, expected] : {std::pair{std::string("pad"), 1280}, {std::string("XYZ"), 20},
                                         {std::string("d 1"), 0}, {std::string("ea"), 1280}}) {
        LibraryQuery query;
        query.text = text;
        // The limit lies above the 2560 real names, so a count below cannot be the result of a
        // cut-off page.
        query.limit = 5000;
        const std::vector<Sound> found = catalog.search(query);
        if (expected > 0) {
            EXPECT_EQ(static_cast<int>(found.size()), expected) << text;
        }
        for (const Sound& s : found) {
            std::string upper = s.name;
            // Both sides are raised to capitals because the texts differ from the names in letter
            // case: "XYZ" has to be found in "Warm PAD 5xYz".
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            std::string wanted = text;
            for (char& c : wanted)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_NE(upper.find(wanted), std::string::npos) << text << ": " << s.name;
        }
        // Sorted by name, letter case ignored.
        for (std::size_t i = 1; i < found.size(); ++i)
            EXPECT_FALSE(std::lexicographical_compare(
                found[i].name.begin(), found[i].name.end(), found[i - 1].name.begin(), found[i - 1].name.end(),
                [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) < std::toupper(static_cast<unsigned char>(b)); }));
    }
    // No limit is set here, so this fixes the default page at 200 rows out of the 1280 that match.
    LibraryQuery firstPage;
    firstPage.text = "pad";
    EXPECT_EQ(catalog.search(firstPage).size(), 200u);

    // Pages of a selective text, forwards and backwards, give the whole list in order.
    for (const bool descending : {false, true}) {
        LibraryQuery whole;
        // Matches the numbers 12, 120 to 129 and 1200 to 1299 after either word, which is 111
        // names. That is enough for many pages of 7.
        whole.text = "d 12";
        whole.limit = 5000;
        whole.descending = descending;
        const std::vector<Sound> all = catalog.search(whole);
        ASSERT_GT(all.size(), 30u);
        std::vector<std::int64_t> paged;
        LibraryQuery page = whole;
        page.limit = 7;
        // The offset runs a page past the end on purpose. With 111 rows, offset 105 gives the last
        // 6 and offset 112 must give none; a repeated or missing row at any page border would make
        // the two id lists differ.
        for (page.offset = 0; page.offset < static_cast<int>(all.size()) + 7; page.offset += 7)
            for (const Sound& s : catalog.search(page))
                paged.push_back(s.id);
        std::vector<std::int64_t> ids;
        for (const Sound& s : all)
            ids.push_back(s.id);
        EXPECT_EQ(paged, ids);
        // The walk along the names gives the same order.
        LibraryQuery walked = whole;
        // The single letter "d" is in both "Lead" and "PAD", so this query returns the 2560 real
        // names in order. Filtering them here for "d 12" must leave the same ids as the selective
        // search, in both directions.
        walked.text = "d";
        walked.limit = 100000;
        std::vector<std::int64_t> filtered;
        for (const Sound& s : catalog.search(walked))
            if (s.name.find("d 12") != std::string::npos || s.name.find("D 12") != std::string::npos)
                filtered.push_back(s.id);
        EXPECT_EQ(filtered, ids);
    }
}

TEST_F(CatalogFixture, ScanFollowsRenamesMovesChangesAndDeletions)
{
    writePcg(folder() / "a.pcg", {"Alpha", "Beta"}, 1);
    writePcg(folder() / "b.pcg", {"Gamma"}, 2);
    writePcg(folder() / "c.pcg", {"Delta"}, 3);
    std::filesystem::create_directories(folder() / "deep" / "er");
    writePcg(folder() / "deep" / "er" / "d.pcg", {"Epsilon"}, 4);
    std::ofstream(folder() / "notes.txt") << "not a PCG file";
    Catalog catalog(database());
    catalog.addFolder(folder().string());
    ScanSummary first = scanFolders(catalog);
    EXPECT_EQ(first.added, 4);
    EXPECT_TRUE(first.failures.empty());
    const auto alpha = catalog.soundAt((folder() / "a.pcg").string(), 0, 0);
    ASSERT_TRUE(alpha);
    // The tag is attached to the identity, not to the path, which is why it can be asked for again
    // after a.pcg has been renamed.
    catalog.addTag(alpha->identity, "bright");

    // Nothing changed: nothing read, also with a folder inside another added too.
    catalog.addFolder((folder() / "deep").string());
    for (int run = 0; run < 2; ++run) {
        ScanSummary again = scanFolders(catalog);
        // There are four PCG files, but d.pcg lies under both added folders and is counted once
        // for each, which makes 5. The text file is not counted at all.
        EXPECT_EQ(again.unchanged, 5);
        EXPECT_EQ(again.added + again.changed + again.moved + again.removed, 0);
    }

    // A rename, a move into another folder, a change, a deletion and a damaged file.
    std::filesystem::rename(folder() / "a.pcg", folder() / "renamed.pcg");
    std::filesystem::rename(folder() / "b.pcg", folder() / "deep" / "b.pcg");
    writePcg(folder() / "c.pcg", {"Delta", "Zeta"}, 5);
    std::filesystem::remove(folder() / "deep" / "er" / "d.pcg");
    // The bytes come from the new c.pcg, so it has to be written first. Cut to 200 bytes they can
    // no longer be read as a file, and the scan has to report that and carry on with the others.
    std::vector<std::uint8_t> damaged = readFileBytes(folder() / "c.pcg");
    damaged.resize(200);
    writeFile(folder() / "broken.pcg", damaged);

    ScanSummary after = scanFolders(catalog);
    // The two moves are a.pcg to renamed.pcg and b.pcg into "deep". They must not show up as
    // removals and additions as well, which the count of one removal, d.pcg, confirms.
    EXPECT_EQ(after.moved, 2);
    EXPECT_EQ(after.changed, 1);
    EXPECT_EQ(after.removed, 1);
    ASSERT_EQ(after.failures.size(), 1u);
    EXPECT_EQ(after.failures[0].first, (folder() / "broken.pcg").string());
    EXPECT_NE(after.failures[0].second.find("broken.pcg"), std::string::npos);

    EXPECT_FALSE(catalog.soundAt((folder() / "a.pcg").string(), 0, 0));
    const auto renamed = catalog.soundAt((folder() / "renamed.pcg").string(), 0, 0);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(catalog.tags(renamed->identity), (std::vector<std::string>{"bright"}));
    EXPECT_TRUE(catalog.soundAt((folder() / "deep" / "b.pcg").string(), 0, 0));
    EXPECT_TRUE(catalog.soundAt((folder() / "c.pcg").string(), 0, 1));
    EXPECT_FALSE(catalog.soundAt((folder() / "deep" / "er" / "d.pcg").string(), 0, 0));
    EXPECT_EQ(catalog.failedFiles().size(), 1u);
    // Alpha, Beta, Gamma, Delta and Zeta remain. Epsilon went with its file, and Gamma is listed
    // once although its file now lies under two added folders.
    EXPECT_EQ(realNames(catalog).size(), 5u);

    // A file that was indexed and then fails keeps its entries, marked.
    writeFile(folder() / "c.pcg", damaged);
    scanFolders(catalog);
    // Slot 1 is Zeta, read by the previous scan. The damaged bytes cannot have supplied it, so
    // finding it shows that the old entry was kept.
    const auto marked = catalog.soundAt((folder() / "c.pcg").string(), 0, 1);
    ASSERT_TRUE(marked);
    EXPECT_FALSE(marked->fileError.empty());

    // Removing the folder takes its entries; the tags stay with the sound.
    EXPECT_TRUE(catalog.removeFolder(folder().string()));
    // No scan runs after the removal, so the entries must go at once, including those of b.pcg
    // inside the separately added "deep".
    EXPECT_EQ(catalog.soundCount(), 0);
    EXPECT_EQ(catalog.tags(renamed->identity), (std::vector<std::string>{"bright"}));
}

TEST_F(CatalogFixture, WhereElseFindsTheSoundUnderAnotherName)
{
    CMDIDoc doc;
    std::mt19937 random(7);
    fillBankRandom(doc, 0, {"Warm Pad", "Other"}, random);
    padBanks(doc);
    writeFile(folder() / "one.pcg", fileBytes(doc));
    // The same record renamed, at another place of another file.
    CMDIDoc copy;
    std::mt19937 other(8);
    fillBankRandom(copy, 1, {"X", "Y", "Z"}, other);
    std::vector<std::uint8_t> record(doc.m_programBanks[0].recordBytes(0), doc.m_programBanks[0].recordBytes(0) + 433);
    // The name is the first 16 bytes of the record and is padded with spaces to that width. The
    // other bytes stay equal, so both records must get the same identity.
    std::copy_n("Renamed Pad     ", 16, record.begin());
    // Slot 2 exists because three names were put into bank 1; the copy overwrites the record named
    // "Z". The different seed keeps "X" and "Y" from being further copies of the sound.
    std::copy(record.begin(), record.end(), copy.m_programBanks[1].recordBytes(2));
    padBanks(copy);
    writeFile(folder() / "two.pcg", fileBytes(copy));

    Catalog catalog(database());
    catalog.addFolder(folder().string());
    scanFolders(catalog);
    const auto sound = catalog.soundAt((folder() / "one.pcg").string(), 0, 0);
    ASSERT_TRUE(sound);
    const std::vector<Sound> places = catalog.whereElse(sound->identity);
    // The place that was asked about is part of the answer, so one copy elsewhere gives two
    // places.
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[1].path, (folder() / "two.pcg").string());
    EXPECT_EQ(places[1].bank, 1);
    EXPECT_EQ(places[1].number, 2);
    EXPECT_EQ(namesOf(places), (std::vector<std::string>{"Warm Pad", "Renamed Pad"}));

    // The star follows the sound into both files.
    catalog.setFavourite(sound->identity, true);
    LibraryQuery favourites;
    favourites.favourite = true;
    EXPECT_EQ(catalog.search(favourites).size(), 2u);
}

TEST_F(CatalogFixture, FiltersCombineWithTheText)
{
    CMDIDoc doc;
    // The four numbers are what the kit and multisample filters are tested on. 5 stands in the
    // drum program, and 12 stands first in "Single Pad" but third in "Double Lead", so the search
    // has to look at more than the first position.
    doc.m_programBanks[0].append(makeProgram("Drum Pad", kOscillatorDrum, {0, 5, 0, 0}));
    doc.m_programBanks[0].append(makeProgram("Single Pad", kOscillatorSingle, {12, 13, 0, 0}));
    doc.m_programBanks[1].append(makeProgram("Double Lead", kOscillatorDouble, {1, 2, 12, 4}));
    fillBank(doc, 4, {"Combi Pad"});
    padBanks(doc);
    writeFile(folder() / "mixed.pcg", fileBytes(doc));
    Catalog catalog(database());
    catalog.addFolder(folder().string());
    scanFolders(catalog);
    const auto names = [&](LibraryQuery query) { return namesOf(catalog.search(query)); };
    LibraryQuery q;
    q.text = "pad";
    EXPECT_EQ(names(q), (std::vector<std::string>{"Combi Pad", "Drum Pad", "Single Pad"}));
    // The query keeps its text "pad" and gains a kind, so both conditions must hold and "Combi
    // Pad" drops out.
    q.kind = static_cast<int>(BankKind::Program);
    EXPECT_EQ(names(q), (std::vector<std::string>{"Drum Pad", "Single Pad"}));
    LibraryQuery kit;
    kit.kit = 5;
    EXPECT_EQ(names(kit), (std::vector<std::string>{"Drum Pad"}));
    LibraryQuery multisample;
    multisample.multisample = 12;
    EXPECT_EQ(names(multisample), (std::vector<std::string>{"Double Lead", "Single Pad"}));
    multisample.text = "lead";
    EXPECT_EQ(names(multisample), (std::vector<std::string>{"Double Lead"}));
    LibraryQuery bank;
    bank.bank = 1;
    // "e" also occurs in "Single Pad", but that is in bank 0. Text and bank together leave one
    // sound.
    bank.text = "e";
    EXPECT_EQ(names(bank), (std::vector<std::string>{"Double Lead"}));
    const auto single = catalog.soundAt((folder() / "mixed.pcg").string(), 0, 1);
    ASSERT_TRUE(single);
    catalog.addTag(single->identity, "keep");
    LibraryQuery tag;
    tag.tag = "keep";
    EXPECT_EQ(names(tag), (std::vector<std::string>{"Single Pad"}));
    LibraryQuery byPlace;
    byPlace.sort = SortColumn::Place;
    // Sorted by name, "Combi Pad" would come first. By place it is "Drum Pad", the first record of
    // bank 0.
    EXPECT_EQ(names(byPlace).front(), "Drum Pad");
}

TEST_F(CatalogFixture, ADamagedOrForeignDatabaseIsMovedAsideAndBuiltAgain)
{
    writePcg(folder() / "a.pcg", {"Alpha"});
    std::uint64_t identity = 0;
    {
        // The inner block closes this connection before the file is opened again further down. The
        // identity outlives it because it belongs to the sound and not to the connection.
        Catalog catalog(database());
        catalog.addFolder(folder().string());
        scanFolders(catalog);
        identity = catalog.soundAt((folder() / "a.pcg").string(), 0, 0)->identity;
        catalog.addTag(identity, "kept");
    }
    // A database of another program: left as it was, beside the new one.
    const std::string foreign = m_dir.file("foreign.sqlite3").string();
    {
        Database other(foreign);
        other.exec("CREATE TABLE accounts(id INTEGER); INSERT INTO accounts VALUES (1)");
    }
    Catalog rebuilt(foreign);
    EXPECT_NE(rebuilt.notice().find("is no library database"), std::string::npos) << rebuilt.notice();
    // The new database takes over the old path, and the file that was there gets ".damaged" added
    // to its name.
    EXPECT_TRUE(std::filesystem::exists(foreign + ".damaged"));
    EXPECT_TRUE(rebuilt.folders().empty());

    // Garbage where the database was: moved aside; what could be read of it is lost with it.
    const std::string garbage = m_dir.file("garbage.sqlite3").string();
    // The unnamed stream closes at the end of the statement, so the 5000 bytes are on disk before
    // the catalog opens the file. The same size afterwards shows that it was moved and not
    // rewritten.
    std::ofstream(garbage) << std::string(5000, 'x');
    Catalog fresh(garbage);
    EXPECT_NE(fresh.notice().find("is damaged"), std::string::npos) << fresh.notice();
    EXPECT_EQ(std::filesystem::file_size(garbage + ".damaged"), 5000u);

    // A newer schema than ours: kept aside, with the folders and tags carried over.
    {
        Database newer(database());
        // SQLite keeps user_version as a plain number for the application to use; the catalog
        // compares it with the schema version it knows.
        newer.exec("PRAGMA user_version = 99");
    }
    Catalog carried(database());
    EXPECT_NE(carried.notice().find("newer"), std::string::npos);
    EXPECT_EQ(carried.folders(), (std::vector<std::string>{folder().string()}));
    // The tag can be read before the scan because it does not depend on an indexed sound. The scan
    // then needs no addFolder, as the folder was carried over.
    EXPECT_EQ(carried.tags(identity), (std::vector<std::string>{"kept"}));
    scanFolders(carried);
    EXPECT_EQ(realNames(carried).size(), 1u);
}

TEST_F(CatalogFixture, AMigrationRunsOnlyAfterACopyWasKept)
{
    {
        Catalog catalog(database());
        catalog.addFolder("/somewhere");
    }
    int ran = 0;
    // A step is listed under the version it starts from, so 1 leads to 2, and the last constructor
    // argument is the version to reach. SQLite refuses to add a column that exists already, so
    // running this step twice would throw.
    const Migration steps[] = {{1, [&](Database& db) {
                                    ++ran;
                                    db.exec("ALTER TABLE folders ADD COLUMN note TEXT");
                                }}};
    Catalog migrated(database(), steps, 2);
    EXPECT_EQ(ran, 1);
    EXPECT_NE(migrated.notice().find(".v1.backup"), std::string::npos);
    Catalog backup(database() + ".v1.backup");
    EXPECT_EQ(backup.folders(), (std::vector<std::string>{"/somewhere"}));
    EXPECT_EQ(migrated.folders(), (std::vector<std::string>{"/somewhere"}));

    // A failing migration leaves the file at its version, its copy beside it.
    const Migration failing[] = {{2, [](Database& db) { db.exec("ALTER TABLE nowhere ADD COLUMN x"); }}};
    EXPECT_THROW(Catalog(database(), failing, 3), SqliteError);
    // A file left at version 1 would be migrated again and one at 3 would count as newer; both
    // would give a notice. No notice means it is still at 2.
    Catalog still(database(), steps, 2);
    EXPECT_TRUE(still.notice().empty());
}

TEST_F(CatalogFixture, TwoWritersAtOnceLoseNoTag)
{
    writePcg(folder() / "a.pcg", {"Alpha", "Beta", "Gamma", "Delta"});
    std::uint64_t identity = 0;
    {
        Catalog catalog(database());
        catalog.addFolder(folder().string());
        scanFolders(catalog);
        identity = catalog.soundAt((folder() / "a.pcg").string(), 0, 0)->identity;
    }
    // Each writer its own connection, as the program and a CLI would have;
    // one scans (rewriting every file's entries) while both tag.
    const auto writer = [&](int first) {
        Catalog catalog(database());
        for (int i = 0; i < 50; ++i) {
            // The writers start at 0 and 100, so their tags are t0 to t49 and t100 to t149. No tag
            // is written by both, and the total must be exactly 100.
            catalog.addTag(identity, "t" + std::to_string(first + i));
            if (i % 10 == 0) {
                // A new file time makes the scan read the file again although its bytes are the
                // same. Each thread does this at i = 0, 10, 20, 30 and 40, so entries are
                // rewritten while the other thread writes tags.
                std::filesystem::last_write_time(folder() / "a.pcg",
                                                 std::filesystem::file_time_type::clock::now());
                scanFolders(catalog);
            }
        }
    };
    std::thread one(writer, 0);
    std::thread two(writer, 100);
    one.join();
    two.join();
    Catalog catalog(database());
    EXPECT_EQ(catalog.tags(identity).size(), 100u);
    // Ten rescans must replace the entries and not add to them, so the four names are still there
    // once each.
    EXPECT_EQ(realNames(catalog).size(), 4u);
}

TEST(CatalogTags, TypedTagsAreSplitTrimmedAndOnce)
{
    // Commas separate, spaces around a tag are cut and empty parts are dropped. The second "bass"
    // is left out, and the typed order and letter case stay.
    EXPECT_EQ(tagsFromText(" bass, dark ,,bass, Pad "), (std::vector<std::string>{"bass", "dark", "Pad"}));
    EXPECT_TRUE(tagsFromText(" , ").empty());
}

TEST_F(CatalogFixture, ACatalogInsideItsFolderIsNoFileOfIt)
{
    writePcg(folder() / "a.pcg", {"Alpha"});
    Catalog catalog((folder() / "library.sqlite3").string());
    catalog.addFolder(folder().string());
    EXPECT_EQ(scanFolders(catalog).added, 1);
    // The identity need not belong to a sound here; the call is made for the write it causes in
    // the database file, which lies inside the scanned folder.
    catalog.addTag(1, "written"); // the catalog's file changes
    const ScanSummary again = scanFolders(catalog);
    EXPECT_EQ(again.unchanged, 1);
    EXPECT_EQ(again.added + again.changed + again.removed, 0);
    EXPECT_EQ(catalog.watchedFolders(), (std::vector<std::string>{folder().string()}));
}

TEST_F(CatalogFixture, WritersThatMakeANewCatalogAtOnceShareIt)
{
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w)
        writers.emplace_back([&, w] {
            // An exception that leaves a thread's function ends the whole program, so it is caught
            // and counted here, and the check is made after the join.
            try {
                Catalog catalog(database());
                catalog.addFolder("/folder" + std::to_string(w));
            } catch (const SqliteError&) {
                ++failures;
            }
        });
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(failures.load(), 0);
    Catalog catalog(database());
    EXPECT_EQ(catalog.folders().size(), 4u);
    // A notice would mean that one writer had taken another's half-made database for a damaged or
    // foreign one and moved it aside.
    EXPECT_TRUE(catalog.notice().empty());
}

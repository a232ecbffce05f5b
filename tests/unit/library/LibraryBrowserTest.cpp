/*
 * Tests the library browser, the table of sounds that sits on top of the catalog, together with
 * the thread that scans for it. BrowserFiles writes two identical files and scans them, so a sound
 * shows up in two rows with one identity, and the tests then open their own connections to that
 * database. Row numbers used for copying, dragging and starring refer to the current result, so a
 * text or query has to be set first. Copy and carry check the files on disk again, and the tests
 * rewrite a file without a scan to see them refuse.
 */
#include "core/library/Catalog.h"
#include "core/library/LibraryBrowser.h"
#include "core/library/Scanner.h"
#include "core/resources/CommandIds.h"
#include "core/view/ItemClipboard.h"

#include "PcgBuilder.h"
#include "ViewHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <thread>

using namespace quorvex;
using namespace quorvex::library;
using namespace quorvex::test;

namespace {

/// Two files of a folder, scanned into a catalog that a browser shows.
struct BrowserFiles {
    TempDir dir;
    // Kept after writing so that tests can compare pasted records with the ones that went into the
    // file.
    CMDIDoc first;
    std::string firstPath;
    std::string secondPath;

    BrowserFiles()
    {
        std::filesystem::create_directories(dir.file("sounds"));
        std::mt19937 random(3);
        fillBankRandom(first, 0, {"Warm Pad", "Glass Pad", "Bass"}, random);
        // Bank 0 has three real names and 125 fillers; the other two banks add 128 "~zy" and 127
        // "~zc". The three prefixes share "~z", so one search finds them all and no search for a
        // real name does.
        for (std::size_t i = 3; i < 128; ++i)
            first.m_programBanks[0].appendBytes(
                makeRecordBytes(0, "~zz " + std::to_string(i), 0, static_cast<std::uint8_t>(i)).data());
        for (std::size_t i = 0; i < 128; ++i)
            first.m_programBanks[1].appendBytes(
                makeRecordBytes(1, "~zy " + std::to_string(i), 0, static_cast<std::uint8_t>(i)).data());
        fillBank(first, 4, {"Combi Pad"});
        for (std::size_t i = 1; i < 128; ++i)
            first.m_combinationBanks[0].appendBytes(
                makeRecordBytes(4, "~zc " + std::to_string(i), 0, static_cast<std::uint8_t>(i)).data());
        firstPath = dir.file("sounds/first.pcg").string();
        writeFile(firstPath, fileBytes(first));
        secondPath = dir.file("sounds/second.pcg").string();
        // The second file is an exact copy, so its sounds have the same identities as those of the
        // first. Expected row counts in the tests are doubled for this reason.
        std::filesystem::copy_file(firstPath, secondPath);
        Catalog catalog(database());
        catalog.addFolder(dir.file("sounds").string());
        scanFolders(catalog);
    }
    [[nodiscard]] std::string database() const { return dir.file("library.sqlite3").string(); }
};

} // namespace

TEST(LibraryBrowser, TypingFiltersAndTheRowsShowTheirColumns)
{
    BrowserFiles files;
    LibraryBrowser browser(files.database());
    browser.setText("PAD");
    // Three names with "Pad" in two files give six rows: Combi Pad in 0 and 1, Glass Pad in 2 and
    // 3, Warm Pad in 4 and 5. Of two equal names, the one from the first file comes first.
    ASSERT_EQ(browser.rowCount(), 6);
    EXPECT_EQ(browser.cellText(0, LibraryColumn::Name), "Combi Pad");
    EXPECT_EQ(browser.cellText(0, LibraryColumn::Kind), "Combination");
    EXPECT_EQ(browser.cellText(2, LibraryColumn::Name), "Glass Pad");
    EXPECT_EQ(browser.cellText(2, LibraryColumn::Place), "Program A 001");
    EXPECT_EQ(browser.cellText(2, LibraryColumn::File), files.firstPath);
    EXPECT_EQ(browser.resultText(), "6 sounds");
    browser.setText("nothing like it");
    EXPECT_EQ(browser.resultText(), "No sound matches.");

    // Pages of 200: more rows come as the table asks for them.
    browser.setText("~z");
    EXPECT_EQ(browser.rowCount(), 200);
    EXPECT_TRUE(browser.canFetchMore());
    EXPECT_EQ(browser.resultText(), "200 sounds shown, more below");
    // 760 rows match in all, of which 200 are loaded at first. The loop ends when canFetchMore
    // says that nothing is left, and the count then has to be complete with no row loaded twice.
    while (browser.canFetchMore())
        browser.fetchMore();
    EXPECT_EQ(browser.rowCount(), 2 * (125 + 128 + 127));
}

TEST(LibraryBrowser, CopyPutsTheSoundsOnTheItemClipboardForPaste)
{
    BrowserFiles files;
    LibraryBrowser browser(files.database());
    browser.setText("pad");
    // Glass Pad of the second file and Warm Pad of the first: rows 3 and 4.
    ASSERT_EQ(browser.cellText(3, LibraryColumn::File), files.secondPath);
    ItemClipboard clipboard;
    // The rows are in two different files, so copying has to read both and keep the order of the
    // selection.
    const int rows[] = {3, 4};
    const CopyOutcome outcome = browser.copy(clipboard, rows);
    EXPECT_EQ(outcome.copied, 2);
    EXPECT_EQ(outcome.message, "2 sounds copied");
    ASSERT_EQ(clipboard.clipboardItems.size(), 2u);

    // Paste into another document puts the two records there, as one step.
    CMDIDoc target;
    fillBank(target, 2, {"Keep"});
    ViewHarness h(target, clipboard);
    h.showBank(2);
    ASSERT_TRUE(h.run(ID_EDIT_PASTE));
    // "Keep" stays in slot 0 and the two pasted records follow it in slots 1 and 2, in the order
    // of the rows: Glass Pad, then Warm Pad.
    ASSERT_EQ(target.m_programBanks[2].size(), 3u);
    const auto bytes = [](const RecordStore& store, std::size_t i) {
        return std::vector<std::uint8_t>(store.recordBytes(i), store.recordBytes(i) + store.recordSize());
    };
    // Glass Pad was copied from the second file but is compared with the first document, which
    // works because the files are identical. Whole records are compared, not just names.
    EXPECT_EQ(bytes(target.m_programBanks[2], 1), bytes(files.first.m_programBanks[0], 1));
    EXPECT_EQ(bytes(target.m_programBanks[2], 2), bytes(files.first.m_programBanks[0], 0));

    // Sounds of two kinds do not go together; a changed file is refused.
    const int mixed[] = {0, 3};
    EXPECT_EQ(browser.copy(clipboard, mixed).copied, 0);
    CMDIDoc changed;
    fillBank(changed, 0, 128, "Other");
    // The file changes on disk but is not scanned again, so row 4 still describes the old content.
    // Without the check, copy would take a record that is not the one shown.
    writeFile(files.firstPath, fileBytes(changed));
    const int stale[] = {4};
    const CopyOutcome refused = browser.copy(clipboard, stale);
    EXPECT_EQ(refused.copied, 0);
    EXPECT_NE(refused.message.find("has changed"), std::string::npos);
    EXPECT_EQ(clipboard.clipboardItems.size(), 2u);
}

TEST(LibraryBrowser, ADragCarriesWhatCopyPutsOnTheClipboard)
{
    BrowserFiles files;
    LibraryBrowser browser(files.database());
    browser.setText("pad");
    // Glass Pad of the second file and Warm Pad of the first, from two files.
    const int rows[] = {3, 4};
    ItemClipboard clipboard;
    // The clipboard serves as the reference: carry is given the same rows and must produce the
    // same bank, records and placeholders.
    ASSERT_EQ(browser.copy(clipboard, rows).copied, 2);
    const CarryOutcome carried = browser.carry(rows);
    ASSERT_TRUE(carried.items);
    EXPECT_EQ(carried.items->bank, clipboard.clipboardBank);
    EXPECT_EQ(carried.items->records, clipboard.clipboardItems);
    EXPECT_EQ(carried.items->placeholders, clipboard.clipboardPlaceholders);
    EXPECT_TRUE(carried.items->played.empty());
    // Sounds from the library have no place in an open document, so each of the two has
    // kNoPosition instead of a slot number.
    EXPECT_EQ(carried.items->positions, (std::vector<int>{CarriedItems::kNoPosition, CarriedItems::kNoPosition}));
    // The drag's data reads back as the same items.
    const std::vector<std::uint8_t> bytes = encodeCarriedItems(*carried.items);
    EXPECT_EQ(decodeCarriedItems(bytes), carried.items);

    // Refused as Copy refuses: nothing selected, two kinds, a file changed since the scan.
    EXPECT_FALSE(browser.carry({}).items);
    const int mixed[] = {0, 3};
    const CarryOutcome twoKinds = browser.carry(mixed);
    EXPECT_FALSE(twoKinds.items);
    EXPECT_EQ(twoKinds.message, "A drag takes sounds of one kind at a time.");
    CMDIDoc changed;
    fillBank(changed, 0, 128, "Other");
    writeFile(files.firstPath, fileBytes(changed));
    // Only row 4 is in the changed file; row 3 is in the second file, which is still as scanned.
    // One stale sound is enough to refuse the whole drag, so no partial set is carried.
    const CarryOutcome stale = browser.carry(rows);
    EXPECT_FALSE(stale.items);
    EXPECT_EQ(stale.message, files.firstPath + " has changed since the library read it; nothing was dragged.");
}

TEST(LibraryBrowser, StarsTagsAndCommentsFollowTheSoundIntoEveryFile)
{
    BrowserFiles files;
    LibraryBrowser browser(files.database());
    browser.setText("warm");
    ASSERT_EQ(browser.rowCount(), 2);
    // Only row 0 is toggled. Row 1 is the same sound in the other file, so its star must change
    // too.
    const int first[] = {0};
    browser.toggleFavourite(first);
    EXPECT_TRUE(browser.sound(0).favourite);
    EXPECT_TRUE(browser.sound(1).favourite);
    EXPECT_EQ(browser.cellText(1, LibraryColumn::Favourite), "\u2605");
    browser.setTags(0, "soft, evening");
    browser.setComment(0, "from the 1998 set");
    // The tags were typed as "soft, evening" and come back in alphabetical order, read from the
    // other row.
    EXPECT_EQ(browser.tagsText(1), "evening, soft");
    EXPECT_EQ(browser.comment(1), "from the 1998 set");
    const std::vector<std::string> places = browser.whereElse(0);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0], files.firstPath + "\tProgram A 000\tWarm Pad");

    // Both on: a toggle turns both off.
    const int both[] = {0, 1};
    // Both rows share one star. Flipping it once per row would turn it off and on again, so the
    // toggle has to settle on one new state for the whole selection.
    browser.toggleFavourite(both);
    EXPECT_FALSE(browser.sound(0).favourite);

    LibraryQuery byTag;
    byTag.tag = "soft";
    browser.setQuery(byTag);
    EXPECT_EQ(browser.rowCount(), 2);
    // The empty query takes the tag filter away, under which just the two Warm Pad rows were
    // listed.
    browser.setQuery({});
    browser.setText("combi");
    EXPECT_EQ(browser.detailText(0).rfind("Plays ", 0), 0u) << browser.detailText(0);
}

TEST(LibraryBrowser, SearchWaitsWhileALargeScanHasTheIndexesAway)
{
    BrowserFiles files;
    LibraryBrowser browser(files.database());
    Catalog scanning(files.database());
    // Done on a second connection, so the browser can learn of it only through the database they
    // share.
    scanning.dropItemIndexes();
    browser.setText("pad");
    EXPECT_EQ(browser.rowCount(), 0);
    // This text differs from "No sound matches.", so an empty table during a scan is not mistaken
    // for a search without results.
    EXPECT_EQ(browser.resultText(), "The library is being built; search comes back when the scan ends.");
    // The scan's end makes them again, whatever it wrote.
    scanFolders(scanning);
    EXPECT_TRUE(scanning.indexed());
    browser.refresh();
    EXPECT_EQ(browser.rowCount(), 6);
}

TEST(LibraryScanThread, ScansOnItsOwnThreadAndSaysWhenItEnded)
{
    BrowserFiles files;
    CMDIDoc third;
    fillBank(third, 0, {"Third Pad"});
    // Written after the scan in BrowserFiles, so the sound can only get into the catalog through
    // the scan thread.
    writeFile(files.dir.file("sounds/third.pcg"), fileBytes(third));
    ScanThread scan(files.database());
    scan.start();
    scan.start(); // asked again while it runs: once more after it
    ScanSummary summary;
    std::string error;
    int finished = 0;
    // The second condition keeps the loop going if the thread ends before its first result has
    // been taken.
    while (scan.running() || finished == 0)
        if (scan.takeFinished(summary, error))
            ++finished;
        else
            std::this_thread::yield();
    // A result may arrive between the last take and the moment running turns false, so what is
    // left is collected here.
    while (scan.takeFinished(summary, error))
        ++finished;
    EXPECT_TRUE(error.empty()) << error;
    // Two starts may lead to one finish or to two, depending on timing, so an exact number cannot
    // be expected.
    EXPECT_GE(finished, 1);
    Catalog catalog(files.database());
    LibraryQuery query;
    query.text = "third";
    EXPECT_EQ(catalog.search(query).size(), 1u);
    scan.stop();
    EXPECT_FALSE(scan.running());
}

#pragma once

// core
#include "Catalog.h"
#include "core/placing/CarriedItems.h"

// std
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvex {
class CMDIApp;
struct ItemClipboard;
}

namespace quorvex::library {

/// The columns of the Library's table, in their order.
enum class LibraryColumn { Name, Kind, Categories, File, Place, Favourite };
inline constexpr int kLibraryColumnCount = 6;

/// What Copy did: how many sounds went onto the item clipboard, or why none did.
struct CopyOutcome {
    int copied = 0;
    std::string message; ///< for the status line or a message box
};

/// What a drag of rows carries, or why it carries nothing.
struct CarryOutcome {
    std::optional<CarriedItems> items;
    std::string message; ///< why nothing is carried, for the status line
};

/// Everything the Library window does, without a screen: the query made
/// from the search field and the filters, the rows of the table a page at a
/// time, their texts, and the commands on the selected rows. The window
/// draws what this gives and forwards what the user does.
class LibraryBrowser {
public:
    /// Opens (or makes) the catalog at `databasePath`. Throws SqliteError.
    explicit LibraryBrowser(const std::string& databasePath);

    [[nodiscard]] Catalog& catalog() { return *m_catalog; }
    [[nodiscard]] const LibraryQuery& query() const { return m_query; }
    /// The query to show; the rows follow at once (the first page).
    void setQuery(const LibraryQuery& query);
    /// The search field's text.
    void setText(const std::string& text);
    /// Sorted by a column; Name sorts by name, the others by what they show.
    void sortBy(LibraryColumn column, bool descending);
    /// Runs the query again, for a catalog that changed (a scan, another writer).
    void refresh();

    // --- the table ---
    [[nodiscard]] int rowCount() const { return static_cast<int>(m_rows.size()); }
    /// Whether more rows match than are loaded; fetchMore loads the next page.
    [[nodiscard]] bool canFetchMore() const { return m_more; }
    void fetchMore();
    [[nodiscard]] const Sound& sound(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    [[nodiscard]] static std::string columnTitle(LibraryColumn column);
    [[nodiscard]] std::string cellText(int row, LibraryColumn column) const;
    /// More about a row: what a combination plays and where, why its file no longer opens.
    [[nodiscard]] std::string detailText(int row) const;
    /// Whether the row's file failed to open at the last scan (its entries are those of before).
    [[nodiscard]] bool inFailedFile(int row) const { return !sound(row).fileError.empty(); }
    /// "12 sounds", "200 sounds shown, more below", "No sound matches."
    [[nodiscard]] std::string resultText() const;

    // --- commands on rows ---
    /// Opens the row's file in the program (or brings it forward) with its
    /// bank shown and the item selected and scrolled into view. False when
    /// the file did not open (the program has said why) or holds no such item now.
    bool openAt(CMDIApp& app, int row);
    /// The same for a sound of Where Else.
    static bool openSound(CMDIApp& app, const Sound& sound);
    /// Puts the rows' records onto the item clipboard, read from their
    /// files now, so Paste and Paste Over put them into any document. Rows of
    /// one kind only; a file that changed since the scan is refused.
    CopyOutcome copy(ItemClipboard& clipboard, std::span<const int> rows);
    /// What a drag of the rows carries to a document's list: their records,
    /// read as Copy reads them and refused as it refuses (one kind only, a
    /// file changed since the scan), with no position and nothing they play.
    [[nodiscard]] CarryOutcome carry(std::span<const int> rows);
    /// Where Else: every file and place that holds the row's sound, with its names there:
    /// "FILE\tProgram A 007\tName".
    [[nodiscard]] std::vector<std::string> whereElse(int row);
    /// The sounds of those lines, in their order.
    [[nodiscard]] std::vector<Sound> whereElseSounds(int row);
    /// Turns the star of the rows' sounds on or off (on unless all are on).
    void toggleFavourite(std::span<const int> rows);
    /// The row sound's tags as the Tags field shows them: "bass, dark".
    [[nodiscard]] std::string tagsText(int row);
    /// Sets the row sound's tags from that text (commas between them).
    void setTags(int row, const std::string& text);
    [[nodiscard]] std::string comment(int row) { return m_catalog->comment(sound(row).identity); }
    void setComment(int row, const std::string& text);

private:
    void load(bool append);
    /// The rows' records read from their files now; `command` and `done`
    /// name what asks in a refusal ("Copy", "copied").
    CarryOutcome read(std::span<const int> rows, const std::string& command, const std::string& done);

    std::unique_ptr<Catalog> m_catalog;
    LibraryQuery m_query;
    std::vector<Sound> m_rows;
    bool m_more = false;
    bool m_building = false; ///< a large scan has the indexes away
};

/// Tags typed as one text, "bass, dark , Pad": split at commas, trimmed,
/// empty ones left out, repeats once.
[[nodiscard]] std::vector<std::string> tagsFromText(const std::string& text);

} // namespace quorvex::library

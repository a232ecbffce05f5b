#pragma once

// core
#include "Sqlite.h"
#include "core/document/BankIndex.h"

// std
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace quorvex::library {

/// The schema's version, kept in PRAGMA user_version.
inline constexpr int kSchemaVersion = 1;

/// A value bound to a statement's parameter.
using Value = std::variant<std::int64_t, std::string>;
/// Binds the values from parameter `index` on; returns the next free parameter.
int bindAll(Statement& statement, const std::vector<Value>& values, int index = 1);

/// One step of the schema from version `from` to from + 1, run in one transaction.
struct Migration {
    int from = 0;
    std::function<void(Database&)> apply;
};

/// A file of the folders as the catalog last saw it.
struct CatalogFile {
    std::int64_t id = 0;
    std::int64_t folder = 0;
    std::string path;
    std::uint64_t size = 0;
    std::int64_t modified = 0; ///< nanoseconds since the epoch
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string format;        ///< "PCG", "SysEx"
    std::uint64_t hash = 0;    ///< of the records the file holds
    std::string error;         ///< why it could not be read the last time; empty when it was
};

/// One sound of a file, as the scanner records it.
struct CatalogItem {
    BankIndex bank = 0;
    int number = 0;
    std::string name;          ///< as the name codec shows it, with its padding
    std::string category;      ///< the factory category's name from the file's global block
    std::string userCategory;  ///< the user category's name
    std::uint64_t identity = 0;///< soundIdentity: the record without its name
    int mode = -1;             ///< programs of banks A-D: the oscillator mode; -1 otherwise
    std::vector<int> multisamples; ///< what the oscillators in use play
    int kit = -1;              ///< a drum program's kit; -1 otherwise
    std::string plays;         ///< a combination's INT timbres: "A000 Piano; B012 Strings"
};

/// A sound found in the catalog, with what the Library shows of it.
struct Sound {
    std::int64_t id = 0;
    std::string path;
    BankIndex bank = 0;
    int number = 0;
    std::string name;
    std::string category;
    std::string userCategory;
    std::uint64_t identity = 0;
    bool favourite = false;
    std::string plays;
    int kit = -1;
    std::string fileError;     ///< the file no longer opens: why
};

/// The column a search is sorted by.
enum class SortColumn { Name, Kind, Category, File, Place, Favourite };

/// What the Library looks for: every condition given must hold.
struct LibraryQuery {
    std::string text;          ///< a piece of the name, letter case ignored (as Find compares); empty for all
    int kind = -1;             ///< a BankKind; -1 for all
    BankIndex bank = -1;       ///< -1 for all
    std::string category;      ///< the factory or the user category's name, letter case ignored
    int multisample = -1;      ///< programs that play it
    int kit = -1;              ///< drum programs that play it
    bool favourite = false;    ///< favourites only
    std::string tag;           ///< sounds with this tag only
    SortColumn sort = SortColumn::Name;
    bool descending = false;
    int limit = 200;
    int offset = 0;
};

/// The catalog of every sound in the folders the user added, in one SQLite
/// file. The PCG and .syx files are the truth and are never written here;
/// the catalog is a cache of them, except for the favourites, tags and
/// comments, which belong to a sound's identity (the record without its
/// name) and so follow the sound into every file that holds it.
///
/// A file that is no database of ours (damaged, foreign, made by a newer
/// program) is moved aside, never deleted, and the catalog starts anew with
/// what could be read from it (folders, favourites, tags); notice() says so.
/// A database of an older schema is copied beside itself before it is migrated.
/// Throws SqliteError when the file cannot be opened or made at all.
class Catalog {
public:
    explicit Catalog(const std::string& path);
    /// With the given migrations instead of the program's, for tests.
    Catalog(const std::string& path, std::span<const Migration> migrations, int version);

    /// What happened to the file on opening, for the user; empty when nothing did.
    [[nodiscard]] const std::string& notice() const { return m_notice; }
    [[nodiscard]] Database& database() { return *m_db; }
    [[nodiscard]] const std::string& path() const { return m_path; }

    // --- folders ---
    /// Adds a folder by its full path; false when it was there already.
    bool addFolder(const std::string& path);
    /// Removes a folder with its files' entries; false when it was not there.
    bool removeFolder(const std::string& path);
    [[nodiscard]] std::vector<std::string> folders();
    [[nodiscard]] std::optional<std::int64_t> folderId(const std::string& path);

    // --- files, for the scanner ---
    [[nodiscard]] std::vector<CatalogFile> filesOf(std::int64_t folder);
    /// Adds or replaces a file's row (by id; 0 adds) and, when `items` is
    /// given, every entry of it. Returns the file's id.
    std::int64_t storeFile(const CatalogFile& file, const std::vector<CatalogItem>* items);
    /// Whether the items' indexes are there: a large scan takes them away
    /// while it writes, and searches wait for its end (they would read every row).
    [[nodiscard]] bool indexed();
    void dropItemIndexes();
    /// Makes the items' indexes again, when they are missing.
    void createItemIndexes();
    /// Forgets the names kept in memory: after a transaction was rolled back,
    /// names stored in it are gone again.
    void forgetNames() { m_nameIds.clear(); }
    /// Takes a file and its entries away.
    void removeFile(std::int64_t id);
    /// The folders that hold the files the catalog knows, and the folders added: those to watch for changes.
    [[nodiscard]] std::vector<std::string> watchedFolders();
    /// Files that could not be read the last time, with why.
    [[nodiscard]] std::vector<CatalogFile> failedFiles();

    // --- finding ---
    [[nodiscard]] std::vector<Sound> search(const LibraryQuery& query);
    /// Every entry of the same sound (by identity), in every file.
    [[nodiscard]] std::vector<Sound> whereElse(std::uint64_t identity);
    /// The entry at a place of a file; none when the catalog has none there.
    [[nodiscard]] std::optional<Sound> soundAt(const std::string& path, BankIndex bank, int number);
    [[nodiscard]] std::int64_t soundCount();

    // --- what the user keeps per sound ---
    void setFavourite(std::uint64_t identity, bool favourite);
    void addTag(std::uint64_t identity, const std::string& tag);
    void removeTag(std::uint64_t identity, const std::string& tag);
    void setComment(std::uint64_t identity, const std::string& comment);
    [[nodiscard]] bool favourite(std::uint64_t identity);
    [[nodiscard]] std::vector<std::string> tags(std::uint64_t identity);
    [[nodiscard]] std::string comment(std::uint64_t identity);
    /// Every tag in use, sorted.
    [[nodiscard]] std::vector<std::string> allTags();

private:
    void open(std::span<const Migration> migrations, int version);
    void removeItems(std::int64_t file);
    /// The search's plan for a piece that few names hold: those names, in order.
    std::vector<Sound> searchNames(std::vector<std::pair<std::string, std::int64_t>> names,
                                   const std::string& filters, const std::vector<Value>& filterValues,
                                   const LibraryQuery& query);
    void createSchema(int version);

    std::string m_path;
    std::unique_ptr<Database> m_db;
    std::string m_notice;
    /// Names already stored, by text: a scan meets the same names in file
    /// after file. Bounded; emptied when it grows too large.
    std::unordered_map<std::string, std::int64_t> m_nameIds;
};

/// The kinds in words, as the Library and the CLI show them: "Program", "Combination", "Solo", "Drum Kit".
[[nodiscard]] std::string kindText(BankIndex bank);
/// A BankKind named in words (letter case ignored), or none.
[[nodiscard]] std::optional<int> kindNamed(std::string_view text);
/// The text a LIKE pattern takes to match `text` literally, with '\' as escape.
[[nodiscard]] std::string likePattern(std::string_view text);

/// Where the catalog lives unless told otherwise: $XDG_DATA_HOME/Quorvex/library.sqlite3,
/// or ~/.local/share/Quorvex/library.sqlite3 without it.
[[nodiscard]] std::string defaultCatalogPath();

} // namespace quorvex::library

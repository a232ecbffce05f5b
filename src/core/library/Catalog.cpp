/*
 * Keeps folders, their files, the items in those files and the user's favourites, comments and
 * tags in an SQLite database. Opening first looks inside without writing, then creates, migrates
 * or rebuilds the database; a rebuild carries over the folders and the user's marks, but not the
 * items. Storing a file writes its row and, when items are given, replaces all of that file's
 * items. A search turns a query into SQL conditions with bound values and picks its plan by sort
 * order, marks and text length. Marks belong to a sound's identity and not to a file, so they
 * outlast the files.
 */
#include "Catalog.h"

// std
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>
#include <tuple>

namespace quorvex::library {

namespace {

// Three rules are not plain from the tables. items.file has no foreign key, so deleting a file's
// row leaves its items unless they are deleted too. names_text keeps no names itself but reads
// them from names, and only an insert trigger keeps the two in step, so changing or deleting a
// name would need a trigger of its own. sounds and tags refer to an identity without requiring
// that an item has it.
constexpr std::string_view kSchema = R"(
CREATE TABLE IF NOT EXISTS folders(
    id INTEGER PRIMARY KEY,
    path TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS files(
    id INTEGER PRIMARY KEY,
    folder INTEGER NOT NULL REFERENCES folders(id) ON DELETE CASCADE,
    path TEXT NOT NULL UNIQUE,
    size INTEGER NOT NULL,
    modified INTEGER NOT NULL,
    device INTEGER NOT NULL,
    inode INTEGER NOT NULL,
    format TEXT NOT NULL,
    hash INTEGER NOT NULL,
    error TEXT NOT NULL DEFAULT '');
CREATE INDEX IF NOT EXISTS files_folder ON files(folder);
CREATE INDEX IF NOT EXISTS files_hash ON files(hash);
CREATE TABLE IF NOT EXISTS names(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE);
CREATE INDEX IF NOT EXISTS names_nocase ON names(name COLLATE NOCASE);
CREATE VIRTUAL TABLE IF NOT EXISTS names_text USING fts5(name, content='names', content_rowid='id', tokenize='trigram');
CREATE TRIGGER IF NOT EXISTS names_added AFTER INSERT ON names BEGIN
    INSERT INTO names_text(rowid, name) VALUES (new.id, new.name);
END;
CREATE TABLE IF NOT EXISTS items(
    id INTEGER PRIMARY KEY,
    file INTEGER NOT NULL,
    bank INTEGER NOT NULL,
    number INTEGER NOT NULL,
    name INTEGER NOT NULL REFERENCES names(id),
    kind INTEGER NOT NULL,
    category TEXT NOT NULL,
    user_category TEXT NOT NULL,
    identity INTEGER NOT NULL,
    mode INTEGER NOT NULL,
    multisamples TEXT NOT NULL,
    kit INTEGER NOT NULL,
    plays TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS sounds(
    identity INTEGER PRIMARY KEY,
    favourite INTEGER NOT NULL DEFAULT 0,
    comment TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS tags(
    identity INTEGER NOT NULL,
    tag TEXT NOT NULL,
    PRIMARY KEY(identity, tag)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS tags_tag ON tags(tag);
)";

/// The indexes of the items, which a large scan drops while it writes and
/// makes again at its end: one sort of every row is far quicker than the
/// same rows put into the indexes one by one.
constexpr std::string_view kItemIndexes = R"(
CREATE INDEX IF NOT EXISTS items_name ON items(name);
CREATE INDEX IF NOT EXISTS items_identity ON items(identity);
)";

/// The tables a database of ours has; another SQLite file is foreign.
const std::set<std::string> kOurTables{"folders", "files", "names", "items", "sounds", "tags"};

/// What the user kept, read from a database that is to be moved aside.
struct Salvage {
    // Paths only: the folders get new ids when they are inserted into the new database.
    std::vector<std::string> folders;
    // The identity, then the favourite flag and the comment, kept as the signed integers and text
    // of the table so they go back in unchanged.
    std::vector<std::pair<std::int64_t, std::pair<std::int64_t, std::string>>> sounds;
    // The identity and one tag; a sound with three tags has three entries.
    std::vector<std::pair<std::int64_t, std::string>> tags;
};

/// Reads what it can of the folders, favourites, comments and tags; a part
/// that does not read is left out.
Salvage salvage(const std::string& path)
{
    // Filled row by row, so the rows read before an error are kept even when the rest of their
    // table cannot be read.
    Salvage saved;
    try {
        // The outer try covers a file that does not open at all, which gives an empty Salvage. The
        // inner ones keep the tables apart: a missing sounds table, for example, does not stop the
        // tags from being read.
        Database old(path, 0, true);
        try {
            Statement s = old.prepare("SELECT path FROM folders");
            while (s.step())
                saved.folders.push_back(s.text(0));
        } catch (const SqliteError&) {
        }
        try {
            Statement s = old.prepare("SELECT identity, favourite, comment FROM sounds");
            while (s.step())
                saved.sounds.push_back({s.integer(0), {s.integer(1), s.text(2)}});
        } catch (const SqliteError&) {
        }
        try {
            Statement s = old.prepare("SELECT identity, tag FROM tags");
            while (s.step())
                saved.tags.emplace_back(s.integer(0), s.text(1));
        } catch (const SqliteError&) {
        }
    } catch (const SqliteError&) {
    }
    return saved;
}

/// A name beside `path` that no file has yet: PATH.damaged, PATH.damaged-2, ...
std::string freeName(const std::string& path, const std::string& suffix)
{
    // With the error code, exists() answers false instead of throwing when a path cannot be
    // examined, which ends the loop with that candidate.
    std::error_code ec;
    std::string candidate = path + suffix;
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n)
        candidate = path + suffix + "-" + std::to_string(n);
    return candidate;
}

/// Moves the database with its journal files aside; returns where it went.
std::string moveAside(const std::string& path)
{
    // The main file's rename throws when it fails, so the caller never goes on to build a new
    // database over the old one.
    const std::string target = freeName(path, ".damaged");
    std::filesystem::rename(path, target);
    std::error_code ec;
    // SQLite finds these files by the database's name. Left behind, they would lie beside the new
    // database as if they were its own; moved along under the new name, they still belong to the
    // old one. A failure here is ignored.
    for (const char* journal : {"-wal", "-shm", "-journal"})
        if (std::filesystem::exists(path + journal, ec))
            std::filesystem::rename(path + journal, target + journal, ec);
    return target;
}

/// An item's row: its file's, bank and number in the bits of one key, so a
/// file's items are one range of the table, stored in order, and found
/// without an index of their own.
std::int64_t itemId(std::int64_t file, BankIndex bank, int number)
{
    // The number has the low 15 bits, the bank the next 5 and the file the rest. File 3, bank 2,
    // number 5 gives 3145728 + 65536 + 5 = 3211269. A number of 32768 or more would run into the
    // bank's bits, and a bank of 32 or more into the file's. removeItems and soundAt rely on this
    // layout, and stored rows have it too.
    return (file << 20) + (static_cast<std::int64_t>(bank) << 15) + number;
}


} // namespace

/// Binds the values from parameter `index` on; returns the next free parameter.
int bindAll(Statement& statement, const std::vector<Value>& values, int index)
{
    // Values take consecutive parameters in the order of the vector, which must be the order of
    // the question marks in the SQL. Two values bound from parameter 2 on fill 2 and 3, and 4 is
    // returned for whatever follows.
    for (const Value& value : values) {
        if (const auto* number = std::get_if<std::int64_t>(&value))
            statement.bind(index++, *number);
        else
            statement.bind(index++, std::get<std::string>(value));
    }
    return index;
}

namespace {

std::int64_t stored(std::uint64_t value)
{
    // SQLite's integers are signed with 64 bits, so a value with the top bit set is kept as a
    // negative number: the largest unsigned value is stored as -1. Casting back on reading
    // restores it. A lookup by identity must pass through here too, or it would not compare equal.
    return static_cast<std::int64_t>(value);
}

/// The first column of every row the statement gives.
std::vector<std::string> firstColumn(Statement& s)
{
    std::vector<std::string> all;
    while (s.step())
        all.push_back(s.text(0));
    return all;
}

std::string multisampleText(const std::vector<int>& numbers)
{
    // Spaces around every number, so that " 12 " finds 12 and not 112.
    std::string text = " ";
    // The numbers 3 and 12 give " 3 12 ", and no numbers give a single space, in which no search
    // for a number finds a match.
    for (int n : numbers)
        text += std::to_string(n) + " ";
    return text;
}

/// The columns every search gives, in the order readSound reads them.
constexpr std::string_view kSoundColumns =
    "i.id, f.path, i.bank, i.number, n.name, i.category, i.user_category, i.identity, "
    "COALESCE(s.favourite, 0), i.plays, i.kit, f.error";

Sound readSound(const Statement& s)
{
    // The column numbers below follow kSoundColumns by position, so a column added or moved there
    // must be changed here as well. A sound without a row in sounds reads as no favourite, because
    // the column list turns the missing value into 0.
    Sound sound;
    sound.id = s.integer(0);
    sound.path = s.text(1);
    sound.bank = static_cast<BankIndex>(s.integer(2));
    sound.number = static_cast<int>(s.integer(3));
    sound.name = s.text(4);
    sound.category = s.text(5);
    sound.userCategory = s.text(6);
    sound.identity = static_cast<std::uint64_t>(s.integer(7));
    sound.favourite = s.integer(8) != 0;
    sound.plays = s.text(9);
    sound.kit = static_cast<int>(s.integer(10));
    sound.fileError = s.text(11);
    return sound;
}

/// The text with A-Z as a-z and every other byte as it is: the letter case
/// that LIKE and NOCASE ignore, as Find ignores it.
std::string asciiLower(std::string text)
{
    // Bytes of multi-byte UTF-8 characters are all above 127, so they never fall between A and Z
    // and the text stays valid.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

/// The number of characters of UTF-8 text.
std::size_t characterCount(std::string_view text)
{
    // Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 only continue a
    // character. An e with an acute accent is the bytes C3 A9 and counts as one.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

/// The most names a catalog keeps in memory while it stores files.
constexpr std::size_t kMostNamesKept = 200000;

/// The full-text index finds a piece of three characters or more. When
/// more names than this hold it, the piece is common, and a walk along the
/// sorted names meets the first page soon.
constexpr int kSelectiveNames = 5000;

/// The text as one phrase of the full-text index's query language: in
/// double quotes, a quote doubled, so no character of it is an operator.
std::string phrase(std::string_view text)
{
    // The text a"b becomes "a""b". Unquoted, words such as OR or signs such as * would be read as
    // part of the query language.
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

} // namespace

Catalog::Catalog(const std::string& path) : Catalog(path, {}, kSchemaVersion) {}

Catalog::Catalog(const std::string& path, std::span<const Migration> migrations, int version) : m_path(path)
{
    // The name :memory: stands for a database without a file, so there is no folder to make. For a
    // real path, a failure to make the folder is not reported here; opening the database then
    // fails instead.
    if (path != ":memory:") {
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder, ec);
    }
    // Must come before the cache setting below, which belongs to one connection: open() may
    // discard its first connection and make another.
    open(migrations, version);
    // Room for the indexes' pages a scan and a search go through again and
    // again: 64 MiB at most, so memory stays bounded however large the catalog.
    m_db->exec("PRAGMA cache_size = -65536");
}

// Works in three stages: look at the file without writing, then open it and create or migrate as
// needed, and only when a problem was found move it aside and rebuild. Errors that do not mean
// damage are thrown on in both of the first stages, so a database that is merely locked or
// unreadable is not replaced.
void Catalog::open(std::span<const Migration> migrations, int version)
{
    std::string problem;
    std::error_code ec;
    // A file of zero bytes counts as not existing, as there is nothing in it to keep, and gets its
    // schema like a new one.
    bool exists = m_path != ":memory:" && std::filesystem::exists(m_path, ec)
        && std::filesystem::file_size(m_path, ec) > 0;
    int found = 0;
    if (exists) {
        // A look inside without writing, so that a file that is not ours
        // stays exactly as it was.
        try {
            Database look(m_path, 10000, true);
            Statement userVersion = look.prepare("PRAGMA user_version");
            userVersion.step();
            // SQLite gives 0 for a database whose user_version was never set, while createSchema
            // writes the version. So 0 together with tables marks a file this code did not finish
            // making.
            found = static_cast<int>(userVersion.integer(0));
            std::set<std::string> tables;
            Statement master = look.prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
            while (master.step())
                tables.insert(master.text(0));
            // Extra tables do no harm: it is enough that all of ours are there, so the full-text
            // index's own tables need no mention.
            const bool ours = std::all_of(kOurTables.begin(), kOurTables.end(),
                                          [&](const std::string& t) { return tables.count(t) > 0; });
            if (found == 0 && tables.empty())
                exists = false; // a file just made, by another program at the same moment perhaps
            else if (!ours || found < 1)
                problem = "is no library database of Quorvex";
            else if (found > version)
                problem = "was made by a newer Quorvex";
        } catch (const SqliteError& e) {
            // Only damage leads on to the rebuild; for any other error the file stays in place and
            // the caller gets the error.
            if (!e.damaged())
                throw;
            problem = "is damaged";
        }
    }
    if (problem.empty()) {
        try {
            // The first connection that may write. The look above has ended by now, as its
            // connection lived only inside the try block.
            m_db = std::make_unique<Database>(m_path);
            if (!exists) {
                createSchema(version);
                return;
            }
            if (found == version)
                return;
            // Every migration runs after a copy was kept beside the file, so
            // a failed or faulty one loses nothing.
            const std::string backup = freeName(m_path, ".v" + std::to_string(found) + ".backup");
            m_db->backupTo(backup);
            // Each step raises the version by one, so a file of version 1 opened for version 3
            // needs the migrations from 1 and from 2. A gap in the list is an error, thrown before
            // that step changes anything.
            for (int step = found; step < version; ++step) {
                const auto migration = std::find_if(migrations.begin(), migrations.end(),
                                                    [&](const Migration& m) { return m.from == step; });
                if (migration == migrations.end())
                    throw SqliteError(1, "no migration from version " + std::to_string(step));
                // One transaction for each step: the migration's changes and the new version
                // number are committed together, so the number tells truly which steps are done,
                // even after an interruption between two steps.
                Transaction transaction(*m_db);
                // Another program may have taken this step meanwhile.
                Statement now = m_db->prepare("PRAGMA user_version");
                now.step();
                const bool taken = now.integer(0) > step;
                // Ends the read before the migration runs, since SQLite refuses changes such as
                // dropping a table while a query on the same connection is still open.
                now.reset();
                if (!taken) {
                    migration->apply(*m_db);
                    m_db->exec("PRAGMA user_version = " + std::to_string(step + 1));
                }
                transaction.commit();
            }
            m_notice = "The library was brought up to date; the old one was kept as " + backup + ".";
            return;
        } catch (const SqliteError& e) {
            if (!e.damaged())
                throw;
            // Damage that the first look did not meet can still show while opening, copying or
            // migrating; it then leads to the same rebuild.
            problem = "is damaged";
        }
    }
    // Not ours, damaged or newer: moved aside and built anew, keeping what
    // the user added.
    m_db.reset();
    // The order matters: the old connection is closed first, then the marks are read while the
    // file still has its own name, and only then is it moved and a new database made in its place.
    const Salvage saved = salvage(m_path);
    const std::string aside = moveAside(m_path);
    m_db = std::make_unique<Database>(m_path);
    createSchema(version);
    // One transaction for all that was saved, so another program sees either none of it or the
    // whole. OR IGNORE passes over rows that are already there, as when that program has filled
    // the same new database.
    Transaction transaction(*m_db);
    for (const std::string& folder : saved.folders)
        m_db->prepare("INSERT OR IGNORE INTO folders(path) VALUES (?)").bind(1, folder).run();
    for (const auto& [identity, kept] : saved.sounds)
        m_db->prepare("INSERT OR IGNORE INTO sounds(identity, favourite, comment) VALUES (?, ?, ?)")
            .bind(1, identity)
            .bind(2, kept.first)
            .bind(3, kept.second)
            .run();
    for (const auto& [identity, tag] : saved.tags)
        m_db->prepare("INSERT OR IGNORE INTO tags(identity, tag) VALUES (?, ?)").bind(1, identity).bind(2, tag).run();
    transaction.commit();
    m_notice = "The library " + m_path + " " + problem + "; it was moved to " + aside
        + " and is built again from the folders.";
}

void Catalog::createSchema(int version)
{
    // Another program may make the same new file at the same moment: the
    // second waits for the first, then finds everything there.
    Transaction transaction(*m_db);
    m_db->exec(kSchema);
    m_db->exec(kItemIndexes);
    // Written in the same transaction as the tables, so no file is left with tables but without
    // its version, which open() would take for foreign.
    m_db->exec("PRAGMA user_version = " + std::to_string(version));
    transaction.commit();
}

bool Catalog::indexed()
{
    // The names and the count must agree with kItemIndexes: an index added there but not here
    // would not be noticed when it is missing.
    Statement s = m_db->prepare("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                                "('items_name', 'items_identity')");
    s.step();
    return s.integer(0) == 2;
}

void Catalog::dropItemIndexes()
{
    // The indexes on names and files stay, as storing files looks up names and paths through them.
    // Until createItemIndexes has run, searches still give the same results, only more slowly.
    Transaction transaction(*m_db);
    m_db->exec("DROP INDEX IF EXISTS items_name; DROP INDEX IF EXISTS items_identity;");
    transaction.commit();
}

void Catalog::createItemIndexes()
{
    // Spares the write transaction when nothing is missing. If only one of the two is missing, IF
    // NOT EXISTS makes just that one.
    if (indexed())
        return;
    Transaction transaction(*m_db);
    m_db->exec(kItemIndexes);
    transaction.commit();
}

bool Catalog::addFolder(const std::string& path)
{
    Statement s = m_db->prepare("INSERT OR IGNORE INTO folders(path) VALUES (?)");
    s.bind(1, path).run();
    // A path already in the table is ignored and changes no row, so the result is true only for a
    // folder that is new.
    return m_db->changes() > 0;
}

bool Catalog::removeFolder(const std::string& path)
{
    // The items have to go file by file, because deleting the folder's row would cascade to the
    // files but not to the items. In one transaction, no search sees a folder half removed.
    Transaction transaction(*m_db);
    std::vector<std::int64_t> files;
    {
        // The ids are collected first and the query ends with this block, so no rows are deleted
        // from under a running read.
        Statement s = m_db->prepare("SELECT f.id FROM files f JOIN folders d ON d.id = f.folder WHERE d.path = ?");
        s.bind(1, path);
        while (s.step())
            files.push_back(s.integer(0));
    }
    for (std::int64_t file : files)
        removeFile(file);
    m_db->prepare("DELETE FROM folders WHERE path = ?").bind(1, path).run();
    // Read straight after the folder's own DELETE, since a later statement would replace the
    // count. An unknown path has no files to remove and gives false.
    const bool removed = m_db->changes() > 0;
    transaction.commit();
    return removed;
}

std::vector<std::string> Catalog::folders()
{
    Statement s = m_db->prepare("SELECT path FROM folders ORDER BY path");
    return firstColumn(s);
}

std::optional<std::int64_t> Catalog::folderId(const std::string& path)
{
    Statement s = m_db->prepare("SELECT id FROM folders WHERE path = ?");
    s.bind(1, path);
    if (!s.step())
        return std::nullopt;
    return s.integer(0);
}

std::vector<CatalogFile> Catalog::filesOf(std::int64_t folder)
{
    std::vector<CatalogFile> files;
    // The fields below are read by position, and the unsigned ones are cast back from the signed
    // form that storeFile wrote.
    Statement s = m_db->prepare(
        "SELECT id, folder, path, size, modified, device, inode, format, hash, error FROM files WHERE folder = ?");
    s.bind(1, folder);
    while (s.step()) {
        CatalogFile f;
        f.id = s.integer(0);
        f.folder = s.integer(1);
        f.path = s.text(2);
        f.size = static_cast<std::uint64_t>(s.integer(3));
        f.modified = s.integer(4);
        f.device = static_cast<std::uint64_t>(s.integer(5));
        f.inode = static_cast<std::uint64_t>(s.integer(6));
        f.format = s.text(7);
        f.hash = static_cast<std::uint64_t>(s.integer(8));
        f.error = s.text(9);
        files.push_back(std::move(f));
    }
    return files;
}

std::vector<std::string> Catalog::watchedFolders()
{
    // The set drops duplicates and sorts. With the folder /a and a file /a/b/x that has a format,
    // the result is /a and /a/b, so subfolders count only where such a file was found.
    std::set<std::string> folders;
    for (const std::string& folder : this->folders())
        folders.insert(folder);
    Statement s = m_db->prepare("SELECT path FROM files WHERE format <> ''");
    while (s.step())
        folders.insert(std::filesystem::path(s.text(0)).parent_path().string());
    return {folders.begin(), folders.end()};
}

std::vector<CatalogFile> Catalog::failedFiles()
{
    std::vector<CatalogFile> files;
    Statement s = m_db->prepare("SELECT path, error FROM files WHERE error <> '' ORDER BY path");
    while (s.step()) {
        // Only the path and the error are filled in; the other fields keep their defaults, so
        // these entries must not be passed to storeFile as if they were complete.
        CatalogFile f;
        f.path = s.text(0);
        f.error = s.text(1);
        files.push_back(std::move(f));
    }
    return files;
}

// An id of 0 means the file's row is not known yet; any other id names the row to update, even
// under a new path. A null items pointer leaves the stored items alone, while an empty vector
// removes them all. No transaction is begun here, so the caller needs one if the row and its items
// are to change together.
std::int64_t Catalog::storeFile(const CatalogFile& file, const std::vector<CatalogItem>* items)
{
    std::int64_t id = file.id;
    if (id == 0) {
        // A file that takes the place of another path's row (the same path
        // seen anew) replaces it.
        Statement s = m_db->prepare(
            "INSERT INTO files(folder, path, size, modified, device, inode, format, hash, error) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT(path) DO UPDATE SET folder = excluded.folder, size = excluded.size, "
            "modified = excluded.modified, device = excluded.device, inode = excluded.inode, "
            "format = excluded.format, hash = excluded.hash, error = excluded.error RETURNING id");
        s.bind(1, file.folder).bind(2, file.path).bind(3, stored(file.size)).bind(4, file.modified);
        s.bind(5, stored(file.device)).bind(6, stored(file.inode)).bind(7, file.format).bind(8, stored(file.hash));
        s.bind(9, file.error);
        // RETURNING gives one row, with the id of the new row or, when the path was known, of the
        // row that was updated. Keeping that id matters, as the items' keys are made from it.
        s.step();
        id = s.integer(0);
        s.reset();
    } else {
        Statement s = m_db->prepare("UPDATE files SET folder = ?, path = ?, size = ?, modified = ?, device = ?, "
                                    "inode = ?, format = ?, hash = ?, error = ? WHERE id = ?");
        s.bind(1, file.folder).bind(2, file.path).bind(3, stored(file.size)).bind(4, file.modified);
        s.bind(5, stored(file.device)).bind(6, stored(file.inode)).bind(7, file.format).bind(8, stored(file.hash));
        s.bind(9, file.error).bind(10, id);
        s.run();
    }
    if (!items)
        return id;
    // Needed before the inserts: an item at the same bank and number has the same key as its
    // earlier row, and the insert would fail on the primary key.
    removeItems(id);
    Statement insert = m_db->prepare(
        "INSERT INTO items(id, file, bank, number, name, kind, category, user_category, identity, mode, multisamples, "
        "kit, plays) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Prepared once and bound anew for each item, which saves parsing the SQL for every row.
    Statement findName = m_db->prepare("SELECT id FROM names WHERE name = ?");
    Statement addName = m_db->prepare("INSERT INTO names(name) VALUES (?)");
    for (const CatalogItem& item : *items) {
        // The name's id is looked for in memory first, then in the table, and only then is a new
        // row made, since names are unique. Names are never deleted here, which is what keeps the
        // remembered ids valid.
        std::int64_t name = 0;
        if (const auto known = m_nameIds.find(item.name); known != m_nameIds.end()) {
            name = known->second;
        } else {
            findName.bind(1, item.name);
            if (findName.step()) {
                name = findName.integer(0);
            } else {
                addName.bind(1, item.name);
                addName.run();
                name = m_db->lastInsertId();
            }
            findName.reset();
            // Emptying the map at its limit costs only some lookups in the table afterwards; it
            // keeps memory bounded for a scan of any size.
            if (m_nameIds.size() >= kMostNamesKept)
                m_nameIds.clear();
            m_nameIds.emplace(item.name, name);
        }
        // The bank must be a valid one and the number below 32768: the bank is used unchecked as
        // an index into kBanks, and both go into the key.
        insert.bind(1, itemId(id, item.bank, item.number)).bind(2, id).bind(3, item.bank).bind(4, item.number);
        insert.bind(5, name).bind(6, static_cast<int>(kBanks[static_cast<std::size_t>(item.bank)].kind));
        insert.bind(7, item.category).bind(8, item.userCategory).bind(9, stored(item.identity));
        insert.bind(10, item.mode).bind(11, multisampleText(item.multisamples)).bind(12, item.kit).bind(13, item.plays);
        insert.run();
    }
    return id;
}

void Catalog::removeFile(std::int64_t id)
{
    // Nothing else would remove the items, and rows left behind would still be counted by
    // soundCount.
    removeItems(id);
    m_db->prepare("DELETE FROM files WHERE id = ?").bind(1, id).run();
}

void Catalog::removeItems(std::int64_t file)
{
    // The range runs from the file's first possible key to the one before the next file's: for
    // file 3, from 3145728 to 4194303. The primary key finds it without a further index.
    m_db->prepare("DELETE FROM items WHERE id BETWEEN ? AND ?")
        .bind(1, itemId(file, 0, 0))
        .bind(2, itemId(file + 1, 0, 0) - 1)
        .run();
}

// The filters are gathered once as SQL and values side by side. Then either searchNames goes name
// by name, or a single statement is put together from the text condition, the filters, the sort
// order and the page. What the user typed is bound as a value and never becomes part of the SQL.
std::vector<Sound> Catalog::search(const LibraryQuery& query)
{
    // The conditions besides the text, the same in every plan.
    std::vector<Value> filterValues;
    std::string filters;
    // Each condition must be followed by its values in the same order, and may name only columns
    // of i, because searchNames also uses these filters in a count over items alone.
    const auto condition = [&](std::string_view sql) {
        filters += " AND ";
        filters += sql;
    };
    if (query.kind >= 0) {
        condition("i.kind = ?");
        filterValues.emplace_back(std::int64_t{query.kind});
    }
    if (isBank(query.bank)) {
        condition("i.bank = ?");
        filterValues.emplace_back(std::int64_t{query.bank});
    }
    // The name may stand in either category column, so the value is bound twice, once for each
    // question mark.
    if (!query.category.empty()) {
        condition("(i.category = ? COLLATE NOCASE OR i.user_category = ? COLLATE NOCASE)");
        filterValues.emplace_back(query.category);
        filterValues.emplace_back(query.category);
    }
    if (query.multisample >= 0) {
        condition("instr(i.multisamples, ?) > 0");
        // The spaces match those that multisampleText puts around each number.
        filterValues.emplace_back(" " + std::to_string(query.multisample) + " ");
    }
    if (query.kit >= 0) {
        condition("i.kit = ?");
        filterValues.emplace_back(std::int64_t{query.kit});
    }
    if (query.favourite)
        condition("i.identity IN (SELECT identity FROM sounds WHERE favourite = 1)");
    if (!query.tag.empty()) {
        condition("i.identity IN (SELECT identity FROM tags WHERE tag = ?)");
        filterValues.emplace_back(query.tag);
    }
    // Favourites and tags are few: their sounds are found through them.
    const bool fewMarked = query.favourite || !query.tag.empty();
    const bool byName = query.sort == SortColumn::Name;
    // A trigram index has nothing to look up for a shorter piece, so one or two characters are
    // searched with LIKE instead.
    const bool fullText = characterCount(query.text) >= 3;

    if (fullText && byName && !fewMarked) {
        // A piece that few names hold: those names from the full-text
        // index, sorted here, and their entries name by name until the page
        // is full; no sort of every entry that matches.
        std::vector<std::pair<std::string, std::int64_t>> names;
        Statement s = m_db->prepare("SELECT name, rowid FROM names_text WHERE names_text MATCH ? LIMIT ?");
        s.bind(1, phrase(query.text)).bind(2, kSelectiveNames + 1);
        // The index folds letter case beyond ASCII too; Find folds only a-z.
        const std::string wanted = asciiLower(query.text);
        while (s.step()) {
            std::string name = s.text(0);
            if (asciiLower(name).find(wanted) != std::string::npos)
                names.emplace_back(std::move(name), s.integer(1));
        }
        if (static_cast<int>(names.size()) <= kSelectiveNames)
            return searchNames(std::move(names), filters, filterValues, query);
    }

    std::vector<Value> values;
    std::string where = " WHERE 1";
    if (fullText && !byName) {
        where += " AND n.id IN (SELECT rowid FROM names_text WHERE names_text MATCH ?)";
        values.emplace_back(phrase(query.text));
    } else if (!query.text.empty()) {
        where += " AND n.name LIKE ? ESCAPE '\\'";
        values.emplace_back(likePattern(query.text));
    }
    where += filters;
    // The values follow the question marks from left to right: the text, the filters, and at the
    // end the limit and the offset.
    values.insert(values.end(), filterValues.begin(), filterValues.end());

    const std::string direction = query.descending ? " DESC" : "";
    std::string order;
    // The last columns of each order settle ties, so that pages of the same query neither repeat
    // nor skip entries. When sorting by name, the direction applies to all three columns, which
    // lets the index be walked backwards; in the other orders the columns that only settle ties
    // stay ascending.
    switch (query.sort) {
    case SortColumn::Name:
        // The order of the name index (and of its rows), so the first
        // results come without sorting all that match.
        order = "n.name COLLATE NOCASE" + direction + ", n.id" + direction + ", i.id" + direction;
        break;
    case SortColumn::Kind:
        order = "i.kind" + direction + ", n.name COLLATE NOCASE, i.id";
        break;
    case SortColumn::Category:
        order = "i.category COLLATE NOCASE" + direction + ", i.user_category COLLATE NOCASE" + direction
            + ", n.name COLLATE NOCASE, i.id";
        break;
    case SortColumn::File:
        order = "f.path" + direction + ", i.bank, i.number";
        break;
    case SortColumn::Place:
        order = "i.bank" + direction + ", i.number" + direction + ", f.path";
        break;
    case SortColumn::Favourite:
        order = "COALESCE(s.favourite, 0)" + direction + ", n.name COLLATE NOCASE, i.id";
        break;
    }
    // Along the sorted names when the names decide the order and the text
    // is common (or none); CROSS JOIN keeps SQLite from starting elsewhere.
    const std::string from = byName && !fewMarked ? " FROM names n CROSS JOIN items i ON i.name = n.id"
                                                  : " FROM items i JOIN names n ON n.id = i.name";
    const std::string sql = "SELECT " + std::string(kSoundColumns) + from
        + " JOIN files f ON f.id = i.file LEFT JOIN sounds s ON s.identity = i.identity" + where + " ORDER BY "
        + order + " LIMIT ? OFFSET ?";
    // SQLite takes a negative LIMIT as no limit at all; here it becomes 0 and gives no rows.
    values.emplace_back(std::int64_t{std::max(0, query.limit)});
    values.emplace_back(std::int64_t{std::max(0, query.offset)});

    Statement statement = m_db->prepare(sql);
    bindAll(statement, values);
    std::vector<Sound> sounds;
    while (statement.step())
        sounds.push_back(readSound(statement));
    return sounds;
}

std::vector<Sound> Catalog::searchNames(std::vector<std::pair<std::string, std::int64_t>> names,
                                        const std::string& filters, const std::vector<Value>& filterValues,
                                        const LibraryQuery& query)
{
    // The order of the name index: NOCASE's, which compares capitals as
    // small letters (ASCII only), then the name's row.
    std::vector<std::tuple<std::string, std::int64_t>> order;
    order.reserve(names.size());
    for (auto& [name, id] : names)
        order.emplace_back(asciiLower(std::move(name)), id);
    // Sorts by the folded name and then by id. Reversing the whole list turns the ids around too,
    // which agrees with the descending order that search() writes for names.
    std::sort(order.begin(), order.end());
    if (query.descending)
        std::reverse(order.begin(), order.end());

    const std::string direction = query.descending ? " DESC" : "";
    Statement count = m_db->prepare("SELECT count(*) FROM items i WHERE i.name = ?" + filters);
    Statement rows = m_db->prepare("SELECT " + std::string(kSoundColumns)
                                   + " FROM items i JOIN names n ON n.id = i.name JOIN files f ON f.id = i.file "
                                     "LEFT JOIN sounds s ON s.identity = i.identity WHERE i.name = ?"
                                   + filters + " ORDER BY i.id" + direction + " LIMIT ? OFFSET ?");
    // Counts the matching entries still to be passed over. With an offset of 5 and names that have
    // 3, 4 and 6 entries, the first name lowers it to 2, the second is read from its third entry
    // on, and the third name from its start.
    std::int64_t skip = std::max(0, query.offset);
    std::int64_t wanted = std::max(0, query.limit);
    std::vector<Sound> sounds;
    for (const auto& [key, id] : order) {
        if (wanted == 0)
            break;
        if (skip > 0) {
            count.bind(1, id);
            bindAll(count, filterValues, 2);
            count.step();
            const std::int64_t here = count.integer(0);
            count.reset();
            // All of this name's entries lie before the page, so none of them is read; when the
            // count equals the rest of the offset, the page begins with the next name.
            if (here <= skip) {
                skip -= here;
                continue;
            }
        }
        rows.bind(1, id);
        // Parameter 1 is the name's id, the filters start at 2, and the limit and offset come
        // after them: with one filter value they are 3 and 4.
        const int next = bindAll(rows, filterValues, 2);
        rows.bind(next, wanted).bind(next + 1, skip);
        while (rows.step()) {
            sounds.push_back(readSound(rows));
            --wanted;
        }
        rows.reset();
        // The offset was used up within this name, so later names are read from their first entry
        // and no longer counted.
        skip = 0;
    }
    return sounds;
}

std::vector<Sound> Catalog::whereElse(std::uint64_t identity)
{
    // The item the caller started from is among the results, as only the identity is compared; a
    // caller that wants the other places must leave it out.
    Statement s = m_db->prepare("SELECT " + std::string(kSoundColumns)
                                + " FROM items i JOIN names n ON n.id = i.name JOIN files f ON f.id = i.file "
                                  "LEFT JOIN sounds s ON s.identity = i.identity WHERE i.identity = ? "
                                  "ORDER BY f.path, i.bank, i.number");
    s.bind(1, stored(identity));
    std::vector<Sound> sounds;
    while (s.step())
        sounds.push_back(readSound(s));
    return sounds;
}

std::optional<Sound> Catalog::soundAt(const std::string& path, BankIndex bank, int number)
{
    // The condition repeats itemId's layout in SQL, so both must change together. Joined to the
    // file's id, it leads straight to one row by the primary key.
    Statement s = m_db->prepare("SELECT " + std::string(kSoundColumns)
                                + " FROM items i JOIN names n ON n.id = i.name JOIN files f ON f.id = i.file "
                                  "LEFT JOIN sounds s ON s.identity = i.identity "
                                  "WHERE f.path = ? AND i.id = (f.id << 20) + ? ");
    // A number outside 0 to 32767 would reach into the bits of the bank and could find another
    // bank's item.
    if (!isBank(bank) || number < 0 || number >= (1 << 15))
        return std::nullopt;
    // The part of the key below the file: bank 2, number 5 gives 65536 + 5 = 65541.
    s.bind(1, path).bind(2, (bank << 15) + number);
    if (!s.step())
        return std::nullopt;
    return readSound(s);
}

std::int64_t Catalog::soundCount()
{
    Statement s = m_db->prepare("SELECT count(*) FROM items");
    s.step();
    return s.integer(0);
}

void Catalog::setFavourite(std::uint64_t identity, bool favourite)
{
    // On a conflict only the favourite changes, so a comment on the same sound stays. Clearing it
    // keeps the row with 0. The identity need not belong to any stored item.
    m_db->prepare("INSERT INTO sounds(identity, favourite) VALUES (?, ?) "
                  "ON CONFLICT(identity) DO UPDATE SET favourite = excluded.favourite")
        .bind(1, stored(identity))
        .bind(2, favourite ? 1 : 0)
        .run();
}

void Catalog::addTag(std::uint64_t identity, const std::string& tag)
{
    // The identity and tag together are the primary key, so adding a tag twice leaves one row.
    m_db->prepare("INSERT OR IGNORE INTO tags(identity, tag) VALUES (?, ?)").bind(1, stored(identity)).bind(2, tag).run();
}

void Catalog::removeTag(std::uint64_t identity, const std::string& tag)
{
    m_db->prepare("DELETE FROM tags WHERE identity = ? AND tag = ?").bind(1, stored(identity)).bind(2, tag).run();
}

void Catalog::setComment(std::uint64_t identity, const std::string& comment)
{
    // The counterpart of setFavourite: a new row starts with the default favourite of 0, and an
    // existing one keeps its flag.
    m_db->prepare("INSERT INTO sounds(identity, comment) VALUES (?, ?) "
                  "ON CONFLICT(identity) DO UPDATE SET comment = excluded.comment")
        .bind(1, stored(identity))
        .bind(2, comment)
        .run();
}

bool Catalog::favourite(std::uint64_t identity)
{
    Statement s = m_db->prepare("SELECT favourite FROM sounds WHERE identity = ?");
    s.bind(1, stored(identity));
    // A sound that was never marked has no row, which counts as no favourite.
    return s.step() && s.integer(0) != 0;
}

std::vector<std::string> Catalog::tags(std::uint64_t identity)
{
    Statement s = m_db->prepare("SELECT tag FROM tags WHERE identity = ? ORDER BY tag");
    s.bind(1, stored(identity));
    return firstColumn(s);
}

std::string Catalog::comment(std::uint64_t identity)
{
    Statement s = m_db->prepare("SELECT comment FROM sounds WHERE identity = ?");
    s.bind(1, stored(identity));
    return s.step() ? s.text(0) : std::string();
}

std::vector<std::string> Catalog::allTags()
{
    // Read from the tags alone, so a tag is listed even when no stored item has its sound at
    // present.
    Statement s = m_db->prepare("SELECT DISTINCT tag FROM tags ORDER BY tag");
    return firstColumn(s);
}

std::string kindText(BankIndex bank)
{
    // Checked first because the bank is used as an index into kBanks.
    if (!isBank(bank))
        return {};
    switch (kBanks[static_cast<std::size_t>(bank)].kind) {
    case BankKind::Program: return "Program";
    case BankKind::Combination: return "Combination";
    case BankKind::Solo: return "Solo";
    case BankKind::Drums: return "Drum Kit";
    case BankKind::Globals: return "Globals";
    }
    return {};
}

std::optional<int> kindNamed(std::string_view text)
{
    // Folds ASCII letters only, which is enough for the names in the list below.
    const auto lower = [](std::string_view t) {
        std::string out(t);
        for (char& c : out)
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        return out;
    };
    const std::string wanted = lower(text);
    // The whole text must match: "Drum Kit", "drums" and "KIT" all give Drums, but "drum" gives
    // nothing. Globals is the one kind that kindText names and this list does not.
    for (const auto& [name, kind] : {std::pair{"program", BankKind::Program}, {"combination", BankKind::Combination},
                                     {"solo", BankKind::Solo}, {"drum kit", BankKind::Drums},
                                     {"drums", BankKind::Drums}, {"kit", BankKind::Drums}})
        if (wanted == name)
            return static_cast<int>(kind);
    return std::nullopt;
}

std::string likePattern(std::string_view text)
{
    std::string pattern = "%";
    for (char c : text) {
        // The text 50%_a becomes %50\%\_a%, so the signs are searched for as they stand. This
        // works only together with the ESCAPE clause that search() adds to its LIKE.
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

std::string defaultCatalogPath()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    // A relative or empty XDG_DATA_HOME is passed over, as the XDG rules ask, so the library's
    // place does not depend on the current folder.
    if (data && *data == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        // With HOME set to /home/u the result is /home/u/.local/share/Quorvex/library.sqlite3.
        // Without HOME the path starts at the current folder. Nothing is created here; the
        // constructor makes the folders.
        base = std::filesystem::path(home ? home : ".") / ".local" / "share";
    }
    return (base / "Quorvex" / "library.sqlite3").string();
}

} // namespace quorvex::library

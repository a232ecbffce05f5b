#pragma once

// std
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

/// A small wrapper of SQLite's C API: one connection, its prepared
/// statements, and errors as exceptions. Every value reaches SQL through a
/// bound parameter; the texts of statements are the program's own.
namespace quorvex::library {

/// A failure SQLite reported: its result code and message.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}
    /// SQLite's primary result code (SQLITE_BUSY, SQLITE_CORRUPT, ...).
    [[nodiscard]] int code() const { return m_code & 0xFF; }
    /// Whether the file is no database, or a damaged one.
    [[nodiscard]] bool damaged() const;
    /// Whether another connection held the database longer than the busy time-out.
    [[nodiscard]] bool busy() const;

private:
    int m_code;
};

/// A prepared statement of one connection; finalised when destroyed.
/// Parameters are numbered from 1, columns from 0.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
    Statement& bindBlob(int index, std::span<const unsigned char> bytes);
    Statement& bindNull(int index);

    /// Runs one step: true when a row is ready, false when the statement is done.
    bool step();
    /// Runs to the end, for a statement without rows.
    void run();
    /// Ready for another run with new parameters; the bindings are cleared.
    void reset();

    [[nodiscard]] std::int64_t integer(int column) const;
    [[nodiscard]] std::string text(int column) const;
    [[nodiscard]] bool isNull(int column) const;

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

/// One connection to a database file. Opened with foreign keys on, a busy
/// time-out and, for a file, the WAL journal. One per thread.
class Database {
public:
    /// Opens or creates the file; ":memory:" for a database in memory.
    /// `readOnly` opens an existing file as it is, for a look inside: no
    /// journal mode is set, nothing is written. Throws SqliteError.
    explicit Database(const std::string& path, int busyMilliseconds = 10000, bool readOnly = false);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Runs statements without parameters (the program's own texts only).
    void exec(std::string_view sql);
    [[nodiscard]] Statement prepare(std::string_view sql);
    [[nodiscard]] std::int64_t lastInsertId() const;
    [[nodiscard]] int changes() const;
    [[nodiscard]] sqlite3* handle() const { return m_db; }
    /// Copies the whole database to a new file with SQLite's backup, so the
    /// copy is consistent while others write. Throws SqliteError.
    void backupTo(const std::string& path);

private:
    sqlite3* m_db = nullptr;
};

/// A transaction that is rolled back unless committed. BEGIN IMMEDIATE takes
/// the write lock at once, so a writer waits (up to the busy time-out) before
/// it reads anything it will change.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& m_db;
    bool m_open = true;
};

} // namespace quorvex::library

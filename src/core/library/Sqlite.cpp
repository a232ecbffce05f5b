/*
 * Wraps SQLite connections, prepared statements and transactions in objects that release their
 * handles when destroyed and turn SQLite's error codes into SqliteError. A Database prepares
 * Statements, which are bound, stepped row by row and reset before they run again. A Transaction
 * opens on a Database that must outlive it, and rolls back unless commit succeeded.
 */
#include "Sqlite.h"

// SQLite
#include <sqlite3.h>

// std
#include <chrono>
#include <thread>
#include <utility>

namespace quorvex::library {

namespace {

// Must come straight after the failing call: the connection keeps only its latest error, and
// another call on it may replace that.
[[noreturn]] void fail(sqlite3* db, int code)
{
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    throw SqliteError(extended, message ? message : "unknown SQLite error");
}

void check(sqlite3* db, int code)
{
    if (code != SQLITE_OK)
        fail(db, code);
}

} // namespace

bool SqliteError::damaged() const
{
    return code() == SQLITE_CORRUPT || code() == SQLITE_NOTADB;
}

bool SqliteError::busy() const
{
    return code() == SQLITE_BUSY || code() == SQLITE_LOCKED;
}

Statement::Statement(sqlite3* db, std::string_view sql) : m_db(db)
{
    // The length is passed, so the SQL needs no terminating zero. Only the first statement in the
    // text is compiled, as the tail pointer is null.
    check(db, sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr));
}

Statement::~Statement()
{
    // Finalizing null does nothing, so a moved-from statement is destroyed without effect.
    sqlite3_finalize(m_statement);
}

Statement::Statement(Statement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_statement(std::exchange(other.m_statement, nullptr))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    // Without this test a self-move would finalize the statement it is meant to keep.
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_db = std::exchange(other.m_db, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value)
{
    check(m_db, sqlite3_bind_int64(m_statement, index, value));
    return *this;
}

Statement& Statement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT has SQLite copy the text during the call, so the caller's buffer may go
    // before the step.
    check(m_db, sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

Statement& Statement::bindBlob(int index, std::span<const unsigned char> bytes)
{
    check(m_db, sqlite3_bind_blob64(m_statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindNull(int index)
{
    check(m_db, sqlite3_bind_null(m_statement, index));
    return *this;
}

bool Statement::step()
{
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // The statement keeps its error until it is reset; reset it so that it
    // can run again, then report what the step said.
    const int extended = sqlite3_extended_errcode(m_db);
    // Copied before the reset, as later SQLite calls may overwrite the connection's message.
    const std::string message = sqlite3_errmsg(m_db);
    sqlite3_reset(m_statement);
    throw SqliteError(extended, message);
}

void Statement::run()
{
    while (step()) {
    }
    reset();
}

void Statement::reset()
{
    sqlite3_reset(m_statement);
    // A reset alone keeps the bound values; clearing them makes a parameter not bound again NULL
    // instead of a leftover from the last run.
    sqlite3_clear_bindings(m_statement);
}

std::int64_t Statement::integer(int column) const
{
    // NULL reads as 0 here; isNull tells the two apart.
    return sqlite3_column_int64(m_statement, column);
}

std::string Statement::text(int column) const
{
    // Fetched before the byte count, since this call may convert the value to UTF-8 and change its
    // length. The count keeps embedded zeros, and NULL becomes an empty string.
    const auto* bytes = sqlite3_column_text(m_statement, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                               static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                 : std::string();
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

Database::Database(const std::string& path, int busyMilliseconds, bool readOnly)
{
    // NOMUTEX drops SQLite's own lock on the connection, so two threads must not use one Database
    // at the same time.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and has to be
        // closed; it is null when SQLite could not allocate one.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
        const int extended = m_db ? sqlite3_extended_errcode(m_db) : code;
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw SqliteError(extended, message);
    }
    // A constructor that throws gets no destructor call, so the handler below closes the
    // connection itself.
    try {
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, busyMilliseconds);
        // The settings below concern writing, and switching the journal mode would itself write to
        // the file.
        if (readOnly)
            return;
        // SQLite keeps this setting per connection, so each one that writes has to turn it on.
        exec("PRAGMA foreign_keys = ON");
        if (path != ":memory:") {
            // Switching a new file to WAL takes it for a moment alone; SQLite
            // refuses a second program doing the same at once without
            // waiting (it would deadlock), so the switch is tried again
            // within the busy time-out.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyMilliseconds);
            for (;;) {
                try {
                    Statement journal = prepare("PRAGMA journal_mode = WAL");
                    journal.run();
                    break;
                } catch (const SqliteError& e) {
                    // With a time-out of 0 the first busy answer is already past the deadline and
                    // is thrown on; other errors are never retried.
                    if (!e.busy() || std::chrono::steady_clock::now() >= until)
                        throw;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        // WAL keeps every commit safe against a crash of the program; a
        // crash of the system may lose the last commits, which a rescan of
        // the files gives back.
        exec("PRAGMA synchronous = NORMAL");
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

Database::~Database()
{
    // With statements still alive, close_v2 puts off the real close until the last is finalized.
    sqlite3_close_v2(m_db);
}

void Database::exec(std::string_view sql)
{
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    const std::string text(sql);
    check(m_db, sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, nullptr));
}

Statement Database::prepare(std::string_view sql)
{
    return Statement(m_db, sql);
}

std::int64_t Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const
{
    return sqlite3_changes(m_db);
}

void Database::backupTo(const std::string& path)
{
    sqlite3* target = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        const std::string message = target ? sqlite3_errmsg(target) : sqlite3_errstr(code);
        sqlite3_close_v2(target);
        throw SqliteError(code, path + ": " + message);
    }
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", m_db, "main");
    if (!backup) {
        const std::string message = sqlite3_errmsg(target);
        sqlite3_close_v2(target);
        throw SqliteError(SQLITE_ERROR, path + ": " + message);
    }
    // -1 copies all pages in one step. The result is checked only after the backup and target are
    // released, so a failure leaks neither.
    code = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    const int closed = sqlite3_close_v2(target);
    if (code != SQLITE_DONE)
        throw SqliteError(code, path + ": " + sqlite3_errstr(code));
    if (closed != SQLITE_OK)
        throw SqliteError(closed, path + ": " + sqlite3_errstr(closed));
}

Transaction::Transaction(Database& db) : m_db(db)
{
    // IMMEDIATE takes the write lock now, so a wait for another writer happens here and not at the
    // first write halfway through.
    m_db.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (m_open) {
        try {
            m_db.exec("ROLLBACK");
        } catch (const SqliteError&) {
            // A failed statement may have rolled the transaction back already.
        }
    }
}

void Transaction::commit()
{
    m_db.exec("COMMIT");
    // Reached only if COMMIT succeeded; if it threw, the destructor still rolls back.
    m_open = false;
}

} // namespace quorvex::library

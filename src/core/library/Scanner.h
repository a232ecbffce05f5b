#pragma once

// core
#include "Catalog.h"

// std
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorvex {
class CMDIDoc;
}

namespace quorvex::library {

/// The identity of a sound: a hash of its record without the name (and the
/// categories byte), the bytes `duplicates --ignore-names` compares, and of
/// the record's size, so kinds never meet.
[[nodiscard]] std::uint64_t soundIdentity(const CMDIDoc& doc, BankIndex bank, int number);

/// Every named item of a document as the catalog keeps it, in bank and number order.
[[nodiscard]] std::vector<CatalogItem> catalogItems(const CMDIDoc& doc);

/// A hash of every record the document holds, bank by bank: the same for two
/// files with the same contents, so a file renamed or moved is known again.
[[nodiscard]] std::uint64_t contentHash(const CMDIDoc& doc);

/// How a scan went.
struct ScanSummary {
    int added = 0;     ///< files indexed for the first time
    int changed = 0;   ///< files read again because size, time or inode changed
    int moved = 0;     ///< files found under a new path by their contents
    int removed = 0;   ///< files gone from the folders
    int unchanged = 0; ///< files left as they were, not read
    std::vector<std::pair<std::string, std::string>> failures; ///< paths that could not be read, and why
    bool stopped = false; ///< stopped before the end
    std::string notice;   ///< what happened to the catalog's file on opening (Catalog::notice)
};

/// Where a scan is: files read so far of those to read.
struct ScanProgress {
    int done = 0;
    int total = 0;
};

/// Brings the catalog up to date with its folders: walks each folder (any
/// depth, links to folders not followed, only plain files, every open
/// without waiting, as the collection search does), and reads only the
/// files it has not seen or whose size, modification time or inode changed.
/// A new file with the contents of one that vanished is that file moved: it
/// keeps its entries. A file that cannot be read is listed with why; a file
/// indexed before keeps its entries, marked. Entries of vanished files go.
/// Writes in transactions of a few files, so another writer is never kept
/// waiting long; one that holds the database longer than the busy time-out
/// gives SqliteError (busy). `stop`, when set, ends the scan at the next file.
/// No PCG or .syx file is ever written.
ScanSummary scanFolders(Catalog& catalog, const std::function<void(const ScanProgress&)>& progress = {},
                        const std::atomic<bool>* stop = nullptr);

/// A scan on a thread of its own with a connection of its own: the program
/// starts it and polls it; the database may be used meanwhile (by other
/// connections; SQLite's locking keeps the two apart).
class ScanThread {
public:
    explicit ScanThread(std::string databasePath) : m_path(std::move(databasePath)) {}
    ~ScanThread();
    ScanThread(const ScanThread&) = delete;
    ScanThread& operator=(const ScanThread&) = delete;

    /// Starts a scan unless one runs; a request while one runs starts
    /// another when it ends, so a change seen meanwhile is not missed.
    void start();
    /// Asks the scan to end at its next file and waits for it.
    void stop();
    [[nodiscard]] bool running() const;
    [[nodiscard]] ScanProgress progress() const;
    /// Takes what the last scan finished with: its summary, or the error that ended it. True when there was one.
    bool takeFinished(ScanSummary& summary, std::string& error);

private:
    void run();

    std::string m_path;
    mutable std::mutex m_mutex;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    bool m_running = false;
    bool m_again = false;
    bool m_finished = false;
    ScanProgress m_progress;
    ScanSummary m_summary;
    std::string m_error;
};

} // namespace quorvex::library

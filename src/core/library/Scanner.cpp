#include "Scanner.h"

// core
#include "core/document/CMDIDoc.h"
#include "core/document/SyxFile.h"
#include "core/document/DocumentFile.h"
#include "core/document/FileError.h"
#include "core/document/NameText.h"
#include "core/document/PcgHeader.h"
#include "core/document/ProgramFields.h"
#include "core/document/RecordFields.h"
#include "core/reports/CollectionSearch.h"
#include "core/reports/CollectionWalk.h"
#include "core/reports/DocumentListing.h"
#include "core/reports/Duplicates.h"

// std
#include <algorithm>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <thread>
#include <unordered_map>

namespace quorvex::library {

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

/// Adds bytes to a hash eight at a time (a record is hundreds of bytes, and
/// a scan hashes every record twice), the last few one by one.
std::uint64_t fnv(std::uint64_t hash, std::string_view bytes)
{
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        hash ^= word;
        hash *= 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 29;
    }
    for (; i < bytes.size(); ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= kFnvPrime;
    }
    return hash;
}

std::uint64_t fnvNumber(std::uint64_t hash, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xFF;
        hash *= kFnvPrime;
    }
    return hash;
}

/// A hash's last step, spreading FNV's weaker low bits (splitmix64's finaliser).
std::uint64_t mix(std::uint64_t x)
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

std::string trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

/// A plain file of a folder as the walk found it.
struct SeenFile {
    std::int64_t folder = 0;
    std::string path;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

/// Every plain file under a folder, any depth; a link to a file counts as
/// the file, a link to a folder is left alone (links may form loops).
/// FIFOs, sockets and devices are never opened, and the temporary files of
/// a save are passed over.
void walk(std::int64_t folderId, const std::string& root, std::vector<SeenFile>& seen,
          std::vector<std::pair<std::string, std::string>>& failures)
{
    struct Level {
        std::string path;
        SearchHandle handle;
        std::vector<SearchHandle::Entry> entries;
        std::size_t next = 0;
    };
    std::vector<Level> levels;
    const auto enter = [&](std::string path, SearchHandle handle) {
        Level level{std::move(path), std::move(handle), {}, 0};
        if (!level.handle.list(level.entries)) {
            failures.emplace_back(level.path, fileErrorMessage(FileErrorCode::AccessDenied, level.path));
            return;
        }
        std::sort(level.entries.begin(), level.entries.end(),
                  [](const auto& a, const auto& b) { return a.name < b.name; });
        levels.push_back(std::move(level));
    };
    SearchHandle top = SearchHandle::open(root);
    if (top.kind() != SearchHandle::Kind::Folder) {
        failures.emplace_back(root, top.kind() == SearchHandle::Kind::Failed
                                        ? fileErrorMessage(top.errorCode(), root)
                                        : root + " is no folder.");
        return;
    }
    enter(root, std::move(top));
    using EntryKind = SearchHandle::Entry::Kind;
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.entries.size()) {
            levels.pop_back();
            continue;
        }
        const SearchHandle::Entry entry = level.entries[level.next++];
        if (reports::passedOver(entry))
            continue;
        const std::string path = reports::below(level.path, entry.name);
        const bool link = entry.kind == EntryKind::Link;
        SearchHandle child = level.handle.child(entry.name, link);
        switch (child.kind()) {
        case SearchHandle::Kind::Folder:
            if (!link)
                enter(path, std::move(child)); // may move `level`: not used after this
            break;
        case SearchHandle::Kind::Regular:
            seen.push_back({folderId, path, child.size(), child.modified(), child.identity().device,
                            child.identity().inode});
            break;
        case SearchHandle::Kind::Failed:
            failures.emplace_back(path, fileErrorMessage(child.errorCode(), path));
            break;
        case SearchHandle::Kind::Other:
            break;
        }
    }
}

/// What reading one file gave.
struct ReadFile {
    bool document = false;     ///< it is a PCG or .syx file by its first bytes
    std::string format;
    std::string error;
    std::uint64_t hash = 0;
    std::vector<CatalogItem> items;
};

ReadFile readFile(const SeenFile& seen)
{
    ReadFile read;
    SearchHandle file = SearchHandle::open(seen.path);
    if (file.kind() != SearchHandle::Kind::Regular) {
        read.document = file.kind() == SearchHandle::Kind::Failed;
        read.error = file.kind() == SearchHandle::Kind::Failed ? fileErrorMessage(file.errorCode(), seen.path)
                                                               : seen.path + " is no plain file.";
        return read;
    }
    unsigned char signature[kPcgSignatureLength] = {};
    if (file.size() < kPcgSignatureLength || file.readStart(signature, sizeof signature) != sizeof signature)
        return read;
    // The one rule of what is SysEx, as opening and the collection search
    // use it; a file it passes is known for sure once it is read.
    const bool pcg = hasPcgSignature(signature);
    if (!pcg && !mayBeSyxContent(signature, seen.path))
        return read;
    read.document = true;
    read.format = pcg ? "PCG" : "SysEx";
    CMDIDoc doc;
    try {
        DocumentFile().open(doc, file, seen.path);
    } catch (const FileError& e) {
        read.error = e.message();
        if (read.error.find(e.path()) == std::string::npos)
            read.error = e.path() + ": " + read.error;
        return read;
    } catch (const std::bad_alloc&) {
        read.error = seen.path + ": " + fileErrorMessage(FileErrorCode::OpenFailed, {});
        return read;
    }
    if (!pcg && doc.m_format != DocumentFormat::Syx)
        return ReadFile{};
    read.format = doc.m_format == DocumentFormat::Syx ? "SysEx" : "PCG";
    read.hash = contentHash(doc);
    read.items = catalogItems(doc);
    return read;
}

/// Files written in one transaction: few enough that another writer waits
/// a moment at most.
constexpr int kFilesPerTransaction = 32;

/// A scan that reads at least this many files, and half of all, writes without the items' indexes.
constexpr std::size_t kBulkFiles = 200;

ScanSummary scanAll(Catalog& catalog, const std::function<void(const ScanProgress&)>& progress,
                    const std::atomic<bool>* stop);

} // namespace

std::uint64_t soundIdentity(const CMDIDoc& doc, BankIndex bank, int number)
{
    const std::string_view bytes = reports::comparedRecordBytes(doc, bank, number, true);
    return mix(fnv(fnvNumber(kFnvOffset, kBanks[static_cast<std::size_t>(bank)].recordSize), bytes));
}

std::uint64_t contentHash(const CMDIDoc& doc)
{
    std::uint64_t hash = kFnvOffset;
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        const int count = static_cast<int>(bankStore(doc, bank)->size());
        hash = fnvNumber(hash, static_cast<std::uint64_t>(count));
        for (int i = 0; i < count; ++i)
            hash = fnv(hash, reports::comparedRecordBytes(doc, bank, i, false));
    }
    return mix(hash);
}

std::vector<CatalogItem> catalogItems(const CMDIDoc& doc)
{
    const reports::DocumentListing listing(doc);
    std::vector<CatalogItem> items;
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        if (!hasNames(bank))
            continue;
        const int count = listing.itemCount(bank);
        for (int i = 0; i < count; ++i) {
            const ListLinePieces pieces = shownPieces(listing.pieces(bank, i));
            CatalogItem item;
            item.bank = bank;
            item.number = i;
            item.name = pieces.name;
            item.category = trimmed(pieces.factory);
            item.userCategory = trimmed(pieces.user);
            item.identity = soundIdentity(doc, bank, i);
            if (isProgramBank(bank)) {
                const std::uint8_t* record = listing.record(bank, i);
                item.mode = oscillatorMode(record);
                item.multisamples = programMultisamples(record);
                if (isDrumProgram(record))
                    item.kit = drumKit(record);
            } else if (isCombinationBank(bank)) {
                for (int t = 0; t < 8; ++t) {
                    const reports::TimbreEntry timbre = listing.timbre(bank, i, t);
                    if (timbre.mode != "INT")
                        continue;
                    if (!item.plays.empty())
                        item.plays += "; ";
                    item.plays += timbre.bank + reports::numberText(timbre.program);
                    if (timbre.hasProgramName)
                        item.plays += " " + trimmed(nameText(timbre.programName));
                }
            }
            items.push_back(std::move(item));
        }
    }
    return items;
}

ScanSummary scanFolders(Catalog& catalog, const std::function<void(const ScanProgress&)>& progress,
                        const std::atomic<bool>* stop)
{
    try {
        ScanSummary summary = scanAll(catalog, progress, stop);
        catalog.createItemIndexes();
        return summary;
    } catch (...) {
        // What the failed transaction stored is gone: so are the names it kept.
        catalog.forgetNames();
        try {
            catalog.createItemIndexes();
        } catch (const SqliteError&) {
            // The next scan makes them.
        }
        throw;
    }
}

namespace {

ScanSummary scanAll(Catalog& catalog, const std::function<void(const ScanProgress&)>& progress,
                    const std::atomic<bool>* stop)
{
    ScanSummary summary;
    // 1. What is there now: a stat of every file, nothing read.
    std::vector<SeenFile> seen;
    std::map<std::string, CatalogFile> known;
    {
        std::vector<std::pair<std::int64_t, std::string>> folders;
        for (const std::string& folder : catalog.folders())
            folders.emplace_back(*catalog.folderId(folder), folder);
        for (const auto& [id, path] : folders) {
            walk(id, path, seen, summary.failures);
            for (CatalogFile& file : catalog.filesOf(id))
                known.emplace(file.path, std::move(file));
        }
    }
    // The catalog's own files (its journal beside it, a copy kept aside)
    // may lie in a folder it scans: they are no sounds, and they change with every write.
    const std::string own = DocumentFile::fullPath(catalog.path());
    std::erase_if(seen, [&](const SeenFile& file) { return file.path.rfind(own, 0) == 0; });
    // A file seen under two folders (one inside the other) belongs to the first.
    // Stable: of two entries of one path, the first folder's (the outer one, folders being sorted) stays.
    std::stable_sort(seen.begin(), seen.end(), [](const SeenFile& a, const SeenFile& b) { return a.path < b.path; });
    seen.erase(std::unique(seen.begin(), seen.end(), [](const SeenFile& a, const SeenFile& b) { return a.path == b.path; }),
               seen.end());

    // 2. What must be read: new paths and those whose size, time or inode changed.
    std::vector<const SeenFile*> toRead;
    for (const SeenFile& file : seen) {
        const auto it = known.find(file.path);
        if (it != known.end() && it->second.size == file.size && it->second.modified == file.modified
            && it->second.inode == file.inode && it->second.device == file.device && it->second.folder == file.folder) {
            ++summary.unchanged;
            if (!it->second.error.empty())
                summary.failures.emplace_back(file.path, it->second.error);
            it->second.id = -it->second.id; // seen: kept
            continue;
        }
        toRead.push_back(&file);
    }
    // Rows no longer seen under their path: vanished, or moved (found again by contents).
    std::unordered_multimap<std::uint64_t, CatalogFile*> vanishedByHash;
    const auto isSeen = [&](const std::string& path) {
        return std::binary_search(seen.begin(), seen.end(), path,
                                  [](const auto& a, const auto& b) {
                                      if constexpr (std::is_same_v<std::decay_t<decltype(a)>, SeenFile>)
                                          return a.path < b;
                                      else
                                          return a < b.path;
                                  });
    };
    for (auto& [path, file] : known)
        if (file.id > 0 && !isSeen(path) && file.error.empty() && !file.format.empty())
            vanishedByHash.emplace(file.hash, &file);

    // 3. Read and write, a few files per transaction.
    ScanProgress where{0, static_cast<int>(toRead.size())};
    if (progress)
        progress(where);
    // Many files to write, such as a first scan: without the items' indexes
    // meanwhile, made again at the end.
    if (toRead.size() >= kBulkFiles && toRead.size() * 2 >= seen.size())
        catalog.dropItemIndexes();
    // Files are read and parsed on a few threads ahead of the one writer,
    // a bounded number at a time, so memory stays small.
    const std::size_t readers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::deque<std::future<ReadFile>> ahead;
    std::size_t launched = 0;
    const auto fillAhead = [&] {
        while (launched < toRead.size() && ahead.size() < 2 * readers) {
            const SeenFile* file = toRead[launched++];
            ahead.push_back(std::async(std::launch::async, [file] { return readFile(*file); }));
        }
    };
    std::size_t next = 0;
    while (next < toRead.size()) {
        if (stop && stop->load()) {
            summary.stopped = true;
            return summary;
        }
        Transaction transaction(catalog.database());
        for (int n = 0; n < kFilesPerTransaction && next < toRead.size(); ++n, ++next) {
            const SeenFile& file = *toRead[next];
            fillAhead();
            ReadFile read = ahead.front().get();
            ahead.pop_front();
            CatalogFile row;
            row.folder = file.folder;
            row.path = file.path;
            row.size = file.size;
            row.modified = file.modified;
            row.device = file.device;
            row.inode = file.inode;
            row.format = read.format;
            row.hash = read.hash;
            row.error = read.error;
            const auto old = known.find(file.path);
            CatalogFile* previous = old != known.end() ? &old->second : nullptr;
            if (previous)
                previous->id = -previous->id;
            if (!read.document) {
                // Not a PCG or .syx file: kept as a row without entries, so
                // that the next scan does not look at it again.
                row.id = previous ? -previous->id : 0;
                catalog.storeFile(row, &read.items);
                continue;
            }
            if (!read.error.empty()) {
                summary.failures.emplace_back(file.path, read.error);
                if (previous) {
                    // Its entries stay, marked with why the file fails now.
                    row.id = -previous->id;
                    row.hash = previous->hash;
                    row.format = previous->format;
                    catalog.storeFile(row, nullptr);
                } else {
                    catalog.storeFile(row, &read.items);
                }
                continue;
            }
            if (previous) {
                row.id = -previous->id;
                ++summary.changed;
                catalog.storeFile(row, previous->hash == read.hash && previous->error.empty() ? nullptr : &read.items);
                continue;
            }
            const auto moved = vanishedByHash.find(read.hash);
            if (moved != vanishedByHash.end()) {
                // The same contents under a new path: the row moves with its entries.
                row.id = moved->second->id;
                moved->second->id = -moved->second->id;
                vanishedByHash.erase(moved);
                ++summary.moved;
                catalog.storeFile(row, nullptr);
                continue;
            }
            ++summary.added;
            catalog.storeFile(row, &read.items);
        }
        transaction.commit();
        where.done = static_cast<int>(next);
        if (progress)
            progress(where);
    }

    // 4. What is left of the rows was not seen: those files are gone.
    Transaction transaction(catalog.database());
    for (auto& [path, file] : known) {
        if (file.id > 0) {
            if (!file.format.empty())
                ++summary.removed;
            catalog.removeFile(file.id);
        }
    }
    transaction.commit();
    return summary;
}

} // namespace

ScanThread::~ScanThread()
{
    stop();
}

void ScanThread::start()
{
    const std::lock_guard lock(m_mutex);
    if (m_running) {
        m_again = true;
        return;
    }
    if (m_thread.joinable())
        m_thread.join();
    m_running = true;
    m_stop = false;
    m_progress = {};
    m_thread = std::thread([this] { run(); });
}

void ScanThread::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool ScanThread::running() const
{
    const std::lock_guard lock(m_mutex);
    return m_running;
}

ScanProgress ScanThread::progress() const
{
    const std::lock_guard lock(m_mutex);
    return m_progress;
}

bool ScanThread::takeFinished(ScanSummary& summary, std::string& error)
{
    const std::lock_guard lock(m_mutex);
    if (!m_finished)
        return false;
    m_finished = false;
    summary = std::move(m_summary);
    error = std::move(m_error);
    m_summary = {};
    m_error.clear();
    return true;
}

void ScanThread::run()
{
    while (true) {
        ScanSummary summary;
        std::string error;
        try {
            Catalog catalog(m_path);
            const std::string notice = catalog.notice();
            summary = scanFolders(
                catalog,
                [this](const ScanProgress& p) {
                    const std::lock_guard lock(m_mutex);
                    m_progress = p;
                },
                &m_stop);
            summary.notice = notice;
        } catch (const SqliteError& e) {
            error = e.busy() ? "The library is in use by another program; the scan waits for the next change."
                             : std::string("The library could not be updated: ") + e.what();
        }
        const std::lock_guard lock(m_mutex);
        m_summary = std::move(summary);
        m_error = std::move(error);
        m_finished = true;
        if (!m_again || m_stop) {
            m_running = false;
            return;
        }
        m_again = false;
    }
}

} // namespace quorvex::library

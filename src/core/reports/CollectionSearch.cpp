#include "CollectionSearch.h"

// core
#include "CollectionWalk.h"
#include "ReportItems.h"
#include "core/document/ProgramFields.h"
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/document/FileError.h"
#include "core/document/SyxFile.h"
#include "core/document/RecordFields.h"
#include "core/view/FindText.h"
#include "core/view/ListLine.h"

// std
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace quorvex::reports {

namespace {

std::string messageFor(FileErrorCode code, const std::string& path)
{
    return fileErrorMessage(code, DocumentFile::fullPath(path));
}

/// Why a path could not be opened, as the search reports it.
std::string openFailure(const SearchHandle& handle, const std::string& path)
{
    if (handle.tooLong())
        return DocumentFile::fullPath(path) + ": the path is too long.";
    return messageFor(handle.errorCode(), path);
}

/// Find's comparison on the list lines of one document, each line put
/// together from its pieces in a buffer of the matcher's own, as
/// joinListLine joins them and folded as Find folds (so the search is a plain
/// one): no string is made for an item, and the category names are cut and
/// folded once for the file, not once an item.
class ListLineMatcher {
public:
    ListLineMatcher(const CMDIDoc& doc, const FindText& text) : m_doc(doc), m_text(text)
    {
        loadCategoryNames(doc, m_programCache, m_combinationCache);
        for (auto* cache : {&m_programCache, &m_combinationCache})
            for (CategoryNameField& name : *cache)
                for (char& c : name)
                    c = FindText::fold(c);
        for (std::size_t i = 0; i < m_programCache.size(); ++i) {
            m_programNames[i] = visible(m_programCache[i]);
            m_combinationNames[i] = visible(m_combinationCache[i]);
        }
    }
    ListLineMatcher(const ListLineMatcher&) = delete;
    ListLineMatcher& operator=(const ListLineMatcher&) = delete;

    /// Whether the list line of item `number` of `bank` holds the text.
    [[nodiscard]] bool matches(BankIndex bank, int number) const
    {
        const RecordStore& store = *bankStore(m_doc, bank);
        const auto* record = store.recordBytes(static_cast<std::size_t>(number));
        char line[kLongestLine];
        std::size_t length = 0;
        // Every piece is folded as it is added, the category names once for the file.
        const auto add = [&](std::string_view piece) {
            std::memcpy(line + length, piece.data(), piece.size());
            length += piece.size();
        };
        const auto addFolded = [&](std::string_view piece) {
            for (const char c : piece)
                line[length++] = FindText::fold(c);
        };
        const BankInfo& info = kBanks[static_cast<std::size_t>(bank)];
        if (!hasNames(bank)) {
            // "Globals 1": the label and the place counted from 1.
            addFolded(info.label);
            add(" ");
            add(std::to_string(number + 1));
            return m_text.matchesFolded({line, length});
        }
        length = numberLead(number, line);
        add("  ");
        addFolded(visible({reinterpret_cast<const char*>(record), kNameLength}));
        if (info.hasCategories) {
            const auto& names = usesCombinationCategories(bank) ? m_combinationNames : m_programNames;
            const std::uint8_t categories = record[kCategoriesOffset];
            add(" \t ");
            add(names[static_cast<std::size_t>(factoryCategory(categories))]);
            add(" \t ");
            add(names[static_cast<std::size_t>(16 + userCategory(categories))]);
        }
        return m_text.matchesFolded({line, length});
    }

private:
    /// Room for the longest line: a number, the name and two category names
    /// with their separators, or a label with its place.
    static constexpr std::size_t kLongestLine = 128;

    /// A field's text up to its first zero byte, as visibleText cuts it.
    static std::string_view visible(std::string_view field) { return field.substr(0, field.find('\0')); }
    static std::string_view visible(const CategoryNameField& field) { return visible({field.data(), field.size()}); }

    /// "%.3d." of the number, written into line; its length.
    static std::size_t numberLead(int number, char* line)
    {
        char digits[16];
        std::size_t count = 0;
        for (unsigned value = static_cast<unsigned>(number); value > 0 || count < 3; value /= 10)
            digits[count++] = static_cast<char>('0' + value % 10);
        for (std::size_t i = 0; i < count; ++i)
            line[i] = digits[count - 1 - i];
        line[count] = '.';
        return count + 1;
    }

    const CMDIDoc& m_doc;
    const FindText& m_text;
    CategoryNameCache m_programCache; ///< folded
    CategoryNameCache m_combinationCache;
    std::array<std::string_view, 32> m_programNames; ///< visible texts in m_programCache
    std::array<std::string_view, 32> m_combinationNames;
};

/// A match as SearchReport prints it: a line, or a JSON object after the
/// comma that parts it from the one before (the report drops the comma
/// before the first of all).
void printMatch(std::string& out, const std::string& path, const SearchMatch& match, SearchOptions::Print print)
{
    if (print == SearchOptions::Print::Json) {
        out += ",\n  ";
        out += fileItemJson(path, match.bank, match.number, match.name);
    } else {
        out += itemLine(path, match.bank, match.number, match.name);
        out += '\n';
    }
}

/// One file on its way through the search: opened by the walk, read by a
/// worker, handed to the caller in the order of the walk.
struct Job {
    SearchedFile result;
    SearchHandle file; ///< the plain file to read; none for a result known at once
    bool isPcg = true;
    bool done = false;
};

/// Reads one opened file and searches it; sets isPcg false when it is no PCG
/// or Trinity .syx file.
void searchFile(Job& job, const FindText& text, const SearchOptions& options)
{
    SearchedFile& out = job.result;
    std::uint8_t start[kPcgSignatureLength] = {};
    // A file of no bytes is never read: some files that say they are plain
    // (the kernel's log in /proc) give bytes away when read.
    const std::size_t got = job.file.size() == 0
        ? 0
        : job.file.readStart(start, static_cast<std::size_t>(std::min<std::uint64_t>(sizeof start, job.file.size())));
    const std::span<const std::uint8_t> first(start, got);
    // What the start says for certain; a file named .syx whose start holds
    // no F0 is what reading it finds (isSyxContent, on all its bytes).
    const bool pcg = hasPcgSignature(first);
    const bool known = pcg || isSyxContent(first, out.path);
    if (got == 0 || (!known && !mayBeSyxContent(first, out.path))) {
        job.isPcg = false;
        return;
    }
    CMDIDoc doc;
    try {
        DocumentFile().open(doc, job.file, out.path);
    } catch (const FileError& e) {
        // Another maker's SysEx, or a file named .syx that holds none.
        const bool syx = doc.m_format == DocumentFormat::Syx;
        if (!pcg && ((syx && e.code() == FileErrorCode::BadFormat) || (!known && !syx))) {
            job.isPcg = false;
            return;
        }
        out.readable = false;
        out.error = e.message();
        // "Unexpected file format." and the like do not name the file.
        if (out.error.find(e.path()) == std::string::npos)
            out.error = e.path() + ": " + out.error;
        return;
    } catch (const std::bad_alloc&) {
        out.readable = false;
        out.error = DocumentFile::fullPath(out.path) + ": " + fileErrorMessage(FileErrorCode::OpenFailed, {});
        return;
    }
    if (!known && doc.m_format != DocumentFormat::Syx) {
        job.isPcg = false;
        return;
    }
    job.file = SearchHandle();
    const bool byUse = options.multisample >= 0 || options.kit >= 0;
    // Only a hit is given its name; the lines of the others are never made.
    const auto matched = [&](BankIndex bank, int i) {
        std::string name = hasNames(bank) ? visibleText(recordName(bankStore(doc, bank)->recordBytes(
                                                static_cast<std::size_t>(i))))
                                          : std::string();
        out.matches.push_back(SearchMatch{bank, i, std::move(name)});
    };
    const ListLineMatcher lines(doc, text);
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        if (isBank(options.bank) && bank != options.bank)
            continue;
        if (byUse) {
            if (!isProgramBank(bank))
                continue;
            for (int i : options.kit >= 0 ? programsPlayingKit(doc, bank, options.kit)
                                          : programsPlayingMultisample(doc, bank, options.multisample))
                matched(bank, i);
            continue;
        }
        const int count = static_cast<int>(bankStore(doc, bank)->size());
        for (int i = 0; i < count; ++i)
            if (lines.matches(bank, i))
                matched(bank, i);
    }
    if (options.print != SearchOptions::Print::None)
        for (const SearchMatch& match : out.matches)
            printMatch(out.printed, out.path, match, options.print);
}

/// The most files open at once, well below the usual limit of 1024 descriptors.
constexpr unsigned kMostInFlight = 256;

/// The files in flight: the walk adds them in order, workers read them, and
/// the caller gets them back in the same order once each is done. At most
/// `limit` are in flight, so the walk waits while the oldest is still read.
class Pipeline {
public:
    Pipeline(const FindText& text, const SearchOptions& options, unsigned threads,
             const std::function<void(SearchedFile&)>& found)
        : m_text(text), m_options(options), m_found(found), m_limit(std::clamp(threads * 4u, 4u, kMostInFlight))
    {
        for (unsigned t = 0; t < threads; ++t)
            m_workers.emplace_back([this] { work(); });
    }
    ~Pipeline()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& worker : m_workers)
            worker.join();
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    /// A file to read and search.
    void addFile(std::string path, SearchHandle file)
    {
        auto job = std::make_unique<Job>();
        job->result.path = std::move(path);
        job->file = std::move(file);
        add(std::move(job), false);
    }

    /// A path that could not be searched, or a note.
    void addResult(SearchedFile result)
    {
        auto job = std::make_unique<Job>();
        job->result = std::move(result);
        job->done = true;
        add(std::move(job), true);
    }

    /// Hands over everything still in flight.
    void finish()
    {
        std::unique_lock lock(m_mutex);
        while (!m_inFlight.empty()) {
            m_doneChanged.wait(lock, [this] { return m_inFlight.front()->done; });
            handOver(lock);
        }
    }

private:
    void add(std::unique_ptr<Job> job, bool done)
    {
        std::unique_lock lock(m_mutex);
        Job* raw = job.get();
        m_inFlight.push_back(std::move(job));
        if (!done) {
            m_waiting.push_back(raw);
            m_wake.notify_one();
        }
        handOver(lock);
        while (m_inFlight.size() >= m_limit) {
            m_doneChanged.wait(lock, [this] { return m_inFlight.front()->done; });
            handOver(lock);
        }
    }

    /// Gives the caller the finished files at the front, in order; the
    /// callback runs without the lock, so the workers go on meanwhile.
    void handOver(std::unique_lock<std::mutex>& lock)
    {
        while (!m_inFlight.empty() && m_inFlight.front()->done) {
            std::unique_ptr<Job> job = std::move(m_inFlight.front());
            m_inFlight.pop_front();
            if (!job->isPcg)
                continue;
            lock.unlock();
            m_found(job->result);
            job.reset();
            lock.lock();
        }
    }

    void work()
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            if (m_waiting.empty())
                return;
            Job* job = m_waiting.front();
            m_waiting.pop_front();
            lock.unlock();
            searchFile(*job, m_text, m_options);
            job->file = SearchHandle();
            lock.lock();
            job->done = true;
            m_doneChanged.notify_all();
        }
    }

    const FindText& m_text;
    const SearchOptions& m_options;
    const std::function<void(SearchedFile&)>& m_found;
    const std::size_t m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_doneChanged;
    std::deque<std::unique_ptr<Job>> m_inFlight;
    std::deque<Job*> m_waiting;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

SearchedFile failure(const std::string& path, std::string error)
{
    SearchedFile result;
    result.path = path;
    result.readable = false;
    result.error = std::move(error);
    return result;
}

/// A folder's entries in the order of their paths: a folder's name counts as
/// followed by '/', so "a/x" comes after "a-b" as the sorted paths have it.
void sortEntries(std::vector<SearchHandle::Entry>& entries)
{
    const auto key = [](const SearchHandle::Entry& e) {
        return e.kind == SearchHandle::Entry::Kind::Folder ? e.name + "/" : e.name;
    };
    std::sort(entries.begin(), entries.end(), [&](const auto& x, const auto& y) { return key(x) < key(y); });
}

/// Walks the tree under an opened folder depth first. Only the folder being
/// looked into is open: going down opens the child by name, going back up
/// opens "..", checked to be the folder that was left, so any depth is
/// searched with one folder open.
void walk(const std::string& rootPath, SearchHandle root, Pipeline& pipeline)
{
    struct Level {
        std::string path;
        SearchHandle::Identity identity;
        std::vector<SearchHandle::Entry> entries;
        std::size_t next = 0;
    };
    std::vector<Level> levels;
    SearchHandle current = std::move(root);
    const auto enter = [&](const std::string& path) {
        Level level{path, current.identity(), {}, 0};
        if (!current.list(level.entries)) {
            pipeline.addResult(failure(path, messageFor(FileErrorCode::AccessDenied, path)));
            return false;
        }
        sortEntries(level.entries);
        levels.push_back(std::move(level));
        return true;
    };
    if (!enter(rootPath))
        return;
    using EntryKind = SearchHandle::Entry::Kind;
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.entries.size()) {
            levels.pop_back();
            if (levels.empty())
                break;
            SearchHandle up = current.parent();
            // A folder that may be read but not searched has no ".." to
            // open: then the parent is opened by its path, where it is short
            // enough.
            if (up.kind() != SearchHandle::Kind::Folder)
                up = SearchHandle::open(levels.back().path);
            if (up.kind() != SearchHandle::Kind::Folder || up.identity() != levels.back().identity) {
                // The folder was moved away while it was searched: the rest
                // of the tree is no longer where its paths say.
                pipeline.addResult(failure(levels.back().path, messageFor(FileErrorCode::NotFound, levels.back().path)));
                return;
            }
            current = std::move(up);
            continue;
        }
        const SearchHandle::Entry entry = level.entries[level.next++];
        if (passedOver(entry))
            continue;
        const std::string path = below(level.path, entry.name);
        const bool link = entry.kind == EntryKind::Link;
        SearchHandle child = current.child(entry.name, link);
        switch (child.kind()) {
        case SearchHandle::Kind::Failed:
            // A broken link, a file gone since the folder was listed, or one
            // that may not be opened.
            pipeline.addResult(failure(path, openFailure(child, path)));
            break;
        case SearchHandle::Kind::Folder:
            // Links to folders are left alone: they may form loops.
            if (!link) {
                SearchHandle parent = std::exchange(current, std::move(child));
                if (!enter(path))
                    current = std::move(parent);
            }
            break;
        case SearchHandle::Kind::Regular:
            pipeline.addFile(path, std::move(child));
            break;
        case SearchHandle::Kind::Other:
            break;
        }
    }
}

} // namespace

void searchCollection(std::span<const std::string> paths, std::string_view text, const SearchOptions& options,
                      const std::function<void(SearchedFile&)>& found)
{
    std::vector<std::string> sorted(paths.begin(), paths.end());
    std::sort(sorted.begin(), sorted.end());

    const FindText findText(text);
    const unsigned threads = std::min(kMostInFlight / 4,
                                      options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency()));
    Pipeline pipeline(findText, options, threads, found);
    // The paths already searched, to know one given again by another name.
    std::vector<std::pair<std::string, SearchHandle::Identity>> searched;
    for (const std::string& path : sorted) {
        SearchHandle handle = SearchHandle::open(path);
        if (handle.kind() == SearchHandle::Kind::Failed) {
            pipeline.addResult(failure(path, openFailure(handle, path)));
            continue;
        }
        if (handle.kind() == SearchHandle::Kind::Other) {
            pipeline.addResult(failure(path, DocumentFile::fullPath(path) + " is no file or folder to search."));
            continue;
        }
        const auto same = std::find_if(searched.begin(), searched.end(),
                                       [&](const auto& earlier) { return earlier.second == handle.identity(); });
        if (same != searched.end()) {
            SearchedFile note;
            note.path = path;
            note.note = path + " is " + same->first + " again; it is searched once";
            pipeline.addResult(std::move(note));
            continue;
        }
        searched.emplace_back(path, handle.identity());
        if (handle.kind() == SearchHandle::Kind::Folder)
            walk(path, std::move(handle), pipeline);
        else
            pipeline.addFile(path, std::move(handle));
    }
    pipeline.finish();
}

std::vector<CollectedFile> collectFiles(std::span<const std::string> paths)
{
    // Longer than any list line: the search only finds the files.
    const std::string matchesNothing(256, '\x7f');
    std::vector<CollectedFile> files;
    for (const std::string& path : paths) {
        std::error_code ec;
        if (!std::filesystem::is_directory(path, ec)) {
            // Named by the user: taken whatever it holds, for the command to report.
            files.push_back({path, {}});
            continue;
        }
        searchCollection(std::span(&path, 1), matchesNothing, {}, [&](SearchedFile& found) {
            // A PCG file that does not read is the command's to report, with
            // its details; a folder that could not be looked into is reported here.
            std::error_code fileError;
            const bool file = std::filesystem::is_regular_file(found.path, fileError);
            if (found.note.empty())
                files.push_back({found.path, found.readable || file ? std::string() : found.error});
        });
    }
    return files;
}

std::vector<std::string> distinctFiles(std::span<const std::string> paths, std::vector<RepeatedPath>& repeated)
{
    std::vector<std::string> kept;
    for (const std::string& path : paths) {
        const auto same = std::find_if(kept.begin(), kept.end(), [&](const std::string& earlier) {
            std::error_code ec;
            return earlier == path || std::filesystem::equivalent(earlier, path, ec);
        });
        if (same == kept.end())
            kept.push_back(path);
        else
            repeated.push_back({path, *same});
    }
    return kept;
}

std::vector<SearchedFile> searchCollection(std::span<const std::string> paths, std::string_view text,
                                           const SearchOptions& options)
{
    std::vector<SearchedFile> results;
    searchCollection(paths, text, options, [&](SearchedFile& file) { results.push_back(std::move(file)); });
    return results;
}

std::string SearchReport::start() const
{
    return m_json ? "[" : "";
}

std::string SearchReport::matches(const SearchedFile& file)
{
    if (!file.printed.empty()) {
        // Printed by the search thread, each object after a comma.
        const bool first = !m_any;
        m_any = true;
        return m_json && first ? file.printed.substr(1) : file.printed;
    }
    std::string out;
    for (const SearchMatch& match : file.matches) {
        if (m_json)
            out += (m_any ? ",\n  " : "\n  ") + fileItemJson(file.path, match.bank, match.number, match.name);
        else
            out += itemLine(file.path, match.bank, match.number, match.name) + "\n";
        m_any = true;
    }
    return out;
}

std::string SearchReport::end() const
{
    if (!m_json)
        return "";
    return m_any ? "\n]\n" : "]\n";
}

} // namespace quorvex::reports

#include "CollectionSearch.h"

// core
#include "DocumentListing.h"
#include "core/document/ProgramFields.h"
#include "core/view/FindText.h"
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/document/FileError.h"

// std
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>


namespace quorvex::reports {

namespace fs = std::filesystem;

namespace {

/// A path found below the search paths, or one that could not be looked into.
struct Candidate {
    std::string path;
    std::string error; ///< set when the path could not be read at all
};

void collect(const fs::path& path, std::vector<Candidate>& out);

std::string messageFor(FileErrorCode code, const fs::path& path)
{
    return fileErrorMessage(code, DocumentFile::fullPath(path.string()));
}

void collectFolder(const fs::path& folder, std::vector<Candidate>& out)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        out.push_back({folder.string(), messageFor(FileErrorCode::AccessDenied, folder)});
        return;
    }
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        const fs::directory_entry& entry = *it;
        std::error_code statusError;
        if (entry.is_symlink(statusError)) {
            // A link is searched when it leads to a file; a broken one is
            // reported; links to folders are left alone (they may form loops),
            // and so are links to anything else.
            std::error_code targetError;
            const fs::file_status target = fs::status(entry.path(), targetError);
            if (targetError || !fs::exists(target))
                out.push_back({entry.path().string(), messageFor(FileErrorCode::NotFound, entry.path())});
            else if (fs::is_regular_file(target))
                out.push_back({entry.path().string(), {}});
            continue;
        }
        collect(entry.path(), out);
    }
    if (ec)
        out.push_back({folder.string(), messageFor(FileErrorCode::AccessDenied, folder)});
}

void collect(const fs::path& path, std::vector<Candidate>& out)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        out.push_back({path.string(), messageFor(FileErrorCode::NotFound, path)});
        return;
    }
    // Pipes, sockets and devices are no PCG files; opening a pipe would wait
    // for a writer that never comes.
    if (fs::is_directory(status))
        collectFolder(path, out);
    else if (fs::is_regular_file(status))
        out.push_back({path.string(), {}});
}

/// The first bytes of a file; none when the file cannot be opened.
std::optional<std::vector<unsigned char>> readSignature(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<unsigned char> bytes(kPcgSignatureLength);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

/// Reads one candidate and searches it; false when it is no PCG file.
bool searchFile(const Candidate& candidate, const FindText& text, const SearchOptions& options, SearchedFile& out)
{
    out.path = candidate.path;
    if (!candidate.error.empty()) {
        out.readable = false;
        out.error = candidate.error;
        return true;
    }
    const auto signature = readSignature(candidate.path);
    if (!signature) {
        std::error_code ec;
        const bool exists = fs::exists(candidate.path, ec);
        const FileErrorCode code = exists ? FileErrorCode::AccessDenied : FileErrorCode::NotFound;
        out.readable = false;
        out.error = messageFor(code, candidate.path);
        return true;
    }
    if (!hasPcgSignature(*signature))
        return false;

    CMDIDoc doc;
    try {
        openDocument(doc, candidate.path);
    } catch (const FileError& e) {
        out.readable = false;
        out.error = e.message();
        // "Unexpected file format." and the like do not name the file.
        if (out.error.find(e.path()) == std::string::npos)
            out.error = e.path() + ": " + out.error;
        return true;
    } catch (const std::bad_alloc&) {
        out.readable = false;
        out.error = DocumentFile::fullPath(candidate.path) + ": " + fileErrorMessage(FileErrorCode::OpenFailed, {});
        return true;
    }
    const DocumentListing listing(doc);
    const bool byUse = options.multisample >= 0 || options.kit >= 0;
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        if (isBank(options.bank) && bank != options.bank)
            continue;
        if (byUse) {
            if (!isProgramBank(bank))
                continue;
            for (int i : options.kit >= 0 ? programsPlayingKit(doc, bank, options.kit)
                                          : programsPlayingMultisample(doc, bank, options.multisample))
                out.matches.push_back(SearchMatch{bank, i, listing.name(bank, i)});
            continue;
        }
        const int count = listing.itemCount(bank);
        for (int i = 0; i < count; ++i)
            if (text.matches(listing.line(bank, i)))
                out.matches.push_back(SearchMatch{bank, i, listing.name(bank, i)});
    }
    return true;
}

} // namespace

bool hasPcgSignature(std::span<const unsigned char> firstBytes)
{
    static constexpr unsigned char kSignature[kPcgSignatureLength] = {'K', 'O', 'R', 'G', 0x3B};
    return firstBytes.size() >= kPcgSignatureLength && std::equal(kSignature, kSignature + kPcgSignatureLength, firstBytes.begin());
}

std::vector<SearchedFile> searchCollection(std::span<const std::string> paths, std::string_view text,
                                           const SearchOptions& options)
{
    std::vector<Candidate> candidates;
    for (const std::string& path : paths)
        collect(fs::path(path), candidates);
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& x, const Candidate& y) { return x.path < y.path; });
    candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                 [](const Candidate& x, const Candidate& y) { return x.path == y.path; }),
                     candidates.end());

    // Each worker takes the next file by number and writes only its own
    // slots, so the results need no lock and keep the sorted order.
    const FindText findText(text);
    std::vector<SearchedFile> results(candidates.size());
    std::vector<char> isPcg(candidates.size(), 0);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < candidates.size(); i = next++)
            isPcg[i] = searchFile(candidates[i], findText, options, results[i]) ? 1 : 0;
    };
    unsigned threads = options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, candidates.size()));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& thread : pool)
        thread.join();

    std::vector<SearchedFile> searched;
    for (std::size_t i = 0; i < results.size(); ++i)
        if (isPcg[i])
            searched.push_back(std::move(results[i]));
    return searched;
}

} // namespace quorvex::reports

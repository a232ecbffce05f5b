#pragma once

// core
#include "core/document/BankIndex.h"
#include "core/document/PcgHeader.h"

// std
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::reports {

/// An item whose list line holds the text searched for.
struct SearchMatch {
    BankIndex bank = 0;
    int number = 0;
    std::string name; ///< as its list line shows it, raw bytes; empty for a global block
};

/// One file of a collection search: its matches, or why it could not be read.
struct SearchedFile {
    std::string path;
    bool readable = true;
    std::string error;                ///< the program's message, naming the file, when it could not be read
    std::vector<SearchMatch> matches; ///< in bank and number order
    std::string note;                 ///< set for a path that names a file or folder given before it
    /// The matches as SearchReport prints them, made on the thread that
    /// searched the file when SearchOptions::print asks for it; else empty.
    std::string printed;
};

struct SearchOptions {
    BankIndex bank = -1;      ///< only this bank; -1 for all
    unsigned threads = 0;     ///< worker threads; 0 for one per core
    /// Instead of the text: the programs of banks A-D that play this
    /// multisample (an oscillator in use), or this drum kit (drum mode); -1 for none.
    int multisample = -1;
    int kit = -1;
    /// How the threads that search also print each file's matches into
    /// SearchedFile::printed, as SearchReport prints them: not at all, as
    /// lines, or as JSON objects.
    enum class Print { None, Lines, Json } print = Print::None;
};


/// Searches every PCG and Trinity .syx file under the paths (a folder with everything below it;
/// symbolic links to folders are not followed; FIFOs, sockets and devices
/// inside folders are passed over) for the items whose list line, as the
/// library view shows it, contains `text` as Find compares. A file counts as
/// a PCG file by its signature and as a .syx file as opening takes one
/// (isSyxContent: by content, and a name ending in .syx), with a Trinity
/// message in it; other files are passed over without a word, and so are the
/// temporary files of a save and files of no bytes. No open or
/// read waits: a file that is no plain file by the time it is opened is
/// passed over too.
///
/// `found` is called on the calling thread for every PCG file searched, with
/// or without matches, and every path that could not be searched (a path
/// that does not exist, a broken link, a file that is not a readable PCG
/// file, a path too long, a PATH that is a FIFO, socket or device), as soon
/// as it and every file before it are done: the paths sorted, each folder's
/// entries by name, folders before what follows their name with a '/'. The
/// files are read on several threads, a bounded number at a time, and one
/// folder is held open at a time, so neither memory nor open files grow with
/// the collection or its depth. A path given again (the same file or folder
/// by another name) is searched once; its entry says so in `note`.
void searchCollection(std::span<const std::string> paths, std::string_view text, const SearchOptions& options,
                      const std::function<void(SearchedFile&)>& found);

/// The same search with its results collected, in the same order.
[[nodiscard]] std::vector<SearchedFile> searchCollection(std::span<const std::string> paths, std::string_view text,
                                                         const SearchOptions& options = {});

/// The matches of a search as grep prints them, made file by file as the
/// search reports them, so that nothing grows with the collection: a line
/// each (itemLine), or one JSON array with an object a line (fileItemJson).
class SearchReport {
public:
    explicit SearchReport(bool json) : m_json(json) {}

    /// What the search threads are to print for this report (SearchOptions::print).
    [[nodiscard]] SearchOptions::Print print() const
    {
        return m_json ? SearchOptions::Print::Json : SearchOptions::Print::Lines;
    }

    /// What comes before the first file's matches.
    [[nodiscard]] std::string start() const;
    /// The matches of one file searched; what the search threads printed of
    /// them, when they did.
    [[nodiscard]] std::string matches(const SearchedFile& file);
    /// What comes after the last file's matches.
    [[nodiscard]] std::string end() const;

private:
    bool m_json;
    bool m_any = false;
};

/// A file that a command over several files works on, or a path it could not look into.
struct CollectedFile {
    std::string path;
    std::string error; ///< the program's message, naming the path, when it could not be read at all
};

/// The files the paths stand for, as searchCollection finds them: a file
/// named is taken as it is, whatever its first bytes (the command reports
/// what it is); a folder gives every PCG or Trinity .syx file below it, by path, and passes
/// over other files without a word. In the order of the paths; a file named
/// twice is taken twice.
[[nodiscard]] std::vector<CollectedFile> collectFiles(std::span<const std::string> paths);

/// A path that names a file given before it, and that earlier path.
struct RepeatedPath {
    std::string path;
    std::string earlier;
};

/// The paths without those that name a file given before them: the same
/// path again, or the same file by another name or through a link; each one
/// left out is added to `repeated`. For a command that reads each file once,
/// as searchCollection searches a path given again once: duplicates would
/// pair every item of a file given twice with itself.
[[nodiscard]] std::vector<std::string> distinctFiles(std::span<const std::string> paths,
                                                     std::vector<RepeatedPath>& repeated);

} // namespace quorvex::reports

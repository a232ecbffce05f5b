#pragma once

// core
#include "core/document/BankIndex.h"

// std
#include <cstddef>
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
};

struct SearchOptions {
    BankIndex bank = -1;      ///< only this bank; -1 for all
    unsigned threads = 0;     ///< worker threads; 0 for one per core
    /// Instead of the text: the programs of banks A-D that play this
    /// multisample (an oscillator in use), or this drum kit (drum mode); -1 for none.
    int multisample = -1;
    int kit = -1;
};

/// Whether the first bytes of a file are those of a Trinity PCG header: the
/// letters KORG and the byte 0x3B.
[[nodiscard]] bool hasPcgSignature(std::span<const unsigned char> firstBytes);
inline constexpr std::size_t kPcgSignatureLength = 5;

/// Searches every PCG file under the paths (a folder with everything below it;
/// symbolic links to folders are not followed; pipes, sockets and devices are
/// passed over) for the items whose list line,
/// as the library view shows it, contains `text` as Find compares. A file
/// counts as a PCG file by its first bytes, whatever its name; other files are
/// passed over without a word. The files are read on several threads at once.
/// The result is sorted by path and holds every PCG file searched, with or
/// without matches, and every file or folder that could not be read (a path
/// that does not exist, a broken link, a file that is not a readable PCG file).
[[nodiscard]] std::vector<SearchedFile> searchCollection(std::span<const std::string> paths, std::string_view text,
                                                         const SearchOptions& options = {});

} // namespace quorvex::reports

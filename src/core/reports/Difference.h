#pragma once

// core
#include "core/document/BankIndex.h"

// std
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {
class CMDIDoc;
}

namespace quorvex::reports {

/// An item of one side of a comparison.
struct Place {
    BankIndex bank = 0;
    int number = 0;
    std::string name; ///< as its list line shows it, raw bytes; empty for a global block
};

/// One difference between document A and document B.
struct Difference {
    enum Kind {
        Renamed, ///< the same place holds records that differ only in their name
        Changed, ///< the same place holds records that differ elsewhere
        OnlyInA, ///< A's record is nowhere in B (B's bank is shorter, or holds another record there)
        OnlyInB, ///< B's record is nowhere in A
        Moved,   ///< B's record is found unchanged in A at another place
    };
    Kind kind = Changed;
    std::optional<Place> a; ///< absent for OnlyInB
    std::optional<Place> b; ///< absent for OnlyInA
};

/// What a document keeps from behind the last section of its file (the MOSS
/// programs of a V3 file, or any bytes): saving writes it back as it was.
struct Trailing {
    std::size_t bytes = 0;
    int mossPrograms = 0;
};

/// What compareDocuments found.
struct Comparison {
    int same = 0; ///< places that hold the same record in both
    std::vector<Difference> differences;
    /// Whether what follows the last section differs (its bytes, or the
    /// header entry that describes them); compared only with all banks.
    bool trailingDiffers = false;
    Trailing trailingA;
    Trailing trailingB;

    /// No difference at all: with all banks compared, the two documents
    /// would be saved byte for byte alike.
    [[nodiscard]] bool identical() const { return differences.empty() && !trailingDiffers; }
    [[nodiscard]] int count(Difference::Kind kind) const;
};

/// Compares the records of two documents bank by bank and place by place
/// (one bank, or all for -1), and with all banks also what follows the last
/// section. A place whose records are byte for byte the
/// same counts as same. Every other record of B is looked for unchanged at
/// the places of A that did not stay the same, within banks of its kind; one
/// found there (each record of A is used once) has moved. What is left is
/// renamed or changed where both sides have a record at the same place, else
/// only in A or only in B. The global block has no name: it is never renamed,
/// only changed. Differences come in the order of their place (B's, or A's
/// when only A has one): bank, then number.
[[nodiscard]] Comparison compareDocuments(const CMDIDoc& a, const CMDIDoc& b, BankIndex bank = -1);

/// The word of a kind: "renamed", "changed", "only in A", "only in B", "moved".
[[nodiscard]] std::string kindText(Difference::Kind kind);

/// A difference as one line of report text, its columns separated by tabs:
/// the place ("Program A 003"), the kind, and the names: "Piano -> Grand",
/// "from Program A 002  Bass" for a move.
[[nodiscard]] std::string differenceLine(const Difference& difference);

/// The line for a difference behind the last section, its columns as
/// differenceLine's: "After the last section\tchanged\t1565 bytes (3 MOSS
/// programs) -> none". Only for a comparison whose trailing bytes differ.
[[nodiscard]] std::string trailingLine(const Comparison& comparison);

/// Every difference as a line: differenceLine() of each, then trailingLine().
[[nodiscard]] std::vector<std::string> differenceLines(const Comparison& comparison);

/// "1275 same, 1 renamed, 2 changed, 0 only in A, 1 only in B, 1 moved",
/// followed by ", what follows the last section differs" when it does.
[[nodiscard]] std::string comparisonSummary(const Comparison& comparison);

/// The comparison as one JSON object, as diff --json prints it (a line end
/// after it): the paths of A and B, the count of places that are the same,
/// every difference with its kind and its places (itemJson, null for the side
/// that has none), and, when all banks were compared (`bank` -1), whether what
/// follows the last section is the same and what each side keeps there.
[[nodiscard]] std::string comparisonJson(std::string_view pathA, std::string_view pathB, const Comparison& comparison,
                                         BankIndex bank);

} // namespace quorvex::reports

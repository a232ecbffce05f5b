#pragma once

// core
#include "core/document/BankIndex.h"
#include "core/view/ListLine.h"

// std
#include <cstdint>
#include <string>

namespace quorvex {
class CMDIDoc;
}

namespace quorvex::reports {

/// One timbre of a combination as reports show it; the texts are those of
/// the combination editor, and a value the program never writes shows as its
/// number in brackets ("[3]").
struct TimbreEntry {
    std::string mode;        ///< "INT", "OFF", "EXT"
    std::string bank;        ///< "A"-"D", "S"
    int program = 0;         ///< timbreProgram, 0-255
    std::string channel;     ///< "1"-"16", "G"
    bool hasProgramName = false; ///< the item it names exists in the document
    std::string programName; ///< that item's name, raw bytes (its visible text)
};

/// The items of a document as every report reads them: the list lines and
/// their pieces exactly as a library view shows them (with the document's
/// category names, as a view's cache holds them after LoadCategoryNames),
/// and the timbres of combinations. Reads the document, never changes it; the
/// document must outlive the listing and stay unchanged while it is used.
class DocumentListing {
public:
    explicit DocumentListing(const CMDIDoc& doc);

    [[nodiscard]] const CMDIDoc& document() const { return m_doc; }
    /// Records in a bank; 0 for a value that names no bank.
    [[nodiscard]] int itemCount(BankIndex bank) const;
    /// The first byte of the record at number of bank (valid numbers only).
    [[nodiscard]] const std::uint8_t* record(BankIndex bank, int number) const;
    [[nodiscard]] std::size_t recordSize(BankIndex bank) const;

    [[nodiscard]] ListLinePieces pieces(BankIndex bank, int number) const;
    /// The list line as the view shows it, raw bytes.
    [[nodiscard]] std::string line(BankIndex bank, int number) const;
    /// The name of an item as its list line shows it (empty for a global block).
    [[nodiscard]] std::string name(BankIndex bank, int number) const;

    /// Timbre t (0-7) of a combination of bank 4-7.
    [[nodiscard]] TimbreEntry timbre(BankIndex bank, int number, int t) const;

private:
    const CMDIDoc& m_doc;
    CategoryNameCache m_programNames{};
    CategoryNameCache m_combinationNames{};
};

/// An item named in text: "Program A 007".
[[nodiscard]] std::string itemLabel(BankIndex bank, int number);
/// The number with at least three digits: "007".
[[nodiscard]] std::string numberText(int number);

} // namespace quorvex::reports

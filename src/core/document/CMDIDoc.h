#pragma once

// core
#include "CDocument.h"
#include "DocumentHistory.h"
#include "PcgHeader.h"
#include "RecordContainer.h"
#include "Records.h"

// std
#include <array>
#include <cstdint>
#include <vector>

namespace quorvex {

/// One open PCG file in memory: its header and eleven record containers, one
/// per bank. The document only holds data; it reads and writes itself through
/// Serialize and is opened and saved by the procedures of DocumentFile.h.
class CMDIDoc : public CDocument {
public:
    PcgHeader m_header;                                          ///< used only by reading and writing
    std::array<RecordContainer<ProgramRecord>, 4> m_programBanks; ///< program banks A-D
    RecordContainer<SoloRecord> m_soloBank;
    std::array<RecordContainer<CombinationRecord>, 4> m_combinationBanks; ///< combination banks A-D
    RecordContainer<DrumKitRecord> m_drumKits;
    RecordContainer<GlobalRecord> m_globals;

    /// Bytes that followed the last section of the file it was read from (the
    /// MOSS programs of a V3 instrument, for one); empty for files without them.
    /// They travel unchanged: saving writes them back after the last section,
    /// and entry 5 of the header as it was read.
    std::vector<std::uint8_t> m_trailingBytes;

    /// How many 521-byte programs entry 5 says the kept bytes hold (the MOSS
    /// programs of a V3 file): (size - 2) / 521 when entry 5 is present and its
    /// size fits in the kept bytes, else 0. Nothing reads or changes them.
    [[nodiscard]] int trailingProgramCount() const;

    /// Reads the whole file when the archive is loading, writes it when storing.
    /// Throws FileError: BadFormat for a file that cannot be represented
    /// faithfully, SaveFailed for a bank beyond its capacity (nothing is
    /// written then), and whatever the stream throws.
    void Serialize(CArchive& ar) override;

    /// New document: all containers empty, no path, not modified.
    bool OnNewDocument();

    /// Undo and Redo of this document; it begins when the document is made
    /// or read, and lives as long as the document.
    [[nodiscard]] DocumentHistory& history() { return m_history; }
    [[nodiscard]] const DocumentHistory& history() const { return m_history; }

private:
    DocumentHistory m_history;

    void read(CArchive& ar);
    void write(CArchive& ar);
};

} // namespace quorvex

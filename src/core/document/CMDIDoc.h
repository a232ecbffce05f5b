#pragma once

// core
#include "CDocument.h"
#include "DocumentBanks.h"
#include "DocumentHistory.h"
#include "PcgHeader.h"

// std
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

/// The file formats a document is read from and written as.
enum class DocumentFormat {
    Pcg, ///< the instrument's PCG file
    Syx, ///< MIDI System Exclusive messages (.syx)
};

/// What one step of a document changed: the banks whose records it wrote,
/// inserted or removed. The document's views receive it as the hint object
/// of OnUpdate, with the hint kHintRecordsChanged.
struct RecordsChanged {
    BankSet banks;
};
inline constexpr long kHintRecordsChanged = 1;

/// One document in memory, read from a PCG or .syx file or received: its
/// header and one record container per bank of the bank table
/// (DocumentBanks), and its history. Every change of its records passes
/// apply (the edits of core/edits call it), which makes the change one step
/// of the history and tells the views; a command of a view opens a step
/// around its edits (beginStep, endStep). The document holds data and
/// history only: its formats are read and written beside it (PcgFile.h,
/// SyxFile.h, chosen by FileFormats.h, which Serialize calls), and files are
/// opened and saved by the procedures of DocumentFile.h.
class CMDIDoc : public CDocument, public DocumentBanks {
public:
    PcgHeader m_header; ///< used only by reading and writing

    /// Bytes that followed the last section of the file it was read from (the
    /// MOSS programs of a V3 instrument, for one); empty for files without them.
    /// They travel unchanged: saving writes them back after the last section,
    /// and entry 5 of the header as it was read.
    std::vector<std::uint8_t> m_trailingBytes;

    /// The format the document was read from, which Save writes again
    /// (DocumentFile::save chooses by the file's name when it is another one).
    DocumentFormat m_format = DocumentFormat::Pcg;
    /// The channel .syx files are written on, 0-15 (MIDI channel 1-16): a .syx
    /// file read sets it to the channel of its first message, a receive to the
    /// instrument's. Empty when the document has none of its own (a new one, a
    /// PCG file's): the program then writes on the MIDI Settings channel, the
    /// CLI on channel 1 unless told another.
    std::optional<int> m_syxChannel;
    /// What reading passed over, one line each (.syx files only), to be shown
    /// once after opening.
    std::vector<std::string> m_readNotes;
    /// How many messages, and how many bytes outside messages, reading the
    /// .syx file passed over: what saving onto that file again would not write back.
    std::size_t m_syxPassedOver = 0;
    std::size_t m_syxStrayBytes = 0;
    /// Why nothing of the .syx stream read could be used, when every Trinity
    /// message in it has a fault ("No usable Trinity message (...)."); empty
    /// when one reads, and for PCG files.
    std::string m_syxUnusable;

    /// How many 521-byte programs entry 5 says the kept bytes hold (the MOSS
    /// programs of a V3 file): (size - 2) / 521 when entry 5 is present and its
    /// size fits in the kept bytes, else 0. Nothing reads or changes them.
    [[nodiscard]] int trailingProgramCount() const;

    /// Reads the whole file when the archive is loading, writes it when storing:
    /// readDocument and writeDocument (FileFormats.h), which choose the format.
    void Serialize(CArchive& ar) override;

    /// New document: all containers empty, no path, not modified.
    bool OnNewDocument();

    /// Undo and Redo of this document; it begins when the document is made
    /// or read, and lives as long as the document. Changes go through apply
    /// and start, which record them; Undo and Redo through undo() and redo().
    [[nodiscard]] DocumentHistory& history() { return m_history; }
    [[nodiscard]] const DocumentHistory& history() const { return m_history; }

    /// Runs change(*this) as one step of the history named `name` ("Sort"):
    /// the banks it changed are recorded (nothing changed: no step) and every
    /// view is told of them. Inside a step a view opened (beginStep), the
    /// change joins that step instead, which keeps its name and is recorded
    /// and told when it ends. Returns what change returns.
    template <class Change>
    auto apply(std::string_view name, Change&& change)
    {
        beginStep(name, nullptr, {});
        try {
            auto result = change(*this);
            endStep({});
            return result;
        } catch (...) {
            endStep({});
            throw;
        }
    }

    /// Runs change(*this) and makes what it leaves the document's starting
    /// point (a receive fills a new document so): the history begins afresh
    /// there, so Undo never takes it away, and the document counts as changed
    /// since it was last saved, which it never was as it is. Every view is
    /// told of the banks it changed. Returns what change returns.
    template <class Change>
    auto start(Change&& change)
    {
        m_history.begin(*this);
        auto result = change(*this);
        restart();
        return result;
    }

    /// Opens a step that the changes applied until endStep join: a command of
    /// a view, named as the Edit menu names it, by `sender`, with the
    /// selection before it. Steps opened inside an open one join it.
    void beginStep(std::string_view name, IDocumentView* sender, HistorySelection before);
    /// Closes the step beginStep opened; the outermost records what changed
    /// as one step, with the selection after it, and tells every view but
    /// the sender which banks changed. Returns those banks (none inside).
    BankSet endStep(HistorySelection after);

    /// Undoes (redoes) the last step (the next) and tells every view but
    /// `sender` which banks it put back; the step, or null when there is none.
    const HistoryStep* undo(IDocumentView* sender);
    const HistoryStep* redo(IDocumentView* sender);

private:
    DocumentHistory m_history;

    /// The step open around the changes (beginStep).
    struct OpenStep {
        int depth = 0;
        std::string name;
        IDocumentView* sender = nullptr;
        HistorySelection before;
    };
    OpenStep m_step;

    void restart();
    void tellViews(IDocumentView* sender, const BankSet& banks);
};

} // namespace quorvex

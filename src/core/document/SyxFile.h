#pragma once

// core
#include "BankIndex.h"
#include "core/sysex/Message.h"

// std
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

class CMDIDoc;

/// A document's .syx form: the reader and writer beside the PCG ones, chosen
/// by content when reading (isSyxContent) and by the file's name when
/// saving. The data of every dump is the record's bytes.

/// Whether a file's bytes are read as SysEx messages rather than as a PCG
/// file: the first byte is F0, or `path` ends in ".syx" (any case), the bytes
/// do not start with the PCG signature and some F0 follows; the bytes before
/// the first F0 are then stray bytes of the stream. A file of no bytes named
/// ".syx" is an empty stream. The one rule of every reader: opening, the
/// collection search and every command that reads files.
[[nodiscard]] bool isSyxContent(std::span<const std::uint8_t> bytes, std::string_view path);

/// Whether a file that starts with `firstBytes` may be SysEx by isSyxContent
/// (its first byte is F0, or `path` ends in ".syx"), for a reader that looks
/// at the start of a file before it reads the whole of it.
[[nodiscard]] bool mayBeSyxContent(std::span<const std::uint8_t> firstBytes, std::string_view path);

/// Fills the banks of an empty document from the messages of a .syx stream:
/// bank dumps fill their banks, single dumps go to the places they name (the
/// places before them that no dump fills hold placeholders,
/// RecordStore::isPlaceholder), edit-buffer dumps are appended to Program A,
/// Combination A and Solo, the first global dump of the record's size goes to
/// Globals, and an all-data dump fills what its described blocks hold.
/// Everything passed over (faults, other makers' messages, stray bytes, a
/// place or bank that already holds items, what has no room or no published
/// layout) is listed in `doc.m_readNotes`, one line each, and counted in
/// `doc.m_syxPassedOver`. The channel of the first message becomes
/// `doc.m_syxChannel`. Throws FileError(BadFormat) for bytes that hold no
/// Trinity message at all (another maker's file); for nothing else but memory.
void readSyx(CMDIDoc& doc, std::span<const std::uint8_t> bytes);

/// Appends the document's messages to `out`, on channel `doc.m_syxChannel` (MIDI channel 1 when empty):
/// every full program and combination bank A-D as one bank dump, a bank not
/// full (or holding placeholders) as single dumps at its places, every drum
/// kit as a single kit dump, the first global block as a global dump.
/// Placeholders are not written. The Solo bank, drum kits after the 24th, a
/// second global block and the bytes kept after a PCG file's last section
/// have no SysEx address and are left out (ask first: syxLeftOut). Changes
/// nothing in the document. Throws FileError(SaveFailed) for a program or
/// combination bank of more than 128 items; nothing is appended then.
void writeSyx(const CMDIDoc& doc, std::vector<std::uint8_t>& out);
/// The same, handing each message to `emit` as it is built (the span is
/// valid during the call only). A refusal comes before the first message.
void writeSyx(const CMDIDoc& doc, const std::function<void(std::span<const std::uint8_t>)>& emit);

/// What saving a document as .syx leaves out.
struct SyxLeftOut {
    std::size_t soloPrograms = 0;
    std::size_t drumKits = 0;     ///< after the 24th, which SysEx addresses
    std::size_t globalBlocks = 0; ///< after the first, which SysEx carries
    std::size_t trailingBytes = 0; ///< kept from behind a PCG file's last section
    /// Messages, and bytes outside messages, that reading the document's
    /// .syx file passed over, when it is saved onto that file again.
    std::size_t passedOver = 0;
    std::size_t strayBytes = 0;
    [[nodiscard]] bool any() const
    {
        return soloPrograms > 0 || drumKits > 0 || globalBlocks > 0 || trailingBytes > 0 || passedOver > 0
            || strayBytes > 0;
    }
    /// One sentence for each: "12 solo programs are left out: the Solo bank has
    /// no SysEx address." Empty when nothing is left out.
    [[nodiscard]] std::string text() const;
};
/// What saving `doc` as .syx to `path` leaves out (the passed-over messages
/// only when `path` is the .syx file the document was read from).
[[nodiscard]] SyxLeftOut syxLeftOut(const CMDIDoc& doc, const std::string& path);

/// Appends the single dump of one item to `out`: a program or combination
/// of bank 0-3 (A-D) at place 0-127, a drum kit at place 0-23, or a global
/// block (bank and place unused). `record` holds the record's bytes.
/// Throws FileError(SaveFailed) for a place the messages cannot address.
void writeSyxItem(SyxItemKind kind, int bank, int place, std::span<const std::uint8_t> record, int channel,
                  std::vector<std::uint8_t>& out);

/// The kind of item a dump function carries (program, combination, drum
/// kit and global dumps); none for any other function.
[[nodiscard]] std::optional<SyxItemKind> syxItemOfDump(sysex::Function function);

/// The dump of items of one kind: `dumpKind` Single for one item at `place`
/// of bank `number` (0-3, A-D; 0 for drum kits), Bank for a whole program or
/// combination bank, Every for every drum kit; a global block's dump is
/// always its one message. Throws sysex::SysexError for what the message
/// cannot hold.
[[nodiscard]] sysex::Message syxItemDump(SyxItemKind kind, int channel, sysex::DumpKind dumpKind, int number,
                                         int place, std::span<const std::uint8_t> data);

/// Whether a path names a .syx file by its extension (any case).
[[nodiscard]] bool isSyxPath(std::string_view path);

} // namespace quorvex

#pragma once

// core
#include "core/document/BankIndex.h"

// std
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvex {
class CMDIDoc;
}

namespace quorvex::reports {

/// Why the items of a bank cannot travel as SysEx ("the Solo bank has no
/// SysEx address"); empty for every other bank.
[[nodiscard]] std::optional<std::string> syxExportRefusal(BankIndex bank);

/// What of a selection a .syx export leaves out.
struct SyxSelectionLeftOut {
    std::size_t notInFile = 0; ///< placeholders, places the file left empty
    std::size_t noAddress = 0; ///< items at places no message addresses (drum kits after the 24th, a second global block)
    [[nodiscard]] bool any() const { return notInFile > 0 || noAddress > 0; }
    /// One sentence each: "6 drum kits are left out: SysEx addresses 24."
    /// Empty when nothing is left out.
    [[nodiscard]] std::string text(BankIndex bank) const;
};
/// What exporting `items` of `bank` leaves out (items beyond the bank's end are no items).
[[nodiscard]] SyxSelectionLeftOut syxSelectionLeftOut(const CMDIDoc& doc, BankIndex bank, std::span<const int> items);

/// The items of one bank as single dumps at their places, in the order
/// given: programs and combinations of banks A-D, drum kits, and for Globals
/// the global dump of the first block. Items beyond the bank's end and what
/// syxSelectionLeftOut counts are skipped (ask first). Throws
/// FileError(SaveFailed) for the Solo bank.
[[nodiscard]] std::vector<std::uint8_t> selectionAsSyx(const CMDIDoc& doc, BankIndex bank, std::span<const int> items,
                                                       int channel);

/// One message of a .syx file as `quorvex-cli syx-info` lists it.
struct SyxInfoMessage {
    std::size_t number = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string function;           ///< "program dump"; for others "other maker 41", "other model"
    int channel = 0;                ///< 1-16; 0 when there is none (others, faults, "any" inquiries)
    std::string bank;               ///< "A"-"D"; empty when the message names none
    std::string place;              ///< "005", "000-127", "all"; empty when it names none
    std::vector<std::string> names; ///< the 16-byte names of the records it holds
    std::string fault;              ///< the fault's text; empty when it reads
};

/// What syx-info shows of a file.
struct SyxInfo {
    std::vector<SyxInfoMessage> messages; ///< empty when they were handed on one by one
    std::size_t count = 0;                ///< messages in the file
    std::size_t strayBytes = 0;
    std::size_t otherMessages = 0;
    std::size_t faults = 0;
};

/// The bytes of a file, for syx-info, opened as every command opens a file
/// (DocumentFile::readBytes): a FIFO without a writer is empty, a file longer
/// than DocumentFile::kMaxReadBytes is refused by its size at once.
/// Throws FileError (NotFound, AccessDenied, OpenFailed, BadFormat for a
/// longer file) with the file's full path set.
[[nodiscard]] std::vector<std::uint8_t> readFileForListing(const std::string& path);

/// Lists the messages of a .syx byte stream, all kept in `messages`. Never
/// throws for any bytes.
[[nodiscard]] SyxInfo syxInfo(std::span<const std::uint8_t> bytes);
/// The same, handing each message to `each` as it is read and keeping none.
SyxInfo syxInfo(std::span<const std::uint8_t> bytes, const std::function<void(const SyxInfoMessage&)>& each);

/// One message as text: "1  byte 0  program dump  channel 1  A 005", its
/// names indented below it, or its fault. Names and faults are printed as
/// stored; `printable` makes them printable.
[[nodiscard]] std::string syxInfoText(const SyxInfoMessage& message, std::string (*printable)(std::string_view));
/// The summary line: "3 messages, 0 of other makers or models, 1 fault, 1 byte outside messages".
[[nodiscard]] std::string syxInfoSummary(const SyxInfo& info);
/// Every message kept in `info`, then the summary.
[[nodiscard]] std::string syxInfoText(const SyxInfo& info, std::string (*printable)(std::string_view));

/// The listing as one JSON object: {"file": ..., "messages": [...],
/// "strayBytes": n, "otherMessages": n, "faults": n}.
[[nodiscard]] std::string syxInfoJson(const SyxInfo& info, std::string_view fileName);

/// The listing made message by message, as syxInfo hands them on, so that a
/// file of countless messages is never held whole: as text (each message's
/// syxInfoText, then the summary) or as syxInfoJson's object.
class SyxInfoReport {
public:
    /// `printable` makes the text's names and faults printable; JSON quotes them.
    SyxInfoReport(bool json, std::string (*printable)(std::string_view)) : m_json(json), m_printable(printable) {}

    /// What comes before the first message.
    [[nodiscard]] std::string start(std::string_view fileName) const;
    /// One message.
    [[nodiscard]] std::string message(const SyxInfoMessage& message);
    /// What comes after the last message: the summary, or the end of the object.
    [[nodiscard]] std::string end(const SyxInfo& info) const;

private:
    bool m_json;
    std::string (*m_printable)(std::string_view);
    bool m_any = false;
};

} // namespace quorvex::reports

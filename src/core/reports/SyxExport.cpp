/*
 * Turns selected items of a bank into SysEx single dumps, and lists the messages of a .syx byte
 * stream as text or JSON. For export, syxExportRefusal rules out whole banks and exportedAs judges
 * each item; the count shown to the user and the bytes written both rest on it, so they agree. For
 * listing, syxInfo reads the stream, describe fills in a row for each message that reads, and the
 * row goes to a callback. SyxInfoReport turns rows into output piece by piece and remembers
 * whether a message was already written, so start, message and end have to be called in that
 * order.
 */
#include "SyxExport.h"

// core
#include "ListExport.h"
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/document/FileError.h"
#include "core/document/NameText.h"
#include "core/document/RecordContainer.h"
#include "core/document/RecordFields.h"
#include "core/document/SyxFile.h"
#include "core/sysex/SyxStream.h"

// std
#include <functional>
#include <iterator>

namespace quorvex::reports {

namespace {

// Pads with zeros on the left: 5 gives "005", 127 stays "127". The size test keeps the unsigned
// subtraction from wrapping for numbers longer than three digits.
std::string threeDigits(int n)
{
    std::string s = std::to_string(n);
    return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
}

/// The names of `count` records of `size` bytes each.
std::vector<std::string> namesIn(const std::vector<std::uint8_t>& data, std::size_t size)
{
    std::vector<std::string> names;
    // The size test keeps recordName within the record and rules out a step of zero, which would
    // never end. A cut-off last record is ignored: 250 bytes in records of 100 give the names at 0
    // and 100 only.
    for (std::size_t at = 0; size >= kNameLength && at + size <= data.size(); at += size)
        names.push_back(recordName(data.data() + at));
    return names;
}

// Fills in bank, place and names only; the caller has already set the other fields. What a message
// does not name stays empty, which the text leaves out and the JSON writes as null.
void describe(const sysex::Message& m, SyxInfoMessage& out)
{
    using sysex::DumpKind;
    using sysex::Function;
    // Bank 0 gives "A", bank 3 gives "D".
    const auto letter = [](int bank) { return std::string(1, static_cast<char>('A' + bank)); };
    switch (m.function) {
    case Function::ProgramDump:
    case Function::CombinationDump: {
        const std::size_t size = m.function == Function::ProgramDump ? sysex::kProgramBytes : sysex::kCombinationBytes;
        if (m.kind() == DumpKind::Single) {
            out.bank = letter(m.bank());
            out.place = threeDigits(m.number());
        } else if (m.kind() == DumpKind::Bank) {
            out.bank = letter(m.bank());
            out.place = "000-127";
        } else {
            out.place = "all";
        }
        // The number of names follows from the length of the data, so one call serves a single
        // record, a bank and a dump of everything.
        out.names = namesIn(m.data, size);
        break;
    }
    case Function::ProgramRequest:
    case Function::CombinationRequest:
        out.bank = m.kind() == DumpKind::Every ? "" : letter(m.bank());
        out.place = m.kind() == DumpKind::Single ? threeDigits(m.number()) : m.kind() == DumpKind::Bank ? "000-127" : "all";
        break;
    case Function::ProgramWriteRequest:
    case Function::CombinationWriteRequest:
        // The mask keeps the two low bits, so the letter stays within A-D: a bank value of 5 gives
        // 1, "B".
        out.bank = letter(m.bank() & 3);
        out.place = threeDigits(m.number());
        break;
    case Function::CurrentProgramDump:
        out.names = namesIn(m.data, sysex::kProgramBytes);
        break;
    case Function::CurrentCombinationDump:
        out.names = namesIn(m.data, sysex::kCombinationBytes);
        break;
    case Function::CurrentMossProgramDump:
        out.names = namesIn(m.data, sysex::kMossProgramBytes);
        break;
    case Function::DrumKitDump:
        // Drum kits have no bank letter, so only the place is set, and every kind other than Every
        // is shown by its number.
        out.place = m.kind() == DumpKind::Every ? "all" : threeDigits(m.number());
        out.names = namesIn(m.data, sysex::kDrumKitBytes);
        break;
    case Function::DrumKitRequest:
        out.place = m.kind() == DumpKind::Every ? "all" : threeDigits(m.number());
        break;
    default:
        break;
    }
}

} // namespace

std::optional<std::string> syxExportRefusal(BankIndex bank)
{
    // This test has to come first, as the bank is used as an index into kBanks right after it.
    if (!isBank(bank))
        return std::string("no bank is shown");
    if (const BankInfo& info = kBanks[static_cast<std::size_t>(bank)]; !info.syxItem)
        return "the " + std::string(info.label) + " bank has no SysEx address";
    return std::nullopt;
}

namespace {

enum class ExportedAs { Item, NotInFile, NoAddress, NoItem };

/// How an item of a selection is exported.
ExportedAs exportedAs(const RecordStore& store, BankIndex bank, int item)
{
    // Positions outside the store are sorted out before the store is asked about them.
    if (item < 0 || static_cast<std::size_t>(item) >= store.size())
        return ExportedAs::NoItem;
    // Tested before the address, so an item that fails on both counts is counted once, as not in
    // the file. With 24 drum kit places, position 23 can be exported and position 24 cannot, but
    // an empty place at 24 is NotInFile.
    if (store.isPlaceholder(static_cast<std::size_t>(item)))
        return ExportedAs::NotInFile;
    return item < syxPlaces(bank) ? ExportedAs::Item : ExportedAs::NoAddress;
}

} // namespace

SyxSelectionLeftOut syxSelectionLeftOut(const CMDIDoc& doc, BankIndex bank, std::span<const int> items)
{
    SyxSelectionLeftOut leftOut;
    const RecordStore* store = bankStore(doc, bank);
    // Zero counts here mean that nothing was judged, not that the bank can be exported;
    // syxExportRefusal answers that.
    if (!store || syxExportRefusal(bank))
        return leftOut;
    for (const int item : items) {
        const ExportedAs as = exportedAs(*store, bank, item);
        leftOut.notInFile += as == ExportedAs::NotInFile ? 1 : 0;
        leftOut.noAddress += as == ExportedAs::NoAddress ? 1 : 0;
    }
    return leftOut;
}

std::string SyxSelectionLeftOut::text(BankIndex bank) const
{
    std::string text;
    if (noAddress > 0) {
        // Only drum kits and global blocks can outnumber their places.
        const bool plural = noAddress != 1;
        const std::string what = bank == kBankGlobals ? (plural ? "global blocks" : "global block")
            : bank == kBankDrums                      ? (plural ? "drum kits" : "drum kit")
                                                      : std::string(kBanks[static_cast<std::size_t>(bank)].itemWords);
        text = std::to_string(noAddress) + " " + what + (plural ? " are" : " is") + " left out: "
            + (bank == kBankGlobals ? std::string("SysEx carries one.")
                                    : "SysEx addresses " + std::to_string(syxPlaces(bank)) + ".");
    }
    // The separating space is added only when the sentence about addresses came before, so either
    // sentence can also stand alone.
    if (notInFile > 0)
        text += (text.empty() ? "" : " ") + std::to_string(notInFile)
            + (notInFile == 1 ? " selected place is not in this file and is" : " selected places are not in this file and are")
            + " left out.";
    return text;
}

std::vector<std::uint8_t> selectionAsSyx(const CMDIDoc& doc, BankIndex bank, std::span<const int> items, int channel)
{
    // Has to run before the lines below: syxItem is an optional, and dereferencing it relies on
    // the refusal having ruled out a bank without one.
    if (const auto refusal = syxExportRefusal(bank))
        throw FileError(FileErrorCode::SaveFailed, *refusal);
    const RecordStore& store = *bankStore(doc, bank);
    const SyxItemKind kind = *kBanks[static_cast<std::size_t>(bank)].syxItem;
    const int letter = bankNumber(bank);
    std::vector<std::uint8_t> out;
    for (const int item : items) {
        // Skips silently what syxSelectionLeftOut counts, and positions outside the store as well.
        // An item given twice is written twice.
        if (exportedAs(store, bank, item) != ExportedAs::Item)
            continue;
        writeSyxItem(kind, letter, item, {store.recordBytes(static_cast<std::size_t>(item)), store.recordSize()}, channel,
                     out);
    }
    return out;
}

std::vector<std::uint8_t> readFileForListing(const std::string& path)
{
    return DocumentFile().readBytes(path);
}

SyxInfo syxInfo(std::span<const std::uint8_t> bytes, const std::function<void(const SyxInfoMessage&)>& each)
{
    SyxInfo info;
    const sysex::StreamCounts counts = sysex::readStream(bytes, [&](const sysex::StreamEntry& e) {
        SyxInfoMessage row;
        row.number = e.number;
        row.offset = e.offset;
        row.length = e.length;
        // The order of the branches matters: e.message is dereferenced only in the last one, after
        // other makers, other models and faults are ruled out.
        if (e.origin == sysex::Origin::OtherMaker) {
            row.function = "other maker " + sysex::hexByte(e.maker);
        } else if (e.origin == sysex::Origin::OtherModel) {
            row.function = "other Korg model";
        } else if (e.fault) {
            // The function byte, when the message got that far and has one.
            const auto function = e.length > 4 ? sysex::functionOfCode(bytes[e.offset + 4]) : std::nullopt;
            // The maker byte at offset + 1 is read only when a function was found, which needs
            // more than 4 bytes, so a message cut short never leads to a read past its end.
            // Without a known function or the Korg maker byte the row says "unread".
            row.function = function && bytes[e.offset + 1] == sysex::kKorg ? sysex::functionName(*function) : "unread";
            row.fault = e.fault->text();
        } else {
            const sysex::Message& m = *e.message;
            row.function = sysex::functionName(m.function);
            // Channels are stored from 0 and shown from 1: 0 becomes 1 and 15 becomes 16. Any
            // higher value becomes 0, which stands for no channel.
            row.channel = m.channel <= 15 ? m.channel + 1 : 0;
            describe(m, row);
        }
        // Runs for every entry, including those of other makers and those with faults. The row is
        // gone after the call, so a callback has to copy what it wants to keep.
        each(row);
    });
    info.strayBytes = counts.strayBytes;
    info.otherMessages = counts.otherMessages;
    info.faults = counts.faults;
    info.count = counts.messages;
    return info;
}

SyxInfo syxInfo(std::span<const std::uint8_t> bytes)
{
    // The rows are gathered outside info because info is only assigned when the other overload
    // returns; they are moved in afterwards.
    std::vector<SyxInfoMessage> rows;
    SyxInfo info = syxInfo(bytes, [&rows](const SyxInfoMessage& row) { rows.push_back(row); });
    info.messages = std::move(rows);
    return info;
}

std::string syxInfoText(const SyxInfoMessage& m, std::string (*printable)(std::string_view))
{
    std::string text = std::to_string(m.number) + "  byte " + std::to_string(m.offset) + "  " + m.function;
    if (m.channel)
        text += "  channel " + std::to_string(m.channel);
    if (!m.bank.empty())
        text += "  " + m.bank;
    // One space joins the place to a bank, as in "A 005"; without a bank it gets the two spaces
    // that separate the other fields.
    if (!m.place.empty())
        text += (m.bank.empty() ? "  " : " ") + m.place;
    text += "\n";
    for (const auto& name : m.names)
        text += "    " + printable(name) + "\n";
    if (!m.fault.empty())
        text += "    fault: " + printable(m.fault) + "\n";
    return text;
}

std::string syxInfoSummary(const SyxInfo& info)
{
    return std::to_string(info.count) + (info.count == 1 ? " message, " : " messages, ")
        + std::to_string(info.otherMessages) + " of other makers or models, " + std::to_string(info.faults)
        + (info.faults == 1 ? " fault, " : " faults, ") + std::to_string(info.strayBytes)
        + (info.strayBytes == 1 ? " byte" : " bytes") + " outside messages\n";
}

std::string syxInfoText(const SyxInfo& info, std::string (*printable)(std::string_view))
{
    std::string text;
    for (const auto& m : info.messages)
        text += syxInfoText(m, printable);
    return text + syxInfoSummary(info);
}

namespace {

std::string messageJson(const SyxInfoMessage& m)
{
    std::string json = "{\"number\": " + std::to_string(m.number) + ", \"offset\": " + std::to_string(m.offset)
        + ", \"length\": " + std::to_string(m.length) + ", \"function\": " + jsonQuoted(m.function)
        + ", \"channel\": " + (m.channel ? std::to_string(m.channel) : "null")
        + ", \"bank\": " + (m.bank.empty() ? "null" : jsonQuoted(m.bank))
        + ", \"place\": " + (m.place.empty() ? "null" : jsonQuoted(m.place)) + ", \"names\": [";
    // Names pass through nameText before quoting, where the text listing uses the caller's
    // printable function instead.
    for (std::size_t n = 0; n < m.names.size(); ++n)
        json += (n ? ", " : "") + jsonQuoted(nameText(m.names[n]));
    return json + "], \"fault\": " + (m.fault.empty() ? std::string("null") : jsonQuoted(m.fault)) + "}";
}

/// Text as it stands: the JSON quotes it.
std::string asStored(std::string_view text)
{
    return std::string(text);
}

} // namespace

std::string SyxInfoReport::start(std::string_view fileName) const
{
    // Leaves the object and its messages array open for end to close. The text form has no
    // heading, so the file name appears in JSON only.
    return m_json ? "{\"file\": " + jsonQuoted(fileName) + ", \"messages\": [" : std::string();
}

std::string SyxInfoReport::message(const SyxInfoMessage& m)
{
    if (!m_json)
        return syxInfoText(m, m_printable);
    // m_any is read before it is set, so the first message gets no comma and each later one does.
    // It is never reset, so each listing needs a report object of its own.
    const bool first = !m_any;
    m_any = true;
    return (first ? "" : ", ") + messageJson(m);
}

std::string SyxInfoReport::end(const SyxInfo& info) const
{
    if (!m_json)
        return syxInfoSummary(info);
    // Closes what start opened; with no message in between the array is simply empty.
    return "], \"strayBytes\": " + std::to_string(info.strayBytes) + ", \"otherMessages\": "
        + std::to_string(info.otherMessages) + ", \"faults\": " + std::to_string(info.faults) + "}\n";
}

std::string syxInfoJson(const SyxInfo& info, std::string_view fileName)
{
    // Built on the same report class as the message-by-message listing, so both give the same
    // JSON. asStored only fills the constructor's parameter, as the JSON branches never call it.
    SyxInfoReport report(true, asStored);
    std::string json = report.start(fileName);
    for (const SyxInfoMessage& m : info.messages)
        json += report.message(m);
    return json + report.end(info);
}

} // namespace quorvex::reports

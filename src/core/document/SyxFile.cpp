#include "SyxFile.h"

// core
#include "CMDIDoc.h"
#include "FileError.h"
#include "core/sysex/Message.h"
#include "core/sysex/Packing.h"
#include "core/sysex/SyxStream.h"

// std
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <functional>
#include <optional>

namespace quorvex {

namespace {

using sysex::DumpKind;
using sysex::Function;
using sysex::Message;

constexpr std::size_t kMaxDrumKits = sysex::kDrumKitCount;
/// An all-data dump's blocks in the published order: the global block,
/// every drum kit, four combination banks, four program banks.
constexpr std::size_t kAllDataKits = kMaxDrumKits * DrumKitRecord::kSize;
// With 128 records a bank this is 4 * 128 * 388 = 198656 bytes; the program block below is 4 * 128
// * 433 = 221696.
constexpr std::size_t kAllDataCombinations = 4 * kRecordsPerBank * CombinationRecord::kSize;
constexpr std::size_t kAllDataPrograms = 4 * kRecordsPerBank * ProgramRecord::kSize;
/// The global block of a TR-Rack, the only size published for a global dump.
constexpr std::size_t kRackGlobalBytes = 1172;
/// The whole all-data dump of a TR-Rack: it holds more than the blocks above
/// (its multi setups), in an order that is not published.
constexpr std::size_t kRackAllDataMessageBytes = 525437;

// Pads to at least three digits: 5 gives "005", and 1234 stays as it is. The size test keeps the
// unsigned subtraction from wrapping for longer numbers.
std::string threeDigits(std::size_t n)
{
    std::string s = std::to_string(n);
    return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
}

std::string itemName(char bankLetter, std::size_t place)
{
    return bankLetter + threeDigits(place);
}

// Banks count from 0, so 0 gives 'A' and 3 gives 'D'.
char bankLetter(int bank)
{
    return static_cast<char>('A' + bank);
}

/// Where a message stands, as the notes name it.
std::string where(const sysex::StreamEntry& e)
{
    return "message " + std::to_string(e.number) + ", byte " + std::to_string(e.offset) + ": ";
}

/// The name of a single dump's item in the notes: "A005", "drum kit 005".
std::string singleName(BankIndex bank, int place)
{
    if (kBanks[static_cast<std::size_t>(bank)].syxItem == SyxItemKind::DrumKit)
        return "drum kit " + threeDigits(static_cast<std::size_t>(place));
    return itemName(bankLetter(bankNumber(bank)), static_cast<std::size_t>(place));
}

/// A dump's data, left packed where it lies in the stream and unpacked
/// straight into the records it fills. A part of it after its start (the
/// blocks of an all-data dump, the banks of a dump of every bank) comes from
/// a buffer that the whole data is unpacked into once.
class DumpData {
public:
    explicit DumpData(std::span<const std::uint8_t> packed)
        : m_packed(packed), m_size(sysex::unpackedSize(packed.size()).value_or(0))
    {
    }

    [[nodiscard]] std::size_t size() const { return m_size; }

    /// Writes bytes from to from + n - 1 of the data to out.
    void copy(std::size_t from, std::size_t n, std::uint8_t* out)
    {
        if (n == 0)
            return;
        if (from == 0 && m_unpacked.empty()) {
            // The first n bytes: the groups of seven that hold them, the
            // last one cut short.
            sysex::unpackInto(m_packed.first(sysex::packedSize(n)), out);
            return;
        }
        if (m_unpacked.empty()) {
            m_unpacked.resize(m_size);
            sysex::unpackInto(m_packed, m_unpacked.data());
        }
        std::memcpy(out, m_unpacked.data() + from, n);
    }

private:
    std::span<const std::uint8_t> m_packed;
    std::size_t m_size;
    std::vector<std::uint8_t> m_unpacked;
};

class SyxReader {
public:
    explicit SyxReader(CMDIDoc& doc) : m_doc(doc) {}

    void read(std::span<const std::uint8_t> bytes)
    {
        // Message by message, keeping none: a stream of millions of tiny
        // messages takes no more memory than its records. The data stays
        // packed in the stream until it is unpacked into its records.
        const sysex::StreamCounts contents = sysex::readStream(
            bytes,
            [this](const sysex::StreamEntry& entry) {
                if (entry.fault) {
                    if (!m_firstFault)
                        m_firstFault = entry.fault->text();
                    messageNote(entry.fault->text());
                } else if (entry.message) {
                    DumpData data(entry.packed);
                    take(entry, *entry.message, data);
                }
            },
            /*unpack=*/false);
        // Nothing was taken from another maker's file: it is no document.
        if (contents.otherMessages == contents.messages)
            throw FileError(FileErrorCode::BadFormat, "no Trinity message in the SysEx stream");
        if (contents.faults == contents.messages - contents.otherMessages)
            m_doc.m_syxUnusable = unusable(contents.faults);
        m_doc.m_syxChannel = contents.channel.value_or(0);
        m_doc.m_syxPassedOver += contents.faults + contents.otherMessages;
        m_doc.m_syxStrayBytes += contents.strayBytes;
        if (m_unlisted > 0)
            note(std::to_string(m_unlisted) + " more messages passed over or placed, not listed one by one");
        if (m_withoutData > 0)
            note(std::to_string(m_withoutData) + (m_withoutData == 1 ? " message" : " messages")
                 + " without sound data passed over (requests and replies)");
        if (contents.otherMessages > 0)
            note(std::to_string(contents.otherMessages)
                 + (contents.otherMessages == 1 ? " message" : " messages") + " of other makers or models passed over");
        if (contents.strayBytes > 0)
            note(std::to_string(contents.strayBytes) + (contents.strayBytes == 1 ? " byte" : " bytes")
                 + " outside messages passed over");
    }

private:
    /// Why a stream whose every Trinity message has a fault gives nothing.
    [[nodiscard]] std::string unusable(std::size_t faults) const
    {
        const std::string first = m_firstFault.value_or(std::string());
        if (faults == 1)
            return "No usable Trinity message (" + first + ").";
        return "No usable Trinity message: all " + std::to_string(faults) + " have faults (the first: " + first + ").";
    }

    void note(std::string text) { m_doc.m_readNotes.push_back(std::move(text)); }
    /// A note on one message; beyond kListedMessages of them they are only
    /// counted, so that a stream of countless broken messages lists a few.
    void messageNote(std::string text)
    {
        // With 103 such notes the first 100 are listed and m_unlisted ends at 3, which read()
        // reports in one line.
        if (m_listed < kListedMessages) {
            ++m_listed;
            note(std::move(text));
        } else {
            ++m_unlisted;
        }
    }
    /// A note on a message, or part of one, that gave no records.
    void passedOver(std::string text)
    {
        // Counted before the cap on notes applies, so the total stays exact when the text is
        // dropped. One message can count several times, as when an all-data dump finds more than
        // one of its blocks already filled.
        ++m_doc.m_syxPassedOver;
        messageNote(std::move(text));
    }

    void take(const sysex::StreamEntry& e, const Message& m, DumpData& data)
    {
        if (const std::optional<SyxItemKind> item = syxItemOfDump(m.function)) {
            itemDump(e, m, data, *item);
            return;
        }
        switch (m.function) {
        case Function::CurrentProgramDump:
            editBuffer(e, m, data, firstBankOf(BankKind::Program));
            break;
        case Function::CurrentCombinationDump:
            editBuffer(e, m, data, firstBankOf(BankKind::Combination));
            break;
        case Function::CurrentMossProgramDump:
            editBuffer(e, m, data, kBankSolo);
            break;
        case Function::AllDataDump:
            allData(e, data);
            break;
        default:
            ++m_withoutData;
            ++m_doc.m_syxPassedOver;
            break;
        }
    }

    /// A dump of program, combination, drum kit or global data: one item,
    /// one bank, or every bank the sender has, each to the bank of the table
    /// that the dump's kind and bank number name.
    void itemDump(const sysex::StreamEntry& e, const Message& m, DumpData& data, SyxItemKind item)
    {
        if (item == SyxItemKind::Global) {
            global(e, data, 0, data.size());
            return;
        }
        const BankIndex bank = bankOfSyxItem(item, m.bank());
        const std::size_t bankBytes = static_cast<std::size_t>(syxPlaces(bank)) * kBanks[std::size_t(bank)].recordSize;
        switch (m.kind()) {
        case DumpKind::Single:
            single(e, bank, m.number(), data);
            return;
        case DumpKind::Bank:
            fillBank(e, bank, data, 0, "bank dump of " + std::string(kBanks[std::size_t(bank)].label)
                                        + " passed over: the bank already holds items");
            return;
        case DumpKind::Every: {
            if (item == SyxItemKind::DrumKit) {
                fillBank(e, bank, data, 0, "dump of every drum kit passed over: Drums already holds kits");
                return;
            }
            const int count = m.availableBanks() == 0 ? 2 : m.availableBanks() == 1 ? syxBankCount(item) : 0;
            if (count == 0) {
                passedOver(where(e) + sysex::functionName(m.function) + " of every item from available banks "
                     + std::to_string(m.availableBanks())
                     + " passed over: the layout of the Solo and MOSS banks is not published");
                return;
            }
            for (int b = 0; b < count; ++b) {
                const BankIndex each = bankOfSyxItem(item, b);
                fillBank(e, each, data, static_cast<std::size_t>(b) * bankBytes,
                         "bank dump of " + std::string(kBanks[std::size_t(each)].label)
                             + " passed over: the bank already holds items");
            }
            return;
        }
        }
    }

    /// One item to the place its dump names. The places before it that no
    /// dump has filled yet hold placeholders until one does.
    void single(const sysex::StreamEntry& e, BankIndex bank, int place, DumpData& data)
    {
        RecordStore& store = m_doc.store(bank);
        const auto at = static_cast<std::size_t>(place);
        if (at < store.size()) {
            if (!store.isPlaceholder(at)) {
                const std::string label(kBanks[std::size_t(bank)].label);
                passedOver(where(e) + singleName(bank, place) + " passed over: "
                           + (store.size() >= static_cast<std::size_t>(syxPlaces(bank))
                                  ? label + " is full"
                                  : "an earlier message gave " + label + " " + threeDigits(at)));
                return;
            }
            data.copy(0, store.recordSize(), store.recordBytes(at));
            store.setPlaceholder(at, false);
            return;
        }
        // The item lands at the end, after the places up to it.
        const std::size_t first = store.size();
        const std::size_t size = store.recordSize();
        std::uint8_t* const records = store.appendForWriting(at - first + 1);
        std::uint8_t* const item = records + (at - first) * size;
        data.copy(0, size, item);
        // Each place before it holds a blank copy of the item, as a PCG file
        // fills a bank with.
        for (std::size_t i = first; i < at; ++i) {
            std::uint8_t* const blank = records + (i - first) * size;
            std::memcpy(blank, item, size);
            if (kBanks[std::size_t(bank)].named)
                std::memset(blank, ' ', kNameLength);
            store.setPlaceholder(i, true);
        }
    }

    /// A whole bank's records, into a bank that holds none yet.
    void fillBank(const sysex::StreamEntry& e, BankIndex bank, DumpData& data, std::size_t from,
                  const std::string& refusal)
    {
        RecordStore& store = m_doc.store(bank);
        if (store.size() > 0) {
            // Appending would move the bank's items to places they do not have.
            passedOver(where(e) + refusal);
            return;
        }
        appendRecords(store, data, from, static_cast<std::size_t>(syxPlaces(bank)));
    }

    void editBuffer(const sysex::StreamEntry& e, const Message& m, DumpData& data, BankIndex bank)
    {
        RecordStore& store = m_doc.store(bank);
        const BankInfo& info = kBanks[std::size_t(bank)];
        if (store.size() >= kRecordsPerBank) {
            passedOver(where(e) + sysex::functionName(m.function) + " passed over: " + std::string(info.label)
                       + " is full");
            return;
        }
        messageNote(where(e) + sysex::functionName(m.function) + " placed at " + itemName(info.letter, store.size()));
        appendRecords(store, data, 0, 1);
    }

    /// The global block: `size` bytes of the data at `from`.
    void global(const sysex::StreamEntry& e, DumpData& data, std::size_t from, std::size_t size)
    {
        if (size != GlobalRecord::kSize) {
            passedOver(where(e) + "global dump of " + std::to_string(size) + " bytes passed over: a global block is "
                 + std::to_string(GlobalRecord::kSize) + " bytes");
            return;
        }
        if (!m_doc.m_globals.empty()) {
            passedOver(where(e) + "global dump passed over: Globals already holds a global block");
            return;
        }
        appendRecords(m_doc.m_globals, data, from, 1);
    }

    /// The blocks in the published order, with the record's global block; a
    /// dump of exactly the TR-Rack's block sizes has its 1172-byte global
    /// block passed over and the rest read. What follows the blocks is the
    /// keyboard's song data.
    void allData(const sysex::StreamEntry& e, DumpData& data)
    {
        const std::size_t rackSize = kRackGlobalBytes + kAllDataKits + kAllDataCombinations + kAllDataPrograms;
        const std::size_t fullSize = GlobalRecord::kSize + kAllDataKits + kAllDataCombinations + kAllDataPrograms;
        const std::size_t size = data.size();
        std::size_t globalSize = GlobalRecord::kSize;
        if (size == rackSize)
            globalSize = kRackGlobalBytes;
        else if (size < fullSize || e.length == kRackAllDataMessageBytes) {
            passedOver(where(e) + "all data dump of " + std::to_string(size)
                 + " bytes passed over: its layout is not published");
            return;
        }
        std::size_t p = 0;
        global(e, data, p, globalSize);
        p += globalSize;
        fillBank(e, kBankDrums, data, p, "drum kits of the all data dump passed over: Drums already holds kits");
        p += kAllDataKits;
        for (const SyxItemKind item : {SyxItemKind::Combination, SyxItemKind::Program}) {
            for (int b = 0; b < syxBankCount(item); ++b) {
                const BankIndex bank = bankOfSyxItem(item, b);
                fillBank(e, bank, data, p, "bank dump of " + std::string(kBanks[std::size_t(bank)].label)
                                         + " passed over: the bank already holds items");
                p += kRecordsPerBank * kBanks[std::size_t(bank)].recordSize;
            }
        }
        if (const std::size_t rest = size - p; rest > 0)
            passedOver(where(e) + std::to_string(rest) + " bytes of song data passed over");
    }

    /// Appends n records from the data's bytes at `from`, unpacked into place.
    static void appendRecords(RecordStore& bank, DumpData& data, std::size_t from, std::size_t n)
    {
        data.copy(from, n * bank.recordSize(), bank.appendForWriting(n));
    }

    /// The most notes on single messages.
    static constexpr std::size_t kListedMessages = 100;

    CMDIDoc& m_doc;
    std::size_t m_listed = 0;
    std::size_t m_unlisted = 0;
    std::size_t m_withoutData = 0;
    std::optional<std::string> m_firstFault;
};

// Being marked as never returning, it can stand as the last step of a check or a catch block.
// Every refusal to save made here goes through it and so carries the same error code.
[[noreturn]] void unaddressable(const std::string& detail)
{
    throw FileError(FileErrorCode::SaveFailed, detail);
}

/// Where the writer's messages go: each message is built in one buffer, used
/// again for the next, and handed on whole.
class MessageSink {
public:
    // Only a reference to the callback is kept, so the callback must outlive the sink.
    explicit MessageSink(const std::function<void(std::span<const std::uint8_t>)>& emit) : m_emit(emit) {}

    void operator()(const Message& m)
    {
        // Encoding appends to the buffer, so it must be emptied first or each message would carry
        // the earlier ones with it. The span handed to the callback points into this buffer and is
        // overwritten by the next message.
        m_buffer.clear();
        sysex::encode(m, m_buffer);
        m_emit(m_buffer);
    }

    /// A message with `data` as its data, packed from where it lies.
    void operator()(const Message& header, std::span<const std::uint8_t> data)
    {
        m_buffer.clear();
        sysex::encode(header, data, m_buffer);
        m_emit(m_buffer);
    }

    // Goes through writeSyxItem(), so the place is checked and encoding errors become FileErrors.
    void item(SyxItemKind kind, int bank, int place, std::span<const std::uint8_t> record, int channel)
    {
        m_buffer.clear();
        writeSyxItem(kind, bank, place, record, channel, m_buffer);
        m_emit(m_buffer);
    }

private:
    const std::function<void(std::span<const std::uint8_t>)>& m_emit;
    std::vector<std::uint8_t> m_buffer;
};

/// The records of a bank that SysEx carries: not its placeholders, and none
/// at a place after the instrument's last.
void writeBank(const RecordStore& store, BankIndex bank, int channel, MessageSink& sink)
{
    const SyxItemKind kind = *kBanks[static_cast<std::size_t>(bank)].syxItem;
    const auto places = static_cast<std::size_t>(syxPlaces(bank));
    // A whole program or combination bank travels as one bank dump.
    if ((kind == SyxItemKind::Program || kind == SyxItemKind::Combination) && store.size() == places
        && store.placeholderCount() == 0) {
        sink(syxItemDump(kind, channel, DumpKind::Bank, bankNumber(bank), 0, {}),
             {store.recordBytes(0), store.size() * store.recordSize()});
        return;
    }
    for (std::size_t i = 0; i < std::min(store.size(), places); ++i)
        if (!store.isPlaceholder(i))
            sink.item(kind, bankNumber(bank), static_cast<int>(i), {store.recordBytes(i), store.recordSize()}, channel);
}

/// Records of a bank that its SysEx places cannot hold (and not placeholders).
std::size_t beyondPlaces(const RecordStore& store, BankIndex bank)
{
    std::size_t n = 0;
    for (std::size_t i = static_cast<std::size_t>(syxPlaces(bank)); i < store.size(); ++i)
        n += store.isPlaceholder(i) ? 0 : 1;
    return n;
}

} // namespace

void readSyx(CMDIDoc& doc, std::span<const std::uint8_t> bytes)
{
    SyxReader(doc).read(bytes);
}

void writeSyx(const CMDIDoc& doc, std::vector<std::uint8_t>& out)
{
    writeSyx(doc, [&out](std::span<const std::uint8_t> message) { out.insert(out.end(), message.begin(), message.end()); });
}

void writeSyx(const CMDIDoc& doc, const std::function<void(std::span<const std::uint8_t>)>& emit)
{
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        const BankInfo& info = kBanks[static_cast<std::size_t>(bank)];
        const std::size_t size = doc.store(bank).size();
        if ((info.syxItem == SyxItemKind::Program || info.syxItem == SyxItemKind::Combination)
            && size > static_cast<std::size_t>(syxPlaces(bank)))
            unaddressable("a " + std::string(info.fileName) + " bank holds " + std::to_string(size)
                          + " items, more than " + std::to_string(syxPlaces(bank)));
    }
    const int channel = std::clamp(doc.m_syxChannel.value_or(0), 0, 15);
    MessageSink sink(emit);
    for (BankIndex bank = 0; bank < kBankCount; ++bank)
        if (kBanks[static_cast<std::size_t>(bank)].syxItem)
            writeBank(doc.store(bank), bank, channel, sink);
}

std::optional<SyxItemKind> syxItemOfDump(Function function)
{
    switch (function) {
    case Function::ProgramDump: return SyxItemKind::Program;
    case Function::CombinationDump: return SyxItemKind::Combination;
    case Function::DrumKitDump: return SyxItemKind::DrumKit;
    case Function::GlobalDump: return SyxItemKind::Global;
    default: return std::nullopt;
    }
}

Message syxItemDump(SyxItemKind kind, int channel, DumpKind dumpKind, int number, int place,
                    std::span<const std::uint8_t> data)
{
    switch (kind) {
    case SyxItemKind::Program: return sysex::programDump(channel, dumpKind, number, place, data);
    case SyxItemKind::Combination: return sysex::combinationDump(channel, dumpKind, number, place, data);
    case SyxItemKind::DrumKit: return sysex::drumKitDump(channel, dumpKind, place, data);
    case SyxItemKind::Global: break;
    }
    return sysex::globalDump(channel, data);
}

void writeSyxItem(SyxItemKind kind, int bank, int place, std::span<const std::uint8_t> record, int channel,
                  std::vector<std::uint8_t>& out)
{
    const BankIndex row = bankOfSyxItem(kind, bank);
    if (kind != SyxItemKind::Global && (row < 0 || place < 0 || place >= syxPlaces(row)))
        unaddressable("place " + std::to_string(place) + " has no SysEx address");
    try {
        sysex::encode(syxItemDump(kind, channel, DumpKind::Single, bank, place, record), out);
    } catch (const sysex::SysexError& e) {
        unaddressable(e.what());
    }
}

SyxLeftOut syxLeftOut(const CMDIDoc& doc, const std::string& path)
{
    const bool ownFile = doc.m_format == DocumentFormat::Syx && path == doc.GetPathName();
    return {doc.m_soloBank.size(), beyondPlaces(doc.m_drumKits, kBankDrums), beyondPlaces(doc.m_globals, kBankGlobals),
            doc.m_trailingBytes.size(), ownFile ? doc.m_syxPassedOver : 0, ownFile ? doc.m_syxStrayBytes : 0};
}

std::string SyxLeftOut::text() const
{
    std::string text;
    const auto add = [&text](const std::string& sentence) { text += (text.empty() ? "" : " ") + sentence; };
    if (soloPrograms > 0)
        add(std::to_string(soloPrograms) + (soloPrograms == 1 ? " solo program is" : " solo programs are")
            + " left out: the Solo bank has no SysEx address.");
    if (drumKits > 0)
        add(std::to_string(drumKits) + (drumKits == 1 ? " drum kit is" : " drum kits are")
            + " left out: SysEx addresses 24.");
    if (globalBlocks > 0)
        add(std::to_string(globalBlocks) + (globalBlocks == 1 ? " global block is" : " global blocks are")
            + " left out: SysEx carries one.");
    if (trailingBytes > 0)
        add(std::to_string(trailingBytes) + " bytes kept from after the last section of the PCG file are left out.");
    if (passedOver > 0)
        add(std::to_string(passedOver) + (passedOver == 1 ? " message that was" : " messages that were")
            + " passed over when the file was opened " + (passedOver == 1 ? "is" : "are") + " not written back.");
    if (strayBytes > 0)
        add(std::to_string(strayBytes) + (strayBytes == 1 ? " byte" : " bytes") + " outside messages "
            + (strayBytes == 1 ? "is" : "are") + " not written back.");
    return text;
}

bool isSyxPath(std::string_view path)
{
    if (path.size() < 4)
        return false;
    std::string ext(path.substr(path.size() - 4));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".syx";
}

bool mayBeSyxContent(std::span<const std::uint8_t> firstBytes, std::string_view path)
{
    return (!firstBytes.empty() && firstBytes[0] == sysex::kStart) || isSyxPath(path);
}

bool isSyxContent(std::span<const std::uint8_t> bytes, std::string_view path)
{
    if (!bytes.empty() && bytes[0] == sysex::kStart)
        return true;
    if (!isSyxPath(path))
        return false;
    if (bytes.empty())
        return true;
    // A PCG file named .syx stays one, F0 bytes in its records or not.
    if (hasPcgSignature(bytes))
        return false;
    return std::find(bytes.begin(), bytes.end(), sysex::kStart) != bytes.end();
}

} // namespace quorvex

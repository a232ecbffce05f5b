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

namespace quorvex {

namespace {

using sysex::DumpKind;
using sysex::Function;
using sysex::Message;

constexpr std::size_t kMaxDrumKits = sysex::kDrumKitCount;
/// An all-data dump's blocks in the published order: the global block,
/// every drum kit, four combination banks, four program banks.
constexpr std::size_t kAllDataKits = kMaxDrumKits * DrumKitRecord::kSize;
constexpr std::size_t kAllDataCombinations = 4 * kRecordsPerBank * CombinationRecord::kSize;
constexpr std::size_t kAllDataPrograms = 4 * kRecordsPerBank * ProgramRecord::kSize;
/// The global block of a TR-Rack, the only size published for a global dump.
constexpr std::size_t kRackGlobalBytes = 1172;
/// The whole all-data dump of a TR-Rack: it holds more than the blocks above
/// (its multi setups), in an order that is not published.
constexpr std::size_t kRackAllDataMessageBytes = 525437;

std::string threeDigits(std::size_t n)
{
    std::string s = std::to_string(n);
    return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
}

std::string itemName(char bankLetter, std::size_t place)
{
    return bankLetter + threeDigits(place);
}

char bankLetter(int bank)
{
    return static_cast<char>('A' + bank);
}

/// Where a message stands, as the notes name it.
std::string where(const sysex::StreamEntry& e)
{
    return "message " + std::to_string(e.number) + ", byte " + std::to_string(e.offset) + ": ";
}

/// A dump's data, left packed where it lies in the stream: unpacked straight
/// into the records it fills, or, when only a part of it is taken, once into
/// a buffer of its own.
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
        if (from == 0 && n == m_size && m_unpacked.empty()) {
            sysex::unpackInto(m_packed, out);
            return;
        }
        if (m_unpacked.empty() && m_size > 0) {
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

/// Single dumps of one kind that did not land at their own place.
struct Placement {
    std::size_t count = 0;                 ///< singles placed
    std::vector<std::string> moved;        ///< "A005 as A000" for those not at their place
};

class SyxReader {
public:
    explicit SyxReader(CMDIDoc& doc) : m_doc(doc) {}

    void read(std::span<const std::uint8_t> bytes)
    {
        // Message by message, keeping none: a stream of millions of tiny
        // messages takes no more memory than its records.
        const sysex::StreamCounts contents = sysex::readStream(bytes, [this](const sysex::StreamEntry& entry) {
            if (entry.fault)
                messageNote(entry.fault->text());
            else if (entry.message)
                take(entry, *entry.message);
        }, false);
        // Nothing was taken from another maker's file: it is no document.
        if (contents.otherMessages == contents.messages)
            throw FileError(FileErrorCode::BadFormat, "no Trinity message in the SysEx stream");
        m_doc.m_syxChannel = contents.channel.value_or(0);
        m_doc.m_syxPassedOver += contents.faults + contents.otherMessages + (contents.strayBytes > 0 ? 1 : 0);
        if (m_unlisted > 0)
            note(std::to_string(m_unlisted) + " more messages passed over or placed, not listed one by one");
        placementNote(m_programs, "single program");
        placementNote(m_combinations, "single combination");
        placementNote(m_kits, "single drum kit");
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
    void note(std::string text) { m_doc.m_readNotes.push_back(std::move(text)); }
    /// A note on one message; beyond kListedMessages of them they are only
    /// counted, so that a stream of countless broken messages lists a few.
    void messageNote(std::string text)
    {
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
        ++m_doc.m_syxPassedOver;
        messageNote(std::move(text));
    }

    void take(const sysex::StreamEntry& e, const Message& m)
    {
        DumpData data(e.packed);
        switch (m.function) {
        case Function::ProgramDump:
            dump(e, m, data, m_doc.m_programBanks, m_programs, "Program ");
            break;
        case Function::CombinationDump:
            dump(e, m, data, m_doc.m_combinationBanks, m_combinations, "Combination ");
            break;
        case Function::CurrentProgramDump:
            editBuffer(e, m, data, m_doc.m_programBanks[0], "Program A", 'A');
            break;
        case Function::CurrentCombinationDump:
            editBuffer(e, m, data, m_doc.m_combinationBanks[0], "Combination A", 'A');
            break;
        case Function::CurrentMossProgramDump:
            editBuffer(e, m, data, m_doc.m_soloBank, "Solo", 'S');
            break;
        case Function::DrumKitDump:
            drumKits(e, m, data);
            break;
        case Function::GlobalDump:
            global(e, data, 0, data.size());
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

    /// A program or combination dump: one item, one bank, or every bank the
    /// sender has.
    template <class Record>
    void dump(const sysex::StreamEntry& e, const Message& m, DumpData& data,
              std::array<RecordContainer<Record>, 4>& banks, Placement& placement, const char* label)
    {
        switch (m.kind()) {
        case DumpKind::Single: {
            auto& bank = banks[static_cast<std::size_t>(m.bank())];
            const std::string name = itemName(bankLetter(m.bank()), static_cast<std::size_t>(m.number()));
            if (bank.size() >= kRecordsPerBank) {
                passedOver(where(e) + name + " passed over: " + label + bankLetter(m.bank()) + " is full");
                return;
            }
            if (bank.size() != static_cast<std::size_t>(m.number()))
                placement.moved.push_back(name + " as " + itemName(bankLetter(m.bank()), bank.size()));
            ++placement.count;
            appendRecords(bank, data, 0, 1);
            return;
        }
        case DumpKind::Bank:
            fillBank(e, banks, m.bank(), data, 0, label);
            return;
        case DumpKind::Every: {
            const int count = m.availableBanks() == 0 ? 2 : m.availableBanks() == 1 ? 4 : 0;
            if (count == 0) {
                passedOver(where(e) + sysex::functionName(m.function) + " of every item from available banks "
                     + std::to_string(m.availableBanks())
                     + " passed over: the layout of the Solo and MOSS banks is not published");
                return;
            }
            for (int b = 0; b < count; ++b)
                fillBank(e, banks, b, data, static_cast<std::size_t>(b) * kRecordsPerBank * Record::kSize, label);
            return;
        }
        }
    }

    template <class Record>
    void fillBank(const sysex::StreamEntry& e, std::array<RecordContainer<Record>, 4>& banks, int b,
                  DumpData& data, std::size_t from, const char* label)
    {
        auto& bank = banks[static_cast<std::size_t>(b)];
        if (!bank.empty()) {
            // Appending would move the bank's items to places they do not have.
            passedOver(where(e) + "bank dump of " + label + bankLetter(b) + " passed over: the bank already holds items");
            return;
        }
        appendRecords(bank, data, from, kRecordsPerBank);
    }

    template <class Record>
    void editBuffer(const sysex::StreamEntry& e, const Message& m, DumpData& data, RecordContainer<Record>& bank,
                    const char* label, char letter)
    {
        if (bank.size() >= kRecordsPerBank) {
            passedOver(where(e) + sysex::functionName(m.function) + " passed over: " + label + " is full");
            return;
        }
        messageNote(where(e) + sysex::functionName(m.function) + " placed at " + itemName(letter, bank.size()));
        appendRecords(bank, data, 0, 1);
    }

    void drumKits(const sysex::StreamEntry& e, const Message& m, DumpData& data)
    {
        auto& kits = m_doc.m_drumKits;
        if (m.kind() == DumpKind::Every) {
            if (!kits.empty()) {
                passedOver(where(e) + "dump of every drum kit passed over: Drums already holds kits");
                return;
            }
            appendRecords(kits, data, 0, kMaxDrumKits);
            return;
        }
        const std::string name = "kit " + threeDigits(static_cast<std::size_t>(m.number()));
        if (kits.size() >= kMaxDrumKits) {
            passedOver(where(e) + "drum " + name + " passed over: Drums is full");
            return;
        }
        if (kits.size() != static_cast<std::size_t>(m.number()))
            m_kits.moved.push_back(name + " as " + threeDigits(kits.size()));
        ++m_kits.count;
        appendRecords(kits, data, 0, 1);
    }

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
        if (!m_doc.m_drumKits.empty())
            passedOver(where(e) + "drum kits of the all data dump passed over: Drums already holds kits");
        else
            appendRecords(m_doc.m_drumKits, data, p, kMaxDrumKits);
        p += kAllDataKits;
        for (int b = 0; b < 4; ++b)
            fillBank(e, m_doc.m_combinationBanks, b, data, p + b * kRecordsPerBank * CombinationRecord::kSize,
                     "Combination ");
        p += kAllDataCombinations;
        for (int b = 0; b < 4; ++b)
            fillBank(e, m_doc.m_programBanks, b, data, p + b * kRecordsPerBank * ProgramRecord::kSize, "Program ");
        p += kAllDataPrograms;
        if (const std::size_t rest = size - p; rest > 0)
            passedOver(where(e) + std::to_string(rest) + " bytes of song data passed over");
    }

    /// Appends n records from the data's bytes at `from`, unpacked into place.
    template <class Record>
    static void appendRecords(RecordContainer<Record>& bank, DumpData& data, std::size_t from, std::size_t n)
    {
        data.copy(from, n * Record::kSize, bank.appendForWriting(n));
    }

    void placementNote(const Placement& p, const char* what)
    {
        if (p.moved.empty())
            return;
        // A long list is cut: the first ones show what happened.
        constexpr std::size_t kShown = 8;
        std::string text = std::to_string(p.count) + " " + what + (p.count == 1 ? "" : "s") + " placed in file order: ";
        for (std::size_t i = 0; i < std::min(kShown, p.moved.size()); ++i)
            text += (i ? ", " : "") + p.moved[i];
        if (p.moved.size() > kShown)
            text += " and " + std::to_string(p.moved.size() - kShown) + " more";
        note(text);
    }

    /// The most notes on single messages.
    static constexpr std::size_t kListedMessages = 100;

    CMDIDoc& m_doc;
    std::size_t m_listed = 0;
    std::size_t m_unlisted = 0;
    Placement m_programs;
    Placement m_combinations;
    Placement m_kits;
    std::size_t m_withoutData = 0;
};

[[noreturn]] void unaddressable(const std::string& detail)
{
    throw FileError(FileErrorCode::SaveFailed, detail);
}

/// Where the writer's messages go: each message is built in one buffer, used
/// again for the next, and handed on whole.
class MessageSink {
public:
    explicit MessageSink(const std::function<void(std::span<const std::uint8_t>)>& emit) : m_emit(emit) {}

    void operator()(const Message& m)
    {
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

template <class Record>
void writeBanks(const std::array<RecordContainer<Record>, 4>& banks, SyxItemKind kind, int channel,
                MessageSink& sink)
{
    for (int b = 0; b < 4; ++b) {
        const auto& bank = banks[static_cast<std::size_t>(b)];
        if (bank.size() == kRecordsPerBank) {
            const std::span<const std::uint8_t> data(bank.begin()->data(), bank.size() * Record::kSize);
            sink(kind == SyxItemKind::Program ? sysex::programDump(channel, DumpKind::Bank, b, 0, {})
                                              : sysex::combinationDump(channel, DumpKind::Bank, b, 0, {}),
                 data);
        } else {
            for (std::size_t i = 0; i < bank.size(); ++i)
                sink.item(kind, b, static_cast<int>(i), bank[i].bytes, channel);
        }
    }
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
    for (const auto& bank : doc.m_programBanks)
        if (bank.size() > kRecordsPerBank)
            unaddressable("a program bank holds " + std::to_string(bank.size()) + " items, more than 128");
    for (const auto& bank : doc.m_combinationBanks)
        if (bank.size() > kRecordsPerBank)
            unaddressable("a combination bank holds " + std::to_string(bank.size()) + " items, more than 128");
    if (doc.m_drumKits.size() > kMaxDrumKits)
        unaddressable("the file holds " + std::to_string(doc.m_drumKits.size())
                      + " drum kits; SysEx addresses 24");
    const int channel = std::clamp(doc.m_syxChannel.value_or(0), 0, 15);
    MessageSink sink(emit);
    writeBanks(doc.m_programBanks, SyxItemKind::Program, channel, sink);
    writeBanks(doc.m_combinationBanks, SyxItemKind::Combination, channel, sink);
    for (std::size_t i = 0; i < doc.m_drumKits.size(); ++i)
        sink.item(SyxItemKind::DrumKit, 0, static_cast<int>(i), doc.m_drumKits[i].bytes, channel);
    for (const auto& global : doc.m_globals)
        sink.item(SyxItemKind::Global, 0, 0, global.bytes, channel);
}

void writeSyxItem(SyxItemKind kind, int bank, int place, std::span<const std::uint8_t> record, int channel,
                  std::vector<std::uint8_t>& out)
{
    const int lastPlace = kind == SyxItemKind::DrumKit ? static_cast<int>(kMaxDrumKits) - 1 : kRecordsPerBank - 1;
    if (kind != SyxItemKind::Global && (place < 0 || place > lastPlace || bank < 0 || bank > 3))
        unaddressable("place " + std::to_string(place) + " has no SysEx address");
    try {
        switch (kind) {
        case SyxItemKind::Program:
            sysex::encode(sysex::programDump(channel, DumpKind::Single, bank, place, record), out);
            break;
        case SyxItemKind::Combination:
            sysex::encode(sysex::combinationDump(channel, DumpKind::Single, bank, place, record), out);
            break;
        case SyxItemKind::DrumKit:
            sysex::encode(sysex::drumKitDump(channel, DumpKind::Single, place, record), out);
            break;
        case SyxItemKind::Global:
            sysex::encode(sysex::globalDump(channel, record), out);
            break;
        }
    } catch (const sysex::SysexError& e) {
        unaddressable(e.what());
    }
}

SyxLeftOut syxLeftOut(const CMDIDoc& doc, const std::string& path)
{
    const bool ownFile = doc.m_format == DocumentFormat::Syx && path == doc.GetPathName();
    return {doc.m_soloBank.size(), doc.m_trailingBytes.size(), ownFile ? doc.m_syxPassedOver : 0};
}

std::string SyxLeftOut::text() const
{
    std::string text;
    if (soloPrograms > 0)
        text = std::to_string(soloPrograms) + (soloPrograms == 1 ? " solo program is" : " solo programs are")
            + " left out: the Solo bank has no SysEx address.";
    if (trailingBytes > 0)
        text += (text.empty() ? "" : " ") + std::to_string(trailingBytes)
            + " bytes kept from after the last section of the PCG file are left out.";
    if (passedOver > 0)
        text += (text.empty() ? "" : " ") + std::to_string(passedOver)
            + (passedOver == 1 ? " message that was" : " messages that were")
            + " passed over when the file was opened " + (passedOver == 1 ? "is" : "are") + " not written back.";
    return text;
}

bool isSyxPath(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".syx";
}

} // namespace quorvex

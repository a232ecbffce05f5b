/*
 * Builds, reads and checks single Trinity System Exclusive messages, turning a Message into its F0
 * to F7 bytes and back. The function table gives the parameter count of each function and whether
 * packed data follows, and both directions take their layout from it. The builders at the end fill
 * a Message without checking it; encode() checks channel, parameters and data length before it
 * appends anything. decode() and decodeScanned() share decodeMessage(), which goes through header,
 * parameters and data in that order and applies the same address and length checks. Faults leave
 * as a SysexError through fail(), and no state is kept between calls.
 */
#include "Message.h"

// core
#include "Packing.h"

// std
#include <array>

namespace quorvex::sysex {

namespace {

// One row of the layout table. The count in params leaves out the header, the packed data and the
// closing F7, so encode() and decodeMessage() can find where the data starts by adding it to
// kParamStart.
struct FunctionInfo {
    Function function;
    const char* name;
    std::size_t params; ///< parameter bytes after the function byte
    bool data;          ///< packed data follows the parameters
};

// Rows are found by a linear search on the function, so their order is free apart from the first,
// which info() falls back to. A new enumerator needs a row here: without one it would be treated
// as a mode request, with no parameters and no data.
constexpr std::array kFunctions{
    FunctionInfo{Function::ModeRequest, "mode request", 0, false},
    FunctionInfo{Function::ModeData, "mode data", 5, false},
    FunctionInfo{Function::ModeChange, "mode change", 2, false},
    FunctionInfo{Function::CurrentProgramRequest, "current program request", 1, false},
    FunctionInfo{Function::CurrentProgramDump, "current program dump", 1, true},
    FunctionInfo{Function::CurrentMossProgramDump, "current MOSS program dump", 1, true},
    FunctionInfo{Function::ProgramRequest, "program request", 3, false},
    FunctionInfo{Function::ProgramDump, "program dump", 4, true},
    FunctionInfo{Function::CurrentCombinationRequest, "current combination request", 1, false},
    FunctionInfo{Function::CurrentCombinationDump, "current combination dump", 1, true},
    FunctionInfo{Function::CombinationRequest, "combination request", 3, false},
    FunctionInfo{Function::CombinationDump, "combination dump", 4, true},
    FunctionInfo{Function::DrumKitRequest, "drum kit request", 2, false},
    FunctionInfo{Function::DrumKitDump, "drum kit dump", 3, true},
    FunctionInfo{Function::GlobalRequest, "global request", 1, false},
    FunctionInfo{Function::GlobalDump, "global dump", 1, true},
    FunctionInfo{Function::AllDataRequest, "all data request", 1, false},
    FunctionInfo{Function::AllDataDump, "all data dump", 1, true},
    FunctionInfo{Function::ProgramWriteRequest, "program write request", 2, false},
    FunctionInfo{Function::CombinationWriteRequest, "combination write request", 2, false},
    FunctionInfo{Function::DataLoadCompleted, "data load completed", 0, false},
    FunctionInfo{Function::DataLoadError, "data load error", 1, false},
    FunctionInfo{Function::WriteCompleted, "write completed", 0, false},
    FunctionInfo{Function::WriteError, "write error", 1, false},
    FunctionInfo{Function::FormatError, "format error", 1, false},
    FunctionInfo{Function::DeviceInquiry, "device inquiry", 0, false},
    FunctionInfo{Function::DeviceInquiryReply, "device inquiry reply", 9, false},
};

const FunctionInfo& info(Function function)
{
    for (const auto& f : kFunctions)
        if (f.function == function)
            return f;
    return kFunctions.front(); // every enumerator is in the table
}

// Picks the header form in encode() and keeps the two inquiry functions out of functionOfCode(),
// since their enum values are not function bytes.
bool isUniversal(Function f)
{
    return f == Function::DeviceInquiry || f == Function::DeviceInquiryReply;
}

/// Where the address bytes stand among the parameters; -1 for none.
int kbIndex(Function f)
{
    // A dump carries the available-banks byte first, which moves kb from index 0 in the request to
    // index 1 in the dump.
    switch (f) {
    case Function::ProgramRequest:
    case Function::CombinationRequest:
        return 0;
    case Function::ProgramDump:
    case Function::CombinationDump:
        return 1;
    default:
        return -1;
    }
}

int kdIndex(Function f)
{
    // The drum kit dump also has one byte ahead of its address byte, see drumKitDump(), so kd
    // stands one place later than in the request.
    switch (f) {
    case Function::DrumKitRequest:
        return 0;
    case Function::DrumKitDump:
        return 1;
    default:
        return -1;
    }
}

int numberIndex(Function f)
{
    // The number comes right after the bank byte or kb: index 1 in requests and write requests,
    // index 2 in dumps, where available banks and kb precede it. Drum kits are absent because
    // their number is part of kd, which Message::number() handles itself.
    switch (f) {
    case Function::ProgramRequest:
    case Function::CombinationRequest:
    case Function::ProgramWriteRequest:
    case Function::CombinationWriteRequest:
        return 1;
    case Function::ProgramDump:
    case Function::CombinationDump:
        return 2;
    default:
        return -1;
    }
}

// Gives 0 for index -1 and for a byte that is not there, so the accessors can be called on a
// Message whose params are empty or too short.
std::uint8_t param(const Message& m, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < m.params.size() ? m.params[static_cast<std::size_t>(index)]
                                                                           : 0;
}

// Being noreturn, it lets callers go on as if the checked condition held; decodeMessage()
// dereferences its optional function right after such a check.
[[noreturn]] void fail(FaultKind kind, std::size_t number, std::size_t offset, std::string detail)
{
    throw SysexError(Fault{kind, number, offset, std::move(detail)});
}

/// Checks the parameters' published ranges; returns the index of the first
/// one outside them with what is wrong, or -1.
int badParameter(const Message& m, std::string& detail)
{
    // The parameters are indexed without a bounds check from here on, so the caller must have
    // compared their count with the table first. Both encode() and decodeMessage() do.
    if (const int i = kbIndex(m.function); i >= 0) {
        // The high four bits of kb are the kind, the low four the bank: 0x13 is kind 1 (one bank),
        // bank 3.
        const int kind = m.params[static_cast<std::size_t>(i)] >> 4;
        const int bank = m.params[static_cast<std::size_t>(i)] & 0x0F;
        if (kind > 2) {
            detail = "kind " + std::to_string(kind) + " in kb " + hexByte(m.params[static_cast<std::size_t>(i)]);
            return i;
        }
        if (bank > 3) {
            // Banks S1/S2 and M1/M2 have codes that are not published.
            detail = "bank code " + std::to_string(bank) + " in kb " + hexByte(m.params[static_cast<std::size_t>(i)]);
            return i;
        }
    }
    if (const int i = kdIndex(m.function); i >= 0) {
        // In kd the split is two bits of kind and six of kit: 0x45 is kind 1, kit 5.
        const int kind = m.params[static_cast<std::size_t>(i)] >> 6;
        const int kit = m.params[static_cast<std::size_t>(i)] & 0x3F;
        if (kind > 1) {
            detail = "kind " + std::to_string(kind) + " in kd " + hexByte(m.params[static_cast<std::size_t>(i)]);
            return i;
        }
        // Six bits can hold 0 to 63, but there are 24 kits, so 24 to 63 are refused. The test
        // applies to the every-kit kind as well.
        if (kit >= static_cast<int>(kDrumKitCount)) {
            detail = "drum kit " + std::to_string(kit);
            return i;
        }
    }
    // Write requests carry the bank as a plain byte instead of a kb, so the whole byte is
    // compared.
    if (m.function == Function::ProgramWriteRequest || m.function == Function::CombinationWriteRequest) {
        if (m.params[0] > 3) {
            detail = "bank " + std::to_string(m.params[0]);
            return 0;
        }
    }
    if (m.function == Function::ProgramDump || m.function == Function::CombinationDump) {
        // Values 2 to 5 pass here although expectedDataLength() knows no every-item length for
        // them; such a dump is then accepted with whatever data length it has.
        if (m.params[0] > 5) {
            detail = "available banks " + std::to_string(m.params[0]);
            return 0;
        }
    }
    return -1;
}

/// Offset of the first parameter byte within a message: after F0 42 3g 3B ff,
/// or after F0 7E nn 06 0x.
constexpr std::size_t kParamStart = 5;

// Common end of the builders. It copies the data and checks nothing: wrong channels, parameter
// counts or lengths show up when the Message is encoded.
Message make(Function f, int channel, std::vector<std::uint8_t> params, std::span<const std::uint8_t> data = {})
{
    Message m;
    m.function = f;
    m.channel = channel;
    m.params = std::move(params);
    m.data.assign(data.begin(), data.end());
    return m;
}

// Packs kind and bank the way badParameter() and Message::kind() take them apart: Single with bank
// 2 gives 0x22, Bank with bank 2 gives 0x12.
std::uint8_t kbByte(DumpKind kind, int bank)
{
    const int k = kind == DumpKind::Every ? 0 : kind == DumpKind::Bank ? 1 : 2;
    return static_cast<std::uint8_t>((k << 4) | (bank & 0x7F));
}

std::uint8_t kdByte(DumpKind kind, int kit)
{
    // A kit byte has no bank kind; Bank is sent as the kind no message has.
    const int k = kind == DumpKind::Every ? 0 : kind == DumpKind::Single ? 1 : 2;
    // Single with kit 5 gives 0x45. Bank gives a byte with the top bit set, such as 0x80 for kit
    // 0, which encode() refuses as a bad byte.
    return static_cast<std::uint8_t>((k << 6) | (kit & 0x3F));
}

// Keeps eight bits, not seven, so that a value such as 200 stays visible as C8 and encode()
// refuses it. Masking to seven bits would quietly send 72 instead.
std::uint8_t byte7(int value)
{
    return static_cast<std::uint8_t>(value & 0xFF);
}

} // namespace

// Both indexes lie in 0 to 15, so the digit lookup stays inside the table; 0x3B gives "3B". The
// braces build a string of exactly these two characters.
std::string hexByte(std::uint8_t b)
{
    static const char digits[] = "0123456789ABCDEF";
    return {digits[b >> 4], digits[b & 15]};
}

std::optional<Function> functionOfCode(std::uint8_t code)
{
    // The search covers the Trinity functions only. A code without a row gives an empty result,
    // which decodeMessage() reports as an unknown function.
    for (const auto& f : kFunctions)
        if (!isUniversal(f.function) && static_cast<int>(f.function) == code)
            return f.function;
    return std::nullopt;
}

const char* functionName(Function function)
{
    return info(function).name;
}

bool hasData(Function function)
{
    return info(function).data;
}

std::size_t parameterCount(Function function)
{
    return info(function).params;
}

DumpKind Message::kind() const
{
    if (const int i = kbIndex(function); i >= 0) {
        const int k = param(*this, i) >> 4;
        // Kinds above 1 read as Single. In kb the value 1 means one bank, whereas in kd below it
        // means one kit, so the two mappings must stay separate.
        return k == 0 ? DumpKind::Every : k == 1 ? DumpKind::Bank : DumpKind::Single;
    }
    if (const int i = kdIndex(function); i >= 0) {
        const int k = param(*this, i) >> 6;
        return k == 0 ? DumpKind::Every : k == 1 ? DumpKind::Single : DumpKind::Bank;
    }
    // Functions without an address byte report Single, not Every, which is the enumerator with
    // value 0.
    return DumpKind::Single;
}

int Message::bank() const
{
    // Only the low four bits of kb are the bank; a write request has no kind bits, so its byte is
    // returned whole.
    if (const int i = kbIndex(function); i >= 0)
        return param(*this, i) & 0x0F;
    if (function == Function::ProgramWriteRequest || function == Function::CombinationWriteRequest)
        return param(*this, 0);
    return 0;
}

int Message::number() const
{
    if (const int i = numberIndex(function); i >= 0)
        return param(*this, i);
    // Removes the kind bits from kd, so 0x45 gives kit 5.
    if (const int i = kdIndex(function); i >= 0)
        return param(*this, i) & 0x3F;
    return 0;
}

int Message::availableBanks() const
{
    return function == Function::ProgramDump || function == Function::CombinationDump ? param(*this, 0) : 0;
}

int Message::mode() const
{
    return function == Function::ModeData || function == Function::ModeChange ? param(*this, 0) & 0x0F : 0;
}

int Message::protectBits() const
{
    // Index 3 follows the order modeData() writes: mode, 0, ss, protect bits, 0.
    return function == Function::ModeData ? param(*this, 3) : 0;
}

int Message::errorCode() const
{
    // A result of 0 is also a real cause code (kErrorMemoryProtected, kErrorWrongLength), so the
    // caller must look at the function before taking it for "no error".
    switch (function) {
    case Function::DataLoadError:
    case Function::WriteError:
    case Function::FormatError:
        return param(*this, 0);
    default:
        return 0;
    }
}

// The reply accessors share one layout of nine parameters, 42 3B 00 mm 00 nn 00 vv 00: maker and
// family at 0 and 1, then member, major and minor version at 3, 5 and 7 with zero bytes between
// them.
int Message::replyMaker() const
{
    return function == Function::DeviceInquiryReply ? param(*this, 0) : 0;
}

int Message::replyFamily() const
{
    return function == Function::DeviceInquiryReply ? param(*this, 1) : 0;
}

int Message::member() const
{
    return function == Function::DeviceInquiryReply ? param(*this, 3) : 0;
}

int Message::versionMajor() const
{
    return function == Function::DeviceInquiryReply ? param(*this, 5) : 0;
}

int Message::versionMinor() const
{
    return function == Function::DeviceInquiryReply ? param(*this, 7) : 0;
}

const char* faultName(FaultKind kind)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new fault kind without a name. The return after the switch covers values outside the
    // enumeration.
    switch (kind) {
    case FaultKind::ShortData:
        return "short data";
    case FaultKind::LongData:
        return "long data";
    case FaultKind::BadPacking:
        return "bad packing";
    case FaultKind::BadByte:
        return "bad byte";
    case FaultKind::MissingEnd:
        return "missing F7";
    case FaultKind::Truncated:
        return "truncated";
    case FaultKind::BadParameter:
        return "bad parameter";
    case FaultKind::UnknownFunction:
        return "unknown function";
    case FaultKind::NotTrinity:
        return "not a Trinity message";
    }
    return "fault";
}

std::string Fault::text() const
{
    std::string t = "message " + std::to_string(message) + ", byte " + std::to_string(offset) + ": " + faultName(kind);
    // The second colon is added together with the detail, so a fault without one ends at its name.
    if (!detail.empty())
        t += ": " + detail;
    return t;
}

std::optional<std::size_t> expectedDataLength(const Message& m)
{
    // One bank is 128 records: 433 * 128 = 55424 bytes of programs or 388 * 128 = 49664 bytes of
    // combinations.
    const auto perBank = [](std::size_t record) { return record * kItemsPerBank; };
    const auto every = [&](std::size_t record) -> std::optional<std::size_t> {
        // An every-program dump is thus 110848 bytes for available banks 0 and 221696 for 1. Other
        // values give no length, which the callers take as "do not check".
        switch (m.availableBanks()) {
        case 0:
            return 2 * perBank(record);
        case 1:
            return 4 * perBank(record);
        default:
            return std::nullopt; // the solo and MOSS banks' layout is not published
        }
    };
    switch (m.function) {
    case Function::CurrentProgramDump:
        return kProgramBytes;
    case Function::CurrentMossProgramDump:
        return kMossProgramBytes;
    case Function::CurrentCombinationDump:
        return kCombinationBytes;
    case Function::ProgramDump:
    case Function::CombinationDump: {
        // Program and combination dumps differ only in record size; the kind in kb then decides
        // between one record, one bank and all banks.
        const std::size_t record = m.function == Function::ProgramDump ? kProgramBytes : kCombinationBytes;
        switch (m.kind()) {
        case DumpKind::Single:
            return record;
        case DumpKind::Bank:
            return perBank(record);
        case DumpKind::Every:
            return every(record);
        }
        return std::nullopt;
    }
    case Function::DrumKitDump:
        // All kits together are 24 * 1426 = 34224 bytes.
        return m.kind() == DumpKind::Every ? kDrumKitCount * kDrumKitBytes : kDrumKitBytes;
    case Function::GlobalDump:
    case Function::AllDataDump:
        return std::nullopt;
    default:
        // A function without data gives a length of 0, not an empty optional. The empty result
        // here is for a data function that has no case of its own above.
        return hasData(m.function) ? std::nullopt : std::optional<std::size_t>{0};
    }
}

void encode(const Message& m, std::vector<std::uint8_t>& out)
{
    encode(m, m.data, out);
}

void encode(const Message& m, std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out)
{
    // Every check that can raise a fault comes before the first push_back, which is what leaves
    // the output untouched when a message is refused.
    const FunctionInfo& f = info(m.function);
    const bool universal = isUniversal(m.function);
    // Only the inquiry may address any device; a reply must name a channel from 0 to 15 like the
    // other messages.
    const bool anyChannel = m.function == Function::DeviceInquiry && m.channel == kAnyChannel;
    if ((m.channel < 0 || m.channel > 15) && !anyChannel)
        fail(FaultKind::BadParameter, 1, 2, "channel " + std::to_string(m.channel));
    const std::size_t start = kParamStart;
    // This must come before badParameter(), which indexes the parameters without looking at their
    // count.
    if (m.params.size() != f.params)
        fail(FaultKind::BadParameter, 1, start,
             std::to_string(m.params.size()) + " parameter bytes, " + std::to_string(f.params) + " expected");
    // Bytes of 0x80 and above are MIDI status bytes and would break the message up in transit. The
    // offset is that of the byte as it would be sent: parameter 1 is byte 6.
    for (std::size_t i = 0; i < m.params.size(); ++i)
        if (m.params[i] & 0x80)
            fail(FaultKind::BadByte, 1, start + i, "parameter byte " + hexByte(m.params[i]));
    std::string detail;
    if (const int i = badParameter(m, detail); i >= 0)
        fail(FaultKind::BadParameter, 1, start + static_cast<std::size_t>(i), detail);
    if (!f.data && !data.empty())
        fail(FaultKind::LongData, 1, start + f.params, std::to_string(data.size()) + " data bytes, none expected");
    // The length counts unpacked bytes, while the offset is where the packed data would begin, for
    // example 5 + 4 = 9 in a program dump. Global and all-data dumps have no expected length and
    // pass with any size.
    if (const auto expected = expectedDataLength(m); expected && f.data && data.size() != *expected)
        fail(data.size() < *expected ? FaultKind::ShortData : FaultKind::LongData, 1, start + f.params,
             std::to_string(data.size()) + " data bytes, " + std::to_string(*expected) + " expected");

    // The data span must not point into the output vector, because appending may move its storage
    // while the data is still to be read.
    out.push_back(kStart);
    if (universal) {
        out.push_back(kUniversalNonRealTime);
        out.push_back(static_cast<std::uint8_t>(m.channel));
        out.push_back(0x06);
        out.push_back(m.function == Function::DeviceInquiry ? 0x01 : 0x02);
    } else {
        out.push_back(kKorg);
        // The channel fills the low four bits: channel 5 is sent as 0x35.
        out.push_back(static_cast<std::uint8_t>(0x30 | m.channel));
        out.push_back(kTrinity);
        out.push_back(static_cast<std::uint8_t>(static_cast<int>(m.function)));
    }
    out.insert(out.end(), m.params.begin(), m.params.end());
    // Packing is decided by the table, not by whether data is present; for functions without data
    // the check above has already ensured the span is empty.
    if (f.data)
        pack(data, out);
    out.push_back(kEnd);
}

std::vector<std::uint8_t> encode(const Message& message)
{
    std::vector<std::uint8_t> out;
    encode(message, out);
    return out;
}

namespace {

/// decode(); `scanned`: every byte between F0 and F7 is known to be below
/// 0x80; with `packedData` the data is left packed (decodeScanned).
Message decodeMessage(std::span<const std::uint8_t> bytes, std::size_t number, std::size_t offset, bool scanned,
                      std::span<const std::uint8_t>* packedData = nullptr)
{
    // The test for empty input comes first because the next one reads byte 0.
    if (bytes.empty() || bytes[0] != kStart)
        fail(FaultKind::BadParameter, number, offset, "the message does not start with F0");
    // The bytes up to the end: every one below 0x80, the last one F7.
    std::size_t end = bytes.size();
    if (bytes.size() < 2 || bytes.back() != kEnd)
        fail(FaultKind::MissingEnd, number, offset + bytes.size(), "no F7 at the end");
    // From here on end is the index of the F7, so the content is bytes 1 to end - 1 and the length
    // checks below compare against it.
    --end;
    if (!scanned)
        if (const std::size_t i = 1 + firstHighByte(bytes.subspan(1, end - 1)); i != end)
            fail(FaultKind::BadByte, number, offset + i, "byte " + hexByte(bytes[i]));

    Message m;
    // With F0 F7 alone, end is 1 and byte 1 is the F7 itself, hence the length test before reading
    // it.
    if (end >= 2 && bytes[1] == kUniversalNonRealTime) {
        if (end < 5 || bytes[3] != 0x06 || (bytes[4] != 0x01 && bytes[4] != 0x02))
            fail(FaultKind::NotTrinity, number, offset + 1, "a universal message other than the device inquiry");
        m.function = bytes[4] == 0x01 ? Function::DeviceInquiry : Function::DeviceInquiryReply;
        m.channel = bytes[2];
        if (m.channel > 15 && !(m.function == Function::DeviceInquiry && m.channel == kAnyChannel))
            fail(FaultKind::BadParameter, number, offset + 2, "channel " + std::to_string(m.channel));
        // The maker is compared only when both bytes are there. A shorter reply goes on to the
        // parameter count check and is reported as a bad parameter.
        if (m.function == Function::DeviceInquiryReply && end >= 7 && (bytes[5] != kKorg || bytes[6] != kTrinity))
            fail(FaultKind::NotTrinity, number, offset + 5, "a device inquiry reply of maker " + hexByte(bytes[5]));
    } else {
        // The maker is looked at before the header length, so a short message of another maker is
        // reported as NotTrinity and not as an incomplete header.
        if (end >= 2 && bytes[1] != kKorg)
            fail(FaultKind::NotTrinity, number, offset + 1, "maker " + hexByte(bytes[1]));
        if (end < 5)
            fail(FaultKind::BadParameter, number, offset + end, "the message ends inside its header");
        // Only the high four bits are compared, because the low four are the channel read further
        // down.
        if ((bytes[2] & 0xF0) != 0x30 || bytes[3] != kTrinity)
            fail(FaultKind::NotTrinity, number, offset + 2, "model " + hexByte(bytes[2]) + " " + hexByte(bytes[3]));
        const auto function = functionOfCode(bytes[4]);
        if (!function)
            fail(FaultKind::UnknownFunction, number, offset + 4, "function " + hexByte(bytes[4]));
        m.function = *function;
        m.channel = bytes[2] & 0x0F;
    }

    const FunctionInfo& f = info(m.function);
    const std::size_t start = kParamStart;
    // Both header branches have ensured that end is at least 5, so end - start in the text cannot
    // wrap below zero. A program dump, with 4 parameters, needs end to be at least 9.
    if (end < start + f.params)
        fail(FaultKind::BadParameter, number, offset + end,
             std::to_string(end - start) + " parameter bytes, " + std::to_string(f.params) + " expected");
    m.params.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                    bytes.begin() + static_cast<std::ptrdiff_t>(start + f.params));
    std::string detail;
    // The count has just been checked, which badParameter() depends on; its index is turned into a
    // position in the stream by adding the offset of the F0 and the header.
    if (const int i = badParameter(m, detail); i >= 0)
        fail(FaultKind::BadParameter, number, offset + start + static_cast<std::size_t>(i), detail);

    const std::size_t dataStart = start + f.params;
    const auto packed = bytes.subspan(dataStart, end - dataStart);
    // Returning here leaves *packedData as it was, so a caller that passes one must set it
    // beforehand or check hasData() before using it.
    if (!f.data) {
        if (!packed.empty())
            fail(FaultKind::LongData, number, offset + dataStart,
                 std::to_string(packed.size()) + " bytes after the parameters, none expected");
        return m;
    }
    // The length is checked before the data is unpacked, so that a message
    // of the wrong length costs no unpacking.
    const std::optional<std::size_t> size = unpackedSize(packed.size());
    if (!size)
        fail(FaultKind::BadPacking, number, offset + dataStart + packed.size() - 1,
             "the packed data ends with an empty group");
    if (const auto expected = expectedDataLength(m); expected && *size != *expected)
        fail(*size < *expected ? FaultKind::ShortData : FaultKind::LongData, number, offset + dataStart,
             std::to_string(*size) + " data bytes, " + std::to_string(*expected) + " expected");
    // The span is set only after all checks have passed. It points into the caller's bytes and is
    // valid only as long as they are.
    if (packedData) {
        *packedData = packed;
        return m;
    }
    // unpackInto() writes through a bare pointer, so the vector must have its full unpacked size
    // first.
    m.data.resize(*size);
    unpackInto(packed, m.data.data());
    return m;
}

} // namespace

Message decode(std::span<const std::uint8_t> bytes, std::size_t number, std::size_t offset)
{
    return decodeMessage(bytes, number, offset, false);
}

Message decodeScanned(std::span<const std::uint8_t> bytes, std::size_t number, std::size_t offset,
                      std::span<const std::uint8_t>* packed)
{
    // High bytes are not looked for on this path, so the caller has to keep to its promise about
    // them.
    return decodeMessage(bytes, number, offset, true, packed);
}

// Takes the number of zero bytes from the table, so the count matches what encode() requires. It
// suits functions whose parameters may all be 0.
Message simpleMessage(Function function, int channel)
{
    return make(function, channel, std::vector<std::uint8_t>(parameterCount(function), 0));
}

Message modeRequest(int channel)
{
    return simpleMessage(Function::ModeRequest, channel);
}

Message modeChange(int channel, int mode)
{
    // The list must have as many bytes as the table says for the function, two here, or encode()
    // refuses the message. The same holds for the other builders.
    return make(Function::ModeChange, channel, {byte7(mode), 0});
}

Message modeData(int channel, int mode, int protectBits, int ss)
{
    // The parameters go out in another order than the arguments: ss comes before the protect bits,
    // which protectBits() reads at index 3.
    return make(Function::ModeData, channel, {byte7(mode), 0, byte7(ss), byte7(protectBits), 0});
}

Message currentProgramRequest(int channel)
{
    return simpleMessage(Function::CurrentProgramRequest, channel);
}

Message currentCombinationRequest(int channel)
{
    return simpleMessage(Function::CurrentCombinationRequest, channel);
}

Message globalRequest(int channel)
{
    return simpleMessage(Function::GlobalRequest, channel);
}

Message allDataRequest(int channel)
{
    return simpleMessage(Function::AllDataRequest, channel);
}

Message programRequest(int channel, DumpKind kind, int bank, int number)
{
    // Single, bank 2, number 5 gives the parameters 22 05 00.
    return make(Function::ProgramRequest, channel, {kbByte(kind, bank), byte7(number), 0});
}

Message combinationRequest(int channel, DumpKind kind, int bank, int number)
{
    return make(Function::CombinationRequest, channel, {kbByte(kind, bank), byte7(number), 0});
}

Message drumKitRequest(int channel, DumpKind kind, int kit)
{
    return make(Function::DrumKitRequest, channel, {kdByte(kind, kit), 0});
}

Message programWriteRequest(int channel, int bank, int number)
{
    // The bank is sent plain, without kind bits, as a write request names one destination.
    return make(Function::ProgramWriteRequest, channel, {byte7(bank), byte7(number)});
}

Message combinationWriteRequest(int channel, int bank, int number)
{
    return make(Function::CombinationWriteRequest, channel, {byte7(bank), byte7(number)});
}

Message currentProgramDump(int channel, std::span<const std::uint8_t> data)
{
    return make(Function::CurrentProgramDump, channel, {0}, data);
}

Message currentMossProgramDump(int channel, std::span<const std::uint8_t> data)
{
    return make(Function::CurrentMossProgramDump, channel, {0x02}, data);
}

Message currentCombinationDump(int channel, std::span<const std::uint8_t> data)
{
    return make(Function::CurrentCombinationDump, channel, {0}, data);
}

Message programDump(int channel, DumpKind kind, int bank, int number, std::span<const std::uint8_t> data,
                    int availableBanks)
{
    // With available banks 1, Single, bank 2 and number 5 the parameters are 01 22 05 00. The data
    // must fit the kind: 433 bytes for Single, 55424 for Bank, 221696 for Every with the default
    // available banks.
    return make(Function::ProgramDump, channel, {byte7(availableBanks), kbByte(kind, bank), byte7(number), 0}, data);
}

Message combinationDump(int channel, DumpKind kind, int bank, int number, std::span<const std::uint8_t> data,
                        int availableBanks)
{
    // Same order as in programDump(), but with 388-byte records: 388 bytes for Single, 49664 for
    // Bank.
    return make(Function::CombinationDump, channel, {byte7(availableBanks), kbByte(kind, bank), byte7(number), 0},
                data);
}

Message drumKitDump(int channel, DumpKind kind, int kit, std::span<const std::uint8_t> data)
{
    // Single with kit 5 gives 01 45 00. The leading byte puts kd at index 1, where kdIndex()
    // expects it for a dump.
    return make(Function::DrumKitDump, channel, {0x01, kdByte(kind, kit), 0}, data);
}

Message globalDump(int channel, std::span<const std::uint8_t> data)
{
    return make(Function::GlobalDump, channel, {0}, data);
}

Message allDataDump(int channel, std::span<const std::uint8_t> data)
{
    // No length is known for this dump or the global one, so encode() sends the data at whatever
    // size it is given.
    return make(Function::AllDataDump, channel, {0}, data);
}

Message dataLoadCompleted(int channel)
{
    return simpleMessage(Function::DataLoadCompleted, channel);
}

Message writeCompleted(int channel)
{
    return simpleMessage(Function::WriteCompleted, channel);
}

Message dataLoadError(int channel, int code)
{
    return make(Function::DataLoadError, channel, {byte7(code)});
}

Message writeError(int channel, int code)
{
    return make(Function::WriteError, channel, {byte7(code)});
}

Message formatError(int channel, int code)
{
    return make(Function::FormatError, channel, {byte7(code)});
}

Message deviceInquiry(int channel)
{
    // The list is empty because encode() writes the sub-ids 06 01 as part of the header.
    return make(Function::DeviceInquiry, channel, {});
}

Message deviceInquiryReply(int channel, int member, int versionMajor, int versionMinor)
{
    // The zeros between the values keep member and versions at indexes 3, 5 and 7, where the
    // accessors read them. Maker and family must be these two constants, or decodeMessage()
    // refuses the reply.
    return make(Function::DeviceInquiryReply, channel,
                {kKorg, kTrinity, 0, byte7(member), 0, byte7(versionMajor), 0, byte7(versionMinor), 0});
}

} // namespace quorvex::sysex

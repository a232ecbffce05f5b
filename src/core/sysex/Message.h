#pragma once

// std
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvex::sysex {

/// The Trinity's System Exclusive messages: `F0 42 3g 3B ff <parameters>
/// <packed data> F7`, where g is the channel and ff the function, and the
/// universal device inquiry and its reply. A Message holds one of them with
/// its parameter bytes as they travel and its dump data unpacked; encode()
/// builds the bytes, decode() reads them, both checking every length.

inline constexpr std::uint8_t kStart = 0xF0;
inline constexpr std::uint8_t kEnd = 0xF7;
inline constexpr std::uint8_t kKorg = 0x42;
inline constexpr std::uint8_t kTrinity = 0x3B;
inline constexpr std::uint8_t kUniversalNonRealTime = 0x7E;
/// The channel byte of a device inquiry that asks every device.
inline constexpr int kAnyChannel = 0x7F;

/// The functions, by their code. The two universal messages have codes above
/// 0xFF (their sub-ids 06 01 and 06 02), so that no Trinity code is taken.
enum class Function : int {
    ModeRequest = 0x12,
    ModeData = 0x42,
    ModeChange = 0x4E,
    CurrentProgramRequest = 0x10,
    CurrentProgramDump = 0x40,
    CurrentMossProgramDump = 0x6C,
    ProgramRequest = 0x1C,
    ProgramDump = 0x4C,
    CurrentCombinationRequest = 0x19,
    CurrentCombinationDump = 0x49,
    CombinationRequest = 0x1D,
    CombinationDump = 0x4D,
    DrumKitRequest = 0x0D,
    DrumKitDump = 0x52,
    GlobalRequest = 0x0E,
    GlobalDump = 0x51,
    AllDataRequest = 0x0F,
    AllDataDump = 0x50,
    ProgramWriteRequest = 0x11,
    CombinationWriteRequest = 0x1A,
    DataLoadCompleted = 0x23,
    DataLoadError = 0x24,
    WriteCompleted = 0x21,
    WriteError = 0x22,
    FormatError = 0x26,
    DeviceInquiry = 0x0601,
    DeviceInquiryReply = 0x0602,
};

/// The function of a Trinity function byte; empty for a byte no message has.
[[nodiscard]] std::optional<Function> functionOfCode(std::uint8_t code);

/// The function's name in lower case ("program dump", "data load error").
[[nodiscard]] const char* functionName(Function function);

/// Whether the function carries packed data after its parameters.
[[nodiscard]] bool hasData(Function function);

/// How many parameter bytes follow the function byte (for the universal
/// messages: the bytes after their sub-ids).
[[nodiscard]] std::size_t parameterCount(Function function);

/// What a dump or request addresses: its `kb` kind (0 every item, 1 one
/// bank, 2 one item) or its `kd` kind (0 every kit, 1 one kit: Single).
enum class DumpKind { Every, Bank, Single };

/// The cause codes of 22, 24 and 26.
inline constexpr int kErrorMemoryProtected = 0x00; ///< 22, 24
inline constexpr int kErrorNoSuchItem = 0x01;      ///< 22, 24: no such bank, program or parameter
inline constexpr int kErrorWrongMode = 0x02;       ///< 22, 24
inline constexpr int kErrorWrongLength = 0x00;     ///< 26
inline constexpr int kErrorUnknownFunction = 0x01; ///< 26
inline constexpr int kErrorOther = 0x40;           ///< 22, 24, 26

/// The modes of mode data (42) and mode change (4E).
inline constexpr int kModeCombination = 0;
inline constexpr int kModeCombinationEdit = 1;
inline constexpr int kModeProgram = 2;
inline constexpr int kModeProgramEdit = 3;
inline constexpr int kModeGlobalData = 8;   ///< as mode data reports it
inline constexpr int kModeGlobalChange = 5; ///< as mode change asks for it

/// Data lengths of the dumps.
inline constexpr std::size_t kProgramBytes = 433;
inline constexpr std::size_t kCombinationBytes = 388;
inline constexpr std::size_t kMossProgramBytes = 521;
inline constexpr std::size_t kDrumKitBytes = 1426;
inline constexpr std::size_t kItemsPerBank = 128;
inline constexpr std::size_t kDrumKitCount = 24;

/// One message. `params` are the bytes between the function byte and the
/// data exactly as they travel (for the universal messages: after 06 01 or
/// 06 02); reserved bytes are 00 when built. `data` is the dump's data
/// unpacked (empty for messages without data). The accessors read the
/// parameters by meaning; each is for the functions it names, and gives 0 for
/// a function without that parameter.
struct Message {
    Function function = Function::ModeRequest;
    int channel = 0; ///< 0-15 (the instrument's Global channel minus one); 0x7F in an inquiry for any device
    std::vector<std::uint8_t> params;
    std::vector<std::uint8_t> data;

    /// 1C, 1D, 4C, 4D: the kind of `kb`; 0D, 52: the kind of `kd` (Every or Single).
    [[nodiscard]] DumpKind kind() const;
    /// 1C, 1D, 4C, 4D: the bank of `kb` (0-3, A-D); 11, 1A: the bank byte.
    [[nodiscard]] int bank() const;
    /// 1C, 1D, 4C, 4D, 11, 1A: the program or combination number (0-127);
    /// 0D, 52: the drum kit (0-23).
    [[nodiscard]] int number() const;
    /// 4C: the sender's available banks (`0v`); 4D: the byte after the function.
    [[nodiscard]] int availableBanks() const;
    /// 42, 4E: the mode.
    [[nodiscard]] int mode() const;
    /// 42: the memory protect bits (bit 0 programs, 1 combinations, 2 multi).
    [[nodiscard]] int protectBits() const;
    /// 22, 24, 26: the cause code.
    [[nodiscard]] int errorCode() const;
    /// Device inquiry reply: the maker and family bytes (42 3B for the Trinity series).
    [[nodiscard]] int replyMaker() const;
    [[nodiscard]] int replyFamily() const;
    /// Device inquiry reply: the member (01 Trinity, 09 plus, 12 pro, 1B proX, 20 TR-Rack).
    [[nodiscard]] int member() const;
    /// Device inquiry reply: the two version bytes (`nn`, `vv`).
    [[nodiscard]] int versionMajor() const;
    [[nodiscard]] int versionMinor() const;

    friend bool operator==(const Message&, const Message&) = default;
};

/// What was wrong with a message.
enum class FaultKind {
    ShortData,       ///< fewer data bytes than the message's parameters ask for
    LongData,        ///< more data bytes than they ask for
    BadPacking,      ///< the packed data ends with a group of no data bytes
    BadByte,         ///< a byte of 0x80 or more inside the message
    MissingEnd,      ///< a new message (F0) starts before this one's F7
    Truncated,       ///< the bytes end inside the message
    BadParameter,    ///< a parameter outside its published range, or too few parameter bytes
    UnknownFunction, ///< a function byte that no Trinity message has
    NotTrinity,      ///< decode() of another maker's or model's message
};

/// A fault with where it is: the message's number in its stream (from 1) and
/// the offset of the byte concerned, counted from the start of the stream.
struct Fault {
    FaultKind kind = FaultKind::ShortData;
    std::size_t message = 1;
    std::size_t offset = 0;
    std::string detail; ///< what was found against what was expected ("430 data bytes, 433 expected")

    /// "message 3, byte 1200: short data: 430 data bytes, 433 expected".
    [[nodiscard]] std::string text() const;
    friend bool operator==(const Fault&, const Fault&) = default;
};

/// A byte as two upper-case hex digits ("F7"), as faults and listings show bytes.
[[nodiscard]] std::string hexByte(std::uint8_t b);

/// The short name of a fault kind ("short data", "missing F7").
[[nodiscard]] const char* faultName(FaultKind kind);

/// Thrown by encode() and decode(); what() is the fault's text().
class SysexError : public std::runtime_error {
public:
    explicit SysexError(Fault fault) : std::runtime_error(fault.text()), m_fault(std::move(fault)) {}
    [[nodiscard]] const Fault& fault() const { return m_fault; }

private:
    Fault m_fault;
};

/// The data length a dump's parameters ask for: fixed for 40, 49, 6C; by the
/// kind for 4C, 4D, 52 (an every-item dump holds 2 banks for available banks
/// 0, 4 for 1); empty where no length is published (51, 50, and every-item
/// program or combination dumps with other available banks) and for messages
/// without data. Assumes the parameters are there (decode checks that first).
[[nodiscard]] std::optional<std::size_t> expectedDataLength(const Message& message);

/// The bytes of a message, F0 to F7, appended to `out`. Throws SysexError
/// (message 1, offsets within the message) for a channel outside 0-15 (0x7F
/// is allowed in a device inquiry), a parameter byte of 0x80 or more, a wrong
/// number of parameter bytes, an out-of-range address, or data of another
/// length than the parameters ask for; `out` is then unchanged.
void encode(const Message& message, std::vector<std::uint8_t>& out);
/// The same with `data` as the message's data (its own is not looked at):
/// a dump is encoded from the records where they lie, without a copy.
void encode(const Message& message, std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out);
[[nodiscard]] std::vector<std::uint8_t> encode(const Message& message);

/// Reads one whole message, F0 to F7 (`bytes` is exactly that). `number` and
/// `offset` (of the F0 in its stream) place the faults. Throws SysexError:
/// NotTrinity for another maker's or model's message (and for a universal
/// message other than the inquiry and its reply), UnknownFunction, BadByte,
/// MissingEnd (no F7 at the end), Truncated (fewer bytes than the header),
/// BadParameter, ShortData, LongData, BadPacking.
[[nodiscard]] Message decode(std::span<const std::uint8_t> bytes, std::size_t number = 1, std::size_t offset = 0);
/// decode() of a message whose bytes between F0 and F7 are already known to
/// be below 0x80 (readStream has looked at each once to find the message's end).
/// With `packed`, the data is left packed: it is checked as decode checks
/// it, and *packed is set to where it lies in `bytes`, for a reader that
/// unpacks it straight into its place (unpackInto); the message's data stays
/// empty.
[[nodiscard]] Message decodeScanned(std::span<const std::uint8_t> bytes, std::size_t number = 1,
                                    std::size_t offset = 0, std::span<const std::uint8_t>* packed = nullptr);

// --- Building: each gives a Message ready for encode(); data is copied. ---

/// 12, 10, 19, 0E, 0F (and 23, 21): the messages with no address.
[[nodiscard]] Message simpleMessage(Function function, int channel);
[[nodiscard]] Message modeRequest(int channel);
[[nodiscard]] Message modeChange(int channel, int mode);
[[nodiscard]] Message modeData(int channel, int mode, int protectBits, int ss = 0);
[[nodiscard]] Message currentProgramRequest(int channel);
[[nodiscard]] Message currentCombinationRequest(int channel);
[[nodiscard]] Message globalRequest(int channel);
[[nodiscard]] Message allDataRequest(int channel);
/// 1C: for kind Every and Bank the number is sent as 0 unless given.
[[nodiscard]] Message programRequest(int channel, DumpKind kind, int bank, int number = 0);
[[nodiscard]] Message combinationRequest(int channel, DumpKind kind, int bank, int number = 0);
/// 0D: kind Every or Single.
[[nodiscard]] Message drumKitRequest(int channel, DumpKind kind, int kit = 0);
[[nodiscard]] Message programWriteRequest(int channel, int bank, int number);
[[nodiscard]] Message combinationWriteRequest(int channel, int bank, int number);
[[nodiscard]] Message currentProgramDump(int channel, std::span<const std::uint8_t> data);
[[nodiscard]] Message currentMossProgramDump(int channel, std::span<const std::uint8_t> data);
[[nodiscard]] Message currentCombinationDump(int channel, std::span<const std::uint8_t> data);
/// 4C: `availableBanks` is the sender's `0v` (1: A-D, as the TR-Rack always sends).
[[nodiscard]] Message programDump(int channel, DumpKind kind, int bank, int number,
                                  std::span<const std::uint8_t> data, int availableBanks = 1);
[[nodiscard]] Message combinationDump(int channel, DumpKind kind, int bank, int number,
                                      std::span<const std::uint8_t> data, int availableBanks = 1);
[[nodiscard]] Message drumKitDump(int channel, DumpKind kind, int kit, std::span<const std::uint8_t> data);
[[nodiscard]] Message globalDump(int channel, std::span<const std::uint8_t> data);
[[nodiscard]] Message allDataDump(int channel, std::span<const std::uint8_t> data);
/// 23, 21: no code; 24, 22, 26: with their cause code.
[[nodiscard]] Message dataLoadCompleted(int channel);
[[nodiscard]] Message writeCompleted(int channel);
[[nodiscard]] Message dataLoadError(int channel, int code);
[[nodiscard]] Message writeError(int channel, int code);
[[nodiscard]] Message formatError(int channel, int code);
/// F0 7E nn 06 01 F7: `channel` 0-15, or kAnyChannel.
[[nodiscard]] Message deviceInquiry(int channel = kAnyChannel);
/// F0 7E 0g 06 02 42 3B 00 mm 00 nn 00 vv 00 F7.
[[nodiscard]] Message deviceInquiryReply(int channel, int member, int versionMajor = 0, int versionMinor = 0);

} // namespace quorvex::sysex

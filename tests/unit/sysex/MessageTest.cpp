// core
#include "core/sysex/Message.h"
#include "core/sysex/Packing.h"

// std
#include <functional>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex::sysex;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Test data that is the same on every run: 5, 42, 79, 116, 153 and so on, modulo 256. As 37 is
// odd, each run of 256 bytes contains every value once, including those with the high bit set that
// packing has to carry separately.
Bytes filled(std::size_t n)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i * 37 + 5);
    return b;
}

// Runs f and hands back the fault of the SysexError it throws. If nothing is thrown, the failure
// is recorded and an empty fault returned, so the caller's comparisons still run. Other exceptions
// are not caught here.
Fault faultOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const SysexError& e) {
        return e.fault();
    }
    ADD_FAILURE() << "no fault";
    return {};
}

} // namespace

TEST(SysexMessage, EveryFunctionBuildsToItsWholeSizeAndReadsBack)
{
    struct Case {
        Message message;
        std::size_t size;
    };
    const int ch = 5;
    // Packing turns 7 data bytes into 8, and a shorter last group of n bytes into n + 1. For a
    // program of 433 bytes that is 61 full groups and 6 bytes over: 488 + 7 = 495. The current
    // program dump adds 7 bytes around it and gives 502; the addressed one adds 10 and gives 505.
    // Sizes written as plain numbers check the packing independently of packedSize.
    const std::vector<Case> cases{
        {modeRequest(ch), 6},
        {modeData(ch, kModeProgramEdit, 0b101), 11},
        {modeChange(ch, kModeGlobalChange), 8},
        {currentProgramRequest(ch), 7},
        {currentProgramDump(ch, filled(433)), 502},
        {currentMossProgramDump(ch, filled(521)), 603},
        {programRequest(ch, DumpKind::Single, 2, 127), 9},
        {programDump(ch, DumpKind::Single, 3, 100, filled(433)), 505},
        {programDump(ch, DumpKind::Bank, 1, 0, filled(128 * 433)), 63352},
        {programDump(ch, DumpKind::Every, 0, 0, filled(2 * 128 * 433), 0), 9 + packedSize(2 * 128 * 433) + 1},
        {currentCombinationRequest(ch), 7},
        {currentCombinationDump(ch, filled(388)), 451},
        {combinationRequest(ch, DumpKind::Bank, 3), 9},
        {combinationDump(ch, DumpKind::Single, 0, 7, filled(388)), 454},
        {combinationDump(ch, DumpKind::Bank, 2, 0, filled(128 * 388)), 56769},
        {drumKitRequest(ch, DumpKind::Single, 23), 8},
        {drumKitDump(ch, DumpKind::Single, 11, filled(1426)), 1639},
        {drumKitDump(ch, DumpKind::Every, 0, filled(24 * 1426)), 9 + packedSize(24 * 1426)},
        {globalRequest(ch), 7},
        {globalDump(ch, filled(1172)), 1347},
        {globalDump(ch, filled(1177)), 7 + packedSize(1177)},
        {allDataRequest(ch), 7},
        {allDataDump(ch, filled(100)), 7 + packedSize(100)},
        {programWriteRequest(ch, 1, 64), 8},
        {combinationWriteRequest(ch, 3, 127), 8},
        {dataLoadCompleted(ch), 6},
        {dataLoadError(ch, kErrorWrongMode), 7},
        {writeCompleted(ch), 6},
        {writeError(ch, kErrorMemoryProtected), 7},
        {formatError(ch, kErrorOther), 7},
        {deviceInquiry(), 6},
        {deviceInquiryReply(ch, 0x20, 1, 2), 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(functionName(c.message.function));
        const Bytes bytes = encode(c.message);
        ASSERT_EQ(bytes.size(), c.size);
        EXPECT_EQ(bytes.front(), 0xF0);
        EXPECT_EQ(bytes.back(), 0xF7);
        // Between F0 and F7 each byte must stay below 0x80, because MIDI reserves the high bit for
        // status bytes.
        for (std::size_t i = 1; i + 1 < bytes.size(); ++i)
            ASSERT_LT(bytes[i], 0x80) << i;
        EXPECT_EQ(decode(bytes), c.message);
    }
}

TEST(SysexMessage, HeaderAndAddressBytesStandWhereTheInstrumentReadsThem)
{
    // The channel is the low half of the third byte, so 15 gives 0x3F. The address byte 0x22 holds
    // the dump kind in its upper half and bank 2 in its lower half, followed by number 9. A single
    // drum kit has one address byte: 0x45 is kit 5.
    EXPECT_EQ(encode(programRequest(15, DumpKind::Single, 2, 9)), (Bytes{0xF0, 0x42, 0x3F, 0x3B, 0x1C, 0x22, 0x09, 0x00, 0xF7}));
    EXPECT_EQ(encode(drumKitRequest(0, DumpKind::Single, 5)), (Bytes{0xF0, 0x42, 0x30, 0x3B, 0x0D, 0x45, 0x00, 0xF7}));
    EXPECT_EQ(encode(modeChange(1, kModeProgramEdit)), (Bytes{0xF0, 0x42, 0x31, 0x3B, 0x4E, 0x03, 0x00, 0xF7}));
    EXPECT_EQ(encode(deviceInquiry()), (Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
    // In a device inquiry reply the channel stands alone in the third byte, without the 0x30 that
    // the other headers add to it.
    const Bytes reply{0xF0, 0x7E, 0x03, 0x06, 0x02, 0x42, 0x3B, 0x00, 0x12, 0x00, 0x01, 0x00, 0x04, 0x00, 0xF7};
    const Message r = decode(reply);
    EXPECT_EQ(r.function, Function::DeviceInquiryReply);
    EXPECT_EQ(r.channel, 3);
    EXPECT_EQ(r.member(), 0x12);
    EXPECT_EQ(r.versionMinor(), 4);

    const Message dump = decode(encode(programDump(4, DumpKind::Single, 3, 100, filled(433))));
    EXPECT_EQ(dump.kind(), DumpKind::Single);
    EXPECT_EQ(dump.bank(), 3);
    EXPECT_EQ(dump.number(), 100);
    // The number of available banks is 1 when programDump is called without its last argument.
    EXPECT_EQ(dump.availableBanks(), 1);
    EXPECT_EQ(decode(encode(drumKitDump(0, DumpKind::Single, 23, filled(1426)))).number(), 23);
    EXPECT_EQ(decode(encode(dataLoadError(0, kErrorNoSuchItem))).errorCode(), kErrorNoSuchItem);
}

TEST(SysexMessage, DecodeNamesTheFaultAndTheByte)
{
    // The message the cases damage is 505 bytes long: packed data starts at byte 9 and F7 is byte
    // 504. The expected offsets are counted from this layout.
    const Bytes good = encode(programDump(0, DumpKind::Single, 0, 1, filled(433)));
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        FaultKind kind;
        std::size_t offset; // counted from the message's offset of 1000
    };
    // Wrong lengths are reported at the start of the data, byte 9. Two extra zeros make 497 packed
    // bytes, which is 62 full groups and a lone leading byte with no data behind it, so that fault
    // points at 9 + 496 instead. Without F7 the offset is 504, just past the bytes that remain.
    const std::vector<Case> cases{
        {"short data", [](Bytes& b) { b.erase(b.end() - 9, b.end() - 1); }, FaultKind::ShortData, 9},
        {"long data", [](Bytes& b) { b.insert(b.end() - 1, {0, 1, 2}); }, FaultKind::LongData, 9},
        {"empty last group", [](Bytes& b) { b.insert(b.end() - 1, {0, 0}); }, FaultKind::BadPacking, 9 + 496},
        {"high byte", [](Bytes& b) { b[300] = 0x90; }, FaultKind::BadByte, 300},
        {"no F7", [](Bytes& b) { b.pop_back(); }, FaultKind::MissingEnd, 504},
        {"other maker", [](Bytes& b) { b[1] = 0x41; }, FaultKind::NotTrinity, 1},
        {"other model", [](Bytes& b) { b[3] = 0x3C; }, FaultKind::NotTrinity, 2},
        {"unknown function", [](Bytes& b) { b[4] = 0x7A; }, FaultKind::UnknownFunction, 4},
        {"bank code", [](Bytes& b) { b[6] = 0x24; }, FaultKind::BadParameter, 6},
        {"dump kind", [](Bytes& b) { b[6] = 0x30; }, FaultKind::BadParameter, 6},
        {"header only", [](Bytes& b) { b = {0xF0, 0x42, 0x30, 0xF7}; }, FaultKind::BadParameter, 3},
        {"parameters cut", [](Bytes& b) { b = {0xF0, 0x42, 0x30, 0x3B, 0x4C, 0x01, 0xF7}; }, FaultKind::BadParameter, 6},
        {"bytes after a request", [](Bytes& b) { b = {0xF0, 0x42, 0x30, 0x3B, 0x12, 0x00, 0xF7}; }, FaultKind::LongData, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes a fresh copy, so one kind of damage cannot hide another.
        Bytes bytes = good;
        c.change(bytes);
        // The second and third arguments are the message's number and its place in a longer
        // stream. They do not affect decoding and only appear in the fault, where 1000 is added to
        // the offset.
        const Fault fault = faultOf([&] { (void)decode(bytes, 4, 1000); });
        EXPECT_EQ(fault.kind, c.kind);
        EXPECT_EQ(fault.message, 4u);
        EXPECT_EQ(fault.offset, 1000 + c.offset);
    }
    Bytes cut = good;
    // Removes the 8 packed bytes before F7. The 487 left are 60 full groups and 7 bytes, which
    // unpack to 420 + 6 = 426 data bytes, the number in the text.
    cut.erase(cut.end() - 9, cut.end() - 1);
    EXPECT_EQ(faultOf([&] { (void)decode(cut, 4, 1000); }).text(),
              "message 4, byte 1009: short data: 426 data bytes, 433 expected");
}

TEST(SysexMessage, EncodeRefusesWhatTheInstrumentWouldRefuse)
{
    struct Case {
        const char* what;
        Message message;
        FaultKind kind;
    };
    // The builders give a request the right parameters and no data, so these three messages are
    // spoiled by hand after they are built.
    Message shortParams = programRequest(0, DumpKind::Single, 0, 0);
    shortParams.params.pop_back();
    Message highParam = programRequest(0, DumpKind::Single, 0, 0);
    highParam.params[1] = 0x80;
    Message dataOnRequest = modeRequest(0);
    dataOnRequest.data = {1};
    // Most values lie just outside what is accepted: channel 16 after 15, bank 4 after 3, kit 24
    // after 23, and one data byte too few or too many. A dump of every kit needs 24 * 1426 bytes,
    // so the data of a single kit is short.
    const std::vector<Case> cases{
        {"short data", programDump(0, DumpKind::Single, 0, 0, filled(432)), FaultKind::ShortData},
        {"long data", programDump(0, DumpKind::Bank, 0, 0, filled(128 * 433 + 1)), FaultKind::LongData},
        {"kit data", drumKitDump(0, DumpKind::Every, 0, filled(1426)), FaultKind::ShortData},
        {"channel", modeRequest(16), FaultKind::BadParameter},
        {"bank", programDump(0, DumpKind::Single, 4, 0, filled(433)), FaultKind::BadParameter},
        {"kit", drumKitDump(0, DumpKind::Single, 24, filled(1426)), FaultKind::BadParameter},
        {"kit kind", drumKitRequest(0, DumpKind::Bank, 0), FaultKind::BadByte}, // no kd kind for a bank
        {"parameter count", shortParams, FaultKind::BadParameter},
        {"parameter byte", highParam, FaultKind::BadByte},
        {"data on a request", dataOnRequest, FaultKind::LongData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Encoding appends to the buffer it is given, so a stream can be built message by message.
        // The two bytes already there must be all that remains after a refusal; a partly written
        // message would spoil the stream.
        Bytes out{1, 2};
        EXPECT_EQ(faultOf([&] { encode(c.message, out); }).kind, c.kind);
        EXPECT_EQ(out, (Bytes{1, 2}));
    }
}

/*
 * Simulates an instrument and the MIDI system it is connected to, within the process and on the
 * system's own clock. A message sent on a connection goes through deliver to the instrument's
 * handle, which records it, has answer act on it and then applies the faults a test has set up.
 * deliver gives each reply its start and end time, and inject queues it on every open connection
 * that listens to the instrument's port. Receiving moves the clock to a reply's arrival or to the
 * deadline. Connections and port locks refer back to the system, so it has to outlive them.
 */
#include "FakeInstrument.h"

// core
#include "core/sysex/Message.h"
#include "core/document/BankIndex.h"

// std
#include <algorithm>

namespace quorvex::test {

namespace {

using sysex::DumpKind;
using sysex::Function;

// Bits of protectBits, tested separately: with only this one set, combinations can still be
// written. A mode request reports the whole value.
constexpr int kProtectPrograms = 1 << 0;
constexpr int kProtectCombinations = 1 << 1;

// Copies one record out of a bank. Neither bank nor place is checked here, so both have to exist.
std::vector<std::uint8_t> record(const CMDIDoc& doc, BankIndex bank, int place)
{
    const RecordStore& store = *bankStore(doc, bank);
    const std::uint8_t* bytes = store.recordBytes(std::size_t(place));
    return {bytes, bytes + store.recordSize()};
}

// Joins all records of a bank in order, without gaps, which is the layout storeRecords takes apart
// again.
std::vector<std::uint8_t> bankData(const CMDIDoc& doc, BankIndex bank)
{
    std::vector<std::uint8_t> data;
    const RecordStore& store = *bankStore(doc, bank);
    for (std::size_t i = 0; i < store.size(); ++i)
        data.insert(data.end(), store.recordBytes(i), store.recordBytes(i) + store.recordSize());
    return data;
}

// Writes whole records from place `first` on, until the data or the bank runs out. With records of
// 10 bytes, 25 bytes fill two places and the last 5 are ignored; data beyond the end of the bank
// is ignored too.
void storeRecords(CMDIDoc& doc, BankIndex bank, std::size_t first, const std::vector<std::uint8_t>& data)
{
    RecordStore& store = *bankStore(doc, bank);
    const std::size_t size = store.recordSize();
    for (std::size_t i = 0; (i + 1) * size <= data.size() && first + i < store.size(); ++i)
        std::copy_n(data.begin() + std::ptrdiff_t(i * size), size, store.recordBytes(first + i));
}

// Editing counts as part of the mode, so the edit buffer accepts a dump in either state.
bool programMode(int mode)
{
    return mode == sysex::kModeProgram || mode == sysex::kModeProgramEdit;
}

bool combinationMode(int mode)
{
    return mode == sysex::kModeCombination || mode == sysex::kModeCombinationEdit;
}

} // namespace

// Both edit buffers start as one record of zeros. Loading a default document gives the banks their
// full number of places, so that requests find records before a test has loaded any.
FakeInstrument::FakeInstrument(int globalChannel, int memberCode)
    : programEdit(sysex::kProgramBytes), combinationEdit(sysex::kCombinationBytes), channel(globalChannel),
      member(memberCode)
{
    loadMemory(CMDIDoc());
}

// Replaces the memory by a copy of the document's banks, except the solo bank. Each bank gets a
// fixed number of places whatever the document holds: a bank of 3 programs fills places 0 to 2 of
// 128, and records beyond the last place are left out.
void FakeInstrument::loadMemory(const CMDIDoc& doc)
{
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        if (bank == kBankSolo)
            continue;
        const RecordStore& from = *bankStore(doc, bank);
        RecordStore& to = *bankStore(memory, bank);
        const std::size_t places = bank == kBankDrums ? sysex::kDrumKitCount : bank == kBankGlobals ? 1 : 128;
        // Emptied first, so that places the document does not fill are new ones and keep nothing
        // from an earlier load.
        to.resize(0);
        to.resize(places);
        for (std::size_t i = 0; i < std::min(places, from.size()); ++i)
            std::copy_n(from.recordBytes(i), from.recordSize(), to.recordBytes(i));
    }
}

std::vector<std::uint8_t> FakeInstrument::ack() const
{
    return sysex::encode(sysex::dataLoadCompleted(channel));
}

std::vector<std::uint8_t> FakeInstrument::nak(int code) const
{
    return sysex::encode(sysex::dataLoadError(channel, code));
}

// Takes one message and gives the replies to it, none meaning silence. The faults are applied
// after answer has run, so a reply that is dropped or cut does not undo what the message changed
// in memory. Their order matters: each step looks only at replies that the steps before it have
// left.
std::vector<FakeInstrument::Answer> FakeInstrument::handle(std::span<const std::uint8_t> message)
{
    // Recorded before anything is decided, so messages that get no reply are listed as well.
    received.emplace_back(message.begin(), message.end());
    if (!enableExclusive)
        return {};
    std::vector<Answer> answers = answer(message);
    for (Answer& a : answers) {
        a.delay += answerDelay + lateBy;
        // Cleared after the first reply, so the extra delay hits one reply only; it waits through
        // messages that get none.
        lateBy = {};
    }
    // Counts down only on messages that have a reply. With 2, two messages are answered and the
    // instrument is silent from then on, because the count stays at 0.
    if (!answers.empty() && answersBeforeSilence) {
        if (*answersBeforeSilence == 0)
            answers.clear();
        else
            --*answersBeforeSilence;
    }
    // Unlike the silence above, this ends: once the count is used up, replies come through again.
    if (!answers.empty() && dropAnswers > 0) {
        --dropAnswers;
        answers.clear();
    }
    if (!answers.empty() && cutNextAnswerAfter) {
        Answer& first = answers.front();
        // The smaller size is taken so that a limit beyond the end adds no bytes. Even then the
        // reply is marked as never ending.
        first.bytes.resize(std::min(first.bytes.size(), *cutNextAnswerAfter));
        first.whole = false;
        answers.resize(1);
        cutNextAnswerAfter.reset();
    }
    // Byte 4 holds the function code, hence the test of the length. A reply that was just cut is
    // passed over.
    if (!answers.empty() && answers.front().whole && answers.front().bytes.size() > 4) {
        const auto function = sysex::functionOfCode(answers.front().bytes[4]);
        const bool dump = function == Function::ProgramDump || function == Function::CombinationDump ||
                          function == Function::DrumKitDump || function == Function::GlobalDump;
        if (dump && !strayBeforeDumps.empty()) {
            std::vector<Answer> stray;
            // The strays get the dump's own delay and stand before it in the list, so they go out
            // first. They are not used up: each later dump is preceded by them again.
            for (const auto& bytes : strayBeforeDumps)
                stray.push_back({bytes, answers.front().delay, true});
            answers.insert(answers.begin(), stray.begin(), stray.end());
        }
    }
    return answers;
}

// Works out the reply to one message and carries out what it asks. The checks run from the outside
// in: device inquiry, header, a format error set by the test, decoding, refused data, and only
// then the function itself. A message stopped by one of them changes neither memory, mode nor edit
// buffers.
std::vector<FakeInstrument::Answer> FakeInstrument::answer(std::span<const std::uint8_t> bytes)
{
    const auto single = [](std::vector<std::uint8_t> b) { return std::vector<Answer>{{std::move(b), {}}}; };
    // The device inquiry, for this channel or for any.
    if (bytes.size() == 6 && bytes[0] == 0xF0 && bytes[1] == 0x7E && bytes[3] == 0x06 && bytes[4] == 0x01) {
        // On channel 2 an inquiry to 0x02 or 0x7F is answered; one to 0x00 is met with silence.
        if (bytes[2] == 0x7F || bytes[2] == channel)
            return single(sysex::encode(sysex::deviceInquiryReply(channel, member, 1, 0)));
        return {};
    }
    // Messages for others get no reply at all, not an error. On channel 2 the third byte has to be
    // 0x32.
    if (bytes.size() < 6 || bytes[1] != sysex::kKorg || bytes[2] != 0x30 + channel || bytes[3] != sysex::kTrinity)
        return {};
    if (formatErrorNext) {
        const int code = *formatErrorNext;
        // The code is copied before the reset, which clears it so that only one message is
        // refused.
        formatErrorNext.reset();
        return single(sysex::encode(sysex::formatError(channel, code)));
    }
    sysex::Message m;
    try {
        m = sysex::decode(bytes);
    } catch (const sysex::SysexError& error) {
        const sysex::FaultKind kind = error.fault().kind;
        const int code = kind == sysex::FaultKind::UnknownFunction                                ? 1
                         : kind == sysex::FaultKind::ShortData || kind == sysex::FaultKind::LongData ? 0
                                                                                                 : 0x40;
        return single(sysex::encode(sysex::formatError(channel, code)));
    }
    // Dumps to the edit buffers are not among these, so a refusal that is set waits until data for
    // the memory comes.
    const bool toMemory = m.function == Function::ProgramDump || m.function == Function::CombinationDump ||
                          m.function == Function::DrumKitDump || m.function == Function::GlobalDump;
    if (toMemory && refuseNextData) {
        const int code = *refuseNextData;
        refuseNextData.reset();
        return single(nak(code));
    }
    switch (m.function) {
    case Function::ModeRequest:
        return single(sysex::encode(sysex::modeData(channel, mode, protectBits)));
    case Function::ModeChange:
        // A mode request after this reports the global data mode, not the value that was sent.
        mode = m.mode() == sysex::kModeGlobalChange ? sysex::kModeGlobalData : m.mode();
        return single(ack());
    case Function::CurrentProgramDump:
        // In any other mode the dump is refused and the edit buffer keeps its contents.
        if (!programMode(mode))
            return single(nak(sysex::kErrorWrongMode));
        programEdit = m.data;
        return single(ack());
    case Function::CurrentCombinationDump:
        if (!combinationMode(mode))
            return single(nak(sysex::kErrorWrongMode));
        combinationEdit = m.data;
        return single(ack());
    case Function::CurrentProgramRequest:
        return single(sysex::encode(sysex::currentProgramDump(channel, programEdit)));
    case Function::CurrentCombinationRequest:
        return single(sysex::encode(sysex::currentCombinationDump(channel, combinationEdit)));
    case Function::ProgramRequest:
    case Function::CombinationRequest: {
        const bool programs = m.function == Function::ProgramRequest;
        // Messages number the banks of each kind from 0, while the memory has programs in banks 0
        // to 3 and combinations in 4 to 7. Combination bank 1 is therefore bank 5 here.
        const BankIndex first = programs ? 0 : 4;
        std::vector<std::uint8_t> data;
        if (m.kind() == DumpKind::Single)
            data = record(memory, first + m.bank(), m.number());
        else if (m.kind() == DumpKind::Bank)
            data = bankData(memory, first + m.bank());
        else
            for (int b = 0; b < 4; ++b) {
                const auto bank = bankData(memory, first + b);
                data.insert(data.end(), bank.begin(), bank.end());
            }
        const sysex::Message dump = programs ? sysex::programDump(channel, m.kind(), m.bank(), m.number(), data)
                                             : sysex::combinationDump(channel, m.kind(), m.bank(), m.number(), data);
        return single(sysex::encode(dump));
    }
    case Function::DrumKitRequest: {
        const std::vector<std::uint8_t> data =
            m.kind() == DumpKind::Single ? record(memory, kBankDrums, m.number()) : bankData(memory, kBankDrums);
        return single(sysex::encode(sysex::drumKitDump(channel, m.kind(), m.number(), data)));
    }
    case Function::GlobalRequest: {
        std::vector<std::uint8_t> data = record(memory, kBankGlobals, 0);
        // Cut or filled up with zeros to the length set for this instrument, which is also the
        // only length it accepts in a global dump.
        data.resize(globalDumpBytes);
        return single(sysex::encode(sysex::globalDump(channel, data)));
    }
    case Function::ProgramDump:
    case Function::CombinationDump: {
        const bool programs = m.function == Function::ProgramDump;
        // Checked before anything is stored, so a protected memory stays entirely as it was.
        if (protectBits & (programs ? kProtectPrograms : kProtectCombinations))
            return single(nak(sysex::kErrorMemoryProtected));
        const BankIndex first = programs ? 0 : 4;
        // The data holds four banks in a row: for b = 2 it is read from record 256 on. Each call
        // gets everything up to the end of the data, and storeRecords stops when its 128 places
        // are full.
        if (m.kind() == DumpKind::Every)
            for (int b = 0; b < 4; ++b)
                storeRecords(memory, first + b, 0,
                             std::vector<std::uint8_t>(m.data.begin() + std::ptrdiff_t(b) * 128 *
                                                                            std::ptrdiff_t(kBanks[std::size_t(first)].recordSize),
                                                       m.data.end()));
        else
            storeRecords(memory, first + m.bank(), m.kind() == DumpKind::Single ? std::size_t(m.number()) : 0, m.data);
        return single(ack());
    }
    case Function::DrumKitDump:
        storeRecords(memory, kBankDrums, m.kind() == DumpKind::Single ? std::size_t(m.number()) : 0, m.data);
        return single(ack());
    case Function::GlobalDump:
        if (m.data.size() != globalDumpBytes)
            return single(sysex::encode(sysex::formatError(channel, sysex::kErrorWrongLength)));
        storeRecords(memory, kBankGlobals, 0, m.data);
        return single(ack());
    case Function::ProgramWriteRequest:
    case Function::CombinationWriteRequest: {
        const bool programs = m.function == Function::ProgramWriteRequest;
        if (protectBits & (programs ? kProtectPrograms : kProtectCombinations))
            return single(sysex::encode(sysex::writeError(channel, sysex::kErrorMemoryProtected)));
        // The request carries no data of its own: what is stored is the edit buffer, as the last
        // dump to it left it.
        storeRecords(memory, (programs ? 0 : 4) + m.bank(), std::size_t(m.number()),
                     programs ? programEdit : combinationEdit);
        return single(sysex::encode(sysex::writeCompleted(channel)));
    }
    default:
        return single(sysex::encode(sysex::formatError(channel, sysex::kErrorUnknownFunction)));
    }
}

/// One connection of the simulated system.
class FakeConnection final : public MidiTransport {
public:
    FakeConnection(FakeMidiSystem& system, std::string output, std::string input)
        : m_system(system), m_output(std::move(output)), m_input(std::move(input))
    {
        // Lets inject find this connection. The pointer is not owned, and the destructor takes it
        // out again.
        m_system.m_connections.push_back(this);
    }
    ~FakeConnection() override { std::erase(m_system.m_connections, this); }

    using MidiTransport::send;
    // The instrument handles the message before this returns, but its replies are queued with
    // their own times and wait for receive. If progress throws, the message is never delivered.
    void send(std::span<const std::uint8_t> message, const MidiSendProgress& progress) override
    {
        if (m_output.empty())
            throw MidiError("No MIDI output port is open.");
        throwWhenLost();
        const MidiTime start = m_system.m_clock.now();
        // The instrument has the message once its last byte is off the wire;
        // a paced sender waits that long, an unpaced one does not.
        const MidiTime arrival = start + wireTime(message.size());
        if (m_paced) {
            // In pieces, as the real port goes, so that progress moves.
            constexpr std::size_t kPiece = 256;
            // Progress is the total so far: 600 bytes are reported as 256, 512 and 600. The loop
            // is left from inside, after the report, so that the last, shorter piece is reported
            // too. Each time is reckoned from the same start.
            for (std::size_t done = std::min(kPiece, message.size());; done = std::min(done + kPiece, message.size())) {
                m_system.m_clock.advanceTo(start + wireTime(done));
                if (progress)
                    progress(done);
                if (done == message.size())
                    break;
            }
        } else if (progress) {
            progress(message.size());
        }
        // Without pacing and wire timing the message counts as arrived the moment it is sent.
        m_system.deliver(m_output, message, m_system.m_instrument.wireTiming || m_paced ? arrival : start);
    }

    // Takes the first message if it is complete by the deadline, and moves the clock only as far
    // as its arrival. Otherwise the clock goes all the way to the deadline and nothing is
    // returned.
    std::optional<std::vector<std::uint8_t>> receive(MidiTime deadline) override
    {
        if (m_input.empty())
            throw MidiError("No MIDI input port is open.");
        throwWhenLost();
        // A message that never ends holds back what comes after it.
        if (!m_pending.empty() && m_pending.front().whole && m_pending.front().at <= deadline) {
            m_system.m_clock.advanceTo(m_pending.front().at);
            std::vector<std::uint8_t> bytes = std::move(m_pending.front().bytes);
            m_pending.pop_front();
            return bytes;
        }
        m_system.m_clock.advanceTo(deadline);
        return std::nullopt;
    }

    void discardReceived() override
    {
        const MidiTime now = m_system.m_clock.now();
        // A message that never ends goes as soon as it has begun, which frees those behind it. A
        // whole one still coming in stays, and so does everything after it.
        while (!m_pending.empty() && (m_pending.front().whole ? m_pending.front().at : m_pending.front().start) <= now)
            m_pending.pop_front();
    }

    // Tells how much of the next message has come in, without moving the clock or taking anything.
    // An empty result means that nothing is under way.
    std::optional<MidiArrival> arriving() override
    {
        const MidiTime now = m_system.m_clock.now();
        if (m_pending.empty() || m_pending.front().start > now)
            return MidiArrival{};
        const Pending& next = m_pending.front();
        if (next.whole && next.at <= now)
            return MidiArrival{}; // whole, waiting to be taken
        // The bytes come at the wire's rate from the start.
        const std::size_t perWire = next.at > next.start
                                        ? std::size_t((now - next.start).count() / wireTime(1).count())
                                        : next.bytes.size();
        // At least one byte, since the message has begun, and no more than it has. For a cut
        // message of 5 bytes, 20 byte times after its start, this gives 5, and the time returned
        // stays at the fifth byte, so the silence since then can be measured.
        const std::size_t bytes = std::min(next.bytes.size(), std::max<std::size_t>(perWire, 1));
        return MidiArrival{bytes, next.at > next.start ? std::min(now, next.start + wireTime(bytes)) : next.start};
    }

    void setPaced(bool paced) override { m_paced = paced; }
    MidiClock& clock() override { return m_system.m_clock; }

    [[nodiscard]] const std::string& input() const { return m_input; }

    /// A message for this connection's input, its bytes arriving from
    /// `start` until `at` (in order); one not `whole` never ends.
    void arrive(std::vector<std::uint8_t> bytes, MidiTime start, MidiTime at, bool whole)
    {
        // Sorted by the time of the last byte. A message with the same time goes behind those
        // already there, so equal times keep their order.
        const auto place = std::upper_bound(m_pending.begin(), m_pending.end(), at,
                                            [](MidiTime t, const Pending& pending) { return t < pending.at; });
        m_pending.insert(place, Pending{start, at, std::move(bytes), whole});
    }

private:
    void throwWhenLost() const
    {
        if (m_system.m_lost)
            throw MidiError("The MIDI system reported an error: the server is gone.");
    }

    struct Pending {
        // With `at`, this gives the span in which arriving counts bytes; if both are equal, all
        // bytes come at once.
        MidiTime start; ///< its first byte
        MidiTime at;    ///< its last byte: whole from then on
        std::vector<std::uint8_t> bytes;
        bool whole = true;
    };

    FakeMidiSystem& m_system;
    std::string m_output;
    std::string m_input;
    std::deque<Pending> m_pending;
    // Sends take up wire time on the clock unless setPaced turns that off.
    bool m_paced = true;
};

MidiPortNames FakeMidiSystem::ports()
{
    // Each list starts with a port that leads nowhere: deliver drops what is sent to "Nothing in",
    // and inject passes nothing to "Nothing out". Taking the first port of each therefore does not
    // reach the instrument.
    return {{"Nothing in", kOutput}, {"Nothing out", kInput}};
}

std::unique_ptr<MidiTransport> FakeMidiSystem::open(const std::string& output, const std::string& input)
{
    const MidiPortNames names = ports();
    // An empty name is allowed and leaves that direction closed; send or receive then throws when
    // it is used.
    if (!output.empty() && std::find(names.outputs.begin(), names.outputs.end(), output) == names.outputs.end())
        throw MidiError("There is no MIDI output port named \"" + output + "\".");
    if (!input.empty() && std::find(names.inputs.begin(), names.inputs.end(), input) == names.inputs.end())
        throw MidiError("There is no MIDI input port named \"" + input + "\".");
    return std::make_unique<FakeConnection>(*this, output, input);
}

std::unique_ptr<MidiTransport> FakeMidiSystem::openVirtual(const std::string&)
{
    throw MidiError("The simulated MIDI system has no ports of its own.");
}

void FakeMidiSystem::inject(std::vector<std::uint8_t> bytes, MidiTime at, std::optional<MidiTime> start, bool whole)
{
    // Every listening connection gets its own copy. Only those open now are reached, and nothing
    // is kept for later ones. Without a start time the whole message comes at one moment.
    for (FakeConnection* connection : m_connections)
        if (connection->input() == kInput)
            connection->arrive(bytes, start.value_or(at), at, whole);
}

namespace {

/// A port held in the simulated system's list until it goes.
class FakePortLock final : public MidiPortLock {
public:
    FakePortLock(std::mutex& mutex, std::vector<std::string>& locked, std::string name)
        : m_mutex(mutex), m_locked(locked), m_name(std::move(name))
    {
    }
    ~FakePortLock() override
    {
        // The mutex is the one tryLockPort holds, so the list is never changed from two threads at
        // once.
        const std::lock_guard lock(m_mutex);
        std::erase(m_locked, m_name);
    }

private:
    std::mutex& m_mutex;
    std::vector<std::string>& m_locked;
    std::string m_name;
};

} // namespace

// Does not wait: null means that the name is already held. The check and the entry happen under
// one lock, so two threads cannot both get the same port.
std::unique_ptr<MidiPortLock> FakeMidiSystem::tryLockPort(const std::string& name)
{
    const std::lock_guard lock(m_lockMutex);
    if (std::find(m_locked.begin(), m_locked.end(), name) != m_locked.end())
        return nullptr;
    m_locked.push_back(name);
    return std::make_unique<FakePortLock>(m_lockMutex, m_locked, name);
}

std::vector<std::string> FakeMidiSystem::lockedPorts() const
{
    // Held until the copy is made, so the caller gets a consistent list that later changes do not
    // touch.
    const std::lock_guard lock(m_lockMutex);
    return m_locked;
}

void FakeMidiSystem::deliver(const std::string& output, std::span<const std::uint8_t> message, MidiTime arrival)
{
    if (output != kOutput)
        return;
    for (FakeInstrument::Answer& answer : m_instrument.handle(message)) {
        // One answer at a time on the instrument's output.
        const MidiTime start = std::max(arrival + answer.delay, m_instrumentFree);
        const MidiTime at = m_instrument.wireTiming ? start + wireTime(answer.bytes.size()) : start;
        m_instrumentFree = at;
        inject(std::move(answer.bytes), at, start, answer.whole);
    }
}

} // namespace quorvex::test

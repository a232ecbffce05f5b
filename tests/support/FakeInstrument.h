#pragma once

// core
#include "core/document/CMDIDoc.h"
#include "core/ui/MidiTransport.h"

// std
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

/// A Trinity that lives in the tests: it answers the messages of the
/// instrument's MIDI implementation as the instrument does, keeps a memory
/// and edit buffers, and can be told to misbehave.
namespace quorvex::test {

class FakeConnection;

/// The instrument's side of the protocol, without any wire.
class FakeInstrument {
public:
    /// One answer and how long after the message it goes out.
    struct Answer {
        std::vector<std::uint8_t> bytes;
        MidiTime delay{};
        bool whole = true; ///< false: only `bytes` come, and the message never ends
    };

    explicit FakeInstrument(int channel = 0, int member = 0x01);

    /// Fills the memory from a document: each bank's records from place 0,
    /// the rest of every bank zero records, as a fresh instrument has.
    void loadMemory(const CMDIDoc& doc);

    /// The answers to one whole message, in order (none while Enable
    /// Exclusive is off, for other channels and other makers).
    std::vector<Answer> handle(std::span<const std::uint8_t> message);

    // --- state ---
    CMDIDoc memory;                          ///< 4 x 128 programs and combinations, 24 kits, the global block
    std::vector<std::uint8_t> programEdit;   ///< the program edit buffer (433 bytes)
    std::vector<std::uint8_t> combinationEdit;
    int channel = 0;
    int member = 0x01;
    int mode = 2;          ///< as mode data reports it: 0 Combi, 1 Combi Edit, 2 Prog, 3 Prog Edit, 8 Global
    int protectBits = 0;   ///< bit 0 programs, 1 combinations, 2 multi
    bool enableExclusive = true;
    std::size_t globalDumpBytes = GlobalRecord::kSize; ///< the data size of the global dump it sends
    std::vector<std::vector<std::uint8_t>> received;   ///< every message it was sent

    // --- misbehaviour ---
    MidiTime answerDelay = std::chrono::milliseconds(5); ///< before every answer
    bool wireTiming = false;   ///< answers take their bytes' time on the wire (simulated transports)
    int dropAnswers = 0;       ///< so many of the next answers are lost (what they answer still happens)
    MidiTime lateBy{};         ///< added to the next answer's delay once
    std::optional<int> refuseNextData;  ///< the next dump to memory is refused with 24 and this code
    std::optional<int> formatErrorNext; ///< the next message is answered with 26 and this code
    /// Answers so many more messages, then falls silent, as an instrument
    /// whose cable is pulled.
    std::optional<int> answersBeforeSilence;
    /// The next answer stops after so many bytes and never ends, as when a
    /// cable is pulled in the middle of a dump.
    std::optional<std::size_t> cutNextAnswerAfter;
    /// Sent before each answer that is a dump: what another transfer asked
    /// for on the same ports, as two programs sharing an instrument see.
    std::vector<std::vector<std::uint8_t>> strayBeforeDumps;

private:
    std::vector<Answer> answer(std::span<const std::uint8_t> message);
    std::vector<std::uint8_t> ack() const;
    std::vector<std::uint8_t> nak(int code) const;
};

/// A clock that moves only when the transports wait; in real time (for the
/// GUI's progress dialog) it is the steady clock, and waiting takes that long.
class SimulatedClock final : public MidiClock {
public:
    [[nodiscard]] MidiTime now() const override
    {
        if (m_realTime)
            return std::chrono::duration_cast<MidiTime>(std::chrono::steady_clock::now() - m_start);
        return m_now;
    }
    void advanceTo(MidiTime t)
    {
        if (m_realTime)
            std::this_thread::sleep_until(m_start + t);
        else if (t > m_now)
            m_now = t;
    }
    void setRealTime(bool realTime)
    {
        m_realTime = realTime;
        m_start = std::chrono::steady_clock::now() - m_now;
    }

private:
    MidiTime m_now{};
    bool m_realTime = false;
    std::chrono::steady_clock::time_point m_start;
};

/// A MIDI system on simulated time with the fake instrument at two of its
/// ports ("Fake Trinity in" to send to, "Fake Trinity out" to receive from)
/// and, for detection, a silent pair ("Nothing in", "Nothing out"). Sending
/// takes the message's wire time while paced; answers arrive after the
/// instrument's delays.
class FakeMidiSystem final : public MidiSystem {
public:
    static constexpr const char* kOutput = "Fake Trinity in";
    static constexpr const char* kInput = "Fake Trinity out";

    explicit FakeMidiSystem(FakeInstrument& instrument) : m_instrument(instrument) {}

    std::string apiName() const override { return "JACK"; }
    MidiPortNames ports() override;
    std::unique_ptr<MidiTransport> open(const std::string& output, const std::string& input) override;
    std::unique_ptr<MidiTransport> openVirtual(const std::string& name) override;

    /// The connection to the fake instrument.
    [[nodiscard]] std::unique_ptr<MidiTransport> connect() { return open(kOutput, kInput); }

    [[nodiscard]] SimulatedClock& clock() { return m_clock; }
    /// A message the instrument sends of its own accord, arriving whole at
    /// `at`; its bytes arrive from `start` on (`at` when not given). A
    /// message not `whole` stops at its last byte and never arrives whole.
    void inject(std::vector<std::uint8_t> bytes, MidiTime at, std::optional<MidiTime> start = std::nullopt,
                bool whole = true);

    std::unique_ptr<MidiPortLock> tryLockPort(const std::string& name) override;
    /// From now on every connection's sends and receives fail, as when the
    /// MIDI system goes away (a JACK server that ends).
    void loseSystem() { m_lost = true; }
    /// The ports locked now; safe from any thread.
    [[nodiscard]] std::vector<std::string> lockedPorts() const;

private:
    friend class FakeConnection;
    /// A message sent on `output`, arriving at the other end at `arrival`.
    void deliver(const std::string& output, std::span<const std::uint8_t> message, MidiTime arrival);

    FakeInstrument& m_instrument;
    SimulatedClock m_clock;
    MidiTime m_instrumentFree{}; ///< when the instrument's output is free for its next answer
    std::vector<FakeConnection*> m_connections;
    bool m_lost = false;
    mutable std::mutex m_lockMutex;
    std::vector<std::string> m_locked;
};

} // namespace quorvex::test

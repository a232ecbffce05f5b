// What a transfer takes as an answer, when it gives up waiting, what a
// receive stopped part-way keeps, its progress and its port, against the
// fake instrument on simulated time.

// tests
#include "FakeInstrument.h"
#include "PcgBuilder.h"

// core
#include "core/sysex/Message.h"
#include "core/transfer/PortChoice.h"
#include "core/transfer/ReceivedDocument.h"
#include "core/transfer/TransferError.h"
#include "core/transfer/TransferPlan.h"
#include "core/transfer/TransferRunner.h"
#include "core/transfer/TransferTask.h"
#include "core/ui/MidiSettings.h"

// gtest
#include <gtest/gtest.h>

// std
#include <thread>

namespace quorvex::test {
namespace {

using namespace std::chrono_literals;

// Drives TransferRunner through send and receive plans, and TransferTask through a port that is
// already taken, then compares the bytes that end up in a document or in the instrument with those
// expected. The two documents, memory and file, hold differing records, so a bank's bytes tell
// which side they came from. A test spoils the instrument's behaviour by setting its fields before
// or during a run and reads the TransferResult or the TransferError that ended it. Two further
// tests need no instrument: they check the progress wording and how a typed port name is matched.
class AnswerTest : public ::testing::Test {
protected:
    AnswerTest()
    {
        // The records must be in memory before loadMemory hands them to the instrument.
        fillAllBanks(memory);
        instrument.loadMemory(memory);
        fillAllBanksDiffering(file);
    }

    /// Runs the plan to its error.
    TransferError stopped(const TransferPlan& plan, TransferRunner& runner)
    {
        try {
            runner.run(plan);
        } catch (const TransferError& error) {
            return error;
        }
        // Reached when the run ended normally. ADD_FAILURE marks the test failed but does not
        // leave the function, so a placeholder error still has to be returned.
        ADD_FAILURE() << "the transfer did not stop";
        return TransferError(TransferError::Kind::Port, "");
    }

    /// Every place of a bank, for a send of all of it.
    static std::vector<int> wholeBank()
    {
        std::vector<int> items(128);
        for (int i = 0; i < 128; ++i)
            items[std::size_t(i)] = i;
        return items;
    }

    /// A dump as the instrument sends it.
    static std::vector<std::uint8_t> programBankDump(const CMDIDoc& doc, int bank)
    {
        return sysex::encode(sysex::programDump(0, sysex::DumpKind::Bank, bank, 0, bankRecordBytes(doc, bank)));
    }

    CMDIDoc memory;
    CMDIDoc file;
    FakeInstrument instrument;
    // Members are built in the order they are declared: the system needs the instrument and the
    // transport needs the system. They are destroyed in reverse, so the connection goes first.
    FakeMidiSystem system{instrument};
    std::unique_ptr<MidiTransport> transport = system.connect();
};

TEST_F(AnswerTest, OnlyTheDumpAskedForIsTakenTheRestPassedOverAndCounted)
{
    // What another program on the same ports asked for comes first.
    struct Case {
        const char* name;
        std::vector<std::vector<std::uint8_t>> stray;
    };
    // Each stray differs from the dump of Program B in one respect: its bank, its extent or its
    // type. The combination dump carries bank number 1, as Program B does, but its records come
    // from document bank 5, since combinations start at bank 4.
    const Case cases[] = {
        {"another bank", {programBankDump(memory, 0)}},
        {"a single program of the bank asked for",
         {sysex::encode(sysex::programDump(0, sysex::DumpKind::Single, 1, 5, bankRecordBytes(memory, 1, 5, 1)))}},
        {"combinations of the same letter",
         {sysex::encode(sysex::combinationDump(0, sysex::DumpKind::Bank, 1, 0, bankRecordBytes(memory, 5)))}},
        {"two banks", {programBankDump(memory, 2), programBankDump(memory, 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        instrument.strayBeforeDumps = c.stray;
        TransferRunner runner(*transport, {});
        const TransferResult result = runner.run(receivePlan(ReceiveWhat::ProgramBank, 1, 0));
        // Counted per message: the case with two stray banks gives 2, the others 1.
        EXPECT_EQ(result.passedOver, c.stray.size());
        CMDIDoc received;
        fillReceivedDocument(result.dumps, received);
        EXPECT_EQ(bankRecordBytes(received, 1), bankRecordBytes(memory, 1));
        // These are the banks the strays were taken from, together with Program A. A stray that
        // was stored rather than passed over would leave records in one of them.
        for (const BankIndex other : {0, 2, 3, 5})
            EXPECT_EQ(bankStore(received, other)->size(), 0u) << other;
    }
    EXPECT_EQ(passedOverText(1), "1 message not asked for was passed over.");
    EXPECT_EQ(passedOverText(2), "2 messages not asked for were passed over.");
}

TEST_F(AnswerTest, SilenceIsNoticedWithinSecondsOfTheLastByte)
{
    // With wire timing each byte takes simulated time, and with no answer delay the moment of the
    // last byte can be computed exactly below.
    instrument.wireTiming = true;
    instrument.answerDelay = 0ms;
    struct Case {
        const char* name;
        std::function<void()> misbehave;
        // Places the start of the silence on the clock; 0 means that it starts as soon as the
        // request has gone out.
        std::size_t bytesBeforeSilence; ///< of the answer
        const char* words;
    };
    const Case cases[] = {
        {"no answer at all", [&] { instrument.enableExclusive = false; }, 0, "does not answer"},
        {"a cable pulled in the middle of a bank", [&] { instrument.cutNextAnswerAfter = 30000; }, 30000,
         "stopped in the middle of Program C: nothing more came after 30000 of its bytes"},
        {"a cable pulled after the first bytes", [&] { instrument.cutNextAnswerAfter = 10; }, 10,
         "stopped in the middle of Program C"},
    };
    const MidiTime request = wireTime(9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case switches answers off for good, so they are switched on again before the
        // next case does its own damage.
        instrument.enableExclusive = true;
        c.misbehave();
        TransferRunner runner(*transport, {});
        const MidiTime start = system.clock().now();
        const TransferError error = stopped(receivePlan(ReceiveWhat::ProgramBank, 2, 0), runner);
        EXPECT_EQ(error.kind(), TransferError::Kind::NoAnswer);
        EXPECT_NE(std::string(error.what()).find(c.words), std::string::npos) << error.what();
        // Silence starts after the request's 9 bytes and the part of the answer that still came.
        // At MIDI's 3125 bytes a second, 30000 bytes last 9.6 s, so a limit counted from the
        // request would fail this case.
        const MidiTime silentFrom = start + request + wireTime(c.bytesBeforeSilence);
        EXPECT_GE(system.clock().now() - silentFrom, 2s);
        EXPECT_LE(system.clock().now() - silentFrom, 3s);
        // The cases share one transport, so what a cut answer left behind must not be read as the
        // start of the next one.
        transport->discardReceived();
    }

    // A whole bank on the wire takes 20 s and is not cut short.
    instrument.enableExclusive = true;
    // The wait is measured from the last byte, which is why a transfer far longer than the 2 to 3
    // s limit still completes.
    TransferRunner runner(*transport, {});
    EXPECT_EQ(runner.run(receivePlan(ReceiveWhat::ProgramBank, 2, 0)).dumps.size(), 1u);
}

TEST_F(AnswerTest, AReceiveStoppedPartWayKeepsTheBanksThatArrivedWhole)
{
    struct Case {
        const char* name;
        /// Done as the third request goes.
        std::function<void(FakeInstrument&, FakeMidiSystem&, TransferRunner&)> stop;
        TransferError::Kind kind;
        const char* words;
    };
    // Four ways to end the same receive, each with its own error kind. What had arrived by then
    // must be kept whichever way it ended.
    const Case cases[] = {
        {"silence", [](FakeInstrument& i, FakeMidiSystem&, TransferRunner&) { i.dropAnswers = 1; },
         TransferError::Kind::NoAnswer, "The instrument stopped answering: Program C did not come (request 3 of 10)."},
        {"a refusal", [](FakeInstrument& i, FakeMidiSystem&, TransferRunner&) { i.formatErrorNext = 0; },
         TransferError::Kind::Refused, "The instrument did not take Program C"},
        {"the MIDI system lost", [](FakeInstrument&, FakeMidiSystem& s, TransferRunner&) { s.loseSystem(); },
         TransferError::Kind::Port, "the server is gone"},
        {"cancel", [](FakeInstrument&, FakeMidiSystem&, TransferRunner& r) { r.cancel(); },
         TransferError::Kind::Cancelled, "The receive was cancelled."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own instrument, system and connection, because a lost MIDI system or
        // a dropped answer would otherwise carry over into the next case.
        FakeInstrument fresh;
        fresh.loadMemory(memory);
        FakeMidiSystem freshSystem(fresh);
        const auto connection = freshSystem.connect();
        TransferRunner runner(*connection, {});
        bool done = false;
        runner.setProgress([&](const TransferProgress& p) {
            // Messages count from 1, so 3 is the request for Program C, with A and B already in.
            // Several reports can carry the same number; the flag makes the stop happen once.
            if (!done && p.message == 3) {
                done = true;
                c.stop(fresh, freshSystem, runner);
            }
        });
        const TransferError error = stopped(receivePlan(ReceiveWhat::Everything, 0, 0), runner);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_NE(std::string(error.what()).find(c.words), std::string::npos) << error.what();
        EXPECT_EQ(error.arrived(), (std::vector<std::string>{"Program A", "Program B"}));
        // Ten dumps were asked for and two arrived, which leaves eight, beginning with the one
        // that was under way.
        ASSERT_EQ(error.missing().size(), 8u);
        EXPECT_EQ(error.missing().front(), "Program C");
        // The first 54 characters end inside "Program D", enough to show the order and the wording
        // without repeating the whole list.
        EXPECT_EQ(arrivedWholeText(error).substr(0, 54), "Program A and Program B arrived whole; Program C, Prog");
        CMDIDoc received;
        EXPECT_TRUE(fillReceivedDocument(error.receivedDumps(), received).empty());
        EXPECT_EQ(bankRecordBytes(received, 0), bankRecordBytes(memory, 0));
        EXPECT_EQ(bankRecordBytes(received, 1), bankRecordBytes(memory, 1));
        // The bank that was interrupted leaves no records at all, not a part of them.
        EXPECT_EQ(bankStore(received, 2)->size(), 0u);
    }
}

TEST_F(AnswerTest, ProgressMovesInsideAMessageAndNeverReadsZeroBeforeTheEnd)
{
    instrument.wireTiming = true;
    // Sending and receiving report progress by different paths, so both are run for the same bank.
    for (const TransferPlan& plan : {sendItemsPlan(file, 1, wholeBank(), 0),
                                     receivePlan(ReceiveWhat::ProgramBank, 1, 0)}) {
        TransferRunner runner(*transport, {});
        std::vector<TransferProgress> seen;
        runner.setProgress([&](const TransferProgress& p) { seen.push_back(p); });
        runner.run(plan);
        std::size_t inside = 0; // reports part-way through the bank's own message or answer
        for (const TransferProgress& p : seen) {
            // Zero seconds is allowed at the very start and at the end; strictly between them at
            // least 1 must be shown, even when less than a second remains.
            if (p.bytesDone < p.bytesTotal && p.bytesDone > 0) {
                EXPECT_GE(secondsLeft(p), 1) << p.bytesDone << " of " << p.bytesTotal;
            }
            // The margin of 1000 bytes at both ends leaves out short messages and the edges of the
            // bank, so what is counted are reports from well inside the long one.
            if (p.what == "Program B" && p.bytesDone > 1000 && p.bytesDone + 1000 < p.bytesTotal)
                ++inside;
        }
        EXPECT_GT(inside, 100u);
        EXPECT_EQ(secondsLeft(seen.back()), 0);
    }
}

TEST(TransferProgressText, TheStepIsNamedAndCancelSaysWhenItTakesEffect)
{
    TransferProgress p;
    p.what = "Program B";
    p.message = 2;
    p.messages = 10;
    p.messageSize = 63352;
    p.asksForDump = true;
    p.phase = TransferPhase::Sending;
    EXPECT_EQ(progressStepText(p), "Asking for Program B (2 of 10)");
    p.phase = TransferPhase::Waiting;
    EXPECT_EQ(progressStepText(p), "Waiting for Program B (2 of 10)");
    p.phase = TransferPhase::Receiving;
    EXPECT_EQ(progressStepText(p), "Receiving Program B (2 of 10)");
    // Empty text means that there is nothing to explain, because cancelling takes effect without
    // delay.
    EXPECT_EQ(cancelEffectText(p), ""); // a receive stops at once

    p.asksForDump = false;
    // With a single message the "(2 of 10)" part is dropped, although message still holds 2.
    p.messages = 1;
    p.phase = TransferPhase::Waiting;
    EXPECT_EQ(progressStepText(p), "Waiting for the instrument to take Program B");
    p.phase = TransferPhase::Sending;
    EXPECT_EQ(progressStepText(p), "Sending Program B");
    // The seconds come from the bytes still to go at 3125 a second, rounded up. After 31676 of
    // 63352 bytes, 31676 remain: 10.1 s, shown as 11. After 62000, 1352 remain, about 0.4 s, and
    // the text is empty.
    const std::pair<std::size_t, const char*> sent[] = {
        {31676, "Program B is half sent; it finishes in 11 s, then nothing more is sent."},
        {16000, "Program B is a quarter sent; it finishes in 16 s, then nothing more is sent."},
        {1000, "Program B is just starting to be sent; it finishes in 20 s, then nothing more is sent."},
        {62000, ""}, // less than a second left: at once
    };
    for (const auto& [bytes, text] : sent) {
        p.messageSent = bytes;
        EXPECT_EQ(cancelEffectText(p), text) << bytes;
    }
    // This flag goes before phase and name: the phase is still Sending and what is still "Program
    // B", yet neither shows in the text.
    p.protectCheck = true;
    EXPECT_EQ(progressStepText(p), "Asking whether the instrument's memory is protected");
}

TEST_F(AnswerTest, CancelInTheMiddleOfABankLetsItFinishAndSendsNothingMore)
{
    TransferPlan plan = sendItemsPlan(file, 1, wholeBank(), 0);
    const TransferPlan bankC = sendItemsPlan(file, 2, wholeBank(), 0);
    // Joining the first step of a second plan gives one plan of two bank messages, so there is
    // something left to hold back after the cancel.
    plan.steps.push_back(bankC.steps.front());
    TransferRunner runner(*transport, {});
    std::string said;
    runner.setProgress([&](const TransferProgress& p) {
        // Fires once, at the first report with at least half of the bank sent. The text is taken
        // before cancel() so that it describes the state the user would see when deciding.
        if (said.empty() && p.what == "Program B" && p.messageSent * 2 >= p.messageSize) {
            said = cancelEffectText(p);
            runner.cancel();
        }
    });
    const TransferError error = stopped(plan, runner);
    // Compares the beginning only, since the seconds depend on which report first passed the half.
    EXPECT_EQ(said.rfind("Program B is half sent; it finishes in ", 0), 0u) << said;
    EXPECT_STREQ(error.what(), "The transfer was cancelled after 1 of 2 messages.");
    // Bank B holds the file's records, so the message under way was completed; bank C still holds
    // the instrument's own, so the second was never stored.
    EXPECT_EQ(bankRecordBytes(instrument.memory, 1), bankRecordBytes(file, 1));
    EXPECT_EQ(bankRecordBytes(instrument.memory, 2), bankRecordBytes(memory, 2));
}

TEST_F(AnswerTest, ASecondTransferOnAPortWaitsForTheFirst)
{
    const MidiSettings settings{FakeMidiSystem::kOutput, FakeMidiSystem::kInput, 0, true};
    for (const bool cancelWhileWaiting : {false, true}) {
        SCOPED_TRACE(cancelWhileWaiting);
        std::unique_ptr<MidiPortLock> first = system.tryLockPort(FakeMidiSystem::kOutput);
        ASSERT_TRUE(first);
        // A port that is taken yields an empty pointer at once; tryLockPort itself does not wait.
        EXPECT_FALSE(system.tryLockPort(FakeMidiSystem::kOutput));
        instrument.received.clear();
        TransferTask second(system, settings, receivePlan(ReceiveWhat::Global, 0, 0));
        // run() blocks while the port is taken, so it needs its own thread; this one goes on to
        // release the lock or to cancel.
        std::thread worker([&] { second.run(); });
        while (second.stepText().find("Waiting for another transfer") == std::string::npos)
            std::this_thread::yield();
        EXPECT_EQ(second.stepText(), "Waiting for another transfer on the MIDI port \"Fake Trinity in\" to end");
        if (cancelWhileWaiting)
            second.cancel();
        else
            first.reset(); // the first transfer ends
        // The thread must have ended before result and error are read.
        worker.join();
        EXPECT_EQ(second.result().has_value(), !cancelWhileWaiting) << second.error();
        EXPECT_EQ(instrument.received.size(), cancelWhileWaiting ? 0u : 1u);
        if (cancelWhileWaiting) {
            EXPECT_EQ(second.error(), "The transfer was cancelled before anything was sent.");
        }
        // When the second was cancelled, the first still holds its lock here. In the other round
        // the pointer is already empty and reset does nothing.
        first.reset();
        EXPECT_TRUE(system.lockedPorts().empty()); // the second let go too
    }
}

TEST(PortNames, APortIsNamedWholeOrByAPartThatNamesItAlone)
{
    const std::vector<std::string> names{"Fake Trinity in:Fake Trinity", "Fake Trinity out:Fake Trinity",
                                         "Midi Through:Port-0", "Trinity", "Trinity 2"};
    struct Case {
        const char* typed;
        const char* port;        ///< the one meant; null when none or several
        std::size_t several = 0; ///< ports a part names
    };
    // An exact whole name wins, then a part is looked for without regard to case. "trinity" equals
    // no name exactly and is part of four of them, all but "Midi Through:Port-0"; "fake" is part
    // of two.
    const Case cases[] = {
        {"Fake Trinity in:Fake Trinity", "Fake Trinity in:Fake Trinity"},
        {"fake trinity IN", "Fake Trinity in:Fake Trinity"},
        {"MIDI THROUGH", "Midi Through:Port-0"},
        {"Trinity", "Trinity"}, // a whole name goes before the parts of others
        {"trinity", nullptr, 4},
        {"fake", nullptr, 2},
        {"Korg", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        try {
            const std::string port = matchPort(names, c.typed, "output");
            ASSERT_TRUE(c.port);
            EXPECT_EQ(port, c.port);
        } catch (const AmbiguousPortName& error) {
            // A case that expects a port, or none, has several at 0, so ending up here fails it.
            EXPECT_EQ(error.ports().size(), c.several) << error.what();
        } catch (const MidiError& error) {
            EXPECT_FALSE(c.port);
            EXPECT_EQ(c.several, 0u);
            EXPECT_NE(std::string(error.what()).find("There is no MIDI output port named"), std::string::npos);
        }
    }
    try {
        (void)matchPort(names, "fake", "input");
        // Without this, a call that returned a port would pass unnoticed, as the check on the text
        // sits in the handler.
        ADD_FAILURE() << "not refused";
    } catch (const AmbiguousPortName& error) {
        EXPECT_STREQ(error.what(), "\"fake\" is in the names of 2 MIDI input ports: \"Fake Trinity in:Fake Trinity\", "
                                   "\"Fake Trinity out:Fake Trinity\". Give more of the name.");
    }
}

} // namespace
} // namespace quorvex::test

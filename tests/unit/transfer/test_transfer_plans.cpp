// The transfer plans against the fake instrument, on simulated time.

// tests
#include "FakeInstrument.h"
#include "PcgBuilder.h"

// core
#include "core/sysex/Message.h"
#include "core/transfer/InstrumentDetection.h"
#include "core/transfer/ReceivedDocument.h"
#include "core/transfer/TransferError.h"
#include "core/transfer/TransferPlan.h"
#include "core/transfer/TransferRunner.h"

// gtest
#include <gtest/gtest.h>

namespace quorvex::test {
namespace {

using namespace std::chrono_literals;

/// A fake instrument whose memory holds a full, patterned document, and a
/// connection to it.
class TransferTest : public ::testing::Test {
protected:
    TransferTest()
    {
        fillAllBanks(instrumentDoc);
        instrument.loadMemory(instrumentDoc);
        // The file's records differ from the instrument's in every byte pattern.
        fillAllBanksDiffering(fileDoc);
    }

    // Makes a new runner for each call, so a cancel or a progress handler never carries over to
    // the next transfer, while the connection stays the same. Errors pass through to the caller.
    TransferResult run(const TransferPlan& plan, TransferSettings settings = {})
    {
        TransferRunner runner(*transport, settings);
        return runner.run(plan);
    }

    /// Runs the plan and returns the error it stops with.
    TransferError failure(const TransferPlan& plan, TransferSettings settings = {})
    {
        // The result of a transfer that succeeds is dropped. In that case the test is marked as
        // failed but goes on, and the error returned at the end is there just because the function
        // has to return one.
        try {
            run(plan, settings);
        } catch (const TransferError& error) {
            return error;
        }
        ADD_FAILURE() << "the transfer did not fail";
        return TransferError(TransferError::Kind::Port, "");
    }

    CMDIDoc instrumentDoc;
    CMDIDoc fileDoc;
    // The order of these three matters: the system is built from the instrument and the connection
    // comes from the system. Destruction runs the other way round, so the connection goes first.
    FakeInstrument instrument;
    FakeMidiSystem system{instrument};
    std::unique_ptr<MidiTransport> transport = system.connect();
};

TEST_F(TransferTest, EachReceiveMakesANewDocumentOfWhatTheInstrumentHolds)
{
    struct Case {
        ReceiveWhat what;
        int bank;
        std::vector<BankIndex> banks;
    };
    // `bank` counts within its kind, while `banks` holds indexes into the table of all banks. The
    // combination banks start at index 4, so combination bank 2 is index 6. Everything covers both
    // kinds, the drum kits and the global block, but not Solo.
    const Case cases[] = {
        {ReceiveWhat::ProgramBank, 1, {1}},
        {ReceiveWhat::CombinationBank, 2, {6}},
        {ReceiveWhat::DrumKits, 0, {kBankDrums}},
        {ReceiveWhat::Global, 0, {kBankGlobals}},
        {ReceiveWhat::Everything, 0, {0, 1, 2, 3, 4, 5, 6, 7, kBankDrums, kBankGlobals}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.what));
        const TransferResult result = run(receivePlan(c.what, c.bank, 0));
        CMDIDoc doc;
        EXPECT_TRUE(fillReceivedDocument(result.dumps, doc).empty());
        // Goes through the whole table, so that a dump put into the wrong bank shows as a bank
        // that should have stayed empty.
        for (BankIndex bank = 0; bank < kBankCount; ++bank) {
            const bool wanted = std::find(c.banks.begin(), c.banks.end(), bank) != c.banks.end();
            if (wanted)
                EXPECT_EQ(bankRecordBytes(doc, bank), bankRecordBytes(instrumentDoc, bank)) << kBanks[std::size_t(bank)].label;
            else
                EXPECT_EQ(bankStore(doc, bank)->size(), 0u) << kBanks[std::size_t(bank)].label;
        }
    }
}

// `receivedAs` turns an index of the table into what a receive plan takes. Solo gives no value,
// and neither do the indexes just outside the table, -1 and `kBankCount`.
TEST_F(TransferTest, ABankOfTheTableIsReceivedAloneAndSoloNotAtAll)
{
    for (BankIndex bank = 0; bank < kBankCount; ++bank) {
        const std::string_view label = kBanks[std::size_t(bank)].label;
        const std::optional<ReceivedBank> received = receivedAs(bank);
        ASSERT_EQ(received.has_value(), bank != kBankSolo) << label;
        if (!received)
            continue;
        CMDIDoc doc;
        EXPECT_TRUE(fillReceivedDocument(run(receivePlan(received->what, received->bank, 0)).dumps, doc).empty());
        // The banks that were not asked for are compared with an empty list of bytes, so each must
        // hold no records.
        for (BankIndex other = 0; other < kBankCount; ++other)
            EXPECT_EQ(bankRecordBytes(doc, other), other == bank ? bankRecordBytes(instrumentDoc, bank)
                                                                  : std::vector<std::uint8_t>{})
                << label << " into " << kBanks[std::size_t(other)].label;
    }
    EXPECT_FALSE(receivedAs(-1));
    EXPECT_FALSE(receivedAs(kBankCount));
}

// The dump itself is received without an error; it is refused when the document is filled. One
// line then tells both sizes, and no part of the block is taken over.
TEST_F(TransferTest, AGlobalDumpOfAnotherSizeIsLeftOutAndSaidSo)
{
    instrument.globalDumpBytes = 1172;
    const TransferResult result = run(receivePlan(ReceiveWhat::Global, 0, 0));
    CMDIDoc doc;
    const auto leftOut = fillReceivedDocument(result.dumps, doc);
    ASSERT_EQ(leftOut.size(), 1u);
    EXPECT_NE(leftOut[0].find("1172 bytes, not the 1177"), std::string::npos);
    EXPECT_TRUE(doc.m_globals.empty());
}

TEST_F(TransferTest, SentItemsArriveAtTheirPlacesAndNothingElseChanges)
{
    struct Case {
        BankIndex bank;
        std::vector<int> items;
        std::size_t messages; ///< after the mode request
    };
    std::vector<int> wholeBank(128);
    for (int i = 0; i < 128; ++i)
        wholeBank[std::size_t(i)] = i;
    // A complete bank goes as a single message, anything less as one message for each item: 128
    // programs or all 24 kits make 1, while combinations 0 and 127 make 2.
    const Case cases[] = {
        {1, {3, 4, 5, 6, 7}, 5},
        {0, wholeBank, 1},
        {6, {0, 127}, 2},
        {5, wholeBank, 1},
        {kBankDrums, {2, 23}, 2},
        {kBankDrums, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, 1},
        {kBankGlobals, {0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kBanks[std::size_t(c.bank)].label);
        instrument.loadMemory(instrumentDoc);
        // The messages of the case before must go, since the count below is for this case alone.
        // The extra 1 in it is the mode request that opens the transfer.
        instrument.received.clear();
        run(sendItemsPlan(fileDoc, c.bank, c.items, 0));
        EXPECT_EQ(instrument.received.size(), 1 + c.messages);
        for (BankIndex bank = 0; bank < kBankCount; ++bank) {
            if (bank == kBankSolo)
                continue;
            const std::size_t places = bankStore(instrument.memory, bank)->size();
            // Compares place by place, so a record that landed one place off fails both where it
            // is missing and where it does not belong. The assertion is fatal, which ends the test
            // at the first wrong place.
            for (std::size_t place = 0; place < places; ++place) {
                const bool sent = bank == c.bank && std::find(c.items.begin(), c.items.end(), int(place)) != c.items.end();
                const CMDIDoc& expected = sent ? fileDoc : instrumentDoc;
                ASSERT_EQ(bankRecordBytes(instrument.memory, bank, place, 1), bankRecordBytes(expected, bank, place, 1))
                    << kBanks[std::size_t(bank)].label << " " << place;
            }
        }
    }
}

TEST_F(TransferTest, AWholeDocumentGoesToTheSamePlacesLeavingOutSolo)
{
    // With 10 records the bank must not go as a whole: places 0 to 9 take the file's programs and
    // places 10 to 127 keep the instrument's, which the last two checks confirm.
    fileDoc.m_programBanks[3].resize(10); // a bank that is not full goes item by item
    const TransferPlan plan = sendDocumentPlan(fileDoc, 0);
    EXPECT_EQ(plan.note, "128 Solo programs were left out: the instrument's MIDI implementation gives the Solo bank "
                         "no address.");
    run(plan);
    for (BankIndex bank : {0, 1, 2, 4, 5, 6, 7, kBankDrums, kBankGlobals})
        EXPECT_EQ(bankRecordBytes(instrument.memory, bank), bankRecordBytes(fileDoc, bank)) << kBanks[std::size_t(bank)].label;
    EXPECT_EQ(bankRecordBytes(instrument.memory, 3, 0, 10), bankRecordBytes(fileDoc, 3));
    EXPECT_EQ(bankRecordBytes(instrument.memory, 3, 10), bankRecordBytes(instrumentDoc, 3, 10));
}

// The refusal comes while the plan is being made, before there is a runner. The four causes are a
// bank without an address, an empty selection, a drum kit to audition and a document with nothing
// in it.
TEST_F(TransferTest, WhatHasNoPlaceInTheInstrumentIsRefusedBeforeAnythingIsSent)
{
    for (const auto& make : std::vector<std::function<TransferPlan()>>{
             [&] { return sendItemsPlan(fileDoc, kBankSolo, std::vector<int>{0}, 0); },
             [&] { return sendItemsPlan(fileDoc, 0, std::vector<int>{}, 0); },
             [&] { return auditionPlan(fileDoc, kBankDrums, 0, 0); },
             [&] { return sendDocumentPlan(CMDIDoc(), 0); },
         }) {
        try {
            (void)make();
            ADD_FAILURE() << "no refusal";
        } catch (const TransferError& error) {
            EXPECT_EQ(error.kind(), TransferError::Kind::Unsendable) << error.what();
        }
    }
    EXPECT_TRUE(instrument.received.empty());
}

TEST_F(TransferTest, AuditionPlaysTheItemFromTheEditBufferWithoutStoringIt)
{
    // Starts in another mode, so that the audition has to change it before the program can go to
    // the edit buffer.
    instrument.mode = sysex::kModeCombination;
    run(auditionPlan(fileDoc, 2, 9, 0));
    EXPECT_EQ(instrument.mode, sysex::kModeProgramEdit);
    EXPECT_EQ(instrument.programEdit, bankRecordBytes(fileDoc, 2, 9, 1));

    const TransferResult combination = run(auditionPlan(fileDoc, 7, 4, 0));
    EXPECT_EQ(instrument.mode, sysex::kModeCombinationEdit);
    EXPECT_EQ(instrument.combinationEdit, bankRecordBytes(fileDoc, 7, 4, 1));
    // A combination goes alone, without its programs, so the note has to say that the ones in the
    // instrument will sound.
    EXPECT_NE(combination.note.find("play the programs the instrument holds"), std::string::npos);

    // Neither audition may have stored anything in the program banks 0 to 3 or the combination
    // banks 4 to 7.
    for (BankIndex bank = 0; bank < 8; ++bank)
        EXPECT_EQ(bankRecordBytes(instrument.memory, bank), bankRecordBytes(instrumentDoc, bank));
}

TEST_F(TransferTest, EveryRefusalStopsTheTransferWithItsCauseInWords)
{
    struct Case {
        const char* name;
        std::function<void(FakeInstrument&)> setUp;
        TransferError::Kind kind;
        const char* words;
    };
    // Each case sets one fault before the connection is made. The value in `refuseNextData` is the
    // error code of the refusal; one without words of its own is shown in hexadecimal, so 0x40
    // reads "error code 40". A lost answer and an instrument that is silent from the start end in
    // the same advice.
    const Case cases[] = {
        {"program memory protected", [](FakeInstrument& f) { f.protectBits = 1; }, TransferError::Kind::Refused,
         "Turn Memory Protect Program off"},
        {"refused with protect", [](FakeInstrument& f) { f.refuseNextData = 0; }, TransferError::Kind::Refused,
         "refused Program B 003: its memory is protected"},
        {"no such program", [](FakeInstrument& f) { f.refuseNextData = 1; }, TransferError::Kind::Refused,
         "no such bank, program or parameter"},
        {"wrong mode", [](FakeInstrument& f) { f.refuseNextData = 2; }, TransferError::Kind::Refused,
         "not in a mode that takes this message"},
        {"other", [](FakeInstrument& f) { f.refuseNextData = 0x40; }, TransferError::Kind::Refused, "error code 40"},
        {"format error", [](FakeInstrument& f) { f.formatErrorNext = 0; }, TransferError::Kind::Refused,
         "did not take the mode request: its data length was wrong"},
        {"silence", [](FakeInstrument& f) { f.enableExclusive = false; }, TransferError::Kind::NoAnswer,
         "Enable Exclusive is on"},
        {"lost answer", [](FakeInstrument& f) { f.dropAnswers = 1; }, TransferError::Kind::NoAnswer,
         "Enable Exclusive is on"},
    };
    const std::vector<int> items{3, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new instrument for each case, because a fault set for one case could otherwise still
        // be active in the next.
        FakeInstrument fresh;
        fresh.loadMemory(instrumentDoc);
        c.setUp(fresh);
        FakeMidiSystem freshSystem(fresh);
        // Replaces the fixture's connection, since `failure` sends through that member.
        transport = freshSystem.connect();
        const TransferError error = failure(sendItemsPlan(fileDoc, 1, items, 0));
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_NE(std::string(error.what()).find(c.words), std::string::npos) << error.what();
        // Items 3 and 4 must be as they were, whatever stopped the transfer.
        EXPECT_EQ(bankRecordBytes(fresh.memory, 1, 3, 2), bankRecordBytes(instrumentDoc, 1, 3, 2));
        // The connection goes before the system it belongs to.
        transport.reset();
    }
}

TEST_F(TransferTest, ALostAcknowledgementStopsAfterWhatArrived)
{
    const std::vector<int> items{10, 11, 12};
    instrument.received.clear();
    // The mode data and the first ACK come; the second ACK is lost.
    TransferRunner runner(*transport, {});
    bool dropped = false;
    runner.setProgress([&](const TransferProgress& p) {
        // Messages are counted from 1 and the mode request is told apart by `protectCheck`, so
        // this is the dump of item 11. The flag keeps a second report for the same message from
        // dropping another answer.
        if (!dropped && !p.protectCheck && p.message == 2) { // the second dump is going out
            instrument.dropAnswers = 1;
            dropped = true;
        }
    });
    try {
        runner.run(sendItemsPlan(fileDoc, 0, items, 0));
        FAIL() << "no failure";
    } catch (const TransferError& error) {
        EXPECT_EQ(error.kind(), TransferError::Kind::NoAnswer);
        EXPECT_NE(std::string(error.what()).find("nothing came back for Program A 011 (message 2 of 3)"),
                  std::string::npos)
            << error.what();
    }
    // The three are the mode request and the dumps of items 10 and 11.
    EXPECT_EQ(instrument.received.size(), 3u); // nothing after the unanswered message
    // Item 11 was stored although its acknowledgement got lost, so both records are the file's. A
    // missing answer does not mean that the data did not arrive.
    EXPECT_EQ(bankRecordBytes(instrument.memory, 0, 10, 2), bankRecordBytes(fileDoc, 0, 10, 2));
    EXPECT_EQ(bankRecordBytes(instrument.memory, 0, 12, 1), bankRecordBytes(instrumentDoc, 0, 12, 1));
}

TEST_F(TransferTest, AnswersLateWithinTheTimeOutAreTakenLaterOnesAreNot)
{
    const std::vector<int> items{0};
    TransferSettings settings;
    // 100 ms inside the allowance must pass and 100 ms beyond it must fail.
    instrument.lateBy = settings.answerAllowance - 100ms;
    EXPECT_NO_THROW(run(sendItemsPlan(fileDoc, 0, items, 0), settings));

    instrument.lateBy = settings.answerAllowance + 100ms;
    EXPECT_EQ(failure(sendItemsPlan(fileDoc, 0, items, 0), settings).kind(), TransferError::Kind::NoAnswer);
    // The late answer, come after that transfer gave up, is not taken for
    // the next one's.
    system.clock().advanceTo(system.clock().now() + 1s);
    // The next transfer's first answer is dropped, so the old one is the only answer that could be
    // mistaken for it.
    instrument.dropAnswers = 1;
    EXPECT_EQ(failure(sendItemsPlan(fileDoc, 0, items, 0), settings).kind(), TransferError::Kind::NoAnswer);
}

TEST_F(TransferTest, OtherChannelsOtherMakersAndUnaskedMessagesArePassedOver)
{
    // Set 1 ms ahead, so that the four messages come in while the transfer is already waiting for
    // its answer.
    const MidiTime soon = system.clock().now() + 1ms;
    system.inject(sysex::encode(sysex::dataLoadError(5, 0)), soon);           // another instrument's refusal
    system.inject({0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7}, soon);                // another maker
    system.inject(sysex::encode(sysex::modeData(0, 2, 0)), soon);             // not what is waited for
    system.inject({0x90, 0x3C, 0x40}, soon);                                  // a note
    // The transfer uses channel 0. Had the refusal on channel 5 been taken as its own, it would
    // have stopped with an error here.
    EXPECT_NO_THROW(run(auditionPlan(fileDoc, 0, 1, 0)));
    EXPECT_EQ(instrument.programEdit, bankRecordBytes(fileDoc, 0, 1, 1));
}

TEST_F(TransferTest, CancelStopsBeforeTheNextMessage)
{
    TransferRunner runner(*transport, {});
    runner.setProgress([&](const TransferProgress& p) {
        // The sum is 528 bytes: 6 for the mode request, 11 for its answer, 505 for the dump and 6
        // for the acknowledgement. Cancelling at exactly this point falls between two messages.
        if (p.bytesDone == 6 + 11 + 505 + 6) // the mode request and the first dump, answered
            runner.cancel();
    });
    instrument.received.clear();
    try {
        runner.run(sendItemsPlan(fileDoc, 2, std::vector<int>{0, 1, 2, 3}, 0));
        FAIL() << "not cancelled";
    } catch (const TransferError& error) {
        EXPECT_EQ(error.kind(), TransferError::Kind::Cancelled);
        // The mode request is not among the messages counted here, though it is in `received`: 1
        // of 4 dumps went out, and the instrument saw 2 messages.
        EXPECT_STREQ(error.what(), "The transfer was cancelled after 1 of 4 messages.");
    }
    EXPECT_EQ(instrument.received.size(), 2u);
}

TEST_F(TransferTest, AReceiveCancelledWhileItWaitsStopsAtOnce)
{
    // The answer would take 10 s and the time-out is longer still, so neither can end the wait
    // within the one second allowed below. That leaves the cancel as the cause.
    instrument.lateBy = 10s;
    TransferSettings settings;
    settings.answerAllowance = 30s;
    TransferRunner runner(*transport, settings);
    runner.setProgress([&](const TransferProgress&) { runner.cancel(); }); // after the request went
    const MidiTime start = system.clock().now();
    EXPECT_THROW(runner.run(receivePlan(ReceiveWhat::Global, 0, 0)), TransferError);
    EXPECT_LT(system.clock().now() - start, 1s);
}

TEST_F(TransferTest, ProgressCountsEveryByteAndEndsAtItsTotal)
{
    const TransferPlan plan = sendItemsPlan(fileDoc, 0, std::vector<int>{0, 1, 2}, 0);
    TransferRunner runner(*transport, {});
    std::vector<TransferProgress> seen;
    runner.setProgress([&](const TransferProgress& p) { seen.push_back(p); });
    runner.run(plan);
    // Fatal, because `back()` below must not be called on an empty vector.
    ASSERT_FALSE(seen.empty());
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i].bytesDone, seen[i - 1].bytesDone);
    EXPECT_EQ(seen.back().bytesDone, seen.back().bytesTotal);
    // Bytes received count as well as bytes sent: 17 for the mode request and its answer, then 511
    // for each dump with its acknowledgement, 1550 in all.
    EXPECT_EQ(seen.back().bytesTotal, 6 + 11 + 3 * (505 + 6));
}

TEST_F(TransferTest, PacedOutputHoldsTheWireRateAndTimeOutsGrowWithSize)
{
    instrument.wireTiming = true;
    // Without a delay of the instrument's own, the time passed is exactly that of the 9 bytes sent
    // and the 63352 received, so the check can ask for equality on the simulated clock.
    instrument.answerDelay = 0ms;
    const TransferPlan plan = receivePlan(ReceiveWhat::ProgramBank, 0, 0);
    const MidiTime start = system.clock().now();
    run(plan); // a 20-second dump: its time-out allows for it
    EXPECT_EQ(system.clock().now() - start, wireTime(9) + wireTime(63352));

    TransferRunner runner(*transport, {});
    // MIDI carries 3125 bytes a second, so the 62847 bytes between the two sizes take about 20.1
    // s, and the time-out has to grow by nearly as much.
    EXPECT_GT(runner.answerTimeout(63352) - runner.answerTimeout(505), 19s);

    const MidiTime unpaced = system.clock().now();
    TransferSettings settings;
    settings.paced = false;
    instrument.wireTiming = false;
    run(sendItemsPlan(fileDoc, 0, std::vector<int>{0}, 0), settings);
    // At the wire rate a 505-byte dump alone would take about 160 ms, so staying below 20 ms shows
    // that the output was not held back.
    EXPECT_LT(system.clock().now() - unpaced, 20ms);
}

TEST(TransferText, TheQuestionNamesWhatGoesWhere)
{
    EXPECT_EQ(sendItemsQuestion(1, std::vector<int>{3, 4, 5, 6, 7}),
              "Send 5 programs to Program B 003\u2013007 in the instrument? They replace what is there.");
    EXPECT_EQ(sendItemsQuestion(4, std::vector<int>{9}),
              "Send 1 combination to Combination A 009 in the instrument? It replaces what is there.");
    // Neighbouring numbers are joined into a range, even when there are just two of them, and a
    // number standing alone stays single: 2, 3, 4 becomes 002–004 and 11, 12 becomes 011–012.
    EXPECT_EQ(placesText(std::vector<int>{0, 2, 3, 4, 9, 11, 12}), "000, 002\u2013004, 009, 011\u2013012");
    // Channels are counted from 0 in the code and from 1 in the text, so channel 15 has to end the
    // sentence as 16.
    EXPECT_EQ(noAnswerText(15).substr(noAnswerText(15).size() - 3), "16.");
}

// The inquiry has to report both the port it was sent on and the one the answer came in on, along
// with the channel the instrument was built with.
TEST(InstrumentDetection, TheInquiryPairsThePortsItWentOutAndCameBackOn)
{
    FakeInstrument instrument(4, 0x20);
    FakeMidiSystem system(instrument);
    const auto found = detectInstruments(system, 300ms);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].output, FakeMidiSystem::kOutput);
    EXPECT_EQ(found[0].input, FakeMidiSystem::kInput);
    EXPECT_EQ(found[0].channel, 4);
    EXPECT_EQ(found[0].model, "TR-Rack");

    // An instrument that does not answer gives an empty list, not an error.
    instrument.enableExclusive = false;
    EXPECT_TRUE(detectInstruments(system, 300ms).empty());
}

} // namespace
} // namespace quorvex::test

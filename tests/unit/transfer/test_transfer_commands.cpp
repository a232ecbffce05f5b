// The program's Tools items for the instrument, in the headless port against
// the fake instrument on simulated time.

// tests
#include "../app/FakeDocumentWindows.h"
#include "ViewHarness.h"
#include "FakeInstrument.h"
#include "PcgBuilder.h"

// core
#include "core/app/CMDIApp.h"
#include "core/routing/CommandRouter.h"
#include "core/ui/MidiSettings.h"
#include "core/transfer/AuditionAsYouGo.h"
#include "core/transfer/CReceiveDlg.h"
#include "core/transfer/TransferCommands.h"
#include "core/ui/HeadlessDialogWindow.h"
#include "core/view/CMyFormView.h"

// gtest
#include <gtest/gtest.h>

namespace quorvex::test {
namespace {

// Runs the Tools commands from the outside, as a user would: dialogs and answers are queued on a
// HeadlessPort, a command is run, and the port's messages, status texts and progress captions are
// checked beside the bytes in the documents and in the fake instrument. Whatever a dialog is to do
// must be queued before the command that opens it. MidiSettings saved in the port's profile carry
// the ports, the channel and the audition option from one command to the next. Send and Audition
// work on a view's selection; Receive goes through the application and opens a new document.
TEST(MidiSettings, KeptInTheProfileByName)
{
    HeadlessPort port;
    EXPECT_EQ(MidiSettings::load(port.profile()), MidiSettings{});
    const MidiSettings chosen{"USB MIDI 1 out", "USB MIDI 1 in", 15, false, true};
    chosen.save(port.profile());
    EXPECT_EQ(MidiSettings::load(port.profile()), chosen);
    // The profile holds the channel as text from 1 to 16, while the field runs from 0 to 15. Text
    // outside that range, with a trailing letter or with no number falls back to channel 0.
    for (const char* bad : {"0", "17", "x", "3x", ""}) {
        port.profile().setString("MIDI", "Channel", bad);
        EXPECT_EQ(MidiSettings::load(port.profile()).channel, 0) << bad;
    }
}

TEST(MidiSettings, OpenWithoutAMidiSystemSayingHowToGetOne)
{
    HeadlessPort port; // no MIDI system
    port.queueDialog(IDD_MIDI_SETTINGS, [](HeadlessDialogWindow& w) {
        const std::string found = w.staticText(IDC_MIDI_FOUND).text();
        EXPECT_EQ(found.rfind("There is no MIDI system.", 0), 0u) << found;
        EXPECT_NE(found.find("Start a JACK server"), std::string::npos) << found;
        EXPECT_NE(found.find("ALSA sequencer"), std::string::npos) << found;
        // Detect asks again, and says the same while there is still none.
        w.click(IDC_MIDI_DETECT);
        // Asking again must neither add to the text nor replace it while the situation is the
        // same.
        EXPECT_EQ(w.staticText(IDC_MIDI_FOUND).text(), found);
        w.selectComboEntry(IDC_MIDI_CHANNEL, 4);
        // Entry 1 of the pacing list is the unpaced one; it comes back as false in the settings
        // below.
        w.selectComboEntry(IDC_MIDI_PACING, 1);
        w.click(IDOK);
    });
    runMidiSettings(port);
    // The checks inside the handler run only if the dialog opens. An empty queue proves that it
    // did.
    EXPECT_EQ(port.pendingDialogs(), 0u);
    EXPECT_TRUE(port.messageBoxes().empty());
    // The port names stay empty because none could be found, but channel and pacing are kept all
    // the same.
    EXPECT_EQ(MidiSettings::load(port.profile()), (MidiSettings{"", "", 4, false}));
}

/// A view on a file document, the fake instrument on the port.
class TransferCommandsTest : public ::testing::Test {
protected:
    TransferCommandsTest()
    {
        fillAllBanks(memory);
        instrument.loadMemory(memory);
        // The document gets far fewer records than the instrument: three in Program A, ten in
        // Program B and two drum kits, so that a send replaces part of a bank.
        fillBank(doc, 0, 3, "File");
        fillBank(doc, 1, 10, "File");
        fillBank(doc, kBankDrums, 2, "Kit");
        h.port().setMidiSystem(&system);
        // The view was filled before the records were there.
        h.showBank(1);
        h.showBank(0);
    }

    CMDIDoc memory;
    FakeInstrument instrument;
    FakeMidiSystem system{instrument};
    CMDIDoc doc;
    // Declared last because it holds a view on doc, which has to exist before it and outlive it.
    ViewHarness h{doc};
};

TEST_F(TransferCommandsTest, SendAsksWhatGoesWhereAndStoresOnlyWhenTold)
{
    h.showBank(1);
    h.select({3, 4, 5, 6, 7});
    ASSERT_TRUE(h.enabled(ID_TOOLS_SEND));
    // Answering No shows that the question comes before anything is sent: the instrument's list of
    // received messages is still empty afterwards.
    h.answerNextQuestion(IDNO);
    h.run(ID_TOOLS_SEND);
    EXPECT_EQ(h.messages().back(),
              "Send 5 programs to Program B 003\u2013007 in the instrument? They replace what is there.");
    EXPECT_TRUE(instrument.received.empty());

    // No answer is queued this time, and the send goes ahead.
    h.run(ID_TOOLS_SEND);
    EXPECT_EQ(bankRecordBytes(instrument.memory, 1, 3, 5), bankRecordBytes(doc, 1, 3, 5));
    // Records 8 and 9 come right after the range 3 to 7 and must still be the instrument's own; a
    // range one too long would show here.
    EXPECT_EQ(bankRecordBytes(instrument.memory, 1, 8, 2), bankRecordBytes(memory, 1, 8, 2));
    EXPECT_EQ(h.port().statusTexts().back(), "Sent Program B 003\u2013007 to the instrument.");
    // A single caption for two runs: the one answered with No did not get as far as a transfer.
    EXPECT_EQ(h.port().progressCaptions(), std::vector<std::string>{"Send To Instrument"});
    // Sending reads the document, so it must not make it ask to be saved.
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(TransferCommandsTest, ARefusalIsSaidAndTheDocumentStaysAsItWas)
{
    instrument.protectBits = 1;
    // Taken before the refused send, to show that a failure leaves the document's bytes as they
    // were.
    const auto before = bankRecordBytes(doc, 0);
    h.select({0});
    h.run(ID_TOOLS_SEND);
    EXPECT_NE(h.messages().back().find("Turn Memory Protect Program off"), std::string::npos);
    EXPECT_EQ(bankRecordBytes(doc, 0), before);
    EXPECT_FALSE(doc.IsModified());

    // Protection is lifted before the next fault is set, so that the second message can come from
    // the silent instrument alone.
    instrument.protectBits = 0;
    instrument.enableExclusive = false;
    h.run(ID_TOOLS_AUDITION);
    EXPECT_NE(h.messages().back().find("Enable Exclusive is on"), std::string::npos);
}

TEST_F(TransferCommandsTest, TheRulesSayWhySendAndAuditionAreOff)
{
    struct Case {
        BankIndex bank;
        std::vector<int> selection;
        bool send, audition;
    };
    // Send takes one or more items. Audition takes exactly one, and not a drum kit, so the last
    // row allows Send and refuses Audition although one item is selected.
    const Case cases[] = {
        {0, {1}, true, true},
        {0, {0, 1}, true, false},
        {0, {}, false, false},
        {kBankDrums, {0}, true, false},
    };
    for (const Case& c : cases) {
        h.showBank(c.bank);
        h.select(c.selection);
        EXPECT_EQ(h.enabled(ID_TOOLS_SEND), c.send) << c.bank;
        EXPECT_EQ(h.enabled(ID_TOOLS_AUDITION), c.audition) << c.bank;
    }
    // The bank gets a record and a selection first, so that neither an empty bank nor an empty
    // selection can be the reason given.
    fillBank(doc, kBankSolo, 1, "Solo");
    h.showBank(kBankSolo);
    h.select({0});
    EXPECT_EQ(h.state(ID_TOOLS_SEND).reason, "the Solo bank has no address in the instrument's memory");
}

TEST_F(TransferCommandsTest, AuditionPlaysTheItemAndSaysSo)
{
    h.select({2});
    h.run(ID_TOOLS_AUDITION);
    // The record is compared with the instrument's programEdit, where an auditioned program lands,
    // not with its bank memory.
    EXPECT_EQ(instrument.programEdit, bankRecordBytes(doc, 0, 2, 1));
    EXPECT_EQ(h.port().statusTexts().back(), "Playing Program A 002 on the instrument.");
}

/// A port on which the user acts while a transfer runs, as the program's
/// port lets them.
class PortWithUserDuringTransfers : public HeadlessPort {
public:
    std::function<void()> duringNextTransfer;

    void runWithProgress(std::string_view caption, ProgressTask& task) override
    {
        // The hook is taken out before it is called, so it runs for one transfer and cannot run
        // again from a transfer that it starts itself.
        if (auto during = std::exchange(duringNextTransfer, nullptr))
            during();
        // The real run comes after the hook. To the caller the transfer is already under way while
        // the user acts.
        HeadlessPort::runWithProgress(caption, task);
    }
};

TEST_F(TransferCommandsTest, AuditionAsYouGoPlaysTheLatestSelectionOneTransferAtATime)
{
    // The follower works on this port rather than on the harness's own, so the captions and status
    // texts counted here come from the follower alone.
    PortWithUserDuringTransfers port;
    port.setMidiSystem(&system);
    AuditionAsYouGo follower(port);
    // Stands in for the user: it changes the selection and tells the follower, which nothing else
    // in this setup does.
    const auto move = [&](std::vector<int> items) {
        h.select(items);
        follower.selectionMoved(h.view());
    };

    // Off until the option is checked.
    move({1});
    follower.OnIdle();
    EXPECT_TRUE(port.progressCaptions().empty());
    MidiSettings settings;
    settings.auditionAsYouGo = true;
    // Saved after the follower was built, so the option has to be picked up from the profile
    // later, not just at construction.
    settings.save(port.profile());
    EXPECT_TRUE(MidiSettings::load(port.profile()).auditionAsYouGo);

    // Moves in a row play where they end, once the program is idle.
    move({2});
    // Two moves without an idle between them make one transfer, for the place where the second one
    // ended.
    move({1});
    EXPECT_TRUE(port.progressCaptions().empty());
    follower.OnIdle();
    EXPECT_EQ(port.progressCaptions(), std::vector<std::string>{"Audition"});
    EXPECT_EQ(instrument.programEdit, bankRecordBytes(doc, 0, 1, 1));
    EXPECT_EQ(port.statusTexts().back(), "Playing Program A 001 on the instrument.");

    // Moves made while a transfer runs wait; only the latest plays after it.
    port.duringNextTransfer = [&] {
        move({2});
        // Without a guard this call would start a second transfer on a port that is in use. The
        // move to item 2 waits, and the next one replaces it.
        follower.OnIdle(); // idle inside the transfer: nothing more starts
        move({0});
        EXPECT_TRUE(follower.running());
    };
    move({2});
    follower.OnIdle();
    // One caption from before, one for item 2, and one for item 0, which was chosen last during
    // that transfer. The same OnIdle call plays the waiting move, so nothing is left running when
    // it returns.
    EXPECT_EQ(port.progressCaptions().size(), 3u);
    EXPECT_EQ(instrument.programEdit, bankRecordBytes(doc, 0, 0, 1));
    EXPECT_FALSE(follower.running());

    // None while a modal dialog is open: the move waits until it has closed.
    port.queueDialog(IDD_MIDI_SETTINGS, [&](HeadlessDialogWindow& w) {
        move({1});
        follower.OnIdle();
        w.click(IDCANCEL);
    });
    runMidiSettings(port);
    // Still 3: the idle call inside the dialog started nothing, and closing the dialog does not
    // play the move by itself.
    EXPECT_EQ(port.progressCaptions().size(), 3u);
    // The move was kept, not dropped, so the first idle call after the dialog plays it.
    follower.OnIdle();
    EXPECT_EQ(port.progressCaptions().size(), 4u);
    EXPECT_EQ(instrument.programEdit, bankRecordBytes(doc, 0, 1, 1));

    // A view that goes while its move waits is not played; nor is a drum kit,
    // nor two items; a failure is said in the status bar, with no message.
    move({2});
    // After this the follower must not touch the view again; the move that was waiting for it goes
    // too.
    follower.forget(h.view());
    follower.OnIdle();
    move({0, 1});
    follower.OnIdle();
    h.showBank(kBankDrums);
    move({0});
    follower.OnIdle();
    // Three idle calls after the last transfer, for a forgotten view, a double selection and a
    // drum kit, have added nothing.
    EXPECT_EQ(port.progressCaptions().size(), 4u);
    h.showBank(0);
    instrument.enableExclusive = false;
    move({1});
    follower.OnIdle();
    // The user did not ask for this transfer by a command, so a failure must not interrupt the
    // work with a message box.
    EXPECT_NE(port.statusTexts().back().find("Audition: "), std::string::npos) << port.statusTexts().back();
    EXPECT_TRUE(port.messageBoxes().empty());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(TransferCommandsTest, SettingsDetectTheInstrumentAndAreKept)
{
    // Counted from 0 here, so the dialog shows it as channel 7. It also differs from the default
    // of 0, so the settings below can only hold it through Detect.
    instrument.channel = 6;
    h.port().queueDialog(IDD_MIDI_SETTINGS, [](HeadlessDialogWindow& w) {
        w.click(IDC_MIDI_DETECT);
        EXPECT_EQ(w.staticText(IDC_MIDI_FOUND).text(), "Found a Trinity on channel 7.");
        w.selectComboEntry(IDC_MIDI_PACING, 1);
        w.click(IDOK);
    });
    runMidiSettings(h.port());
    // Detect filled in both port names as well as the channel; the user changed nothing but the
    // pacing.
    EXPECT_EQ(MidiSettings::load(h.port().profile()),
              (MidiSettings{FakeMidiSystem::kOutput, FakeMidiSystem::kInput, 6, false}));
    // The next transfer goes out on that channel, unpaced.
    h.select({0});
    h.run(ID_TOOLS_AUDITION);
    EXPECT_EQ(instrument.programEdit, bankRecordBytes(doc, 0, 0, 1));
}

/// The application, for Receive From Instrument.
class ReceiveCommandTest : public ::testing::Test {
protected:
    ReceiveCommandTest()
    {
        // Passed as a pointer in the constructor's body because windows is declared after app,
        // which it needs in its own constructor.
        app.SetMainWindow(&windows);
        fillAllBanks(memory);
        instrument.loadMemory(memory);
        port.setMidiSystem(&system);
    }

    // Queues the answer to the receive dialog and opens nothing itself, so it has to come before
    // the receive command.
    void choose(int choice)
    {
        port.queueDialog(IDD_RECEIVE, [choice](HeadlessDialogWindow& w) {
            w.selectComboEntry(IDC_RECEIVE_WHAT, choice);
            w.click(IDOK);
        });
    }

    CMDIDoc memory;
    FakeInstrument instrument;
    FakeMidiSystem system{instrument};
    HeadlessPort port;
    CMDIApp app{port};
    FakeDocumentWindows windows{app};
};

TEST_F(ReceiveCommandTest, WhatArrivesOpensInANewDocument)
{
    // Opens an empty document, so that the test can show it is left alone rather than filled.
    ASSERT_TRUE(app.ProcessShellCommand({}));
    CMDIDoc& open = *app.GetDocuments().front();
    choose(3); // Program C
    app.OnReceiveFromInstrument();
    ASSERT_EQ(app.GetDocuments().size(), 2u);
    const CMDIDoc& received = *app.GetDocuments().back();
    EXPECT_EQ(bankRecordBytes(received, 2), bankRecordBytes(memory, 2));
    EXPECT_EQ(bankStore(received, 0)->size(), 0u);
    // What was received is in no file yet, so the new document counts as changed from the start.
    EXPECT_TRUE(received.IsModified());
    EXPECT_FALSE(open.IsModified());
    EXPECT_EQ(bankStore(open, 2)->size(), 0u);
}

TEST_F(ReceiveCommandTest, UndoNeverTakesTheReceivedBanksAway)
{
    // Receive Program C into a new document, run an item command, Undo: the
    // received bank is back as it arrived, and there is nothing more to undo.
    const struct {
        int command;
        int dialog; // 0: none
    } commands[] = {{ID_SORT_ASCENDING, 0}, {ID_SORT_DESCENDING, 0}, {ID_MOVE_TOTOP, 0}, {ID_MOVE_UP, 0},
                    {ID_MOVE_DOWN, 0},      {ID_MOVE_TOBOTTOM, 0},   {ID_EDIT_CLEAR, 0}, {ID_EDIT_CUT, 0},
                    {ID_EDIT_RENAME, IDD_RENAME}, {ID_EDIT_CATEGORIES, IDD_SET_CATEGORIES}};
    for (const auto& c : commands) {
        choose(3);
        app.OnReceiveFromInstrument();
        // Each round receives into a document of its own, and the newest is the last in the list.
        // The earlier ones stay open.
        CMDIDoc& received = *app.GetDocuments().back();
        CMyFormView& view = *app.GetViews(received).front();
        HeadlessViewWindow& window = *windows.find(view).form;
        // The fake windows pass no events: the view is told as the form tells it.
        window.selectComboEntry(IDC_BANK, 2);
        view.OnSelchangeBank();
        // Neither the first nor the last item, so all the move commands have somewhere to move
        // them.
        window.selectListEntries(IDC_ITEMS, {1, 2});
        view.OnSelchangeItems();
        // The two commands that open a dialog would get no input unless it is queued before they
        // run.
        if (c.dialog == IDD_RENAME)
            port.queueDialog(IDD_RENAME, [](HeadlessDialogWindow& w) {
                w.setEditText(IDC_RENAME_ENTRY, "Renamed");
                w.click(IDOK);
            });
        if (c.dialog == IDD_SET_CATEGORIES)
            port.queueDialog(IDD_SET_CATEGORIES, [](HeadlessDialogWindow& w) {
                w.click(IDC_RADIO_A);
                w.selectComboEntry(IDC_FACTORY_COMBO, 7);
                w.click(IDOK);
            });
        ASSERT_TRUE(view.OnCmdMsg(c.command)) << c.command;
        // A command that changed nothing (a sort of a sorted bank) leaves no step.
        const bool changed = bankRecordBytes(received, 2) != bankRecordBytes(memory, 2);
        ASSERT_EQ(received.history().canUndo(), changed) << c.command;
        ASSERT_TRUE(view.OnCmdMsg(ID_EDIT_UNDO));
        EXPECT_EQ(bankRecordBytes(received, 2), bankRecordBytes(memory, 2)) << c.command;
        // The list must be filled again as well: after a clear or a cut, restoring the records
        // alone would leave it out of step with the bank.
        EXPECT_EQ(window.listBox(IDC_ITEMS).count(), 128) << c.command;
        // One Undo uses up the history, so the receive itself is not a step that could be undone.
        EXPECT_FALSE(received.history().canUndo()) << c.command;
        // Never saved as it is: saving it keeps a change.
        EXPECT_TRUE(received.IsModified());
        EXPECT_TRUE(received.history().hasChangesToSave(received)) << c.command;
    }
}

TEST_F(ReceiveCommandTest, TheActiveWindowAuditionsWhereTheUserMovesItsSelection)
{
    ASSERT_TRUE(app.ProcessShellCommand({}));
    CMDIDoc& doc = *app.GetDocuments().front();
    fillBank(doc, 0, 3, "Piano");
    CMyFormView& view = *app.GetActiveView();
    // The records were added behind the view's back, so its list is still that of an empty bank.
    view.FillList();
    HeadlessViewWindow& form = *windows.windows.front().form;
    // Joins the fake form to the view, so that selecting entries in the form reaches it as a
    // user's action would.
    form.setEventHandler([&view](int id, ControlEvent event) { view.OnControlEvent(id, event); });
    MidiSettings settings;
    settings.auditionAsYouGo = true;
    settings.save(port.profile());

    // A command's selection plays nothing; the user's does, when the program is idle.
    view.itemList()->setSelected(2, true);
    view.OnSelchangeItems();
    app.OnIdle();
    EXPECT_TRUE(port.progressCaptions().empty());
    form.selectListEntries(IDC_ITEMS, {1});
    app.OnIdle();
    EXPECT_EQ(instrument.programEdit, bankRecordBytes(doc, 0, 1, 1));
    // Typing a name counts as a move by the user and finds the item without regard to case.
    view.OnTypeToSelect("piano 002");
    app.OnIdle();
    EXPECT_EQ(instrument.programEdit, bankRecordBytes(doc, 0, 2, 1));
    EXPECT_EQ(port.progressCaptions().size(), 2u);
}

TEST_F(ReceiveCommandTest, EachChoiceReceivesWhatItNames)
{
    EXPECT_EQ(CReceiveDlg::choices(),
              (std::vector<std::string>{"Everything", "Program A", "Program B", "Program C", "Program D",
                                        "Combination A", "Combination B", "Combination C", "Combination D",
                                        "Drum Kits", "Globals"}));
    // Choice 0 is Everything, so a bank's choice is its index plus one: choice 4, Program D, is
    // bank 3, and choice 8, Combination D, is bank 7.
    const std::pair<int, BankIndex> cases[] = {{4, 3}, {5, 4}, {8, 7}, {9, kBankDrums}, {10, kBankGlobals}};
    for (const auto& [choice, bank] : cases) {
        choose(choice);
        app.OnReceiveFromInstrument();
        ASSERT_FALSE(app.GetDocuments().empty()) << choice;
        const CMDIDoc& received = *app.GetDocuments().back();
        // Looks at all banks: the chosen one must be as large as the instrument's, and the rest
        // must be empty.
        for (BankIndex other = 0; other < kBankCount; ++other)
            EXPECT_EQ(bankStore(received, other)->size(), other == bank ? bankStore(memory, bank)->size() : 0u)
                << choice << " " << kBanks[std::size_t(other)].label;
    }
}

TEST_F(ReceiveCommandTest, WithNoDocumentOpenTheMenuRunsSettingsAndReceive)
{
    // With no document window the route holds the application alone.
    CommandRouter router;
    router.setRoute({nullptr, nullptr, nullptr, &app, nullptr});
    EXPECT_TRUE(router.query(ID_TOOLS_MIDI_SETTINGS).enabled);
    EXPECT_TRUE(router.query(ID_TOOLS_RECEIVE).enabled);
    // Send needs a view with a selection, and this route has none.
    EXPECT_FALSE(router.query(ID_TOOLS_SEND).enabled);

    instrument.channel = 4;
    port.queueDialog(IDD_MIDI_SETTINGS, [](HeadlessDialogWindow& w) {
        w.click(IDC_MIDI_DETECT);
        w.click(IDOK);
    });
    ASSERT_TRUE(router.execute(ID_TOOLS_MIDI_SETTINGS, CommandSource::Menu));
    EXPECT_EQ(MidiSettings::load(port.profile()).channel, 4);

    choose(0); // everything
    ASSERT_TRUE(router.execute(ID_TOOLS_RECEIVE, CommandSource::Menu));
    ASSERT_EQ(app.GetDocuments().size(), 1u);
    const CMDIDoc& received = *app.GetDocuments().front();
    for (const BankIndex bank : {0, 3, kBankDrums})
        EXPECT_EQ(bankRecordBytes(received, bank), bankRecordBytes(memory, bank)) << bank;
    // The document takes over the channel it was received on, here the one that Detect found and
    // the settings kept.
    EXPECT_EQ(received.m_syxChannel, 4);
}

TEST_F(ReceiveCommandTest, AReceiveStoppedPartWayOffersWhatArrivedWhole)
{
    MidiSettings{FakeMidiSystem::kOutput, FakeMidiSystem::kInput, 0, true}.save(port.profile());
    // No comes first: there must be no document after it. Yes then makes one, which also gives the
    // checks after the loop a document to look at.
    for (const int answer : {IDNO, IDYES}) {
        // Set again for each round. Two answers bring Program A and B, so the silence falls on the
        // third request, Program C.
        instrument.answersBeforeSilence = 2;
        choose(0); // everything
        port.queueAnswer(answer);
        app.OnReceiveFromInstrument();
        const std::string question = port.lastMessage();
        EXPECT_EQ(question, "The instrument stopped answering: Program C did not come (request 3 of 10).\n\n"
                            "Program A and Program B arrived whole; Program C, Program D, Combination A, "
                            "Combination B, Combination C, Combination D, Drums and Globals did not. Open what "
                            "arrived as a new document?");
        EXPECT_EQ(port.messageBoxes().back().buttons, MessageBoxButtons::YesNo);
        ASSERT_EQ(app.GetDocuments().size(), answer == IDYES ? 1u : 0u);
    }
    const CMDIDoc& received = *app.GetDocuments().front();
    EXPECT_EQ(bankRecordBytes(received, 0), bankRecordBytes(memory, 0));
    EXPECT_EQ(bankRecordBytes(received, 1), bankRecordBytes(memory, 1));
    // Program C, which was interrupted, and a sample of the banks never reached are empty in the
    // opened document.
    for (const BankIndex bank : {2, 4, kBankDrums, kBankGlobals})
        EXPECT_EQ(bankStore(received, bank)->size(), 0u) << bank;
}

TEST_F(ReceiveCommandTest, SilenceOrCancelOpenNothing)
{
    instrument.enableExclusive = false;
    choose(0);
    app.OnReceiveFromInstrument();
    EXPECT_TRUE(app.GetDocuments().empty());
    EXPECT_NE(port.lastMessage().find("Enable Exclusive"), std::string::npos);

    // An instrument that takes its time, in real time, so that Cancel comes
    // while the receive waits.
    instrument.enableExclusive = true;
    instrument.answerDelay = std::chrono::seconds(30);
    // On simulated time the 30 s would pass at once and the wait would be over before a cancel
    // could fall into it.
    system.clock().setRealTime(true);
    MidiSettings{FakeMidiSystem::kOutput, FakeMidiSystem::kInput, 0, true}.save(port.profile());
    choose(0);
    // Set before the command, which does not return until the receive has ended.
    port.cancelNextProgressAt(0);
    app.OnReceiveFromInstrument();
    // Nothing had arrived whole, so the user is told about the cancel and is not asked whether to
    // open a document.
    EXPECT_TRUE(app.GetDocuments().empty());
    EXPECT_EQ(port.lastMessage(), "The receive was cancelled.");
}

} // namespace
} // namespace quorvex::test

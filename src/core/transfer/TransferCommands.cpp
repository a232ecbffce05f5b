// Talking to the instrument from the program: MIDI Settings and Receive From
// Instrument (the application's), Send To Instrument and Audition (the view's).
#include "TransferCommands.h"

// core
#include "CMidiSettingsDlg.h"
#include "CReceiveDlg.h"
#include "CSendAtDlg.h"
#include "ReceivedDocument.h"
#include "TransferError.h"
#include "TransferTask.h"
#include "core/document/CMDIDoc.h"
#include "core/resources/CommandIds.h"
#include "core/ui/MidiSettings.h"
#include "core/ui/MidiTransport.h"
#include "core/routing/CommandTarget.h"
#include "core/ui/UiPort.h"
#include "core/view/CMyFormView.h"

namespace quorvex {

void runMidiSettings(UiPort& ui)
{
    // Without a MIDI system the dialog still opens: the channel and pacing
    // are the instrument's, not the system's.
    MidiSystem* system = nullptr;
    std::string noSystem;
    try {
        system = &ui.midiSystem();
    } catch (const MidiError& error) {
        noSystem = error.what();
    }
    CMidiSettingsDlg dialog(ui, system, MidiSettings::load(ui.profile()), noSystem);
    if (dialog.DoModal() == IDOK)
        dialog.settings().save(ui.profile());
}

namespace {

/// Says why a transfer failed: in a message, or put in `failure` for a
/// caller that words it itself.
void tellFailure(UiPort& ui, std::string* failure, const std::string& text)
{
    if (failure)
        *failure = text;
    else
        ui.messageBox(text);
}

/// Runs the plan under a progress dialog; the task keeps the outcome. False
/// when there is no MIDI system (said in a message, or with `failure` put
/// there instead).
bool runTask(UiPort& ui, std::string_view caption, const TransferPlan& plan,
             std::optional<TransferTask>& task, const MidiSettings& settings, std::string* failure = nullptr)
{
    MidiSystem* system = nullptr;
    try {
        system = &ui.midiSystem();
    } catch (const MidiError& error) {
        tellFailure(ui, failure, error.what());
        return false;
    }
    task.emplace(*system, settings, plan);
    ui.runWithProgress(caption, *task);
    return true;
}

/// A document of the dumps a receive brought; null when one does not read
/// (said in a message).
std::unique_ptr<CMDIDoc> receivedDocument(UiPort& ui, const std::vector<std::vector<std::uint8_t>>& dumps,
                                          int channel)
{
    auto doc = std::make_unique<CMDIDoc>();
    // Saved as .syx, it goes back on the instrument's channel.
    doc->m_syxChannel = channel;
    std::vector<std::string> leftOut;
    try {
        leftOut = fillReceivedDocument(dumps, *doc);
    } catch (const TransferError& error) {
        ui.messageBox(error.what());
        return nullptr;
    }
    for (const std::string& line : leftOut)
        ui.messageBox(line);
    return doc;
}

} // namespace

std::optional<TransferResult> runTransfer(UiPort& ui, std::string_view caption, const TransferPlan& plan,
                                          std::string* failure)
{
    const MidiSettings settings = MidiSettings::load(ui.profile());
    std::optional<TransferTask> task;
    if (!runTask(ui, caption, plan, task, settings, failure))
        return std::nullopt;
    if (!task->result()) {
        tellFailure(ui, failure, task->error());
        return std::nullopt;
    }
    return task->result();
}

std::unique_ptr<CMDIDoc> receiveFromInstrument(UiPort& ui)
{
    CReceiveDlg dialog(ui);
    if (dialog.DoModal() != IDOK)
        return nullptr;
    const MidiSettings settings = MidiSettings::load(ui.profile());
    std::optional<TransferTask> task;
    if (!runTask(ui, "Receive From Instrument", receivePlan(dialog.what(), dialog.bank(), settings.channel), task,
                 settings))
        return nullptr;
    if (const auto& result = task->result()) {
        if (result->passedOver)
            ui.showStatus(passedOverText(result->passedOver));
        return receivedDocument(ui, result->dumps, result->channel);
    }
    // Stopped part-way: what arrived whole is offered, never thrown away unasked.
    const std::optional<TransferError>& failure = task->failure();
    if (!failure || failure->arrived().empty()) {
        ui.messageBox(task->error());
        return nullptr;
    }
    const std::string question = task->error() + "\n\n" + arrivedWholeText(*failure) +
                                 " Open what arrived as a new document?";
    if (ui.messageBox(question, MessageBoxButtons::YesNo) != IDYES)
        return nullptr;
    // The channel the instrument answered on is in its dumps.
    return receivedDocument(ui, failure->receivedDumps(), failure->receivedDumps().front()[2] & 0x0F);
}

void registerMidiSettingsCommand(CCmdTarget& app, UiPort& ui)
{
    // The handler keeps a reference to `ui`, which must therefore outlive the command's
    // registration.
    app.OnCommand(ID_TOOLS_MIDI_SETTINGS, [&ui] { runMidiSettings(ui); });
}

void registerTransferCommands(CMyFormView& view)
{
    const auto sendable = [&view](CCmdUI& cmd) {
        view.requireListEntries(cmd);
        view.requireSelection(cmd);
        const BankIndex bank = view.currentBank();
        cmd.Require(!isBank(bank) || kBanks[std::size_t(bank)].syxItem, [bank] {
            return "the " + std::string(kBanks[std::size_t(bank)].label) + " bank has no address in the instrument's memory";
        });
    };
    view.OnCommand(ID_TOOLS_SEND, [&view] { OnSendToInstrument(view); }, sendable);
    view.OnCommand(ID_TOOLS_SEND_AT, [&view] { OnSendToInstrumentAt(view); }, [&view, sendable](CCmdUI& cmd) {
        sendable(cmd);
        cmd.Require(view.currentBank() != kBankGlobals, "the instrument holds one global block: it has no place to choose");
    });
    view.OnCommand(ID_TOOLS_AUDITION, [&view] { OnAudition(view); }, [&view](CCmdUI& cmd) {
        cmd.Require(isProgramBank(view.currentBank()) || isCombinationBank(view.currentBank()),
                    "only programs and combinations can be auditioned");
        view.requireListEntries(cmd);
        cmd.Require(view.itemList() && view.itemList()->selectedCount() == 1, "select one item to audition");
    });
}

namespace {

/// Sends the selected items to where the target says, after the question
/// that names where they go and what is left out.
void sendSelection(CMyFormView& view, std::optional<BankIndex> toBank, std::optional<int> firstPlace)
{
    const BankIndex bank = view.currentBank();
    IListBox* list = view.itemList();
    if (!isBank(bank) || !list)
        return;
    UiPort& ui = view.ui();
    const std::vector<int> items = list->selectedPositions(list->count());
    const int channel = MidiSettings::load(ui.profile()).channel;
    SendTarget target;
    TransferPlan plan;
    try {
        target = sendTarget(*view.GetDocument(), bank, items, toBank, firstPlace);
        plan = sendPlan(*view.GetDocument(), target, channel);
    } catch (const TransferError& error) {
        ui.messageBox(error.what());
        return;
    }
    if (ui.messageBox(sendQuestion(target), MessageBoxButtons::YesNo) != IDYES)
        return;
    if (!runTransfer(ui, "Send To Instrument", plan))
        return;
    ui.showStatus(target.toBank == kBankGlobals ? "Sent the global block to the instrument."
                                                : "Sent " + std::string(kBanks[std::size_t(target.toBank)].label) + " " +
                                                      placesText(target.places) + " to the instrument.");
}

} // namespace

void OnSendToInstrument(CMyFormView& view)
{
    sendSelection(view, std::nullopt, std::nullopt);
}

void OnSendToInstrumentAt(CMyFormView& view)
{
    IListBox* list = view.itemList();
    if (!isBank(view.currentBank()) || !list || list->selectedCount() == 0)
        return;
    CSendAtDlg dialog(view.ui(), view.currentBank(), list->selectedPositions(1).front());
    if (dialog.DoModal() != IDOK)
        return;
    sendSelection(view, dialog.toBank(), dialog.firstPlace());
}

void OnAudition(CMyFormView& view)
{
    auditionSelection(view.ui(), view, false);
}

void auditionSelection(UiPort& ui, CMyFormView& view, bool quietly)
{
    IListBox* list = view.itemList();
    const BankIndex bank = view.currentBank();
    if (!list || list->selectedCount() != 1 || !(isProgramBank(bank) || isCombinationBank(bank)))
        return;
    const int item = list->selectedPositions(1).front();
    const int channel = MidiSettings::load(ui.profile()).channel;
    std::string failure;
    TransferPlan plan;
    try {
        plan = auditionPlan(*view.GetDocument(), bank, item, channel);
    } catch (const TransferError& error) {
        failure = error.what();
    }
    // The view is not touched once the transfer has begun: the user may close it meanwhile.
    const auto result = failure.empty() ? runTransfer(ui, "Audition", plan, quietly ? &failure : nullptr)
                                        : std::nullopt;
    if (!failure.empty()) {
        if (quietly)
            ui.showStatus("Audition: " + failure);
        else
            ui.messageBox(failure);
        return;
    }
    if (!result)
        return;
    std::string status = "Playing " + placeText(bank, item) + " on the instrument.";
    if (!result->note.empty())
        status += " " + result->note;
    ui.showStatus(status);
}

} // namespace quorvex

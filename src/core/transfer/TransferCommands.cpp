// Talking to the instrument from the program: MIDI Settings and Receive From
// Instrument (the application's), Send To Instrument and Audition (the view's).
#include "TransferCommands.h"

// core
#include "CMidiSettingsDlg.h"
#include "CReceiveDlg.h"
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
    MidiSystem* system = nullptr;
    try {
        system = &ui.midiSystem();
    } catch (const MidiError& error) {
        ui.messageBox(error.what());
        return;
    }
    CMidiSettingsDlg dialog(ui, *system, MidiSettings::load(ui.profile()));
    if (dialog.DoModal() == IDOK)
        dialog.settings().save(ui.profile());
}

std::optional<TransferResult> runTransfer(UiPort& ui, std::string_view caption, const TransferPlan& plan,
                                          std::string* failure)
{
    const auto fail = [&](const std::string& text) -> std::optional<TransferResult> {
        if (failure)
            *failure = text;
        else
            ui.messageBox(text);
        return std::nullopt;
    };
    MidiSystem* system = nullptr;
    try {
        system = &ui.midiSystem();
    } catch (const MidiError& error) {
        return fail(error.what());
    }
    const MidiSettings settings = MidiSettings::load(ui.profile());
    TransferTask task(*system, settings, plan);
    ui.runWithProgress(caption, task);
    if (!task.result())
        return fail(task.error());
    return task.result();
}

std::unique_ptr<CMDIDoc> receiveFromInstrument(UiPort& ui)
{
    CReceiveDlg dialog(ui);
    if (dialog.DoModal() != IDOK)
        return nullptr;
    const int channel = MidiSettings::load(ui.profile()).channel;
    const auto result = runTransfer(ui, "Receive From Instrument", receivePlan(dialog.what(), dialog.bank(), channel));
    if (!result)
        return nullptr;
    auto doc = std::make_unique<CMDIDoc>();
    // Saved as .syx, it goes back on the instrument's channel.
    doc->m_syxChannel = result->channel;
    std::vector<std::string> leftOut;
    try {
        leftOut = fillReceivedDocument(result->dumps, *doc);
    } catch (const TransferError& error) {
        ui.messageBox(error.what());
        return nullptr;
    }
    for (const std::string& line : leftOut)
        ui.messageBox(line);
    return doc;
}

void registerMidiSettingsCommand(CCmdTarget& app, UiPort& ui)
{
    app.OnCommand(ID_TOOLS_MIDI_SETTINGS, [&ui] { runMidiSettings(ui); });
}

void registerTransferCommands(CMyFormView& view)
{
    view.OnCommand(ID_TOOLS_SEND, [&view] { OnSendToInstrument(view); }, [&view](CCmdUI& cmd) {
        view.requireListEntries(cmd);
        view.requireSelection(cmd);
        const BankIndex bank = view.currentBank();
        cmd.Require(!isBank(bank) || kBanks[std::size_t(bank)].syxItem, [bank] {
            return "the " + std::string(kBanks[std::size_t(bank)].label) + " bank has no address in the instrument's memory";
        });
    });
    view.OnCommand(ID_TOOLS_AUDITION, [&view] { OnAudition(view); }, [&view](CCmdUI& cmd) {
        cmd.Require(isProgramBank(view.currentBank()) || isCombinationBank(view.currentBank()),
                    "only programs and combinations can be auditioned");
        view.requireListEntries(cmd);
        cmd.Require(view.itemList() && view.itemList()->selectedCount() == 1, "select one item to audition");
    });
}

void OnSendToInstrument(CMyFormView& view)
{
    const BankIndex bank = view.currentBank();
    IListBox* list = view.itemList();
    if (!isBank(bank) || !list)
        return;
    UiPort& ui = view.ui();
    const std::vector<int> items = list->selectedPositions(list->count());
    const int channel = MidiSettings::load(ui.profile()).channel;
    TransferPlan plan;
    try {
        plan = sendItemsPlan(*view.GetDocument(), bank, items, channel);
    } catch (const TransferError& error) {
        ui.messageBox(error.what());
        return;
    }
    if (ui.messageBox(sendItemsQuestion(bank, items), MessageBoxButtons::YesNo) != IDYES)
        return;
    if (!runTransfer(ui, "Send To Instrument", plan))
        return;
    ui.showStatus(bank == kBankGlobals ? "Sent the global block to the instrument."
                                       : "Sent " + std::string(kBanks[std::size_t(bank)].label) + " " +
                                             placesText(items) + " to the instrument.");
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

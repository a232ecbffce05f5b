// Talking to the instrument from the program: MIDI Settings and Receive From
// Instrument (the application's), Send To Instrument and Audition (the view's).
#include "TransferCommands.h"

// core
#include "CMidiSettingsDlg.h"
#include "CReceiveDlg.h"
#include "MidiSettings.h"
#include "ReceivedDocument.h"
#include "TransferError.h"
#include "TransferTask.h"
#include "core/document/CMDIDoc.h"
#include "core/resources/CommandIds.h"
#include "core/ui/MidiTransport.h"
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

std::optional<TransferResult> runTransfer(UiPort& ui, std::string_view caption, const TransferPlan& plan)
{
    MidiSystem* system = nullptr;
    try {
        system = &ui.midiSystem();
    } catch (const MidiError& error) {
        ui.messageBox(error.what());
        return std::nullopt;
    }
    const MidiSettings settings = MidiSettings::load(ui.profile());
    TransferTask task(*system, settings, plan);
    ui.runWithProgress(caption, task);
    if (!task.result()) {
        ui.messageBox(task.error());
        return std::nullopt;
    }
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

void CMyFormView::registerTransferCommands()
{
    OnCommand(ID_TOOLS_SEND, [this] { OnSendToInstrument(); }, [this](CCmdUI& cmd) {
        requireListEntries(cmd);
        requireSelection(cmd);
        cmd.Require(m_nBank != kBankSolo, "the Solo bank has no address in the instrument's memory");
    });
    OnCommand(ID_TOOLS_AUDITION, [this] { OnAudition(); }, [this](CCmdUI& cmd) {
        cmd.Require(isProgramBank(m_nBank) || isCombinationBank(m_nBank),
                    "only programs and combinations can be auditioned");
        requireListEntries(cmd);
        cmd.Require(m_lbItems && m_lbItems->selectedCount() == 1, "select one item to audition");
    });
}

void CMyFormView::OnSendToInstrument()
{
    if (!isBank(m_nBank) || !m_lbItems)
        return;
    const std::vector<int> items = m_lbItems->selectedPositions(m_lbItems->count());
    const int channel = MidiSettings::load(m_ui.profile()).channel;
    TransferPlan plan;
    try {
        plan = sendItemsPlan(*m_pDocument, m_nBank, items, channel);
    } catch (const TransferError& error) {
        m_ui.messageBox(error.what());
        return;
    }
    if (m_ui.messageBox(sendItemsQuestion(m_nBank, items), MessageBoxButtons::YesNo) != IDYES)
        return;
    const auto result = runTransfer(m_ui, "Send To Instrument", plan);
    if (!result)
        return;
    m_ui.showStatus(m_nBank == kBankGlobals ? "Sent the global block to the instrument."
                                            : "Sent " + std::string(kBanks[std::size_t(m_nBank)].label) + " " +
                                                  placesText(items) + " to the instrument.");
}

void CMyFormView::OnAudition()
{
    if (!m_lbItems || m_lbItems->selectedCount() != 1)
        return;
    const int item = m_lbItems->selectedPositions(1).front();
    const int channel = MidiSettings::load(m_ui.profile()).channel;
    TransferPlan plan;
    try {
        plan = auditionPlan(*m_pDocument, m_nBank, item, channel);
    } catch (const TransferError& error) {
        m_ui.messageBox(error.what());
        return;
    }
    const auto result = runTransfer(m_ui, "Audition", plan);
    if (!result)
        return;
    std::string status = "Playing " + placeText(m_nBank, item) + " on the instrument.";
    if (!result->note.empty())
        status += " " + result->note;
    m_ui.showStatus(status);
}

} // namespace quorvex

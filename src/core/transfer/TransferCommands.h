#pragma once

// core
#include "TransferRunner.h"

// std
#include <memory>
#include <optional>
#include <string_view>

namespace quorvex {

class CCmdTarget;
class CMDIDoc;
class CMyFormView;
class UiPort;

/// Gives the view Send To Instrument and Audition, each with its enable rule.
void registerTransferCommands(CMyFormView& view);
/// Gives the application MIDI Settings.
void registerMidiSettingsCommand(CCmdTarget& app, UiPort& ui);

/// Send To Instrument: the selected items to their places in the instrument's
/// memory, after the question that names them and counts what is left out
/// (placeholders, drum kits after the 24th).
void OnSendToInstrument(CMyFormView& view);
/// Send To Instrument At: the selected items to the bank and first place the
/// dialog chooses, the rest after it in order, after the same question.
void OnSendToInstrumentAt(CMyFormView& view);
/// Audition: the one selected program or combination to the edit buffer.
void OnAudition(CMyFormView& view);
/// What Audition does, through ui: plays view's one selected program or
/// combination and says so in the status bar. A failure is said in a
/// message, or with quietly in the status bar. Nothing for another selection.
void auditionSelection(UiPort& ui, CMyFormView& view, bool quietly);

/// MIDI Settings: the dialog over the MIDI system's ports, what OK chose kept
/// in the profile. A MIDI system that does not open is said in a message.
void runMidiSettings(UiPort& ui);

/// Receive From Instrument: asks what to receive and receives it into a new
/// document, which it returns. Null when the user cancelled or the transfer
/// failed (the failure has been said); nothing open has been touched then.
[[nodiscard]] std::unique_ptr<CMDIDoc> receiveFromInstrument(UiPort& ui);

/// Runs the plan with the profile's MIDI settings under a progress dialog
/// captioned `caption`. The result, or empty when it failed (said in a
/// message; with `failure`, put there instead).
[[nodiscard]] std::optional<TransferResult> runTransfer(UiPort& ui, std::string_view caption, const TransferPlan& plan,
                                                        std::string* failure = nullptr);

} // namespace quorvex

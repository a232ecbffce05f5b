#pragma once

// core
#include "TransferRunner.h"

// std
#include <memory>
#include <optional>
#include <string_view>

namespace quorvex {

class CMDIDoc;
class UiPort;

/// MIDI Settings: the dialog over the MIDI system's ports, what OK chose kept
/// in the profile. A MIDI system that does not open is said in a message.
void runMidiSettings(UiPort& ui);

/// Receive From Instrument: asks what to receive and receives it into a new
/// document, which it returns. Null when the user cancelled or the transfer
/// failed (the failure has been said); nothing open has been touched then.
[[nodiscard]] std::unique_ptr<CMDIDoc> receiveFromInstrument(UiPort& ui);

/// Runs the plan with the profile's MIDI settings under a progress dialog
/// captioned `caption`. The result, or empty when it failed (said in a message).
[[nodiscard]] std::optional<TransferResult> runTransfer(UiPort& ui, std::string_view caption, const TransferPlan& plan);

} // namespace quorvex

#pragma once

// core
#include "core/ui/CDialog.h"
#include "core/ui/MidiSettings.h"
#include "core/ui/MidiTransport.h"

namespace quorvex {

/// MIDI Settings (dialog 141): the output and input ports by name, the
/// instrument's global channel, pacing, and Detect, which finds the
/// instrument by a device inquiry and fills in its ports and channel.
class CMidiSettingsDlg : public CDialog {
public:
    /// The ports offered are those of `system` now, plus the settings' own
    /// when they are not there (an instrument switched off keeps its place).
    /// Without a system (null, `noSystem` saying why) the dialog says how to
    /// get one and keeps channel and pacing editable; Detect asks the port
    /// for the system again.
    CMidiSettingsDlg(UiPort& ui, MidiSystem* system, MidiSettings settings, std::string noSystem = {});

    bool OnInitDialog() override;
    /// What OK took from the controls.
    [[nodiscard]] const MidiSettings& settings() const { return m_settings; }

    /// The first entry of both port lists: detection picks the ports.
    static constexpr std::string_view kAnyPort = "(the instrument that answers)";
    /// Said after the reason when there is no MIDI system.
    static constexpr std::string_view kHowToGetMidi =
        "Start a JACK server (jackd or QjackCtl) or load the ALSA sequencer (modprobe snd-seq), then press "
        "Detect; the channel and pacing can be set meanwhile.";

protected:
    bool DoDataExchange(bool saveAndValidate) override;
    void OnControlEvent(int id, ControlEvent event) override;

private:
    void OnDetect();
    void fillPorts(int id, const std::vector<std::string>& names, const std::string& chosen);

    MidiSystem* m_system;
    MidiSettings m_settings;
    std::string m_noSystem;
    MidiPortNames m_ports;
};

} // namespace quorvex

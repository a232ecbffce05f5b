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
    CMidiSettingsDlg(UiPort& ui, MidiSystem& system, MidiSettings settings);

    bool OnInitDialog() override;
    /// What OK took from the controls.
    [[nodiscard]] const MidiSettings& settings() const { return m_settings; }

    /// The first entry of both port lists: detection picks the ports.
    static constexpr std::string_view kAnyPort = "(the instrument that answers)";

protected:
    bool DoDataExchange(bool saveAndValidate) override;
    void OnControlEvent(int id, ControlEvent event) override;

private:
    void OnDetect();
    void fillPorts(int id, const std::vector<std::string>& names, const std::string& chosen);

    MidiSystem& m_system;
    MidiSettings m_settings;
    MidiPortNames m_ports;
};

} // namespace quorvex

/*
 * Edits a copy of the MIDI settings, which DoDataExchange moves to and from the controls. The
 * channel and pacing lists are filled once in OnInitDialog, while the port lists are rebuilt from
 * m_ports on every load of the controls. Detect relies on this: it renews m_ports, saves the
 * controls into m_settings, puts what it found over them and loads the controls again.
 */
#include "CMidiSettingsDlg.h"

// core
#include "InstrumentDetection.h"
#include "core/resources/CommandIds.h"

// std
#include <algorithm>

namespace quorvex {

namespace {

constexpr MidiTime kDetectWait = std::chrono::seconds(1);

constexpr std::string_view kPacedText = "At the MIDI wire rate (31 250 baud)";
constexpr std::string_view kUnpacedText = "Off: as fast as the port takes it";

} // namespace

CMidiSettingsDlg::CMidiSettingsDlg(UiPort& ui, MidiSystem* system, MidiSettings settings, std::string noSystem)
    : CDialog(IDD_MIDI_SETTINGS, ui), m_system(system), m_settings(std::move(settings)), m_noSystem(std::move(noSystem))
{
}

bool CMidiSettingsDlg::OnInitDialog()
{
    // A MidiError ends up as text in the dialog, and the rest of the setup still runs with m_ports
    // empty.
    try {
        if (m_system)
            m_ports = m_system->ports();
        else
            control<IStaticText>(IDC_MIDI_FOUND).setText(m_noSystem + " " + std::string(kHowToGetMidi));
    } catch (const MidiError& error) {
        control<IStaticText>(IDC_MIDI_FOUND).setText(error.what());
    }
    auto& channel = control<IComboBox>(IDC_MIDI_CHANNEL);
    channel.removeAll();
    // Entry index and stored channel are the same number, 0-15; only the text is one higher.
    for (int n = 1; n <= 16; ++n)
        channel.addEntry(std::to_string(n));
    auto& pacing = control<IComboBox>(IDC_MIDI_PACING);
    pacing.removeAll();
    // The order is fixed: DoDataExchange takes index 0 as paced and index 1 as unpaced.
    pacing.addEntry(kPacedText);
    pacing.addEntry(kUnpacedText);
    // Comes last, so that both lists have their entries before a selection is set in them.
    return CDialog::OnInitDialog();
}

void CMidiSettingsDlg::fillPorts(int id, const std::vector<std::string>& names, const std::string& chosen)
{
    auto& list = control<IComboBox>(id);
    list.removeAll();
    list.addEntry(kAnyPort);
    for (const std::string& name : names)
        list.addEntry(name);
    // Without this entry a port that is absent now would show as kAnyPort, and the next save would
    // clear its name.
    if (!chosen.empty() && std::find(names.begin(), names.end(), chosen) == names.end())
        list.addEntry(chosen);
    // Index 0 is kAnyPort and stands for an empty name, so the search starts at 1. If a name
    // occurs twice, the last one is selected.
    int index = 0;
    for (int i = 1; i < list.count(); ++i)
        if (list.entryText(i) == chosen)
            index = i;
    list.setCurrentIndex(index);
}

bool CMidiSettingsDlg::DoDataExchange(bool saveAndValidate)
{
    const auto port = [&](int id) {
        auto& list = control<IComboBox>(id);
        const int index = list.currentIndex();
        // Both kAnyPort (0) and no selection (below 0) are stored as an empty name.
        return index <= 0 ? std::string() : list.entryText(index);
    };
    if (!saveAndValidate) {
        fillPorts(IDC_MIDI_OUTPUT, m_ports.outputs, m_settings.output);
        fillPorts(IDC_MIDI_INPUT, m_ports.inputs, m_settings.input);
        control<IComboBox>(IDC_MIDI_CHANNEL).setCurrentIndex(m_settings.channel);
        control<IComboBox>(IDC_MIDI_PACING).setCurrentIndex(m_settings.paced ? 0 : 1);
        control<ICheckBox>(IDC_MIDI_AUDITION_AS_YOU_GO).setChecked(m_settings.auditionAsYouGo);
        return true;
    }
    m_settings.output = port(IDC_MIDI_OUTPUT);
    m_settings.input = port(IDC_MIDI_INPUT);
    // An index of -1, for no selection, becomes channel 0.
    m_settings.channel = std::clamp(control<IComboBox>(IDC_MIDI_CHANNEL).currentIndex(), 0, 15);
    // Anything but the unpaced entry counts as paced, no selection included.
    m_settings.paced = control<IComboBox>(IDC_MIDI_PACING).currentIndex() != 1;
    m_settings.auditionAsYouGo = control<ICheckBox>(IDC_MIDI_AUDITION_AS_YOU_GO).isChecked();
    return true;
}

void CMidiSettingsDlg::OnControlEvent(int id, ControlEvent event)
{
    if (id == IDC_MIDI_DETECT && event == ControlEvent::Clicked)
        OnDetect();
}

void CMidiSettingsDlg::OnDetect()
{
    auto& found = control<IStaticText>(IDC_MIDI_FOUND);
    std::vector<DetectedInstrument> instruments;
    try {
        WaitCursor wait(ui());
        // A MIDI system started since the dialog opened is taken now.
        if (!m_system)
            m_system = &ui().midiSystem();
        m_ports = m_system->ports();
        instruments = detectInstruments(*m_system, kDetectWait);
    } catch (const MidiError& error) {
        // If m_system is still null, getting the system is what failed, so the advice on starting
        // one is added. Otherwise listing the ports or the detection failed, and the error stands
        // alone.
        found.setText(m_system ? std::string(error.what()) : std::string(error.what()) + " " + std::string(kHowToGetMidi));
        return;
    }
    // The lists show the ports there are now, the choices made kept.
    UpdateData(true);
    if (instruments.empty()) {
        UpdateData(false);
        found.setText("No instrument answered. Check that Enable Exclusive is on (Global mode, MIDI page) and that "
                      "the MIDI cables run both ways.");
        return;
    }
    // When several instruments answer, the first is taken. Its ports and channel replace the ones
    // just saved, while pacing and audition as you go stay as the user set them.
    const DetectedInstrument& first = instruments.front();
    m_settings.output = first.output;
    m_settings.input = first.input;
    m_settings.channel = first.channel;
    UpdateData(false);
    found.setText("Found a " + first.model + " on channel " + std::to_string(first.channel + 1) + ".");
}

} // namespace quorvex

/*
 * Reads and writes the MIDI settings as text values in one section of a ProfileStore. load and
 * save must agree on keys and formats, above all on the channel, which is stored one higher than
 * it is held.
 */
#include "MidiSettings.h"

// core
#include "UiPort.h"

// std
#include <charconv>

namespace quorvex {

namespace {

constexpr std::string_view kSection = "MIDI";

} // namespace

MidiSettings MidiSettings::load(const ProfileStore& profile)
{
    MidiSettings settings;
    settings.output = profile.getString(kSection, "Output");
    settings.input = profile.getString(kSection, "Input");
    const std::string channel = profile.getString(kSection, "Channel", "1");
    int number = 1;
    // The whole text must be a number from 1 to 16: "16" gives 15, while "17", "5x" and an empty
    // text give 0.
    const auto [end, error] = std::from_chars(channel.data(), channel.data() + channel.size(), number);
    // A channel the profile holds badly is channel 1, as in a fresh profile.
    settings.channel = error == std::errc() && end == channel.data() + channel.size() && number >= 1 && number <= 16
                           ? number - 1
                           : 0;
    // Unknown text falls to the default: pacing stays on unless the value is exactly "0",
    // auditioning stays off unless it is exactly "1".
    settings.paced = profile.getString(kSection, "Pacing", "1") != "0";
    settings.auditionAsYouGo = profile.getString(kSection, "AuditionAsYouGo", "0") == "1";
    return settings;
}

void MidiSettings::save(ProfileStore& profile) const
{
    profile.setString(kSection, "Output", output);
    profile.setString(kSection, "Input", input);
    profile.setString(kSection, "Channel", std::to_string(channel + 1));
    profile.setString(kSection, "Pacing", paced ? "1" : "0");
    profile.setString(kSection, "AuditionAsYouGo", auditionAsYouGo ? "1" : "0");
}

} // namespace quorvex

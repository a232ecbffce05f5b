/*
 * Turns catalog sounds into report text, a tab-separated line or a JSON object each, on top of the
 * shared helpers in core/reports. SoundReport strings them together: the outputs of start, add for
 * each sound and end, joined in that order, make the whole report, and m_any picks the separators.
 */
#include "LibraryReport.h"

// core
#include "core/document/NameText.h"
#include "core/reports/ListExport.h"
#include "core/reports/ReportItems.h"

namespace quorvex::library {

namespace {

/// The bytes a name shown as text stands for: the reports write names from
/// their bytes, so the catalog's text goes back to them.
std::string bytesOf(const std::string& name)
{
    // Where nameBytes gives no value, the text goes out as it stands.
    return nameBytes(name).value_or(name);
}

} // namespace

std::string soundLine(const Sound& sound)
{
    std::string categories = sound.category;
    if (!sound.userCategory.empty())
        categories += (categories.empty() ? "" : ", ") + sound.userCategory;
    return reports::itemLine(sound.path, sound.bank, sound.number, bytesOf(sound.name)) + "\t" + categories;
}

std::string soundJson(const Sound& sound)
{
    std::string json = reports::fileItemJson(sound.path, sound.bank, sound.number, bytesOf(sound.name));
    // Reopens the object for more members: this relies on fileItemJson ending in that brace, which
    // the return puts back.
    json.pop_back(); // the closing brace
    json += ", \"kind\": " + reports::jsonQuoted(kindText(sound.bank)) + ", \"categories\": [";
    bool first = true;
    for (const std::string* category : {&sound.category, &sound.userCategory}) {
        if (category->empty())
            continue;
        json += (first ? "" : ", ") + reports::jsonQuoted(*category);
        first = false;
    }
    json += std::string("], \"favourite\": ") + (sound.favourite ? "true" : "false");
    if (!sound.plays.empty())
        json += ", \"plays\": " + reports::jsonQuoted(sound.plays);
    return json + "}";
}

std::string SoundReport::add(const Sound& sound)
{
    std::string out;
    if (m_json)
        out = (m_any ? ",\n  " : "\n  ") + soundJson(sound);
    else
        out = soundLine(sound) + "\n";
    m_any = true;
    return out;
}

std::string SoundReport::end() const
{
    if (!m_json)
        return "";
    // With no sounds the array closes on the line start opened: "[" and "]\n" give "[]\n".
    return m_any ? "\n]\n" : "]\n";
}

} // namespace quorvex::library

/*
 * Renders one program record as text lines, a JSON object, list columns or a heading. Apart from
 * the heading, which needs just the name, each form decodes the record with readProgramFields and
 * then goes through its oscillators, with the drum flag choosing between a kit and a pair of
 * multisamples. The small text helpers are shared, so that lines and columns word filters and
 * multisamples alike.
 */
#include "ProgramDetails.h"

// core
#include "ListExport.h"
#include "ReportItems.h"
#include "core/document/ProgramFields.h"
#include "core/document/RecordFields.h"
#include "core/document/NameText.h"

namespace quorvex::reports {

namespace {

std::string oscillatorName(const OscillatorFields& osc)
{
    return "OSC" + std::to_string(osc.number);
}

// Oscillator number and filter letter together: oscillator 2 with 'B' gives "2B".
std::string filterName(const OscillatorFields& osc, char which)
{
    return std::to_string(osc.number) + which;
}

std::string pitchText(const OscillatorFields& osc)
{
    return "octave " + std::string(octaveText(osc.octave)) + ", transpose " + signedValueText(osc.transpose)
        + ", tune " + signedValueText(osc.tune) + " cents";
}

std::string filterTypesText(const OscillatorFields& osc)
{
    return filterName(osc, 'A') + " " + std::string(filterTypeText(osc.filterAType)) + ", " + filterName(osc, 'B')
        + " " + std::string(filterTypeText(osc.filterBType));
}

// Adds five lines in either mode: two for the sound source, levels and pitch, then three for
// filters and amp. In drum mode the kit number is held in the high multisample's field, and the
// low one is not shown.
void appendOscillatorLines(std::vector<std::string>& lines, const OscillatorFields& osc, bool drum,
                           const std::function<std::string(int kit)>& kitName)
{
    const std::string name = oscillatorName(osc);
    if (drum) {
        // Both an empty function and an empty name returned are allowed; the line then falls back
        // to multisampleText of the same field. The " offset" suffix is added here just for a
        // named kit.
        const std::string kit = kitName ? kitName(osc.high.number.value) : std::string();
        lines.push_back(name + " drum kit "
                        + (kit.empty() ? multisampleText(osc.high) : kit + (osc.high.offsetStart ? " offset" : "")));
        lines.push_back(name + " " + pitchText(osc));
    } else {
        lines.push_back(name + " multisample " + multisampleText(osc.low) + " / " + multisampleText(osc.high)
                        + ", velocity split at " + valueText(osc.velocitySplit));
        lines.push_back(name + " level " + valueText(osc.lowLevel) + " / " + valueText(osc.highLevel) + ", "
                        + pitchText(osc));
    }
    lines.push_back("Filter " + filterTypesText(osc) + ", " + std::string(filterRoutingText(osc.filterRouting)));
    lines.push_back("Filter " + filterName(osc, 'A') + " cutoff " + std::to_string(osc.cutoff) + ", input gain "
                    + std::to_string(osc.inputGain) + ", resonance " + std::to_string(osc.resonance));
    lines.push_back("Amp " + std::to_string(osc.number) + " level " + std::to_string(osc.ampLevel));
}

/// A value in JSON: its number, or the number in brackets as a string when out of range.
std::string jsonValue(const ProgramValue& value)
{
    // The JSON type tells the two cases apart: a reader gets a bare number for a value in range
    // and a quoted string for one outside it.
    return value.inRange ? std::to_string(value.value) : jsonQuoted(valueText(value));
}

// Starts with a comma, so the object must already have a member. The value goes in as it stands:
// text has to pass through jsonQuoted first, and the key must need no escaping.
void appendJsonField(std::string& out, std::string_view key, const std::string& value)
{
    out.append(", \"").append(key).append("\": ").append(value);
}

// The number is written first, without appendJsonField, so that every later member can bring its
// own leading comma.
std::string oscillatorJson(const OscillatorFields& osc, bool drum)
{
    std::string out = "{\"number\": " + std::to_string(osc.number);
    const auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
    // The set of keys depends on the mode: a drum program has no multisample, level or velocity
    // split keys at all, rather than null ones.
    if (drum) {
        appendJsonField(out, "drumKit", jsonValue(osc.high.number));
        appendJsonField(out, "drumKitOffset", flag(osc.high.offsetStart));
    } else {
        appendJsonField(out, "lowMultisample", jsonValue(osc.low.number));
        appendJsonField(out, "lowOffset", flag(osc.low.offsetStart));
        appendJsonField(out, "highMultisample", jsonValue(osc.high.number));
        appendJsonField(out, "highOffset", flag(osc.high.offsetStart));
        appendJsonField(out, "lowLevel", jsonValue(osc.lowLevel));
        appendJsonField(out, "highLevel", jsonValue(osc.highLevel));
        appendJsonField(out, "velocitySplit", jsonValue(osc.velocitySplit));
    }
    appendJsonField(out, "octave", jsonQuoted(octaveText(osc.octave)));
    appendJsonField(out, "transpose", jsonValue(osc.transpose));
    appendJsonField(out, "tune", jsonValue(osc.tune));
    appendJsonField(out, "filterA", jsonQuoted(filterTypeText(osc.filterAType)));
    appendJsonField(out, "filterB", jsonQuoted(filterTypeText(osc.filterBType)));
    appendJsonField(out, "routing", jsonQuoted(filterRoutingText(osc.filterRouting)));
    appendJsonField(out, "cutoff", std::to_string(osc.cutoff));
    appendJsonField(out, "inputGain", std::to_string(osc.inputGain));
    appendJsonField(out, "resonance", std::to_string(osc.resonance));
    appendJsonField(out, "ampLevel", std::to_string(osc.ampLevel));
    return out + "}";
}

} // namespace

// The mode line comes first, then five lines per oscillator in use, so one oscillator gives 6
// lines and two give 11. The pointer must lead to a whole program record, as no size is passed to
// check it against.
std::vector<std::string> programDetailLines(const std::uint8_t* program,
                                            const std::function<std::string(int kit)>& kitName)
{
    const ProgramFields fields = readProgramFields(program);
    std::vector<std::string> lines;
    std::string mode = "Oscillator mode: " + oscillatorModeText(fields.mode);
    if (fields.isDouble())
        mode += ", OSC2 from velocity " + valueText(fields.oscillator2BottomVelocity);
    lines.push_back(mode);
    for (const OscillatorFields& osc : fields.oscillators)
        appendOscillatorLines(lines, osc, fields.drum(), kitName);
    return lines;
}

// Returns the object without a line end. The bank and number are only labels for the output; the
// data comes from the record pointer alone.
std::string programDetailsJson(const std::string& file, BankIndex bank, int number, const std::uint8_t* program)
{
    const ProgramFields fields = readProgramFields(program);
    // The members from itemJsonMembers come without braces of their own, so they continue the
    // object opened here, and the fields after them can start with a comma.
    std::string out = "{\"file\": " + jsonQuoted(file) + ", " + itemJsonMembers(bank, number, visibleText(recordName(program)));
    appendJsonField(out, "mode", jsonQuoted(oscillatorModeText(fields.mode)));
    // Left out entirely unless the program is a double, as in the text lines.
    if (fields.isDouble())
        appendJsonField(out, "oscillator2BottomVelocity", jsonValue(fields.oscillator2BottomVelocity));
    out += ", \"oscillators\": [";
    for (std::size_t i = 0; i < fields.oscillators.size(); ++i)
        out += (i > 0 ? ", " : "") + oscillatorJson(fields.oscillators[i], fields.drum());
    return out + "]}";
}

// Columns that do not apply stay empty: the multisamples for a drum program, the drum kit for any
// other, and the second oscillator's multisamples when there is just one.
ProgramColumns programColumns(const std::uint8_t* program)
{
    const ProgramFields fields = readProgramFields(program);
    ProgramColumns columns;
    columns.mode = oscillatorModeText(fields.mode);
    for (const OscillatorFields& osc : fields.oscillators) {
        // Both oscillators share this column, joined in the order 1A, 1B, 2A, 2B; the oscillator
        // number in each filter name keeps them apart.
        if (!columns.filterTypes.empty())
            columns.filterTypes += ", ";
        columns.filterTypes += filterTypesText(osc);
        if (fields.drum()) {
            columns.drumKit = multisampleText(osc.high);
            continue;
        }
        // Chosen by the oscillator's own number, not its position in the list.
        std::string& multisamples = osc.number == 1 ? columns.osc1Multisamples : columns.osc2Multisamples;
        multisamples = multisampleText(osc.low) + " / " + multisampleText(osc.high);
    }
    return columns;
}

// Number 7 prints as "007", followed by two spaces and the name. snprintf bounds the heading to 63
// bytes and its terminator, and the temporary string behind c_str() lives until that call has
// returned.
std::string programDetailsHeader(BankIndex bank, int number, const std::uint8_t* program)
{
    char header[64];
    std::snprintf(header, sizeof header, "%c %.3d  %s", bankLetter(bank), number,
                  nameText(visibleText(recordName(program))).c_str());
    return header;
}

} // namespace quorvex::reports

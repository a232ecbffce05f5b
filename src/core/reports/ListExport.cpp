/*
 * Writes a document's items as plain text, CSV, JSON or HTML. exportList builds one
 * DocumentListing and hands it to the writer of the chosen format, which walks the banks from
 * banksOf and the items of each by number. Text, CSV and HTML take pieces already mapped by
 * reportPieces, while JSON takes them raw and maps each name as it writes it. Optional detail
 * columns come from detailColumns and are matched to their titles and keys by position. CSV, JSON
 * and HTML each have their own escaping helper, applied as a value is written.
 */
#include "ListExport.h"

// core
#include "DocumentListing.h"
#include "ProgramDetails.h"
#include "core/document/NameText.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"

// std
#include <filesystem>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

namespace quorvex::reports {

namespace {

/// The banks a list covers, in selector order.
std::vector<BankIndex> banksOf(const ListExportOptions& options)
{
    // Every writer goes through this list, so a single bank and a whole document take the same
    // path; a value that names no bank means all of them.
    if (isBank(options.bank))
        return {options.bank};
    std::vector<BankIndex> banks;
    for (BankIndex bank = 0; bank < kBankCount; ++bank)
        banks.push_back(bank);
    return banks;
}

std::string_view labelOf(BankIndex bank)
{
    return kBanks[static_cast<std::size_t>(bank)].label;
}

/// The pieces of a list line with every field mapped to report text.
ListLinePieces reportPieces(const DocumentListing& listing, BankIndex bank, int number)
{
    return shownPieces(listing.pieces(bank, number));
}


/// The detail columns of an item: those of a program of banks A-D, empty for every other item.
ProgramColumns detailColumns(const CMDIDoc& doc, BankIndex bank, int number)
{
    // The bank index is used directly as an index into m_programBanks, so other banks have to
    // leave before that line.
    if (!isProgramBank(bank))
        return {};
    return programColumns(doc.m_programBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(number)].data());
}

std::vector<std::string> columnTexts(const ProgramColumns& columns)
{
    // kDetailTitles and kDetailKeys are matched to this order by position. A new column has to go
    // into all three at the same place, and the array sizes have to grow with it.
    return {columns.mode, columns.osc1Multisamples, columns.osc2Multisamples, columns.drumKit, columns.filterTypes};
}

constexpr std::array<std::string_view, 5> kDetailTitles{"Oscillator Mode", "OSC1 Multisamples", "OSC2 Multisamples",
                                                        "Drum Kit", "Filter Types"};
constexpr std::array<std::string_view, 5> kDetailKeys{"oscillatorMode", "osc1Multisamples", "osc2Multisamples",
                                                      "drumKit", "filterTypes"};

// --- text ---

std::string textList(const DocumentListing& listing, const ListExportOptions& options)
{
    std::string out;
    const bool allBanks = !isBank(options.bank);
    for (const BankIndex bank : banksOf(options)) {
        // With a single bank there is no heading, and the output is just the list lines.
        if (allBanks)
            out.append("# ").append(labelOf(bank)).append("\n");
        for (int i = 0; i < listing.itemCount(bank); ++i) {
            out.append(joinListLine(reportPieces(listing, bank, i)));
            // An empty column still gets its separator, so the columns after it keep their
            // position.
            if (options.details && isProgramBank(bank))
                for (const std::string& column : columnTexts(detailColumns(listing.document(), bank, i)))
                    out.append(" \t ").append(column);
            out.append("\n");
        }
    }
    return out;
}

// --- csv ---

void appendCsvField(std::string& out, std::string_view field)
{
    // A spreadsheet takes a cell that begins with one of these for a formula
    // (a name such as "=HYPERLINK(...)" would run): an apostrophe before it
    // makes the cell text, as spreadsheet guidance asks.
    const bool formula = !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
    // The apostrophe goes inside the quotes when the field needs them: =A,B becomes "'=A,B".
    const std::string_view prefix = formula ? "'" : "";
    // Report text holds no line ends, so only a comma or a quote needs quoting.
    if (field.find_first_of(",\"") == std::string_view::npos) {
        out.append(prefix).append(field);
        return;
    }
    out += '"';
    out.append(prefix);
    for (const char c : field) {
        // A quote inside the field is doubled: 5" Tom, dry is written as "5"" Tom, dry".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void appendCsvRow(std::string& out, const std::vector<std::string>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        appendCsvField(out, fields[i]);
    }
    // Rows end in CR LF, the usual CSV line end, whatever the platform.
    out += "\r\n";
}

std::string csvList(const DocumentListing& listing, const ListExportOptions& options)
{
    std::vector<std::string> header{"Bank", "Number", "Name", "Factory Category", "User Category"};
    // The timbres' columns where the list holds combinations: one bank of
    // another kind has none.
    const bool timbres = !isBank(options.bank) || isCombinationBank(options.bank);
    // Each timbre takes five columns, in the order of the inner list; the rows below must add
    // their five fields in that same order. With timbres false the loop does not run at all.
    for (int t = 1; timbres && t <= kTimbreCount; ++t) {
        const std::string timbre = "Timbre " + std::to_string(t) + " ";
        for (const char* field : {"Mode", "Bank", "Program", "Program Name", "Channel"})
            header.push_back(timbre + field);
    }
    // The detail columns likewise where it holds programs of banks A-D.
    const bool details = options.details && (!isBank(options.bank) || isProgramBank(options.bank));
    if (details)
        header.insert(header.end(), kDetailTitles.begin(), kDetailTitles.end());
    std::string out;
    appendCsvRow(out, header);
    for (const BankIndex bank : banksOf(options)) {
        for (int i = 0; i < listing.itemCount(bank); ++i) {
            const ListLinePieces pieces = reportPieces(listing, bank, i);
            std::vector<std::string> row{std::string(labelOf(bank)), numberText(i), unpaddedName(pieces.name),
                                         unpaddedName(pieces.factory), unpaddedName(pieces.user)};
            for (int t = 0; timbres && t < kTimbreCount; ++t) {
                if (!isCombinationBank(bank)) {
                    // In a list of all banks, an item without timbres gets five empty fields for
                    // each one. Without them its detail columns would slide left under the timbre
                    // titles.
                    row.insert(row.end(), 5, std::string());
                    continue;
                }
                const TimbreEntry timbre = listing.timbre(bank, i, t);
                // The program's name is still raw bytes at this point, unlike the pieces above, so
                // it goes through nameText before its padding is removed.
                row.insert(row.end(), {timbre.mode, timbre.bank, numberText(timbre.program),
                                       unpaddedName(nameText(timbre.programName)), timbre.channel});
            }
            if (details) {
                // Items outside banks A-D get five empty texts, which keeps every row as wide as
                // the header.
                const std::vector<std::string> columns = columnTexts(detailColumns(listing.document(), bank, i));
                row.insert(row.end(), columns.begin(), columns.end());
            }
            appendCsvRow(out, row);
        }
    }
    return out;
}

// --- json ---

/// Appends text as a JSON string literal (see jsonQuoted).
void appendJsonQuoted(std::string& out, std::string_view text)
{
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const std::size_t start = i;
            // A valid sequence is copied as it stands. decodeUtf8 has then moved i past it, which
            // is why this branch skips the step at the end of the loop.
            if (decodeUtf8(text, i)) {
                out.append(text.substr(start, i - start));
            } else {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\udc%02x", byte);
                out += escaped;
                ++i;
            }
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
        ++i;
    }
    out += '"';
}

/// Appends `, "key": "text"` with the name bytes mapped to report text.
void appendJsonName(std::string& out, std::string_view key, std::string_view bytes)
{
    // The key is written without escaping, so it must be a plain literal like those passed below.
    // The leading comma requires that the object already has a member.
    out.append(", \"").append(key).append("\": ");
    appendJsonQuoted(out, unpaddedName(nameText(bytes)));
}

std::string jsonList(const DocumentListing& listing, const ListExportOptions& options)
{
    std::string out;
    // About 200 bytes for an item and 100 for a timbre, so the text grows once or twice.
    out.reserve(std::size_t(1) << 19);
    out += "{\n  \"file\": ";
    appendJsonQuoted(out, displayPath(options.fileName));
    out += ",\n  \"banks\": {";
    bool firstBank = true;
    for (const BankIndex bank : banksOf(options)) {
        // The separator goes before an entry rather than after it, so no comma is left behind the
        // last one. Items and timbres follow the same pattern.
        out += firstBank ? "\n    " : ",\n    ";
        firstBank = false;
        appendJsonQuoted(out, labelOf(bank));
        out += ": [";
        const int count = listing.itemCount(bank);
        for (int i = 0; i < count; ++i) {
            // The pieces stay raw here because appendJsonName maps them; taken from reportPieces
            // they would be mapped twice.
            const ListLinePieces pieces = listing.pieces(bank, i);
            out += i == 0 ? "\n      {\"number\": " : ",\n      {\"number\": ";
            out += std::to_string(i);
            // The number is written for every item, so each optional member from here on can begin
            // with a comma. A piece that the item does not have leaves its key out.
            if (pieces.hasName)
                appendJsonName(out, "name", pieces.name);
            if (pieces.hasCategories) {
                appendJsonName(out, "factoryCategory", pieces.factory);
                appendJsonName(out, "userCategory", pieces.user);
            }
            if (isCombinationBank(bank)) {
                out += ", \"timbres\": [";
                for (int t = 0; t < kTimbreCount; ++t) {
                    const TimbreEntry timbre = listing.timbre(bank, i, t);
                    out += t == 0 ? "{\"mode\": " : ", {\"mode\": ";
                    appendJsonQuoted(out, timbre.mode);
                    out += ", \"bank\": ";
                    appendJsonQuoted(out, timbre.bank);
                    out += ", \"program\": ";
                    out += std::to_string(timbre.program);
                    // A null tells a timbre whose program is not in the document from one whose
                    // program has a blank name.
                    if (timbre.hasProgramName)
                        appendJsonName(out, "programName", timbre.programName);
                    else
                        out += ", \"programName\": null";
                    out += ", \"channel\": ";
                    appendJsonQuoted(out, timbre.channel);
                    out += '}';
                }
                out += ']';
            }
            if (options.details && isProgramBank(bank)) {
                const std::vector<std::string> details = columnTexts(detailColumns(listing.document(), bank, i));
                for (std::size_t k = 0; k < details.size(); ++k) {
                    out.append(", \"").append(kDetailKeys[k]).append("\": ");
                    // An empty column is written as null rather than left out, so every program
                    // carries the same five keys.
                    if (details[k].empty())
                        out += "null";
                    else
                        appendJsonQuoted(out, details[k]);
                }
            }
            out += '}';
        }
        // An empty bank closes on the same line as its opening bracket.
        out += count > 0 ? "\n    ]" : "]";
    }
    out += firstBank ? "}\n}\n" : "\n  }\n}\n";
    return out;
}

// --- html ---

std::string htmlEscaped(std::string_view text)
{
    // Only characters of the input are examined, so the ampersand of an entity written here is not
    // escaped a second time.
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The pre rule on td.text keeps the spaces of padded names, which a browser would otherwise
// collapse. The table-header-group rule lets the column titles repeat on each printed page, and
// the break rules keep a row in one piece and a heading with its table.
constexpr std::string_view kHtmlStyle = R"(body { font-family: sans-serif; font-size: 10pt; margin: 1.5em; }
h1 { font-size: 14pt; margin: 0; }
p.date { margin: 0.2em 0 1em 0; }
h2 { font-size: 12pt; margin: 1.2em 0 0.3em 0; page-break-after: avoid; break-after: avoid; }
table { border-collapse: collapse; }
th, td { border: 1px solid #888; padding: 1px 6px; text-align: left; vertical-align: top; }
th { background: #eee; }
td.text { font-family: monospace; white-space: pre; }
thead { display: table-header-group; }
tr { page-break-inside: avoid; break-inside: avoid; }
@media print { body { margin: 0; } th { background: none; } }
)";

/// The timbres of a combination that are not switched off, one per line.
std::string htmlTimbres(const DocumentListing& listing, BankIndex bank, int number)
{
    // The result is finished markup with line breaks between timbres, so the caller must not
    // escape it again. A combination whose timbres are all off gives an empty cell.
    std::string cell;
    for (int t = 0; t < kTimbreCount; ++t) {
        const TimbreEntry timbre = listing.timbre(bank, number, t);
        // The test is on the mode's word, so a mode that has no word and shows as a number in
        // brackets is still listed.
        if (timbre.mode == "OFF")
            continue;
        if (!cell.empty())
            cell += "<br>";
        // Timbres count from 1 on the page but from 0 in the listing: t = 2 with mode INT, bank A,
        // program 7 named Bass and channel 2 reads "3 INT A 007  Bass  ch 2".
        cell += std::to_string(t + 1) + " " + htmlEscaped(timbre.mode) + " " + htmlEscaped(timbre.bank) + " "
            + numberText(timbre.program);
        if (timbre.hasProgramName)
            cell += "  " + htmlEscaped(nameText(timbre.programName));
        cell += "  ch " + htmlEscaped(timbre.channel);
    }
    return cell;
}

std::string htmlList(const DocumentListing& listing, const ListExportOptions& options)
{
    // The file's name: the folder it was opened from says nothing to a reader of the page.
    const std::string title = htmlEscaped(displayPath(std::filesystem::path(options.fileName).filename().string()));
    // The title is already escaped, and it is used twice, for the page and for its heading.
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title
        + "</title>\n<style>\n" + std::string(kHtmlStyle) + "</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n";
    // The date arrives as finished text in the options; when it is empty the paragraph is left
    // out.
    if (!options.date.empty())
        out += "<p class=\"date\">" + htmlEscaped(options.date) + "</p>\n";
    for (const BankIndex bank : banksOf(options)) {
        out.append("<h2>").append(labelOf(bank)).append("</h2>\n");
        const int count = listing.itemCount(bank);
        // Without this a bank with no items would show a table of titles and no rows.
        if (count == 0) {
            out += "<p>No items.</p>\n";
            continue;
        }
        const bool categories = kBanks[static_cast<std::size_t>(bank)].hasCategories;
        out += "<table>\n<thead><tr><th>No.</th>";
        // The tests that choose the titles have to agree with those that choose the cells in the
        // loop below, or the rows would not line up. This one pairs with pieces.hasName, and
        // categories pairs with pieces.hasCategories.
        if (bank != kBankGlobals)
            out += "<th>Name</th>";
        if (categories)
            out += "<th>Factory Category</th><th>User Category</th>";
        if (isCombinationBank(bank))
            out += "<th>Timbres</th>";
        const bool details = options.details && isProgramBank(bank);
        if (details)
            for (const std::string_view title : kDetailTitles)
                out.append("<th>").append(title).append("</th>");
        out += "</tr></thead>\n<tbody>\n";
        for (int i = 0; i < count; ++i) {
            const ListLinePieces pieces = reportPieces(listing, bank, i);
            // A global block has no name column, so its lead text takes the place of the number in
            // the first cell.
            out += "<tr><td>" + (bank == kBankGlobals ? htmlEscaped(pieces.lead) : numberText(i)) + "</td>";
            if (pieces.hasName)
                out += "<td class=\"text\">" + htmlEscaped(pieces.name) + "</td>";
            if (pieces.hasCategories)
                out += "<td class=\"text\">" + htmlEscaped(pieces.factory) + "</td><td class=\"text\">"
                    + htmlEscaped(pieces.user) + "</td>";
            if (isCombinationBank(bank))
                out += "<td class=\"text\">" + htmlTimbres(listing, bank, i) + "</td>";
            if (details)
                for (const std::string& column : columnTexts(detailColumns(listing.document(), bank, i)))
                    out += "<td>" + htmlEscaped(column) + "</td>";
            out += "</tr>\n";
        }
        out += "</tbody>\n</table>\n";
    }
    out += "</body>\n</html>\n";
    return out;
}

bool isValidUtf8(std::string_view text)
{
    // decodeUtf8 moves i forward on success, which is what brings the loop to its end. Empty text
    // counts as valid.
    std::size_t i = 0;
    while (i < text.size())
        if (!decodeUtf8(text, i))
            return false;
    return true;
}

} // namespace

// The match is exact and case matters, so "CSV" names no format, whereas listFormatOfFile ignores
// case.
std::optional<ListFormat> listFormatNamed(std::string_view name)
{
    if (name == "text")
        return ListFormat::Text;
    if (name == "csv")
        return ListFormat::Csv;
    if (name == "json")
        return ListFormat::Json;
    if (name == "html")
        return ListFormat::Html;
    return std::nullopt;
}

std::optional<ListFormat> listFormatOfFile(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: in dir.d/list the dot is at 3 and the slash
    // at 5, so the file has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    std::string extension(path.substr(dot));
    // Lower case lets out/List.HTM match .htm. std::tolower is undefined for most negative values,
    // so each character passes through unsigned char first.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".txt")
        return ListFormat::Text;
    if (extension == ".csv")
        return ListFormat::Csv;
    if (extension == ".json")
        return ListFormat::Json;
    if (extension == ".html" || extension == ".htm")
        return ListFormat::Html;
    return std::nullopt;
}

// Gives one extension per format, so a file recognised by .htm maps back to .html.
std::string_view listFormatExtension(ListFormat format)
{
    switch (format) {
    case ListFormat::Text: return ".txt";
    case ListFormat::Csv: return ".csv";
    case ListFormat::Json: return ".json";
    case ListFormat::Html: return ".html";
    }
    return ".txt";
}

std::string exportList(const CMDIDoc& doc, const ListExportOptions& options)
{
    // One listing serves the whole export, so the category names are loaded once and not for each
    // bank or item.
    const DocumentListing listing(doc);
    switch (options.format) {
    case ListFormat::Text: return textList(listing, options);
    case ListFormat::Csv: return csvList(listing, options);
    case ListFormat::Json: return jsonList(listing, options);
    case ListFormat::Html: return htmlList(listing, options);
    }
    // Reached only when the format holds a value outside the enum.
    return {};
}

std::string jsonQuoted(std::string_view text)
{
    std::string out;
    appendJsonQuoted(out, text);
    return out;
}

std::string displayPath(std::string_view path)
{
    // The check covers the whole path: a single invalid byte sends all of it through nameText, its
    // valid parts included.
    return isValidUtf8(path) ? std::string(path) : nameText(path);
}

} // namespace quorvex::reports

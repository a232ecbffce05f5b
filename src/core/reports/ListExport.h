#pragma once

// core
#include "core/document/BankIndex.h"

// std
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvex {
class CMDIDoc;
}

namespace quorvex::reports {

/// The formats a list is exported in.
enum class ListFormat { Text, Csv, Json, Html };

/// A format by its name ("text", "csv", "json", "html"); none for any other.
[[nodiscard]] std::optional<ListFormat> listFormatNamed(std::string_view name);
/// A format by a file name's extension (".txt", ".csv", ".json", ".html" or
/// ".htm", letter case ignored); none for any other.
[[nodiscard]] std::optional<ListFormat> listFormatOfFile(std::string_view path);
/// The extension a format's files get: ".txt", ".csv", ".json", ".html".
[[nodiscard]] std::string_view listFormatExtension(ListFormat format);

/// What a list holds and how it is headed.
struct ListExportOptions {
    ListFormat format = ListFormat::Text;
    BankIndex bank = -1;   ///< one bank, or -1 for all eleven
    std::string fileName;  ///< the document's file name (JSON "file", the page's title)
    std::string date;      ///< the date shown on the page (HTML only)
    /// Programs of banks A-D get columns for their oscillator mode, multisamples
    /// or drum kit, and filter types (ProgramColumns), after the others.
    bool details = false;
};

/// The list of a document in one format, as one UTF-8 text:
/// - text: the list lines as the view shows them, one per line; for all banks
///   each bank after a line "# LABEL";
/// - csv: RFC 4180 with CRLF line ends and one header row; per item its bank,
///   number, name and category names, for combinations also the eight timbres
///   (columns that a list of one bank of another kind leaves out);
/// - json: one object holding the same, every bank under its label;
/// - html: one self-contained page, a table per bank, titled with the file's name.
/// CSV and JSON give names without the spaces that pad them.
/// Names go through reportText(), the same in every format.
[[nodiscard]] std::string exportList(const CMDIDoc& doc, const ListExportOptions& options);

/// Text as a JSON string literal, quotes included, always valid UTF-8: quote,
/// backslash and control characters escaped, UTF-8 characters as they stand,
/// and bytes that are not part of one (a file name in another encoding) as
/// \udc80-\udcff, one per byte, as Python's "surrogateescape" reads them, so
/// such a name decodes back to its bytes.
[[nodiscard]] std::string jsonQuoted(std::string_view text);

/// A path or title for a report: itself when it is valid UTF-8, else mapped
/// byte by byte like names.
[[nodiscard]] std::string displayPath(std::string_view path);

} // namespace quorvex::reports

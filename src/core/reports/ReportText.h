#pragma once

// std
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvex::reports {

/// The one way reports turn the single-byte text of names into characters,
/// the same in every format: printable ASCII (0x20-0x7E) stays itself; the
/// control bytes 0x00-0x1F and 0x7F become the matching symbols of the
/// Control Pictures block (U+2400-U+241F, U+2421), so that a tab or a line
/// end inside a name can neither break a line nor a field; 0x80-0xFF are read
/// as Windows-1252 as the WHATWG Encoding Standard defines it (0xA0-0xFF as
/// Latin-1, 0x80-0x9F the typographic signs, and the five bytes it leaves
/// undefined as U+0081, U+008D, U+008F, U+0090, U+009D). Every byte has its
/// own character, so nothing is lost. The result is UTF-8.
[[nodiscard]] std::string reportText(std::string_view bytes);

/// Appends reportText(bytes) to out.
void appendReportText(std::string& out, std::string_view bytes);

/// Decodes the UTF-8 character at text[i] and moves i past it; none, with i
/// where it was, when the bytes there are no well-formed character (a stray
/// continuation byte, a sequence cut short, an overlong form, a surrogate or
/// a code point beyond U+10FFFF).
[[nodiscard]] std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& i);

/// The Unicode code point a byte stands for in reports.
[[nodiscard]] char32_t reportCharacter(unsigned char byte);

/// The bytes whose report text is `text`, so that a name can be looked for as
/// the reports show it: each character turned back into the byte it stands
/// for ("é" gives 0xE9, "␉" a tab). Text that is not valid UTF-8 is taken as
/// bytes already. None when the text holds a character that stands for no
/// byte (such as "漢").
[[nodiscard]] std::optional<std::string> reportBytes(std::string_view text);

} // namespace quorvex::reports

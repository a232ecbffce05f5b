#pragma once

// std
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvex {

/// The one way the bytes of names become characters, wherever a name is shown:
/// the list, the dialogs, every report format and quorvex-cli. Printable ASCII (0x20-0x7E) stays itself; the
/// control bytes 0x00-0x1F and 0x7F become the matching symbols of the
/// Control Pictures block (U+2400-U+241F, U+2421), so that a tab or a line
/// end inside a name can neither break a line nor a field; 0x80-0xFF are read
/// as Windows-1252 as the WHATWG Encoding Standard defines it (0xA0-0xFF as
/// Latin-1, 0x80-0x9F the typographic signs, and the five bytes it leaves
/// undefined as U+0081, U+008D, U+008F, U+0090, U+009D). Every byte has its
/// own character, so nothing is lost. The result is UTF-8.
[[nodiscard]] std::string nameText(std::string_view bytes);

/// Appends nameText(bytes) to out.
void appendNameText(std::string& out, std::string_view bytes);

/// Decodes the UTF-8 character at text[i] and moves i past it; none, with i
/// where it was, when the bytes there are no well-formed character (a stray
/// continuation byte, a sequence cut short, an overlong form, a surrogate or
/// a code point beyond U+10FFFF).
[[nodiscard]] std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& i);

/// The Unicode code point a byte of a name stands for.
[[nodiscard]] char32_t nameCharacter(unsigned char byte);

/// The bytes whose name text is `text`, so that a name can be looked for as
/// it is shown: each character turned back into the byte it stands
/// for ("é" gives 0xE9, "␉" a tab). Text that is not valid UTF-8 is taken as
/// bytes already. None when the text holds a character that stands for no
/// byte (such as "漢").
[[nodiscard]] std::optional<std::string> nameBytes(std::string_view text);

/// Whether a typed name (UTF-8, as Rename, the category names, the
/// combination editor and quorvex-cli take it) holds only what the
/// instrument shows: the characters from space to '~', one byte each. None
/// when it does; otherwise the one message that names the first character
/// refused ("A name can hold letters, digits, spaces and the punctuation of a US keyboard; 'é' is
/// not one of them."). Bytes that are no UTF-8 are named as a name's byte
/// would be shown. Length is the caller's: the fields take 16 characters.
[[nodiscard]] std::optional<std::string> typedNameRefusal(std::string_view text);

} // namespace quorvex

/*
 * Converts between the single bytes of a stored name and UTF-8 text. nameCharacter gives each of
 * the 256 byte values its own character, which lets nameBytes find the byte again by searching the
 * same mapping. typedNameRefusal is stricter and accepts only bytes 0x20 to 0x7E.
 */
#include "NameText.h"

// std
#include <array>
#include <vector>

namespace quorvex {

namespace {

/// Windows-1252 for the bytes 0x80-0x9F.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are the longest form needed, since nameCharacter returns nothing above 0x2421.
// 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

// Needs i inside the text. On success i moves past the sequence; on failure it stays where it was.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // C0 and C1 are left out because they could only begin overlong forms of characters below
    // 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (i + extra >= text.size())
        return std::nullopt;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond U+10FFFF.
    if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF))
        || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    i += extra + 1;
    return code;
}

char32_t nameCharacter(unsigned char byte)
{
    // Control bytes become the visible symbols from U+2400 on, so a zero byte shows as U+2400 and
    // does not end or blank the text.
    if (byte < 0x20)
        return 0x2400 + byte;
    if (byte == 0x7F)
        return 0x2421;
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

void appendNameText(std::string& out, std::string_view bytes)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte <= 0x7E)
            out += c;
        else
            appendUtf8(out, nameCharacter(byte));
    }
}

std::string nameText(std::string_view bytes)
{
    std::string out;
    // A lower bound: bytes outside 0x20 to 0x7E grow to two or three.
    out.reserve(bytes.size());
    appendNameText(out, bytes);
    return out;
}

std::optional<std::string> nameBytes(std::string_view text)
{
    std::vector<char32_t> characters;
    for (std::size_t i = 0; i < text.size();) {
        // One malformed sequence makes the whole text count as raw bytes, including parts that did
        // decode.
        const std::optional<char32_t> c = decodeUtf8(text, i);
        if (!c)
            return std::string(text);
        characters.push_back(*c);
    }
    std::string bytes;
    for (const char32_t c : characters) {
        int byte = 0;
        // Runs the mapping backwards by trial: U+20AC stops at byte 0x80. Reaching 256 means that
        // no byte stands for the character, and the whole conversion fails.
        while (byte < 256 && nameCharacter(static_cast<unsigned char>(byte)) != c)
            ++byte;
        if (byte == 256)
            return std::nullopt;
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

std::optional<std::string> typedNameRefusal(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte <= 0x7E) {
            ++i;
            continue;
        }
        std::string shown;
        const std::size_t start = i;
        // A well-formed character from 0x80 up is quoted as typed. Control characters and
        // malformed bytes are shown through nameCharacter, so a tab appears as U+2409 and the
        // message remains valid UTF-8.
        if (const std::optional<char32_t> c = decodeUtf8(text, i); c && *c >= 0x80)
            shown.assign(text.substr(start, i - start));
        else
            appendUtf8(shown, nameCharacter(byte));
        return "A name can hold letters, digits, spaces and the punctuation of a US keyboard; '" + shown + "' is not one of them.";
    }
    return std::nullopt;
}

} // namespace quorvex

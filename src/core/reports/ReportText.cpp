/*
 * Maps each byte of a stored name to one code point and writes that as UTF-8, with printable ASCII
 * copied straight through.
 */
#include "ReportText.h"

// std
#include <array>

namespace quorvex::reports {

namespace {

/// Windows-1252 for the bytes 0x80-0x9F.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Three bytes suffice, as reportCharacter returns nothing above 0x2421. A tab, 0x09,
        // becomes 0x2409 and is written as E2 90 89.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

char32_t reportCharacter(unsigned char byte)
{
    if (byte < 0x20)
        return 0x2400 + byte;
    if (byte == 0x7F)
        return 0x2421;
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

void appendReportText(std::string& out, std::string_view bytes)
{
    for (const char c : bytes) {
        // Where char is signed, 0xE9 would compare as -23, so the ranges are tested on the
        // unsigned value.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte <= 0x7E)
            out += c;
        else
            appendUtf8(out, reportCharacter(byte));
    }
}

std::string reportText(std::string_view bytes)
{
    std::string out;
    // A lower bound only: a byte outside printable ASCII takes two or three bytes.
    out.reserve(bytes.size());
    appendReportText(out, bytes);
    return out;
}

} // namespace quorvex::reports

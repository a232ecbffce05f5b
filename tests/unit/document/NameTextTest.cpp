// The one codec of names, both ways, and the rule for typed names.

// core
#include "core/document/NameText.h"

// std
#include <set>
#include <string>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;

TEST(NameText, EveryByteHasItsOwnCharacter)
{
    const struct {
        unsigned char byte;
        const char* expected;
    } cases[] = {
        {'A', "A"}, {' ', " "}, {'~', "~"}, {0x00, "\u2400"}, {0x09, "\u2409"}, {0x0A, "\u240A"},
        {0x1F, "\u241F"}, {0x7F, "\u2421"}, {0x80, "\u20AC"}, {0x81, "\u0081"}, {0x9F, "\u0178"},
        {0xA0, "\u00A0"}, {0xE9, "\u00E9"}, {0xFF, "\u00FF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameText(std::string(1, static_cast<char>(c.byte))), c.expected) << int(c.byte);

    std::set<char32_t> characters;
    for (int b = 0; b < 256; ++b)
        characters.insert(nameCharacter(static_cast<unsigned char>(b)));
    EXPECT_EQ(characters.size(), 256u);
}

TEST(NameText, TextAsTheReportsShowItTurnsBackIntoTheBytes)
{
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    EXPECT_EQ(nameBytes(nameText(everyByte)), everyByte);
    EXPECT_EQ(nameBytes("Caf\u00E9 \u20ACuro\u2409"), "Caf\xE9 \x80uro\t");
    // Bytes that are no UTF-8 are taken as they are; a character that no
    // byte stands for gives none.
    EXPECT_EQ(nameBytes("Caf\xE9"), "Caf\xE9");
    EXPECT_EQ(nameBytes("\xE2\x82"), "\xE2\x82");
    EXPECT_EQ(nameBytes("Kanji \u6F22"), std::nullopt);
    EXPECT_EQ(nameBytes("\u0100"), std::nullopt);
}

TEST(NameText, TypedNamesTakeSpaceToTildeAndNameTheFirstCharacterRefused)
{
    std::string printable;
    for (char c = ' '; c <= '~'; ++c)
        printable += c;
    EXPECT_EQ(typedNameRefusal(printable), std::nullopt);
    EXPECT_EQ(typedNameRefusal(""), std::nullopt);

    const struct {
        const char* text;
        const char* named;
    } refused[] = {
        {"Caf\u00E9", "\u00E9"},          // a letter the instrument cannot show
        {"\u20AC and \u00E9", "\u20AC"},  // the first of several
        {"Kanji \u6F22", "\u6F22"},       // no byte at all stands for it
        {"Tab\there", "\u2409"},          // a control byte, named by its symbol
        {"Caf\xE9", "\u00E9"},            // a byte that is no UTF-8, as a name shows it
        {"\x7F", "\u2421"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(typedNameRefusal(c.text),
                  std::string("A name can hold letters, digits, spaces and the punctuation of a US keyboard; '") + c.named
                      + "' is not one of them.")
            << c.text;
}

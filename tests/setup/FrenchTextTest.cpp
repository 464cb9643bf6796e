// French texts spelt for the bitmap font: only codes 32..127 reach the font.

#include "setup/FrenchText.h"

#include <gtest/gtest.h>

namespace {

// Passes UTF-8 texts to SpellForFont, which returns two parallel strings: the plain letters, and
// at the same index the accent for that letter or a space. Positions count characters, not bytes:
// the two-byte ê of "Fenêtre" becomes an e at index 3 with ^ at index 3 of the accents. Signs such
// as × and « turn into a similar ASCII character without an accent.
TEST(FrenchTextTest, AccentedLettersBecomeLetterAndAccent)
{
    const struct {
        const char* utf8;
        const char* letters;
        const char* accents;
    } cases[] = {
        {"Fenêtre 1024 × 768", "Fenetre 1024 x 768", "   ^              "},
        {"Plein écran", "Plein ecran", "      '    "},
        {"Échap, Entrée", "Echap, Entree", "'          ' "},
        {"à ç è ë ï ô ù û ü ÿ", "a c e e i o u u u y", "` , ` \" \" ^ ` ^ \" \""},
        {"« l’écran »", "\" l'ecran \"", "    '      "},
        {"plain ASCII ~", "plain ASCII ~", "             "},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const cAccentedText text = SpellForFont(c.utf8);
        EXPECT_EQ(text.letters, c.letters) << c.utf8;
        EXPECT_EQ(text.accents, c.accents) << c.utf8;
    }
}

// A well-formed character outside the font costs one question mark however many bytes it has,
// while \xff\xfe gives two. After a bad continuation reading resumes at the very next byte, so the
// "(" survives.
TEST(FrenchTextTest, WhatTheFontCannotShowBecomesAQuestionMark)
{
    const struct {
        std::string utf8;
        const char* letters;
    } cases[] = {
        {"\xe2\x82\xac 5", "? 5"},    // euro sign
        {"a\tb", "a?b"},              // control character
        {"\xff\xfe", "??"},           // no UTF-8 at all
        {"e\xcc", "e?"},              // cut short
        {"\xc3\x28", "?("},           // bad continuation
        {"\xc0\xaf", "??"},           // overlong slash
        {"\xf0\x9f\x98\x80!", "?!"},  // beyond the basic plane
    };
    for (const auto& c : cases) {
        const cAccentedText text = SpellForFont(c.utf8);
        EXPECT_EQ(text.letters, c.letters) << c.utf8;
        EXPECT_EQ(text.accents.size(), text.letters.size());
        for (char letter : text.letters)
            EXPECT_TRUE(letter >= 32 && letter <= 126) << c.utf8;
    }
}

}  // namespace

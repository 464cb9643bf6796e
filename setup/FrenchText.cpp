/*
 * Reduces UTF-8 text to characters the bitmap font can draw. SpellForFont walks the bytes,
 * NextCodePoint decodes one character at a time, and the result is either kept as ASCII, looked up
 * in kLetters or replaced by "?". Bad input never stops the walk: each malformed step still moves
 * on by one byte.
 */
#include "setup/FrenchText.h"

namespace {

// One replacement: the code point, the glyph drawn for it and the accent laid over that glyph. The
// letter must lie in 32..127, the range the font holds.
struct cLetter {
    unsigned code;
    char letter;
    eAccent accent;
};

// The characters beyond ASCII that French texts use.
constexpr cLetter kLetters[] = {
    {0xC0, 'A', eAccent::grave},      {0xC2, 'A', eAccent::circumflex}, {0xC4, 'A', eAccent::diaeresis},
    {0xC7, 'C', eAccent::cedilla},    {0xC8, 'E', eAccent::grave},      {0xC9, 'E', eAccent::acute},
    {0xCA, 'E', eAccent::circumflex}, {0xCB, 'E', eAccent::diaeresis},  {0xCE, 'I', eAccent::circumflex},
    {0xCF, 'I', eAccent::diaeresis},  {0xD4, 'O', eAccent::circumflex}, {0xD6, 'O', eAccent::diaeresis},
    {0xD9, 'U', eAccent::grave},      {0xDB, 'U', eAccent::circumflex}, {0xDC, 'U', eAccent::diaeresis},
    {0xE0, 'a', eAccent::grave},      {0xE2, 'a', eAccent::circumflex}, {0xE4, 'a', eAccent::diaeresis},
    {0xE7, 'c', eAccent::cedilla},    {0xE8, 'e', eAccent::grave},      {0xE9, 'e', eAccent::acute},
    {0xEA, 'e', eAccent::circumflex}, {0xEB, 'e', eAccent::diaeresis},  {0xEE, 'i', eAccent::circumflex},
    {0xEF, 'i', eAccent::diaeresis},  {0xF4, 'o', eAccent::circumflex}, {0xF6, 'o', eAccent::diaeresis},
    {0xF9, 'u', eAccent::grave},      {0xFB, 'u', eAccent::circumflex}, {0xFC, 'u', eAccent::diaeresis},
    {0xFF, 'y', eAccent::diaeresis},  {0xD7, 'x', eAccent::none},  // multiplication sign
    {0xA0, ' ', eAccent::none},                                    // no-break space
    {0x202F, ' ', eAccent::none},                                  // narrow no-break space
    {0xAB, '"', eAccent::none},       {0xBB, '"', eAccent::none},       {0x2019, '\'', eAccent::none},
    {0x2018, '\'', eAccent::none},    {0x201C, '"', eAccent::none},     {0x201D, '"', eAccent::none},
    {0x2013, '-', eAccent::none},     {0x2014, '-', eAccent::none},
};

// Decodes one UTF-8 character at text[pos] and moves pos past it. Returns
// 0xFFFFFFFF for a malformed sequence (pos then moves one byte).
unsigned NextCodePoint(const std::string& text, std::size_t& pos)
{
    // The caller must pass a pos inside the text. For "é", bytes C3 A9, the lead gives length 2
    // and code 3, and the second byte makes it (3 << 6) | 0x29 = 0xE9.
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    int length = 0;
    unsigned code = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        // A continuation byte without a lead (0x80 to 0xBF) or a byte from 0xF8 up cannot start a
        // character.
        ++pos;
        return 0xFFFFFFFFu;
    }
    // This test must come before the loop, which reads length - 1 bytes beyond the lead. A
    // sequence cut off by the end of the text gives one "?" for each byte left.
    if (pos + static_cast<std::size_t>(length) > text.size()) {
        ++pos;
        return 0xFFFFFFFFu;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(k)]);
        // Only the lead is skipped, so the byte that broke the sequence is decoded afresh: C3 41
        // gives "?" and then "A".
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFFFFFFu;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms are no valid UTF-8.
    static const unsigned kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length, with the smallest code that needs that many bytes. C0 80
    // decodes to 0, below 0x80, and is refused.
    if (code < kSmallest[length]) {
        ++pos;
        return 0xFFFFFFFFu;
    }
    pos += static_cast<std::size_t>(length);
    return code;
}

}  // namespace

cAccentedText SpellForFont(const std::string& utf8)
{
    cAccentedText text;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const unsigned code = NextCodePoint(utf8, pos);
        char letter = '?';
        eAccent accent = eAccent::none;
        // Control characters such as a newline fall outside this range and have no entry in
        // kLetters, so they become "?" as well. The error code 0xFFFFFFFF ends the same way.
        if (code >= 32 && code <= 127) {
            letter = static_cast<char>(code);
        } else {
            for (const cLetter& known : kLetters)
                if (known.code == code) {
                    letter = known.letter;
                    accent = known.accent;
                    break;
                }
        }
        // Both strings grow by one byte per decoded character, whatever its length in UTF-8;
        // PrintFrench relies on this when it uses one index for both.
        text.letters += letter;
        text.accents += static_cast<char>(accent);
    }
    return text;
}

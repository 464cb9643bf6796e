#include "FrenchText.h"

namespace {

struct cLetter {
    unsigned code;
    char letter;
    eAccent accent;
};

// The characters beyond ASCII that French texts use.
constexpr cLetter kLetters[] = {
    {0xC0, 'A', eAccent::kGrave},      {0xC2, 'A', eAccent::kCircumflex}, {0xC4, 'A', eAccent::kDiaeresis},
    {0xC7, 'C', eAccent::kCedilla},    {0xC8, 'E', eAccent::kGrave},      {0xC9, 'E', eAccent::kAcute},
    {0xCA, 'E', eAccent::kCircumflex}, {0xCB, 'E', eAccent::kDiaeresis},  {0xCE, 'I', eAccent::kCircumflex},
    {0xCF, 'I', eAccent::kDiaeresis},  {0xD4, 'O', eAccent::kCircumflex}, {0xD6, 'O', eAccent::kDiaeresis},
    {0xD9, 'U', eAccent::kGrave},      {0xDB, 'U', eAccent::kCircumflex}, {0xDC, 'U', eAccent::kDiaeresis},
    {0xE0, 'a', eAccent::kGrave},      {0xE2, 'a', eAccent::kCircumflex}, {0xE4, 'a', eAccent::kDiaeresis},
    {0xE7, 'c', eAccent::kCedilla},    {0xE8, 'e', eAccent::kGrave},      {0xE9, 'e', eAccent::kAcute},
    {0xEA, 'e', eAccent::kCircumflex}, {0xEB, 'e', eAccent::kDiaeresis},  {0xEE, 'i', eAccent::kCircumflex},
    {0xEF, 'i', eAccent::kDiaeresis},  {0xF4, 'o', eAccent::kCircumflex}, {0xF6, 'o', eAccent::kDiaeresis},
    {0xF9, 'u', eAccent::kGrave},      {0xFB, 'u', eAccent::kCircumflex}, {0xFC, 'u', eAccent::kDiaeresis},
    {0xFF, 'y', eAccent::kDiaeresis},
    {0xD7, 'x', eAccent::kNone},       // multiplication sign
    {0xA0, ' ', eAccent::kNone},       // no-break space
    {0x202F, ' ', eAccent::kNone},     // narrow no-break space
    {0xAB, '"', eAccent::kNone},       {0xBB, '"', eAccent::kNone},
    {0x2019, '\'', eAccent::kNone},    {0x2018, '\'', eAccent::kNone},
    {0x201C, '"', eAccent::kNone},     {0x201D, '"', eAccent::kNone},
    {0x2013, '-', eAccent::kNone},     {0x2014, '-', eAccent::kNone},
};

// Decodes one UTF-8 character at text[pos] and moves pos past it. Returns
// 0xFFFFFFFF for a malformed sequence (pos then moves one byte).
unsigned NextCodePoint(const std::string& text, std::size_t& pos)
{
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
        ++pos;
        return 0xFFFFFFFFu;
    }
    if (pos + static_cast<std::size_t>(length) > text.size()) {
        ++pos;
        return 0xFFFFFFFFu;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFFFFFFu;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms are no valid UTF-8.
    static const unsigned kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length]) {
        ++pos;
        return 0xFFFFFFFFu;
    }
    pos += static_cast<std::size_t>(length);
    return code;
}

} // namespace

cAccentedText SpellForFont(const std::string& utf8)
{
    cAccentedText text;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const unsigned code = NextCodePoint(utf8, pos);
        char letter = '?';
        eAccent accent = eAccent::kNone;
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
        text.letters += letter;
        text.accents += static_cast<char>(accent);
    }
    return text;
}

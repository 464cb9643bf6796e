#include "platform/NameOrder.h"

#include <cstdint>
#include <vector>

namespace {

// The characters of a name: UTF-8 when the whole name is valid UTF-8, each byte
// a Latin-1 character otherwise (an ASCII name reads the same either way).
std::vector<char32_t> Latin1Characters(std::string_view text)
{
    std::vector<char32_t> characters;
    characters.reserve(text.size());
    for (char c : text)
        characters.push_back(static_cast<unsigned char>(c));
    return characters;
}

std::vector<char32_t> Characters(std::string_view text)
{
    std::vector<char32_t> characters;
    characters.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t code = c;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else if (c >= 0x80) {
            return Latin1Characters(text);
        }
        if (extra > 0 && i + extra >= text.size())
            return Latin1Characters(text);
        for (std::size_t k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return Latin1Characters(text);
            code = code << 6 | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past the last are not UTF-8.
        if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            return Latin1Characters(text);
        }
        characters.push_back(code);
        i += extra + 1;
    }
    return characters;
}

// The small letter of a character (ASCII, Latin-1 and the few others a French
// name may hold); other characters are their own.
char32_t Small(char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    if (c == 0x152)  // Œ
        return 0x153;
    if (c == 0x178)  // Ÿ
        return 0xFF;
    return c;
}

// The plain letters a small character stands for, without its accent: "e" for
// "é", "oe" for "œ", "ss" for "ß". Characters without an accent stand for
// themselves. At most two letters, in letters[0..1]; returns how many.
int PlainLetters(char32_t c, char32_t letters[2])
{
    // Latin-1 from 0xE0 to 0xFF, small letters: their plain letter, 0 where the
    // character has none of its own.
    static const char kPlain[32] = {'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
                                    'd', 'n', 'o', 'o', 'o', 'o', 'o', 0,   'o', 'u', 'u', 'u', 'u', 'y', 0,   'y'};
    letters[0] = c;
    if (c >= 0xE0 && c <= 0xFF && kPlain[c - 0xE0] != 0) {
        letters[0] = static_cast<char32_t>(kPlain[c - 0xE0]);
        return 1;
    }
    const char* pair = c == 0xE6 ? "ae" : c == 0x153 ? "oe" : c == 0xDF ? "ss" : c == 0xFE ? "th" : nullptr;
    if (pair != nullptr) {
        letters[0] = static_cast<char32_t>(pair[0]);
        letters[1] = static_cast<char32_t>(pair[1]);
        return 2;
    }
    return 1;
}

std::vector<char32_t> PlainKey(const std::vector<char32_t>& characters)
{
    std::vector<char32_t> key;
    key.reserve(characters.size());
    for (char32_t c : characters) {
        char32_t letters[2];
        const int n = PlainLetters(Small(c), letters);
        key.insert(key.end(), letters, letters + n);
    }
    return key;
}

std::vector<char32_t> SmallKey(const std::vector<char32_t>& characters)
{
    std::vector<char32_t> key;
    key.reserve(characters.size());
    for (char32_t c : characters)
        key.push_back(Small(c));
    return key;
}

// Small letters before capitals: a capital's key is above every small one.
std::vector<std::uint64_t> CaseKey(const std::vector<char32_t>& characters)
{
    std::vector<std::uint64_t> key;
    key.reserve(characters.size());
    for (char32_t c : characters)
        key.push_back(Small(c) != c ? (std::uint64_t{1} << 32) | c : c);
    return key;
}

}  // namespace

bool LessByName(std::string_view a, std::string_view b)
{
    if (a == b)
        return false;
    const std::vector<char32_t> x = Characters(a), y = Characters(b);
    const std::vector<char32_t> plainX = PlainKey(x), plainY = PlainKey(y);
    if (plainX != plainY)
        return plainX < plainY;
    const std::vector<char32_t> smallX = SmallKey(x), smallY = SmallKey(y);
    if (smallX != smallY)
        return smallX < smallY;
    const std::vector<std::uint64_t> caseX = CaseKey(x), caseY = CaseKey(y);
    if (caseX != caseY)
        return caseX < caseY;
    return a < b;
}

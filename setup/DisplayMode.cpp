/*
 * Converts a display mode between its text, the options file and the label a player sees. The two
 * readers differ in strictness: ParseDisplayMode needs the whole text to match and the values to
 * lie within limits, while ReadModeAsGame keeps whatever leading fields match and checks no
 * limits. Saving formats the mode as it is, so a mode has to be checked before it gets there.
 */
#include "DisplayMode.h"

#include "Profile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

namespace {

// The game reads the value into a 20-character buffer.
constexpr std::size_t kGameReadSize = 20;

// Reads a run of decimal digits at text[pos], at most 9 of them (enough for every
// valid field and no overflow). Returns false when there is no digit or too many.
bool ReadNumber(const std::string& text, std::size_t& pos, int& value)
{
    const std::size_t start = pos;
    long long number = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // A tenth digit fails the read, leading zeros included; nine digits reach 999999999 at
        // most, which fits an int.
        if (pos - start >= 9)
            return false;
        number = number * 10 + (text[pos] - '0');
        ++pos;
    }
    if (pos == start)
        return false;
    value = static_cast<int>(number);
    return true;
}

bool Expect(const std::string& text, std::size_t& pos, char c)
{
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

bool ParseDisplayMode(const std::string& text, cDisplayMode& mode, std::string& error)
{
    const char* form = " (attendu : largeur x hauteur[:bits[@fréquence]], par exemple 1024x768 "
                       "ou 1920x1080:32@60)";
    cDisplayMode read;
    std::size_t pos = 0;
    bool ok = ReadNumber(text, pos, read.width) && Expect(text, pos, 'x') &&
              ReadNumber(text, pos, read.height);
    // Once a separator is consumed its number must follow, so "1024x768:" fails. "1024x768@60"
    // fails too: '@' is tried only after bits, so pos stays at 8 of 11 characters.
    if (ok && Expect(text, pos, ':')) {
        ok = ReadNumber(text, pos, read.bits);
        if (ok && Expect(text, pos, '@'))
            ok = ReadNumber(text, pos, read.refresh);
    }
    if (!ok || pos != text.size()) {
        error = "mode illisible : \"" + text + "\"" + form;
        return false;
    }
    if (read.width < kMinModeSize || read.width > kMaxModeSize || read.height < kMinModeSize ||
        read.height > kMaxModeSize) {
        error = "taille hors limites : \"" + text + "\" (largeur et hauteur de 320 à 16384)";
        return false;
    }
    if (read.bits != 0 && read.bits != 16 && read.bits != 24 && read.bits != 32) {
        error = "profondeur de couleur invalide : \"" + text +
                "\" (0 pour une fenêtre, 16, 24 ou 32 en plein écran)";
        return false;
    }
    if (read.refresh > kMaxRefresh) {
        error = "fréquence hors limites : \"" + text + "\" (de 0 à 500 Hz)";
        return false;
    }
    // Assigned only after every check, so a refused text leaves the caller's mode untouched.
    mode = read;
    return true;
}

std::string FormatDisplayMode(const cDisplayMode& mode)
{
    // Four ints of at most 11 characters, three separators and the terminator need 48 bytes.
    char text[64];
    std::snprintf(text, sizeof text, "%dx%d:%d@%d", mode.width, mode.height, mode.bits, mode.refresh);
    return text;
}

cDisplayMode ReadModeAsGame(const char* text)
{
    // Reads like "%dx%d:%d@%d" would (blanks before a number, a sign, digits; a
    // literal that does not match ends the reading), except that a number too
    // large for an int is held at the limit instead of being undefined.
    std::string cut(text ? text : "");
    if (cut.size() > kGameReadSize - 1)
        cut.resize(kGameReadSize - 1);
    int fields[4] = {0, 0, 0, 0};
    const char separators[3] = {'x', ':', '@'};
    std::size_t pos = 0;
    for (int k = 0; k < 4; ++k) {
        if (k > 0 && !Expect(cut, pos, separators[k - 1]))
            break;
        while (pos < cut.size() && std::isspace(static_cast<unsigned char>(cut[pos])))
            ++pos;
        bool negative = false;
        if (pos < cut.size() && (cut[pos] == '+' || cut[pos] == '-'))
            negative = cut[pos++] == '-';
        if (pos >= cut.size() || cut[pos] < '0' || cut[pos] > '9')
            break;
        long long number = 0;
        // Capping at each digit keeps the product from overflowing. The cap, 2147483648, is one
        // above INT_MAX so that INT_MIN can still be reached: 9999999999 ends as 2147483647,
        // -9999999999 as -2147483648.
        for (; pos < cut.size() && cut[pos] >= '0' && cut[pos] <= '9'; ++pos)
            number = std::min<long long>(number * 10 + (cut[pos] - '0'), 1LL << 31);
        number = negative ? -number : number;
        fields[k] = static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
    }
    cDisplayMode mode;
    mode.width = fields[0];
    mode.height = fields[1];
    mode.bits = fields[2];
    mode.refresh = fields[3];
    return mode;
}

cDisplayMode ReadConfiguredMode(const char* path)
{
    char text[kGameReadSize];
    // The fallback text reads as width 0, which stands for no mode chosen.
    ProfileGetString(kModeSection, kModeKey, "0x0:0@0", text, sizeof text, path);
    return ReadModeAsGame(text);
}

bool SaveDisplayMode(const cDisplayMode& mode, const char* path)
{
    // The longest text a checked mode gives, such as 16384x16384:32@500, has 18 characters and
    // fits the 19 the game reads.
    return ProfileWriteString(kModeSection, kModeKey, FormatDisplayMode(mode).c_str(), path);
}

std::string DisplayModeLabel(const cDisplayMode& mode)
{
    const std::string size = std::to_string(mode.width) + " \u00d7 " + std::to_string(mode.height);
    // A window's refresh is left out of its label, even when it is not 0.
    if (mode.IsWindow())
        return "Fen\u00eatre " + size;
    std::string label = "Plein \u00e9cran " + size;
    if (mode.refresh >= 2)
        label += ", " + std::to_string(mode.refresh) + " Hz";
    return label;
}

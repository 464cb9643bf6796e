#include "stage/DisplayMode.h"

#include "platform/Language.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

void ReadResolutionText(char* text, const char* path)
{
    ProfileGetString(kModeSection, kModeKey, "0x0:0@0", text, kResolutionRead, path);
}

namespace {

// Reads one "%d" field at text: blanks, an optional sign, digits. A number too
// large for an int is held at the limit. Returns false when there is no number.
bool ReadField(const char*& text, int& field)
{
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    if (*text < '0' || *text > '9')
        return false;
    long long number = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        number = std::min<long long>(number * 10 + (*text - '0'), 1LL << 31);
    field = static_cast<int>(std::clamp<long long>(negative ? -number : number, INT_MIN, INT_MAX));
    return true;
}

// Reads a run of decimal digits at text[pos], at most 9 of them (enough for every
// valid field and no overflow). Returns false when there is no digit or too many.
bool ReadNumber(const std::string& text, std::size_t& pos, int& value)
{
    const std::size_t start = pos;
    long long number = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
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

}  // namespace

cDisplayMode ReadDisplayMode(const char* text)
{
    // Only what the game's buffer holds counts.
    std::string cut(text ? text : "");
    if (cut.size() > kResolutionRead - 1)
        cut.resize(kResolutionRead - 1);
    text = cut.c_str();
    cDisplayMode mode;
    int* fields[4] = {&mode.width, &mode.height, &mode.bits, &mode.refresh};
    const char separators[3] = {'x', ':', '@'};
    for (int k = 0; k < 4; ++k) {
        if (k > 0 && *text++ != separators[k - 1])
            break;
        if (!ReadField(text, *fields[k]))
            break;
    }
    // X keeps a window's sides in 16 bits: a larger one ends the game before its
    // first frame, so it counts as no display mode and the companion is started.
    if (mode.width >= kMaxDisplaySide || mode.height >= kMaxDisplaySide)
        return cDisplayMode();
    return mode;
}

cDisplayMode ReadConfiguredMode(const char* path)
{
    char text[kResolutionBuffer] = {};
    ReadResolutionText(text, path);
    cDisplayMode mode = ReadDisplayMode(text);
    mode.desktop = mode.width != 0 && mode.IsWindow() && ReadDesktopFullScreen(path);
    return mode;
}

bool ReadDesktopFullScreen(const char* path)
{
    return ProfileGetInt(kModeSection, kFullScreenKey, 0, path) != 0;
}

bool SaveDesktopFullScreen(bool on, const char* path)
{
    return ProfileWriteString(kModeSection, kFullScreenKey, on ? "1" : "0", path);
}

void GameModeString(const char* text, const cDisplayMode& mode, char* out)
{
    if (mode.refresh < 2) {
        std::snprintf(out, kResolutionBuffer, "%dx%d:%d", mode.width, mode.height, mode.bits);
    } else if (out != text) {
        std::strncpy(out, text, kResolutionBuffer - 1);
        out[kResolutionBuffer - 1] = '\0';
    }
}

void WindowRoom(int screenWidth, int screenHeight, int& roomWidth, int& roomHeight)
{
    roomWidth = std::max(screenWidth - kWindowRoomWidth, screenWidth / 2);
    roomHeight = std::max(screenHeight - kWindowRoomHeight, screenHeight / 2);
}

bool WindowFitsOnScreen(const cDisplayMode& mode, int screenWidth, int screenHeight)
{
    if (screenWidth <= 0 || screenHeight <= 0)
        return true;
    int roomWidth = 0, roomHeight = 0;
    WindowRoom(screenWidth, screenHeight, roomWidth, roomHeight);
    return mode.width <= roomWidth && mode.height <= roomHeight;
}

cDisplayMode FitWindowOnScreen(const cDisplayMode& mode, int screenWidth, int screenHeight)
{
    if (mode.bits != 0 || mode.width <= 0 || mode.height <= 0 || WindowFitsOnScreen(mode, screenWidth, screenHeight))
        return mode;
    int roomWidth = 0, roomHeight = 0;
    WindowRoom(screenWidth, screenHeight, roomWidth, roomHeight);
    // The side that overflows most sets the scale; the other follows it, so the
    // picture keeps its proportions. Whole numbers: no rounding can overflow.
    const long long w = mode.width;
    const long long h = mode.height;
    cDisplayMode fitted = mode;
    if (w * roomHeight >= h * roomWidth) {
        fitted.width = roomWidth;
        fitted.height = static_cast<int>(std::max<long long>(1, h * roomWidth / w));
    } else {
        fitted.height = roomHeight;
        fitted.width = static_cast<int>(std::max<long long>(1, w * roomHeight / h));
    }
    return fitted;
}

bool ParseDisplayMode(const std::string& text, cDisplayMode& mode, std::string& error)
{
    // What a mode looks like, added to the reason a text is no mode at all.
    const std::string form =
        TrUtf8(" (attendu : largeur x hauteur[:bits[@fréquence]], par exemple 1024x768 ou 1920x1080:32@60)");
    cDisplayMode read;
    std::size_t pos = 0;
    bool ok = ReadNumber(text, pos, read.width) && Expect(text, pos, 'x') && ReadNumber(text, pos, read.height);
    if (ok && Expect(text, pos, ':')) {
        ok = ReadNumber(text, pos, read.bits);
        if (ok && Expect(text, pos, '@'))
            ok = ReadNumber(text, pos, read.refresh);
    }
    if (!ok || pos != text.size()) {
        error = FillIn(TrUtf8("mode illisible : \"%s\""), text) + form;
        return false;
    }
    if (read.width < kMinModeSize || read.width > kMaxModeSize || read.height < kMinModeSize ||
        read.height > kMaxModeSize) {
        error = FillIn(TrUtf8("taille hors limites : \"%s\" (largeur et hauteur de 320 à 16384)"), text);
        return false;
    }
    if (read.bits != 0 && read.bits != 16 && read.bits != 24 && read.bits != 32) {
        error = FillIn(
            TrUtf8("profondeur de couleur invalide : \"%s\" (0 pour une fenêtre, 16, 24 ou 32 en plein écran)"), text);
        return false;
    }
    if (read.refresh > kMaxRefresh) {
        error = FillIn(TrUtf8("fréquence hors limites : \"%s\" (de 0 à 500 Hz)"), text);
        return false;
    }
    mode = read;
    return true;
}

std::string FormatDisplayMode(const cDisplayMode& mode)
{
    char text[64];
    std::snprintf(text, sizeof text, "%dx%d:%d@%d", mode.width, mode.height, mode.bits, mode.refresh);
    return text;
}

bool SaveDisplayMode(const cDisplayMode& mode, const char* path)
{
    std::vector<cProfileEntry> entries = {{kModeSection, kModeKey, FormatDisplayMode(mode)}};
    // FullScreen is written when it is asked for or was there before: a file
    // that never had it keeps its lines as they were.
    std::string_view kept;
    if (mode.desktop || cProfileText::FromFile(path).Find(kModeSection, kFullScreenKey, kept))
        entries.push_back({kModeSection, kFullScreenKey, mode.desktop ? "1" : "0"});
    return ProfileWriteEntries(entries, path);
}

std::string DisplayModeLabel(const cDisplayMode& mode)
{
    if (mode.desktop)
        return TrUtf8("Plein écran, taille du bureau");
    const std::string size = std::to_string(mode.width) + " \u00d7 " + std::to_string(mode.height);
    if (mode.IsWindow())
        return FillIn(TrUtf8("Fenêtre %s"), size);
    std::string label = FillIn(TrUtf8("Plein écran %s"), size);
    if (mode.refresh >= 2)
        label += ", " + std::to_string(mode.refresh) + " Hz";
    return label;
}

#include "platform/Language.h"

#include "platform/GameFolder.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include <libintl.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

constexpr const char* kDomain = "torvane";
// The context of the shipped level sets' names in the catalogue.
constexpr const char* kSetContext = "level set";

eLanguage shown = eLanguage::french;

const char* SystemEnv(const char* name)
{
    return std::getenv(name);
}

std::string Lower(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

enum class eNamed { french, english, other };

// What one locale or language name ("fr_FR.UTF-8", "en", "C", "de_AT@euro")
// names: its language is what comes before the territory, the code set and the
// modifier.
eNamed NamedLanguage(const std::string& name)
{
    const std::string lower = Lower(name);
    const std::string language = lower.substr(0, lower.find_first_of("_.@"));
    if (language == "c" || language == "posix" || language == "fr" || language == "french")
        return eNamed::french;
    if (language == "en" || language == "english")
        return eNamed::english;
    return eNamed::other;
}

// One code point of UTF-8 at text[i] (advancing i), or -1 for a byte that
// starts no valid sequence (i then steps over that byte alone).
long DecodeUtf8(const std::string& text, std::size_t& i)
{
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    const int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
    if (extra == 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return -1;
    }
    long code = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        code = (code << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return code;
}

// UTF-8 as the font's Latin-1: the characters of Latin-1 become their byte, the
// typographic marks a translator may use their plain forms, anything else a
// question mark. A byte that is no UTF-8 is kept: it already is Latin-1.
std::string FontBytes(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const long code = DecodeUtf8(utf8, i);
        if (code < 0)
            out += utf8[start];
        else if (code <= 0xFF)
            out += static_cast<char>(code);
        else if (code == 0x2018 || code == 0x2019)
            out += '\'';
        else if (code == 0x201C || code == 0x201D)
            out += '"';
        else if (code == 0x2013 || code == 0x2014)
            out += '-';
        else if (code == 0x2026)
            out += "...";
        else if (code == 0x152)
            out += "OE";
        else if (code == 0x153)
            out += "oe";
        else
            out += '?';
    }
    return out;
}

// The font's form of a looked-up text, kept for the life of the program. Plain
// ASCII is its own form; the others are converted once.
const char* ForFont(const char* utf8)
{
    bool ascii = true;
    for (const char* p = utf8; *p && ascii; ++p)
        ascii = (static_cast<unsigned char>(*p) & 0x80) == 0;
    if (ascii)
        return utf8;
    static std::mutex guard;
    static std::unordered_map<std::string, std::string> converted;
    const std::lock_guard<std::mutex> lock(guard);
    auto found = converted.find(utf8);
    if (found == converted.end())
        found = converted.emplace(utf8, FontBytes(utf8)).first;
    return found->second.c_str();
}

// LANGUAGE counts only under a messages locale other than C. C.UTF-8 is built
// into the C library; the others are tried where it is not.
bool MessagesLocaleHonoursLanguage()
{
    const char* current = setlocale(LC_MESSAGES, nullptr);
    if (current && std::strcmp(current, "C") != 0 && std::strcmp(current, "POSIX") != 0)
        return true;
    for (const char* name : {"C.UTF-8", "C.utf8", "", "en_US.UTF-8"}) {
        const char* set = setlocale(LC_MESSAGES, name);
        if (set && std::strcmp(set, "C") != 0 && std::strcmp(set, "POSIX") != 0)
            return true;
    }
    return false;
}

// Whether the catalogue of the language in LANGUAGE was found: its header is
// the translation of the empty text.
bool CatalogueFound()
{
    const char* header = dgettext(kDomain, "");
    return header && *header;
}

void ServeLanguage(eLanguage language)
{
    setenv("LANGUAGE", LanguageCode(language), 1);
    // Setting the domain again makes gettext forget the translations it has
    // looked up in the language before.
    textdomain(kDomain);
    shown = language;
}

}  // namespace

bool ParseLanguage(const std::string& text, eLanguage& language)
{
    const std::string lower = Lower(text);
    if (lower == "fr")
        language = eLanguage::french;
    else if (lower == "en")
        language = eLanguage::english;
    else
        return false;
    return true;
}

const char* LanguageCode(eLanguage language)
{
    return language == eLanguage::english ? "en" : "fr";
}

eLanguage LanguageOfEnvironment(const char* (*getEnv)(const char*))
{
    if (!getEnv)
        getEnv = SystemEnv;
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getEnv(variable);
        if (!value || !*value)
            continue;
        if (std::strcmp(variable, "LANGUAGE") != 0)
            return NamedLanguage(value) == eNamed::french ? eLanguage::french : eLanguage::english;
        // A list of languages by preference ("de:fr:en"): the first the game has.
        std::string list = value;
        std::size_t start = 0;
        while (start <= list.size()) {
            const std::size_t end = std::min(list.find(':', start), list.size());
            const eNamed named = NamedLanguage(list.substr(start, end - start));
            if (end > start && named != eNamed::other)
                return named == eNamed::french ? eLanguage::french : eLanguage::english;
            start = end + 1;
        }
        return eLanguage::english;
    }
    return eLanguage::french;
}

std::optional<eLanguage> LanguageArgument(int argc, const char* const* argv)
{
    std::optional<eLanguage> asked;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = nullptr;
        if (std::strcmp(arg, "--language") == 0 && i + 1 < argc)
            value = argv[++i];
        else if (std::strncmp(arg, "--language=", 11) == 0)
            value = arg + 11;
        eLanguage language = eLanguage::french;
        if (value && ParseLanguage(value, language))
            asked = language;
    }
    return asked;
}

std::optional<eLanguage> ReadLanguageSetting(const char* path)
{
    char text[16] = {};
    ProfileGetString(kLanguageSection, kLanguageKey, "", text, sizeof text, path);
    eLanguage language = eLanguage::french;
    if (!ParseLanguage(text, language))
        return std::nullopt;
    return language;
}

bool SaveLanguageSetting(eLanguage language, const char* path)
{
    return ProfileWriteString(kLanguageSection, kLanguageKey, LanguageCode(language), path);
}

eLanguage ChooseLanguage(std::optional<eLanguage> asked, const char* optionsPath)
{
    if (asked)
        return *asked;
    if (const std::optional<eLanguage> kept = ReadLanguageSetting(optionsPath))
        return *kept;
    return LanguageOfEnvironment();
}

std::string LocaleFolder()
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> places;
    const std::string programs = ExecutableFolder();
    if (!programs.empty()) {
        places.push_back(fs::path(programs) / "locale");
        places.push_back((fs::path(programs) / "../share/locale").lexically_normal());
    }
    places.push_back(fs::current_path(error) / "locale");
    for (const fs::path& place : places)
        if (fs::is_directory(place, error))
            return place.string();
    return places.front().string();
}

bool UseLanguage(eLanguage language, const std::string& localeFolder)
{
    bindtextdomain(kDomain, localeFolder.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    if (language == eLanguage::french) {
        // French is the texts themselves; no locale or catalogue is needed.
        ServeLanguage(language);
        return true;
    }
    if (MessagesLocaleHonoursLanguage()) {
        ServeLanguage(language);
        if (CatalogueFound())
            return true;
    }
    ServeLanguage(eLanguage::french);
    return false;
}

eLanguage StartInLanguage(std::optional<eLanguage> asked)
{
    const eLanguage language = ChooseLanguage(asked, kOptionsPath);
    const std::string folder = LocaleFolder();
    if (!UseLanguage(language, folder))
        std::fprintf(stderr, "%s: no %s catalogue in %s, the texts stay French\n", program_invocation_short_name,
                     LanguageCode(language), folder.c_str());
    return ShownLanguage();
}

eLanguage ShownLanguage()
{
    return shown;
}

const char* Tr(const char* french)
{
    return ForFont(dgettext(kDomain, french));
}

const char* TrPlural(const char* one, const char* many, unsigned long count)
{
    return ForFont(dngettext(kDomain, one, many, count));
}

const char* TrUtf8(const char* french)
{
    return dgettext(kDomain, french);
}

std::string FillIn(const char* format, const std::string& text)
{
    const int length = std::snprintf(nullptr, 0, format, text.c_str());
    if (length < 0)
        return format;
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, text.c_str());
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string SetNameShown(const std::string& name)
{
    const std::string key = std::string(kSetContext) + '\004' + Latin1ToUtf8(name);
    const char* found = dgettext(kDomain, key.c_str());
    if (found == key.c_str())
        return name;
    return ForFont(found);
}

std::string PictureInLanguage(const std::string& path)
{
    if (shown == eLanguage::french)
        return path;
    const std::size_t slash = path.rfind('/');
    const std::size_t cut = slash == std::string::npos ? 0 : slash + 1;
    const std::string translated = path.substr(0, cut) + LanguageCode(shown) + "/" + path.substr(cut);
    return IsRegularFile(translated) ? translated : path;
}

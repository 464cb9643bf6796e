#pragma once
// The player's language, and the one lookup every text the game shows goes
// through.
//
// The texts are written in the code in French, in UTF-8, and passed to Tr where
// they are shown:
//
//     font->Print(Tr("Volume des sons"), 0, true);
//
// They are the message ids of the gettext catalogue "torvane": po/torvane.pot is
// made from the sources by xgettext (scripts/update-po.sh), po/en.po gives each
// its English, and the build compiles it into <game folder>/locale (installed
// under share/locale). French needs no catalogue: a text without a translation
// is its own French.
//
// Which language: --language on the command line, else Language= in the
// options' [Options] section, else the environment (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG, the first one set): French when it names French, and when
// nothing is set or it names the C or POSIX locale; English for any other
// language. UseLanguage then serves the texts in it, whatever locales the system
// has installed: the C library's gettext ignores LANGUAGE under the C locale, so
// the messages' locale is set to C.UTF-8 (every glibc system has it) and
// LANGUAGE to the language chosen. The programs the game starts inherit it.
//
// Until UseLanguage is called, every text is French.

#include <optional>
#include <string>

enum class eLanguage { french, english };

// The Language= key of the options file.
constexpr const char* kLanguageSection = "Options";
constexpr const char* kLanguageKey = "Language";

// "fr" or "en", without case, for --language and Language=.
bool ParseLanguage(const std::string& text, eLanguage& language);
const char* LanguageCode(eLanguage language);

// The language the environment names (see above). getEnv reads a variable; the
// tests give their own.
eLanguage LanguageOfEnvironment(const char* (*getEnv)(const char*) = nullptr);

// The language Language= of the options file at path names; nothing when the
// key is missing or names no language the game has.
std::optional<eLanguage> ReadLanguageSetting(const char* path);
// Writes Language= (keeping the rest of the file); false when the file could not
// be written.
bool SaveLanguageSetting(eLanguage language, const char* path);

// The language "--language NAME" or "--language=NAME" asks for among the
// arguments (argv[0] is the program), found before the rest of the command line
// is read so that its messages are in that language; nothing when none is asked
// or the name is no language the game has (the command line's reader says so).
std::optional<eLanguage> LanguageArgument(int argc, const char* const* argv);

// The command line's language when given, else the options file's, else the
// environment's.
eLanguage ChooseLanguage(std::optional<eLanguage> asked, const char* optionsPath);

// Where the catalogues are, looked for as the game folder is (GameFolder.h):
// "locale" beside the executable (a build's game folder), else share/locale of
// the installation beside the programs' folder, else "locale" in the working
// folder.
std::string LocaleFolder();

// Serves the texts in language from the catalogues under localeFolder
// (<folder>/en/LC_MESSAGES/torvane.mo). False, with the texts left French, when
// the language's catalogue cannot be read.
bool UseLanguage(eLanguage language, const std::string& localeFolder);

// What a program of the game does at start, once it is in its game folder:
// chooses the language (ChooseLanguage with the options file), serves it from
// LocaleFolder and says on the standard error stream when its catalogue is
// missing. Gives the language really shown, which the programs trace
// ("language fr", "language en") once they run.
eLanguage StartInLanguage(std::optional<eLanguage> asked);

// The language the texts are served in.
eLanguage ShownLanguage();

// A text of the game in the language shown, in the font's Latin-1 (the game's
// font and its screens draw Latin-1 bytes). The pointer stays valid for the
// life of the program. Pass the French text as a literal, so that xgettext finds
// it; put numbers and names in after the lookup ("Niveau %d" with snprintf).
const char* Tr(const char* french) __attribute__((format_arg(1)));
// The same for a text whose French and English change with a count: one for a
// count of 1, many for any other count (xgettext takes both).
const char* TrPlural(const char* one, const char* many, unsigned long count)
    __attribute__((format_arg(1), format_arg(2)));
// Marks a text for the catalogue where it is written down, in a table of texts
// that are looked up later, with Tr, where they are shown.
constexpr const char* TrMark(const char* french)
{
    return french;
}
// A text in UTF-8 instead: for the terminal, the companion's own drawing and
// the picture generator.
const char* TrUtf8(const char* french) __attribute__((format_arg(1)));

// A looked-up text with one "%s" in it, filled in with text:
// FillIn(TrUtf8("option inconnue : %s"), arg).
std::string FillIn(const char* format, const std::string& text);

// A level set's name as the choice shows it (Latin-1 in and out): the
// catalogue's name for a shipped set in the language shown, the name itself for
// any other set.
std::string SetNameShown(const std::string& name);

// A picture that holds words, in the language shown: path with the language's
// folder inserted before the file name ("F/T/Partie.jpg" gives
// "F/T/en/Partie.jpg") when that picture exists, the French path otherwise.
std::string PictureInLanguage(const std::string& path);

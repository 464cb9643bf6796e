/*
 * Walks the arguments once, left to right, and tells the caller to run the game (-1) or to end
 * with a status. HandleGameArguments tries the game's own options first, then the toolkit's table,
 * where a match is only stepped over, with its value if it takes one. A bad argument ends the walk
 * at once with 2, while a request for help or the version is remembered until the whole line has
 * passed.
 */
#include "app/GameCommandLine.h"

#include "app/FramePacer.h"
#include "platform/Language.h"
#include "platform/Version.h"

#include <cstdio>
#include <cstring>

namespace {

// The toolkit's options, and whether each takes a value.
struct cToolkitOption {
    const char* name;
    bool takesValue;
};

constexpr cToolkitOption kToolkitOptions[] = {
    {"-display", true}, {"-geometry", true}, {"-direct", false}, {"-indirect", false},
    {"-iconic", false}, {"-gldebug", false}, {"-sync", false},
};

const cToolkitOption* FindToolkitOption(const char* arg)
{
    for (const cToolkitOption& option : kToolkitOptions)
        if (std::strcmp(arg, option.name) == 0)
            return &option;
    return nullptr;
}

}  // namespace

// The toolkit options named in this text are a hand-written copy of kToolkitOptions, so the two
// must be changed together.
std::string GameUsage()
{
    return TrUtf8("Usage : torvane [--help | --version] [--max-fps N] [--language fr|en] [options de freeglut]\n"
                  "Lance Torvane, jeu de réflexion en 3-D : faites glisser la bille et le cube\n"
                  "pour éteindre toutes les flammes.\n"
                  "\n"
                  "  --help        affiche cette aide\n"
                  "  --version     affiche la version\n"
                  "  --max-fps N   au plus N images par seconde (0 : sans limite) ; par défaut\n"
                  "                MaxFps du fichier d'options, sinon la fréquence de l'écran\n"
                  "  --language fr|en\n"
                  "                joue en français ou en anglais (sinon Language= du fichier\n"
                  "                d'options, sinon la langue du système)\n"
                  "\n"
                  "Options de freeglut acceptées : -display NOM, -geometry LxH+X+Y, -direct,\n"
                  "-indirect, -iconic, -gldebug, -sync.\n"
                  "\n"
                  "Sans mode d'affichage enregistré, le jeu lance torvane-setup pour le choisir.\n"
                  "Ctrl+C, SIGTERM et SIGHUP ferment le jeu comme sa fenêtre (la progression est\n"
                  "enregistrée) ; il sort alors avec 128 + le numéro du signal.\n"
                  "Codes de sortie : 0 réussi, 1 pas d'écran ou torvane-setup impossible à lancer,\n"
                  "2 option inconnue.\n");
}

namespace {

// A frame rate: digits only, 0 to kHighestFrameRate; -1 otherwise.
int ParseFrameRate(const char* text)
{
    // Four characters are enough for 1000 and keep the value below at 9999 or less, so it cannot
    // overflow. "0060" passes as 60; "00060" is refused for its length.
    if (!text || !*text || std::strlen(text) > 4)
        return -1;
    int value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return -1;
        value = value * 10 + (*p - '0');
    }
    return value <= kHighestFrameRate ? value : -1;
}

}  // namespace

int HandleGameArguments(int argc, const char* const* argv, int* maxFps)
{
    bool help = false;
    bool version = false;
    if (maxFps)
        *maxFps = -1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            help = true;
        } else if (std::strcmp(arg, "--version") == 0) {
            version = true;
        } else if (std::strcmp(arg, "--max-fps") == 0) {
            // Consumes the value, so that the walk does not take it for an option. With nothing
            // after the option the rate is -1, refused like a malformed number.
            const int rate = i + 1 < argc ? ParseFrameRate(argv[++i]) : -1;
            if (rate < 0) {
                std::fprintf(stderr, TrUtf8("torvane : --max-fps attend un nombre de 0 à %d (--help pour l'aide)\n"),
                             kHighestFrameRate);
                return 2;
            }
            if (maxFps)
                *maxFps = rate;
        } else if (std::strcmp(arg, "--language") == 0 || std::strncmp(arg, "--language=", 11) == 0) {
            // "--language" is ten characters long, so arg[10] is the '=' or the terminating zero:
            // "--language=en" gives "en" from position 11, the other form takes the next argument.
            const char* value = arg[10] == '=' ? arg + 11 : i + 1 < argc ? argv[++i] : nullptr;
            eLanguage language = eLanguage::french;
            if (!value || !ParseLanguage(value, language)) {
                std::fputs(TrUtf8("torvane : --language attend fr ou en (--help pour l'aide)\n"), stderr);
                return 2;
            }
        } else if (const cToolkitOption* option = FindToolkitOption(arg)) {
            // For "-geometry 800x600", ++i moves to the size and the loop then goes on past it.
            // Without a value to take, the first test fails and i stays.
            if (option->takesValue && ++i >= argc) {
                std::fprintf(stderr, TrUtf8("torvane : %s attend une valeur (--help pour l'aide)\n"), arg);
                return 2;
            }
        } else {
            std::fprintf(stderr, TrUtf8("torvane : option inconnue : %s (--help pour l'aide)\n"), arg);
            return 2;
        }
    }
    // Looked at only after the walk: "--help --foo" returns 2 and prints no usage. With both flags
    // set, the usage wins.
    if (help) {
        std::fputs(GameUsage().c_str(), stdout);
        return 0;
    }
    if (version) {
        PrintVersion("torvane");
        return 0;
    }
    return -1;
}

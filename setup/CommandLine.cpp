/*
 * Turns the argument list into a cSetupRequest and builds the help text. One pass over argv fills
 * the request; the first bad option ends it with a message in error, and "--" ends it by handing
 * the remaining arguments to the game. --list and --set go through SetAction, which keeps them
 * apart, while --help and --version are only noted during the pass and applied after it. Nothing
 * is printed or saved here, and the request left by a failed parse may be partly filled.
 */
#include "setup/CommandLine.h"

#include "platform/Language.h"

#include <cstring>

namespace {

// The flag chosen is shared by the calls of one parse. Repeating the same action passes, so with
// "--set A --set B" the second text wins, while "--list --set A" fails and leaves the first action
// in place.
bool SetAction(cSetupRequest& request, cSetupRequest::eAction action, bool& chosen, std::string& error)
{
    if (chosen && request.action != action) {
        error = TrUtf8("--list et --set ne vont pas ensemble");
        return false;
    }
    chosen = true;
    request.action = action;
    return true;
}

// "on", "oui" or "1"; "off", "non" or "0".
bool ReadSwitch(const std::string& text, int& value)
{
    // The match is exact, so "ON" is refused. On refusal value is left alone, which keeps the
    // caller's -1 for "not given".
    if (text == "on" || text == "oui" || text == "1")
        value = 1;
    else if (text == "off" || text == "non" || text == "0")
        value = 0;
    else
        return false;
    return true;
}

}  // namespace

bool ParseSetupArguments(int argc, const char* const* argv, cSetupRequest& request, std::string& error)
{
    // Starting from the defaults keeps a reused request from carrying over game arguments or a
    // mode from an earlier parse.
    request = cSetupRequest();
    bool chosen = false;
    // These two bypass SetAction, so "--list --help" is accepted and shows the help instead of
    // failing as two actions.
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            // Everything after "--" is copied, -display and its name included, since the game
            // needs them too: "-- -display :1 -x" gives three game arguments and the display ":1".
            // The last -display that has a name wins; one at the very end changes nothing.
            for (int k = i + 1; k < argc; ++k) {
                request.gameArguments.push_back(argv[k]);
                if (std::strcmp(argv[k], "-display") == 0 && k + 1 < argc)
                    request.display = argv[k + 1];
            }
            break;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--no-start") {
            request.noStart = true;
        } else if (arg == "--list") {
            if (!SetAction(request, cSetupRequest::eAction::list, chosen, error))
                return false;
        } else if (arg == "--set" || arg.rfind("--set=", 0) == 0) {
            // Searching with rfind from position 0 can only match at the start, so "--set=800x600"
            // comes here while "--settle" falls through to the unknown options.
            if (!SetAction(request, cSetupRequest::eAction::set, chosen, error))
                return false;
            if (arg == "--set") {
                if (i + 1 >= argc) {
                    error = TrUtf8("--set attend un mode, par exemple --set 1024x768");
                    return false;
                }
                // Stepping i past the value keeps the loop from reading it as an option. It is
                // taken whatever it looks like: "--set --list" stores "--list" as the mode text.
                request.modeText = argv[++i];
            } else {
                // The text is not checked here, so a bare "--set=" passes with an empty modeText.
                request.modeText = arg.substr(std::strlen("--set="));
            }
        } else if (arg == "--multisampling" || arg.rfind("--multisampling=", 0) == 0) {
            std::string value;
            if (arg == "--multisampling") {
                if (i + 1 >= argc) {
                    error = TrUtf8("--multisampling attend on ou off");
                    return false;
                }
                value = argv[++i];
            } else {
                value = arg.substr(std::strlen("--multisampling="));
            }
            // The value goes straight into the request, where 0 or 1 also records that the option
            // was given.
            if (!ReadSwitch(value, request.multisampling)) {
                error = FillIn(TrUtf8("--multisampling attend on ou off, pas \"%s\""), value);
                return false;
            }
        } else if (arg == "--language" || arg.rfind("--language=", 0) == 0) {
            std::string value;
            if (arg == "--language") {
                if (i + 1 >= argc) {
                    error = TrUtf8("--language attend fr ou en");
                    return false;
                }
                value = argv[++i];
            } else {
                value = arg.substr(std::strlen("--language="));
            }
            // The initial value only gives ParseLanguage something to fill; request.language stays
            // without a value until a language is accepted, so its absence means the option was
            // not given.
            eLanguage language = eLanguage::french;
            if (!ParseLanguage(value, language)) {
                error = FillIn(TrUtf8("--language attend fr ou en, pas \"%s\""), value);
                return false;
            }
            request.language = language;
        } else {
            // Bare words end here too, for instance a "1024x768" typed without --set.
            error = FillIn(TrUtf8("option inconnue : %s"), arg);
            return false;
        }
    }
    // Applied after the loop, so help wins over version and over the other actions wherever it
    // stood. An error met in the loop has already returned, so "--help --foo" still fails.
    if (help) {
        request.action = cSetupRequest::eAction::help;
    } else if (version) {
        request.action = cSetupRequest::eAction::version;
    } else if (request.multisampling >= 0 && request.action == cSetupRequest::eAction::list) {
        // Tested once all options are read, so either order of the two is caught. --help and
        // --version take the earlier branches and skip this test.
        error = TrUtf8("--list et --multisampling ne vont pas ensemble");
        return false;
    }
    return true;
}

std::string SetupUsage(const std::string& optionsFile)
{
    // The text is translated in two pieces with the file name joined between them, so a percent
    // sign in the path is printed as it stands.
    return std::string(TrUtf8("Usage : torvane-setup [--no-start] | --list | [--set MODE] [--multisampling on|off]\n"
                              "                     [--language fr|en] | --help | --version [-- ARGUMENTS DU JEU]\n"
                              "Choisit le mode d'affichage de Torvane et l'enregistre dans\n")) +
           "  " + optionsFile + "\n\n" +
           TrUtf8("  (sans option)  ouvre la fenêtre de choix ; Entrée enregistre et lance le jeu,\n"
                  "                 Échap quitte sans rien changer\n"
                  "  --no-start     enregistre sans lancer le jeu\n"
                  "  --list         affiche les modes proposés, un par ligne\n"
                  "  --set MODE     vérifie et enregistre MODE sans ouvrir de fenêtre\n"
                  "  --multisampling on|off\n"
                  "                 bords lissés ou non (plus rapide sans, en rendu logiciel),\n"
                  "                 enregistré sans ouvrir de fenêtre ; M dans la fenêtre\n"
                  "  --language fr|en\n"
                  "                 la langue de la fenêtre (sinon Language= du fichier ci-dessus,\n"
                  "                 sinon celle du système) ; L dans la fenêtre l'enregistre\n"
                  "  --help         affiche cette aide\n"
                  "  --version      affiche la version\n"
                  "  -- ARGUMENTS   les arguments du jeu que la fenêtre lance (le jeu sans mode\n"
                  "                 d'affichage passe les siens ainsi) ; -display NOM y vaut\n"
                  "                 aussi pour la fenêtre, --language aussi\n"
                  "\n"
                  "MODE : largeur x hauteur[:bits[@fréquence]]\n"
                  "  1024x768          une fenêtre de 1024 × 768\n"
                  "  1920x1080:32@60   plein écran, 32 bits, 60 Hz\n"
                  "\n"
                  "Codes de sortie : 0 réussi, 1 pas d'écran, fichier impossible à écrire ou jeu\n"
                  "impossible à lancer, 2 mode invalide ou option inconnue (rien n'est écrit) ;\n"
                  "fermée par Ctrl+C, SIGTERM ou SIGHUP, la fenêtre ne change rien et sort avec\n"
                  "128 + le signal. Le jeu lancé prend la place de torvane-setup : son code de\n"
                  "sortie est alors celui du jeu.\n");
}

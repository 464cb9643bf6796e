#pragma once
// The command line of torvane-setup, for players whose display mode does not
// work and for scripts.
//
//   torvane-setup                 the chooser window; saving starts the game
//   torvane-setup --no-start      the same, without starting the game
//   torvane-setup --list          prints the modes the window would offer
//   torvane-setup --set TEXT      checks and writes one mode, no window
//   torvane-setup --multisampling on|off
//                                 writes whether edges are smoothed, no window;
//                                 goes with --set, which then writes both
//   torvane-setup --language fr|en
//                                 the window's language, with any of the above
//   torvane-setup --help
//   torvane-setup --version
//
// After "--" come the game's own arguments: the game, with no display mode,
// runs the chooser so, and the chooser starts the game again with them; a
// "-display NAME" among them is the display the chooser opens on too, a
// "--language" the language it speaks.

#include "platform/Language.h"
#include "platform/Paths.h"

#include <optional>
#include <string>
#include <vector>

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // no display, the options file could not be written, or the game could not be run
constexpr int kExitUsage = 2;   // an invalid mode or an unknown option; nothing written

struct cSetupRequest {
    enum class eAction { window, list, set, help, version };
    eAction action = eAction::window;
    std::string modeText;  // for set
    bool noStart = false;
    int multisampling = -1;                  // -1 not given, 0 off, 1 on
    std::optional<eLanguage> language;       // --language
    std::vector<std::string> gameArguments;  // after "--", for the game the window starts
    std::string display;                     // the value of a -display among them, else empty
};

// Reads the arguments (argv[0] is the program). Returns false, with a message
// in the language shown in error, for an unknown option, a missing value or two actions.
bool ParseSetupArguments(int argc, const char* const* argv, cSetupRequest& request, std::string& error);

// The text --help prints, naming the options file the program writes.
std::string SetupUsage(const std::string& optionsFile = kOptionsName);

#pragma once
// The game's command line. The game has no options of its own besides --help,
// --version and --language fr|en (read before the rest, see LanguageArgument in
// platform/Language.h); the toolkit's own options (-display NAME, -geometry WxH+X+Y,
// -direct, -indirect, -iconic, -gldebug, -sync) go on to the toolkit as they
// always did. Anything else is refused before a window opens.

#include <string>

// -1 when the game is to run. Otherwise the program ends at once with the
// status returned: 0 after printing the usage (--help, -h) or the version
// (--version) on standard output, 2 after an unknown option or argument, with
// a message on standard error. Messages are in the language shown.
int HandleGameArguments(int argc, const char* const* argv);

// The text --help prints.
std::string GameUsage();

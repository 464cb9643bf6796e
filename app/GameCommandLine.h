#pragma once
// The game's command line. The game's own options are --help, --version,
// --max-fps N (the most frames a second, 0 for no limit: FramePacer.h) and
// --language fr|en (read before the rest, see LanguageArgument in
// platform/Language.h); the toolkit's own options (-display NAME, -geometry WxH+X+Y,
// -direct, -indirect, -iconic, -gldebug, -sync) go on to the toolkit as they
// always did. Anything else is refused before a window opens.

#include <string>

// -1 when the game is to run; maxFps, when given, then holds --max-fps's value
// (-1 without it). Otherwise the program ends at once with the status
// returned: 0 after printing the usage (--help, -h) or the version (--version)
// on standard output, 2 after an unknown option or argument, or a --max-fps
// without a number from 0 to 1000, with a message on standard error. Messages
// are in the language shown.
int HandleGameArguments(int argc, const char* const* argv, int* maxFps = nullptr);

// The text --help prints.
std::string GameUsage();

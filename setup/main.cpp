// torvane-setup: chooses the game's display mode and starts the game.

#include "setup/ChooserWindow.h"
#include "setup/CommandLine.h"
#include "stage/DisplayMode.h"
#include "platform/GameFolder.h"
#include "platform/Language.h"
#include "setup/ModeChoices.h"
#include "platform/Multisampling.h"
#include "platform/Paths.h"
#include "services/QuitSignals.h"
#include "setup/ScreenQuery.h"
#include "platform/PlayerFolders.h"
#include "platform/Spawn.h"
#include "platform/Trace.h"
#include "platform/Version.h"

#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

void Complain(const std::string& message)
{
    std::fprintf(stderr, "torvane-setup : %s\n", message.c_str());
}

// Writes multisampling (-1: not asked) and says what was written.
int SetMultisampling(int on)
{
    if (on < 0)
        return kExitOk;
    if (!SaveMultisampling(on == 1, kOptionsPath)) {
        Complain(FillIn(TrUtf8("impossible d'écrire %s"), kOptionsPath));
        return kExitFailed;
    }
    std::printf("%s=%d\n", kMultisamplingKey, on);
    return kExitOk;
}

int SetMode(const std::string& text, int multisampling)
{
    cDisplayMode mode;
    std::string error;
    if (!ParseDisplayMode(text, mode, error)) {
        Complain(error);
        return kExitUsage;
    }
    if (!SaveDisplayMode(mode)) {
        Complain(FillIn(TrUtf8("impossible d'écrire %s"), kOptionsPath));
        return kExitFailed;
    }
    std::printf("%s\n", FormatDisplayMode(mode).c_str());
    // Without --multisampling, what the chooser would save.
    return SetMultisampling(multisampling >= 0 ? multisampling : ChooserMultisampling());
}

// The options file as the player finds it: in the player's folder for an
// installed game, in the game folder otherwise.
std::string OptionsFileShown()
{
    if (UsingPlayerFolders())
        return UsedConfigFolder() + "/Options.ini";
    char here[4096];
    if (!getcwd(here, sizeof here))
        return kOptionsName;
    return std::string(here) + "/" + kOptionsName;
}

}  // namespace

int main(int argc, char** argv)
{
    LetOversizedWritesFail();
    // Like the game: the options and pictures are found beside the program.
    EnterGameFolder();
    const eLanguage language = StartInLanguage(LanguageArgument(argc, argv));

    cSetupRequest request;
    std::string error;
    if (!ParseSetupArguments(argc, argv, request, error)) {
        Complain(error + TrUtf8(" (--help pour l'aide)"));
        return kExitUsage;
    }
    switch (request.action) {
    case cSetupRequest::eAction::help:
        std::fputs(SetupUsage(OptionsFileShown()).c_str(), stdout);
        return kExitOk;
    case cSetupRequest::eAction::version:
        PrintVersion("torvane-setup");
        return kExitOk;
    case cSetupRequest::eAction::set:
        return SetMode(request.modeText, request.multisampling);
    case cSetupRequest::eAction::window:
        if (request.multisampling >= 0)
            return SetMultisampling(request.multisampling);
        break;
    case cSetupRequest::eAction::list:
        break;
    }

    cScreenModes screen;
    if (!QueryScreenModes(screen, error)) {
        Complain(error);
        return kExitFailed;
    }
    const std::vector<cDisplayMode> choices = BuildChoices(screen);
    if (request.action == cSetupRequest::eAction::list) {
        for (const cDisplayMode& mode : choices)
            std::printf("%s\n", FormatDisplayMode(mode).c_str());
        return kExitOk;
    }

    const int preselected = PreselectedChoice(choices, ReadConfiguredMode());
    // Before the window opens its audio: Ctrl+C, kill and a logout close the
    // window without a change, and the program ends with 128 + the signal.
    CatchQuitSignals();
    Trace("language %s", LanguageCode(language));
    const cChooserResult result =
        RunChooserWindow(argv[0], screen.width, screen.height, choices, preselected, !request.noStart);
    if (const int signal = PendingQuitSignal())
        return QuitExitStatus(signal);
    if (result.outcome != cSetupScreen::eOutcome::saved || request.noStart)
        return kExitOk;
    // Beside the game's data in a build, beside this program once installed.
    const std::string game = ProgramPath("torvane");
    if (!StartProgram(game)) {
        Complain(FillIn(TrUtf8("le mode est enregistré, mais %s ne peut pas être lancé"), game));
        return kExitFailed;
    }
    return kExitOk;
}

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
#include "platform/Exec.h"
#include "platform/Trace.h"
#include "platform/Version.h"

#include <cstdio>
#include <cstring>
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
    // A save that fails says so itself, naming the file and the reason
    // (SaveFailure.h).
    if (!SaveMultisampling(on == 1, kOptionsPath))
        return kExitFailed;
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
    if (!SaveDisplayMode(mode))
        return kExitFailed;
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
    // Its language, which the game's arguments after "--" may name.
    const eLanguage language = StartInLanguage(LanguageArgument(argc, argv));

    cSetupRequest request;
    std::string error;
    if (!ParseSetupArguments(argc, argv, request, error)) {
        Complain(error + TrUtf8(" (--help pour l'aide)"));
        return kExitUsage;
    }
    // The display the game was asked to open on is this program's too.
    if (!request.display.empty())
        setenv("DISPLAY", request.display.c_str(), 1);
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

    if (request.action == cSetupRequest::eAction::list) {
        cScreenModes screen;
        if (!QueryScreenModes(screen, error)) {
            Complain(error);
            return kExitFailed;
        }
        for (const cDisplayMode& mode : BuildChoices(screen))
            std::printf("%s\n", FormatDisplayMode(mode).c_str());
        return kExitOk;
    }

    error = MissingDisplayMessage();
    if (!error.empty()) {
        Complain(error);
        return kExitFailed;
    }
    // Before the window opens its audio: Ctrl+C, kill and a logout close the
    // window without a change, and the program ends with 128 + the signal.
    CatchQuitSignals();
    Trace("language %s", LanguageCode(language));
    const cChooserResult result = RunChooserWindow(argv[0], ReadConfiguredMode(), !request.noStart);
    if (const int signal = PendingQuitSignal())
        return QuitExitStatus(signal);
    if (result.outcome != cSetupScreen::eOutcome::saved || request.noStart)
        return kExitOk;
    // The game takes over this process, as this program took over the game's
    // when it had no mode: whoever started either waits for the game to end.
    // Beside the game's data in a build, beside this program once installed.
    const std::string game = ProgramPath("torvane");
    const int failure = ExecProgram(game, request.gameArguments);
    Complain(FillIn(TrUtf8("le mode est enregistré, mais %s ne peut pas être lancé"), game) + " : " +
             std::strerror(failure));
    return kExitFailed;
}

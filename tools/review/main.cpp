// torvane-review GAMEDIR OUTDIR: the real screens as a player sees them, at
// 1024 x 768, written as PNG pictures for looking at by eye: the intro, the
// menu at rest and turning, the help sheet, the level-set choice, the options,
// the congratulations, the play screen in each camera and in a few random
// looks, and the companion's window. --language en draws them in English. The screens run on a copy of GAMEDIR (F and
// Levels) in a temporary folder, so nothing a player keeps there changes; the clock is stepped by hand, so every run
// draws the same pictures.

#include "screens/Congratulations.h"
#include "play/Game.h"
#include "screens/GameChoice.h"
#include "stage/GlState.h"
#include "tools/glwindow/GlWindow.h"
#include "screens/Help.h"
#include "screens/Intro.h"
#include "screens/Menu.h"
#include "screens/Options.h"
#include "setup/SetupScreen.h"
#include "stage/Stage.h"

#include "services/Audio.h"
#include "platform/Clock.h"
#include "platform/Language.h"
#include "services/Settings.h"
#include "platform/Version.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kFrameMs = 16;
constexpr int kStart = 100000;  // the clock when a screen is built

std::string outDir;
int failures = 0;

void Usage(std::FILE* out)
{
    std::fputs("usage: torvane-review [--single-sample] [--language fr|en] GAMEDIR OUTDIR\n"
               "       torvane-review --help | --version\n"
               "Draws the game's screens from the game folder GAMEDIR (a build's build/game)\n"
               "and writes each view as OUTDIR/NAME-MS.png. Needs a display. The window is\n"
               "multisampled, as the game's is on a hardware renderer; --single-sample draws\n"
               "as the game does on a software one (its pictures kept and copied).\n"
               "--language draws the screens in that language (French by default).\n"
               "Exit status: 0 done, 1 a picture could not be made, 2 a usage mistake.\n",
               out);
}

void At(int ms)
{
    SetManualClock(kStart + ms);
}

bool WriteFrame(const std::string& name)
{
    glFinish();
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL gives the bottom row first; a picture starts at the top.
    const int stride = kWidth * 3;
    std::vector<unsigned char> rows(pixels.size());
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(&rows[static_cast<size_t>(y) * stride], &pixels[static_cast<size_t>(kHeight - 1 - y) * stride],
                    static_cast<size_t>(stride));
    const std::string path = outDir + "/" + name + ".png";
    if (!stbi_write_png(path.c_str(), kWidth, kHeight, 3, rows.data(), stride)) {
        std::fprintf(stderr, "torvane-review: cannot write %s\n", path.c_str());
        ++failures;
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// Draws frames kFrameMs apart from `from` to each of `shots` (ms after the
// screen was built) and writes the frame drawn at each shot as name-<ms>.png.
// `before` runs ahead of each frame. Gives the time after the last shot.
int Shoot(cStage& stage, const char* name, int from, const std::vector<int>& shots,
          const std::function<void(int)>& before = nullptr)
{
    int ms = from;
    for (int shot : shots) {
        for (; ms <= shot; ms += kFrameMs) {
            At(ms);
            if (before)
                before(ms);
            stage.Draw();
        }
        char file[64];
        std::snprintf(file, sizeof file, "%s-%05d", name, shot);
        WriteFrame(file);
    }
    return ms;
}

void PrepareFrame()
{
    SetFixedGlState();
    SetWindowProjection(kWidth, kHeight);
}

// A copy of the game folder's data in a folder of its own, entered for the run.
bool EnterCopy(const fs::path& gameDir, fs::path& copy)
{
    std::error_code error;
    char pattern[] = "/tmp/torvane-review-XXXXXX";
    if (!mkdtemp(pattern))
        return false;
    copy = pattern;
    for (const char* part : {"F", "Levels"}) {
        if (!fs::is_directory(gameDir / part)) {
            std::fprintf(stderr, "torvane-review: %s has no folder %s\n", gameDir.c_str(), part);
            return false;
        }
        fs::copy(gameDir / part, copy / part, fs::copy_options::recursive, error);
        if (error) {
            std::fprintf(stderr, "torvane-review: cannot copy %s: %s\n", (gameDir / part).c_str(),
                         error.message().c_str());
            return false;
        }
    }
    fs::current_path(copy, error);
    return !error;
}

// Builds a screen at time 0 on a fresh frame and hands it to `review`.
template <typename tScreen, typename... tArgs>
void Review(const std::function<void(tScreen&)>& review, tArgs&&... args)
{
    PrepareFrame();
    At(0);
    tScreen screen(std::forward<tArgs>(args)...);
    review(screen);
}

void ReviewScreens(cAudioDevice device)
{
    Review<cIntro>(
        [](cIntro& intro) {
            Shoot(intro, "intro", 0, {300, 2000, 4500, 7000, 12000, 15000});
        },
        device, 1.0f);
    Review<cMenu>(
        [](cMenu& menu) {
            // At rest with a burst in flight, then halfway through a turn to the
            // options, started as a new burst pops up.
            int ms = Shoot(menu, "menu", 0, {300, 1900});
            for (int k = 0; menu.turnStart == 0 && k < 1000; ++k, ms += kFrameMs) {
                At(ms);
                const bool restarts = menu.explosion && !menu.explosion->IsAlive();
                menu.Draw();
                if (restarts || !menu.explosion)
                    menu.OnSpecialKey(keys::kRight, 0, 0);
            }
            Shoot(menu, "menu-turn", ms, {ms + 500});
        },
        device, 1.0f);
    Review<cHelp>([](cHelp& help) { Shoot(help, "help", 0, {1000, 6000}); }, device, 1.0f);
    Review<cGameChoice>(
        [](cGameChoice& choice) {
            const int ms = Shoot(choice, "choice", 0, {1000});
            choice.OnSpecialKey(keys::kRight, 0, 0);
            Shoot(choice, "choice-turn", ms, {ms + 375, ms + 1000});
        },
        device, 1.0f);
    cSettings settings;
    Review<cOptions>(
        [](cOptions& options) {
            const int ms = Shoot(options, "options", 0, {1000});
            options.OnSpecialKey(keys::kDown, 0, 0);
            options.OnSpecialKey(keys::kDown, 0, 0);
            options.OnKey(keys::kEnter, 0, 0);
            Shoot(options, "options-erase", ms, {ms + 500});
        },
        device, &settings, cSound(), 1.0f);
    Review<cCongratulations>(
        [](cCongratulations& congratulations) {
            Shoot(congratulations, "congratulations", 0, {1000, 4000});
        },
        device, 1.0f);
    // The play screen: each camera over the first level, then other looks (the
    // pictures of the floor, the walls and the pieces are drawn at random from
    // the clock when the screen is built).
    for (int look = 0; look < 3; ++look) {
        PrepareFrame();
        At(look * 7919);
        cGame game("Apprentissage", 0, device, 1.0f);
        char name[32];
        int ms = look * 7919;
        for (char camera = '1'; camera <= (look == 0 ? '7' : '4'); ++camera) {
            game.OnKey(static_cast<unsigned char>(camera), 0, 0);
            std::snprintf(name, sizeof name, "game-look%d-camera%c", look, camera);
            ms = Shoot(game, name, ms, {ms + 1500});
        }
        if (look == 0) {
            game.OnSpecialKey(keys::kRight, 0, 0);
            Shoot(game, "game-moving", ms, {ms + 150});
        }
    }
    // The companion's window, its list of modes with the chosen one, then its
    // page of keys with a key of the player's and one awaited.
    const std::vector<cDisplayMode> modes{
        {800, 600, 0, 0}, {1024, 768, 0, 0}, {1024, 768, 0, 0, true}, {1920, 1080, 32, 60}};
    Review<cSetupScreen>([](cSetupScreen& setup) { Shoot(setup, "companion", 0, {0}); }, device, 1.0f, modes, 1, true);
    Review<cSetupScreen>(
        [](cSetupScreen& setup) {
            setup.OnKey('\t', 0, 0);
            setup.OnKey(keys::kEnter, 0, 0);
            setup.OnKey('q', 0, 0);
            setup.OnSpecialKey(keys::kDown, 0, 0);
            setup.OnKey(keys::kEnter, 0, 0);
            Shoot(setup, "companion-keys", 0, {0});
        },
        device, 1.0f, modes, 1, true);
}

}  // namespace

int main(int argc, char** argv)
{
    if (AnsweredHelpOrVersion(argc, argv, "torvane-review", Usage))
        return 0;
    bool multisample = true;
    eLanguage language = eLanguage::french;
    while (argc > 1 && (std::strcmp(argv[1], "--single-sample") == 0 || std::strcmp(argv[1], "--language") == 0)) {
        if (std::strcmp(argv[1], "--single-sample") == 0) {
            multisample = false;
        } else if (argc < 3 || !ParseLanguage(argv[2], language)) {
            std::fprintf(stderr, "torvane-review: --language needs fr or en\n");
            return 2;
        } else {
            --argc;
            ++argv;
        }
        --argc;
        ++argv;
    }
    if (argc != 3 || argv[1][0] == '-' || argv[2][0] == '-') {
        if (argc >= 2 && argv[1][0] == '-')
            std::fprintf(stderr, "torvane-review: unknown option %s\n", argv[1]);
        Usage(stderr);
        return 2;
    }
    std::error_code error;
    const fs::path gameDir = fs::absolute(argv[1], error);
    fs::create_directories(argv[2], error);
    outDir = fs::absolute(argv[2], error).string();
    if (error || !fs::is_directory(outDir)) {
        std::fprintf(stderr, "torvane-review: cannot create %s\n", argv[2]);
        return 1;
    }

    fs::path copy;
    if (!EnterCopy(gameDir, copy)) {
        fs::remove_all(copy, error);
        return 1;
    }
    if (!UseLanguage(language, (gameDir / "locale").string())) {
        std::fprintf(stderr, "torvane-review: %s has no catalogue for %s\n", gameDir.c_str(), LanguageCode(language));
        fs::remove_all(copy, error);
        return 1;
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "torvane-review: no display (DISPLAY is not set)\n");
        fs::remove_all(copy, error);
        return 1;
    }

    if (CreateGlWindow("torvane-review", kWidth, kHeight, multisample) <= 0) {
        std::fprintf(stderr, "torvane-review: cannot open a window\n");
        fs::remove_all(copy, error);
        return 1;
    }

    ReviewScreens(cAudioDevice::CreateOffline(22050));

    UseRealClock();
    fs::current_path("/", error);
    fs::remove_all(copy, error);
    return failures == 0 ? 0 : 1;
}

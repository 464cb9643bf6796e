// torvane-particles: renders one particle effect of a definition file to a PNG,
// as a strip of frames taken at given times after the effect starts, with the
// camera of the screen that uses it. Designers tune effects by looking at these
// strips; reviewers see the effects without running the game.
//
//   torvane-particles [options] F/I/Game.ini Torvane 200,800,2000 out.png

#include <stb_image_write.h>

#include "platform/Clock.h"
#include "particles/ParticleManager.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Random.h"
#include "tools/particles/Scenes.h"
#include "tools/particles/StandIns.h"
#include "services/Texture.h"
#include "platform/Version.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kStartTime = 1000;  // the clock when the effect starts
constexpr int kGap = 4;           // pixels between frames

void Usage(std::FILE* out = stderr)
{
    std::fprintf(out, "usage: torvane-particles [options] FILE SECTION TIMES OUT.png\n"
                      "       torvane-particles --help | --version\n"
                      "  FILE      definition file, relative to the game folder (F/I/Game.ini)\n"
                      "  SECTION   the effect's section (Torvane)\n"
                      "  TIMES     milliseconds after the start, comma-separated (200,800,2000)\n"
                      "  OUT.png   the strip of frames, left to right in time order\n"
                      "options:\n"
                      "  --game-dir DIR   folder holding F/ (default: the working folder, else\n"
                      "                   the game folder next to this program's folder)\n"
                      "  --screen NAME    game, intro, menu, partie, options, congratulations\n"
                      "                   (default: the screen that loads FILE)\n"
                      "  --size WxH       size of one frame (default 400x300)\n"
                      "  --fps N          frames per second of the simulation (default 60)\n"
                      "  --spot K         place of a burst on its screen, from 0 (default 0)\n"
                      "  --restart        start bursts again at new places, as the screen does\n"
                      "  --darken         darkening blend (default for the play screen's smoke)\n"
                      "  --brighten       additive blend\n"
                      "  --zoom F         narrow the field of view by F for close-ups\n"
                      "  --seed N         random seed (default 1)\n"
                      "  --points         draw points for missing pictures, as the game does\n"
                      "                   (default: a built-in stand-in of the named picture)\n"
                      "exit status: 0 written, 1 no display, no definition file or no picture\n"
                      "written, 2 a usage mistake\n");
}

// Turns "800,200,200" into 200, 800. The capture loop in main relies on this strictly rising
// order. On false, times may already hold the items read before the bad one.
bool ParseTimes(const std::string& text, std::vector<int>& times)
{
    std::size_t start = 0;
    // The test is <= so that a trailing comma is still looked at: "200," leaves start at 4, the
    // text's size, and the empty last item is refused.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        const long value = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || value < 0 || value > 600000)
            return false;
        times.push_back(static_cast<int>(value));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return !times.empty();
}

std::string ExecutableFolder()
{
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so one byte of the buffer is held back for it.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    buffer[n] = '\0';
    std::string path(buffer);
    return path.substr(0, path.find_last_of('/'));
}

// Fixes a path against the present working folder, so it must be called before main changes
// folder. If the folder cannot be read, the path comes back unchanged and stays relative.
std::string Absolute(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return path;
    return std::string(cwd) + "/" + path;
}

}  // namespace

int main(int argc, char** argv)
{
    cSceneSettings settings;
    std::string gameDir;
    bool blendGiven = false;
    bool points = false;
    int fps = 60;
    unsigned int seed = 1;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after an option and moves i past it, so the loop does not read it
        // again as a positional one. With nothing left it ends the program with status 2.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "torvane-particles: %s needs a value\n", name);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--game-dir")
            gameDir = value("--game-dir");
        else if (arg == "--screen")
            settings.screen = value("--screen");
        else if (arg == "--size") {
            // sscanf sits first in the chain because the range tests read the numbers it has just
            // stored.
            if (std::sscanf(value("--size"), "%dx%d", &settings.width, &settings.height) != 2 || settings.width < 16 ||
                settings.height < 16 || settings.width > 2048 || settings.height > 2048) {
                std::fprintf(stderr, "torvane-particles: --size wants WxH between 16 and 2048\n");
                return 2;
            }
        } else if (arg == "--fps")
            fps = std::max(1, std::min(1000, std::atoi(value("--fps"))));
        else if (arg == "--spot")
            settings.spot = std::atoi(value("--spot"));
        else if (arg == "--restart")
            settings.restart = true;
        else if (arg == "--darken")
            settings.darken = blendGiven = true;
        else if (arg == "--brighten") {
            settings.darken = false;
            blendGiven = true;
        } else if (arg == "--zoom")
            settings.zoom = std::max(0.1, std::atof(value("--zoom")));
        else if (arg == "--seed")
            seed = static_cast<unsigned int>(std::strtoul(value("--seed"), nullptr, 10));
        else if (arg == "--points")
            points = true;
        else if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else if (arg == "--version") {
            PrintVersion("torvane-particles");
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            std::fprintf(stderr, "torvane-particles: unknown option %s\n", arg.c_str());
            Usage();
            return 2;
        } else
            positional.push_back(arg);
    }
    if (positional.size() != 4) {
        Usage();
        return 2;
    }
    const std::string fileName = positional[0];
    const std::string section = positional[1];
    std::vector<int> times;
    if (!ParseTimes(positional[2], times)) {
        std::fprintf(stderr, "torvane-particles: TIMES must be milliseconds such as 200,800,2000\n");
        return 2;
    }
    // Resolved before the chdir below, so a relative OUT.png lands in the folder the user started
    // from and not in the game folder.
    const std::string outPath = Absolute(positional[3]);

    // --game-dir wins, then a working folder that holds F, and only then the game folder beside
    // the program's own folder. In the second case gameDir stays empty and no folder is entered.
    if (gameDir.empty() && !PathExists("F"))
        gameDir = ExecutableFolder() + "/../game";
    if (!gameDir.empty() && chdir(gameDir.c_str()) != 0) {
        std::fprintf(stderr, "torvane-particles: cannot enter %s\n", gameDir.c_str());
        return 1;
    }
    if (!IsRegularFile("./" + fileName)) {
        std::fprintf(stderr, "torvane-particles: no definition file %s\n", fileName.c_str());
        return 1;
    }
    if (settings.screen.empty())
        settings.screen = ScreenOfFile(fileName);
    if (settings.screen.empty())
        settings.screen = "intro";
    // Needs the final screen name, so it comes after both fallbacks above. Either blend option on
    // the command line skips it.
    if (!blendGiven)
        settings.darken = DarkensByDefault(settings.screen, section);

    // glutInit ends the process itself when it cannot open a display, so the plain case of no
    // DISPLAY is caught here with a more helpful message.
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "torvane-particles: no display (run it under scripts/with-display.sh)\n");
        return 1;
    }
    // glutInit reads options of its own from the arguments, so it gets a made-up list holding just
    // the program name.
    int glutArgc = 1;
    char name[] = "torvane-particles";
    char* glutArgv[] = {name, nullptr};
    glutInit(&glutArgc, glutArgv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(settings.width, settings.height);
    if (glutCreateWindow("torvane-particles") <= 0) {
        std::fprintf(stderr, "torvane-particles: cannot open a window\n");
        return 1;
    }
    // GLUT expects a display callback before it handles a window's events. This one is empty
    // because the loop below draws the frames itself, and glutMainLoop is never entered.
    glutDisplayFunc([] {});
    glutHideWindow();
    glutMainLoopEvent();

    // From here time moves only when it is set by hand, so the speed of the machine does not
    // change how far the effect has got in a frame.
    SetManualClock(kStartTime);
    cParticleManager manager(1000);
    manager.Load(fileName.c_str(), "");
    cEmitter* emitter = manager.Find(section.c_str());
    if (!emitter) {
        std::fprintf(stderr, "torvane-particles: %s has no section %s\n", fileName.c_str(), section.c_str());
        return 1;
    }
    char picture[260];
    ProfileGetString(section.c_str(), "texture", "", picture, sizeof picture, ("./" + fileName).c_str());
    if (emitter->texture == kNoTexture && picture[0] != '\0') {
        if (points) {
            std::fprintf(stderr, "torvane-particles: %s is missing: drawn as points\n", picture);
        } else {
            emitter->texture = MakeStandInTexture(picture);
            std::fprintf(stderr, "torvane-particles: %s is missing: drawn with a built-in stand-in\n", picture);
        }
    }
    // Seeded after loading and just before the scene is made, so whatever loading may have drawn
    // does not shift the numbers used from here on.
    SeedRandom(seed);

    // The order matters: the scene places the emitter, the emitter starts, and then frames are
    // drawn.
    std::unique_ptr<cScene> scene = MakeScene(settings);
    scene->Prepare(*emitter);
    emitter->Start(-1);

    const int frames = static_cast<int>(times.size());
    // Gaps lie only between frames: three frames of 400 give 3 * 400 + 2 * 4 = 1208 pixels. The
    // fill value 40 below shows through in them as dark grey.
    const int stripWidth = frames * settings.width + (frames - 1) * kGap;
    std::vector<unsigned char> strip(static_cast<std::size_t>(stripWidth) * settings.height * 3, 40);
    std::vector<unsigned char> frame(static_cast<std::size_t>(settings.width) * settings.height * 3);

    std::printf("%s [%s] on the %s screen, blend %s\n", fileName.c_str(), section.c_str(), settings.screen.c_str(),
                settings.darken ? "darkening" : "additive");
    int peak = 0;
    std::size_t next = 0;
    bool first = true;
    // Steps the effect at the chosen rate, drawing the frames between captures too, since
    // DrawFrame is the one call here that can move the particles on. Ends once each requested time
    // has its picture.
    for (int k = 0; next < times.size(); ++k) {
        int t = static_cast<int>(static_cast<long long>(k) * 1000 / fps);
        // The first step at or past a requested time is pulled back to it exactly. At 60 frames
        // per second, step 13 falls at 216 ms, so a request for 210 is drawn at 210. As the times
        // rise strictly, the clock never runs backwards, even when two requests fall within one
        // step: 205 and 210 take steps 13 and 14.
        const bool capture = t >= times[next];
        if (capture)
            t = times[next];
        SetManualClock(kStartTime + t);
        scene->DrawFrame(*emitter, manager.freeList, first);
        first = false;
        // Taken on each simulated frame, so a peak between two captures counts as well.
        peak = std::max(peak, static_cast<int>(emitter->liveCount));
        if (!capture)
            continue;
        glFinish();
        // The default alignment of 4 would pad rows whose size is not a multiple of 4. A width of
        // 401 needs 1203 bytes, and padding to 1204 would skew the picture and run past the end of
        // frame.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // The window is double-buffered and this loop does not swap, so the picture is read from
        // the back buffer.
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, settings.width, settings.height, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
        const int column = static_cast<int>(next) * (settings.width + kGap);
        for (int y = 0; y < settings.height; ++y) {
            // GL rows run bottom-up, PNG rows top-down.
            const unsigned char* from = &frame[static_cast<std::size_t>(settings.height - 1 - y) * settings.width * 3];
            // Strip rows span all the frames, so y is scaled by stripWidth and column then moves
            // to this frame's left edge. With frames of 400, the second starts at pixel 404 and
            // the third at 808.
            unsigned char* to = &strip[(static_cast<std::size_t>(y) * stripWidth + column) * 3];
            std::memcpy(to, from, static_cast<std::size_t>(settings.width) * 3);
        }
        int freeCount = 0;
        // Walks the list that DrawFrame receives by reference, so the count shows the pool as this
        // frame left it.
        for (const cParticle* p = manager.freeList; p; p = p->next)
            ++freeCount;
        std::printf("  %6d ms: %4d live, %s, %4d of the pool of 1000 free\n", times[next],
                    static_cast<int>(emitter->liveCount), emitter->stopped ? "stopped" : "emitting", freeCount);
        ++next;
    }
    std::printf("  peak %d live particles (limit %d)\n", peak, static_cast<int>(emitter->totalParticles));

    if (!stbi_write_png(outPath.c_str(), stripWidth, settings.height, 3, strip.data(), stripWidth * 3)) {
        std::fprintf(stderr, "torvane-particles: cannot write %s\n", outPath.c_str());
        return 1;
    }
    std::printf("wrote %s\n", outPath.c_str());
    return 0;
}

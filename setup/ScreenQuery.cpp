/*
 * Reads the X screen's properties and works out the default for multisampling. The mode query
 * resets the result, reads size and depth, lets ReadRandrModes append the switchable modes, and
 * falls back on the current size if none came. ChooserMultisampling is a separate path that asks
 * the options file first and creates a temporary OpenGL context only when the file has no value.
 * Connections opened here are closed here, while one passed in stays open.
 */
#include "setup/ScreenQuery.h"

#include "platform/Language.h"
#include "platform/Multisampling.h"
#include "platform/Paths.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>

namespace {

// Bits per pixel of the screen's colour depth (a depth of 24 is stored in 32).
int BitsPerPixel(Display* display, int screenNumber)
{
    // The depth itself is the answer when the server's format list is unavailable or has no entry
    // for it.
    const int depth = DefaultDepth(display, screenNumber);
    int count = 0;
    int bits = depth;
    if (XPixmapFormatValues* formats = XListPixmapFormats(display, &count)) {
        for (int i = 0; i < count; ++i)
            if (formats[i].depth == depth)
                bits = formats[i].bits_per_pixel;
        XFree(formats);
    }
    return bits;
}

// Appends to screen.modes and needs screen.bits already set. Without the extension or its screen
// information it returns with the list untouched, which the caller takes as the sign to use its
// fallback.
void ReadRandrModes(Display* display, Window root, cScreenModes& screen)
{
    int eventBase = 0;
    int errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase))
        return;
    XRRScreenConfiguration* config = XRRGetScreenInfo(display, root);
    if (!config)
        return;
    int sizeCount = 0;
    // The sizes and the rates below belong to config, so they are copied into modes before it is
    // freed and are not freed themselves.
    XRRScreenSize* sizes = XRRConfigSizes(config, &sizeCount);
    Rotation rotation = 0;
    const int currentSize = XRRConfigCurrentConfiguration(config, &rotation);
    const short currentRate = XRRConfigCurrentRate(config);
    for (int i = 0; i < sizeCount; ++i) {
        int rateCount = 0;
        short* rates = XRRConfigRates(config, i, &rateCount);
        // A size without rates still gets one entry, with refresh 0: the null pointer makes the
        // loop below run once.
        if (rateCount == 0)
            rates = nullptr;
        for (int k = 0; k < (rates ? rateCount : 1); ++k) {
            cDisplayMode mode;
            mode.width = sizes[i].width;
            mode.height = sizes[i].height;
            mode.bits = screen.bits;
            mode.refresh = rates ? rates[k] : 0;
            // The list's length before the push is the index this mode is about to take. Only the
            // first match counts, so a rate listed twice does not move the mark.
            if (i == currentSize && mode.refresh == currentRate && screen.current < 0)
                screen.current = static_cast<int>(screen.modes.size());
            screen.modes.push_back(mode);
        }
    }
    XRRFreeScreenConfigInfo(config);
}

}  // namespace

std::string MissingDisplayMessage()
{
    const char* name = std::getenv("DISPLAY");
    // An empty DISPLAY counts as missing, the same as one that is not set.
    return name && *name ? std::string() : TrUtf8("pas d'écran : la variable DISPLAY n'est pas définie");
}

void QueryScreenModes(Display* display, cScreenModes& screen)
{
    screen = cScreenModes();
    const int number = DefaultScreen(display);
    screen.width = DisplayWidth(display, number);
    screen.height = DisplayHeight(display, number);
    // The depth must be known before the modes are read, because each of them is given it.
    screen.bits = BitsPerPixel(display, number);
    ReadRandrModes(display, RootWindow(display, number), screen);
    if (screen.modes.empty()) {
        // Rate 0 leaves the refresh to the system. After this the list holds at least one mode.
        screen.modes.push_back({screen.width, screen.height, screen.bits, 0});
        screen.current = 0;
    }
}

bool QueryScreenModes(cScreenModes& screen, std::string& error)
{
    screen = cScreenModes();
    // An empty message also clears an old error. Past this test DISPLAY is known to be set, so its
    // value can go into the message below.
    error = MissingDisplayMessage();
    if (!error.empty())
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = FillIn(TrUtf8("pas d'écran : le serveur X refuse la connexion (DISPLAY=%s)"), std::getenv("DISPLAY"));
        return false;
    }
    QueryScreenModes(display, screen);
    XCloseDisplay(display);
    return true;
}

namespace {

// GL_RENDERER of a context on the display, in a window never shown; empty
// when there is no display or no OpenGL on it.
std::string RendererName()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return std::string();
    Display* display = XOpenDisplay(name);
    if (!display)
        return std::string();
    std::string renderer;
    // Asks for a double-buffered RGBA visual; None ends the list.
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
    int errorBase = 0, eventBase = 0;
    XVisualInfo* visual = glXQueryExtension(display, &errorBase, &eventBase)
                              ? glXChooseVisual(display, DefaultScreen(display), attributes)
                              : nullptr;
    if (visual) {
        const Window root = RootWindow(display, visual->screen);
        XSetWindowAttributes set{};
        // X requires a window's colormap to belong to the same visual as the window, and the
        // chosen visual may differ from the root's.
        set.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
        const Window window =
            XCreateWindow(display, root, 0, 0, 1, 1, 0, visual->depth, InputOutput, visual->visual, CWColormap, &set);
        // The renderer's name can only be read while a context is current, hence the 1 x 1 window,
        // which is never mapped. If the context cannot be made or made current, the name stays
        // empty.
        if (GLXContext context = glXCreateContext(display, visual, nullptr, True)) {
            if (glXMakeCurrent(display, window, context)) {
                // The text belongs to OpenGL, so it is copied before the context goes away.
                if (const GLubyte* text = glGetString(GL_RENDERER))
                    renderer = reinterpret_cast<const char*>(text);
                // The context is released before it is destroyed, and the connection is closed
                // last because the other clean-up calls still need it.
                glXMakeCurrent(display, None, nullptr);
            }
            glXDestroyContext(display, context);
        }
        XDestroyWindow(display, window);
        XFreeColormap(display, set.colormap);
        XFree(visual);
    }
    XCloseDisplay(display);
    return renderer;
}

}  // namespace

int ChooserMultisampling()
{
    const eMultisampling kept = ReadMultisampling(kOptionsPath);
    // A kept value settles the matter without connecting to the X server.
    if (kept != eMultisampling::unset)
        return kept == eMultisampling::on ? 1 : 0;
    const std::string renderer = RendererName();
    // -1 is also what cSetupRequest::multisampling holds when no value was given.
    if (renderer.empty())
        return -1;
    return MultisamplingFor(renderer.c_str()) ? 1 : 0;
}

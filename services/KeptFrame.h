#pragma once
// A screen's picture kept from one frame to the next, for a screen that paints
// over its earlier frames (trails that fade, bursts that wipe part of it away).
//
// The frame is drawn into an offscreen buffer of the viewport's size, colour
// and depth, which keeps what it held at the end of the last frame, and then
// copied into the window: one memory copy for a software renderer, where the
// other way (copying the finished window into a texture and drawing that back
// under the next frame) costs a copy and a window-covering picture. The window's
// back buffer itself is never relied on: many drivers hand back an older one,
// or one with undefined content, after a swap.
//
// Without framebuffer objects, in a multisampled window (whose samples a
// single-sampled copy cannot fill) or after any error of the first copy, Begin
// says no and the screen keeps its painting its own way.

class cKeptFrame {
public:
    cKeptFrame() = default;
    ~cKeptFrame();
    cKeptFrame(const cKeptFrame&) = delete;
    cKeptFrame& operator=(const cKeptFrame&) = delete;

    // Makes the buffer the target of the drawing that follows, its colour as
    // the last frame left it (black when it was just made, first or for a
    // viewport of another size). False when the buffer cannot be used: nothing
    // changed, draw into the window.
    bool Begin();

    // Copies the buffer into the window's back buffer and makes the window the
    // target again. Only after a Begin that said yes.
    void End();

    // Whether the buffer was made anew by the last Begin (black).
    bool Fresh() const { return fresh; }

    // From now on Begin says no, as in a window where the buffer cannot be
    // used (and the buffer is freed): the way a test tries the screen's own
    // keeping on any window.
    void Decline();

private:
    bool EnsureBuffer(int width, int height);
    void FreeBuffer();

    enum eSupport { kUnchecked, kSupported, kUnsupported };
    eSupport support = kUnchecked;
    unsigned framebuffer = 0;
    unsigned colourBuffer = 0;
    unsigned depthBuffer = 0;
    int width = 0, height = 0;
    int viewportX = 0, viewportY = 0;
    bool fresh = false;
    bool copyChecked = false;
};

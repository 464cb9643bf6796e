#pragma once
// The first, unchanging layer of a frame (a screen's backdrop, the play room and
// floor), kept in an offscreen buffer of the viewport's size and copied into the
// frame instead of being drawn again.
//
// A software renderer pays for every textured pixel of every frame: a picture
// covering the window costs four to twelve times a bare clear and swap, while
// a frame that copies the same pixels back costs about twice one. The layer is drawn once into the buffer and
// copied while nothing it depends on changes: the viewport, both matrices and the
// caller's own key (the display lists or textures it draws, a level number). A
// key that changes from one frame to the next (a camera that follows a piece)
// draws the layer straight into the frame, as without the cache, so a moving
// view pays nothing for it; the buffer is drawn again once the key has held for
// two frames.
//
// The copy gives the very pixels that drawing would give, provided the layer is
// the first thing the frame draws after clearing colour and depth to the clear
// values in force. Only colour is kept: later drawing finds the depth cleared,
// unless the layer draws its depth again after the copy (an untextured pass,
// far cheaper than drawing it, and no buffer's memory). Without framebuffer
// objects, or in a multisampled window (whose samples a single-sampled copy
// cannot fill), the layer is always drawn straight into the frame.

#include <functional>
#include <vector>

// Whether the current context has framebuffer objects (drawing into offscreen
// buffers and textures).
bool FramebufferObjectsAvailable();

// Whether the current context can draw into an offscreen buffer and copy it
// into the window: framebuffer objects, and a window without multisampling.
bool OffscreenCopiesUsable();

class cFrameCache {
public:
    cFrameCache() = default;
    ~cFrameCache();
    cFrameCache(const cFrameCache&) = delete;
    cFrameCache& operator=(const cFrameCache&) = delete;

    // Puts the layer `draw` draws into the frame: copied from the buffer when
    // the viewport, the matrices and `key` are those it was drawn with, else
    // drawn (into the buffer first when they held since the last frame). `draw`
    // must leave the matrices as it found them; a copy sets none of the state
    // `draw` sets (colour, bound texture), so what follows must set its own.
    // `depth`, if given, is drawn after a copy with colour writes and texturing
    // off: the part of the layer whose depth later drawing is tested against.
    void Draw(const std::vector<float>& key, const std::function<void()>& draw,
              const std::function<void()>& depth = {});

    // Forgets the buffer's picture: the next frames draw the layer again (a
    // picture the key does not name was changed).
    void Invalidate();

    // Whether the last Draw copied the layer from the buffer.
    bool LastCopied() const { return lastCopied; }

private:
    bool Usable();
    bool EnsureBuffer(int width, int height);
    void FreeBuffer();

    enum eSupport { kUnchecked, kSupported, kUnsupported };
    eSupport support = kUnchecked;  // unsupported: no framebuffer objects, multisampled, or a copy failed
    unsigned framebuffer = 0;
    unsigned colourBuffer = 0;
    int bufferWidth = 0, bufferHeight = 0;
    bool bufferValid = false;
    bool copyChecked = false;  // the first copy raised no error
    bool lastCopied = false;
    std::vector<float> bufferKey;  // what the buffer's picture was drawn with
    std::vector<float> lastKey;    // what the last frame asked for
};

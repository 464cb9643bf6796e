#pragma once
// A texture that is drawn into: an offscreen buffer whose colour is a texture
// (and which has a depth buffer of its own), so that a picture drawn once in a
// frame can be shown many times, as a textured quad, in the same frame.
//
// Needs framebuffer objects; without them Begin says no and the caller draws
// its picture its own way.

class cRenderTexture {
public:
    cRenderTexture() = default;
    ~cRenderTexture();
    cRenderTexture(const cRenderTexture&) = delete;
    cRenderTexture& operator=(const cRenderTexture&) = delete;

    // Makes a texture of side x side pixels (made once, on first use) the
    // target of the drawing that follows, with the viewport over its lower
    // left width x height pixels (each at most side), both cleared: colour to
    // nothing (0, 0, 0, 0), depth to far. False when the buffer cannot be
    // made: nothing changed.
    bool Begin(int side, int width, int height);

    // Makes the window the target again, with the viewport Begin found.
    void End();

    // From now on Begin says no, as without framebuffer objects (and the
    // buffer is freed): the way a test tries the caller's own way.
    void Decline()
    {
        Free();
        refused = true;
    }

    // The texture holding the last picture drawn; 0 before the first.
    unsigned Texture() const { return colourTexture; }
    int Side() const { return side; }

private:
    void Free();

    bool refused = false;
    unsigned framebuffer = 0;
    unsigned colourTexture = 0;
    unsigned depthBuffer = 0;
    int side = 0;
    int viewport[4] = {};
};

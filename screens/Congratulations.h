#pragma once
// The screen that celebrates a completed level set.
//
// A title turns over a floor picture while fireworks go off in turn at three
// places, each with a cannon shot. The screen paints over its earlier frames:
// sparks leave trails, and every place alternates between a brightening burst
// and a darkening one that wipes part of the painting away. Only Escape (or a
// click) leaves.
//
// The painting, black at first, is kept in an offscreen buffer that each frame
// draws over and then copies into the window (KeptFrame.h). Where there is
// none (a multisampled window, no framebuffer objects) it is kept in a texture
// of the screen's own, copied from the frame after drawing and drawn back first
// in the next one. The back buffer is not relied on: many drivers hand back an
// older buffer, or one with undefined content, after a swap.

#include "services/KeptFrame.h"
#include "services/Texture.h"
#include "stage/Stage.h"

#include <cstdint>

class cCongratulations : public cStage {
public:
    static constexpr int kSpotCount = 3;

    cCongratulations(cAudioDevice device, float soundVolume);
    ~cCongratulations() override;

    void Draw() override;
    void OnKey(unsigned char key, int x, int y) override;
    void OnSpecialKey(int key, int x, int y) override;
    bool OnMousePress(eMouseButton button, const cPointer& at) override;
    const char* Name() const override { return "congratulations"; }
    cSuccessor Successor() const override { return eSuccessor::choiceAfterGame; }

    cTexture titleTexture;
    cTexture floorTexture;
    cDisplayLists titleList;
    cDisplayLists floorList;           // the floor picture mirrored left to right
    cEmitter* explosion;               // "Explosion" of the screen's effects, or null
    uint16_t spotToggles[kSpotCount];  // per place: 1 after a brightening burst, 0 after a darkening one
    cSound cannonSound;
    bool darkening;  // the blending of the bursts until the next one

    // The painting so far, in the offscreen buffer where it can be.
    cKeptFrame keptFrame;
    // Otherwise in a texture: its size (powers of two) and the part of it that
    // holds the window's frame; empty until the first frame is copied.
    cTexture paintTexture;
    int paintTextureWidth;
    int paintTextureHeight;
    int paintWidth;
    int paintHeight;

private:
    void DrawOverPainting();
    void DrawPainting(int width, int height);
    void KeepPainting(int width, int height);
};

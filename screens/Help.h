#pragma once
// The help screen: the whole help text is one picture, shown as a sheet that
// leans back and waves like a flag in front of the common background.
//
// The sheet is 89 columns over the unit square, each one flat quad from the
// bottom to the top. Its height off the plane varies along x only (so a
// column's quad is flat, and the picture is the one 89 x 89 smaller quads would
// give): the left edge of column c lies at waveHeights[(i + c) mod
// 90], where i is the frame's first index, the whole part of wavePhase. The phase
// moves by 9 table steps per second, so the pattern runs right to left and
// repeats every 10 s. Enter, space, Escape or a click goes back to the menu.
//
// The sheet is a picture of the game's own keys; when the player has keys of
// their own (PlayerKeys.h), they are listed in the game's font across the top
// of the window, over a dark band, in the frame's last step.

#include "stage/Stage.h"
#include "services/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

class cHelp : public cStage {
public:
    static constexpr int kWaveSteps = 90;       // one period of the sine
    static constexpr int kSheetCells = 89;      // columns across the sheet
    static constexpr int kFloatsPerVertex = 5;  // s, t, x, y, z

    cHelp(cAudioDevice device, float soundVolume);

    void Draw() override;
    void OnKey(unsigned char key, int x, int y) override;
    void OnSpecialKey(int key, int x, int y) override;
    bool OnMousePress(eMouseButton button, const cPointer& at) override;
    const char* Name() const override { return "help"; }
    cSuccessor Successor() const override { return eSuccessor::menu; }

    // The first wave index of the frame: wavePhase cut to an integer.
    int FirstIndex() const { return static_cast<int>(wavePhase); }

    double wavePhase;                // 0 up to, not including, 90
    double waveHeights[kWaveSteps];  // 0.1 sin((k + 1) / 90 of a turn)
    int32_t lastTime;                // elapsed ms at the previous frame
    cTexture helpTexture;
    cTexture backgroundTexture;
    cDisplayLists backgroundList;

    // The sheet of the last frame, 4 vertices per column (bottom left, bottom
    // right, top right, top left), columns left to right; texture coordinates
    // equal x and y.
    std::vector<float> sheet;

    // The lines of the player's own keys ("Vos touches : Gauche Q   Droite D"),
    // Latin-1 for the font; none when the player has no keys of their own.
    std::vector<std::string> playerKeyLines;

private:
    void DrawPlayerKeys() const;
    void AdvanceWave(int32_t now);
    void ShapeSheet(int firstIndex);
};

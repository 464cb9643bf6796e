#pragma once
// The help screen: the whole help text is one picture, shown as a sheet that
// leans back and waves like a flag in front of the common background.
//
// The sheet's height off its plane varies along x only, one period of the
// sine across it: at q table steps in from the left edge it is the straight
// line between waveHeights[(i + q) mod 90] and the next, the surface 89 column
// quads of one step each would give (i is the frame's first index, the whole
// part of wavePhase). It is drawn as 30 flat column quads from the bottom to
// the top, each edge on that surface: the same picture to a fraction of a
// pixel, at a third of what 89 thin columns cost a software renderer. The
// phase moves by 9 table steps per second, so the pattern runs right to left
// and repeats every 10 s. The sheet is moved back and up just enough to fit
// inside the window with a margin, whatever the window's shape, and the
// background is drawn only around it. Enter, space, Escape or a click goes back
// to the menu.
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
    static constexpr int kWaveSpan = 89;        // table steps across the sheet
    static constexpr int kSheetCells = 30;      // columns drawn across the sheet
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

    // How far the last frame moved the sheet up and back from its place to
    // fit it in the window (0 where it fits as it is).
    double sheetLift = 0.0;
    double sheetBack = 0.0;

    // The part of the window the sheet surely covered in the last frame, in
    // window pixels: between bottom and top, from the left side to the right
    // one, each side a straight line given at both heights.
    struct cCoveredPart {
        bool valid = false;
        double bottom = 0, top = 0;
        double leftAtBottom = 0, leftAtTop = 0, rightAtBottom = 0, rightAtTop = 0;
    };
    cCoveredPart covered;

    // Applies the sheet's place to the model-view matrix: fitted to the
    // window, leaning back, its unit square centred.
    void PlaceSheet();

    // The lines of the player's own keys ("Vos touches : Gauche Q   Droite D"),
    // Latin-1 for the font; none when the player has no keys of their own.
    std::vector<std::string> playerKeyLines;

private:
    void DrawPlayerKeys() const;
    void AdvanceWave(int32_t now);
    void ShapeSheet(int firstIndex);
    void FindCoveredPart();
    void DrawBackgroundAround();
};
